/*
 * Exercises sounds, fades, the shared sound front end and its volume keys against a mixer with a
 * manual clock. Tests create a sound through loaded() or FlxG::sound, move time with run(), and
 * then read position, volume and playing state. Positions and lengths are in milliseconds, while
 * run(), tone() and the fades take seconds. FlxG::sound and FlxG::keys outlive a test, so the
 * fixture puts them back afterwards.
 */
#include "core/Reflect.h"
#include "flixel/FlxCamera.h"
#include "core/Trace.h"
#include "engine/audio/SoundTestUtil.h"
#include "flixel/FlxG.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/util/FlxSave.h"
#include "platform/InputInjector.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
using namespace soundtest;

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With the manual clock, playback follows the ticks a test runs and not real time, which
        // makes exact positions testable.
        Mixer::get().useManualClock();
        FlxG::keys->reset();
    }
    void TearDown() override {
        FlxG::sound->destroy(true);
        // Volume and mute live in the shared front end. The volume key test counts down from 1, so
        // a value left by another test would break it.
        FlxG::sound->set_volume(1);
        FlxG::sound->set_muted(false);
        FlxG::keys->reset();
    }
    static Ref<FlxSound> loaded(double seconds = 2, bool looped = false) {
        auto s = make<FlxSound>();
        s->loadEmbedded(tone(440, seconds), looped);
        return s;
    }
    static void run(double seconds) {
        // Adding 0.5 rounds to the nearest tick; a plain cast would drop one whenever the product
        // lands just under a whole number.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) tick();
    }
};

TEST_F(SoundTest, PlayPauseStopAndSeekRules) {
    auto s = loaded(2);
    int completes = 0;
    s->onComplete = [&] { ++completes; };
    EXPECT_EQ(s->get_length(), 2000);

    struct Step {
        const char* what;
        std::function<void()> act;
        double expectTime;
        bool expectPlaying;
    };
    // The steps share one sound and run in order, so each starts from the state the previous one
    // left. For example, the seek to 300 ms is made while paused, and the next step plays 0.1 s
    // from there to reach 400. Reordering or removing a step changes the expectations after it.
    const Step steps[] = {
        {"set time while stopped", [&] { s->set_time(500); }, 500, false},
        {"play starts at the set time",
         [&] {
             s->play();
             run(0.5);
         },
         1000, true},
        {"play while playing changes nothing", [&] { s->play(); }, 1000, true},
        {"seek while playing", [&] { s->set_time(250); }, 250, true},
        {"pause keeps the place",
         [&] {
             s->pause();
             run(0.5);
         },
         250, false},
        {"seek while paused", [&] { s->set_time(300); }, 300, false},
        {"play resumes there",
         [&] {
             s->play();
             run(0.1);
         },
         400, true},
        {"forced play restarts at startTime", [&] { s->play(true, 1500); }, 1500, true},
        {"stop rewinds", [&] { s->stop(); }, 0, false},
        {"play after stop starts at 0",
         [&] {
             s->play();
             run(0.2);
         },
         200, true},
        {"start past the end stays stopped",
         [&] {
             s->stop();
             s->play(false, 2500);
             run(0.1);
         },
         0, false},
        {"forced start past the end while playing stops",
         [&] {
             s->play();
             run(0.1);
             s->play(true, 2500);
             run(0.1);
         },
         0, false},
        {"forced start past the end while paused stays stopped",
         [&] {
             s->play();
             run(0.1);
             s->pause();
             // A start exactly at the length, 2000 ms, already counts as past the end.
             s->play(true, 2000);
             run(0.1);
         },
         0, false},
        {"the end rewinds",
         [&] {
             s->play(false, 1900);
             run(0.3);
         },
         0, false},
    };
    for (const auto& st : steps) {
        st.act();
        EXPECT_NEAR(s->get_time(), st.expectTime, 1) << st.what;
        EXPECT_EQ(s->get_playing(), st.expectPlaying) << st.what;
    }
    // Only the last step plays through to the end. Stopping, or asking for a start past the end,
    // must not call onComplete.
    EXPECT_EQ(completes, 1);

    // By name: time is read and written through its accessors.
    Dynamic d(s);
    d.set("time", 750.0);
    EXPECT_NEAR(d.get("time").asFloat(), 750, 1);
    EXPECT_EQ(d.get("length"), Dynamic(2000.0));
    // The setter caps the volume, so 3 is stored as 1.
    d.set("volume", 3.0);
    EXPECT_EQ(s->volume, 1);
}

TEST_F(SoundTest, CurrentMusicIsNullWithoutAFrontEndOrBeforeTheFirstMusic) {
    // The local reference keeps the front end alive while the global is null. It must be put back
    // before TearDown, which uses FlxG::sound.
    Ref<SoundFrontEnd> front = FlxG::sound;
    Ref<FlxSound> before = front->music;
    FlxG::sound = nullptr;
    EXPECT_FALSE(SoundFrontEnd::currentMusic());
    FlxG::sound = front;
    front->music = nullptr;
    EXPECT_FALSE(SoundFrontEnd::currentMusic());
    front->playMusic(tone(220, 1));
    ASSERT_TRUE(front->music);
    EXPECT_EQ(SoundFrontEnd::currentMusic(), front->music);
    front->music->stop();
    front->music = before;
}

TEST_F(SoundTest, ANothingLoadedSoundAcceptsEveryCall) {
    std::vector<std::string> lines;
    auto old = setTraceSink([&](const std::string& l) { lines.push_back(l); });
    // A missing file still leaves a music object behind and traces one line naming the file, so
    // callers need no null check.
    FlxG::sound->playMusic("assets/music/doesNotExist.ogg");
    setTraceSink(old);
    ASSERT_TRUE(FlxG::sound->music);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("doesNotExist.ogg"), std::string::npos);
    // Two ways to have no audio: a load that failed and a sound that was never loaded. Both must
    // stay at time 0 and not playing through the whole list of calls.
    for (auto s : {FlxG::sound->music, make<FlxSound>()}) {
        s->play();
        s->set_time(1000);
        s->fadeIn(0.1);
        s->set_volume(0.3);
        s->pause();
        s->resume();
        s->play(true, 200);
        run(0.2);
        EXPECT_EQ(s->get_length(), 0);
        EXPECT_EQ(s->get_time(), 0);
        EXPECT_FALSE(s->get_playing());
        s->stop();
        s->destroy();
        // Destroying twice must be harmless.
        s->destroy();
    }
}

TEST_F(SoundTest, FadesReachTheirEndVolume) {
    auto s = loaded(5);
    // fadeIn also starts the sound. Halfway through, at 0.25 s, a linear fade to 0.8 would be near
    // 0.4, and the bounds of 0.2 and 0.6 leave room around that.
    s->fadeIn(0.5, 0, 0.8);
    EXPECT_TRUE(s->get_playing());
    EXPECT_EQ(s->volume, 0);
    run(0.25);
    EXPECT_GT(s->volume, 0.2);
    EXPECT_LT(s->volume, 0.6);
    run(0.3);
    EXPECT_DOUBLE_EQ(s->volume, 0.8);

    bool done = false;
    s->fadeOut(0.25, 0.1, [&](Ref<FlxTween>) { done = true; });
    run(0.3);
    EXPECT_DOUBLE_EQ(s->volume, 0.1);
    EXPECT_TRUE(done);
    // Fading out lowers the volume but does not stop playback.
    EXPECT_TRUE(s->get_playing());

    s->fadeIn(0.2, 1, 4);  // capped at full volume
    auto first = s->fadeTween;
    s->fadeIn(0.2, 1, 4);  // replaces the running fade
    EXPECT_NE(first, s->fadeTween);
    run(0.3);
    EXPECT_DOUBLE_EQ(s->volume, 1);

    // A sound released mid-fade: the fade runs out harmlessly.
    loaded(1)->fadeIn(0.5);
    run(0.6);
}

TEST_F(SoundTest, LoopingRunsOnCompleteThenRestartsEvenWhenPaused) {
    auto s = loaded(0.2, true);
    int passes = 0;
    s->onComplete = [&] {
        ++passes;
        // The pause is overridden, because the loop restarts the sound after the callback returns.
        s->pause();
    };
    s->play();
    run(0.5);
    // A 0.2 s sound ends at 0.2 and 0.4 s within the 0.5 s run, which leaves it about 100 ms into
    // its third pass.
    EXPECT_EQ(passes, 2);
    EXPECT_TRUE(s->get_playing());
    EXPECT_LT(s->get_time(), 200);
}

TEST_F(SoundTest, FrontEndListSwitchAndFocus) {
    FlxG::sound->playMusic(tone(220, 10), 0.7);
    auto music = FlxG::sound->music;
    EXPECT_EQ(music->volume, 0.7);
    EXPECT_TRUE(music->looped);
    auto shot = FlxG::sound->play(tone(440, 0.1));
    auto kept = FlxG::sound->load(tone(330, 5), 1, false, nullptr, false, true);
    kept->persist = true;
    auto plain = FlxG::sound->load(tone(330, 5), 1, false, nullptr, false, true);
    // The three are shot, kept and plain; the music is held apart from the list.
    EXPECT_EQ(FlxG::sound->list->countLiving(), 3);

    run(0.2);  // the one-shot ended and left the list
    EXPECT_FALSE(shot->exists);
    EXPECT_EQ(FlxG::sound->list->countLiving(), 2);

    // Paused before focus is lost, this sound must stay paused when focus returns, while the
    // sounds that the focus loss stopped play on.
    plain->pause();  // the game's own pause survives a focus round trip
    InputInjector::focusLost();
    EXPECT_FALSE(music->get_playing());
    EXPECT_FALSE(kept->get_playing());
    InputInjector::focusGained();
    EXPECT_TRUE(music->get_playing());
    EXPECT_TRUE(kept->get_playing());
    EXPECT_FALSE(plain->get_playing());

    FlxG::sound->pause();
    EXPECT_FALSE(music->get_playing());
    FlxG::sound->resume();
    EXPECT_TRUE(music->get_playing());

    // A state switch keeps the music and the sounds marked persist. Here plain is dropped, so only
    // kept is left in the list.
    FrameHooks::runStateSwitch();
    EXPECT_EQ(FlxG::sound->music, music);
    EXPECT_TRUE(music->get_playing());
    EXPECT_TRUE(kept->exists);
    EXPECT_FALSE(plain->exists);
    EXPECT_EQ(FlxG::sound->list->countLiving(), 1);
}

TEST_F(SoundTest, VolumeKeysStepMuteAndWriteTheSave) {
    std::string root = testing::TempDir() + "soundkeys";
    // Must be set before bind(), so that the save goes under the test's temporary directory and
    // not into the user's own data.
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    ASSERT_TRUE(FlxG::save->bind("volumetest", "jivvin-tests"));
    // The key needs a tick while down to register as a press, and another after release so that
    // the next press is a new one.
    auto press = [](int key) {
        InputInjector::keyDown(key);
        tick();
        InputInjector::keyUp(key);
        tick();
    };
    press(109);  // keypad minus
    press(189);  // main-row minus
    EXPECT_DOUBLE_EQ(FlxG::sound->volume, 0.8);
    EXPECT_TRUE(FlxG::sound->soundTray->visible);
    // One bar stands for a tenth of the volume: two steps down from 1 give 0.8 and eight bars.
    EXPECT_EQ(FlxG::sound->soundTray->bars, 8);
    press(107);
    EXPECT_DOUBLE_EQ(FlxG::sound->volume, 0.9);
    EXPECT_DOUBLE_EQ(FlxG::save->data.get("volume").asFloat(), 0.9);
    press(96);  // keypad zero mutes
    EXPECT_TRUE(FlxG::sound->muted);
    EXPECT_EQ(FlxG::save->data.get("mute"), Dynamic(true));
    // Muting silences the mixer but leaves the stored volume alone, which is why the file still
    // holds 0.9 at the end.
    EXPECT_EQ(Mixer::get().masterGain(), 0);

    FlxG::sound->muteKeys = newArray<int>();  // an empty list disables the key
    press(48);
    EXPECT_TRUE(FlxG::sound->muted);
    Dynamic(FlxG::sound).set("muteKeys", Dynamic(newArray<int>({48})));
    press(48);
    EXPECT_FALSE(FlxG::sound->muted);
    auto overlay = make<FlxCamera>();
    FlxG::sound->soundTray->drawOn(*overlay);
    EXPECT_EQ(overlay->drawList.quadCount(), 11u);  // the strip and ten bars
    run(1.1);
    EXPECT_FALSE(FlxG::sound->soundTray->visible);
    overlay->drawList.clear();
    FlxG::sound->soundTray->drawOn(*overlay);
    EXPECT_EQ(overlay->drawList.quadCount(), 0u);

    // The flushed file holds both keys.
    auto reread = make<FlxSave>();
    ASSERT_TRUE(reread->bind("volumetest", "jivvin-tests"));
    EXPECT_DOUBLE_EQ(reread->data.get("volume").asFloat(), 0.9);
    EXPECT_EQ(reread->data.get("mute"), Dynamic(false));
    reread->erase();
    // TearDown does not restore the key list, so the test does it here.
    FlxG::sound->muteKeys = newArray<int>({48, 96});
}

}  // namespace
