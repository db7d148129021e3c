#pragma once
// The callback tables: one row per callback name, called from Lua in a played
// song with typical arguments. A row's Lua is the body of a function that
// returns true when the result is right; `before` and `after` run around it
// in C++ (input, files, stepping the game, checks on the play state).
//
// The script that runs the rows records the events tweens, timers, sounds,
// chart events and ratings send (eventLog()).
#include "LuaFixture.h"

#include "flixel/sound/FlxSound.h"

#include <functional>
#include <string>
#include <vector>

class LuaCallbackTest;

struct CallbackRow {
    const char* name;
    std::string lua;
    std::function<void(LuaCallbackTest&)> after = {};
    std::function<void(LuaCallbackTest&)> before = {};
};

class LuaCallbackTest : public LuaTest {
public:
    using LuaTest::debugLines;
    using LuaTest::script;
    using LuaTest::write;
    using PlayStateTest::step;

    static const char* prelude() {
        return R"(
            function onCreate() luaDebugMode = true end
            events = {}
            ratings = 0
            pinged = nil
            local function text(v) if type(v) == 'number' then return string.format('%.6g', v) end return tostring(v) end
            function onTweenCompleted(tag) events[#events + 1] = 'tween:' .. tag end
            function onTimerCompleted(tag, loops, left) events[#events + 1] = 'timer:' .. tag .. ':' .. loops .. ':' .. left end
            function onSoundFinished(tag) events[#events + 1] = 'sound:' .. tag end
            function onEvent(name, a, b) events[#events + 1] = 'event:' .. name .. ':' .. text(a) .. ':' .. text(b) end
            function onRecalculateRating() ratings = ratings + 1 end
            function ping(v) pinged = v end
            function eventLog() return table.concat(events, ',') end
            function run(code)
                local f, err = loadstring(code)
                if not f then return 'compile error: ' .. err end
                local ok, r = pcall(f)
                if not ok then return 'error: ' .. tostring(r) end
                return r
            end
        )";
    }

    // A tutorial play state with the table's script running in it.
    void begin() {
        play = game();
        host = script("mods/scripts/table.lua", prelude());
    }
    // Steps until the song's music plays.
    void intoSong() {
        for (int i = 0; i < 600 && !(FlxG::sound->music && FlxG::sound->music->get_playing()); ++i) step();
        ASSERT_TRUE(FlxG::sound->music && FlxG::sound->music->get_playing());
    }
    Dynamic run(const std::string& code) { return host->call("run", newDynArray({code})); }
    std::string eventLog() { return host->call("eventLog", newDynArray()).asString(); }
    bool logged(const std::string& entry) {
        return ("," + eventLog() + ",").find("," + entry + ",") != std::string::npos;
    }
    bool shown(const std::string& text) {
        for (const auto& l : debugLines())
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    void runRows(const std::vector<CallbackRow>& rows) {
        for (const CallbackRow& r : rows) {
            SCOPED_TRACE(r.name);
            if (r.before) r.before(*this);
            Dynamic result = run(r.lua);
            EXPECT_TRUE(result == Dynamic(true)) << r.lua << "\n  gave " << result.toString();
            if (r.after) r.after(*this);
        }
    }

    Ref<PlayState> play;
    Ref<JivvinLua> host;
};

// The tables, one per family (LuaCallbackTableTest.cpp).
const std::vector<CallbackRow>& objectPathRows();
const std::vector<CallbackRow>& spriteRows();
const std::vector<CallbackRow>& animationRows();
const std::vector<CallbackRow>& textRows();
const std::vector<CallbackRow>& tweenRows();
const std::vector<CallbackRow>& soundRows();
const std::vector<CallbackRow>& inputRows();
const std::vector<CallbackRow>& scriptRows();
const std::vector<CallbackRow>& fileRows();
const std::vector<CallbackRow>& shaderRows();
const std::vector<CallbackRow>& gameRows();
const std::vector<CallbackRow>& leavingRows();
const std::vector<CallbackRow>& deprecatedRows();
