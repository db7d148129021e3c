/*
 * Two frame hooks drive the run: one stamps the start of each update, the other does the rest in
 * stages held in static flags. Its first pass on a drawn frame requests the song, later passes
 * wait until the music plays, and then it adds the key listener and starts the figures in cost.
 * From there each pass adds its update time to cost, which inputProbeDone turns into averages. The
 * hooks must be installed before the loop runs and the summary asked for after it ends.
 */
#include "InputProbe.h"

#include "ClientPrefs.h"
#include "PlayState.h"
#include "Song.h"

#include "core/Function.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "host/FrameHooks.h"
#include "openfl/events/EventDispatcher.h"
#include "openfl/events/KeyboardEvent.h"

#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

int64_t monoNs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Seconds are widened to 64 bits before the multiplication, so the product can't overflow a
    // 32-bit time_t: 2 s and 5 ns give 2000000005.
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void startSong() {
    Dynamic song = Song::loadFromJson("tutorial", "tutorial");
    Dynamic sections = song.get("notes");
    // Each section stays in place and gets an empty array of its own.
    for (int i = 0; i < sections.length(); ++i) sections.at(i).set("sectionNotes", Dynamic(newDynArray()));
    PlayState::SONG = song;
    ClientPrefs::ghostTapping = true;
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    FlxG::switchState(make<PlayState>());
}

// What the frames cost while presses were measured.
struct FrameCost {
    // A since of zero means measuring has not begun; both the hook and inputProbeDone test it.
    int64_t since = 0, updateNs = 0;
    int firstFrame = 0, updates = 0;
} cost;
int64_t updateStart = 0;

bool songPlaying() {
    Ref<FlxSound> m = SoundFrontEnd::currentMusic();
    return PlayState::instance && !PlayState::instance->flow.startingSong && m && m->get_playing();
}

}  // namespace

void installInputProbe() {
    const char* busy = std::getenv("JIVVIN_PROBE_UPDATE_MS");
    // Milliseconds become nanoseconds, so "2.5" gives 2500000. An unset variable or text that is
    // not a number gives 0, which turns the busy loop off.
    auto busyNs = static_cast<int64_t>((busy ? std::atof(busy) : 0) * 1e6);
    FrameHooks::addPreUpdate(FrameHooks::Order::Input - 1, [](double) { updateStart = monoNs(); });
    FrameHooks::addPostUpdate(FrameHooks::Order::AfterFrame, [busyNs](double) {
        static bool switched = false, ready = false;
        static Dynamic listener;
        if (!FlxG::game || FlxG::game->frameCount < 1) return;
        if (!switched) {
            switched = true;
            startSong();
            return;
        }
        if (!ready && songPlaying()) {
            ready = true;
            listener = makeFunction(
                [](const Args& a) {
                    Ref<KeyboardEvent> e = a[0].asRef<KeyboardEvent>();
                    if (e)
                        std::printf("judged %lld\n",
                                    static_cast<long long>(monoNs() - static_cast<int64_t>(e->lag * 1e9)));
                    std::fflush(stdout);
                    return Dynamic();
                },
                "probe");
            KeyboardEvent::keyTarget().addEventListener(KeyboardEvent::KEY_DOWN, listener);
            cost.since = monoNs();
            cost.firstFrame = FlxG::game->frameCount;
            std::printf("ready\n");
            std::fflush(stdout);
        }
        // Spins instead of sleeping, to take real CPU time, and comes before the sum below so that
        // the average includes it.
        if (busyNs > 0)
            for (int64_t end = monoNs() + busyNs; monoNs() < end;) {
            }
        if (cost.since) {
            cost.updateNs += monoNs() - updateStart;
            ++cost.updates;
        }
    });
}

void inputProbeDone() {
    if (!cost.since || !FlxG::game) return;
    double s = static_cast<double>(monoNs() - cost.since) / 1e9;
    // 600 frames in 5 s print as 120.0; 1.5e9 ns over 600 updates print as 2.50 ms.
    std::printf("frames %.1f per second, update %.2f ms on average\n", (FlxG::game->frameCount - cost.firstFrame) / s,
                cost.updates ? static_cast<double>(cost.updateNs) / cost.updates / 1e6 : 0.0);
    std::fflush(stdout);
}
