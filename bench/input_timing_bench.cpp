// Key presses judged at the music time of their own moment. The real-time
// loop runs the play state at 60 and at 240 updates per second over a host on
// a virtual clock that also drives the audio clock, so the music's time at
// every moment is known exactly. The clock also moves by the real time the
// loop spends in its updates and draws (the draw lists are built, nothing is
// shown), so presses also come while the loop is busy. Presses come at known
// moments, and the host hands them over only on the loop's next turn; each
// judged time is compared with the music's time at the moment of the press.
// Prints the 99th percentile, the largest and the median error at each rate
// (goals: p99 under 2 ms, largest under 3 ms), and what judging at the time
// of dispatch would have given.
#include "ClientPrefs.h"
#include "Conductor.h"
#include "PlayState.h"
#include "Song.h"

#include "audio/Mixer.h"
#include "core/Anon.h"
#include "core/Function.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "openfl/events/EventDispatcher.h"
#include "openfl/events/KeyboardEvent.h"
#include "platform/InputInjector.h"
#include "platform/VirtualHost.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Errors {
    std::vector<double> judged, atDispatch;  // ms, absolute
};

Errors run(int rate) {
    Errors out;
    Mixer::get().useManualClock();
    Dynamic song = Song::loadFromJson("tutorial", "tutorial");
    Dynamic sections = song.get("notes");
    for (int i = 0; i < sections.length(); ++i) sections.at(i).set("sectionNotes", Dynamic(newDynArray()));
    PlayState::SONG = song;
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    Ref<PlayState> play;
    FlxG::game = make<FlxGame>(
        1280, 720,
        [&play] {
            play = make<PlayState>();
            return Ref<FlxState>(play);
        },
        1, rate, rate);

    FlxG::game->drawAlways = true;
    VirtualHost host;
    host.realTimeBusy = true;
    // The audio clock follows the virtual one frame for frame.
    double carry = 0;
    host.onAdvance = [&carry](double from, double to) {
        carry += (to - from) * Mixer::RATE;
        auto frames = static_cast<int64_t>(carry);
        carry -= static_cast<double>(frames);
        if (frames > 0) Mixer::get().advance(frames);
    };
    // The music's time at each press's own moment.
    std::vector<double> truth;
    host.onMoment = [&](double, const SDL_Event& e) {
        if (e.type != SDL_KEYDOWN) return;
        Ref<FlxSound> m = SoundFrontEnd::currentMusic();
        truth.push_back(m && play && !play->flow.startingSong && m->get_playing() ? m->get_time() : NAN);
    };
    // After the play state's own listener: what it judged, and the music's time now.
    size_t seen = 0;
    Dynamic listener = makeFunction(
        [&](const Args&) {
            if (seen < truth.size() && !std::isnan(truth[seen])) {
                out.judged.push_back(std::abs(play->lastPressSongPosition - truth[seen]));
                out.atDispatch.push_back(std::abs(FlxG::sound->music->get_time() - truth[seen]));
            }
            ++seen;
            return Dynamic();
        },
        "measure");

    FlxG::game->step(0);  // builds the play state, which registers its key listeners
    KeyboardEvent::keyTarget().addEventListener(KeyboardEvent::KEY_DOWN, listener);
    // Lane keys pressed 40 ms apart from 6 s on, at moments that fall all
    // over the frames (a step of 40.0137 ms walks through every phase).
    double t = 6.0;
    for (int i = 0; i < 500; ++i, t += 0.0400137) {
        int key = (*(*play->keys.keysArray)[i % 4])[0];
        host.at(t, InputInjector::keyEvent(key, true));
        host.at(t + 0.020, InputInjector::keyEvent(key, false));
    }
    host.quitAt(t + 0.5);
    FlxG::game->run(host);
    KeyboardEvent::keyTarget().removeEventListener(KeyboardEvent::KEY_DOWN, listener);
    FlxG::game->_state->destroy();
    FlxG::game = nullptr;
    FlxG::state = nullptr;
    PlayState::instance = nullptr;
    return out;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(static_cast<double>(v.size()) * p))];
}

}  // namespace

int main() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setTraceSink([](const std::string&) {});
    ClientPrefs::resetToDefaults();
    ClientPrefs::ghostTapping = true;
    bool met = true;
    for (int rate : {60, 240}) {
        Errors e = run(rate);
        if (e.judged.empty()) {
            std::printf("%d updates per second: no press was judged\n", rate);
            return 1;
        }
        double worst = percentile(e.judged, 1.0), p99 = percentile(e.judged, 0.99), median = percentile(e.judged, 0.5);
        std::printf(
            "%d updates per second, %zu presses: judged time error p99 %.4f ms, max %.4f ms, median %.4f ms; "
            "p99 / goal (2 ms) = %.4f, max / goal (3 ms) = %.4f\n",
            rate, e.judged.size(), p99, worst, median, p99 / 2, worst / 3);
        std::printf("  judged at the time of dispatch instead: p99 %.3f ms, max %.3f ms, median %.3f ms\n",
                    percentile(e.atDispatch, 0.99), percentile(e.atDispatch, 1.0), percentile(e.atDispatch, 0.5));
        met = met && p99 < 2 && worst < 3;
    }
    return met ? 0 : 1;
}
