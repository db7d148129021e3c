#pragma once
// A headless content editor: the shipped content (optionally from a scratch
// folder whose "mods/" adds to it), the mixer on the stepped clock, the main
// save bound in the test's own folder, the scripted file dialogs, the mouse
// mapped one to one onto game pixels, injected keys, clicks and typing one
// fixed step at a time, and every static an editor touches restored
// afterwards.
#include "ClientPrefs.h"
#include "Conductor.h"
#include "CoolUtil.h"
#include "CustomFadeTransition.h"
#include "EditorTestReset.h"
#include "FlxUIDropDownHeader.h"
#include "FlxUIDropDownMenuCustom.h"
#include "FreeplayState.h"
#include "NoteSkins.h"
#include "Paths.h"
#include "PlayState.h"
#include "PlayerSettings.h"
#include "editors/EditorNotice.h"
#include "engine/flixel/addons/ui/InputSteps.h"
#include "game/SessionReset.h"

#include "audio/Mixer.h"
#include "core/Trace.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUI9SliceSprite.h"
#include "flixel/addons/ui/FlxUIButton.h"
#include "flixel/addons/ui/FlxUISpriteButton.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/addons/ui/FlxUITypedButton.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/input/keyboard/TextInput.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/ui/FlxButton.h"
#include "flixel/util/FlxSave.h"
#include "haxe/Json.h"
#include "lime/system/Clipboard.h"
#include "openfl/utils/Assets.h"
#include "host/FileDialogs.h"
#include "platform/InputInjector.h"
#include "host/ScriptedFileDialogs.h"
#include "sys/io/File.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

class ContentEditorTest : public ::testing::Test, protected uitest::InputSteps {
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
        skipWipes();
        ASSERT_TRUE(FlxG::save->bind("jivvin", "marblefox77"));
        FlxG::save->erase();
        previousDialogs = host::FileDialogs::setBackend(dialogs);
        prevSink = setTraceSink([this](const std::string& l) { traces.push_back(l); });
        projectRoot = std::filesystem::current_path();
    }
    void TearDown() override {
        setTraceSink(prevSink);
        if (FlxG::game && FlxG::game->_state) FlxG::game->_state->destroy();
        FlxG::game = nullptr;
        FlxG::state = nullptr;
        FreeplayState::destroyFreeplayVocals();
        editortest::releaseEngine(previousDialogs);
        resetStatics();
        editortest::resetSharedSettings();
        NoteSkins::clear();
        Mixer::get().restart("dummy");
        std::filesystem::current_path(projectRoot);
        for (const auto& dir : scratchDirs) std::filesystem::remove_all(dir);
    }
    virtual void resetStatics() {
        gametest::resetPlaySession();
        Paths::currentModDirectory = "";
        Paths::globalMods = newArray<std::string>();
        CoolUtil::difficulties = newArray<std::string>({"Hard"});
    }

    // The next switch and the next screen's entrance without wipes.
    static void skipWipes() {
        FlxTransitionableState::skipNextTransIn = true;
        FlxTransitionableState::skipNextTransOut = true;
    }
    // A new game whose first screen `make` builds; a few steps settle it.
    template <class S>
    Ref<S> start(const std::function<Ref<S>()>& makeScreen) {
        if (FlxG::game && FlxG::game->_state) FlxG::game->_state->destroy();
        skipWipes();
        Ref<S> made;
        FlxG::game = make<FlxGame>(1280, 720, [&] {
            made = makeScreen();
            return Ref<FlxState>(made);
        });
        step(2);
        return made;
    }
    template <class S>
    Ref<S> start() {
        return start<S>([] { return make<S>(); });
    }
    template <class S>
    static S* now() {
        return dynamic_cast<S*>(FlxG::state.get());
    }
    static std::string screen() { return FlxG::state ? FlxG::state->getClass()->path() : "none"; }

    // A click on the middle of a widget (screen coordinates, scroll factor 0).
    static void clickOn(const Ref<FlxObject>& w) { click(w->x + w->width / 2, w->y + w->height / 2); }
    static void clickBox(const Ref<FlxUICheckBox>& b) { click(b->x + 4, b->y + 4); }
    // The stepper's + or - button.
    static void stepUp(const Ref<FlxUINumericStepper>& s) { clickOn(s->button_plus); }
    static void stepDown(const Ref<FlxUINumericStepper>& s) { clickOn(s->button_minus); }
    // A key pressed with Shift held through it.
    static void shiftKey(int code) {
        InputInjector::keyDown(FlxKey::SHIFT);
        step();
        key(code, true);
        InputInjector::keyUp(FlxKey::SHIFT);
        step();
    }
    // Clicks into a field, selects all its text and types a new one.
    static void retype(const Ref<FlxUIInputText>& field, const std::string& text) {
        click(field->x + 3, field->y + 3);
        key(FlxKey::A, false, true);
        if (!field->text.empty()) key(FlxKey::BACKSPACE);
        type(text);
    }
    // Ends the typing in the focused field.
    static void enter() { key(FlxKey::ENTER); }

    // The first button of a group (searched through nested groups) with that label.
    static Ref<FlxButton> button(const Ref<FlxBasic>& root, const std::string& label) {
        Ref<FlxButton> found;
        walk(root, [&](FlxBasic* b) {
            if (auto* btn = dynamic_cast<FlxButton*>(b); btn && !found && btn->get_text() == label)
                found = Ref<FlxButton>(btn);
        });
        return found;
    }
    static Ref<FlxUICheckBox> checkBox(const Ref<FlxBasic>& root, const std::string& label) {
        Ref<FlxUICheckBox> found;
        walk(root, [&](FlxBasic* b) {
            if (auto* box = dynamic_cast<FlxUICheckBox*>(b); box && !found && box->get_text() == label)
                found = Ref<FlxUICheckBox>(box);
        });
        return found;
    }
    static void walk(const Ref<FlxBasic>& root, const std::function<void(FlxBasic*)>& fn) {
        if (!root) return;
        fn(root.get());
        if (auto* g = dynamic_cast<FlxGroup*>(root.get())) {
            for (const auto& m : g->members->items) walk(m, fn);
        } else if (auto* sg = dynamic_cast<FlxSpriteGroup*>(root.get())) {
            for (const auto& m : sg->group->members->items) walk(m, fn);
        }
    }
    // Opens a drop-down list with a click on its header and clicks entry i.
    static void choose(const Ref<FlxUIDropDownMenuCustom>& list, int i) {
        ASSERT_TRUE(list && list->header && list->header->button);
        clickOn(Ref<FlxObject>(list->header->button.get()));
        ASSERT_TRUE(list->dropPanel->visible) << "the list did not open";
        Ref<FlxUIButton> entry = list->list->at(i);
        ASSERT_TRUE(entry);
        click(entry->x + 5, entry->y + entry->height / 2);
    }
    void press(const Ref<FlxBasic>& root, const std::string& label) {
        Ref<FlxButton> b = button(root, label);
        ASSERT_TRUE(b) << label;
        clickOn(b);
    }

    bool traced(const std::string& part) const {
        for (const auto& l : traces)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    static bool noticeShows(const std::string& part) {
        bool found = false;
        if (FlxG::state)
            for (const auto& m : FlxG::state->members->items)
                if (auto* t = dynamic_cast<EditorNotice*>(m.get()); t && t->text.find(part) != std::string::npos)
                    found = true;
        return found;
    }

    // Moves into a scratch folder that sees the project's assets and
    // manifests, so files written under "mods/" add to the shipped content.
    void enterScratch() {
        openfl::Assets::getLibrary("default");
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
    static std::string read(const std::string& path) { return File::tryGetContent(path).value_or(""); }
    std::string scratchDir(const std::string& tag) {
        auto dir = std::filesystem::temp_directory_path() /
                   ("jivvin-content-" + tag + "-" + std::to_string(::getpid()) + "-" +
                    std::to_string(scratchDirs.size()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        scratchDirs.push_back(dir.string());
        return dir.string();
    }
    // The keys of a record, in file order.
    static std::vector<std::string> keysOf(const Dynamic& record) {
        std::vector<std::string> out;
        if (auto* a = record.asAnon())
            for (const auto& [k, v] : a->fields()) out.push_back(k);
        return out;
    }

    std::shared_ptr<host::ScriptedFileDialogs> dialogs = std::make_shared<host::ScriptedFileDialogs>();
    std::shared_ptr<host::FileDialogBackend> previousDialogs;
    std::vector<std::string> traces;
    TraceSink prevSink;
    std::vector<std::string> scratchDirs;
    std::filesystem::path projectRoot;
};
