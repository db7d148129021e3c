#pragma once
// A headless game around a PlayState: settings at their defaults (gameplay
// settings as given), the mixer on the stepped clock so the music follows the
// fixed time step, and everything restored afterwards.
#include "ClientPrefs.h"
#include "Conductor.h"
#include "CoolUtil.h"
#include "CustomFadeTransition.h"
#include "NoteSkins.h"
#include "Paths.h"
#include "PlayState.h"
#include "PlayerSettings.h"
#include "Song.h"
#include "play/ScriptHub.h"
#include "SessionReset.h"

#include "audio/Mixer.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class PlayStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        Mixer::get().useSteppedClock();
        ClientPrefs::resetToDefaults();
        resetStatics();
        FlxTransitionableState::skipNextTransIn = true;
        FlxTransitionableState::skipNextTransOut = true;
        prevSink = setTraceSink([this](const std::string& l) { traces.push_back(l); });
    }
    void TearDown() override {
        if (FlxG::game && FlxG::game->_state) FlxG::game->_state->destroy();
        FlxG::game = nullptr;
        FlxG::state = nullptr;
        if (FlxG::sound && FlxG::sound->music) {
            FlxG::sound->music->stop();
            FlxG::sound->music = nullptr;
        }
        setTraceSink(prevSink);
        resetStatics();
        ClientPrefs::resetToDefaults();
        CustomFadeTransition::nextCamera = nullptr;
        FlxTransitionableState::skipNextTransIn = false;
        FlxTransitionableState::skipNextTransOut = false;
        Conductor::songPosition = 0;
        Conductor::changeBPM(100);
        NoteSkins::clear();
        Mixer::get().restart("dummy");
    }
    static void resetStatics() { gametest::resetPlaySession(); }
    static void setting(const std::string& key, const Dynamic& value) {
        ClientPrefs::gameplaySettings->set(key, value);
    }

    // Starts a game whose first screen is the given play state and steps until
    // it is built and has had its first update (one step, unless the chart is
    // big enough to build over several frames).
    template <class S = PlayState>
    Ref<S> start(const Dynamic& song, std::function<void(S&)> before = {}) {
        // A game started over an earlier one leaves that one's screen as a switch would.
        if (FlxG::game && FlxG::game->_state) FlxG::game->_state->destroy();
        PlayState::SONG = song;
        Ref<S> made;
        FlxG::game = make<FlxGame>(1280, 720, [&made, before] {
            made = make<S>();
            if (before) before(*made);
            return Ref<FlxState>(made);
        });
        step();
        if (made && made->building()) {
            while (made->building() && FlxG::game->_state.get() == made.get()) step();
            step();
        }
        return made;
    }
    static void step(int frames = 1, double dt = 1.0 / 60) {
        for (int i = 0; i < frames; ++i) FlxG::game->step(dt);
    }
    static Dynamic chart(const std::string& song, const std::string& diff = "") {
        return Song::loadFromJson(song + diff, song);
    }

    std::vector<std::string> traces;
    TraceSink prevSink;
};
