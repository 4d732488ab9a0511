// The answer's road from body to rows (conversion from UTF-8, the place pattern, the rows of the
// result list) beside a plain JSON parse of the same bytes, for a 25-place answer of the
// service's shape.

#include <QApplication>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "app/globals.h"
#include "app/names.h"
#include "app/window_templates.h"
#include "automation/regex_matcher.h"
#include "platform/application.h"
#include "platform/codepage.h"
#include "platform/runtime.h"
#include "search/search_places.h"

namespace {

// The service's key order; every other place has "tel":[].
ByteSet MakeBody(int places) {
    Text answer = R"({"status":"1","count":"876","info":"OK","infocode":"10000",)"
                  R"("suggestion":{"keywords":[],"cities":[]},"pois":[)";
    for (int i = 0; i < places; ++i) {
        std::string n = std::to_string(i);
        Text tel = i % 2 ? R"("tel":[],)" : R"("tel":"010-6400)" + n + R"(",)";
        answer += (i ? "," : "") + Text(R"({"id":"B0FFG)") + n +
                  R"(","parent":[],"childtype":[],"name":"老北京炸酱面)" + n +
                  R"(号店","type":"餐饮服务;中餐厅;特色/地方风味餐厅","typecode":"050118","biz_type":"diner",)"
                  R"("address":"东四北大街)" + n + R"(号","location":"116.41)" + n + R"(,39.92)" + n + R"(",)" +
                  tel + R"("distance":")" + n + R"(","biz_ext":{"rating":"4.5","cost":"56.00"},)"
                  R"("pname":"北京市","cityname":"北京市","adname":"东城区","importance":[],"shopid":[],)"
                  R"("shopinfo":"0","poiweight":[],"photos":[{"title":[],"url":"http://store.is.autonavi.com/)"
                  R"(showpic/)" + n + R"(","provider":[]}]})";
    }
    return ConvertEncoding(ToByteSet(answer + "]}"), "GB18030", "UTF-8");
}

const ByteSet& Body() {
    static const ByteSet body = MakeBody(25);
    return body;
}

void BM_BodyToRows(benchmark::State& state) {
    QTreeWidget* list = runtime::ListViewWidget({kMainWindow, kResultList});
    for (auto _ : state) {
        RegexMatcher matcher;
        AppendPlaceRows(matcher, ToText(ConvertEncoding(Body(), "UTF-8", "GB18030")));
        state.PauseTiming();
        if (list->topLevelItemCount() != 25)
            state.SkipWithError("not 25 rows");
        list->clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BodyToRows)->Unit(benchmark::kMicrosecond);

void BM_JsonParse(benchmark::State& state) {
    for (auto _ : state) {
        auto answer = nlohmann::json::parse(Body().begin(), Body().end());
        benchmark::DoNotOptimize(answer["pois"].size());
    }
}
BENCHMARK(BM_JsonParse)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // The list is never looked at: no display, and no map window (nor browser) beside it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    RuntimeApplication application(argc, argv);
    WindowTemplates templates = BuildWindowTemplates();
    std::erase_if(templates.windows, [](const WindowTemplate& w) { return w.name == kMapWindow; });
    InstallWindowTemplates(std::move(templates));
    InitGlobals();
    LoadStartWindow(kMainWindow);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
