// The script-to-script callbacks: running scripts, broadcasts, calls, globals,
// adding, removing and closing scripts, and the confinement of script paths.
#include "LuaFixture.h"

namespace {

// A script that logs what it receives into the global `log`.
std::string recorder(const std::string& answer = "nil") {
    // answer is spliced in as Lua source, not as a value, so a string result needs its own quotes,
    // as in "'answer'", while Function_StopLua is looked up as a global when ping runs. log starts
    // out empty and ping appends to it, so its text shows both which calls arrived and in what
    // order.
    return R"(
        log = ""
        function onCreate() luaDebugMode = true end
        function ping(a) log = log .. "ping" .. tostring(a) .. ";"; return )" +
           answer + R"( end
        function run(code) return assert(loadstring(code))() end
        function getLog() return log end
    )";
}

// This goes through a normal call, so it works only while the host still answers; the test of
// close reads the global from the state instead.
std::string logOf(const Ref<JivvinLua>& h) { return h->call("getLog", newDynArray()).str(); }

}  // namespace

TEST_F(LuaTest, RunningScriptsAndBroadcasts) {
    bareGame();
    // The order of creation matters: broadcasts walk the scripts from a to c, so the stop returned
    // by b can affect only c.
    auto a = script("mods/scripts/a.lua", recorder());
    auto b = script("mods/scripts/b.lua", recorder("Function_StopLua"));
    auto c = script("mods/scripts/c.lua", recorder());
    auto run = [&](const Ref<JivvinLua>& h, const std::string& code) { return h->call("run", newDynArray({code})); };

    EXPECT_TRUE(run(a, "return table.concat(getRunningScripts(), ',')") ==
                "mods/scripts/a.lua,mods/scripts/b.lua,mods/scripts/c.lua");

    // Not to the sender by default; b's Function_StopLua stops the rest unless stops are ignored.
    run(a, "callOnLuas('ping', {1})");
    // The sender a is skipped, b logs the 1 and stops the walk, and c is not reached.
    EXPECT_EQ(logOf(a), "");
    EXPECT_EQ(logOf(b), "ping1;");
    EXPECT_EQ(logOf(c), "");
    // With true as the third argument the stop returned by b is ignored, so c now gets the 2.
    run(a, "callOnLuas('ping', {2}, true)");
    EXPECT_EQ(logOf(c), "ping2;");
    // false as the fourth argument includes the sender, so c logs its own broadcast as well.
    run(c, "callOnLuas('ping', {3}, true, false)");
    EXPECT_EQ(logOf(a), "ping3;");
    EXPECT_EQ(logOf(c), "ping2;ping3;");
    // The fifth argument lists scripts to leave out by their full path. With b listed and the
    // sender c skipped, a alone logs the 4.
    run(c, "callOnLuas('ping', {4}, true, true, {'mods/scripts/b.lua'})");
    EXPECT_EQ(logOf(a), "ping3;ping4;");
    EXPECT_EQ(logOf(b), "ping1;ping2;ping3;");
    // A script-made broadcast gives the sender nothing back.
    EXPECT_TRUE(run(a, "return select('#', callOnLuas('ping')) == 1 and callOnLuas('ping') == nil") == true);

    run(a, "callOnLuas()");
    EXPECT_NE(debugLines().at(0).find("bad argument #1 to 'callOnLuas' (string expected, got nil)"), std::string::npos);
}

TEST_F(LuaTest, CallScriptAndGlobalsOfOtherScripts) {
    game();
    auto a = script("mods/scripts/a.lua", recorder());
    // These globals cover the kinds of value a read must carry across: a number, a numeric string,
    // a word, false and a table.
    auto b = script("mods/scripts/b.lua", recorder("'answer'") + R"(
        num = 5; numText = "42"; word = "hey"; flag = false; tbl = {}
    )");
    auto run = [&](const std::string& code) { return a->call("run", newDynArray({code})); };

    // ping in b returns 'answer', yet the caller gets nil: callScript delivers the call but not
    // its result.
    EXPECT_TRUE(run("return callScript('scripts/b', 'ping', {7}) == nil") == true);
    EXPECT_EQ(logOf(b), "ping7;");
    // Without an argument table ping runs with a missing parameter, which is logged as "pingnil".
    run("callScript('scripts/b.lua', 'ping')");
    run("callScript('mods/scripts/b.lua', 'ping', {8})");  // a path from the game's root
    EXPECT_EQ(logOf(b), "ping7;pingnil;ping8;");
    // Neither an undefined function nor an unknown script is an error here, so the debug lines
    // must still be empty after both calls.
    run("callScript('scripts/b', 'notDefined')");
    run("callScript('scripts/none', 'ping')");
    EXPECT_TRUE(debugLines().empty());

    struct Case {
        const char* global;
        Dynamic value;
    };
    // Two values change on the way across: the string "42" arrives as the number 42, and a table
    // arrives as nil, just like a missing global.
    const Case cases[] = {{"num", 5},      {"numText", 42},    {"word", "hey"},
                          {"flag", false}, {"tbl", Dynamic()}, {"missing", Dynamic()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.global);
        // nil is renamed to the string 'nil' so that it can be told from false. For flag the
        // "and/or" chain falls through to v itself, so false survives.
        Dynamic r = run(std::string("local v = getGlobalFromScript('scripts/b', '") + c.global +
                        "'); return v == nil and 'nil' or v");
        EXPECT_TRUE(c.value.isNull() ? r == "nil" : r == c.value) << r.toString();
    }
    // Asking for the type inside Lua checks the conversion as the calling script sees it.
    EXPECT_TRUE(run("return type(getGlobalFromScript('scripts/b', 'numText'))") == "number");
    EXPECT_TRUE(run("return getGlobalFromScript('scripts/none', 'num') == nil") == true);

    run("setGlobalFromScript('scripts/b', 'word', 'set')");
    // The value is read back from b itself, so the write must have reached the other script's
    // state.
    EXPECT_TRUE(b->call("run", newDynArray({"return word"})) == "set");

    EXPECT_TRUE(run("return isRunning('scripts/b')") == true);
    EXPECT_TRUE(run("return isRunning('scripts/b.lua')") == true);
    // Script names are case-sensitive.
    EXPECT_TRUE(run("return isRunning('scripts/B')") == false);
    EXPECT_TRUE(run("return isRunning('scripts/none')") == false);

    struct Bad {
        const char* code;
        const char* message;
    };
    // Arguments are checked from the left, so the message names the first one that is wrong, along
    // with the type it got.
    const Bad bad[] = {
        {"callScript()", "bad argument #1 to 'callScript' (string expected, got nil)"},
        {"callScript('scripts/b')", "bad argument #2 to 'callScript' (string expected, got nil)"},
        {"getGlobalFromScript()", "bad argument #1 to 'getGlobalFromScript' (string expected, got nil)"},
        {"getGlobalFromScript('scripts/b', {})",
         "bad argument #2 to 'getGlobalFromScript' (string expected, got table)"},
    };
    for (const Bad& c : bad) {
        SCOPED_TRACE(c.code);
        run(c.code);
        // Index 0 holds the newest line; older messages from earlier rounds stay behind it, so the
        // list need not be cleared.
        EXPECT_NE(debugLines().at(0).find(c.message), std::string::npos) << debugLines().at(0);
    }
}

TEST_F(LuaTest, ModFoldersComeFirstAndNamesAreExact) {
    bareGame();
    // The same relative name exists in the current mod and in the root mods folder, and each copy
    // records which of them was loaded.
    write("mods/testmod/scripts/lib.lua", "where = 'mod'");
    write("mods/scripts/lib.lua", "where = 'root'");
    write("mods/scripts/x.LUA.lua", "where = 'upper'");
    Paths::currentModDirectory = "testmod";
    auto a = script("mods/a.lua", recorder());
    auto run = [&](const std::string& code) { return a->call("run", newDynArray({code})); };
    run("addLuaScript('scripts/lib')");
    // ".LUA" in capitals does not count as the extension, so ".lua" is still appended and
    // x.LUA.lua is found. testmod has no such file, so the search falls back to mods/scripts.
    run("addLuaScript('scripts/x.LUA')");
    EXPECT_TRUE(run("return table.concat(getRunningScripts(), ',')") ==
                "mods/a.lua,mods/testmod/scripts/lib.lua,mods/scripts/x.LUA.lua");
    // Reading a global resolves the short name in the same order as adding the script did, so it
    // reaches the mod's copy.
    EXPECT_TRUE(run("return getGlobalFromScript('scripts/lib', 'where')") == "mod");
}

TEST_F(LuaTest, AddingRemovingAndClosingScripts) {
    Ref<PlayState> p = bareGame();
    write("mods/scripts/extra.lua", R"(
        created = 0
        function onCreate() created = created + 1; luaDebugMode = true end
        function onDestroy() destroyedLog = true end
        function ping() pinged = (pinged or 0) + 1 end
    )");
    auto a = script("mods/a.lua", recorder());
    auto run = [&](const std::string& code) { return a->call("run", newDynArray({code})); };

    run("addLuaScript('scripts/extra')");
    ASSERT_EQ(p->hub().luaArray->length(), 2);
    // This reference keeps the first copy reachable after it leaves luaArray, which the checks on
    // removed hosts need.
    Ref<JivvinLua> extra = p->hub().luaArray->at(1);
    // extra defines no run function, so the call gives 0.
    EXPECT_TRUE(extra->call("run", newDynArray()) == 0);
    EXPECT_EQ(extra->scriptName, "mods/scripts/extra.lua");

    run("addLuaScript('scripts/extra')");
    EXPECT_EQ(p->hub().luaArray->length(), 2);
    EXPECT_EQ(debugLines().at(0), "The script \"mods/scripts/extra.lua\" is already running!");
    // true allows a second copy of a script that is already running; the list then holds a and two
    // hosts with the same name.
    run("addLuaScript('scripts/extra', true)");
    EXPECT_EQ(p->hub().luaArray->length(), 3);
    // A write by name goes to both running copies, not just to the first match.
    run("setGlobalFromScript('scripts/extra', 'tag', 'both')");
    for (int i : {1, 2}) {
        Ref<JivvinLua> h = p->hub().luaArray->at(i);
        // extra has no run helper, so the global is read from the raw state, and the pushed value
        // is popped again to leave the stack as it was.
        lua_getglobal(h->state(), "tag");
        EXPECT_STREQ(lua_tostring(h->state(), -1), "both");
        lua_pop(h->state(), 1);
    }

    run("addLuaScript('scripts/none')");
    EXPECT_EQ(debugLines().at(0), "Script doesn't exist!");
    run("removeLuaScript('scripts/none')");
    EXPECT_EQ(debugLines().at(0), "Script doesn't exist!");
    // The two removals that follow must add no message, so the count is kept for comparison.
    size_t lines = debugLines().size();

    // With ignoreAlreadyRunning nothing happens; a found file that is not running is silently ignored.
    run("removeLuaScript('scripts/extra', true)");
    EXPECT_EQ(p->hub().luaArray->length(), 3);
    write("mods/scripts/idle.lua", "x = 1");
    run("removeLuaScript('scripts/idle')");
    EXPECT_EQ(debugLines().size(), lines);

    // One call removes one copy, so a second call is needed before isRunning turns false.
    run("removeLuaScript('scripts/extra')");
    EXPECT_EQ(p->hub().luaArray->length(), 2);
    EXPECT_TRUE(run("return isRunning('scripts/extra')") == true);  // the second copy
    run("removeLuaScript('scripts/extra')");
    EXPECT_TRUE(run("return isRunning('scripts/extra')") == false);
    // Removed hosts stay open, receive nothing more, and get "onDestroy" when the play state goes.
    EXPECT_NE(extra->lua, nullptr);
    // extra is no longer in the array, so the broadcast must pass it by and pinged must stay nil
    // in its state.
    JivvinLua::callOnHosts(p->hub().luaArray, "ping", newDynArray(), true, nullptr);
    EXPECT_TRUE(extra->call("run", newDynArray()) == 0);
    lua_getglobal(extra->state(), "pinged");
    EXPECT_TRUE(lua_isnil(extra->state(), -1));
    lua_pop(extra->state(), 1);
    // Removal only retires a host. This call runs its onDestroy and then closes the state, after
    // which lua is null and the state must not be used.
    JivvinLua::closeRetired();
    EXPECT_EQ(extra->lastCalledFunction, "onDestroy");
    EXPECT_EQ(extra->lua, nullptr);

    // close: still listed and running, but answers nothing.
    auto closer = script("mods/closer.lua", recorder("1") + "function shut() return close() end");
    EXPECT_TRUE(closer->call("shut", newDynArray()) == true);
    EXPECT_TRUE(closer->closed);
    EXPECT_TRUE(run("return isRunning('mods/closer')") == true);
    run("callScript('mods/closer', 'ping')");
    // The host is closed but its state is still open, so the log is read directly: a call to
    // getLog would go unanswered. The empty string shows that ping did not run.
    lua_getglobal(closer->state(), "log");
    EXPECT_STREQ(lua_tostring(closer->state(), -1), "");
    lua_pop(closer->state(), 1);
}

TEST_F(LuaTest, AScriptCanRemoveItselfWhileItRuns) {
    Ref<PlayState> p = bareGame();
    auto self = script("mods/self.lua", R"(
        function go() removeLuaScript('mods/self'); return 'still here' end
    )");
    // Dropping the test's own reference leaves the game to keep the host alive. The script then
    // removes itself from the list in the middle of a call, so the host and its state have to last
    // until that call returns.
    JivvinLua* raw = self.get();
    self = nullptr;
    // The return statement comes after the removal, so getting its string shows that the rest of
    // the function still ran.
    EXPECT_TRUE(raw->call("go", newDynArray()) == "still here");
    EXPECT_EQ(p->hub().luaArray->length(), 0);
    // Retired hosts may be closed now that no call is in progress; raw is not used after this.
    JivvinLua::closeRetired();
}

TEST_F(LuaTest, ScriptPathsStayInsideTheContentFolders) {
    bareGame();
    // This is a real file next to the content folders, so a path that slipped through would find
    // something to load.
    write("secret.lua", "stolen = true");
    auto a = script("mods/a.lua", recorder());
    auto run = [&](const std::string& code) { return a->call("run", newDynArray({code})); };
    // Two names pass through two levels of escaping: the script sees mods\a with a single
    // backslash, and a control byte with value 1 inside "scripts".
    const char* names[] = {"../secret", "mods/../secret", "/etc/passwd", "C:/x", "mods\\\\a", "sc\\001ripts/a"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // Clearing the lines for each name ties the count of six to this name alone.
        PlayState::instance->hub().luaDebugGroup->clear();
        for (const char* fn : {"addLuaScript", "removeLuaScript", "isRunning", "callScript", "getGlobalFromScript",
                               "setGlobalFromScript"}) {
            // The 'x' fills the second argument that callScript and the two global callbacks
            // require, so that the path is what gets refused and not a missing argument.
            run(std::string(fn) + "('" + name + "', 'x')");
        }
        // Each of the six callbacks reports once, even isRunning, which could otherwise have
        // answered false quietly.
        EXPECT_EQ(debugLines().size(), 6u);
        EXPECT_NE(debugLines().at(0).find("refused: scripts load only from mods/ and assets/"), std::string::npos);
    }
    // A plain relative name outside the content folders is simply not found.
    run("addLuaScript('secret')");
    EXPECT_EQ(debugLines().at(0), "Script doesn't exist!");
    EXPECT_EQ(PlayState::instance->hub().luaArray->length(), 1);
}

// A file on the way that is not a content file is refused with a red line and
// passed over: a later copy is found, or nothing is.
TEST_F(LuaTest, ScriptFilesNamedByScriptsMustBeContentFiles) {
    namespace fs = std::filesystem;
    bareGame();
    write("outside/evil.lua", "escaped = true");
    fs::create_symlink(fs::absolute("outside/evil.lua"), "mods/evil.lua");
    write("mods/base/shadow.lua", "function ping() return 'base' end");
    // A name is tried under mods/ first, so 'mods/base/shadow' meets this folder before it reaches
    // the real file.
    fs::create_directories("mods/mods/base/shadow.lua");  // hides nothing: a folder is refused
    WatchedFifo fifo("mods/pipe.lua");
    ASSERT_TRUE(fifo.made());
    auto a = script("mods/a.lua", recorder());
    auto run = [&](const std::string& code) { return a->call("run", newDynArray({code})); };
    // "evil" and "mods/evil" lead to the same link. For the second, mods/mods/evil.lua does not
    // exist and adds no line, so both spellings give one refusal per call.
    for (const char* name : {"evil", "mods/evil", "pipe"}) {
        SCOPED_TRACE(name);
        PlayState::instance->hub().luaDebugGroup->clear();
        for (const char* fn : {"addLuaScript", "removeLuaScript", "isRunning", "callScript", "getGlobalFromScript",
                               "setGlobalFromScript"})
            run(std::string(fn) + "('" + name + "', 'x')");
        EXPECT_EQ(debugLines().size(), 6u);
        // rfind with start position 0 can match only at the beginning, so this is a prefix test.
        for (const std::string& line : debugLines()) EXPECT_EQ(line.rfind("Script path \"mods/", 0), 0u) << line;
    }
    // The lines were cleared at the start of each round, so what remains belongs to the last name,
    // "pipe".
    EXPECT_NE(debugLines().at(0).find("\"mods/pipe.lua\" refused: it is not a regular file"), std::string::npos);
    EXPECT_EQ(PlayState::instance->hub().luaArray->length(), 1);
    EXPECT_FALSE(fifo.wasRead());
    // Past the refused folder, the name itself is found.
    PlayState::instance->hub().luaDebugGroup->clear();
    run("addLuaScript('mods/base/shadow')");
    ASSERT_EQ(PlayState::instance->hub().luaArray->length(), 2);
    EXPECT_EQ(PlayState::instance->hub().luaArray->at(1)->scriptName, "mods/base/shadow.lua");
    // Exactly one line is expected: the folder is reported, and the successful find after it adds
    // nothing.
    ASSERT_EQ(debugLines().size(), 1u);
    EXPECT_NE(debugLines().at(0).find("\"mods/mods/base/shadow.lua\" refused"), std::string::npos);
}

// A script that reaches itself again through the game, without end, stops at
// a fixed depth with a red line instead of overflowing the stack.
TEST_F(LuaTest, ScriptsThatCallThemselvesWithoutEndStop) {
    game();
    // depth goes up before the nested call, so it counts the levels that were entered. again
    // passes false as the fourth argument, since otherwise the sender would be skipped and nothing
    // would recurse. viaHscript makes the same loop through expression code. getDepth resets the
    // counter so that each entry starts from 0.
    auto loop = script("mods/scripts/loop.lua", R"(
        function onCreate() luaDebugMode = true end
        depth = 0
        function again() depth = depth + 1; callOnLuas('again', {}, false, false) end
        function viaHscript() depth = depth + 1; runHaxeCode('game.callOnLuas("viaHscript", [])') end
        function getDepth() local d = depth; depth = 0; return d end
    )");
    for (const char* entry : {"again", "viaHscript"}) {
        SCOPED_TRACE(entry);
        loop->call(entry, newDynArray());
        double depth = loop->call("getDepth", newDynArray()).asFloat();
        // The bounds are loose on purpose of the check: ordinary nesting must have room, and the
        // limit must come well before the stack runs out, but its exact value is left open.
        EXPECT_GT(depth, 10);
        EXPECT_LT(depth, 1000);
        ASSERT_FALSE(debugLines().empty());
        EXPECT_EQ(debugLines()[0], std::string("ERROR (") + entry + "): calls between scripts nested too deep");
    }

    // A script that starts itself again when it is created (the innermost
    // copy's debug mode is still off, so its line is not shown).
    write("mods/scripts/spawn.lua", "function onCreate() addLuaScript('scripts/spawn', true) end");
    script("mods/scripts/starter.lua", "function onCreate() addLuaScript('scripts/spawn') end");
    // The copies started before the limit stay in the list, one for each level, so the length
    // shows how deep the chain went.
    EXPECT_GT(PlayState::instance->hub().luaArray->length(), 10);
    EXPECT_LT(PlayState::instance->hub().luaArray->length(), 1000);
    // The game must keep stepping with all those hosts loaded. The final 0 shows that loop still
    // answers and that nothing has re-entered it since the last reset.
    for (int i = 0; i < 30; ++i) step();
    EXPECT_TRUE(loop->call("getDepth", newDynArray()) == 0);
}
