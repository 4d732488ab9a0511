// RegexMatcher over the place service's answer (Execute, then the nine group reads of every
// place) beside a plain JSON parse of the same answer, for a 25-place answer and one of 2 MB.

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <string>

#include "automation/regex_matcher.h"
#include "platform/core/codepage.h"
#include "platform/servers/server_registrations.h"
#include "search/place_service.h"

namespace {

// Without the application object the servers are registered here, for the whole run.
const std::vector<ServerRegistration> kServers = RegisterAutomationServers();

// One compact line of JSON with the service's keys and values, as the program's text (the
// literals are code page 936). In the plain order "distance" and "biz_ext" stand before "tel" and
// every place has a telephone; in the service's own order they stand between "tel" and "pname",
// and about half of the places have "tel":[].
Text MakeAnswer(std::size_t minimumBytes, std::size_t minimumPlaces, bool serviceOrder) {
    Text answer = R"({"status":"1","count":"876","info":"OK","infocode":"10000",)"
                  R"("suggestion":{"keywords":[],"cities":[]},"pois":[)";
    for (std::size_t i = 0; answer.size() < minimumBytes || i < minimumPlaces; ++i) {
        std::string n = std::to_string(i);
        Text tel = serviceOrder && i % 2 ? R"("tel":[],)" : R"("tel":"010-6400)" + n + R"(",)";
        Text distance = R"("distance":")" + n + R"(","biz_ext":{"rating":"4.5","cost":"56.00"},)";
        if (i > 0)
            answer += ",";
        answer +=
            R"({"id":"B0FFG)" + n + R"(","parent":[],"childtype":[],"name":"老北京炸酱面)" + n +
            R"(号店","type":"餐饮服务;中餐厅;特色/地方风味餐厅","typecode":"050118","biz_type":"diner",)"
            R"("address":"东四北大街)" +
            n + R"(号","location":"116.41)" + n + R"(,39.92)" + n + R"(",)" +
            (serviceOrder ? tel + distance : distance + tel) +
            R"("pname":"北京市","cityname":"北京市","adname":"东城区","importance":[],"shopid":[],)"
            R"("shopinfo":"0","poiweight":[],"photos":[{"title":[],"url":"http://store.is.autonavi.com/)"
            R"(showpic/)" +
            n + R"(","provider":[]}]})";
    }
    return answer + "]}";
}

// The answer as the service sends it (UTF-8) and as the matcher gets it.
struct Answer {
    std::string utf8;
    Text text;
};

Answer MakeAnswers(std::size_t minimumBytes, std::size_t minimumPlaces, bool serviceOrder) {
    Text text = MakeAnswer(minimumBytes, minimumPlaces, serviceOrder);
    return Answer{ToText(ConvertEncoding(ToByteSet(text), "GB18030", "UTF-8")), text};
}

const Answer& AnswerOf(int which) {
    static const Answer answers[] = {
        MakeAnswers(0, 25, false), MakeAnswers(2 * 1024 * 1024, 0, false), MakeAnswers(0, 25, true),
        MakeAnswers(2 * 1024 * 1024, 0, true)};
    return answers[which];
}

void Matcher(benchmark::State& state) {
    const Answer& answer = AnswerOf(static_cast<int>(state.range(0)));
    int places = 0;
    for (auto _ : state) {
        RegexMatcher matcher;
        matcher.Execute(PlacePattern, answer.text);
        places = matcher.MatchCount();
        for (int i = 1; i <= places; ++i)
            for (int g = 1; g <= 9; ++g)
                benchmark::DoNotOptimize(matcher.SubMatchText(i, g));
    }
    state.counters["places"] = places;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * answer.utf8.size()));
}

void JsonParse(benchmark::State& state) {
    const Answer& answer = AnswerOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::json::parse(answer.utf8));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * answer.utf8.size()));
}

// Arguments: 0 the 25-place answer and 1 the 2 MB one in the order the pattern reads; 2 and 3
// the same in the service's own order.
BENCHMARK(Matcher)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(JsonParse)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
