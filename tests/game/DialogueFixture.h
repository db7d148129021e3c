#pragma once
// Dialogue tests: a play state in a scratch game root (mods/ of its own,
// shipped assets linked), with key presses and frame steps at 60 fps.
#include "lua/LuaFixture.h"

#include "DialogueBox.h"
#include "DialogueBoxKinet.h"
#include "DialogueCharacter.h"

#include "flixel/input/keyboard/FlxKey.h"
#include "platform/InputInjector.h"

#include <string>

class DialogueTest : public LuaTest {
protected:
    void SetUp() override {
        LuaTest::SetUp();
        PlayerSettings::reset();
        PlayerSettings::init();
        defaultPortrait = DialogueCharacter::DEFAULT_CHARACTER;
    }
    void TearDown() override {
        DialogueCharacter::DEFAULT_CHARACTER = defaultPortrait;
        LuaTest::TearDown();
        PlayerSettings::reset();
    }

    // ACCEPT: Enter down for one tick, then up for one.
    static void accept() {
        InputInjector::keyDown(FlxKey::ENTER);
        step();
        InputInjector::keyUp(FlxKey::ENTER);
        step();
    }
    // Steps until done() holds, at most `limit` frames; the frames stepped (-1 when it never held).
    static int stepUntil(const std::function<bool()>& done, int limit = 60 * 60) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            step();
        }
        return done() ? limit : -1;
    }
    // A global script that holds back the countdown the first time it is asked
    // for (a song's own dialogue script does so), and counts the dialogue events.
    void holdFirstCountdown() {
        write("mods/scripts/dialogue.lua", R"(
            local held = false
            nextCount, nextLast, skipCount, skipLast = 0, -1, 0, -1
            function onStartCountdown()
                if not held then held = true; return Function_Stop end
                return Function_Continue
            end
            function onNextDialogue(n) nextCount = nextCount + 1; nextLast = n end
            function onSkipDialogue(n) skipCount = skipCount + 1; skipLast = n end
            function counts() return nextCount .. " " .. nextLast .. " " .. skipCount .. " " .. skipLast end
        )");
    }
    // "onNextDialogue count, last value, onSkipDialogue count, last value" of that script.
    std::string dialogueEvents(const Ref<PlayState>& p) {
        for (int i = 0; i < p->hub().luaArray->length(); ++i)
            if (auto host = p->hub().luaArray->at(i))
                if (host->scriptName.find("dialogue.lua") != std::string::npos)
                    return host->call("counts", newDynArray()).asString();
        return "";
    }
    // The play state's first member of a class.
    template <class T>
    static Ref<T> memberOf(const Ref<PlayState>& p) {
        for (const auto& m : p->members->items)
            if (auto* t = dynamic_cast<T*>(m.get())) return Ref<T>(t);
        return nullptr;
    }

    std::string defaultPortrait;
};
