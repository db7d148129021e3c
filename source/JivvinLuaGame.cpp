// Game control and score callbacks: loading, restarting and leaving the song,
// the countdown and the song's end, chart events, preloading, the three
// characters, camera effects, dialogue and video, and score, health and
// rating.
//
// Character names are lower-cased and mapped to a role per callback (the
// accepted names differ; anything else is the player). A chart that cannot
// be loaded by "loadSong" is traced and the song goes on.
//
// These callbacks drive the play state itself, so this family alone of the
// callback files includes PlayState.h.
#include "JivvinLuaCommon.h"

#include "Conductor.h"
#include "CoolUtil.h"
#include "CustomFadeTransition.h"
#include "DialogueBoxKinet.h"
#include "FreeplayState.h"
#include "Highscore.h"
#include "LoadingState.h"
#include "MusicBeatState.h"
#include "Paths.h"
#include "PauseSubState.h"
#include "PlayState.h"
#include "Song.h"
#include "StoryMenuState.h"
#include "WeekData.h"

#include "StringTools.h"
#include "core/Trace.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"

using namespace luacb;

namespace {

// A borrowed pointer, null while no play state exists. Callers test it on each call and do not
// keep it, because the instance can change between two script calls.
PlayState* game() { return PlayState::instance.get(); }

// The order matters: addCharacterToList uses these values (0, 1, 2) as indexes into its type
// table, so a reordering here must be matched there.
enum class Role { Player, Opponent, Girlfriend };

// The alias flag exists because the callbacks accept different names: "Opponent" gives
// Role::Opponent when it is true but Role::Player when it is false. No name is rejected, so a
// misspelt one acts on the player.
Role roleOf(const std::string& name, bool opponentAlias) {
    std::string n = StringTools::toLowerCase(name);
    if (n == "dad" || (opponentAlias && n == "opponent")) return Role::Opponent;
    if (n == "gf" || n == "girlfriend") return Role::Girlfriend;
    return Role::Player;
}

// The position callbacks work on the group, while characterDance works on the character from
// characterOf. Either pointer can be null, and callers check for that.
FlxSpriteGroup* groupOf(PlayState& g, Role r) {
    switch (r) {
    case Role::Opponent: return g.singers.dadGroup.get();
    case Role::Girlfriend: return g.singers.gfGroup.get();
    default: return g.singers.boyfriendGroup.get();
    }
}

Character* characterOf(PlayState& g, Role r) {
    switch (r) {
    case Role::Opponent: return g.singers.dad.get();
    case Role::Girlfriend: return g.singers.gf.get();
    default: return g.singers.boyfriend.get();
    }
}

// Runs fn on the running play state.
template <class F>
Dynamic onGame(F&& fn) {
    // fn gets a reference, so it needs no null check of its own. Without a play state it does not
    // run and the script receives nil. It runs before onGame returns, so the callers' lambdas may
    // capture their locals by reference.
    if (PlayState* g = game()) return fn(*g);
    return Dynamic();
}

// Score setters: the change, then the rating recomputed.
LuaHandler scoreChange(int PlayScore::*member, bool add) {
    // `member` and `add` are captured by value because the handler is stored in the callback table
    // and outlives this call.
    return [member, add](JivvinLua&, const LuaArgs& a) -> Dynamic {
        return onGame([&](PlayState& g) {
            int v = a.integer(0);
            // With 3 misses so far, addMisses(2) gives 5 and setMisses(2) gives 2. A missing
            // argument reads as 0, so adding changes nothing while setting clears the counter.
            g.score.*member = add ? g.score.*member + v : v;
            // Must follow the write, so that the rating is worked out from the new value.
            g.RecalculateRating();
            return Dynamic();
        });
    };
}

// The reading counterpart of scoreChange; it leaves the rating alone.
LuaHandler scoreRead(int PlayScore::*member) {
    return [member](JivvinLua&, const LuaArgs&) -> Dynamic {
        return onGame([&](PlayState& g) { return Dynamic(g.score.*member); });
    };
}

// One maker for the four position callbacks: the two flags are fixed at registration, and the
// script supplies just the character name and, for a write, the coordinate.
LuaHandler characterAxis(bool horizontal, bool write) {
    return [horizontal, write](JivvinLua&, const LuaArgs& a) -> Dynamic {
        return onGame([&](PlayState& g) -> Dynamic {
            FlxSpriteGroup* group = groupOf(g, roleOf(a.str(0), true));
            // A missing group reads as position 0 and ignores writes. A missing play state
            // differs: onGame then gives nil even for a read.
            if (!group) return write ? Dynamic() : Dynamic(0.0);
            if (!write) return horizontal ? group->x : group->y;
            // The setter is needed rather than a plain write to x, because a sprite group moves
            // its members along with it: from 100 to 150, each member shifts by 50.
            if (horizontal) group->set_x(a.num(1));
            else group->set_y(a.num(1));
            return Dynamic();
        });
    };
}

// Value of a chart event argument as text; a missing one stays null.
Dynamic eventValue(const LuaArgs& a, size_t i) {
    // Null keeps "not passed" apart from an empty text. Other values become text, so the number
    // 0.5 reaches the event as "0.5".
    if (!a.has(i)) return Dynamic();
    return a[i].isString() ? a[i] : Dynamic(a[i].toString());
}

const LuaCallbackTable gameCallbacks(
    117,
    {
        {"loadSong",
         [](JivvinLua&, const LuaArgs& a) -> Dynamic {
             return onGame([&](PlayState& g) {
                 std::string name = a.str(0);
                 // With no name given, the current song is loaded again, possibly at another
                 // difficulty.
                 if (name.empty()) name = PlayState::SONG.get("song").asString();
                 int difficulty = a.integer(1, -1);
                 // -1 marks "not given", so a script that passes -1 itself also keeps the current
                 // difficulty.
                 if (difficulty == -1) difficulty = PlayState::storyDifficulty;
                 Dynamic chart;
                 // The chart is loaded into a local before any shared state is touched. Moving the
                 // assignments to SONG and storyDifficulty above this would leave a failed load
                 // with a running song whose data no longer matches it.
                 try {
                     chart = Song::loadFromJson(Highscore::formatSong(name, difficulty), name);
                 } catch (const std::exception& e) {
                     TRACE("Could not load the chart of ", name, ": ", e.what());
                     return Dynamic();
                 }
                 PlayState::SONG = chart;
                 PlayState::storyDifficulty = difficulty;
                 // Keeps the old play state from updating underneath a substate, such as a
                 // transition, while it is on its way out.
                 g.persistentUpdate = false;
                 // `g` is still used after this request, so switchState must leave the current
                 // play state alive until the handler has finished.
                 MusicBeatState::switchState(
                     LoadingState::getNextState(Dynamic(make<PlayState>()), false).asRef<FlxState>());
                 // The old instrumental and vocals are paused and muted so that they do not sound
                 // on during the switch. Either may be absent, so each is tested.
                 if (Ref<FlxSound> m = SoundFrontEnd::currentMusic()) {
                     m->pause();
                     m->set_volume(0);
                 }
                 if (g.vocals) {
                     g.vocals->pause();
                     g.vocals->set_volume(0);
                 }
                 return Dynamic();
             });
         }},
        {"restartSong",
         [](JivvinLua&, const LuaArgs& a) -> Dynamic {
             // Only the flag depends on a play state; the restart is requested either way.
             if (PlayState* g = game()) g->persistentUpdate = false;
             PauseSubState::restartSong(a.boolean(0));
             return true;
         }},
        {"exitSong",
         [](JivvinLua&, const LuaArgs& a) -> Dynamic {
             bool skip = a.boolean(0);
             // The flags have to be set before the camera choice and the state switch below. This
             // callback only raises them: passing false does not clear a skip that was already
             // set.
             if (skip) {
                 FlxTransitionableState::skipNextTransIn = true;
                 FlxTransitionableState::skipNextTransOut = true;
             }
             PlayState::cancelMusicFadeTween();
             PlayState* g = game();
             // Tests the shared flag rather than `skip`, so a skip requested earlier also leaves
             // the fade without a camera. Otherwise the fade gets camOther, or none when no play
             // state exists.
             CustomFadeTransition::nextCamera = FlxTransitionableState::skipNextTransIn || !g ? nullptr
                                                                                              : g->cams.camOther;
             if (PlayState::isStoryMode) MusicBeatState::switchState(make<StoryMenuState>());
             else MusicBeatState::switchState(make<FreeplayState>());
             if (FlxG::sound) FlxG::sound->playMusic(Dynamic(Paths::music("freakyMenu")));
             PlayState::changedDifficulty = false;
             PlayState::chartingMode = false;
             if (g) g->flow.transitioning = true;
             WeekData::loadTheFirstEnabledMod();
             return true;
         }},
        {"startCountdown",
         [](JivvinLua&, const LuaArgs&) -> Dynamic {
             if (PlayState* g = game()) g->startCountdown();
             return true;
         }},
        {"endSong",
         [](JivvinLua&, const LuaArgs&) -> Dynamic {
             // The script gets true whether or not a play state was there to end.
             if (PlayState* g = game()) {
                 g->KillNotes();
                 g->endSong();
             }
             return true;
         }},
        {"triggerEvent",
         [](JivvinLua&, const LuaArgs& a) -> Dynamic {
             if (PlayState* g = game()) g->triggerEventNote(a.str(0), eventValue(a, 1), eventValue(a, 2));
             return true;
         }},
        {"getSongPosition", [](JivvinLua&, const LuaArgs&) -> Dynamic { return Conductor::songPosition; }},
        {"precacheImage",
         [](JivvinLua&, const LuaArgs& a) -> Dynamic {
             // The result is dropped; the call is made only so that the image is loaded ahead of
             // use.
             Paths::image(a.str(0));
             return Dynamic();
         }},
        {"precacheSound",
         [](JivvinLua&, const LuaArgs& a) -> Dynamic {
             CoolUtil::precacheSound(a.str(0));
             return Dynamic();
         }},
        {"precacheMusic",
         [](JivvinLua&, const LuaArgs& a) -> Dynamic {
             CoolUtil::precacheMusic(a.str(0));
             return Dynamic();
         }},
        {"addCharacterToList",
         [](JivvinLua&, const LuaArgs& a) -> Dynamic {
             return onGame([&](PlayState& g) {
                 // Indexed by Role: "gf" gives Role::Girlfriend, index 2, and so type 2. The alias
                 // is off here, so "opponent" adds to the player's list with type 0.
                 static const int kType[] = {0, 1, 2};
                 g.addCharacterToList(a.str(0), kType[static_cast<int>(roleOf(a.str(1), false))]);
                 return Dynamic();
             });
         }},
        {"getCharacterX", characterAxis(true, false)},
        {"setCharacterX", characterAxis(true, true)},
        {"getCharacterY", characterAxis(false, false)},
        {"setCharacterY", characterAxis(false, true)},
        {"characterDance",
         [](JivvinLua&, const LuaArgs& a) -> Dynamic {
             return onGame([&](PlayState& g) {
                 // With the alias off, "opponent" makes the player dance, although setCharacterX
                 // takes the same name as the opponent.
                 if (Character* c = characterOf(g, roleOf(a.str(0), false))) c->dance();
                 return Dynamic();
             });
         }},
        {"cameraSetTarget",
         [](JivvinLua&, const LuaArgs& a) -> Dynamic {
             // An exact comparison without lower-casing, unlike roleOf: "Dad" counts as not dad.
             // The answer is returned even when there is no camera to move.
             bool isDad = a.str(0) == "dad";
             if (PlayState* g = game()) g->moveCamera(isDad);
             return isDad;
         }},
        {"cameraShake",
         [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
             // Intensity comes first, then the duration in seconds; each reads as 0 when missing.
             if (Ref<FlxCamera> cam = lua.cameraFromString(a.str(0))) cam->shake(a.num(1), a.num(2));
             return Dynamic();
         }},
        {"cameraFlash",
         [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
             // Without a colour argument the value is 0, whose alpha is also 0, whereas a text
             // such as "FFFFFF" gets an opaque alpha from colorFromText.
             FlxColor color = a.has(1) ? colorFromText(a.str(1)) : FlxColor(0u);
             if (Ref<FlxCamera> cam = lua.cameraFromString(a.str(0))) cam->flash(color, a.num(2), {}, a.boolean(3));
             return Dynamic();
         }},
        {"cameraFade",
         [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
             FlxColor color = a.has(1) ? colorFromText(a.str(1)) : FlxColor(0u);
             // The fixed false makes the picture fade out to the colour instead of in from it. The
             // last argument forces the fade to start even if one is already running.
             if (Ref<FlxCamera> cam = lua.cameraFromString(a.str(0)))
                 cam->fade(color, a.num(2), false, {}, a.boolean(3));
             return Dynamic();
         }},
        {"startDialogue",
         [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
             PlayState* g = game();
             if (!g) return false;
             // The file belongs to the current song: the argument "intro" leads to
             // data/<song>/intro.json, so the script passes neither folder nor extension.
             std::string key = "data/" + Paths::formatToSongPath(PlayState::SONG.get("song").asString()) + "/" +
                               a.str(0) + ".json";
             std::string path = Paths::modFolders(key);
             // The mod's file wins; the general lookup is used only when the mod path is not a
             // content file. The check below then covers both.
             if (!Paths::isContentFile(path)) path = Paths::getPath(key, Paths::AssetType::TEXT);
             lua.luaTrace("Trying to load dialogue: " + path);
             if (!Paths::isContentFile(path)) {
                 lua.luaTrace("Dialogue file not found", false, false, FlxColor(kRed));
                 g->startAndEnd();
                 return false;
             }
             // A file that cannot be read or is not JSON counts as one without lines.
             DialogueScriptJson dialogue;
             try {
                 dialogue = DialogueBoxKinet::parseDialogue(path);
             } catch (const std::exception& e) {
                 TRACE(e.what());
             }
             // One test covers a failed parse, which leaves `dialogue` as it was constructed, and
             // a file that parsed but holds no lines.
             if (dialogue.get("dialogue").length() > 0) {
                 // The second argument is passed on unconverted, and is null when the script left
                 // it out.
                 g->startDialogue(dialogue, a[1]);
                 lua.luaTrace("Successfully loaded dialogue", false, false, FlxColor(kGreen));
                 return true;
             }
             lua.luaTrace("Your dialogue file is badly formatted!", false, false, FlxColor(kRed));
             return false;
         }},
        {"startVideo",
         [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
             PlayState* g = game();
             std::string name = a.str(0);
             std::string path = Paths::video(name);
             // The path serves for this check only; startVideo is given the name, not the path.
             if (!g || !Paths::isContentFile(path)) {
                 lua.luaTrace("Video file not found: " + name, false, false, FlxColor(kRed));
                 return false;
             }
             g->startVideo(name);
             return true;
         }},
        {"addScore", scoreChange(&PlayScore::songScore, true)},
        {"addMisses", scoreChange(&PlayScore::songMisses, true)},
        {"addHits", scoreChange(&PlayScore::songHits, true)},
        {"setScore", scoreChange(&PlayScore::songScore, false)},
        {"setMisses", scoreChange(&PlayScore::songMisses, false)},
        {"setHits", scoreChange(&PlayScore::songHits, false)},
        {"getScore", scoreRead(&PlayScore::songScore)},
        {"getMisses", scoreRead(&PlayScore::songMisses)},
        {"getHits", scoreRead(&PlayScore::songHits)},
        {"setHealth",
         [](JivvinLua&, const LuaArgs& a) -> Dynamic {
             // Written as given, with no limit applied here; a missing argument sets 0.
             if (PlayState* g = game()) g->health = a.num(0);
             return Dynamic();
         }},
        {"addHealth",
         [](JivvinLua&, const LuaArgs& a) -> Dynamic {
             if (PlayState* g = game()) g->health += a.num(0);
             return Dynamic();
         }},
        {"getHealth",
         [](JivvinLua&, const LuaArgs&) -> Dynamic { return onGame([](PlayState& g) { return Dynamic(g.health); }); }},
        {"setRatingPercent",
         [](JivvinLua&, const LuaArgs& a) -> Dynamic {
             // Does not call RecalculateRating, which would work the rating out afresh over the
             // script's value. A later addScore or setHits does call it, so a script that wants
             // its own rating should set it after changing the counters.
             if (PlayState* g = game()) g->score.ratingPercent = a.num(0);
             return Dynamic();
         }},
        {"setRatingName",
         [](JivvinLua&, const LuaArgs& a) -> Dynamic {
             if (PlayState* g = game()) g->score.ratingName = a.str(0);
             return Dynamic();
         }},
        {"setRatingFC",
         [](JivvinLua&, const LuaArgs& a) -> Dynamic {
             // A missing or nil argument stores null rather than an empty text, unlike
             // setRatingName, where it becomes "".
             if (PlayState* g = game()) g->score.ratingFC = a.has(0) ? Dynamic(a.str(0)) : Dynamic();
             return Dynamic();
         }},
    });

}  // namespace
