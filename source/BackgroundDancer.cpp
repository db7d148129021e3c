/*
 * Sets up two one-shot dance animations from one atlas prefix and swaps between them on each
 * dance() call, with danceDir remembering the side.
 */
#include "BackgroundDancer.h"

#include "ClientPrefs.h"
#include "CoolUtil.h"
#include "Paths.h"
#include "core/Reflect.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"

REFLECT_CLASS(BackgroundDancer, FlxSprite, "BackgroundDancer") {
    c.field("danceDir", &BackgroundDancer::danceDir);
    c.method("dance", &BackgroundDancer::dance);
    c.ctor<double, double>({0, 0});
}

BackgroundDancer::BackgroundDancer(double x, double y) : FlxSprite(x, y) {
    if (auto f = Paths::getSparrowAtlas("limo/limoDancer")) set_frames(f);
    // Both animations share a prefix, so only their frame indices tell them apart.
    animation->addByIndices("danceLeft", "bg dancer sketch PINK", CoolUtil::numberArray(15), "", 24, false);
    animation->addByIndices("danceRight", "bg dancer sketch PINK", CoolUtil::numberArray(30, 15), "", 24, false);
    animation->play("danceLeft");
    antialiasing = ClientPrefs::globalAntialiasing;
}

void BackgroundDancer::dance() {
    // Flipped before use: danceDir starts false, so the first call plays "danceRight" after the
    // constructor's "danceLeft".
    danceDir = !danceDir;
    animation->play(danceDir ? "danceRight" : "danceLeft", true);
}
