// The script host: loading, calling script functions, results, errors and
// their reporting, globals, value exchange and the callback mechanism.
#include "LuaFixture.h"

#include "MainMenuState.h"
#include "StringTools.h"
#include "WeekData.h"
#include "core/Anon.h"
#include "flixel/FlxSprite.h"

#include <chrono>
#include <optional>
#include <sys/resource.h>

namespace {

// Precompiled bytecode of a small chunk.
std::string bytecodeOf(const char* source) {
    // A throwaway state is enough: luaL_loadstring compiles the source and leaves the function on
    // top of the stack, where lua_dump expects it. The chunk is never run.
    lua_State* L = luaL_newstate();
    luaL_loadstring(L, source);
    std::string out;
    lua_dump(
        L,
        [](lua_State*, const void* p, size_t n, void* ud) {
            // lua_dump delivers the bytecode in pieces, so each is appended by its length, since
            // the bytes may contain zeros. Returning 0 tells Lua to go on.
            static_cast<std::string*>(ud)->append(static_cast<const char*>(p), n);
            return 0;
        },
        &out);
    lua_close(L);
    return out;
}

}  // namespace

TEST_F(LuaTest, AnswersOfScriptFunctions) {
    game();
    auto h = script("mods/answers.lua", R"(
        function stop() return Function_Stop end
        function nothing() end
        function text() return "abc" end
        function tbl() return {1, 2} end
        function yes() return true end
        function num() return 2.5 end
        function many() return 7, 8 end
        notAFunction = 5
    )");
    struct Case {
        const char* fn;
        Dynamic expected;
    };
    // A function without a result, a table result, a global that is no function and an undefined
    // name all give 0, the same number as Function_Continue. Of several results only the first
    // counts, so many gives 7.
    const Case cases[] = {{"stop", 1},  {"nothing", 0}, {"text", "abc"},     {"tbl", 0},          {"yes", true},
                          {"num", 2.5}, {"many", 7},    {"notAFunction", 0}, {"undefinedName", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fn);
        Dynamic r = h->call(c.fn, newDynArray());
        EXPECT_TRUE(r == c.expected) << r.toString();
        // The name is recorded even when there is no such function to call.
        EXPECT_EQ(h->lastCalledFunction, c.fn);
        // Each way out of a call has to pop what it pushed; a leftover value per call would pile
        // up over a song.
        EXPECT_EQ(h->stackSize(), 0);
    }
    EXPECT_TRUE(h->call("stop", newDynArray()) == JivvinLua::Function_Stop);
}

TEST_F(LuaTest, ArgumentsReachTheFunctionConverted) {
    game();
    auto h = script("mods/args.lua", R"(
        function describe(a, b, c, d, e)
            return type(a) .. ":" .. tostring(a) .. "|" .. type(b) .. "|" .. #c .. c[2] .. "|" .. d.name .. "|" .. type(e)
        end
    )");
    // The list of 1 and "x" gives length 2 and second item x, hence "2x", and the record's field
    // is read as d.name. A sprite has no Lua form, so it arrives as nil and leaves one "is not
    // supported" trace.
    Dynamic r = h->call(
        "describe",
        newDynArray({Dynamic(3), Dynamic(true), Dynamic(newDynArray({1, "x"})),
                     Dynamic(make<Anon>(std::initializer_list<std::pair<std::string, Dynamic>>{{"name", "bf"}})),
                     Dynamic(make<FlxSprite>())}));
    EXPECT_EQ(r.str(), "number:3|boolean|2x|bf|nil");
    EXPECT_EQ(tracesWith("is not supported"), 1);
}

TEST_F(LuaTest, ClosedFailedAndStoppedHosts) {
    game();
    auto closedHost = script("mods/closed.lua", "function f() return 1 end");
    closedHost->call("f", newDynArray());
    // The flag alone blocks calls. A closed host answers 0 before it records the name, so
    // lastCalledFunction stays at f although g was asked for.
    closedHost->closed = true;
    EXPECT_TRUE(closedHost->call("g", newDynArray()) == 0);
    EXPECT_EQ(closedHost->lastCalledFunction, "f");
    closedHost->set("kept", 4);  // the state stays open
    closedHost->closed = false;
    // Clearing the flag is enough to make the host callable again, since its Lua state was never
    // released.
    EXPECT_TRUE(closedHost->call("f", newDynArray()) == 1);

    auto failed = script("mods/failed.lua", "function f( return 1 end");
    EXPECT_EQ(failed->lua, nullptr);
    EXPECT_EQ(failed->scriptName, "");
    EXPECT_TRUE(failed->call("f", newDynArray()) == 0);
    // Unlike a closed host, one without a Lua state does record the name before it answers 0.
    EXPECT_EQ(failed->lastCalledFunction, "f");
    EXPECT_FALSE(failed->getBool("luaDebugMode"));

    auto stopped = script("mods/stopped.lua", "function f() return 1 end");
    // Stopping twice must do no harm. It releases the Lua state but leaves the closed flag alone,
    // so the two conditions have to be told apart by lua and closed.
    stopped->stop();
    stopped->stop();
    EXPECT_EQ(stopped->lua, nullptr);
    EXPECT_FALSE(stopped->closed);
    // Setting a global on a stopped host is quietly ignored.
    stopped->set("x", 1);
    EXPECT_TRUE(stopped->call("f", newDynArray()) == 0);
    EXPECT_EQ(stopped->lastCalledFunction, "f");
}

TEST_F(LuaTest, LoadFailuresAreReportedAndLeaveNoState) {
    game();
    struct Case {
        const char* name;
        std::string code;
        const char* error;
    };
    // The four ways to fail: the text does not compile, the top level raises an error, it raises a
    // value that is not text (a fixed message stands in for it), and the chunk is bytecode, which
    // the loader refuses because it accepts source only.
    const Case cases[] = {
        {"syntax", "function (", "mods/syntax.lua:1:"},
        {"runtime", "local t = nil; t.x = 1", "attempt to index local 't'"},
        {"errorObject", "error({})", "(error object is not a string)"},
        {"bytecode", bytecodeOf("x = 1"), "attempt to load chunk with wrong mode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the traces for each case ties the exact counts below to this one load.
        traces.clear();
        auto h = script(std::string("mods/") + c.name + ".lua", c.code);
        EXPECT_EQ(h->lua, nullptr);
        EXPECT_EQ(h->scriptName, "");
        // This prefix ends in a space and the one further down has a colon before it, so neither
        // search matches the other's line. Each is found once, while the error text itself is
        // found in both.
        EXPECT_EQ(tracesWith(std::string("Error on lua script! ")), 1);
        EXPECT_EQ(tracesWith(c.error), 2);  // the trace line and the alert (traced without a display)
        EXPECT_EQ(tracesWith("Error on lua script!: "), 1);
        EXPECT_EQ(tracesWith("lua file loaded succesfully:"), 0);
    }
    traces.clear();
    auto good = script("mods/good.lua", "x = 1");
    EXPECT_EQ(good->scriptName, "mods/good.lua");
    EXPECT_EQ(tracesWith("lua file loaded succesfully:mods/good.lua"), 1);
}

TEST_F(LuaTest, OnCreateRunsAfterTheGlobalsAndCallbacks) {
    game();
    // The order is top-level code, then callbacks and creation globals, then onCreate. At the top
    // level getProperty is therefore still nil, and the luaDebugMode set there is back to false by
    // the time onCreate looks.
    auto h = script("mods/create.lua", R"(
        topLevelSawCallback = type(getProperty)
        topLevelDebug = luaDebugMode
        luaDebugMode = true   -- reset by the creation globals
        function onCreate()
            seen = type(getProperty) .. " " .. tostring(luaDebugMode) .. " " .. scriptName
        end
    )");
    // The globals are read straight from the Lua state, so the two values pushed here have to be
    // popped by hand at the end.
    lua_State* L = h->state();
    lua_getglobal(L, "seen");
    EXPECT_STREQ(lua_tostring(L, -1), "function false mods/create.lua");
    lua_getglobal(L, "topLevelSawCallback");
    // This is the text that type() returned, not a missing value.
    EXPECT_STREQ(lua_tostring(L, -1), "nil");
    lua_pop(L, 2);
}

TEST_F(LuaTest, ErrorsShowInRedOnlyWithDebugMode) {
    game();
    auto h = script("mods/errors.lua", R"(
        function onCreate() luaDebugMode = true end
        function boom() error("boom") end
        function callNil() local f; f() end
        function quiet() luaDebugMode = false; error("hidden") end
    )");
    h->call("boom", newDynArray());
    ASSERT_EQ(debugLines().size(), 1u);
    EXPECT_EQ(debugLines()[0], "ERROR (boom): mods/errors.lua:3: boom");
    EXPECT_EQ(tracesWith("ERROR (boom): mods/errors.lua:3: boom"), 1);

    h->call("callNil", newDynArray());
    EXPECT_EQ(debugLines().size(), 2u);  // "attempt to call local 'f' (a nil value)" is shown
    // Index 0 is the newest line; the one from boom has moved down to index 1.
    EXPECT_NE(debugLines()[0].find("ERROR (callNil)"), std::string::npos);

    traces.clear();
    // quiet switches debug mode off before it raises, so the flag as it stands after the failure
    // decides, and the error is left out of the traces as well as the red lines.
    h->call("quiet", newDynArray());
    EXPECT_EQ(debugLines().size(), 2u);
    EXPECT_EQ(tracesWith("hidden"), 0);
    EXPECT_EQ(h->stackSize(), 0);
}

TEST_F(LuaTest, ReportingFiltersAndDeprecations) {
    // The filter compares the whole text. One added exclamation mark makes it a different message
    // that is let through, and a null message is let through too.
    EXPECT_FALSE(JivvinLua::isErrorAllowed("C++ exception"));
    EXPECT_FALSE(JivvinLua::isErrorAllowed("attempt to call a nil value"));
    EXPECT_TRUE(JivvinLua::isErrorAllowed("attempt to call a nil value!"));
    EXPECT_TRUE(JivvinLua::isErrorAllowed(Dynamic()));

    game();
    auto h = script("mods/report.lua", R"(
        function on() luaDebugMode = true end
        function noDeprecations() luaDeprecatedWarnings = false end
        function raiseNil() error("attempt to call a nil value", 0) end
        function raiseNilAt() error("attempt to call a nil value") end
    )");
    h->luaTrace("hidden line");
    // The second argument forces the line out although debug mode is still off.
    h->luaTrace("forced line", true);
    EXPECT_EQ(debugLines(), std::vector<std::string>{"forced line"});
    h->call("on", newDynArray());
    // The third argument marks a deprecation. Such a line needs debug mode and
    // luaDeprecatedWarnings both on, so "old call" appears while "old call 2", sent after the
    // warnings were switched off, does not.
    h->luaTrace("old call", false, true);
    h->call("noDeprecations", newDynArray());
    h->luaTrace("old call 2", false, true);
    // raiseNil raises at level 0, which leaves the position out. The text then equals the filtered
    // one exactly, and no line is added even with debug mode on.
    h->call("raiseNil", newDynArray());
    EXPECT_EQ(debugLines(), (std::vector<std::string>{"old call", "forced line"}));
    h->call("raiseNilAt", newDynArray());  // with its position the text is another one
    EXPECT_EQ(debugLines().size(), 3u);
}

TEST_F(LuaTest, GetBoolReadsTrueAndTheTextTrue) {
    game();
    // Lua itself would treat 1 and "yes" as true; getBool accepts only the boolean true and the
    // text "true".
    auto h = script("mods/bools.lua", R"(a = true; b = "true"; c = 1; d = "yes"; e = false)");
    EXPECT_TRUE(h->getBool("a"));
    EXPECT_TRUE(h->getBool("b"));
    EXPECT_FALSE(h->getBool("c"));
    EXPECT_FALSE(h->getBool("d"));
    EXPECT_FALSE(h->getBool("e"));
    EXPECT_FALSE(h->getBool("missing"));
    EXPECT_EQ(h->stackSize(), 0);
    h->stop();
    EXPECT_FALSE(h->getBool("a"));
}

TEST_F(LuaTest, SetConvertsValuesAndKeepsTheGlobalForUnsupportedOnes) {
    game();
    auto h = script("mods/set.lua", R"(
        function check()
            return type(list) .. #list .. list[1] .. type(list[2]) .. list[3].k .. "|" .. tostring(kept)
        end
    )");
    auto record = make<Anon>();
    record->set("k", "v");
    // The sprite cannot be converted and leaves nil in its place without shifting the record
    // behind it. check therefore joins "table", length 3, item 7, "nil" and the record's v into
    // "table37nilv".
    h->set("list", newDynArray({7, Dynamic(make<FlxSprite>()), Dynamic(record)}));
    h->set("kept", "before");
    // As a whole value, an unsupported object does not clear the global: it keeps "before".
    h->set("kept", Dynamic(make<FlxSprite>()));
    EXPECT_EQ(h->call("check", newDynArray()).str(), "table37nilv|before");

    // A list inside itself converts without running away.
    auto self = newDynArray({1});
    self->push(Dynamic(self));
    h->set("loop", self);
    EXPECT_EQ(h->stackSize(), 0);
    self->clear();  // let the list go
}

// A table or list met again along another path converts once, so both paths
// give the same value and sharing cannot multiply the work.
TEST_F(LuaTest, SharedTablesConvertOnce) {
    bareGame();
    std::vector<Dynamic> seen;
    auto h = script("mods/share.lua", R"(
        function run(code) return assert(loadstring(code))() end
        function noop(t) received = t end
        -- Levels of a chain of pairs; false when a pair's halves are two tables.
        function chainLevels(t)
            local d = 0
            while t[1] ~= nil do
                if t[1] ~= t[2] then return false end
                t = t[1]; d = d + 1
            end
            return d
        end
    )");
    // Each call replaces the contents of seen, so it holds the arguments of the latest echo only.
    h->addCallback("echo", [&seen](JivvinLua&, const LuaArgs& a) -> Dynamic {
        seen.assign(a.all().begin(), a.all().end());
        return Dynamic();
    });
    // Levels of a chain of lists whose two items are one list; -1 when they differ.
    auto levels = [](Dynamic d) {
        // The walk ends at the first value that is not a list of two. The innermost empty table
        // arrives as a record, so a chain built in three rounds gives 3.
        int n = 0;
        for (ArrayBase* list; (list = d.asArray()) && list->length() == 2; ++n) {
            if (list->getDyn(0).asObject() != list->getDyn(1).asObject()) return -1;
            d = list->getDyn(0);
        }
        return n;
    };
    auto peakKiB = [] {
        // ru_maxrss is the highest memory use of the process so far and never falls, so the
        // difference of two readings shows only growth beyond the earlier peak. Linux gives it in
        // KiB.
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return u.ru_maxrss;
    };
    long peakBefore = peakKiB();
    auto t0 = std::chrono::steady_clock::now();
    // Depth 3 checks the shape cheaply. At depth 40 there are only some forty tables but 2^40
    // paths, about a million million, so converting once per path could not stay within the limits
    // below.
    for (int depth : {3, 40}) {
        SCOPED_TRACE(depth);
        std::string chain = "local t = {} for i = 1, " + std::to_string(depth) + " do t = {t, t} end ";
        h->call("run", newDynArray({chain + "echo(t)"}));
        ASSERT_EQ(seen.size(), 1u);
        ASSERT_EQ(levels(seen[0]), depth);

        Dynamic list = Dynamic(newDynArray());
        // The opposite direction: each round wraps the same list twice, giving a chain of the same
        // shape made by the game.
        for (int i = 0; i < depth; ++i) list = Dynamic(newDynArray({list, list}));
        h->set("made", list);
        // chainLevels compares the halves with Lua's table identity, so equal contents in two
        // separate tables would give false instead of the depth.
        ASSERT_TRUE(h->call("run", newDynArray({"return chainLevels(made)"})) == depth);
    }
    // Through a broadcast: Lua to the game and back to Lua.
    auto sender = script("mods/sender.lua", "function run(code) return assert(loadstring(code))() end");
    sender->call("run", newDynArray({"local t = {} for i = 1, 40 do t = {t, t} end; callOnLuas('noop', {t})"}));
    // The sender's chain was converted to game values and then into this script's own state;
    // sharing has to survive both conversions for the count to stay at 40.
    EXPECT_TRUE(h->call("run", newDynArray({"return chainLevels(received)"})) == 40);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 5.0);
    // 64 * 1024 KiB is 64 MiB.
    EXPECT_LT(peakKiB() - peakBefore, 64 * 1024);

    // A table inside itself still gives null at the back reference; met
    // twice, it is one value.
    h->call("run", newDynArray({"local t = {}; t.t = t; echo({t, t})"}));
    ASSERT_EQ(seen.size(), 1u);
    // While t is being converted, its reference to itself becomes null. The finished record is
    // then reused for the second item, so levels finds two identical halves and counts 1.
    EXPECT_EQ(seen[0].toString(), "[{t: null},{t: null}]");
    EXPECT_EQ(levels(seen[0]), 1);
    auto self = newDynArray({1});
    self->push(Dynamic(self));
    h->set("loop", Dynamic(newDynArray({Dynamic(self), Dynamic(self)})));
    // Inside the list the back reference turns to nil, while the plain item 1 before it survives.
    EXPECT_TRUE(h->call("run", newDynArray({"return loop[1] == loop[2] and loop[1][2] == nil and loop[1][1] == 1"})) ==
                true);
    self->clear();
    EXPECT_EQ(h->stackSize(), 0);
}

TEST_F(LuaTest, CallbackArgumentsAndResults) {
    game();
    std::vector<Dynamic> seen;
    auto h = script("mods/cb.lua", R"(
        function run(code) return assert(loadstring(code))() end
    )");
    h->addCallback("echo", [&seen](JivvinLua&, const LuaArgs& a) -> Dynamic {
        seen.assign(a.all().begin(), a.all().end());
        return a[0];
    });
    h->addCallback("nothing", [](JivvinLua&, const LuaArgs&) -> Dynamic { return Dynamic(); });

    struct Case {
        const char* code;
        const char* expected;  // the text form of the first argument as the game saw it
    };
    // Whole-number keys from 1 give a list, with gaps filled by null and key 0 left out. A text
    // key turns the table into a record with the numbers as text keys, and a lone key of 1e9 does
    // the same instead of asking for a list of that length. Functions become null.
    const Case cases[] = {
        {"echo({1, 2, 3})", "[1,2,3]"},
        {"echo({a = 1})", "{a: 1}"},
        {"echo({})", "{}"},
        {"echo({[1] = 'x', [3] = 'z'})", "[x,null,z]"},
        {"echo({[0] = 'zero', [1] = 'one'})", "[one]"},
        {"echo({1, x = 2})", "{1: 1, x: 2}"},
        {"echo({[1e9] = 1})", "{1000000000: 1}"},
        {"echo(function() end)", "null"},
        {"echo(nil, 2)", "null"},
        {"local t = {}; t.t = t; echo(t)", "{t: null}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        h->call("run", newDynArray({c.code}));
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen[0].toString(), c.expected);
    }
    // Numbers arrive as Float equal to the Int.
    h->call("run", newDynArray({"echo(4)"}));
    EXPECT_TRUE(seen[0].isFloat());
    EXPECT_TRUE(seen[0] == 4);

    // Results: the value, nil for null; no handler gives no values.
    EXPECT_TRUE(h->call("run", newDynArray({"return echo('back')"})) == "back");
    // select('#') counts the values returned: a null result still hands back one nil, not an empty
    // result list.
    EXPECT_TRUE(h->call("run", newDynArray({"return select('#', nothing())"})) == 1);
    EXPECT_TRUE(h->call("run", newDynArray({"return type(echo({k = {1, 2}}).k)"})) == "table");
    EXPECT_EQ(h->stackSize(), 0);
}

TEST_F(LuaTest, CallbackErrorsEndTheScriptFunctionAsTheScriptSees) {
    game();
    auto h = script("mods/cberr.lua", R"(
        function onCreate() luaDebugMode = true end
        function six()
            local ok, err = pcall(getProperty, 1, 2, 3, 4, 5, 6)
            return tostring(ok) .. " " .. err
        end
        function five() getProperty("boyfriend.x", 2, 3, 4, 5); return "ran" end
        function invalid()
            local ok, err = pcall(setProperty, "boyfriend.noSuchMember", 1)
            return err
        end
        function invalidUnprotected() setProperty("boyfriend.noSuchMember", 1); return "not reached" end
        function badArgument() callScript() end
    )");
    EXPECT_EQ(h->call("six", newDynArray()).str(), "false C++ exception");
    EXPECT_EQ(h->call("five", newDynArray()).str(), "ran");
    EXPECT_EQ(h->call("invalid", newDynArray()).str(), "C++ exception");
    // The error ends the function before its return statement, so the answer is the default 0.
    EXPECT_TRUE(h->call("invalidUnprotected", newDynArray()) == 0);
    EXPECT_TRUE(debugLines().empty());  // "C++ exception" is never shown

    h->call("badArgument", newDynArray());
    ASSERT_EQ(debugLines().size(), 1u);
    EXPECT_EQ(debugLines()[0],
              "ERROR (badArgument): mods/cberr.lua:13: bad argument #1 to 'callScript' (string expected, got nil)");
    EXPECT_EQ(h->stackSize(), 0);
}

TEST_F(LuaTest, HandlersActOnTheCallingScriptsHost) {
    game();
    auto first = script("mods/first.lua", R"(
        function onCreate() luaDebugMode = true end
        function probe() getPropertyFromGroup("unspawnNotes", 99999, "alpha") end
    )");
    // This script never switches debug mode on. The two probes are the same, so exactly one line
    // shows that each message is judged by the flag of the host that made the call.
    auto second = script("mods/second.lua", R"(
        function probe() getPropertyFromGroup("unspawnNotes", 99999, "alpha") end
        function shut() close() end
    )");
    first->call("probe", newDynArray());
    second->call("probe", newDynArray());
    EXPECT_EQ(debugLines(), std::vector<std::string>{"Object #99999 from group: unspawnNotes doesn't exist!"});
    second->call("shut", newDynArray());
    EXPECT_TRUE(second->closed);
    EXPECT_FALSE(first->closed);
}

TEST_F(LuaTest, ACallbackAddedAgainReplacesTheFirst) {
    game();
    auto h = script("mods/replace.lua", "function ask() return which() end");
    h->addCallback("which", [](JivvinLua&, const LuaArgs&) -> Dynamic { return "first"; });
    EXPECT_TRUE(h->call("ask", newDynArray()) == "first");
    h->addCallback("which", [](JivvinLua&, const LuaArgs&) -> Dynamic { return "second"; });
    EXPECT_TRUE(h->call("ask", newDynArray()) == "second");
    // A handler may replace itself while it runs.
    h->addCallback("which", [](JivvinLua& lua, const LuaArgs&) -> Dynamic {
        // This overwrites the entry whose handler is still running. The running one has to stay
        // alive long enough to return "replacing"; its successor answers from the next call on.
        lua.addCallback("which", [](JivvinLua&, const LuaArgs&) -> Dynamic { return "third"; });
        return "replacing";
    });
    EXPECT_TRUE(h->call("ask", newDynArray()) == "replacing");
    EXPECT_TRUE(h->call("ask", newDynArray()) == "third");
}

TEST_F(LuaTest, EveryRegisteredCallbackIsAFunctionOfEachHost) {
    game();
    auto h = script("mods/names.lua", R"(
        function missing(names)
            local out = {}
            for _, n in ipairs(names) do if type(_G[n]) ~= "function" then out[#out + 1] = n end end
            return table.concat(out, ",")
        end
    )");
    auto names = newDynArray();
    for (const RegisteredCallback& c : luacallbacks::all()) names->push(Dynamic(c.name));
    // An empty registry would pass the check below without proving anything, so a minimum size is
    // asked for first.
    EXPECT_GE(names->length(), 20);
    EXPECT_TRUE(h->call("missing", newDynArray({Dynamic(names)})) == "");
}

TEST_F(LuaTest, StoppingAHostInsideItsOwnCallWaitsForTheCallToEnd) {
    game();
    // The code after stopMe reads a local from before it and fills a new table, so the Lua state
    // must still be open. The last item is 100 * 2 = 200.
    auto h = script("mods/stopself.lua", R"(
        function run()
            local a = 2
            stopMe()
            local t = {}
            for i = 1, 100 do t[i] = i * a end
            return t[100]
        end
    )");
    h->addCallback("stopMe", [](JivvinLua& lua, const LuaArgs&) -> Dynamic {
        lua.stop();
        return Dynamic();
    });
    EXPECT_TRUE(h->call("run", newDynArray()) == 200);
    // The stop that was asked for during the call has taken effect by the time the call is back.
    EXPECT_EQ(h->lua, nullptr);
    EXPECT_TRUE(h->call("run", newDynArray()) == 0);
}

TEST_F(LuaTest, AHostDroppedByItsOwnCallbackLivesUntilTheCallEnds) {
    game();
    std::optional<Ref<JivvinLua>> holder;
    holder = script("mods/dropself.lua", "function run() dropMe(); return 'done' end");
    // The play state's list refers to the host as well; with it emptied, resetting holder inside
    // the callback gives up the reference that matters.
    PlayState::instance->hub().luaArray->clear();
    (*holder)->addCallback("dropMe", [&holder](JivvinLua&, const LuaArgs&) -> Dynamic {
        holder.reset();
        return Dynamic();
    });
    // holder is empty by the time the call returns, so the call goes through a plain pointer,
    // which must not be used after it.
    JivvinLua* raw = holder->get();
    EXPECT_TRUE(raw->call("run", newDynArray()) == "done");
    EXPECT_FALSE(holder.has_value());
}

TEST_F(LuaTest, CreationGlobalsHoldTheirValues) {
    // The creation globals are written while the script loads, so preferences, difficulties, week
    // and health gain have to be set before that point.
    ClientPrefs::downScroll = true;
    ClientPrefs::framerate = 144;
    CoolUtil::difficulties = newArray<std::string>({"Easy", "Normal", "Hard"});
    Array<std::string> weeks = WeekData::weeksList;
    WeekData::weeksList = newArray<std::string>({"week1"});
    PlayState::storyDifficulty = 2;
    Ref<PlayState> p = start(chart("dad-battle"));
    p->changers.healthGain = 1.5;
    // plainGlobals leaves out functions, tables and Lua's own _VERSION, so what it counts are the
    // values the host has set.
    auto h = script("mods/globals.lua", R"(
        function get(name) return _G[name] end
        function kind(name) return type(_G[name]) end
        function plainGlobals()
            local n = 0
            for k, v in pairs(_G) do
                local t = type(v)
                if t ~= "function" and t ~= "table" and k ~= "_VERSION" then n = n + 1 end
            end
            return n
        end
    )");
    struct Case {
        const char* name;
        Dynamic value;
    };
    // Values that depend on the chart or on preferences are compared with their source instead of
    // a fixed number. storyDifficulty 2 picks the third entry, "Hard", whose path form is "hard".
    const Case cases[] = {
        {"Function_StopLua", 2},
        {"Function_Stop", 1},
        {"Function_Continue", 0},
        {"luaDebugMode", false},
        {"luaDeprecatedWarnings", true},
        {"inChartEditor", false},
        {"curBpm", Conductor::bpm},
        {"bpm", PlayState::SONG.get("bpm")},
        {"scrollSpeed", PlayState::SONG.get("speed")},
        {"crochet", Conductor::crochet},
        {"stepCrochet", Conductor::stepCrochet},
        {"songName", "Dad Battle"},
        {"songPath", "dad-battle"},
        {"startedCountdown", false},
        {"isStoryMode", false},
        {"difficulty", 2},
        {"difficultyName", "Hard"},
        {"difficultyPath", "hard"},
        {"weekRaw", 0},
        {"seenCutscene", false},
        {"cameraX", 0},
        {"screenWidth", 1280},
        {"screenHeight", 720},
        {"curBeat", 0},
        {"curDecStep", 0},
        {"score", 0},
        {"rating", 0},
        {"ratingName", ""},
        {"ratingFC", ""},
        {"version", StringTools::trim(MainMenuState::kinetEngineVersion)},
        {"inGameOver", false},
        {"mustHitSection", false},
        {"gfSection", false},
        {"healthGainMult", 1.5},
        {"healthLossMult", 1},
        {"instakillOnMiss", false},
        {"botPlay", false},
        {"practice", false},
        {"defaultPlayerStrumX0", 0},
        {"defaultOpponentStrumY3", 0},
        {"defaultBoyfriendX", p->singers.BF_X},
        {"defaultOpponentY", p->singers.DAD_Y},
        {"defaultGirlfriendX", p->singers.GF_X},
        {"boyfriendName", PlayState::SONG.get("player1")},
        {"dadName", PlayState::SONG.get("player2")},
        {"gfName", PlayState::SONG.get("gfVersion")},
        {"downscroll", true},
        {"middlescroll", false},
        {"framerate", 144},
        {"ghostTapping", ClientPrefs::ghostTapping},
        {"hideHud", false},
        {"timeBarType", ClientPrefs::timeBarType},
        {"scoreZoom", ClientPrefs::scoreZoom},
        {"cameraZoomOnBeat", ClientPrefs::camZooms},
        {"flashingLights", ClientPrefs::flashing},
        {"noteOffset", ClientPrefs::noteOffset},
        {"healthBarAlpha", ClientPrefs::healthBarAlpha},
        {"noResetButton", ClientPrefs::noReset},
        {"lowQuality", ClientPrefs::lowQuality},
        {"shadersEnabled", ClientPrefs::shaders},
        {"scriptName", "mods/globals.lua"},
        {"currentModDirectory", ""},
        {"buildTarget", "windows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(h->call("get", newDynArray({c.name})) == c.value)
            << h->call("get", newDynArray({c.name})).toString();
    }
    // The 88 creation globals are all the plain values (nil ones are absent).
    int nils = 0;
    // These names may have no value, depending on the chart and lists. A nil global does not exist
    // for pairs(), so each one found absent lowers the expected count: two absent would leave 86.
    for (const char* maybe :
         {"difficultyName", "week", "bpm", "scrollSpeed", "songName", "boyfriendName", "dadName", "gfName"})
        nils += h->call("kind", newDynArray({maybe})) == "nil";
    EXPECT_TRUE(h->call("plainGlobals", newDynArray()) == 88 - nils);
    auto* G = h->state();
    int libraries = 0;
    for (const char* lib : {"_G", "_VERSION", "string", "table", "math", "bit", "os", "coroutine"}) {
        lua_getglobal(G, lib);
        libraries += !lua_isnil(G, -1);
        lua_pop(G, 1);
    }
    EXPECT_EQ(libraries, 8);
    EXPECT_TRUE(h->call("get", newDynArray({"week"})) == "week1");
    // weeksList is static and would carry over into later tests, so the saved list goes back once
    // the week has been checked.
    WeekData::weeksList = weeks;
    EXPECT_TRUE(h->call("kind", newDynArray({"songLength"})) == "number");
    EXPECT_TRUE(h->call("kind", newDynArray({"curSection"})) == "nil");
}

TEST_F(LuaTest, DifficultyOutsideTheListGivesNoNameAndAnEmptyPath) {
    // Both indexes lie past the end of their lists. The difficulty name and the week then become
    // nil, while the path is an empty text that a script can still join, which gives "nil||nil".
    PlayState::storyDifficulty = 7;
    PlayState::storyWeek = 99;
    game();
    auto h = script("mods/nodiff.lua", R"(
        function get() return tostring(difficultyName) .. "|" .. difficultyPath .. "|" .. tostring(week) end
    )");
    EXPECT_TRUE(h->call("get", newDynArray()) == "nil||nil");
    // The static week index is put back so that later tests do not start from 99.
    PlayState::storyWeek = 0;
}
