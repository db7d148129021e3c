// What a mod script can reach: the libraries, the confined loaders, and that a
// refused call is an ordinary script error the game survives.
#include "LuaFixture.h"

#include "sys/io/File.h"

namespace {

// Both helpers compile the text with loadstring, but they end differently. run lets an error leave
// the script, so the host sees it as uncaught, while try turns it into a returned string. In try
// the assert sits outside the pcall's protection, because arguments are evaluated first: a syntax
// error in the code escapes it. On success try drops the results and answers just "ok".
const char* kRunner = R"(
    function onCreate() luaDebugMode = true end
    function run(code) return assert(loadstring(code))() end
    function try(code)
        local ok, err = pcall(assert(loadstring(code)))
        if ok then return "ok" end
        return tostring(err)
    end
)";

}  // namespace

TEST_F(LuaTest, DangerousLibrariesAreAbsent) {
    game();
    auto h = script("mods/absent.lua", kRunner);
    // A bare name tests a global, a dotted one a field of os. The dotted probes need os itself to
    // be a table, since indexing nil would raise an error instead of giving the string "nil".
    for (const char* name : {"io", "package", "ffi", "jit", "debug", "module", "os.execute", "os.remove", "os.rename",
                             "os.exit", "os.getenv", "os.tmpname", "os.setlocale"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(h->call("run", newDynArray({std::string("return type(") + name + ")"})) == "nil");
    }
    // The other half of the bargain: the confined loaders and the harmless parts of os must still
    // be functions, so stripping too much fails here.
    for (const char* name :
         {"os.clock", "os.time", "os.date", "bit.band", "string.format", "math.floor", "table.insert", "coroutine.wrap",
          "pcall", "setmetatable", "require", "dofile", "loadfile", "load", "loadstring"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(h->call("run", newDynArray({std::string("return type(") + name + ")"})) == "function");
    }
    // 12 is 1100 and 10 is 1010 in binary, so band gives 8; floor(2.5) adds 2, which makes 10.
    EXPECT_TRUE(h->call("run", newDynArray({"return bit.band(12, 10) + math.floor(2.5)"})) == 10);
    EXPECT_TRUE(h->call("run", newDynArray({"return type(os.date('%Y')) .. type(os.time()) .. type(os.clock())"})) ==
                "stringnumbernumber");
}

TEST_F(LuaTest, RefusedCallsAreScriptErrorsAndTheGameGoesOn) {
    Ref<PlayState> p = game();
    auto h = script("mods/refused.lua", kRunner);
    struct Case {
        const char* code;
        const char* error;
    };
    // The expected text is matched as a substring and tells the kinds of refusal apart. A removed
    // function in a kept table reads "field", a removed library reads "global", a module reads
    // "not found", and a path reads "refused". The doubled escapes in 'mods\\\\x.lua' leave one
    // real backslash in the path. The last case feeds bytecode through a reader function, which
    // ends when parts[2] is nil, so precompiled chunks are turned away by that route too.
    const Case cases[] = {
        {"os.execute('touch pwned')", "attempt to call field 'execute'"},
        {"io.open('x', 'w')", "attempt to index global 'io'"},
        {"package.loadlib('libc.so.6', 'system')", "attempt to index global 'package'"},
        {"require('ffi')", "module 'ffi' not found"},
        {"require('jit')", "module 'jit' not found"},
        {"require('jit.opt')", "module 'jit.opt' not found"},
        {"require('jit.util')", "module 'jit.util' not found"},
        {"require('jit.profile')", "module 'jit.profile' not found"},
        {"local ffi = ffi; ffi.C.system('x')", "attempt to index local 'ffi'"},
        {"require('../../etc/passwd')", "refused: scripts load only from mods/ and assets/"},
        {"require('/etc/passwd')", "refused"},
        {"require('mods/missing')", "no file 'mods/missing.lua'"},
        {"dofile('/etc/passwd')", "refused"},
        {"dofile('mods/../../x.lua')", "refused"},
        {"dofile('tests/x.lua')", "refused"},
        {"dofile()", "bad argument #1 to 'dofile'"},
        {"assert(loadfile('C:/x.lua'))", "refused"},
        {"assert(loadfile('mods\\\\x.lua'))", "refused"},
        {"assert(load(string.dump(function() end)))", "wrong mode"},
        {"assert(loadstring(string.dump(function() end)))", "wrong mode"},
        {"local parts = {string.dump(function() end)}; local i = 0;"
         "assert(load(function() i = i + 1; return parts[i] end))",
         "wrong mode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // try catches these errors inside Lua, so none of them becomes a red line. The count of
        // two further down depends on that.
        std::string err = h->call("try", newDynArray({c.code})).str();
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
    }
    // The file would appear in the working directory if the first case had really started a
    // program.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    // Uncaught, the same errors are the script's red lines; the state and the song go on.
    h->call("run", newDynArray({"os.execute('x')"}));
    h->call("run", newDynArray({"require('ffi')"}));
    EXPECT_EQ(debugLines().size(), 2u);
    EXPECT_TRUE(h->call("run", newDynArray({"return 1 + 1"})) == 2);
    // Stepping after the errors shows that they neither switched the state nor stopped the update
    // loop.
    step(30);
    EXPECT_EQ(FlxG::state.get(), p.get());
    // A failed call must also pop its error value; a leftover slot per error would add up over a
    // song.
    EXPECT_EQ(h->stackSize(), 0);
}

TEST_F(LuaTest, ContentFilesLoadAsSourceAndModulesRunOnce) {
    game();
    // The global loads counts how often this file has run, and value carries that count, so a
    // cached result and a fresh load give different numbers.
    write("mods/lib/counter.lua", "loads = (loads or 0) + 1\nreturn { value = 41 + loads }");
    write("mods/lib/plain.lua", "return 7");
    write("mods/lib/nothing.lua", "x = 1");
    write("mods/lib/util.lua", "return ...");
    auto h = script("mods/loader.lua", kRunner);
    // The first load sets loads to 1, so value is 41 + 1 = 42.
    EXPECT_TRUE(h->call("run", newDynArray({"return require('mods.lib.counter').value"})) == 42);
    // The cache goes by the name as written, so this spelling runs the file again: loads becomes
    // 2, value is 43, and the sum is 45.
    EXPECT_TRUE(h->call("run", newDynArray({"return require('mods/lib/counter.lua').value + loads"})) == 45);
    // Tables compare by identity, so equality means that both calls returned the one cached table.
    EXPECT_TRUE(h->call("run", newDynArray({"return require('mods.lib.counter') == require('mods.lib.counter')"})) ==
                true);
    EXPECT_TRUE(h->call("run", newDynArray({"return loads"})) == 2);  // two names, one load each
    // A module that returns nothing is recorded as true, as in standard Lua, so that it still
    // counts as loaded.
    EXPECT_TRUE(h->call("run", newDynArray({"return require('mods.lib.nothing')"})) == true);
    // The chunk receives the module name through "...", in the dotted form the caller used and not
    // as a file path.
    EXPECT_TRUE(h->call("run", newDynArray({"return require('mods.lib.util')"})) == "mods.lib.util");
    // The built-in libraries stay reachable through require although the package table is gone.
    EXPECT_TRUE(h->call("run", newDynArray({"return require('string') == string"})) == true);
    EXPECT_TRUE(h->call("run", newDynArray({"return dofile('mods/lib/plain.lua') + 1"})) == 8);
    EXPECT_TRUE(h->call("run", newDynArray({"return loadfile('mods/lib/plain.lua')()"})) == 7);
    // loadfile returns nil and a message instead of raising, and select(2, ...) picks the message.
    // A missing file at a permitted path reads "cannot", not "refused".
    EXPECT_TRUE(h->call("run", newDynArray({"return select(2, loadfile('mods/none.lua')):find('cannot') ~= nil"})) ==
                true);
    EXPECT_TRUE(h->call("run", newDynArray({"return load('return 5')()"})) == 5);
    // The base game's files are content too.
    EXPECT_TRUE(
        h->call("run", newDynArray({"return select(2, loadfile('assets/nothing-here.lua')):find('cannot') ~= nil"})) ==
        true);
}

TEST_F(LuaTest, AMetatableOnTheGlobalsCannotBreakTheHost) {
    game();
    // Once arm has run, reading or creating an undeclared global through ordinary access raises an
    // error. The host's own lookups must bypass these metamethods, or a script could make them
    // throw.
    auto h = script("mods/strict.lua", R"(
        function onUpdate() return 3 end
        function arm()
            setmetatable(_G, {
                __index = function(_, k) error("undeclared " .. tostring(k)) end,
                __newindex = function(_, k) error("no new globals " .. tostring(k)) end,
            })
        end
    )");
    h->call("arm", newDynArray());
    // onUpdate was defined before arm, so it is present in the table itself and __index is not
    // consulted.
    EXPECT_TRUE(h->call("onUpdate", newDynArray()) == 3);
    // A missing callback must still count as "not there" and give 0, rather than the "undeclared"
    // error.
    EXPECT_TRUE(h->call("notDefined", newDynArray()) == 0);
    // fresh is a new key, so a plain assignment would run __newindex and raise an error.
    h->set("fresh", 1);
    // This script leaves luaDebugMode unset, so the read meets a missing key and has to come back
    // as false.
    EXPECT_FALSE(h->getBool("luaDebugMode"));
    EXPECT_EQ(h->stackSize(), 0);
}

// Whatever is at a path must be a content file: a link that leads out of mods/
// and assets/ (or nowhere), a FIFO, a folder or an oversized file is refused
// at once, by every loader, with the refusal as the error.
TEST_F(LuaTest, LoadersTakeOnlyContentFiles) {
    namespace fs = std::filesystem;
    game();
    write("outside/evil.lua", "return 'outside'");
    write("mods/lib/plain.lua", "return 7");
    // The target is absolute because a relative one would be resolved from the folder that holds
    // the link, here mods/lib.
    fs::create_symlink(fs::absolute("outside/evil.lua"), "mods/lib/linked.lua");
    fs::create_symlink(fs::absolute("outside/none.lua"), "mods/lib/dangling.lua");
    // evil.lua below this link is a regular file with an ordinary name; only its parent folder
    // leads out, so checking the last path component alone would miss it.
    fs::create_directory_symlink(fs::absolute("outside"), "mods/away");
    fs::create_symlink("plain.lua", "mods/lib/alias.lua");  // stays inside: fine
    fs::create_directories("mods/lib/folder.lua");
    // resize_file needs an existing file, so an empty one is created first; one byte over the
    // limit is the smallest size that must be refused.
    std::ofstream("mods/lib/huge.lua").close();
    fs::resize_file("mods/lib/huge.lua", File::MAX_READ_BYTES + 1);  // sparse
    // Opening a FIFO for reading normally blocks until a writer appears, so a loader has to
    // recognise it before opening it or the game would hang.
    WatchedFifo fifo("mods/lib/pipe.lua");
    ASSERT_TRUE(fifo.made());
    auto h = script("mods/loader.lua", kRunner);
    struct Case {
        const char* file;
        const char* why;
    };
    const Case cases[] = {
        {"mods/lib/linked.lua", "it leads outside mods/ and assets/"},
        {"mods/lib/dangling.lua", "it leads outside mods/ and assets/"},
        {"mods/away/evil.lua", "it leads outside mods/ and assets/"},
        {"mods/lib/folder.lua", "it is not a regular file"},
        {"mods/lib/pipe.lua", "it is not a regular file"},
        {"mods/lib/huge.lua", "it is larger than"},
    };
    for (const Case& c : cases) {
        std::string file = c.file;
        // require adds the extension itself, so the last four characters are cut:
        // "mods/lib/linked.lua" becomes "mods/lib/linked".
        std::string module = file.substr(0, file.size() - 4);
        std::string expected = "Script path \"" + file + "\" refused: " + c.why;
        // loadfile reports a refusal as a second result; assert turns that into a raised error, so
        // try sees all three loaders alike.
        for (const std::string& code :
             {"require('" + module + "')", "dofile('" + file + "')", "assert(loadfile('" + file + "'))"}) {
            SCOPED_TRACE(code);
            std::string err = h->call("try", newDynArray({code})).str();
            EXPECT_NE(err.find(expected), std::string::npos) << err;
        }
    }
    EXPECT_FALSE(fifo.wasRead());
    // Both loaders follow the inner link to plain.lua, giving 7 + 7 = 14.
    EXPECT_TRUE(h->call("run", newDynArray({"return require('mods.lib.alias') + dofile('mods/lib/alias.lua')"})) == 14);
    // A file that is simply missing keeps the ordinary "no file" text and is not reported as a
    // refusal.
    EXPECT_TRUE(
        h->call("run", newDynArray({"return select(2, pcall(require, 'mods.lib.none')):find('no file') ~= nil"})) ==
        true);
    EXPECT_EQ(h->stackSize(), 0);
}
