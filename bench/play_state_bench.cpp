// Generated charts of 1,000, 5,000 and 20,000 notes (every fourth with a
// hold) played on bot play at 240 updates per second with the offscreen
// driver, from the first frame of the song through its end, the switch to the
// next screen and a second on it. For each size it prints the play state's
// update time per frame (median and 99th percentile, no drawing) and the p99's
// ratio to the 240-per-second frame budget, the update cost per live note
// (above the same song without notes), the time to build the notes (per note
// and piece, and per chart note against its goal at 5,000 and 20,000), the heap
// per note, the peak memory, and the worst whole frame against the budget
// (over everything, and before the switch frame).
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
#include "flixel/group/FlxTypedGroup.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kRate = 240;

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

class TimedPlay : public PlayState {
public:
    std::vector<double> times;  // ms per update once the song runs
    std::vector<int> live;      // notes in play at the start of each timed update
    void update(double elapsed) override {
        int alive = notes ? notes->get_length() : 0;
        auto t0 = std::chrono::steady_clock::now();
        PlayState::update(elapsed);
        double ms = msSince(t0);
        if (!startingSong && !endingSong) {
            times.push_back(ms);
            live.push_back(alive);
        }
    }
};

// The notes of "bopeebo" replaced by `count` rows spread over its 46 seconds.
Dynamic benchChart(int count) {
    Dynamic song = Song::loadFromJson("bopeebo", "bopeebo");
    double bpm = song.get("bpm").asFloat();
    double sectionMs = 4 * 60000 / bpm;
    int sections = static_cast<int>(44000 / sectionMs);
    int perSection = (count + sections - 1) / sections;
    auto list = newDynArray();
    int made = 0;
    for (int s = 0; s < sections; ++s) {
        auto sec = newAnon();
        sec->set("sectionBeats", 4);
        sec->set("mustHitSection", s % 2 == 1);
        sec->set("gfSection", false);
        auto rows = newDynArray();
        for (int n = 0; n < perSection && made < count; ++n, ++made) {
            double t = s * sectionMs + n * sectionMs / perSection;
            rows->push(Dynamic(newDynArray({t, (n * 3 + s) % 8, n % 4 == 0 ? 300.0 : 0.0})));
        }
        sec->set("sectionNotes", Dynamic(rows));
        list->push(Dynamic(sec));
    }
    song.set("notes", Dynamic(list));
    return song;
}

// Resident-set figures of this process in MB ("VmHWM" is the peak since the last reset).
double statusMb(const char* key) {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind(key, 0) == 0) return std::atof(line.c_str() + std::string(key).size()) / 1024;
    return 0;
}
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }
// The heap in use: malloc's, plus the object pools' runs that hold objects
// (whole runs, so a little over what the objects take).
double heapMb() {
    Object::PoolStats pools = Object::poolStats();
    size_t pooled = pools.pooled ? (pools.runsMade - pools.runsEmpty) * pools.runBytes : 0;
    return static_cast<double>(mallinfo2().uordblks + pooled) / (1024 * 1024);
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(v.size() * p))];
}

struct SongRun {
    std::vector<double> times;  // update ms while the song runs
    std::vector<int> live;
    double createMs = 0;        // the frame that builds the play state
    double worstFrameMs = 0;    // every other frame, to a second after the switch
    double worstSongFrameMs = 0;  // the same, before the switch frame
    int worstFrame = 0, frames = 0, switchFrame = -1;
    int sprites = 0;            // notes and pieces built
    double heapPerNoteKb = 0, peakMb = 0, startMb = 0;
};

// Plays `song` on bot play to its end, the switch to the next screen and a
// second on that screen, timing every frame.
SongRun playThrough(const Dynamic& song) {
    SongRun r;
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    Mixer::get().useSteppedClock();
    malloc_trim(0);
    resetPeak();
    r.startMb = statusMb("VmRSS:");
    double heap0 = heapMb();
    PlayState::SONG = song;
    Ref<TimedPlay> play;
    FlxG::game = make<FlxGame>(1280, 720, [&play] {
        play = make<TimedPlay>();
        return Ref<FlxState>(play);
    }, 1, 240, 240);
    auto t0 = std::chrono::steady_clock::now();
    FlxG::game->step(1 / kRate);
    r.createMs = msSince(t0);
    r.sprites = play->unspawnNotes->length();
    r.heapPerNoteKb = r.sprites ? (heapMb() - heap0) * 1024 / r.sprites : 0;
    int after = -1;
    for (int f = 1; f < 240 * 70 && after < static_cast<int>(kRate); ++f) {
        t0 = std::chrono::steady_clock::now();
        FlxG::game->step(1 / kRate);
        double ms = msSince(t0);
        if (ms > r.worstFrameMs) {
            r.worstFrameMs = ms;
            r.worstFrame = f;
        }
        r.frames = f;
        if (after >= 0) ++after;
        else if (FlxG::game->_state.get() != play.get()) {
            after = 0;
            r.switchFrame = f;
        } else {
            r.worstSongFrameMs = std::max(r.worstSongFrameMs, ms);
        }
    }
    r.times = play->times;
    r.live = play->live;
    r.peakMb = statusMb("VmHWM:");
    if (FlxG::game->_state) FlxG::game->_state->destroy();
    FlxG::game = nullptr;
    FlxG::state = nullptr;
    PlayState::instance = nullptr;
    play = nullptr;
    return r;
}

void setUpBotPlay() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setTraceSink([](const std::string&) {});
    Mixer::get().useSteppedClock();
    ClientPrefs::resetToDefaults();
    ClientPrefs::gameplaySettings->set("botplay", true);
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
}

// One size in a fresh process (so its peak memory is its own): this program
// again with PLAY_BENCH_NOTES set. Prints the figures of that size.
struct SizeFigures {
    double median = 0, p99 = 0, perNote = 0, liveMedian = 0, createMs = 0, heapKb = 0, peakMb = 0, startMb = 0,
           worstMs = 0, worstSongMs = 0;
    int sprites = 0, frames = 0, worstFrame = 0, switchFrame = 0, songFrames = 0;
};

int childRun(int count) {
    setUpBotPlay();
    playThrough(benchChart(0));  // warms the caches the screens share
    SongRun empty = playThrough(benchChart(0));
    double base = percentile(empty.times, 0.5);
    SongRun r = playThrough(benchChart(count));
    std::vector<double> live(r.live.begin(), r.live.end());
    double liveMedian = percentile(live, 0.5), median = percentile(r.times, 0.5);
    std::printf("figures %.6f %.6f %.6f %.1f %.3f %.4f %.2f %.2f %.4f %.4f %d %d %d %d %zu\n", median,
                percentile(r.times, 0.99), liveMedian > 0 ? (median - base) * 1000 / liveMedian : 0, liveMedian,
                r.createMs, r.heapPerNoteKb, r.peakMb, r.startMb, r.worstFrameMs, r.worstSongFrameMs, r.sprites, r.frames, r.worstFrame,
                r.switchFrame, r.times.size());
    return 0;
}

bool runChild(int count, SizeFigures& f) {
    std::string cmd = "PLAY_BENCH_NOTES=" + std::to_string(count) + " /proc/" + std::to_string(getpid()) + "/exe";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return false;
    char line[512];
    bool got = false;
    while (std::fgets(line, sizeof line, p))
        if (std::sscanf(line, "figures %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %d %d %d %d %d", &f.median, &f.p99,
                        &f.perNote, &f.liveMedian, &f.createMs, &f.heapKb, &f.peakMb, &f.startMb, &f.worstMs, &f.worstSongMs,
                        &f.sprites, &f.frames, &f.worstFrame, &f.switchFrame, &f.songFrames) == 15)
            got = true;
    return pclose(p) == 0 && got;
}

void BM_PlayStateBotPlay(benchmark::State& state) {
    const double budget = 1000 / kRate;
    for (auto _ : state) {
        double perNote1000 = 0;
        for (int count : {1000, 5000, 20000}) {
            SizeFigures r;
            if (!runChild(count, r)) {
                state.SkipWithError("the run of one size failed");
                return;
            }
            if (count == 1000) perNote1000 = r.perNote;
            double goal = count == 5000 ? 0.05 : count == 20000 ? 0.25 : 0;
            std::printf("%d notes (%d with pieces), %d song frames at %g per second:\n", count, r.sprites,
                        r.songFrames, kRate);
            std::printf("  update median %.4f ms, p99 %.4f ms; p99 / frame budget (%.3f ms) = %.3f", r.median, r.p99,
                        budget, r.p99 / budget);
            if (goal > 0) std::printf("; goal %.2f, so %.2f of the goal", goal, r.p99 / budget / goal);
            std::printf("\n  per live note (median %.0f live, above the song without notes): %.3f us", r.liveMedian,
                        r.perNote);
            if (count != 1000 && perNote1000 > 0)
                std::printf("; %.2f times the cost at 1,000 (goal at most 1.5, so %.2f of the goal)",
                            r.perNote / perNote1000, r.perNote / perNote1000 / 1.5);
            double buildPerChartNote = r.createMs * 1000 / count;
            std::printf("\n  building the play state (notes included): %.1f ms, %.2f us per note, %.2f us per chart "
                        "note",
                        r.createMs, r.sprites ? r.createMs * 1000 / r.sprites : 0, buildPerChartNote);
            if (count != 1000)
                std::printf(" (goal under 10, so %.2f of the goal)", buildPerChartNote / 10);
            std::printf("\n");
            std::printf("  heap per note %.2f KB (goal under 4, so %.2f of the goal); peak memory %.1f MB "
                        "(%.1f MB before the song)",
                        r.heapKb, r.heapKb / 4, r.peakMb, r.startMb);
            if (count == 20000) std::printf("; goal under 200 MB, so %.2f of the goal", r.peakMb / 200);
            std::printf("\n  worst frame over the song, its end and the switch (frame %d of %d, switch at %d): "
                        "%.3f ms = %.3f of the frame budget\n",
                        r.worstFrame, r.frames, r.switchFrame, r.worstMs, r.worstMs / budget);
            std::printf("  worst frame before the switch: %.3f ms = %.3f of the frame budget\n", r.worstSongMs,
                        r.worstSongMs / budget);
            std::string k = std::to_string(count);
            state.counters["p99_ratio_" + k] = r.p99 / budget;
            state.counters["us_per_live_note_" + k] = r.perNote;
            state.counters["peak_mb_" + k] = r.peakMb;
            state.counters["worst_frame_ms_" + k] = r.worstMs;
            state.counters["build_us_per_chart_note_" + k] = buildPerChartNote;
        }
    }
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

void BM_PlayStateStages(benchmark::State& state) {
    setUpBotPlay();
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

int main(int argc, char** argv) {
    if (const char* n = std::getenv("PLAY_BENCH_NOTES")) return childRun(std::atoi(n));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
