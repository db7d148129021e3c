/*
 * Moves a soldier by song time instead of velocity, so its place follows from strumTime, tankSpeed
 * and endingOffset at each update. resetShit draws the speed and offset but leaves strumTime for
 * the caller to set. Once the song passes strumTime the "run" branch no longer applies, x stays
 * put, and the end of "shot" kills the sprite.
 */
#include "TankmenBG.h"

#include "ClientPrefs.h"
#include "Conductor.h"
#include "Paths.h"
#include "core/Reflect.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/math/FlxRandom.h"

DynArray TankmenBG::animationNotes = newDynArray();

REFLECT_CLASS(TankmenBG, FlxSprite, "TankmenBG") {
    c.field("tankSpeed", &TankmenBG::tankSpeed);
    c.field("endingOffset", &TankmenBG::endingOffset);
    c.field("goingRight", &TankmenBG::goingRight);
    c.field("strumTime", &TankmenBG::strumTime);
    c.method("resetShit", &TankmenBG::resetShit);
    c.method("update", &TankmenBG::update);
    c.staticField("animationNotes", &TankmenBG::animationNotes);
    c.ctor<double, double, bool>({0, 0, false});
}

TankmenBG::TankmenBG(double x, double y, bool runsRight) : FlxSprite(x, y) {
    goingRight = runsRight;
    if (auto f = Paths::getSparrowAtlas("tankmanKilled1")) set_frames(f);
    animation->addByPrefix("run", "tankman running", 24, true);
    animation->addByPrefix("shot", "Dorvin Shot " + std::to_string(FlxG::random->int_(1, 2)), 24, false);
    animation->play("run");
    if (animation->curAnim) {
        int n = animation->curAnim->get_numFrames();
        // Starts the run cycle at a random frame; the lower bound of 0 covers an animation without
        // frames.
        animation->curAnim->set_curFrame(FlxG::random->int_(0, std::max(0, n - 1)));
    }
    antialiasing = ClientPrefs::globalAntialiasing;
    updateHitbox();
    // Scales from the hitbox just measured, so a width of 300 becomes 240, then measures again.
    setGraphicSize(toInt(width * 0.8));
    updateHitbox();
}

void TankmenBG::resetShit(double nx, double ny, bool right) {
    setPosition(nx, ny);
    goingRight = right;
    endingOffset = FlxG::random->float_(50, 200);
    tankSpeed = FlxG::random->float_(0.6, 1);
    flipX = right;
}

void TankmenBG::update(double elapsed) {
    FlxSprite::update(elapsed);
    const double w = FlxG::width;
    set_visible(x > -0.5 * w && x < 1.2 * w);
    std::string name = curAnimName();
    if (name == "run") {
        // Negative until strumTime. At width 1280, offset 100 and speed 0.8, a right-runner is at
        // -874.4 one second before and at -74.4 on time.
        double speed = (Conductor::songPosition - strumTime) * tankSpeed;
        if (goingRight) set_x(0.02 * w - endingOffset + speed);
        else set_x(0.74 * w + endingOffset - speed);
    } else if (animation->get_finished()) {
        kill();
    }
    if (Conductor::songPosition > strumTime) {
        animation->play("shot");
        if (goingRight) offset->set(300, 200);
    }
}
