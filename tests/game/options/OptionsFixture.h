#pragma once
// The options screens on a headless game: the main save bound in this
// process's save folder, keys injected one tick at a time, the sounds each
// step started collected by name, and a reload that reads the settings back
// from the saved files as a new start would.
#include "game/MenuFixture.h"

#include "Discord.h"
#include "Song.h"
#include "options/OptionsState.h"

#include "flixel/FlxSubState.h"
#include "flixel/util/FlxSave.h"
#include "openfl/media/Sound.h"

#include <map>

class OptionsTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        ClientPrefs::loadDefaultKeys();
        OptionsState::curSelected = 0;
        oldSave = FlxG::save;
        FlxG::save = make<FlxSave>();
        ASSERT_TRUE(FlxG::save->bind("jivvin", "marblefox77"));
    }
    void TearDown() override {
        MenuTest::TearDown();
        if (FlxG::save) FlxG::save->erase();
        auto controls = make<FlxSave>();
        if (controls->bind("controls_v2", "marblefox77")) controls->erase();
        FlxG::save = oldSave;
        OptionsState::curSelected = 0;
    }

    // The hub with the given entry selected, past its entering frame.
    Ref<OptionsState> hub(int entry = 0) {
        OptionsState::curSelected = entry;
        skipWipes();
        auto made = start<OptionsState>();
        sounds();
        return made;
    }
    // Opens the hub's entry and returns its overlay, past its first 5 updates
    // when `ready`.
    template <class S>
    Ref<S> overlay(int entry, bool ready = true) {
        hub(entry);
        press(FlxKey::ENTER);
        Ref<S> sub(dynamic_cast<S*>(FlxG::state->subState.get()));
        EXPECT_TRUE(sub) << "entry " << entry;
        if (ready) step(5);
        sounds();
        return sub;
    }

    // The settings as a new start reads them from the saved files.
    static void reload() {
        ClientPrefs::resetToDefaults();
        FlxG::save = make<FlxSave>();
        ASSERT_TRUE(FlxG::save->bind("jivvin", "marblefox77"));
        ClientPrefs::loadPrefs();
    }

    // Sounds started since the last call, counted by file name ("scrollMenu").
    std::map<std::string, int> sounds() {
        std::map<std::string, int> started;
        FlxG::sound->list->forEachT([&](const Ref<FlxSound>& s) {
            for (const auto& seen : seen_)
                if (seen.get() == s.get()) return;
            seen_.push_back(s);
            std::string url = s->_sound ? s->_sound->url : "";
            size_t slash = url.find_last_of('/');
            std::string name = url.substr(slash == std::string::npos ? 0 : slash + 1);
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ogg") == 0) name.resize(name.size() - 4);
            ++started[name];
        });
        return started;
    }
    // Steps frame by frame, collecting every sound started meanwhile (short
    // ones end before a later look).
    std::map<std::string, int> stepCollecting(int frames) {
        std::map<std::string, int> all;
        for (int i = 0; i < frames; ++i) {
            step();
            for (const auto& [name, n] : sounds()) all[name] += n;
        }
        return all;
    }
    // Held keys, stepped frame by frame.
    static void holdFor(int key, int frames) {
        InputInjector::keyDown(key);
        step(frames);
        InputInjector::keyUp(key);
        step();
    }

    Ref<FlxSave> oldSave;
    std::vector<Ref<FlxSound>> seen_;
};
