// Parsing a 5 MB chart into dynamic values, against RapidJSON's own DOM parse
// of the same text. The "ratio" counter is our best time over the DOM's best, both measured in
// the same iterations (parsing only), on a warm heap. BM_JsonColdHeap parses each on a cold
// heap (everything freed and handed back to the system before each parse, as at a game's
// first chart load), in both orders, and prints the ratio of the medians in each order
// (goal under 1.5).
#include "haxe/Json.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <string>
#include <vector>

namespace {

const std::string& chartText() {
    static const std::string text = [] {
        std::string s = R"({"song":{"song":"Bench","bpm":150,"speed":2.4,"needsVoices":true,"player1":"bf",)"
                        R"("player2":"dad","gfVersion":"gf","stage":"stage","notes":[)";
        unsigned seed = 1;
        auto rnd = [&] { return (seed = seed * 1103515245u + 12345u) >> 8; };
        for (int sec = 0; s.size() < 5u * 1024 * 1024; ++sec) {
            if (sec) s += ',';
            s += R"({"lengthInSteps":16,"sectionBeats":4,"mustHitSection":)";
            s += (sec % 2) ? "true" : "false";
            s += R"(,"gfSection":false,"altAnim":false,"changeBPM":false,"bpm":150,"sectionNotes":[)";
            for (int n = 0; n < 16; ++n) {
                if (n) s += ',';
                double t = sec * 1600.0 + n * 100.0 + (rnd() % 1000) / 1000.0;
                char buf[96];
                unsigned len = rnd() % 4 == 0 ? rnd() % 800 : 0;
                if (rnd() % 10 == 0)
                    std::snprintf(buf, sizeof buf, "[%.4f,%u,%u,\"Hurt Note\"]", t, rnd() % 8, len);
                else
                    std::snprintf(buf, sizeof buf, "[%.4f,%u,%u]", t, rnd() % 8, len);
                s += buf;
            }
            s += "]}";
        }
        s += R"(],"events":[[1000.5,[["Hey!","BF","0.6"]]]]}})";
        return s;
    }();
    return text;
}

// Seconds for one DOM parse (the document's release not counted).
double domParse() {
    rapidjson::Document d;
    auto t0 = std::chrono::steady_clock::now();
    d.Parse(chartText().data(), chartText().size());
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    benchmark::DoNotOptimize(d.IsObject());
    return s;
}

void BM_RapidJsonDom(benchmark::State& state) {
    for (auto _ : state) domParse();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * chartText().size()));
}
BENCHMARK(BM_RapidJsonDom)->Unit(benchmark::kMillisecond);

void BM_JsonParseToDynamic(benchmark::State& state) {
    double ours = 1e9, dom = 1e9;
    Dynamic v;
    for (auto _ : state) {
        // Freeing the previous tree, and the heap work that freeing defers,
        // is not part of parsing.
        state.PauseTiming();
        v = Dynamic();
        malloc_trim(0);
        dom = std::min(dom, domParse());
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        v = Json::parse(chartText());
        ours = std::min(ours, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        benchmark::DoNotOptimize(v.isAnon());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * chartText().size()));
    state.counters["MB"] = static_cast<double>(chartText().size()) / (1024 * 1024);
    state.counters["ratio"] = ours / dom;
}
BENCHMARK(BM_JsonParseToDynamic)->Unit(benchmark::kMillisecond);

void BM_JsonColdHeap(benchmark::State& state) {
    auto cold = [] { malloc_trim(0); };
    std::vector<double> oursFirst[2], domFirst[2];  // [0] ours, [1] DOM
    int round = 0;
    for (auto _ : state) {
        bool ours = round % 2 == 0;
        auto& into = ours ? oursFirst : domFirst;
        for (int k = 0; k < 2; ++k) {
            bool parseOurs = (k == 0) == ours;
            cold();
            if (parseOurs) {
                auto t0 = std::chrono::steady_clock::now();
                Dynamic v = Json::parse(chartText());
                into[0].push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
                benchmark::DoNotOptimize(v.isAnon());
                state.PauseTiming();
                v = Dynamic();
                state.ResumeTiming();
            } else {
                into[1].push_back(domParse());
            }
        }
        ++round;
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    double a = median(oursFirst[0]) / median(oursFirst[1]), b = median(domFirst[0]) / median(domFirst[1]);
    std::printf("cold heap, ours parsed first: %.2f ms vs %.2f ms, ratio %.3f (goal under 1.5, so %.2f of the goal)\n",
                median(oursFirst[0]) * 1e3, median(oursFirst[1]) * 1e3, a, a / 1.5);
    std::printf("cold heap, RapidJSON parsed first: %.2f ms vs %.2f ms, ratio %.3f (goal under 1.5, so %.2f of the goal)\n",
                median(domFirst[0]) * 1e3, median(domFirst[1]) * 1e3, b, b / 1.5);
    state.counters["ratio_ours_first"] = a;
    state.counters["ratio_dom_first"] = b;
}
BENCHMARK(BM_JsonColdHeap)->Iterations(16)->Unit(benchmark::kMillisecond);

void BM_JsonStringifyCompact(benchmark::State& state) {
    Dynamic v = Json::parse(chartText());
    for (auto _ : state) benchmark::DoNotOptimize(Json::stringify(v).size());
}
BENCHMARK(BM_JsonStringifyCompact)->Unit(benchmark::kMillisecond);

}  // namespace
