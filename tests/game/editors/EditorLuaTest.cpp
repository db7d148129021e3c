// The test play's script host: its globals, its ten callbacks on the running
// test play, its calls, and which note-type scripts the test play starts.
#include "EditorPlayFixture.h"

#include "Conductor.h"
#include "play/ScriptHub.h"

#include <lua.hpp>

namespace {

// Fixture for the script host on the test play. SetUp moves into a scratch folder with an empty
// mods directory, so scripts are real files found by relative path. A test first starts a test
// play with begin(), then calls host(), which writes a script and loads it; loading runs the
// file's top level and then its onCreate, so effects can be checked as soon as host() returns.
// ask() calls one script function afterwards and hands back its answer.
class EditorLuaTest : public EditorPlayTest {
protected:
    void SetUp() override {
        EditorPlayTest::SetUp();
        enterScratch();
        std::filesystem::create_directories("mods");
    }
    // A host for a script written under the mods folder, on the running test play.
    Ref<EditorLua> host(const std::string& code, const std::string& name = "probe.lua") {
        // The file has to be on disk before the host is made, because making the host loads it. A
        // repeated name overwrites the earlier script.
        write("mods/" + name, code);
        return make<EditorLua>("mods/" + name);
    }
    static Dynamic ask(EditorLua& h, const std::string& fn, const Dynamic& arg = Dynamic()) {
        // A null argument becomes an empty argument list, so this helper cannot pass an explicit
        // nil.
        return h.call(fn, arg.isNull() ? newDynArray() : newDynArray({arg}));
    }
};

const char* kProbe = R"(
function global(name) return _G[name] end
function kind(name) return type(_G[name]) end
)";

TEST_F(EditorLuaTest, GivesTheThirtyGlobalsOfTheTestPlay) {
    Ref<EditorPlayState> p = begin(chartWith({newDynArray({3000.0, 0, 0.0})}));
    ASSERT_TRUE(p);
    Ref<EditorLua> h = host(kProbe);
    ASSERT_TRUE(h->get_lua());
    EXPECT_TRUE(traced("Lua file loaded succesfully:mods/probe.lua"));
    // Taken from the loaded music, so the expected songLength follows the asset instead of a fixed
    // number.
    double length = FlxG::sound->music->get_length();
    // The chart runs at 100 bpm, so crochet is 60000 / 100 = 600 ms and stepCrochet is a quarter
    // of that, 150 ms.
    std::vector<std::pair<std::string, Dynamic>> expected = {
        {"Function_Stop", 1.0}, {"Function_Continue", 0.0}, {"inChartEditor", true}, {"curBpm", 100.0},
        {"bpm", 100.0},         {"scrollSpeed", 1.0},       {"crochet", 600.0},      {"stepCrochet", 150.0},
        {"songLength", length}, {"songName", "Tutorial"},   {"screenWidth", 1280.0}, {"screenHeight", 720.0},
        {"downscroll", false},  {"middlescroll", false}};
    for (int i = 0; i < 4; ++i)
        for (const char* n :
             {"defaultPlayerStrumX", "defaultPlayerStrumY", "defaultOpponentStrumX", "defaultOpponentStrumY"})
            expected.emplace_back(n + std::to_string(i), 0.0);
    // Guards the table itself: 14 named values plus 4 names for each of 4 lanes make 30.
    ASSERT_EQ(expected.size(), 30u);
    for (const auto& [name, value] : expected) EXPECT_EQ(ask(*h, "global", name), value) << name;
    // Nothing of the play state's hosts.
    for (const char* name : {"luaDebugMode", "Function_StopLua", "botPlay", "songPath", "curStep"})
        EXPECT_EQ(ask(*h, "kind", name).asString(), "nil") << name;
}

TEST_F(EditorLuaTest, HasExactlyTheTenCallbacksAndTheSameSandbox) {
    begin(chartWith({}));
    Ref<EditorLua> h = host(kProbe);
    for (const char* name :
         {"getProperty", "setProperty", "getPropertyFromGroup", "setPropertyFromGroup", "removeFromGroup",
          "getColorFromHex", "setGraphicSize", "scaleObject", "updateHitbox", "changePresence"})
        EXPECT_EQ(ask(*h, "kind", name).asString(), "function") << name;
    for (const char* name :
         {"makeLuaSprite", "debugPrint", "addLuaScript", "getPropertyFromClass", "io", "ffi", "package", "debug"})
        EXPECT_EQ(ask(*h, "kind", name).asString(), "nil") << name;
    Ref<EditorLua> os = host("function f() return type(os.execute) .. type(os.clock) end", "os.lua");
    // Both type names are joined: "nil" for os.execute and "function" for os.clock, so os is cut
    // down and not removed.
    EXPECT_EQ(ask(*os, "f").asString(), "nilfunction");
    Ref<EditorLua> c = host(
        "function f() return getColorFromHex('FFFFFF'), 0 end\n"
        "function g() return getColorFromHex('0x00FF00') end",
        "colours.lua");
    // Six digits without a prefix get full alpha: 0xFFFFFFFF, which is -1 as a signed 32-bit
    // number. The second return value, 0, is not what the call gives back.
    EXPECT_EQ(ask(*c, "f").asFloat(), -1);
    // With the 0x prefix the digits are taken as written, without added alpha: 0x00FF00 is 255 *
    // 256 = 65280.
    EXPECT_EQ(ask(*c, "g").asFloat(), 65280);
}

TEST_F(EditorLuaTest, CallbacksReadAndWriteTheRunningTestPlay) {
    Ref<EditorPlayState> p = begin(
        chartWith({newDynArray({500.0, 0, 0.0}), newDynArray({700.0, 1, 0.0}), newDynArray({3500.0, 2, 0.0})}));
    ASSERT_TRUE(p);
    // With a spawn time of 2000 ms, the notes at 500 and 700 are on screen by now, while the one
    // at 3500 is still 3400 ms away and waits in unspawnNotes.
    runTo(100);
    ASSERT_EQ(p->notes->get_length(), 2);
    ASSERT_EQ(p->unspawnNotes->length(), 1);
    // These references keep both notes readable after the script has taken them out of the group.
    Ref<Note> first = p->notes->memberAt(0), second = p->notes->memberAt(1);
    // onCreate mixes valid writes with writes to members that do not exist, and sets "done" last,
    // so that flag shows that every line before it was passed.
    Ref<EditorLua> h = host(R"(
function onCreate()
    setProperty('spawnTime', 1500)
    setProperty('noSuchMember', 3)
    setProperty('strumLine.x', 12)
    setProperty('noSuchMember.x', 4)
    setPropertyFromGroup('unspawnNotes', 0, 'multAlpha', 0.25)
    setPropertyFromGroup('keysArray', 0, 1, 90)
    setPropertyFromGroup('playerStrums', 3, 'resetAnim', 2)
    setGraphicSize('strumLine', 100, 20)
    scaleObject('noSuchMember', 2, 2)
    removeFromGroup('notes', 0, true)
    done = true
end
function read()
    return {getProperty('songHits'), getProperty('strumLine.x'), getProperty('noSuchMember.x') == nil,
            getPropertyFromGroup('playerStrums', 2, 'ID'), getPropertyFromGroup('keysArray', 0, 0),
            getPropertyFromGroup('unspawnNotes', 5, 'strumTime') == nil}
end
function removeNext() removeFromGroup('notes', 0) end
)");
    EXPECT_TRUE(h->getBool("done"));  // a member that does not exist changed nothing and stopped nothing
    EXPECT_EQ(p->spawnTime, 1500);
    EXPECT_EQ(p->strumLine->x, 12);
    EXPECT_EQ(p->unspawnNotes->at(0)->multAlpha, 0.25);
    // keysArray holds plain arrays, so the third argument is an index into row 0 here, not a
    // member name.
    EXPECT_EQ((*(*p->keysArray)[0])[1], 90);
    EXPECT_EQ(p->playerStrums->memberAt(3)->resetAnim, 2);
    EXPECT_EQ(p->strumLine->width, 100);
    EXPECT_EQ(p->strumLine->height, 20);
    // Kept alive: only taken out.
    EXPECT_FALSE(p->notes->contains(first));
    EXPECT_TRUE(first->alive && !first->destroyed);
    Dynamic got = ask(*h, "read");
    // The script compares missing values with nil inside the table, because a bare nil would leave
    // a hole in the list. Lua's entry 1 arrives as entry 0.
    ASSERT_EQ(got.length(), 6);
    EXPECT_EQ(got.at(0).asInt(), 0);
    EXPECT_EQ(got.at(1).asInt(), 12);
    EXPECT_TRUE(got.at(2).asBool());
    EXPECT_EQ(got.at(3).asInt(), 2);
    // onCreate replaced only entry 1 of this row, so entry 0 is still the default key.
    EXPECT_EQ(got.at(4).asInt(), FlxKey::A);
    EXPECT_TRUE(got.at(5).asBool());
    // Not kept alive: killed, taken out and destroyed.
    ask(*h, "removeNext");
    // Removing the first note closed the gap, so index 0 now meant the second note.
    EXPECT_FALSE(p->notes->contains(second));
    EXPECT_TRUE(second->destroyed);
    EXPECT_FALSE(second->alive);
}

// A host made on a test play's hub works on that test play, not on the
// running one; once that test play is gone its paths lead nowhere.
TEST_F(EditorLuaTest, AHostWorksOnTheTestPlayOfItsHub) {
    Ref<EditorPlayState> running = begin(chartWith({newDynArray({3500.0, 0, 0.0})}));
    ASSERT_TRUE(running);
    // Made directly and never switched to, so two test plays exist at once and only the hub tells
    // the host which one to use.
    auto other = make<EditorPlayState>(Conductor::songPosition);
    other->spawnTime = 10;
    write("mods/probe.lua",
          "function onCreate() setProperty('spawnTime', getProperty('spawnTime') + 5) end\n"
          "function read() return getProperty('spawnTime') end");
    auto h = make<EditorLua>("mods/probe.lua", Ref<ScriptHub>(&other->hub()));
    // 10 + 5 = 15. Had the host picked the running play, this would still be 10 and the other
    // 2005.
    EXPECT_EQ(other->spawnTime, 15);
    EXPECT_EQ(running->spawnTime, 2000);
    EXPECT_EQ(ask(*h, "read").asInt(), 15);
    // Lets go of the test's reference. The null answer below shows that the host does not keep its
    // test play alive; otherwise it would still read 15.
    other = nullptr;
    EXPECT_TRUE(ask(*h, "read").isNull());
    // Without a hub, the running test play.
    EXPECT_EQ(ask(*host("function read() return getProperty('spawnTime') end", "plain.lua"), "read").asInt(), 2000);
}

TEST_F(EditorLuaTest, AScriptCannotEmptyTheMembersTheTestPlayRunsOn) {
    Ref<EditorPlayState> p = begin(chartWith({newDynArray({1000.0, 0, 0.0})}));
    ASSERT_TRUE(p);
    Dynamic d(p);
    traces.clear();
    for (const char* m : {"notes", "unspawnNotes", "strumLineNotes", "playerStrums", "opponentStrums", "comboGroup",
                          "grpNoteSplashes", "keysArray", "vocals", "strumLine", "scoreTxt", "sectionTxt"}) {
        Dynamic before = d.get(m);
        // Tries both an empty value and one of the wrong type. Each round rewrites probe.lua and
        // runs it at once.
        host(std::string("function onCreate() setProperty('") + m + "', nil) setProperty('" + m + "', 3) end");
        EXPECT_EQ(d.get(m), before) << m;
    }
    EXPECT_TRUE(traced("The test play keeps its member \"notes\""));
    // Plain values still take what they are given.
    host("function onCreate() setProperty('songMisses', nil) setProperty('strumLine.x', nil) end");
    EXPECT_EQ(p->songMisses, 0);
    EXPECT_EQ(p->strumLine->x, 0);
    // Playing on after the refused writes shows that the notes, keys, receptors and score text
    // still work together.
    runTo(1000);
    tap(0);
    EXPECT_EQ(p->songHits, 1);
    EXPECT_EQ(p->scoreTxt->text, "Hits: 1 | Misses: 0");
}

TEST_F(EditorLuaTest, CallsPassFailuresOverSilentlyAndTakeTables) {
    begin(chartWith({}));
    Ref<EditorLua> h = host(R"(
function list() return {1, 'two', true} end
function record() return {name = 'x'} end
function nothing() return nil end
function fails() error('broken') end
function text() return 'yes' end
function fn() return print end
)");
    // Loading a script leaves a trace of its own, so the list is emptied after the host is made;
    // the check for no traces then covers only the calls.
    traces.clear();
    Dynamic list = ask(*h, "list");
    ASSERT_EQ(list.length(), 3);
    EXPECT_EQ(list.at(1).asString(), "two");
    EXPECT_EQ(ask(*h, "record").get("name").asString(), "x");
    // Null means the function ran and returned nil. A function that raises an error, is missing,
    // or returns something that cannot be converted answers Function_Continue instead.
    EXPECT_TRUE(ask(*h, "nothing").isNull());
    EXPECT_EQ(ask(*h, "text").asString(), "yes");
    EXPECT_EQ(ask(*h, "fails"), Dynamic(0));
    EXPECT_EQ(ask(*h, "missing"), Dynamic(0));
    EXPECT_EQ(ask(*h, "fn"), Dynamic(0));
    EXPECT_TRUE(traces.empty());
    // The answer for nothing run is the class's current value.
    Classes::find("editors.EditorLua")->setStatic("Function_Continue", Dynamic(5));
    EXPECT_EQ(ask(*h, "missing"), Dynamic(5));
    EditorLua::Function_Continue = 0;
    EXPECT_TRUE(EditorLua::resultIsAllowed(nullptr, 1) == false);

    // stop closes the state; later calls answer Function_Continue.
    Dynamic d(h);
    EXPECT_FALSE(d.get("lua").isNull());
    d.set("lua", Dynamic());
    EXPECT_TRUE(d.get("lua").isNull());
    EXPECT_EQ(ask(*h, "text"), Dynamic(0));
    // The state is already gone here, so this covers a repeated stop and a read from a closed
    // host.
    h->stop();
    EXPECT_FALSE(h->getBool("anything"));
}

TEST_F(EditorLuaTest, AScriptThatFailsToRunIsReportedByItsHost) {
    begin(chartWith({}));
    traces.clear();
    // The callbacks come after the file has run, so its top level cannot use them.
    Ref<EditorLua> h = host("local hits = getProperty('songHits')\nfunction onCreate() end", "early.lua");
    // The first line fails, so the host keeps no state, and onCreate, defined below that line,
    // never comes into being.
    EXPECT_FALSE(h->get_lua());
    EXPECT_TRUE(traced("Error on .LUA script! "));
    EXPECT_TRUE(traced("attempt to call global 'getProperty'"));
    EXPECT_TRUE(traced("Error on .LUA script!: "));  // the alert, headless
    EXPECT_EQ(ask(*h, "onCreate"), Dynamic(0));
    // The same call inside "onCreate" works.
    Ref<EditorLua> later = host("function onCreate() ok = getProperty('songHits') == 0 end", "later.lua");
    EXPECT_TRUE(later->get_lua());
    EXPECT_TRUE(later->getBool("ok"));
}

TEST_F(EditorLuaTest, TheTestPlayStartsTheChartsNoteTypeScriptsFromTheModsForATenthOfASecond) {
    // Each run adds one to COMBO_X, so the final value counts the scripts that ran.
    const char* mark = "function onCreate() setProperty('COMBO_X', getProperty('COMBO_X') + 1) end";
    write("mods/custom_notetypes/Root Type.lua", mark);
    write("mods/cur/custom_notetypes/Cur Type.lua", mark);
    write("mods/other/custom_notetypes/Other Type.lua", mark);
    // This file and sub/type.lua exist exactly where "../escape" and "sub/type" would lead, so a
    // script that is not run was refused and not merely absent.
    write("mods/escape.lua", mark);
    write("mods/custom_notetypes/sub/type.lua", mark);
    Paths::currentModDirectory = "cur";
    std::vector<DynArray> rows;
    double t = 3000;
    for (const char* type : {"Root Type", "Cur Type", "Other Type", "Root Type", "../escape", "sub/type", "~home",
                             "C:drive", "Unscripted", ""})
        rows.push_back(newDynArray({t += 10, 0, 0.0, type}));
    traces.clear();
    // build() takes a single step. begin() would run through the count-in, and the short-lived
    // script timers would be over before they could be counted.
    Ref<EditorPlayState> p = build(chartWith(rows), 0);
    ASSERT_TRUE(p);
    // 400 + 2: Root Type runs once though two rows use it, and Cur Type once. Other Type lies in a
    // mod that is not the current one.
    EXPECT_EQ(p->COMBO_X, 402);  // each script once, for two types
    EXPECT_TRUE(traced("Lua file loaded succesfully:mods/custom_notetypes/Root Type.lua"));
    EXPECT_TRUE(traced("Lua file loaded succesfully:mods/cur/custom_notetypes/Cur Type.lua"));
    for (const char* refused : {"../escape", "sub/type", "~home", "C:drive"})
        EXPECT_TRUE(traced(std::string("Skipping the script of note type \"") + refused + "\"")) << refused;
    EXPECT_FALSE(traced("Skipping the script of note type \"\""));
    // One timer for each of the two started hosts.
    EXPECT_EQ(FlxTimer::globalManager()->count(), 2);
    step(8);  // past 0.1 s: both hosts are stopped and let go
    EXPECT_EQ(FlxTimer::globalManager()->count(), 0);
}

}  // namespace
