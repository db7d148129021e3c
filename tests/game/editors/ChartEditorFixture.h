#pragma once
// A headless chart editor: the shipped content, the mixer on the stepped
// clock, the main save bound in the test's own folder, the scripted file
// dialogs, the mouse mapped one to one onto game pixels, and every editor
// static restored afterwards. Helpers click grid cells by column and row.
#include "ClientPrefs.h"
#include "Conductor.h"
#include "CoolUtil.h"
#include "CustomFadeTransition.h"
#include "EditorTestReset.h"
#include "NoteSkins.h"
#include "Paths.h"
#include "PlayState.h"
#include "PlayerSettings.h"
#include "Song.h"
#include "editors/ChartingState.h"
#include "engine/flixel/addons/ui/InputSteps.h"
#include "game/SessionReset.h"

#include "audio/Mixer.h"
#include "core/Trace.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/util/FlxSave.h"
#include "lime/system/Clipboard.h"
#include "host/FileDialogs.h"
#include "platform/InputInjector.h"
#include "host/ScriptedFileDialogs.h"
#include "flixel/input/keyboard/TextInput.h"
#include "openfl/utils/Assets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

class ChartEditorTest : public ::testing::Test, protected uitest::InputSteps {
protected:
    void SetUp() override {
        Mixer::get().useSteppedClock();
        ClientPrefs::resetToDefaults();
        PlayerSettings::reset();
        PlayerSettings::init();
        FlxG::keys->reset();
        FlxMouse::setWindowTransform(1, 1, 0, 0);
        FlxG::mouse->reset();
        TextInput::clear();
        resetStatics();
        FlxTransitionableState::skipNextTransIn = true;
        FlxTransitionableState::skipNextTransOut = true;
        ASSERT_TRUE(FlxG::save->bind("jivvin", "marblefox77"));
        FlxG::save->erase();
        previousDialogs = host::FileDialogs::setBackend(dialogs);
        prevSink = setTraceSink([this](const std::string& l) { traces.push_back(l); });
    }
    void TearDown() override {
        setTraceSink(prevSink);
        if (FlxG::game && FlxG::game->_state) FlxG::game->_state->destroy();
        FlxG::game = nullptr;
        FlxG::state = nullptr;
        editor = nullptr;
        editortest::releaseEngine(previousDialogs);
        resetStatics();
        editortest::resetSharedSettings();
        Conductor::changeBPM(100);
        Conductor::bpmChangeMap = newArray<Ref<BpmChangeMark>>();
        NoteSkins::clear();
        Mixer::get().restart("dummy");
        if (!projectRoot.empty()) std::filesystem::current_path(projectRoot);
        for (const auto& dir : scratchDirs) std::filesystem::remove_all(dir);
    }
    static void resetStatics() {
        gametest::resetPlaySession();
        PlayState::storyDifficulty = 0;
        CoolUtil::difficulties = newArray<std::string>({"Hard"});
        ChartingState::curSec = 0;
        ChartingState::lastSong = "";
        ChartingState::vortex = false;
        ChartingState::quantization = 16;
        ChartingState::curQuant = 3;
        Paths::currentModDirectory = "";
        Paths::globalMods = newArray<std::string>();
    }

    // The next switch and the next screen's entrance without wipes.
    static void skipWipes() {
        FlxTransitionableState::skipNextTransIn = true;
        FlxTransitionableState::skipNextTransOut = true;
    }
    // Opens the editor on a chart (null: the default chart); a few steps settle it.
    Ref<ChartingState> open(const Dynamic& chart) {
        if (FlxG::game && FlxG::game->_state) FlxG::game->_state->destroy();
        PlayState::SONG = chart;
        skipWipes();
        FlxG::game = make<FlxGame>(1280, 720, [this] {
            editor = make<ChartingState>();
            return Ref<FlxState>(editor);
        });
        step(2);
        return editor;
    }
    static Dynamic chart(const std::string& song, const std::string& diff = "") {
        return Song::loadFromJson(song + diff, song);
    }
    // A small chart of `sections` 4-beat sections at `bpm`, no notes.
    static Dynamic blankChart(int sections, double bpm = 100, const std::string& name = "Test") {
        std::string text = "{\"song\": {\"song\": \"" + name + "\", \"bpm\": " + std::to_string(bpm) +
                           ", \"speed\": 1, \"needsVoices\": true, \"player1\": \"bf\", \"player2\": \"dad\","
                           " \"gfVersion\": \"gf\", \"stage\": \"stage\", \"events\": [], \"notes\": [";
        for (int i = 0; i < sections; ++i) {
            if (i) text += ",";
            text +=
                "{\"sectionNotes\": [], \"sectionBeats\": 4, \"mustHitSection\": true, \"gfSection\": false,"
                " \"altAnim\": false, \"changeBPM\": false, \"bpm\": " +
                std::to_string(bpm) + ", \"typeOfSection\": 0}";
        }
        return Song::parseJSONshit(text + "]}}");
    }

    // Screen pixel of a world point drawn with scroll factor 1.
    static std::pair<double, double> screenOf(double wx, double wy) {
        return {wx - FlxG::camera->scroll->x, wy - FlxG::camera->scroll->y};
    }
    // A click inside grid column `col` (0 events, 1-8 lanes) at `y` pixels below
    // the top of the shown grid, with keys held through it.
    void clickGrid(int col, double y, std::vector<int> held = {}) {
        for (int k : held) InputInjector::keyDown(k);
        step();
        auto [sx, sy] = screenOf(col * ChartingState::GRID_SIZE + ChartingState::GRID_SIZE / 2.0, y + 3);
        click(sx, sy);
        for (int k : held) InputInjector::keyUp(k);
        step();
    }
    // A click on a widget of the tab menu (screen coordinates, scroll factor 0).
    static void clickWidget(const Ref<FlxObject>& w, double dx = 4, double dy = 4) { click(w->x + dx, w->y + dy); }
    void showTab(const std::string& name) {
        editor->UI_box->set_selected_tab_id(name);
        step();
    }
    static ArrayBase* notesFrom(const Dynamic& song, int i) {
        return song.get("notes").at(i).get("sectionNotes").asArray();
    }
    // A widget of a tab found by its label text (buttons, check boxes).
    Ref<FlxButton> button(const std::string& tab, const std::string& label) const {
        Ref<FlxUI> page = editor->UI_box->getTabGroup(tab);
        if (!page) return nullptr;
        for (const auto& m : page->group->members->items)
            if (auto* b = dynamic_cast<FlxButton*>(m.get()); b && b->get_text() == label) return Ref<FlxButton>(b);
        return nullptr;
    }
    Ref<FlxUICheckBox> checkBox(const std::string& tab, const std::string& label) const {
        Ref<FlxUI> page = editor->UI_box->getTabGroup(tab);
        if (!page) return nullptr;
        for (const auto& m : page->group->members->items)
            if (auto* b = dynamic_cast<FlxUICheckBox*>(m.get()); b && b->get_text() == label)
                return Ref<FlxUICheckBox>(b);
        return nullptr;
    }
    // Shows the tab and clicks the button with that label.
    void press(const std::string& tab, const std::string& label) {
        showTab(tab);
        Ref<FlxButton> b = button(tab, label);
        ASSERT_TRUE(b) << label;
        click(b->x + b->width / 2, b->y + b->height / 2);
    }
    void tick(const std::string& tab, const std::string& label) {
        showTab(tab);
        Ref<FlxUICheckBox> b = checkBox(tab, label);
        ASSERT_TRUE(b) << label;
        click(b->x + 4, b->y + 4);
    }
    Dynamic section(int i) const { return editor->_song.get("notes").at(i); }
    ArrayBase* notesOf(int i) const { return section(i).get("sectionNotes").asArray(); }
    ArrayBase* events() const { return editor->_song.get("events").asArray(); }
    bool traced(const std::string& part) const {
        for (const auto& l : traces)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    // Moves into a scratch folder that sees the project's assets and
    // manifests, so files written under "mods/" add to the shipped content.
    void enterScratch() {
        openfl::Assets::getLibrary("default");
        projectRoot = std::filesystem::current_path();
        std::string dir = scratchDir("root");
        std::filesystem::create_directory_symlink(projectRoot / "assets", std::filesystem::path(dir) / "assets");
        std::filesystem::create_directory_symlink(JIVVIN_BINARY_DIR "/manifest",
                                                  std::filesystem::path(dir) / "manifest");
        std::filesystem::current_path(dir);
    }
    static void write(const std::string& path, const std::string& text) {
        std::filesystem::path p(path);
        if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string scratchDir(const std::string& tag) {
        auto dir = std::filesystem::temp_directory_path() / ("jivvin-chart-" + tag + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        scratchDirs.push_back(dir.string());
        return dir.string();
    }

    Ref<ChartingState> editor;
    std::shared_ptr<host::ScriptedFileDialogs> dialogs = std::make_shared<host::ScriptedFileDialogs>();
    std::shared_ptr<host::FileDialogBackend> previousDialogs;
    std::vector<std::string> traces;
    TraceSink prevSink;
    std::vector<std::string> scratchDirs;
    std::filesystem::path projectRoot;
};
