// Mixer cost: CPU time to mix one second of audio with two music tracks (an
// instrumental and its voices) and eight one-shot sounds playing, as a share of
// one core ("core_share"; the budget is 0.02).
#include "audio/Mixer.h"
#include "flixel/sound/FlxSound.h"
#include "openfl/media/Sound.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace {
Ref<Sound> noise(double seconds, uint32_t seed) {
    auto p = std::make_shared<PcmData>();
    p->samples.resize(static_cast<size_t>(seconds * Mixer::RATE) * 2);
    for (auto& s : p->samples) {
        seed = seed * 1664525u + 1013904223u;
        s = static_cast<int16_t>((seed >> 16) & 0x3FFF) - 0x2000;
    }
    return Sound::fromPcm(p);
}

void MixOneSecond(benchmark::State& state) {
    Mixer::get().useManualClock();
    std::vector<Ref<FlxSound>> sounds;
    for (int i = 0; i < 2; ++i) {
        auto s = make<FlxSound>();
        s->loadEmbedded(noise(30, 7 + i), true);
        s->play();
        sounds.push_back(s);
    }
    for (int i = 0; i < 8; ++i) {
        auto s = make<FlxSound>();
        s->loadEmbedded(noise(0.4 + 0.05 * i, 100 + i), true);  // looped: always sounding
        s->set_volume(0.6);
        s->set_pan(-0.3);
        s->play();
        sounds.push_back(s);
    }
    double total = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        Mixer::get().advance(Mixer::RATE);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++runs;
    }
    state.counters["core_share"] = total / static_cast<double>(runs);
    state.counters["voices"] = static_cast<double>(Mixer::get().voiceCount());
    for (auto& s : sounds) s->destroy();
}
BENCHMARK(MixOneSecond)->Unit(benchmark::kMillisecond)->MinTime(1.0);
}  // namespace
