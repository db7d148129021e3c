// Object paths and the reflection callbacks, on a real play state.
#include "LuaFixture.h"

#include "GameOverSubstate.h"
#include "ModchartSprite.h"
#include "ModchartText.h"

#include "flixel/FlxSprite.h"
#include "flixel/text/FlxText.h"

namespace {

// Shared script: run compiles its string with loadstring and calls the chunk at once, so a test
// can issue statements without a script file of its own. assert turns a compile failure into a Lua
// error instead of a call on nil. A value reaches C++ only if the string itself says return.
const char* kRunner = R"(
    function onCreate() luaDebugMode = true end
    function run(code) return assert(loadstring(code))() end
)";

}  // namespace

// Results are compared with the C++ members themselves, and writes are checked on the C++ object,
// so a bridge that kept its own copy of a value would fail here.
TEST_F(LuaTest, PathsReadAndWriteMembersOfThePlayState) {
    Ref<PlayState> p = game();
    auto h = script("mods/paths.lua", kRunner);
    auto run = [&](const std::string& code) { return h->call("run", newDynArray({code})); };

    EXPECT_TRUE(run("return getProperty('boyfriend.x')") == p->singers.boyfriend->x);
    EXPECT_TRUE(run("return setProperty('boyfriend.x', 123)") == true);
    EXPECT_EQ(p->singers.boyfriend->x, 123);
    // The path passes through scale, an object the sprite holds, so the write has to land on that
    // shared point and not on a copy of it.
    run("setProperty('boyfriend.scale.x', 2)");
    EXPECT_EQ(p->singers.boyfriend->scale->x, 2);
    // Scripts use flat names: songScore sits in p->score, boyfriend in p->singers and playerStrums
    // in p->lanes, yet the path names none of these holders.
    EXPECT_TRUE(run("return getProperty('songScore')") == 0);
    run("setProperty('songScore', 12.9)");
    EXPECT_EQ(p->score.songScore, 12);   // an Int member truncates
    run("setProperty('songSpeed', 3)");  // a property write runs the setter
    EXPECT_EQ(p->songSpeed, 3);

    // Member 1 is used next, so the test must stop here if there are fewer than two strums.
    ASSERT_GE(p->lanes.playerStrums->get_length(), 2);
    p->lanes.playerStrums->memberAt(1)->set_alpha(0.25);
    EXPECT_TRUE(run("return getProperty('playerStrums.members[1].alpha')") == 0.25);
    // The suffix may be a word: [first] has to give the same note as index 0.
    EXPECT_TRUE(run("return getProperty('unspawnNotes[first].strumTime')") == p->lanes.unspawnNotes->at(0)->strumTime);
    // The comparison with nil is made in Lua, so run returns true only if the lookup finished and
    // gave nil; a raised error would not produce true.
    EXPECT_TRUE(run("return getProperty('unspawnNotes[99999].strumTime') == nil") == true);

    EXPECT_TRUE(run("return getProperty('noSuchTag.x') == nil") == true);
    // A write that finds no object still returns true, so the return value does not tell a script
    // whether anything changed.
    EXPECT_TRUE(run("return setProperty('noSuchTag.x', 1)") == true);
    EXPECT_TRUE(run("return getProperty('noSuchMember') == nil") == true);
    // Checked last so that it covers the failed lookups above: none of them may write to the log.
    EXPECT_TRUE(debugLines().empty());
}

TEST_F(LuaTest, TagsAndVariablesComeBeforeMembers) {
    Ref<PlayState> p = game();
    auto h = script("mods/tags.lua", kRunner);
    auto run = [&](const std::string& code) { return h->call("run", newDynArray({code})); };

    // The three objects get different coordinates so that the number read back names its source: 5
    // is the sprite tag, 8 the text and 9 the variable.
    auto sprite = make<ModchartSprite>(5, 6);
    auto text = make<ModchartText>(7, 8, "hi");
    auto loose = make<FlxSprite>(9, 10);
    p->hub().modchartSprites->set("boyfriend", sprite);  // a tag hides the member of that name
    p->hub().modchartTexts->set("label", text);
    p->hub().variables->set("extra", Dynamic(loose));
    p->hub().variables->set("notASprite", Dynamic(newDynArray({1, 2})));
    // The character has an x too; getting 5 shows that the tag was asked before the member.
    EXPECT_TRUE(run("return getProperty('boyfriend.x')") == 5);
    EXPECT_TRUE(run("return getProperty('label.y')") == 8);
    EXPECT_TRUE(run("return getProperty('extra.x')") == 9);
    // A tag that is no sprite is read from the root, where the variable wins again.
    EXPECT_TRUE(run("return getProperty('notASprite[1]')") == 2);
    // The second argument decides whether texts are searched. With false nothing else answers to
    // "label", so the result is null; with true the text is found.
    EXPECT_TRUE(JivvinLua::getObjectDirectly("label", false).isNull());
    EXPECT_TRUE(JivvinLua::getObjectDirectly("label", true) == Dynamic(text));
    EXPECT_TRUE(JivvinLua::getTextObject("label") == text);
    // No tag is called scoreTxt, so the lookup falls back to the play state's own member.
    EXPECT_TRUE(JivvinLua::getTextObject("scoreTxt") == p->hud.scoreTxt);
    // The name does resolve, to a sprite tag and a character, but neither is a text, so the answer
    // is null.
    EXPECT_TRUE(JivvinLua::getTextObject("boyfriend") == nullptr);

    // A variable named like a member wins over it on every object a path passes.
    p->hub().modchartSprites->remove("boyfriend");
    p->hub().variables->set("x", 5);
    EXPECT_TRUE(run("return getProperty('dad.x')") == 5);
    // The class read asks the variables as well: the 5 comes from the map and not from
    // ClientPrefs.
    EXPECT_TRUE(run("return getPropertyFromClass('ClientPrefs', 'x')") == 5);
    // noSuchTag resolves to nothing, yet the write has an effect: x is a key of the variables, so
    // its entry goes from 5 to 1.
    run("setProperty('noSuchTag.x', 1)");
    EXPECT_TRUE(p->hub().variables->get("x") == 1);
    // A null entry does not hide a plain member, but does start an indexed one.
    p->score.songScore = 5;
    // The key exists but holds null. The plain read passes over it and gives the member's 5, while
    // the indexed read below takes the null as its list and ends in nil, although the play state
    // has an unspawnNotes list.
    p->hub().variables->set("songScore", Dynamic());
    EXPECT_TRUE(run("return getProperty('songScore')") == 5);
    p->hub().variables->set("unspawnNotes", Dynamic());
    EXPECT_TRUE(run("return getProperty('unspawnNotes[0]') == nil") == true);
}

TEST_F(LuaTest, IndexSuffixesWriteIntoLists) {
    game();
    auto h = script("mods/lists.lua", kRunner);
    auto run = [&](const std::string& code) { return h->call("run", newDynArray({code})); };
    // arrowHSV is a static and would carry the test's list into later tests, so the current one is
    // kept here and put back on the last line.
    auto saved = ClientPrefs::arrowHSV;
    ClientPrefs::arrowHSV = newArray<Array<int>>({newArray<int>({0, 0, 0}), newArray<int>({0, 0, 0})});
    // Suffixes apply from left to right: [1] picks the second row and [2] its third number,
    // turning {0, 0, 0} into {0, 0, 50}.
    run("setPropertyFromClass('ClientPrefs', 'arrowHSV[1][2]', 50)");
    EXPECT_EQ(ClientPrefs::arrowHSV->at(1)->at(2), 50);
    EXPECT_TRUE(run("return getPropertyFromClass('ClientPrefs', 'arrowHSV[1][2]')") == 50);
    // One past the end appends; farther writes are dropped.
    run("setPropertyFromClass('ClientPrefs', 'arrowHSV[0][3]', 7)");
    // Row 0 had three numbers, so index 3 equals its length and appends, giving 4.
    EXPECT_EQ(ClientPrefs::arrowHSV->at(0)->length(), 4);
    // The index is far beyond the length of 4. The row must keep its size and not be padded up to
    // that index.
    run("setPropertyFromClass('ClientPrefs', 'arrowHSV[0][100000000]', 7)");
    EXPECT_EQ(ClientPrefs::arrowHSV->at(0)->length(), 4);
    // With no object to write into, the call gives null back instead of failing.
    EXPECT_TRUE(JivvinLua::setVarInArray(Dynamic(), "a[0]", 1).isNull());
    ClientPrefs::arrowHSV = saved;
}

// Group callbacks accept engine groups such as playerStrums and plain lists such as unspawnNotes.
// The two differ in what they report for a missing element and in what removal does to the
// element.
TEST_F(LuaTest, GroupCallbacks) {
    Ref<PlayState> p = game();
    auto h = script("mods/groups.lua", kRunner);
    auto run = [&](const std::string& code) { return h->call("run", newDynArray({code})); };

    // Indexes count from 0 and strums stand in lane order, so index 2 is the strum of lane 2.
    EXPECT_TRUE(run("return getPropertyFromGroup('playerStrums', 2, 'noteData')") == 2);
    run("setPropertyFromGroup('playerStrums', 0, 'alpha', 0.5)");
    EXPECT_EQ(p->lanes.playerStrums->memberAt(0)->alpha, 0.5);
    // The field may itself be a path, followed from the group member.
    EXPECT_TRUE(run("return getPropertyFromGroup('playerStrums', 0, 'scale.x')") ==
                p->lanes.playerStrums->memberAt(0)->scale->x);
    EXPECT_TRUE(run("return getPropertyFromGroup('unspawnNotes', 0, 'strumTime')") ==
                p->lanes.unspawnNotes->at(0)->strumTime);
    // A whole-number field indexes into a list element.
    EXPECT_TRUE(run("return getPropertyFromGroup('keysArray', 0, 1)") == p->keys.keysArray->at(0)->at(1));
    // Missing members: an engine group says nothing, a list reports.
    EXPECT_TRUE(run("return getPropertyFromGroup('notes', 999, 'alpha') == nil") == true);
    // Checked before the list is tried, so the report that follows can only come from the list.
    EXPECT_TRUE(debugLines().empty());
    EXPECT_TRUE(run("return getPropertyFromGroup('unspawnNotes', 999, 'alpha') == nil") == true);
    EXPECT_EQ(debugLines(), std::vector<std::string>{"Object #999 from group: unspawnNotes doesn't exist!"});
    // Reading a missing list element is reported, but writing to one, or to an unknown group, is
    // silent: the log stays at one line.
    run("setPropertyFromGroup('unspawnNotes', 999, 'alpha', 1)");
    run("setPropertyFromGroup('noGroup', 0, 'alpha', 1)");
    EXPECT_EQ(debugLines().size(), 1u);
    // Maps answer the last part by key; the chain reads plain members.
    EXPECT_TRUE(h->getGroupStuff(Dynamic(p), "variables.x").isNull());
    p->hub().variables->set("x", 3);
    EXPECT_TRUE(h->getGroupStuff(Dynamic(p), "variables.x") == 3);
    // The variable x is 3 by now, yet the scale's own x is returned. Unlike getProperty paths,
    // this chain does not let variables win over members.
    EXPECT_TRUE(h->getGroupStuff(Dynamic(p), "boyfriend.scale.x") == p->singers.boyfriend->scale->x);
    // The path part "4" is text while the keys are ints, so the lookup has to convert it to find
    // the entry.
    auto byNumber = newMap<int, std::string>();
    byNumber->set(4, "four");
    p->hub().variables->set("numbers", Dynamic(byNumber));
    EXPECT_TRUE(h->getGroupStuff(Dynamic(p), "variables.numbers.4").isNull());  // a map member is not walked into
    EXPECT_TRUE(h->getGroupStuff(Dynamic(byNumber), "4") == "four");
    h->setGroupStuff(Dynamic(p), "boyfriend.scale.y", 3);
    EXPECT_EQ(p->singers.boyfriend->scale->y, 3);

    // removeFromGroup: a list loses the element only; an engine group kills and destroys it.
    Ref<Note> first = p->lanes.unspawnNotes->at(0);
    // Taken before the script removes anything. The Ref above keeps the note readable once the
    // list has let go of it.
    int before = p->lanes.unspawnNotes->length();
    run("removeFromGroup('unspawnNotes', 0)");
    EXPECT_EQ(p->lanes.unspawnNotes->length(), before - 1);
    EXPECT_TRUE(first->alive);
    EXPECT_FALSE(first->destroyed);
    // Removal from the list did not destroy the note, so the test does it itself.
    first->destroy();
    Ref<StrumNote> kept = p->lanes.playerStrums->memberAt(0);
    // The third argument true takes the strum out of the group but leaves it alive; without it the
    // strum is killed and destroyed, as the next removal shows.
    run("removeFromGroup('playerStrums', 0, true)");
    EXPECT_EQ(p->lanes.playerStrums->indexOf(kept), -1);
    EXPECT_TRUE(kept->alive && !kept->destroyed);
    // The group closed the gap, so index 0 now holds the strum that stood behind the removed one.
    Ref<StrumNote> gone = p->lanes.playerStrums->memberAt(0);
    run("removeFromGroup('playerStrums', 0)");
    EXPECT_FALSE(gone->alive);
    EXPECT_TRUE(gone->destroyed);
    // Two of the four strums are gone. get_length counts slots, so a removal that left a null slot
    // behind would still show 4.
    EXPECT_EQ(p->lanes.playerStrums->get_length(), 2);
    // No check follows these two calls; an index past the end and an unknown group just have to
    // return.
    run("removeFromGroup('playerStrums', 50)");
    run("removeFromGroup('nothing', 0)");
}

TEST_F(LuaTest, ClassCallbacks) {
    game();
    auto h = script("mods/classes.lua", kRunner);
    auto run = [&](const std::string& code) { return h->call("run", newDynArray({code})); };
    EXPECT_TRUE(run("return getPropertyFromClass('flixel.FlxG', 'width')") == 1280);
    EXPECT_TRUE(run("return setPropertyFromClass('ClientPrefs', 'downScroll', true)") == true);
    EXPECT_TRUE(ClientPrefs::downScroll);
    EXPECT_TRUE(run("return getPropertyFromClass('ClientPrefs', 'downScroll')") == true);
    // The path starts at a static of the class, so a script can reach the running play state
    // through PlayState.instance.
    EXPECT_TRUE(run("return getPropertyFromClass('PlayState', 'instance.boyfriend.curCharacter')") ==
                PlayState::instance->singers.boyfriend->curCharacter);
    EXPECT_TRUE(run("return getPropertyFromClass('NoSuchClass', 'x') == nil") == true);
    // As with object paths, writes to an unknown class or static return true, so the result is no
    // proof that something was stored.
    EXPECT_TRUE(run("return setPropertyFromClass('NoSuchClass', 'x', 1)") == true);
    EXPECT_TRUE(run("return setPropertyFromClass('ClientPrefs', 'noSuchStatic', 1)") == true);
    EXPECT_TRUE(run("return getPropertyFromClass('ClientPrefs', 'noSuchStatic') == nil") == true);
}

TEST_F(LuaTest, DrawOrderCallbacks) {
    Ref<PlayState> p = game();
    auto h = script("mods/order.lua", kRunner);
    auto run = [&](const std::string& code) { return h->call("run", newDynArray({code})); };
    // The position in members is the draw order: lower indexes are drawn first, that is, further
    // back.
    int bfAt = p->members->indexOf(p->singers.boyfriendGroup);
    EXPECT_TRUE(run("return getObjectOrder('boyfriendGroup')") == bfAt);
    auto sprite = make<ModchartSprite>();
    p->hub().modchartSprites->set("thing", sprite);
    EXPECT_TRUE(run("return getObjectOrder('thing')") == -1);  // not a member yet
    EXPECT_TRUE(debugLines().empty());
    // The sprite is in no group yet, so setting its order has to insert it; for boyfriendGroup
    // below the same call moves an existing member.
    run("setObjectOrder('thing', 1)");
    EXPECT_EQ(p->members->indexOf(sprite), 1);
    EXPECT_TRUE(run("return getObjectOrder('thing')") == 1);
    run("setObjectOrder('boyfriendGroup', 0)");
    EXPECT_EQ(p->members->indexOf(p->singers.boyfriendGroup), 0);
    EXPECT_TRUE(run("return getObjectOrder('boyfriend.scale')") == -1);  // a point is no engine object
    // The -1 is the same as for a known object that is not a member; only the log line tells the
    // two cases apart.
    EXPECT_EQ(debugLines(), std::vector<std::string>{"Object boyfriend.scale doesn't exist!"});
    run("setObjectOrder('nothing', 0)");
    // The newest line comes first, so front() is this report and the one about boyfriend.scale
    // lies behind it.
    EXPECT_EQ(debugLines().front(), "Object nothing doesn't exist!");
}

TEST_F(LuaTest, TheRootIsTheDeathScreenWhileThePlayerIsDead) {
    const ClassInfo* over = Classes::find("GameOverSubstate");
    if (!over || !over->hasStatic("instance")) GTEST_SKIP() << "the death screen has no instance yet";
    Ref<PlayState> p = game();
    auto h = script("mods/dead.lua", kRunner);
    auto screen = make<GameOverSubstate>();
    // A marker value: reading it back through a bare path shows that the path started at the death
    // screen.
    Dynamic(screen).set("stageSuffix", "-only-here");
    // No death is played. The static and the isDead flag are set by hand, and both are undone
    // below, after which the root has to be the play state again.
    over->setStatic("instance", Dynamic(screen));
    p->flow.isDead = true;
    EXPECT_TRUE(JivvinLua::getInstance() == Dynamic(screen));
    EXPECT_TRUE(h->call("run", newDynArray({"return getProperty('stageSuffix')"})) == Dynamic("-only-here"));
    p->flow.isDead = false;
    over->setStatic("instance", Dynamic());
    EXPECT_TRUE(JivvinLua::getInstance() == Dynamic(p));
}

TEST_F(LuaTest, StaticPathFunctionsByName) {
    Ref<PlayState> p = game();
    // The functions are fetched by name from the class, so this also checks that they are
    // registered for reflection.
    Dynamic cls(Classes::find("JivvinLua"));
    ASSERT_TRUE(cls.isClass());
    Dynamic parts = newDynArray({"boyfriend", "scale", "x"});
    // Given only the parts, the walk stops one short and returns the holder of the last one:
    // boyfriend, scale, x gives the scale point. With false as third argument it goes to the end
    // and gives the value of x.
    Dynamic scale = cls.get("getPropertyLoopThingWhatever")({parts});
    EXPECT_TRUE(scale == Dynamic(p->singers.boyfriend->scale));
    EXPECT_TRUE(cls.get("getPropertyLoopThingWhatever")({parts, true, false}) == p->singers.boyfriend->scale->x);
    EXPECT_TRUE(cls.get("getVarInArray")({Dynamic(p), "songSpeed"}) == p->songSpeed);
    cls.get("setVarInArray")({Dynamic(p), "health", 1.5});
    EXPECT_EQ(p->health, 1.5);
    // One matching class is enough: the character is no FlxText but is a FlxSprite. An empty list
    // matches nothing.
    EXPECT_TRUE(cls.get("isOfTypes")({Dynamic(p->singers.boyfriend),
                                      Dynamic(newDynArray({Dynamic(&FlxText::staticClass()),
                                                           Dynamic(&FlxSprite::staticClass())}))}) == true);
    EXPECT_TRUE(cls.get("isOfTypes")({Dynamic(p->singers.boyfriend), Dynamic(newDynArray())}) == false);
    EXPECT_TRUE(cls.get("getInstance")({}) == Dynamic(p));
    EXPECT_TRUE(cls.get("Function_Stop") == 1);
    // Result codes are plain statics: scripts compare against what they hold now.
    cls.set("Function_Stop", "halt");
    // The host is created after the static changed, so its Function_Stop global starts out as
    // "halt".
    auto h = script("mods/codes.lua", "function f() return Function_Stop end");
    EXPECT_TRUE(h->call("f", newDynArray()) == "halt");
}

// The lists and groups the play state walks every frame cannot be taken from
// it: such a write ends the script function, the member stays and the song
// plays on.
TEST_F(LuaTest, WritesThatWouldTakeAwayTheSongsListsAreRefused) {
    Ref<PlayState> p = game();
    auto h = script("mods/paths.lua", kRunner);
    auto run = [&](const std::string& code) { return h->call("run", newDynArray({code})); };
    // The Refs are kept to compare identity afterwards: the members must be the same objects, not
    // merely non-null ones.
    auto notes = p->lanes.notes;
    auto unspawned = p->lanes.unspawnNotes;
    auto hosts = p->hub().luaArray;
    auto members = p->members;

    for (const char* code :
         {"setProperty('notes', nil)", "setProperty('unspawnNotes', 0)", "setProperty('luaArray', 'scripts')",
          "setProperty('members', nil)", "setPropertyFromClass('PlayState', 'instance.notes', false)"}) {
        SCOPED_TRACE(code);
        // Had the write let the function go on, the result would be 'went on'. Function_Continue
        // is what the caller gets for a function that ended early.
        EXPECT_TRUE(run(std::string(code) + " return 'went on'") == JivvinLua::Function_Continue);
    }
    // Here the failure stays inside runHaxeCode: the Lua function goes on and returns its text,
    // yet the list is unchanged all the same.
    EXPECT_TRUE(run("runHaxeCode('game.unspawnNotes = null') return 'went on'") == "went on");
    EXPECT_EQ(p->lanes.notes, notes);
    EXPECT_EQ(p->lanes.unspawnNotes, unspawned);
    EXPECT_EQ(p->hub().luaArray, hosts);
    EXPECT_EQ(p->members, members);
    ASSERT_FALSE(debugLines().empty());
    EXPECT_NE(debugLines()[0].find("Invalid value for field:unspawnNotes"), std::string::npos) << debugLines()[0];

    // At 60 frames a second this is five seconds of walking the kept lists. A position above 0
    // means that the song got past its countdown.
    for (int i = 0; i < 300; ++i) step();
    EXPECT_GT(Conductor::songPosition, 0);
}
