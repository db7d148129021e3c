/*
 * Alternates a crowd between two dance animations and can exchange the frames behind them. Both
 * moods use the same two animation names, so dance() works without knowing which mood is active.
 */
#include "BackgroundGirls.h"

#include "CoolUtil.h"
#include "Paths.h"
#include "core/Reflect.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"

REFLECT_CLASS(BackgroundGirls, FlxSprite, "BackgroundGirls") {
    c.field("isPissed", &BackgroundGirls::isPissed);
    c.field("danceDir", &BackgroundGirls::danceDir);
    c.method("swapDanceType", &BackgroundGirls::swapDanceType);
    c.method("dance", &BackgroundGirls::dance);
    c.ctor<double, double>({0, 0});
}

BackgroundGirls::BackgroundGirls(double x, double y) : FlxSprite(x, y) {
    if (auto f = Paths::getSparrowAtlas("weeb/bgFreaks")) set_frames(f);
    swapDanceType();
    animation->play("danceLeft");
}

void BackgroundGirls::swapDanceType() {
    // isPissed starts true, so the constructor's call flips it to false and loads the normal set;
    // the next call loads the upset one.
    isPissed = !isPissed;
    std::string prefix = isPissed ? "BG fangirls dissuaded" : "BG girls group";
    animation->addByIndices("danceLeft", prefix, CoolUtil::numberArray(14), "", 24, false);
    animation->addByIndices("danceRight", prefix, CoolUtil::numberArray(30, 15), "", 24, false);
    // Playing at once, with a forced restart, puts the newly registered frames on screen.
    dance();
}

void BackgroundGirls::dance() {
    danceDir = !danceDir;
    animation->play(danceDir ? "danceRight" : "danceLeft", true);
}
