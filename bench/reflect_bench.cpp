// By-name member reads and writes (field, property with setter, method read).
#include "core/Reflect.h"

#include <benchmark/benchmark.h>

namespace {

class BenchSprite : public Object {
    REFLECT_CLASS_DECL(BenchSprite)
public:
    // Public fields, so their member pointers can be registered by name below.
    double x = 0, alpha = 1;
    int frame = 0;
    // Clamps to 0..1 and returns what was stored, so 1.2 stores and returns 1.
    double set_alpha(double v) { return alpha = v < 0 ? 0 : v > 1 ? 1 : v; }
    int step(int by) { return frame += by; }
};

}  // namespace

REFLECT_CLASS(BenchSprite, Object, "bench.BenchSprite") {
    c.field("x", &BenchSprite::x);
    c.field("frame", &BenchSprite::frame);
    c.prop("alpha", &BenchSprite::alpha, &BenchSprite::set_alpha);
    c.method("step", &BenchSprite::step);
}

namespace {

void BM_ReadField(benchmark::State& state) {
    // Built outside the timed loop, so allocation stays out of the result.
    Dynamic s(make<BenchSprite>());
    for (auto _ : state) benchmark::DoNotOptimize(s.get("x"));
}
BENCHMARK(BM_ReadField);

void BM_WriteField(benchmark::State& state) {
    Dynamic s(make<BenchSprite>());
    double v = 0;
    // The value changes on each pass, and Access::Field asks for the plain field path instead of a
    // setter.
    for (auto _ : state) s.set("x", Dynamic(v += 1), Access::Field);
}
BENCHMARK(BM_WriteField);

void BM_WriteProperty(benchmark::State& state) {
    Dynamic s(make<BenchSprite>());
    double v = 0;
    // After about 1000 passes v exceeds 1, so a long run mostly times the setter's upper clamp.
    for (auto _ : state) s.set("alpha", Dynamic(v += 0.001), Access::Property);
}
BENCHMARK(BM_WriteProperty);

void BM_CallMethodByName(benchmark::State& state) {
    Dynamic s(make<BenchSprite>());
    // Times the name lookup, the boxing of the argument and the call together.
    for (auto _ : state) benchmark::DoNotOptimize(s.get("step")({Dynamic(1)}));
}
BENCHMARK(BM_CallMethodByName);

void BM_ReadRecordField(benchmark::State& state) {
    auto rec = newAnon();
    // "stage" goes in last of seven keys, so the read below looks up a name in a record that holds
    // several.
    for (const char* k : {"song", "bpm", "speed", "notes", "player1", "player2", "stage"}) rec->set(k, Dynamic(1));
    Dynamic r(rec);
    for (auto _ : state) benchmark::DoNotOptimize(r.get("stage"));
}
BENCHMARK(BM_ReadRecordField);

}  // namespace
