// Scripts inside a played song: which hosts the play state starts and when,
// the events they receive with their arguments and order, the vetoes, the
// globals the play state keeps current, the on-screen log, custom substates,
// and a stack that stays balanced over a whole song.
#include "LuaFixture.h"

#include "GameOverSubstate.h"
#include "HealthIcon.h"
#include "PauseSubState.h"
#include "PlayerSettings.h"

#include "flixel/FlxSprite.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/sound/FlxSound.h"
#include "haxe/Json.h"
#include "platform/InputInjector.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <sstream>

namespace {

// The callbacks logger writes a handler for. An event missing from this list is not recorded, and
// a test counting it would find zero. The order has no meaning.
const char* const kEvents[] = {"onCreate",
                               "onCreatePost",
                               "onDestroy",
                               "eventEarlyTrigger",
                               "onStartCountdown",
                               "onCountdownStarted",
                               "onCountdownTick",
                               "onSongStart",
                               "onUpdate",
                               "onUpdatePost",
                               "onStepHit",
                               "onBeatHit",
                               "onSectionHit",
                               "onMoveCamera",
                               "onSpawnNote",
                               "goodNoteHit",
                               "opponentNoteHit",
                               "noteMiss",
                               "noteMissPress",
                               "onGhostTap",
                               "onKeyPress",
                               "onKeyRelease",
                               "onRecalculateRating",
                               "onUpdateScore",
                               "onEvent",
                               "onPause",
                               "onResume",
                               "onGameOver",
                               "onGameOverStart",
                               "onGameOverConfirm",
                               "onEndSong",
                               "onNextDialogue",
                               "onSkipDialogue",
                               "onCustomSubstateCreate",
                               "onCustomSubstateCreatePost",
                               "onCustomSubstateUpdate",
                               "onCustomSubstateUpdatePost",
                               "onCustomSubstateDestroy",
                               "onTweenCompleted",
                               "onTimerCompleted",
                               "onSoundFinished"};

// A script that logs every event as "name(arg,arg)"; `answers` maps event
// names to the Lua expression the handler returns.
std::string logger(const std::map<std::string, std::string>& answers = {}, const std::string& extra = "") {
    // Builds Lua source in three parts: the recording helpers, one handler per event, then extra.
    // As extra comes last, it can define globals the answers use, add functions or replace a
    // handler.
    std::ostringstream s;
    // Numbers are printed with six significant digits, so a frame of 1/60 reads 0.0166667 and a
    // whole number has no decimals; nil becomes "nil". record counts its arguments with
    // select('#'), which includes trailing nils, so an event sent with a nil last argument still
    // shows it. The helpers record and text are local, while log, dump and clearLog are globals.
    s << "log = {}\n"
         "local function text(v) if type(v) == 'number' then return string.format('%.6g', v) end return tostring(v) "
         "end\n"
         "local function record(name, ...)\n"
         "  local out = {}\n"
         "  for i = 1, select('#', ...) do out[i] = text((select(i, ...))) end\n"
         "  log[#log + 1] = name .. '(' .. table.concat(out, ',') .. ')'\n"
         "end\n"
         "function dump() return table.concat(log, '\\n') end\n"
         "function clearLog() log = {} end\n";
    for (const char* e : kEvents) {
        auto it = answers.find(e);
        // The handler takes varargs, so an entry shows exactly as many arguments as were sent. The
        // name onPause gives: function onPause(...) record('onPause', ...) end.
        s << "function " << e << "(...) record('" << e << "', ...)";
        // The answer is an expression evaluated on each call, not when the script loads. A test
        // can therefore name a global such as pauseAnswer and change it midway.
        if (it != answers.end()) s << " return " << it->second;
        s << " end\n";
    }
    s << extra;
    return s.str();
}

// Fetches the log as one string through the script's dump and splits it at line ends. An empty log
// gives an empty list. Reading does not clear the log; a test calls clearLog when it needs a fresh
// start.
std::vector<std::string> logOf(const Ref<JivvinLua>& h) {
    std::vector<std::string> out;
    std::istringstream in(h->call("dump", newDynArray()).str());
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

// The entries without the per-frame ones.
std::vector<std::string> withoutFrames(const std::vector<std::string>& log) {
    // The opening bracket belongs to each prefix: without it onUpdateScore entries would be
    // dropped too. rfind from position 0 can only match at the start, which makes it a starts-with
    // test.
    std::vector<std::string> out;
    for (const auto& l : log)
        if (l.rfind("onUpdate(", 0) != 0 && l.rfind("onUpdatePost(", 0) != 0) out.push_back(l);
    return out;
}

// Matches the start of an entry, so the caller sets the precision: "onGameOver(" counts that event
// with whatever arguments but not onGameOverStart, while "onEvent(Hey!,BF,0.6)" also fixes the
// arguments.
int countOf(const std::vector<std::string>& log, const std::string& prefix) {
    return static_cast<int>(
        std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

// Unlike countOf this compares the whole entry, arguments included. It gives the first match at or
// after from, or -1.
int indexOf(const std::vector<std::string>& log, const std::string& entry, int from = 0) {
    for (int i = from; i < static_cast<int>(log.size()); ++i)
        if (log[static_cast<size_t>(i)] == entry) return i;
    return -1;
}

// Hosts stand in the order they were started, so the index selects a script by its start position.
Ref<JivvinLua> hostAt(const Ref<PlayState>& p, int i) { return p->hub().luaArray->at(i); }

Dynamic global(const Ref<JivvinLua>& h, const char* name) {
    lua_State* L = h->state();
    lua_getglobal(L, name);
    // A global the bridge cannot convert comes back as the text "<other>", which keeps it apart
    // from one that is unset and reads as null.
    Dynamic out = JivvinLua::resultIsAllowed(L, -1) ? JivvinLua::getResult(L, -1) : Dynamic("<other>");
    // lua_getglobal pushed one value. It has to come off again, or the tests that expect a stack
    // size of 0 would see it.
    lua_pop(L, 1);
    return out;
}

// The tutorial chart with one chart event and one typed note added.
Dynamic tutorialWithExtras() {
    Dynamic song = Song::loadFromJson("tutorial", "tutorial");
    // An event entry is a time followed by a list of [name, value 1, value 2] rows: here a single
    // "Hey!" with BF and 0.6 at time 0.
    auto event = newDynArray({Dynamic(0), Dynamic(newDynArray({Dynamic(newDynArray({"Hey!", "BF", "0.6"}))}))});
    song.set("events", Dynamic(newDynArray({Dynamic(event)})));
    Dynamic notes = song.get("notes").at(1).get("sectionNotes");
    // asArray gives access to the list inside the song, so the push below changes the chart itself
    // and nothing has to be stored back.
    if (auto* list = notes.asArray()) {
        Dynamic first = list->getDyn(0);
        // A note row is time, lane, length and type. The new note is placed 10 ms after the
        // section's first one, so if that were at 4800, this one would be at 4810, in lane 1,
        // without a sustain.
        list->pushDyn(Dynamic(newDynArray({first.at(0).asFloat() + 10, 1, 0, "Typed"})));
    }
    return song;
}

}  // namespace

// A character file without "healthicon" keeps no icon name: the health bar
// shows the icon's default, and a change to it later shows the face.
TEST_F(LuaTest, ACharacterWithoutAnIconNameShowsTheDefaultIcon) {
    // Starting from the shipped character and taking one key out leaves the missing icon name as
    // the only difference.
    std::ifstream in("assets/characters/dad.json");
    std::string dad((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Dynamic file = Json::parse(dad, "dad.json");
    file.asAnon()->remove("healthicon");
    write("mods/characters/faceless.json", Json::stringify(file));
    Dynamic song = chart("tutorial");
    song.set("player2", "faceless");
    Ref<PlayState> ps = start(song);
    // Stops the test if another character was loaded in its place, since the icon checks below
    // would then say nothing about the file.
    ASSERT_EQ(ps->singers.dad->curCharacter, "faceless");
    EXPECT_TRUE(Dynamic(ps->singers.dad).get("healthIcon").isNull());
    EXPECT_EQ(ps->hud.iconP2->getCharacter(), "bf");
    ASSERT_TRUE(ps->hud.iconP2->graphic);
    EXPECT_NE(ps->hud.iconP2->graphic->key.find("icons/icon-bf.png"), std::string::npos);
    // A second file with the same content gives the event another character to change to, and
    // curCharacter can then prove that the change took place.
    write("mods/characters/faceless-too.json", Json::stringify(file));
    ps->triggerEventNote("Change Character", "dad", "faceless-too");
    ASSERT_EQ(ps->singers.dad->curCharacter, "faceless-too");
    ASSERT_TRUE(ps->hud.iconP2->graphic);
    // The two moments differ on purpose: on building the state the icon keeps its default bf,
    // while the later change ends at the face.
    EXPECT_NE(ps->hud.iconP2->graphic->key.find("icons/icon-face.png"), std::string::npos);
}

// A pause track chosen by a script while the state is built is the one preloaded.
TEST_F(LuaTest, APauseTrackSetWhileBuildingIsPreloaded) {
    // Files in mods/scripts run their onCreate while the state is being built, early enough to
    // influence what is preloaded.
    write("mods/scripts/pause.lua",
          "function onCreate() setPropertyFromClass('PauseSubState', 'songName', 'breakfast') end\n");
    Ref<PlayState> ps = start(chart("tutorial"));
    // The lookup below needs the key to be there. The value stored under it is the kind of asset,
    // here "music".
    ASSERT_TRUE(ps->precacheList->exists("breakfast"));
    EXPECT_EQ(ps->precacheList->get("breakfast"), "music");
    EXPECT_FALSE(ps->precacheList->exists("tea-time")) << "the setting's track is not needed";
    // songName is a static and would otherwise choose the pause track in later tests too.
    PauseSubState::songName = Dynamic();
}

TEST_F(LuaTest, HooksCombineTheAnswersOfEveryScript) {
    Ref<PlayState> p = game();
    // With nobody to ask, the result is the continue code, 0.
    EXPECT_TRUE(p->callOnLuas("hook", newDynArray()) == 0);  // no scripts
    // One round: every entry of answers becomes a script whose hook returns that Lua expression,
    // and called is the number of those scripts the round should reach.
    struct Case {
        std::vector<std::string> answers;
        bool ignoreStops;
        Dynamic result;
        int called;
    };
    // 0 means continue, 1 stop, and 2 ends the round for the scripts behind it. Continue, nil and
    // an error leave the result as it was; any other answer replaces it, so 0, 1, 3 gives 3. With
    // stops respected, 1, 2, 1 ends at the second script and keeps the 1 already given, while a
    // leading 2 leaves 0 after a single call. With ignoreStops all scripts run, and 2 counts as an
    // ordinary answer when it comes last.
    const Case cases[] = {
        {{"1", "0"}, true, 1, 2},
        {{"0", "1", "3"}, true, 3, 3},
        {{"1", "2", "1"}, false, 1, 2},
        {{"1", "2", "1"}, true, 1, 3},
        {{"1", "2"}, true, 2, 2},
        {{"nil", "'text'", "nil"}, true, "text", 3},
        {{"error('x')", "nil"}, true, 0, 2},
        {{"2", "1"}, false, 0, 1},
    };
    // Not reset between cases, so each script gets a file name of its own.
    int n = 0;
    for (const Case& c : cases) {
        // A hook goes to every host in the list, so the scripts of the previous case have to leave
        // first.
        p->hub().luaArray->clear();
        std::string label;
        for (const auto& a : c.answers) label += a + " ";
        SCOPED_TRACE(label + (c.ignoreStops ? "(stops ignored)" : ""));
        for (const auto& a : c.answers)
            script("mods/combine" + std::to_string(n++) + ".lua",
                   "calls = 0\nfunction hook() calls = calls + 1; return " + a + " end");
        EXPECT_TRUE(p->callOnLuas("hook", newDynArray(), c.ignoreStops) == c.result);
        int called = 0;
        // Adds one for a script called exactly once. A script called twice would count as not
        // called, so the total also catches double calls.
        for (int i = 0; i < p->hub().luaArray->length(); ++i) called += global(hostAt(p, i), "calls") == 1;
        EXPECT_EQ(called, c.called);
    }
    // An excluded script is not called.
    p->hub().luaArray->clear();
    auto a = script("mods/exA.lua", "function hook() return 1 end");
    auto b = script("mods/exB.lua", "function hook() return 5 end");
    // Scripts are excluded by their name, the path. Without the exclusion B's 5, being the later
    // answer, would be the result.
    EXPECT_TRUE(p->callOnLuas("hook", newDynArray(), true, newDynArray({"mods/exB.lua"})) == 1);
    // With every script excluded, the result is the same as with no scripts at all.
    EXPECT_TRUE(p->callOnLuas("hook", newDynArray(), true, newDynArray({"mods/exA.lua", "mods/exB.lua"})) == 0);
    // Result codes are compared by their current value.
    JivvinLua::Function_Continue = 5;
    // Both scripts are still loaded. Since 5 is now the continue code, B's 5 no longer replaces
    // anything and A's 1 remains; with the old code the result would be 5.
    EXPECT_TRUE(p->callOnLuas("hook", newDynArray()) == 1);
}

TEST_F(LuaTest, ThePlayStateStartsItsScriptsWhileItIsBuilt) {
    Paths::currentModDirectory = "current";
    // The list is a static shared by all tests; it is kept here and put back as soon as the state
    // has been built.
    Array<std::string> savedGlobal = Paths::globalMods;
    Paths::globalMods = newArray<std::string>({"globalA", "globalB"});
    // Each script notes what it can read at the moment of its own onCreate, which makes the build
    // order visible afterwards. early appends the name, so an event announced twice would read
    // Hey!Hey!.
    const std::string probe = R"(
        function onCreate()
            sawBoyfriend = getProperty('boyfriend.curCharacter')
            sawNotes = getProperty('unspawnNotes.length')
            sawScore = getProperty('scoreTxt.text')
        end
        function onCreatePost() post = true end
        function eventEarlyTrigger(name) early = (early or '') .. name end
    )";
    // The from global marks the copy. shared.lua exists in globalA, globalB and the root folder,
    // and only one of the three may run.
    write("mods/globalA/scripts/shared.lua", "from = 'globalA'" + probe);
    write("mods/globalB/scripts/shared.lua", "from = 'globalB'" + probe);
    write("mods/globalB/scripts/b.lua", "from = 'globalB'" + probe);
    write("mods/current/scripts/c.lua", "from = 'current'" + probe);
    write("mods/scripts/root.lua", "from = 'root'" + probe);
    write("mods/scripts/shared.lua", "from = 'root'" + probe);
    // Only .lua files count as scripts, so this one must not show up among the hosts.
    write("mods/scripts/notes.txt", "not a script");
    write("mods/stages/stage.lua", probe);
    write("mods/characters/bf.lua", probe);
    write("mods/characters/gf.lua", probe);
    write("mods/custom_notetypes/Typed.lua", probe);
    write("mods/custom_events/Hey!.lua", probe);
    write("mods/data/tutorial/song.lua", probe);
    Ref<PlayState> p = start(tutorialWithExtras());
    Paths::globalMods = savedGlobal;

    std::vector<std::string> names;
    for (int i = 0; i < p->hub().luaArray->length(); ++i) names.push_back(hostAt(p, i)->scriptName);
    // The script folders come first: the last global mod, the current mod, then the root, with b
    // before shared inside a folder. Next come the stage, the girlfriend, the player, the note
    // type, the event and the song's own folder. The opponent has no entry because no script was
    // written for it.
    const std::vector<std::string> expected = {"mods/globalB/scripts/b.lua",
                                               "mods/globalB/scripts/shared.lua",
                                               "mods/current/scripts/c.lua",
                                               "mods/scripts/root.lua",
                                               "mods/stages/stage.lua",
                                               "mods/characters/gf.lua",
                                               "mods/characters/bf.lua",
                                               "mods/custom_notetypes/Typed.lua",
                                               "mods/custom_events/Hey!.lua",
                                               "mods/data/tutorial/song.lua",
                                               "assets/data/tutorial/dialogue.lua"};
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(global(hostAt(p, 1), "from") == "globalB");  // the last global mod hides the others

    // What each script saw in its onCreate: characters exist from the character
    // scripts on, notes and texts only for the song's own scripts.
    for (int i = 0; i < p->hub().luaArray->length() - 1; ++i) {  // the last is the song's dialogue script
        SCOPED_TRACE(names[static_cast<size_t>(i)]);
        Ref<JivvinLua> h = hostAt(p, i);
        // Indexes 0 to 3 are the script folders, 4 the stage and 5 the girlfriend. The player's
        // own script, index 6, is the first that can read the boyfriend.
        bool beforeSingers = i < 6;  // the girlfriend's script runs before the player exists
        EXPECT_EQ(global(h, "sawBoyfriend").isNull(), beforeSingers);
        // Only index 9, the song's own script, starts after the score text has been made.
        EXPECT_EQ(global(h, "sawScore").isNull(), i < 9);
        // onCreatePost is sent once all scripts are in place, so even the last one started hears
        // it.
        EXPECT_TRUE(global(h, "post") == true);
        // Only scripts started before the chart was read could move its events.
        EXPECT_TRUE(global(h, "early") == (i < 7 ? Dynamic("Hey!") : Dynamic()));
    }
    EXPECT_TRUE(global(hostAt(p, 9), "sawNotes").asInt() > 0);
}

TEST_F(LuaTest, EveryEventReachesTheScriptsInItsOrderDuringAPlayedSong) {
    // Botplay hits the notes without any input, so the song can run to its end.
    setting("botplay", true);
    write("mods/scripts/log.lua", logger());
    write("mods/scripts/second.lua", logger());
    Ref<PlayState> p = start(tutorialWithExtras());
    Ref<JivvinLua> h = hostAt(p, 0);
    Ref<JivvinLua> second = hostAt(p, 1);

    std::vector<std::string> start = logOf(h);
    // The min matters for a short log: resize to a larger size would append empty strings and blur
    // the comparison.
    start.resize(std::min<size_t>(start.size(), 8));  // the first frame ran in the same step
    // Building the state includes the start of the countdown, so onStartCountdown and
    // onCountdownStarted come before onCreatePost.
    const std::vector<std::string> opening = {
        "onCreate()",           "eventEarlyTrigger(Hey!)", "onMoveCamera(dad)",    "onStartCountdown()",
        "onCountdownStarted()", "onRecalculateRating()",   "onUpdateScore(false)", "onCreatePost()"};
    EXPECT_EQ(start, opening);

    // At most 120 seconds of 60 frames each; the loop ends as soon as another state has taken
    // over.
    for (int i = 0; i < 60 * 120 && FlxG::state.get() == p.get(); ++i) step();
    // p still holds the old play state, so its address cannot be reused and the pointer comparison
    // is reliable.
    ASSERT_NE(FlxG::state.get(), p.get()) << "the song did not end";
    // The Lua state is closed by now and the log can no longer be asked for. What remains to check
    // is the host object, kept by its Ref: the last function it called.
    EXPECT_EQ(h->lastCalledFunction, "onDestroy");
    EXPECT_EQ(h->lua, nullptr);
    EXPECT_EQ(second->lastCalledFunction, "onDestroy");
}

TEST_F(LuaTest, SongEventsArriveWithTheirArguments) {
    setting("botplay", true);
    ClientPrefs::cameraMovement = false;  // no camera hold from hits: every section aims
    // Stopping onEndSong keeps the play state, and with it the Lua state, so the log can still be
    // read after the song is over.
    write("mods/scripts/log.lua", logger({{"onEndSong", "Function_Stop"}}));
    Ref<PlayState> p = start(tutorialWithExtras());
    Ref<JivvinLua> h = hostAt(p, 0);
    for (int i = 0; i < 60 * 120 && !p->flow.endingSong; ++i) step();
    ASSERT_TRUE(p->flow.endingSong);
    // Gives a state change time to happen, so that the next check would notice it.
    step(5);
    EXPECT_EQ(FlxG::state.get(), p.get());  // the veto kept the song from leaving

    std::vector<std::string> all = logOf(h);
    // Two views of the same log: all has the frame entries, log does not. A position found in one
    // does not fit the other.
    std::vector<std::string> log = withoutFrames(all);
    EXPECT_EQ(h->stackSize(), 0);

    // Frames: every frame brackets its work between onUpdate and onUpdatePost.
    EXPECT_GT(countOf(all, "onUpdate("), 100);
    // Equal counts mean that no frame was left halfway, without its closing event.
    EXPECT_EQ(countOf(all, "onUpdate("), countOf(all, "onUpdatePost("));
    // The first frame follows onCreatePost directly, and its argument is the frame time of 1/60
    // second.
    EXPECT_EQ(all[static_cast<size_t>(indexOf(all, "onCreatePost()") + 1)].rfind("onUpdate(0.0166667)", 0), 0u);

    // The countdown ticks, then the song starts.
    int t0 = indexOf(log, "onCountdownTick(0)");
    ASSERT_GE(t0, 0);
    // Without the frame entries the five ticks are neighbours: if tick 0 is entry 9, ticks 1 to 4
    // are entries 10 to 13.
    for (int t = 1; t < 5; ++t) EXPECT_EQ(indexOf(log, "onCountdownTick(" + std::to_string(t) + ")"), t0 + t) << t;
    int songStart = indexOf(log, "onSongStart()");
    EXPECT_GT(songStart, t0 + 4);
    EXPECT_EQ(countOf(log, "onSongStart("), 1);

    // Clock: a step that is a beat sends onBeatHit first; a new section sends
    // onMoveCamera and onSectionHit after both.
    int beat4 = indexOf(log, "onBeatHit()");
    ASSERT_GE(beat4, 0);
    EXPECT_EQ(log[static_cast<size_t>(beat4 + 1)], "onStepHit()");
    int section = indexOf(log, "onSectionHit()");
    ASSERT_GE(section, 2);
    // Read backwards from the first section: camera, step, beat. A script handling onSectionHit
    // can therefore rely on the camera having been aimed already.
    EXPECT_EQ(log[static_cast<size_t>(section - 1)].rfind("onMoveCamera(", 0), 0u);
    EXPECT_EQ(log[static_cast<size_t>(section - 2)], "onStepHit()");
    EXPECT_EQ(log[static_cast<size_t>(section - 3)], "onBeatHit()");
    // A beat has four steps. The 8 allows for incomplete beats at both ends: with 10 beats there
    // must be more than 32 steps.
    EXPECT_GT(countOf(log, "onStepHit("), 4 * countOf(log, "onBeatHit(") - 8);
    // One aim while building, one per section hit whose section exists.
    EXPECT_NEAR(countOf(log, "onSectionHit("), countOf(log, "onMoveCamera("), 1);
    // Every aim names one of the two singers; a third name would make the sums differ.
    EXPECT_EQ(countOf(log, "onMoveCamera(dad)") + countOf(log, "onMoveCamera(boyfriend)"),
              countOf(log, "onMoveCamera("));

    // Notes: spawned, hit by both sides with (index, lane, type, sustain).
    EXPECT_GT(countOf(log, "onSpawnNote("), 10);
    EXPECT_GT(countOf(log, "goodNoteHit("), 5);
    EXPECT_GT(countOf(log, "opponentNoteHit("), 5);
    // Botplay plays the player's side as well, so no note may go by unhit.
    EXPECT_EQ(countOf(log, "noteMiss("), 0);
    bool typed = false;
    for (const auto& l : log) {
        if (l.rfind("goodNoteHit(", 0) == 0 || l.rfind("opponentNoteHit(", 0) == 0) {
            std::string args = l.substr(l.find('(') + 1);
            std::vector<std::string> parts;
            // Drops the closing bracket and splits at the commas: goodNoteHit(3,1,Typed,false)
            // gives 3, 1, Typed and false. An empty type still counts as a part, because getline
            // returns the empty text between two commas.
            std::stringstream ss(args.substr(0, args.size() - 1));
            for (std::string part; std::getline(ss, part, ',');) parts.push_back(part);
            ASSERT_EQ(parts.size(), 4u) << l;
            EXPECT_GE(std::stoi(parts[0]), 0);
            EXPECT_TRUE(parts[1] >= "0" && parts[1] <= "3") << l;
            EXPECT_TRUE(parts[3] == "true" || parts[3] == "false") << l;
            // The type of the added note must arrive in a hit event, whichever side the note
            // belongs to.
            typed = typed || parts[2] == "Typed";
        }
    }
    EXPECT_TRUE(typed);

    // The chart event, then the song end.
    EXPECT_EQ(countOf(log, "onEvent(Hey!,BF,0.6)"), 1);
    // The event is sent once even though it was vetoed and the state went on running for five
    // frames.
    EXPECT_EQ(countOf(log, "onEndSong()"), 1);
}

TEST_F(LuaTest, LaneKeysAndMissesReachTheScripts) {
    // With ghost tapping off, a press that meets no note is punished as a miss, which brings in
    // the rating events and noteMissPress.
    ClientPrefs::ghostTapping = false;
    // Controls live in a global: reset clears what an earlier test may have left before init sets
    // them up again.
    PlayerSettings::reset();
    PlayerSettings::init();
    write("mods/scripts/log.lua", logger());
    Dynamic song = chart("tutorial");
    Ref<PlayState> p = start(song);
    Ref<JivvinLua> h = hostAt(p, 0);
    // Runs through the countdown, for ten seconds at most, because the presses are to be judged
    // during the song.
    for (int i = 0; i < 600 && p->flow.startingSong; ++i) step();
    step(5);
    h->call("clearLog", newDynArray());
    // A press where no note is: a ghost tap that counts as a miss, then the press.
    p->KillNotes();
    // keysArray has one list of keys per lane; this is the first key bound to lane 2.
    int key = p->keys.keysArray->at(2)->at(0);
    // Down and up are fed in separate frames so that the state sees a press in one and a release
    // in the next.
    InputInjector::keyDown(key);
    step();
    InputInjector::keyUp(key);
    step();
    std::vector<std::string> log = withoutFrames(logOf(h));
    const std::vector<std::string> expected = {"onGhostTap(2)",    "onRecalculateRating()", "onUpdateScore(true)",
                                               "noteMissPress(2)", "onKeyPress(2)",         "onKeyRelease(2)"};
    std::vector<std::string> keys;
    // Keeps only the entries expected for a press. Beats or steps falling into the same frames do
    // not disturb the check, but a wrong order or a repeated entry still does.
    for (const auto& l : log)
        if (std::find(expected.begin(), expected.end(), l) != expected.end()) keys.push_back(l);
    EXPECT_EQ(keys, expected);

    // A player note that passes is a miss, after its rating update.
    h->call("clearLog", newDynArray());
    // The note lies 400 ms behind the music, too late to be hit. It goes straight into the group
    // that KillNotes emptied, which is why the miss reports index 0, and its lane is 1.
    auto n = make<Note>(FlxG::sound->music->get_time() - 400, 1, nullptr, false);
    n->mustPress = true;
    p->lanes.notes->add(n);
    step(3);
    log = withoutFrames(logOf(h));
    int miss = indexOf(log, "noteMiss(0,1,nil,false)");
    // A note without a type may be logged as nil or as an empty text; either form is accepted.
    if (miss < 0) miss = indexOf(log, "noteMiss(0,1,,false)");
    // The entry before the miss is read next, so index 0 would not be enough.
    ASSERT_GE(miss, 1) << (log.empty() ? "" : log[0]);
    EXPECT_EQ(log[static_cast<size_t>(miss - 1)], "onUpdateScore(true)");
    PlayerSettings::reset();
}

TEST_F(LuaTest, VetoesOfTheFiveStopRespectingEvents) {
    // Script a decides and b only listens, so b's log shows what gets past a's answers. The
    // countdown answer depends on a global: Function_Stop while stopCountdown is true, nil once it
    // is false.
    write("mods/scripts/a.lua", logger({{"onStartCountdown", "stopCountdown and Function_Stop or nil"},
                                        {"onRecalculateRating", "Function_Stop"},
                                        {"onGameOver", "gameOverAnswer"}},
                                       "stopCountdown = true\n"));
    write("mods/scripts/b.lua", logger());
    Ref<PlayState> p = game();
    Ref<JivvinLua> a = hostAt(p, 0), b = hostAt(p, 1);
    // The countdown was already asked for while the state was built, and the veto held it back
    // there.
    EXPECT_FALSE(p->countdown.startedCountdown);
    // The strums are created when the countdown starts, so until then there are none and their
    // position globals read 0.
    EXPECT_EQ(p->lanes.strumLineNotes->get_length(), 0);
    EXPECT_TRUE(global(a, "startedCountdown") == false);
    EXPECT_TRUE(global(b, "defaultPlayerStrumX0") == 0);
    // Half a second of frames: the state does not start the countdown by itself later on.
    step(30);
    EXPECT_FALSE(p->countdown.startedCountdown);
    p->startCountdown();  // asks again, and is stopped again
    EXPECT_FALSE(p->countdown.startedCountdown);
    // Writes the script's global from outside, so the next onStartCountdown gets nil as its answer
    // and passes.
    a->set("stopCountdown", false);
    p->startCountdown();
    EXPECT_TRUE(p->countdown.startedCountdown);
    EXPECT_TRUE(global(b, "startedCountdown") == true);
    // The globals take their values from the strums just created, so they must equal the positions
    // of these objects.
    EXPECT_TRUE(global(b, "defaultPlayerStrumX0") == p->lanes.playerStrums->memberAt(0)->x);
    EXPECT_TRUE(global(b, "defaultOpponentStrumY3") == p->lanes.opponentStrums->memberAt(3)->y);
    // Started: the hook is sent again but changes nothing.
    int asked = countOf(logOf(b), "onStartCountdown(");
    p->startCountdown();
    EXPECT_EQ(countOf(logOf(b), "onStartCountdown("), asked + 1);

    // onRecalculateRating: the rating stays, the score text and globals follow.
    p->score.ratingName = "kept";
    // Three hits of three played would lead to a new rating name if the rating were computed, so
    // "kept" surviving shows that the veto worked.
    p->score.totalPlayed = 3;
    p->score.totalNotesHit = 3;
    p->score.songScore = 700;
    p->RecalculateRating();
    EXPECT_EQ(p->score.ratingName, "kept");
    EXPECT_TRUE(global(b, "ratingName") == "kept");
    EXPECT_TRUE(global(b, "score") == 700);

    // onGameOver: Function_Stop cancels the death; Function_StopLua from the
    // first script keeps the second from hearing it, and the death happens.
    a->set("gameOverAnswer", JivvinLua::Function_Stop);
    // The check is called directly, without a frame in between, so each answer of script a is
    // tested by exactly one death check.
    p->health = 0;
    EXPECT_FALSE(p->doDeathCheck());
    EXPECT_FALSE(p->flow.isDead);
    // Function_Stop cancels the death but does not end the round, so b is still told.
    EXPECT_EQ(countOf(logOf(b), "onGameOver("), 1);
    a->set("gameOverAnswer", JivvinLua::Function_StopLua);
    EXPECT_TRUE(p->doDeathCheck());
    // Still 1 from the first check: b was not asked the second time, while a has now been asked
    // twice.
    EXPECT_EQ(countOf(logOf(b), "onGameOver("), 1);
    EXPECT_EQ(countOf(logOf(a), "onGameOver("), 2);
}

TEST_F(LuaTest, GlobalsAreRefreshedAtTheirPoints) {
    setting("botplay", true);
    // Each handler compares the global a script sees with the live property at the moment the
    // event arrives, so a global refreshed only after the event would be caught. Mismatches are
    // collected as name:global~=live, and report joins them, giving an empty text if all agreed.
    write("mods/scripts/check.lua", R"(
        bad = {}
        local function expect(what, a, b) if a ~= b then bad[#bad + 1] = what .. ':' .. tostring(a) .. '~=' .. tostring(b) end end
        function onStepHit() expect('curStep', curStep, getProperty('curStep')) end
        function onBeatHit() expect('curBeat', curBeat, getProperty('curBeat')) end
        function onSectionHit()
            expect('curSection', curSection, getProperty('curSection'))
            expect('mustHit', mustHitSection, getPropertyFromClass('PlayState', 'SONG.notes[' .. curSection .. '].mustHitSection'))
            sections = (sections or 0) + 1
        end
        function onRecalculateRating()
            expect('score', score, getProperty('songScore'))
            expect('hits', hits, getProperty('songHits'))
        end
        function onUpdatePost()
            expect('cameraX', cameraX, getProperty('camFollowPos.x'))
            expect('botPlay', botPlay, getProperty('cpuControlled'))
            expect('curDecStep', curDecStep, getProperty('curDecStep'))
        end
        function onSongStart() expect('songLength', songLength, getProperty('songLength')); started = true end
        function onCreate() sectionAtCreate = tostring(curSection) end
        function report() return table.concat(bad, ' ') end
    )");
    Ref<PlayState> p = start(chart("fresh"));
    Ref<JivvinLua> h = hostAt(p, 0);
    // The script stores tostring(curSection), so the text "nil" means that the global did not
    // exist yet when onCreate ran.
    EXPECT_TRUE(global(h, "sectionAtCreate") == "nil");
    // 40 seconds of frames, enough to pass through several sections.
    for (int i = 0; i < 60 * 40; ++i) step();
    EXPECT_TRUE(h->call("report", newDynArray()) == "") << h->call("report", newDynArray()).toString();
    // Guards against an empty report that only means the handlers never ran: the song must have
    // started and more than three sections must have been seen.
    EXPECT_TRUE(global(h, "started") == true);
    EXPECT_GT(global(h, "sections").asInt(), 3);
    // The BPM change of the chart reaches the tempo globals.
    EXPECT_TRUE(global(h, "curBpm") == Conductor::bpm);
    EXPECT_TRUE(global(h, "crochet") == Conductor::crochet);

    // A script added mid-song starts from the creation values.
    write("mods/late.lua", "");
    // Built by hand from an empty file, so whatever it has in its globals was put there by the
    // creation of the host.
    auto late = make<JivvinLua>("mods/late.lua");
    p->hub().luaArray->push(late);
    for (const char* name :
         {"curBeat", "curStep", "score", "misses", "hits", "rating", "cameraX", "cameraY", "defaultPlayerStrumX0"})
        EXPECT_TRUE(global(late, name) == 0) << name;
    // The countdown of this song is long over, yet a new host starts with false. songLength is the
    // exception among these globals and already has a real value.
    EXPECT_TRUE(global(late, "startedCountdown") == false);
    EXPECT_TRUE(global(late, "songLength").asFloat() > 0);
}

TEST_F(LuaTest, TheScriptLogKeepsThirtyFiveLinesThatFade) {
    Ref<PlayState> p = game();
    for (int i = 0; i < 40; ++i) p->hub().addTextToDebug("line " + std::to_string(i), FlxColor(0xFFFF0000u));
    auto& lines = p->hub().luaDebugGroup->members->items;
    ASSERT_EQ(lines.size(), 35u);
    for (size_t i = 0; i < lines.size(); ++i) {
        auto* line = dynamic_cast<DebugLuaText*>(lines[i].get());
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text, "line " + std::to_string(39 - i));
        // Lines are stacked 20 pixels apart from y 10 downwards, so the oldest one kept stands at
        // 10 + 20 * 34 = 690.
        EXPECT_EQ(line->y, 10 + 20.0 * static_cast<double>(i));
        EXPECT_EQ(static_cast<uint32_t>(line->color), 0xFFFF0000u);
    }
    EXPECT_EQ(p->members->indexOf(p->hub().luaDebugGroup) >= 0, true);
    ASSERT_EQ(p->hub().luaDebugGroup->cameras->length(), 1);
    EXPECT_EQ(p->hub().luaDebugGroup->cameras->at(0), p->cams.camOther);
    // Lines fade with the play state's frames.
    step(60 * 5 + 30);
    auto* newest = dynamic_cast<DebugLuaText*>(lines[0].get());
    // After 330 frames, 5.5 seconds, half of the opacity is left, and 60 frames later none. The
    // line fades during its sixth second.
    EXPECT_NEAR(newest->alpha, 0.5, 0.02);
    step(60);
    EXPECT_EQ(newest->alpha, 0);
    // Faded lines are not removed by time; they stay in the group until newer ones push them out.
    EXPECT_EQ(p->hub().luaDebugGroup->members->length(), 35);
}

TEST_F(LuaTest, CustomSubstatesSendTheirLifeToTheScripts) {
    // extra adds run to the logging handlers, so the same script can open and close substates and
    // record what it hears.
    write("mods/scripts/sub.lua", logger({}, R"(
        function run(code) return assert(loadstring(code))() end
    )"));
    Ref<PlayState> p = game();
    Ref<JivvinLua> h = hostAt(p, 0);
    // The name is a static with this value until the first custom substate is opened.
    EXPECT_EQ(CustomSubstate::name, "unnamed");
    for (int i = 0; i < 600 && p->flow.startingSong; ++i) step();
    h->call("clearLog", newDynArray());

    // Opened without pausing: the song goes on; closing right away finds nothing yet.
    EXPECT_TRUE(h->call("run", newDynArray({"openCustomSubstate('menu'); return closeCustomSubstate()"})) == false);
    // The substate opens at the next update, not inside the call. The time is taken now to show
    // that the music moves on behind the open substate.
    double before = FlxG::sound->music->get_time();
    step(3);
    EXPECT_GT(FlxG::sound->music->get_time(), before);
    ASSERT_TRUE(CustomSubstate::instance);
    EXPECT_EQ(p->subState.get(), CustomSubstate::instance.get());
    std::vector<std::string> log;
    // Beats and frames of the running song fill the log as well, so only the custom substate
    // events are kept.
    for (const auto& l : logOf(h))
        if (l.rfind("onCustom", 0) == 0) log.push_back(l);
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], "onCustomSubstateCreate(menu)");
    EXPECT_EQ(log[1], "onCustomSubstateCreatePost(menu)");
    // Compared as a prefix because the digits behind 0.016666 depend on rounding.
    EXPECT_EQ(log[2].rfind("onCustomSubstateUpdate(menu,0.016666", 0), 0u);
    EXPECT_EQ(log[3].rfind("onCustomSubstateUpdatePost(menu,0.016666", 0), 0u);
    EXPECT_EQ(countOf(log, "onCustomSubstateCreate("), 1);

    // A second one replaces it; the replaced one's destroy already carries the new name.
    h->call("clearLog", newDynArray());
    h->call("run", newDynArray({"openCustomSubstate('second')"}));
    step();
    log.clear();
    for (const auto& l : logOf(h))
        if (l.rfind("onCustom", 0) == 0) log.push_back(l);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "onCustomSubstateDestroy(second)");
    EXPECT_EQ(log[1], "onCustomSubstateCreate(second)");

    // Closing: true, the substate goes at the next update with its destroy event.
    EXPECT_TRUE(h->call("run", newDynArray({"return closeCustomSubstate()"})) == true);
    // instance is cleared inside the call, while the substate itself stays until the next step.
    EXPECT_FALSE(CustomSubstate::instance);
    step();
    EXPECT_FALSE(p->subState);
    // Two in all: the first menu's destroy, logged under the newer name, and the one of the
    // substate just closed.
    EXPECT_EQ(countOf(logOf(h), "onCustomSubstateDestroy(second)"), 2);
    EXPECT_TRUE(h->call("run", newDynArray({"return closeCustomSubstate()"})) == false);

    // Pausing: music and vocals stop at once.
    h->call("run", newDynArray({"openCustomSubstate('paused', true)"}));
    // Checked before any step, so the pause must take effect within the call itself, ahead of the
    // substate's opening.
    EXPECT_TRUE(p->flow.paused);
    // With persistentUpdate off, the play state is not updated while a substate is open.
    EXPECT_FALSE(p->persistentUpdate);
    EXPECT_FALSE(FlxG::sound->music->get_playing());
    step();
    ASSERT_TRUE(CustomSubstate::instance);

    // A substate that replaced it is never closed by closeCustomSubstate.
    auto other = make<MusicBeatSubstate>();
    // Opens an ordinary substate over the custom one. The custom one has to clear instance on its
    // way out, so that closeCustomSubstate finds nothing and leaves the newcomer open.
    p->openSubState(other);
    step();
    EXPECT_FALSE(CustomSubstate::instance);
    EXPECT_TRUE(h->call("run", newDynArray({"return closeCustomSubstate()"})) == false);
    step();
    EXPECT_EQ(p->subState.get(), other.get());
}

TEST_F(LuaTest, TheStackStaysBalancedOverAWholeSong) {
    setting("botplay", true);
    // The handlers cover the ways a call can end: no value, a table, a raised error and a text.
    // Each must leave nothing behind on the stack.
    write("mods/scripts/busy.lua", R"(
        function onUpdate(e) local x = getProperty('boyfriend.x'); setProperty('boyfriend.x', x) end
        function onUpdatePost(e) return {1, 2, 3} end
        function onBeatHit() error('beat') end
        function onStepHit() return 'step' end
        function goodNoteHit(i, d, t, s) local n = getPropertyFromGroup('notes', i, 'strumTime') end
    )");
    // This script has no handlers at all, so it shows that sending an event to a script without
    // the function leaves the stack as it was.
    write("mods/scripts/idle.lua", "x = 1");
    Ref<PlayState> p = start(chart("tutorial"));
    std::vector<Ref<JivvinLua>> hosts{hostAt(p, 0), hostAt(p, 1)};
    int frames = 0;
    for (; frames < 60 * 120 && !p->flow.endingSong; ++frames) {
        step();
        // Checked every ten seconds of the song, so a failure tells roughly when the stack began
        // to grow, and not only that it did.
        if (frames % 600 == 0) {
            for (const auto& h : hosts) ASSERT_EQ(h->stackSize(), 0) << frames;
        }
    }
    EXPECT_TRUE(p->flow.endingSong);
    for (const auto& h : hosts) EXPECT_EQ(h->stackSize(), 0);
}

// A note hook a script defines only mid-song gets its arguments from then
// on: each note's place in the group, whatever the frames before did.
TEST_F(LuaTest, NoteHooksDefinedMidSongGetTheNotesPlace) {
    setting("botplay", true);
    // Functions written inside onBeatHit without local become globals, so the hooks appear at beat
    // 8 and are defined only once. check looks up the note at the index it was given and compares
    // its lane: an index that is off by one usually leads to a note in another lane and is counted
    // as wrong.
    write("mods/scripts/late.lua", R"(
        hits, spawns, wrong = 0, 0, 0
        local function check(i, d)
            if getPropertyFromGroup('notes', i, 'noteData') % 4 ~= d then wrong = wrong + 1 end
        end
        function onBeatHit()
            if curBeat == 8 and goodNoteHit == nil then
                function goodNoteHit(i, d, t, s) hits = hits + 1; check(i, d) end
                function opponentNoteHit(i, d, t, s) hits = hits + 1; check(i, d) end
                function onSpawnNote(i, d, t, s) spawns = spawns + 1; check(i, d) end
            end
        end
        function report() return hits .. ',' .. spawns .. ',' .. wrong end
    )");
    Ref<PlayState> p = start(chart("tutorial"));
    Ref<JivvinLua> late;
    // Other hosts, such as the song's dialogue script, are in the list too, so the script is found
    // by its name.
    for (const auto& h : p->hub().luaArray->items)
        if (h && h->scriptName.find("late.lua") != std::string::npos) late = h;
    ASSERT_TRUE(late);
    for (int frames = 0; frames < 60 * 40 && !p->flow.endingSong; ++frames) step();
    std::string report = late->call("report", newDynArray()).asString();
    // wrong starts at -1 so that it can only become 0 through a successful parse.
    int hits = 0, spawns = 0, wrong = -1;
    ASSERT_EQ(std::sscanf(report.c_str(), "%d,%d,%d", &hits, &spawns, &wrong), 3) << report;
    // Zero wrong places mean something only if the hooks really ran, so both kinds must have been
    // called several times.
    EXPECT_GT(hits, 5);
    EXPECT_GT(spawns, 5);
    EXPECT_EQ(wrong, 0);
}

TEST_F(LuaTest, ScriptKeysFromChartsStayInTheContentFolders) {
    Dynamic song = Song::loadFromJson("tutorial", "tutorial");
    Dynamic notes = song.get("notes").at(1).get("sectionNotes");
    // The note type becomes part of a script path, as in mods/custom_notetypes/Typed.lua. This one
    // would climb out of that folder, so it has to be turned down.
    notes.asArray()->pushDyn(Dynamic(newDynArray({1000, 1, 0, "../../escape"})));
    Ref<PlayState> p = start(song);
    // The refusal must have left a line before its text can be examined.
    ASSERT_FALSE(p->hub().luaDebugGroup->members->empty());
    auto* line = dynamic_cast<DebugLuaText*>(p->hub().luaDebugGroup->members->at(0).get());
    ASSERT_NE(line, nullptr);
    EXPECT_NE(line->text.find("refused"), std::string::npos) << line->text;
    EXPECT_EQ(static_cast<uint32_t>(line->color), 0xFFFF0000u);
    // Nothing but the song's own dialogue script runs.
    ASSERT_EQ(p->hub().luaArray->length(), 1);
    EXPECT_EQ(hostAt(p, 0)->scriptName, "assets/data/tutorial/dialogue.lua");
}

// The scripts a song starts are content files: a link out of mods/ and assets/,
// a FIFO or a folder in their place is refused with a red line and passed
// over (the base copy, if any, runs), and the song starts without waiting.
TEST_F(LuaTest, ScriptFilesTheSongStartsMustBeContentFiles) {
    namespace fs = std::filesystem;
    Paths::currentModDirectory = "current";
    // If one of the links below were followed, this script would become a host and appear in the
    // list of names.
    write("outside/evil.lua", "escaped = true");
    write("mods/scripts/fine.lua", "function onCreate() end");
    // The root copy of the stage script: the current mod offers a link in its place, and once that
    // is refused this file runs instead.
    write("mods/stages/stage.lua", "fromRoot = true");
    fs::create_directories("mods/current/stages");
    fs::create_directories("mods/current/custom_events");
    fs::create_directories("mods/data/tutorial");
    fs::create_symlink(fs::absolute("outside/evil.lua"), "mods/scripts/linked.lua");
    fs::create_symlink(fs::absolute("outside/evil.lua"), "mods/data/tutorial/linked.lua");
    fs::create_symlink(fs::absolute("outside/evil.lua"), "mods/current/stages/stage.lua");
    // The target does not exist. A dangling link must be reported like the others and not be
    // treated as if no file were there.
    fs::create_symlink(fs::absolute("outside/gone.lua"), "mods/current/custom_events/Hey!.lua");
    // A folder that carries the name of a script.
    fs::create_directories("mods/custom_notetypes/Typed.lua");
    // Opening a FIFO for reading waits until something writes to it, so a loader that tried would
    // hang the song's start. wasRead tells later whether it was touched.
    WatchedFifo scriptsFifo("mods/current/scripts/pipe.lua");
    WatchedFifo characterFifo("mods/current/characters/bf.lua");
    ASSERT_TRUE(scriptsFifo.made() && characterFifo.made());
    Ref<PlayState> p = start(tutorialWithExtras());

    std::vector<std::string> names;
    for (int i = 0; i < p->hub().luaArray->length(); ++i) names.push_back(hostAt(p, i)->scriptName);
    const std::vector<std::string> expected = {"mods/scripts/fine.lua", "mods/stages/stage.lua",
                                               "assets/data/tutorial/dialogue.lua"};
    EXPECT_EQ(names, expected);
    EXPECT_FALSE(scriptsFifo.wasRead());
    EXPECT_FALSE(characterFifo.wasRead());
    std::vector<std::string> refused;
    for (const Ref<FlxBasic>& b : p->hub().luaDebugGroup->members->items)
        if (auto* line = dynamic_cast<DebugLuaText*>(b.get())) {
            EXPECT_EQ(static_cast<uint32_t>(line->color), 0xFFFF0000u) << line->text;
            refused.push_back(line->text);
        }
    for (const char* file :
         {"mods/current/scripts/pipe.lua", "mods/scripts/linked.lua", "mods/current/stages/stage.lua",
          "mods/current/characters/bf.lua", "mods/custom_notetypes/Typed.lua", "mods/current/custom_events/Hey!.lua",
          "mods/data/tutorial/linked.lua"}) {
        // Only the part up to the colon is compared; the reason behind it may differ between a
        // link, a FIFO and a folder.
        std::string start = std::string("Script path \"") + file + "\" refused: ";
        // Exactly one line per file, so a path that is tried twice must not be reported twice.
        EXPECT_EQ(
            std::count_if(refused.begin(), refused.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; }),
            1)
            << file;
    }
    // Seven files, seven lines: no other script was refused.
    EXPECT_EQ(refused.size(), 7u);
}

TEST_F(LuaTest, BridgeHelpers) {
    Ref<PlayState> p = game();
    // Tagged objects: sprites over texts over variables; non-sprites count as none.
    auto sprite = make<ModchartSprite>();
    auto text = make<ModchartText>();
    p->hub().modchartSprites->set("both", sprite);
    p->hub().modchartTexts->set("both", text);
    p->hub().modchartTexts->set("textOnly", text);
    p->hub().variables->set("textOnly", Dynamic(sprite));
    p->hub().variables->set("plain", 3);
    EXPECT_EQ(p->hub().getLuaObject("both"), sprite);
    // The tag exists as a text and as a variable. The text wins, and with false as second argument
    // texts are skipped and the variable's sprite is returned.
    EXPECT_EQ(p->hub().getLuaObject("textOnly"), Ref<FlxSprite>(text));
    EXPECT_EQ(p->hub().getLuaObject("textOnly", false), sprite);
    // The variable exists but holds a number, which gives the same null as an unknown tag.
    EXPECT_EQ(p->hub().getLuaObject("plain"), nullptr);
    EXPECT_EQ(p->hub().getLuaObject("none"), nullptr);

    // Controls by name.
    PlayerSettings::reset();
    PlayerSettings::init();
    // No key is down, so a real control gives false. An unknown name gives false as well, so the
    // answer does not tell the two apart.
    EXPECT_FALSE(p->hub().getControl("NOTE_LEFT_P"));
    EXPECT_FALSE(p->hub().getControl("noSuchControl"));
    PlayerSettings::reset();

    // Shaders: the current mod's folder; only a fragment file is fine; names stay in the folder.
    Paths::currentModDirectory = "shadermod";
    write("mods/shadermod/shaders/glow.frag", "void main() { gl_FragColor = vec4(1.0); }");
    // This file exists, so the refusal of "../secret" below comes from the name and not from a
    // missing file.
    write("mods/secret.frag", "secret");
    EXPECT_TRUE(p->hub().initLuaShader("glow"));
    // Sources are kept by shader name: entry 0 is the fragment source, and entry 1 is null because
    // only the fragment file was written.
    DynArray stored = p->hub().runtimeShaders->get("glow");
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->at(0) == "void main() { gl_FragColor = vec4(1.0); }");
    EXPECT_TRUE(stored->at(1).isNull());
    // With the file gone, the next call can only succeed from what was stored before.
    std::filesystem::remove("mods/shadermod/shaders/glow.frag");
    EXPECT_TRUE(p->hub().initLuaShader("glow"));  // already loaded
    EXPECT_FALSE(p->hub().initLuaShader("../secret"));
    EXPECT_FALSE(p->hub().initLuaShader("missing"));
    EXPECT_TRUE(p->hub().createRuntimeShader("glow"));
    ClientPrefs::shaders = false;
    // With shaders switched off the answer is false even for a shader that is already loaded,
    // while createRuntimeShader still has to give back an object.
    EXPECT_FALSE(p->hub().initLuaShader("glow"));
    EXPECT_TRUE(p->hub().createRuntimeShader("glow"));

    // Preloaded characters: once per name, none for a girlfriend on a stage without one.
    write("mods/characters/dad.lua", "function onCreate() end");
    // Hosts may exist already, so the checks below are relative to this count.
    int scripts = p->hub().luaArray->length();
    // The second argument picks the singer: 1 the opponent, 0 the player, 2 the girlfriend. The
    // repeated call must add neither a character nor a script.
    p->addCharacterToList("dad", 1);
    p->addCharacterToList("dad", 1);
    EXPECT_EQ(p->singers.dadMap->size(), 1);
    EXPECT_EQ(p->hub().luaArray->length(), scripts + 1);
    Ref<Character> dad = p->singers.dadMap->get("dad");
    // Close to zero but not zero, since Flixel skips drawing a sprite whose alpha is 0.
    EXPECT_DOUBLE_EQ(dad->alpha, 0.00001);
    EXPECT_GE(p->singers.dadGroup->group->indexOf(dad), 0);
    p->hub().startCharacterLua("dad");
    EXPECT_EQ(p->hub().luaArray->length(), scripts + 1);
    // A name without a script file adds no host.
    p->hub().startCharacterLua("nobody");
    EXPECT_EQ(p->hub().luaArray->length(), scripts + 1);
    p->addCharacterToList("bf", 0);
    EXPECT_EQ(p->singers.boyfriendMap->size(), 1);
    Ref<Character> gf = p->singers.gf;
    // Stands for a stage without a girlfriend. The member is put back afterwards because the play
    // state is still in use.
    p->singers.gf = nullptr;
    p->addCharacterToList("gf", 2);
    EXPECT_EQ(p->singers.gfMap->size(), 0);
    p->singers.gf = gf;
    // 7 is none of the three kinds; the call just has to return.
    p->addCharacterToList("gf", 7);

    // Draw order helpers.
    auto behind = make<FlxSprite>();
    // The new sprite takes the group's place and the group moves up by one: if the group was at
    // 12, the sprite is at 12 and the group at 13.
    int bf = p->members->indexOf(p->singers.boyfriendGroup);
    p->addBehindBF(behind);
    EXPECT_EQ(p->members->indexOf(behind), bf);
    EXPECT_EQ(p->members->indexOf(p->singers.boyfriendGroup), bf + 1);
    auto behindDad = make<FlxSprite>();
    p->addBehindDad(behindDad);
    // The sprite must stand directly before the opponent's group, with nothing in between.
    EXPECT_EQ(p->members->indexOf(behindDad) + 1, p->members->indexOf(p->singers.dadGroup));
}

TEST_F(LuaTest, PauseAndDeathEvents) {
    PlayerSettings::reset();
    PlayerSettings::init();
    write("mods/scripts/a.lua", logger({{"onPause", "pauseAnswer"}},
                                       "pauseAnswer = 1  -- Function_Stop (globals come after the main chunk)\n"));
    write("mods/scripts/b.lua", logger());
    Ref<PlayState> p = game();
    Ref<JivvinLua> a = hostAt(p, 0), b = hostAt(p, 1);
    for (int i = 0; i < 600 && p->flow.startingSong; ++i) step();
    // Press and release are fed in separate frames, so every call counts as a new key press.
    auto pressPause = [&] {
        InputInjector::keyDown(FlxKey::ENTER);
        step();
        InputInjector::keyUp(FlxKey::ENTER);
        step();
    };
    // The first script's Function_Stop is not replaced by the second's nothing.
    pressPause();
    // Script b is still asked after a's Function_Stop, but its empty answer does not undo the
    // veto.
    EXPECT_EQ(countOf(logOf(b), "onPause()"), 1);
    EXPECT_FALSE(p->flow.paused);
    EXPECT_FALSE(p->subState);
    // A null answer no longer stops the event, so the same key press now opens the menu.
    a->set("pauseAnswer", Dynamic());
    pressPause();
    EXPECT_TRUE(p->flow.paused);
    ASSERT_TRUE(p->subState);
    // Leaving the pause menu resumes, then tells the scripts.
    p->subState->close();
    // close only requests the end; the substate goes, and the song resumes, within this step.
    step();
    EXPECT_FALSE(p->flow.paused);
    EXPECT_EQ(countOf(logOf(b), "onResume()"), 1);

    // Death: the death screen is the root of paths and runs the frame events.
    b->call("clearLog", newDynArray());
    // No direct death check here: the frames themselves have to notice the empty health.
    p->health = 0;
    step(3);
    ASSERT_TRUE(p->flow.isDead);
    ASSERT_TRUE(GameOverSubstate::instance);
    std::vector<std::string> log = logOf(b);
    EXPECT_EQ(countOf(log, "onGameOver()"), 1);
    EXPECT_EQ(countOf(log, "onGameOverStart()"), 1);
    EXPECT_TRUE(global(b, "inGameOver") == true);
    int after = indexOf(log, "onGameOverStart()");
    // Only the part from onGameOverStart on is counted, because earlier onUpdate entries may come
    // from the play state. Those after it show the death screen sending frame events.
    EXPECT_GT(countOf(std::vector<std::string>(log.begin() + after, log.end()), "onUpdate("), 0);
    EXPECT_TRUE(JivvinLua::getInstance() == Dynamic(GameOverSubstate::instance));
    b->call("clearLog", newDynArray());
    InputInjector::keyDown(FlxKey::ENTER);
    step();
    InputInjector::keyUp(FlxKey::ENTER);
    step();
    // The argument true says that the player chose to retry, which the ENTER press above did.
    EXPECT_EQ(countOf(logOf(b), "onGameOverConfirm(true)"), 1);
    PlayerSettings::reset();
}

TEST_F(LuaTest, TweenTimerAndSoundEventsReachEveryScript) {
    // Both tweens last 0.1 seconds and the timer fires twice at 0.05, so all are done well within
    // the second of frames that follows. The sound tag has a dot and is expected back as snd,
    // without it.
    write("mods/scripts/a.lua", logger({}, R"(
        function start()
            makeLuaSprite('spr', nil, 0, 0)
            doTweenX('tw', 'spr', 10, 0.1)
            doTweenColor('col', 'spr', 'FF0000', 0.1)
            runTimer('tm', 0.05, 2)
            playSound('scrollMenu', 1, 'sn.d')
        end
    )"));
    write("mods/scripts/b.lua", logger());
    Ref<PlayState> p = game();
    Ref<JivvinLua> a = hostAt(p, 0), b = hostAt(p, 1);
    // Both logs are emptied so that they hold only what start causes. Only a calls start, yet b
    // must hear the same events.
    a->call("clearLog", newDynArray());
    b->call("clearLog", newDynArray());
    a->call("start", newDynArray());
    step(60);
    for (const Ref<JivvinLua>& h : {a, b}) {
        SCOPED_TRACE(h->scriptName);
        std::vector<std::string> log = logOf(h);
        EXPECT_EQ(countOf(log, "onTweenCompleted(tw)"), 1);
        EXPECT_EQ(countOf(log, "onTweenCompleted(col)"), 1);
        // The last argument counts the loops that are left: with two loops the first call carries
        // 1 and the second 0, and they must arrive in that order.
        EXPECT_GE(indexOf(log, "onTimerCompleted(tm,2,0)"), indexOf(log, "onTimerCompleted(tm,2,1)") + 1);
        EXPECT_EQ(countOf(log, "onTimerCompleted("), 2);
        EXPECT_EQ(countOf(log, "onSoundFinished(snd)"), 1);
    }
}
