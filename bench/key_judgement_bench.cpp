// Time from a lane key's raw key-down event to its judgement: the event is
// injected as the window would deliver it, and the press is judged inside
// that dispatch (the note is already hit when the call returns). Prints the
// median and 99th percentile in microseconds over 2,000 presses.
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
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "platform/InputInjector.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Empties the tutorial chart, steps the game until the song has started, then adds one note per
// press near the current music time and times only the injected key-down. Presses that miss stay
// in the timings; the count of hits is printed beside them.
void BM_KeyToJudgement(benchmark::State& state) {
    // The last argument 0 keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setTraceSink([](const std::string&) {});
    Mixer::get().useSteppedClock();
    ClientPrefs::resetToDefaults();
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    std::vector<double> us;
    int judged = 0;
    for (auto _ : state) {
        Dynamic song = Song::loadFromJson("tutorial", "tutorial");
        Dynamic sections = song.get("notes");
        for (int i = 0; i < sections.length(); ++i) sections.at(i).set("sectionNotes", Dynamic(newDynArray()));
        PlayState::SONG = song;
        Ref<PlayState> play;
        FlxG::game = make<FlxGame>(1280, 720, [&play] {
            play = make<PlayState>();
            return Ref<FlxState>(play);
        });
        // Gives the song at most 600 steps, 10 seconds of game time, to start.
        for (int i = 0; i < 600 && (!play || play->flow.startingSong); ++i) FlxG::game->step(1.0 / 60);
        for (int i = 0; i < 2000; ++i) {
            int lane = i % 4;
            // Offsets run from -30 to +30 ms in steps of 10: i = 0 gives -30, i = 3 gives 0, i = 6
            // gives +30. With 7 offsets and 4 lanes, each lane meets each offset once in 28
            // presses.
            auto n = make<Note>(FlxG::sound->music->get_time() + (i % 7) * 10 - 30, lane);
            // Both flags are set by hand because no game step runs between adding the note and
            // pressing its key.
            n->mustPress = true;
            n->canBeHit = true;
            play->lanes.notes->add(n);
            int key = (*(*play->keys.keysArray)[lane])[0];
            auto t0 = std::chrono::steady_clock::now();
            InputInjector::keyDown(key);
            auto t1 = std::chrono::steady_clock::now();
            if (n->wasGoodHit) ++judged;
            us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            // The release and the step come after the second clock reading, so they are not timed.
            // They leave the key up for its next press and move the game on by a frame.
            InputInjector::keyUp(key);
            FlxG::game->step(1.0 / 60);
        }
        // The state is reached through the game, so it is destroyed before the game is let go.
        FlxG::game->_state->destroy();
        FlxG::game = nullptr;
        FlxG::state = nullptr;
        PlayState::instance = nullptr;
    }
    std::sort(us.begin(), us.end());
    if (us.empty()) return;
    double median = us[us.size() / 2];
    // For 2,000 presses this is index 1980 of the sorted times; the min keeps the index inside the
    // vector.
    double p99 = us[std::min(us.size() - 1, static_cast<size_t>(us.size() * 0.99))];
    std::printf("key event to judgement, %zu presses (%d judged as hits): median %.1f us, p99 %.1f us\n", us.size(),
                judged, median, p99);
    state.counters["median_us"] = median;
    state.counters["p99_us"] = p99;
}

}  // namespace

// One iteration already holds all 2,000 presses. Its reported time includes building and stepping
// the game, so the latency is in the counters.
BENCHMARK(BM_KeyToJudgement)->Iterations(1)->Unit(benchmark::kMillisecond);
