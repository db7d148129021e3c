#pragma once
// The values of the song being played that menus, sprites and data classes
// share with the play screen: the chart, the stage, the story run and the
// running play state. PlayState derives from this, so they are PlayState's
// statics in C++ (PlayState::SONG) and by name ("PlayState.SONG"); classes
// below the play state, and the script callbacks, include this header
// instead of PlayState.h.
#include "core/Array.h"
#include "core/Dynamic.h"
#include "flixel/util/FlxColor.h"

#include <optional>
#include <string>

class Character;
class FlxBar;
class FlxCamera;
class FlxObject;
class FlxPoint;
class FlxSpriteGroup;
class PlayState;
class Rating;
class ScriptHub;
class StrumNote;
template <class T>
class FlxTypedGroup;

struct PlaySession {
    static int STRUM_X;
    static int STRUM_X_MIDDLESCROLL;
    static std::string curStage;
    static bool isPixelStage;
    static Dynamic SONG;  // the chart record (untyped), null while none is loaded
    static bool isStoryMode;
    static int storyWeek;
    static Array<std::string> storyPlaylist;
    static int storyDifficulty;
    static Ref<FlxPoint> prevCamFollow;
    static Ref<FlxObject> prevCamFollowPos;
    static bool changedDifficulty;
    static bool chartingMode;
    static int campaignScore;
    static int campaignMisses;
    static bool seenCutscene;
    static int deathCounter;
    static double daPixelZoom;
    static Ref<PlayState> instance;
    static double startOnTime;

    // What lower classes read of the running play state, for code that must
    // not see the screen. Each answers as if no song is playing when none is.
    static Object* current();                                        // the running play state, or null
    static double currentSongSpeed();                                // its scroll speed; 1 without one
    static Array<Ref<Rating>> currentRatings();                      // its grades; null without one
    static void debugText(const std::string& text, FlxColor color);  // a script message line

    // What the script callbacks reach of it: its scripts and their registries,
    // and the few parts they act on by role.
    static ScriptHub* scripts();
    enum class Camera { Game, Hud, Other };
    static FlxCamera* currentCamera(Camera which);
    enum class Singer { Player, Opponent, Girlfriend };
    static Character* currentSinger(Singer who);
    static FlxSpriteGroup* currentSingerGroup(Singer who);
    static FlxBar* currentHealthBar();
    static FlxBar* currentTimeBar();
    static FlxTypedGroup<StrumNote>* currentReceptors();  // strumLineNotes

    // The play state's members a new script host starts its globals from.
    struct ScriptStart {
        double healthGain, healthLoss;
        bool instakillOnMiss, cpuControlled, practiceMode;
        double BF_X, BF_Y, DAD_X, DAD_Y, GF_X, GF_Y;
    };
    static std::optional<ScriptStart> currentScriptStart();  // none without a play state
};
