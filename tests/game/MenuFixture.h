#pragma once
// A headless game for the menus: the shipped content (optionally with extra
// weeks and files in a scratch folder that links the project's assets, the
// manifests read from the project first), the
// mixer on the stepped clock, player one on the keyboard, keys injected one
// tick at a time, and every menu static restored afterwards.
#include "ClientPrefs.h"
#include "Conductor.h"
#include "CoolUtil.h"
#include "CustomFadeTransition.h"
#include "FreeplayState.h"
#include "Highscore.h"
#include "Achievements.h"
#include "MainMenuState.h"
#include "NoteSkins.h"
#include "Paths.h"
#include "PlayGameState.h"
#include "PlayState.h"
#include "PlayerSettings.h"
#include "SessionReset.h"
#include "StoryMenuState.h"
#include "WeekData.h"

#include "audio/Mixer.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "openfl/utils/Assets.h"
#include "platform/InputInjector.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        Mixer::get().useSteppedClock();
        ClientPrefs::resetToDefaults();
        PlayerSettings::reset();
        PlayerSettings::init();
        FlxG::keys->reset();
        resetStatics();
        skipWipes();
        prevSink = setTraceSink([this](const std::string& l) { traces.push_back(l); });
        projectRoot = std::filesystem::current_path();
    }
    void TearDown() override {
        if (FlxG::game && FlxG::game->_state) FlxG::game->_state->destroy();
        FlxG::game = nullptr;
        FlxG::state = nullptr;
        FreeplayState::destroyFreeplayVocals();
        if (FlxG::sound && FlxG::sound->music) {
            FlxG::sound->music->stop();
            FlxG::sound->music = nullptr;
        }
        FlxG::sound->destroy(true);
        setTraceSink(prevSink);
        resetStatics();
        PlayerSettings::reset();
        ClientPrefs::resetToDefaults();
        FlxG::keys->reset();
        CustomFadeTransition::nextCamera = nullptr;
        FlxTransitionableState::skipNextTransIn = false;
        FlxTransitionableState::skipNextTransOut = false;
        Conductor::songPosition = 0;
        NoteSkins::clear();
        Mixer::get().restart("dummy");
        if (!scratch.empty()) {
            std::filesystem::current_path(projectRoot);
            std::filesystem::remove_all(scratch);
        }
    }
    static void resetStatics() {
        gametest::resetPlaySession();
        MainMenuState::curSelected = 0;
        MainMenuState::socialUrl = "";
        MainMenuState::localTime = [] {
            std::tm t{};
            t.tm_wday = 1;  // a Monday morning: no weekday achievement
            t.tm_hour = 9;
            return t;
        };
        StoryMenuState::curWeek = 0;
        StoryMenuState::lastDifficultyName = "";
        StoryMenuState::weekCompleted = newMap<std::string, bool>();
        PlayGameState::curWeek = 0;
        PlayGameState::lastDifficultyName = "";
        PlayGameState::weekCompleted = newMap<std::string, bool>();
        CoolUtil::difficulties = newArray<std::string>();
        Highscore::weekScores = newMap<std::string, Dynamic>();
        Highscore::songScores = newMap<std::string, Dynamic>();
        Highscore::songRating = newMap<std::string, Dynamic>();
        Paths::currentModDirectory = "";
        Paths::globalMods = newArray<std::string>();
        Achievements::achievementsMap = newMap<std::string, bool>();
    }
    // The next switch and the next screen's entrance without wipes.
    static void skipWipes() {
        FlxTransitionableState::skipNextTransIn = true;
        FlxTransitionableState::skipNextTransOut = true;
    }

    // Moves into a scratch folder that sees the project's assets and
    // manifests, so files written under "mods/" add to the shipped content.
    void enterScratch() {
        openfl::Assets::getLibrary("default");  // the manifests, read from the project
        char tmpl[] = "/tmp/jivvin-menus-XXXXXX";
        scratch = mkdtemp(tmpl);
        std::filesystem::create_directory_symlink(projectRoot / "assets", std::filesystem::path(scratch) / "assets");
        // The manifests are build output, in this build's folder.
        std::filesystem::create_directory_symlink(JIVVIN_BINARY_DIR "/manifest",
                                                  std::filesystem::path(scratch) / "manifest");
        std::filesystem::current_path(scratch);
    }
    void write(const std::string& path, const std::string& text) {
        std::filesystem::path p(path);
        if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // A week file in the mods root: songs as [name, icon] pairs.
    void writeWeek(const std::string& name, const std::vector<std::pair<std::string, std::string>>& songs,
                   const std::string& extra = "") {
        std::string list;
        for (const auto& [song, icon] : songs) {
            if (!list.empty()) list += ",";
            list += "[\"" + song + "\", \"" + icon + "\", [10, 20, 30]]";
        }
        write("mods/weeks/" + name + ".json", "{\"songs\": [" + list +
                                                  "], \"weekCharacters\": [\"dad\", \"bf\", \"gf\"],"
                                                  " \"weekBackground\": \"stage\", \"storyName\": \"Story " +
                                                  name + "\", \"weekName\": \"Week " + name + "\"" +
                                                  (extra.empty() ? "" : ", " + extra) + "}");
    }

    template <class S>
    Ref<S> start() {
        if (FlxG::game && FlxG::game->_state) FlxG::game->_state->destroy();
        Ref<S> made;
        FlxG::game = make<FlxGame>(1280, 720, [&made] {
            made = make<S>();
            return Ref<FlxState>(made);
        });
        step();
        return made;
    }
    static void step(int frames = 1, double dt = 1.0 / 60) {
        for (int i = 0; i < frames; ++i) FlxG::game->step(dt);
    }
    // A key pressed for one tick and released on the next.
    static void press(int key, bool shift = false) {
        InputInjector::keyDown(key, false, shift);
        step();
        InputInjector::keyUp(key);
        step();
    }
    static void hold(int key) { InputInjector::keyDown(key); }
    static void release(int key) { InputInjector::keyUp(key); }

    template <class S>
    static S* now() {
        return dynamic_cast<S*>(FlxG::state.get());
    }
    static std::string screen() { return FlxG::state ? FlxG::state->getClass()->path() : "none"; }
    // Steps until the screen is of class S (at most `frames` ticks).
    template <class S>
    static bool stepUntil(int frames = 600) {
        for (int i = 0; i < frames && !now<S>(); ++i) step();
        return now<S>() != nullptr;
    }
    bool traced(const std::string& part) const {
        for (const auto& l : traces)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    // One-shot sounds started since the list was last emptied.
    static int soundsPlaying() { return FlxG::sound->list->countLiving(); }

    std::vector<std::string> traces;
    TraceSink prevSink;
    std::filesystem::path projectRoot;
    std::string scratch;
};
