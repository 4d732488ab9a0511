// The answer's road from body to rows (conversion from UTF-8, the place pattern, the rows of the
// result list) beside a plain JSON parse of the same bytes, for a 25-place answer of the
// service's shape; and the search's matching alone over large answers, per megabyte.

#include <QApplication>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "app/globals.h"
#include "app/names.h"
#include "app/window_templates.h"
#include "automation/regex_matcher.h"
#include "platform/core/codepage.h"
#include "platform/start/application.h"
#include "platform/ui/list_view.h"
#include "search/place_service.h"
#include "search/search_places.h"

namespace {

// The service's key order; every other place has "tel":[]. Given `longAddress`, the middle place's
// address is that many bytes of the program's text.
ByteSet MakeBody(int places, std::size_t longAddress = 0) {
    Text answer = R"({"status":"1","count":"876","info":"OK","infocode":"10000",)"
                  R"("suggestion":{"keywords":[],"cities":[]},"pois":[)";
    for (int i = 0; i < places; ++i) {
        std::string n = std::to_string(i);
        Text tel = i % 2 ? R"("tel":[],)" : R"("tel":"010-6400)" + n + R"(",)";
        Text address = "东四北大街" + n + "号";
        while (i == places / 2 && address.size() < longAddress)
            address += "东四北大街十二条甲三号院";
        answer += ConcatTexts(
            i ? "," : "", R"({"id":"B0FFG)", n,
            R"(","parent":[],"childtype":[],"name":"老北京炸酱面)", n,
            R"(号店","type":"餐饮服务;中餐厅;特色/地方风味餐厅","typecode":"050118",)",
            R"("biz_type":"diner","address":")", address, R"(","location":"116.41)", n, ",39.92", n,
            R"(",)", tel, R"("distance":")", n, R"(","biz_ext":{"rating":"4.5","cost":"56.00"},)",
            R"("pname":"北京市","cityname":"北京市","adname":"东城区","importance":[],"shopid":[],)",
            R"("shopinfo":"0","poiweight":[],"photos":[{"title":[],)",
            R"("url":"http://store.is.autonavi.com/showpic/)", n, R"(","provider":[]}]})");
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

// Execute and the group reads of AppendPlaceRows, without the list. Arguments: places, and the
// length of the one long address (0 for none).
void BM_PlaceMatching(benchmark::State& state) {
    const int places = static_cast<int>(state.range(0));
    const ByteSet body = MakeBody(places, static_cast<std::size_t>(state.range(1)));
    const Text answer = ToText(ConvertEncoding(body, "UTF-8", "GB18030"));
    for (auto _ : state) {
        RegexMatcher matcher;
        matcher.Execute(PlacePattern, answer);
        int count = matcher.MatchCount();
        for (int i = 1; i <= count; ++i)
            for (int group : {1, 6, 2, 8, 9, 4})
                benchmark::DoNotOptimize(matcher.SubMatchText(i, group));
        if (count != places)
            state.SkipWithError("a place without its row");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
    // Seconds per megabyte of the answer as the service sends it.
    state.counters["per_MB"] =
        benchmark::Counter(body.size() / 1e6, benchmark::Counter::kIsIterationInvariantRate |
                                                  benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlaceMatching)
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({1000, 1024 * 1024})
    ->Unit(benchmark::kMillisecond);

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
