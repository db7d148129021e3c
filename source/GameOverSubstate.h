#pragma once
// The death screen, opened by the play state over itself when the player runs
// out of health: the dead character plays "firstDeath", the camera glides onto
// it from frame 12, the loop music starts when the animation ends, ACCEPT
// retries (the play state is rebuilt after a fade to black) and BACK leaves to
// the story menu or the freeplay list.
//
// The four static names are read when the screen is built; the play state
// resets them (resetVariables) and sets its stage's own names in create.
//
// Ownership: the retry timer, the camera fade and the tank voice line all
// belong to the screen. Once ACCEPT has started the retry, BACK is ignored;
// destroying the screen (a state switch, or any other way) cancels the
// timer, stops a fade it started and drops the voice line's callback, so
// nothing runs against a destroyed screen.
#include "Boyfriend.h"
#include "MusicBeatSubstate.h"
#include "core/Reflect.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxObject.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/util/FlxTimer.h"

#include <string>

class GameOverSubstate : public MusicBeatSubstate {
    REFLECT_CLASS_DECL(GameOverSubstate)
public:
    static Ref<GameOverSubstate> instance;
    static std::string characterName;
    static std::string deathSoundName;
    static std::string loopSoundName;
    static std::string endSoundName;
    // Sound folder of the tank stage's voice lines ("<folder>/<folder>-<n>", n 1..25).
    static const char* TANK_VOICE_FOLDER;  // writable so tests can point it at a missing folder

    GameOverSubstate(double x = 0, double y = 0, double camX = 0, double camY = 0);

    Ref<Boyfriend> boyfriend;
    Ref<FlxPoint> camFollow;
    Ref<FlxObject> camFollowPos;
    bool updateCamera = false;
    bool playingDeathSound = false;
    std::string stageSuffix;
    bool isFollowingAlready = false;
    bool isEnding = false;

    void create() override;
    void update(double elapsed) override;
    void beatHit() override;
    void destroy() override;
    void coolStartDeath(double volume = 1.0);
    void endBullshit();
    static void resetVariables();

private:
    void leave();
    void startTankVoiceLine();
    Ref<FlxTimer> retryTimer_;
    Ref<FlxCamera> fadeCamera_;  // the camera of a retry fade still running
    Ref<FlxSound> voiceLine_;
};
