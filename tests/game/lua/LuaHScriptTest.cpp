// The hscript bridge: runHaxeCode and addHaxeLibrary from Lua scripts, the
// interpreter all scripts of a play state share, and expression code that
// drives the game (tweens, timers, sprites) while the song plays.
#include "HScript.h"
#include "LuaFixture.h"

#include "flixel/FlxSprite.h"
#include "flixel/addons/display/FlxRuntimeShader.h"
#include "flixel/text/FlxText.h"
#include "openfl/filters/ShaderFilter.h"

namespace {

// The chunk text arrives as an argument: loadstring compiles it, and assert turns a compile
// failure into a Lua error. Debug mode is switched on inside onCreate because a value set at the
// top level is overwritten by the creation globals, which are written before onCreate runs.
const char* kRunner = R"(
    function onCreate() luaDebugMode = true end
    function run(code) return assert(loadstring(code))() end
)";

// The host's call answers 0 when a script function gives nil or a table, so cases that expect nil
// compare with nil inside the Lua text and return the boolean.
Dynamic run(const Ref<JivvinLua>& host, const std::string& code) { return host->call("run", newDynArray({code})); }

// Gives null while the static slot holds no HScript, so a test asserts on the map before it
// follows the pointer.
Map<std::string, Dynamic> sharedVariables() {
    auto* hs = JivvinLua::hscript.as<HScript>();
    return hs ? hs->get_variables() : nullptr;
}

}  // namespace

TEST_F(LuaTest, RunHaxeCodeGivesLuaSimpleValuesOnly) {
    game();
    auto a = script("mods/scripts/a.lua", kRunner);
    struct Case {
        const char* lua;
        Dynamic expected;
    };
    // Numbers, texts, booleans and arrays cross over; objects, classes, structures, maps and
    // functions arrive as nil. In the array case n is 2, so the Haxe list is [1, 2.5, 3], and Lua
    // joins its length with its items from index 1 to "3:1,2.5,3".
    const Case cases[] = {
        {"return runHaxeCode('1 + 2')", 3},
        {"return runHaxeCode('\"te\" + \"xt\"')", "text"},
        {"return runHaxeCode('5 / 2')", 2.5},
        {"return runHaxeCode('1 < 2')", true},
        {"local t = runHaxeCode('var n = 2; [1, n * 1.25, 3]') return #t .. ':' .. t[1] .. ',' .. t[2] .. ',' .. t[3]",
         "3:1,2.5,3"},
        {"return runHaxeCode('new FlxSprite()') == nil", true},
        {"return runHaxeCode('FlxG') == nil", true},
        {"return runHaxeCode('{a: 1}') == nil", true},
        {"return runHaxeCode(\"['a' => 1]\") == nil", true},
        {"return runHaxeCode('function() return 1') == nil", true},
        {"return runHaxeCode('null') == nil", true},
        {"return runHaxeCode('game') == nil", true},
    };
    // The failure message runs the code again to print its answer; gtest evaluates that part only
    // when the comparison fails.
    for (const Case& c : cases)
        EXPECT_TRUE(run(a, c.lua) == c.expected) << c.lua << " gave " << run(a, c.lua).toString();
    // Debug mode is on, so an error would have left a line. The empty list shows that the nil
    // answers above are conversions and not failures.
    EXPECT_TRUE(debugLines().empty());
}

TEST_F(LuaTest, HaxeErrorsAreRedLinesOfTheCallingScript) {
    game();
    auto a = script("mods/scripts/a.lua", kRunner);
    // A failed run gives nil to Lua instead of raising, and its message goes to the front of the
    // debug lines, which is why index 0 is read after each failure.
    EXPECT_TRUE(run(a, "return runHaxeCode('1 +') == nil") == true);
    ASSERT_FALSE(debugLines().empty());
    EXPECT_EQ(debugLines().at(0), "mods/scripts/a.lua:run - hscript:1: Unexpected end of file");
    // The doubled backslash leaves an escape for Lua to turn into a real line break, so nope
    // stands on the second line of the Haxe code and the message says hscript:2.
    EXPECT_TRUE(run(a, "return runHaxeCode('var a = 1;\\nnope.x') == nil") == true);
    EXPECT_EQ(debugLines().at(0), "mods/scripts/a.lua:run - hscript:2: Unknown variable nope");
    EXPECT_TRUE(run(a, "return runHaxeCode('game.nope = 1') == nil") == true);
    EXPECT_EQ(debugLines().at(0), "mods/scripts/a.lua:run - hscript:1: Invalid field:nope");
    // Shown only while the calling script's debug mode is on.
    size_t shown = debugLines().size();
    // The flag goes off in the same chunk, before the throw, so it is read when the error is
    // reported and not when the script loads.
    run(a, "luaDebugMode = false; runHaxeCode('throw \"quiet\"')");
    EXPECT_EQ(debugLines().size(), shown);
    // The script goes on after an error.
    EXPECT_TRUE(run(a, "luaDebugMode = true; return runHaxeCode('40 + 2')") == 42);
}

TEST_F(LuaTest, OneInterpreterIsSharedByTheScriptsOfAPlayState) {
    bareGame();
    // A play state without scripts has no interpreter. The first script to load creates it, and
    // the second finds it in the slot.
    EXPECT_TRUE(JivvinLua::hscript.isNull());
    auto a = script("mods/scripts/a.lua", kRunner);
    auto b = script("mods/scripts/b.lua", kRunner);
    EXPECT_EQ(tracesWith("initializing haxe interp for: mods/scripts/a.lua"), 1);
    // The same search without a script name: still one line, so loading b.lua made no second
    // interpreter.
    EXPECT_EQ(tracesWith("initializing haxe interp for: "), 1);
    for (const auto& l : traces) {  // an ordinary trace line, with its position
        if (l.find("initializing haxe interp for: ") != std::string::npos) {
            // A reverse search limited to position 0 matches only at the start of the line, so
            // this is a prefix test.
            EXPECT_EQ(l.rfind("source/JivvinLua:", 0), 0u) << l;
        }
    }
    ASSERT_TRUE(sharedVariables());

    // A plain assignment and a named function land among the shared variables, while a var lives
    // only for its own run. So b.lua gets twice(41 + 1) = 84, but does not know onlyHere.
    run(a, "runHaxeCode('shared = 41; function twice(x) return x * 2; var onlyHere = 1;')");
    EXPECT_TRUE(run(b, "return runHaxeCode('twice(shared + 1)')") == 84);
    EXPECT_TRUE(run(b, "return runHaxeCode('onlyHere') == nil") == true);
    EXPECT_NE(debugLines().at(0).find("mods/scripts/b.lua:run - hscript:1: Unknown variable onlyHere"),
              std::string::npos);

    // The presets, in their order.
    std::vector<std::string> keys = sharedVariables()->keys();
    // Only the first twenty keys are compared, because the runs above have already added names of
    // their own, such as shared, behind the presets.
    std::vector<std::string> presets(keys.begin(), keys.begin() + 20);
    EXPECT_EQ(presets, (std::vector<std::string>{"FlxG",        "FlxSprite",      "FlxCamera",        "FlxTimer",
                                                 "FlxTween",    "FlxEase",        "PlayState",        "game",
                                                 "Paths",       "Conductor",      "ClientPrefs",      "Character",
                                                 "Alphabet",    "CustomSubstate", "FlxRuntimeShader", "ShaderFilter",
                                                 "StringTools", "setVar",         "getVar",           "removeVar"}));
    EXPECT_TRUE(run(a, "return runHaxeCode('game == PlayState.instance && ClientPrefs.downScroll == false')") == true);

    // The next play state starts with a fresh interpreter (its own scripts make it).
    Dynamic first = JivvinLua::hscript;
    bareGame();
    EXPECT_FALSE(JivvinLua::hscript.asObject() == first.asObject());
    auto c = script("mods/scripts/c.lua", kRunner);
    EXPECT_TRUE(run(c, "return runHaxeCode('shared') == nil") == true);
    // Together with the missing shared above, this shows that c.lua got an interpreter of its own
    // whose game is the new play state, not the one that the first interpreter was made for.
    EXPECT_TRUE(run(c, "return runHaxeCode('game == PlayState.instance')") == true);
}

TEST_F(LuaTest, AddHaxeLibraryMakesAClassUsableByName) {
    game();
    auto a = script("mods/scripts/a.lua", kRunner);
    // The second argument is the package. The name bound for Haxe code is the bare class name, and
    // the 10 read back below shows that the constructor arguments reached the object.
    run(a, "addHaxeLibrary('FlxText', 'flixel.text')");
    EXPECT_TRUE(run(a, "return runHaxeCode('var t = new FlxText(10, 20, 0, \"hi\", 16); t.text + \":\" + t.x')") ==
                "hi:10");
    run(a, "addHaxeLibrary('Math')");
    EXPECT_TRUE(run(a, "return runHaxeCode('Math.floor(2.7)')") == 2);

    // A misspelt class: the name holds null, silently; using it fails inside the code.
    size_t lines = debugLines().size();
    run(a, "addHaxeLibrary('FlxTexx', 'flixel.text')");
    EXPECT_EQ(debugLines().size(), lines);
    ASSERT_TRUE(sharedVariables()->exists("FlxTexx"));
    EXPECT_TRUE(sharedVariables()->get("FlxTexx").isNull());
    // The name is defined and holds null, so the message differs from the "Unknown variable" one
    // that a name never added would give.
    EXPECT_TRUE(run(a, "return runHaxeCode('new FlxTexx()') == nil") == true);
    EXPECT_EQ(debugLines().at(0), "mods/scripts/a.lua:run - hscript:1: FlxTexx is not a class (it is null)");
    // Classes that reach the file system are not in the registry.
    run(a, "addHaxeLibrary('File', 'sys.io')");
    EXPECT_TRUE(sharedVariables()->get("File").isNull());
}

TEST_F(LuaTest, SetVarReachesLuaObjectPaths) {
    game();
    auto a = script("mods/scripts/a.lua", kRunner);
    // getVar hands back the very object that setVar stored, so the comparison holds by identity.
    // The same name then serves as the first part of a property path in Lua.
    EXPECT_TRUE(run(a,
                    "return runHaxeCode(\"var s = new FlxSprite(5, 6); setVar('hsSprite', s); getVar('hsSprite') == "
                    "s\")") == true);
    EXPECT_TRUE(run(a, "return getProperty('hsSprite.x')") == 5);
    run(a, "setProperty('hsSprite.y', 9)");
    EXPECT_TRUE(run(a, "return runHaxeCode(\"getVar('hsSprite').y\")") == 9);
    auto* s = PlayState::instance->hub().variables->get("hsSprite").as<FlxSprite>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->y, 9);
    // The Lua index 2 picks the second removeVar, which answers false because the first one
    // already took the entry out.
    EXPECT_TRUE(run(a,
                    "return runHaxeCode(\"[removeVar('hsSprite'), removeVar('hsSprite'), getVar('hsSprite') == "
                    "null]\")[2] == false") == true);
    EXPECT_FALSE(PlayState::instance->hub().variables->exists("hsSprite"));
}

TEST_F(LuaTest, HaxeCodeDrivesTweensTimersAndSpritesWhileTheSongPlays) {
    Ref<PlayState> ps = game();
    ASSERT_TRUE(ps);
    auto host = script("mods/scripts/mod.lua", R"(
        function onCreate()
            luaDebugMode = true
            runHaxeCode([[
                var box = new FlxSprite(0, 40);
                box.makeGraphic(10, 10, 0xFFFFFFFF);
                game.add(box);
                setVar('box', box);
                var ticks = [];
                FlxTween.tween(box, {x: 300}, 0.5, {ease: FlxEase.quadOut, onComplete: function(t) {
                    setVar('tweenDone', true);
                    box.alpha = 0.5;
                }});
                new FlxTimer().start(0.25, function(tmr) {
                    ticks.push(tmr.elapsedLoops);
                    setVar('ticks', ticks);
                }, 3);
                new FlxTimer().start(0.1, function(tmr) { return box.nope(); });
                game.camHUD.setFilters([new ShaderFilter(new FlxRuntimeShader())]);
            ]])
        end
    )");
    auto* box = ps->hub().variables->get("box").as<FlxSprite>();
    ASSERT_NE(box, nullptr);
    EXPECT_GE(ps->members->indexOf(Ref<FlxBasic>(box)), 0);
    EXPECT_EQ(box->x, 0);
    // These steps have to end inside the half-second tween, so that box is caught on its way,
    // strictly between 0 and 300.
    step(15);
    EXPECT_GT(box->x, 0);
    EXPECT_LT(box->x, 300);
    // Through the countdown and into the song.
    for (int i = 0; i < 600 && Conductor::songPosition < 500; ++i) step();
    // The loop above is capped at 600 steps, so a song that never starts fails here instead of
    // hanging the test.
    EXPECT_GE(Conductor::songPosition, 500);
    EXPECT_DOUBLE_EQ(box->x, 300);
    EXPECT_DOUBLE_EQ(box->alpha, 0.5);
    EXPECT_TRUE(ps->hub().variables->get("tweenDone") == true);
    // The timer was given three loops, and elapsedLoops already counts the current one, so the
    // pushes are 1, 2 and 3 and nothing follows, however long the song goes on.
    EXPECT_EQ(ps->hub().variables->get("ticks").toString(), "[1,2,3]");
    // The failing timer callback was reported with its script and function, not raised.
    EXPECT_EQ(tracesWith("mods/scripts/mod.lua:onCreate - hscript:14: Cannot call nope: it is null"), 1);
    EXPECT_TRUE(ps->countdown.startedCountdown);
    ASSERT_TRUE(ps->cams.camHUD->filters);
    ASSERT_EQ(ps->cams.camHUD->filters->length(), 1);
    auto* filter = ps->cams.camHUD->filters->at(0).as<openfl::ShaderFilter>();
    ASSERT_NE(filter, nullptr);
    EXPECT_NE(dynamic_cast<FlxRuntimeShader*>(filter->shader.get()), nullptr);
}

// Code that ends the play state under its own feet: the shared interpreter is
// dropped by the play state's teardown but lives until the code returns.
TEST_F(LuaTest, HscriptThatDestroysThePlayStateFinishesSafely) {
    game();
    auto a = script("mods/scripts/a.lua", kRunner);
    // The destroy call empties the slot in the middle of the run, yet the local before must still
    // be readable afterwards: 1 + 1 gives 2.
    EXPECT_TRUE(run(a, "return runHaxeCode('var before = 1; game.destroy(); before + 1;')") == 2);
    EXPECT_TRUE(JivvinLua::hscript.isNull());
    // Further frames run after the teardown, so that anything still reaching for the dropped
    // interpreter has a chance to show.
    for (int i = 0; i < 10; ++i) step();
}
