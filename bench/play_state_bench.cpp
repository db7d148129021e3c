// A generated chart of 5,000 notes (every fourth with a hold) played on bot
// play at 240 updates per second with the offscreen driver. Prints the play
// state's update time per frame (median and 99th percentile; no drawing) and
// its ratio to the 240-per-second frame budget.
//
// Then the song of every built-in stage (its scenery, its frame and beat
// behaviour and its chart events) is played the same way; each stage's figures
// are printed, and the busiest stage's p99 is held against a tenth of the
// budget.
#include "ClientPrefs.h"
#include "Conductor.h"
#include "PlayState.h"
#include "Song.h"

#include "audio/Mixer.h"
#include "core/Anon.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/addons/transition/FlxTransitionableState.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kNotes = 5000;
constexpr double kRate = 240;

class TimedPlay : public PlayState {
public:
    std::vector<double> times;  // ms per update once the song runs
    void update(double elapsed) override {
        auto t0 = std::chrono::steady_clock::now();
        PlayState::update(elapsed);
        auto t1 = std::chrono::steady_clock::now();
        if (!startingSong && !endingSong) times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
};

// The notes of "bopeebo" replaced by kNotes rows spread over its 46 seconds.
Dynamic benchChart() {
    Dynamic song = Song::loadFromJson("bopeebo", "bopeebo");
    double bpm = song.get("bpm").asFloat();
    double sectionMs = 4 * 60000 / bpm;
    int sections = static_cast<int>(44000 / sectionMs);
    int perSection = (kNotes + sections - 1) / sections;
    auto list = newDynArray();
    int made = 0;
    for (int s = 0; s < sections && made < kNotes; ++s) {
        auto sec = newAnon();
        sec->set("sectionBeats", 4);
        sec->set("mustHitSection", s % 2 == 1);
        sec->set("gfSection", false);
        auto rows = newDynArray();
        for (int n = 0; n < perSection && made < kNotes; ++n, ++made) {
            double t = s * sectionMs + n * sectionMs / perSection;
            rows->push(Dynamic(newDynArray({t, (n * 3 + s) % 8, n % 4 == 0 ? 300.0 : 0.0})));
        }
        sec->set("sectionNotes", Dynamic(rows));
        list->push(Dynamic(sec));
    }
    song.set("notes", Dynamic(list));
    return song;
}

void BM_PlayStateBotPlay(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setTraceSink([](const std::string&) {});
    Mixer::get().useSteppedClock();
    ClientPrefs::resetToDefaults();
    ClientPrefs::gameplaySettings->set("botplay", true);
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    std::vector<double> all;
    for (auto _ : state) {
        PlayState::SONG = benchChart();
        Ref<TimedPlay> play;
        FlxG::game = make<FlxGame>(1280, 720, [&play] {
            play = make<TimedPlay>();
            return Ref<FlxState>(play);
        }, 1, 240, 240);
        int frames = 0;
        while ((!play || !play->endingSong) && frames < 240 * 70) {
            FlxG::game->step(1 / kRate);
            ++frames;
        }
        all.insert(all.end(), play->times.begin(), play->times.end());
        FlxG::game->_state->destroy();
        FlxG::game = nullptr;
        FlxG::state = nullptr;
        PlayState::instance = nullptr;
    }
    std::sort(all.begin(), all.end());
    if (all.empty()) return;
    double median = all[all.size() / 2];
    double p99 = all[std::min(all.size() - 1, static_cast<size_t>(all.size() * 0.99))];
    double budget = 1000 / kRate;
    std::printf("play state update, %d notes, %zu frames at %g per second: median %.4f ms, p99 %.4f ms; "
                "p99 / frame budget (%.3f ms) = %.3f\n",
                kNotes, all.size(), kRate, median, p99, budget, p99 / budget);
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = p99;
    state.counters["p99_ratio"] = p99 / budget;
}

// Plays a chart on bot play at kRate to its end; the update times once the song runs.
std::vector<double> playToEnd(const Dynamic& song) {
    PlayState::SONG = song;
    Ref<TimedPlay> play;
    FlxG::game = make<FlxGame>(1280, 720, [&play] {
        play = make<TimedPlay>();
        return Ref<FlxState>(play);
    }, 1, 240, 240);
    int frames = 0;
    while ((!play || !play->endingSong) && frames < 240 * 200) {
        FlxG::game->step(1 / kRate);
        ++frames;
    }
    std::vector<double> times = play ? play->times : std::vector<double>{};
    FlxG::game->_state->destroy();
    FlxG::game = nullptr;
    FlxG::state = nullptr;
    PlayState::instance = nullptr;
    return times;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(v.size() * p))];
}

void BM_PlayStateStages(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setTraceSink([](const std::string&) {});
    Mixer::get().useSteppedClock();
    ClientPrefs::resetToDefaults();
    ClientPrefs::gameplaySettings->set("botplay", true);
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    // Each built-in stage with a song of the content set; "blammed" and "milf"
    // carry the glow and the limousine kill in their events, "stress" the
    // tank soldiers.
    const std::pair<const char*, const char*> stages[] = {
        {"stage", "dad-battle"}, {"spooky", "spookeez"}, {"philly", "blammed"}, {"limo", "milf"},
        {"mall", "cocoa"},       {"mallEvil", "winter-horrorland"}, {"school", "roses"},
        {"schoolEvil", "thorns"}, {"tank", "stress"}, {"stageGrumb", "whos-the-best"}, {"stageWho", "videogames"}};
    double budget = 1000 / kRate;
    for (auto _ : state) {
        double worst = 0;
        const char* busiest = "";
        for (const auto& [stage, song] : stages) {
            std::vector<double> times = playToEnd(Song::loadFromJson(song, song));
            double median = percentile(times, 0.5), p99 = percentile(times, 0.99);
            std::printf("stage %-10s (%s): %zu frames, median %.4f ms, p99 %.4f ms; p99 / budget = %.3f\n", stage,
                        song, times.size(), median, p99, p99 / budget);
            if (p99 > worst) {
                worst = p99;
                busiest = stage;
            }
        }
        std::printf("busiest stage %s: p99 %.4f ms; p99 / frame budget (%.3f ms) = %.3f; goal 0.1, so %.2f of the goal\n",
                    busiest, worst, budget, worst / budget, worst / budget / 0.1);
        state.counters["busiest_p99_ms"] = worst;
        state.counters["busiest_p99_ratio"] = worst / budget;
    }
}

}  // namespace

BENCHMARK(BM_PlayStateBotPlay)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayStateStages)->Iterations(1)->Unit(benchmark::kMillisecond);
