/*
 * Builds the dead character over a camera reset to the origin, then lets update drive the rest:
 * the progress of the "firstDeath" animation decides when the camera starts to follow and when the
 * loop music begins. ACCEPT and BACK end the screen by two paths, a delayed fade that resets the
 * state or an immediate switch to a menu. The retry timer, the fade and the voice line finish
 * later through callbacks that hold a reference to the screen, so they test `destroyed` before
 * changing the game, and destroy undoes what is still pending. Scripts of the play state hear of
 * the main steps through callEvent.
 */
#include "GameOverSubstate.h"

#include "Conductor.h"
#include "Controls.h"
#include "FreeplayState.h"
#include "MusicBeatState.h"
#include "Paths.h"
#include "PlayState.h"
#include "StoryMenuState.h"
#include "WeekData.h"

#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"

#include <algorithm>

Ref<GameOverSubstate> GameOverSubstate::instance;
std::string GameOverSubstate::characterName = "bf-dead";
std::string GameOverSubstate::deathSoundName = "snj_loss_sfx";
std::string GameOverSubstate::loopSoundName = "gameOver";
std::string GameOverSubstate::endSoundName = "gameOverEnd";
const char* GameOverSubstate::TANK_VOICE_FOLDER = "tankDeath";

namespace {

// Does nothing when no play state exists, so the callers need no check of their own.
void callEvent(const std::string& event, const DynArray& args) {
    if (PlayState::instance) PlayState::instance->callOnLuas(event, args);
}

}  // namespace

GameOverSubstate::GameOverSubstate(double x, double y, double /*camX*/, double /*camY*/) {
    if (PlayState::instance) PlayState::instance->setOnLuas("inGameOver", true);
    Conductor::songPosition = 0;

    boyfriend = make<Boyfriend>(x, y, characterName);
    // The character's own offset may be absent or shorter than two entries; a missing coordinate
    // counts as 0.
    const Array<double>& pos = boyfriend->positionArray;
    double px = pos && pos->length() > 0 ? pos->at(0) : 0;
    double py = pos && pos->length() > 1 ? pos->at(1) : 0;
    boyfriend->set_x(boyfriend->x + px);
    boyfriend->set_y(boyfriend->y + py);
    add(boyfriend);

    // Taken after the offset has been applied, since this midpoint is the spot the camera will
    // glide to.
    Ref<FlxPoint> mid = boyfriend->getGraphicMidpoint();
    camFollow = newPoint(mid->x, mid->y);

    if (FlxG::sound) FlxG::sound->play(Dynamic(Paths::sound(deathSoundName)), 1);
    Conductor::changeBPM(100);
    if (Ref<FlxCamera> cam = FlxG::camera) {
        cam->scroll->set(0, 0);
        cam->target = nullptr;
    }
    boyfriend->playAnim("firstDeath");

    // Starts at the centre of the current view, so the follow begins without a jump. The scroll
    // was set to 0 above, so a 1280x720 camera gives (640, 360).
    camFollowPos = make<FlxObject>(0, 0, 1, 1);
    if (Ref<FlxCamera> cam = FlxG::camera)
        camFollowPos->setPosition(cam->scroll->x + cam->width * 0.5, cam->scroll->y + cam->height * 0.5);
    add(camFollowPos);
}

void GameOverSubstate::create() {
    // Set before the event below, so that a handler of "onGameOverStart" already finds this screen
    // in `instance`.
    instance = Ref<GameOverSubstate>(this);
    callEvent("onGameOverStart", newDynArray());
    MusicBeatSubstate::create();
}

void GameOverSubstate::update(double elapsed) {
    MusicBeatSubstate::update(elapsed);
    // The base update may have led to this screen's destruction; nothing below may then touch its
    // objects.
    if (destroyed) return;
    callEvent("onUpdate", newDynArray({elapsed}));

    if (updateCamera && camFollowPos && camFollow) {
        // Covers a share of the remaining distance, so the glide slows as it nears the target: at
        // 60 frames per second it is 0.6 / 60, or 1% a frame. The upper bound of 1 stops a frame
        // longer than about 1.67 s from overshooting.
        double t = std::clamp(elapsed * 0.6, 0.0, 1.0);
        camFollowPos->setPosition(camFollowPos->x + (camFollow->x - camFollowPos->x) * t,
                                  camFollowPos->y + (camFollow->y - camFollowPos->y) * t);
    }

    Ref<Controls> controls = get_controls();
    // Handled before BACK: endBullshit sets isEnding at once, so when both are pressed in one
    // frame the retry wins.
    if (controls && controls->get_ACCEPT()) endBullshit();
    // Once the retry has started, BACK no longer leaves.
    if (controls && controls->get_BACK() && !isEnding) leave();

    FlxAnimation* anim = boyfriend && boyfriend->animation ? boyfriend->animation->curAnim.get() : nullptr;
    if (anim && anim->name == "firstDeath") {
        if (anim->curFrame >= 12 && !isFollowingAlready) {
            if (FlxG::camera) FlxG::camera->follow(camFollowPos, FlxCameraFollowStyle::LOCKON, 1);
            updateCamera = true;
            isFollowingAlready = true;
        }
        if (anim->finished && !playingDeathSound) {
            // With no song loaded this stays an empty Dynamic, which is not a string, so the
            // ordinary branch runs.
            Dynamic stage = PlayState::SONG.isNull() ? Dynamic() : PlayState::SONG.get("stage");
            if (stage.isString() && stage.asString() == "tank") {
                // Closes the enclosing test, so the voice line is started once however long
                // "firstDeath" stays the current animation.
                playingDeathSound = true;
                coolStartDeath(0.2);
                startTankVoiceLine();
            } else {
                coolStartDeath();
            }
            boyfriend->startedDeath = true;
        }
    }

    // Ties the beat clock to the music that is playing; while none plays, the position keeps its
    // last value.
    if (Ref<FlxSound> m = SoundFrontEnd::currentMusic(); m && m->get_playing()) Conductor::songPosition = m->get_time();
    callEvent("onUpdatePost", newDynArray({elapsed}));
}

// Expects the loop music to be running already, quietly, because backToFull acts on the current
// music. The number picks the file: 7 gives "tankDeath/tankDeath-7".
void GameOverSubstate::startTankVoiceLine() {
    int n = FlxG::random ? FlxG::random->int_(1, 25) : 1;
    std::string folder = TANK_VOICE_FOLDER;
    Ref<Sound> line = Paths::sound(folder + "/" + folder + "-" + std::to_string(n));
    Ref<GameOverSubstate> self(this);
    auto backToFull = [self] {
        // Checked when the line ends, not when it starts: by then the player may have left or
        // begun the retry, and the music must be left alone.
        if (self->destroyed || self->isEnding) return;
        if (Ref<FlxSound> m = SoundFrontEnd::currentMusic()) m->fadeIn(0.2, 1, 4);
    };
    // A missing voice line would leave the loop music quiet for good.
    if (!line || line->get_length() <= 0 || !FlxG::sound) {
        backToFull();
        return;
    }
    voiceLine_ = FlxG::sound->play(Dynamic(line), 1, false, nullptr, true, backToFull);
}

void GameOverSubstate::beatHit() { MusicBeatSubstate::beatHit(); }

void GameOverSubstate::leave() {
    if (Ref<FlxSound> m = SoundFrontEnd::currentMusic()) m->stop();
    PlayState::deathCounter = 0;
    PlayState::seenCutscene = false;
    PlayState::chartingMode = false;
    WeekData::loadTheFirstEnabledMod();
    if (PlayState::isStoryMode) MusicBeatState::switchState(make<StoryMenuState>());
    else MusicBeatState::switchState(make<FreeplayState>());
    if (FlxG::sound) FlxG::sound->playMusic(Dynamic(Paths::music("freakyMenu")), 1, true);
    callEvent("onGameOverConfirm", newDynArray({false}));
}

// Replaces the current music with the looping track. The tank stage passes 0.2 to keep it under
// the spoken line.
void GameOverSubstate::coolStartDeath(double volume) {
    if (FlxG::sound) FlxG::sound->playMusic(Dynamic(Paths::music(loopSoundName)), volume, true);
}

// Starts the retry once; further presses of ACCEPT return at the first test. The screen is rebuilt
// about 2.7 s later: 0.7 s of timer, then a 2 s fade.
void GameOverSubstate::endBullshit() {
    if (isEnding) return;
    isEnding = true;
    if (boyfriend) boyfriend->playAnim("deathConfirm", true);
    if (Ref<FlxSound> m = SoundFrontEnd::currentMusic()) m->stop();
    if (FlxG::sound) FlxG::sound->play(Dynamic(Paths::music(endSoundName)), 1);

    Ref<GameOverSubstate> self(this);
    retryTimer_ = make<FlxTimer>();
    retryTimer_->start(0.7, [self](Ref<FlxTimer>) {
        // The timer has done its work, so the reference is dropped first and destroy will not
        // handle it again.
        self->retryTimer_ = nullptr;
        if (self->destroyed || !FlxG::camera) return;
        // Remembered so that destroy can stop the fade on the very camera it began on, even if
        // FlxG::camera has changed since.
        self->fadeCamera_ = FlxG::camera;
        FlxG::camera->fade(FlxColor(0xFF000000), 2, false, [self] {
            self->fadeCamera_ = nullptr;
            if (!self->destroyed) MusicBeatState::resetState();
        });
    });
    callEvent("onGameOverConfirm", newDynArray({true}));
}

void GameOverSubstate::destroy() {
    if (destroyed) return;
    // Pending work is cancelled before the base class tears the screen down. The order also covers
    // a retry in either phase: the timer still waiting, or the fade already running.
    if (retryTimer_) {
        retryTimer_->destroy();
        retryTimer_ = nullptr;
    }
    if (fadeCamera_) {
        // A retry fade that has not finished: its completion must not rebuild
        // a screen this one no longer belongs to.
        if (fadeCamera_->fadeActive()) fadeCamera_->stopFX();
        fadeCamera_ = nullptr;
    }
    if (voiceLine_) {
        // The callback holds a reference to this screen, which in turn holds the sound; clearing
        // it breaks that circle as well as the call.
        voiceLine_->onComplete = nullptr;
        voiceLine_ = nullptr;
    }
    MusicBeatSubstate::destroy();
}

// Repeats the starting values of the four definitions at the top; a changed default has to be
// changed in both places.
void GameOverSubstate::resetVariables() {
    characterName = "bf-dead";
    deathSoundName = "snj_loss_sfx";
    loopSoundName = "gameOver";
    endSoundName = "gameOverEnd";
}

REFLECT_CLASS(GameOverSubstate, MusicBeatSubstate, "GameOverSubstate") {
    c.field("boyfriend", &GameOverSubstate::boyfriend);
    c.field("camFollow", &GameOverSubstate::camFollow);
    c.field("camFollowPos", &GameOverSubstate::camFollowPos);
    c.field("updateCamera", &GameOverSubstate::updateCamera);
    c.field("playingDeathSound", &GameOverSubstate::playingDeathSound);
    c.field("stageSuffix", &GameOverSubstate::stageSuffix);
    c.field("isFollowingAlready", &GameOverSubstate::isFollowingAlready);
    c.field("isEnding", &GameOverSubstate::isEnding);
    c.staticField("instance", &GameOverSubstate::instance);
    c.staticField("characterName", &GameOverSubstate::characterName);
    c.staticField("deathSoundName", &GameOverSubstate::deathSoundName);
    c.staticField("loopSoundName", &GameOverSubstate::loopSoundName);
    c.staticField("endSoundName", &GameOverSubstate::endSoundName);
    c.method("create", &GameOverSubstate::create);
    c.method("update", &GameOverSubstate::update);
    c.method("beatHit", &GameOverSubstate::beatHit);
    // The default volume is given again here because a pointer to a member function does not carry
    // C++ default arguments.
    c.method("coolStartDeath", &GameOverSubstate::coolStartDeath, {1.0});
    c.method("endBullshit", &GameOverSubstate::endBullshit);
    c.staticMethod("resetVariables", &GameOverSubstate::resetVariables);
    c.ctor<double, double, double, double>({0, 0, 0, 0});
}
