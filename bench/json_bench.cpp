// Parsing a 5 MB chart into dynamic values, against RapidJSON's own DOM parse
// of the same text (parsing only: freeing the result is not timed).
// BM_JsonWarmHeap times each parser on a warm heap: right after the same
// parser built and freed the same tree, the two taking turns in alternating
// order. BM_JsonColdHeap times each on a cold heap: everything freed and
// handed back to the system before each parse, as at a game's first chart
// load, in alternating order. Both print our median over RapidJSON's (goal
// under 1.5) and the ratio of the best times.
#include "core/Heap.h"
#include "haxe/Json.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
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
                if (rnd() % 10 == 0) std::snprintf(buf, sizeof buf, "[%.4f,%u,%u,\"Hurt Note\"]", t, rnd() % 8, len);
                else std::snprintf(buf, sizeof buf, "[%.4f,%u,%u]", t, rnd() % 8, len);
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

// Seconds for one parse into dynamic values (the tree's release not counted).
double ourParse() {
    auto t0 = std::chrono::steady_clock::now();
    Dynamic v = Json::parse(chartText());
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    benchmark::DoNotOptimize(v.isAnon());
    return s;
}

void BM_RapidJsonDom(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(domParse());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * chartText().size()));
}
BENCHMARK(BM_RapidJsonDom)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_JsonParseToDynamic(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(ourParse());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * chartText().size()));
    state.counters["MB"] = static_cast<double>(chartText().size()) / (1024 * 1024);
}
BENCHMARK(BM_JsonParseToDynamic)->UseManualTime()->Unit(benchmark::kMillisecond);

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}
double best(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }

// Runs `rounds` rounds, ours first in even rounds and RapidJSON first in odd
// ones; `prepare` runs before each timed parse with the parser about to run.
// Prints the medians and their ratio against 1.5, and sets the counters.
void compare(benchmark::State& state, const char* heap, const std::function<void(bool ours)>& prepare) {
    std::vector<double> ours, dom;
    int round = 0;
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            bool parseOurs = (k == 0) == (round % 2 == 0);
            prepare(parseOurs);
            if (parseOurs) ours.push_back(ourParse());
            else dom.push_back(domParse());
        }
        ++round;
    }
    double ratio = median(ours) / median(dom), bestRatio = best(ours) / best(dom);
    std::printf(
        "%s heap, %d rounds in alternating order: ours %.2f ms, RapidJSON %.2f ms (medians); ratio %.3f (goal "
        "under 1.5, so %.2f of the goal); best times %.2f ms vs %.2f ms, ratio %.3f\n",
        heap, round, median(ours) * 1e3, median(dom) * 1e3, ratio, ratio / 1.5, best(ours) * 1e3, best(dom) * 1e3,
        bestRatio);
    state.counters["ratio"] = ratio;
    state.counters["ratio_best"] = bestRatio;
}

void BM_JsonWarmHeap(benchmark::State& state) {
    compare(state, "warm", [](bool ours) {
        if (ours) ourParse();
        else domParse();
    });
}
BENCHMARK(BM_JsonWarmHeap)->Iterations(16)->Unit(benchmark::kMillisecond);

void BM_JsonColdHeap(benchmark::State& state) {
    compare(state, "cold", [](bool) { heap::releaseFree(); });
}
BENCHMARK(BM_JsonColdHeap)->Iterations(16)->Unit(benchmark::kMillisecond);

void BM_JsonStringifyCompact(benchmark::State& state) {
    Dynamic v = Json::parse(chartText());
    for (auto _ : state) benchmark::DoNotOptimize(Json::stringify(v).size());
}
BENCHMARK(BM_JsonStringifyCompact)->Unit(benchmark::kMillisecond);

}  // namespace
