/*
 * Plays the short burst shown over a lane. One object serves many bursts: setupNoteSplash places,
 * colours and starts it, reloading the skin only when it differs from the loaded one, and update
 * kills it when the animation ends.
 */
#include "NoteSplash.h"

#include "ClientPrefs.h"
#include "Note.h"
#include "NoteSkins.h"
#include "PlaySession.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/math/FlxRandom.h"

REFLECT_CLASS(NoteSplash, FlxSprite, "NoteSplash") {
    c.field("colorSwap", &NoteSplash::colorSwap);
    c.field("idleAnim", &NoteSplash::idleAnim);
    c.field("textureLoaded", &NoteSplash::textureLoaded);
    c.method("setupNoteSplash", &NoteSplash::setupNoteSplash, {0, nullptr, 0, 0, 0});
    c.method("loadAnims", &NoteSplash::loadAnims);
    c.ctor<double, double, int>({0, 0, 0});
}

namespace {
// The chart's splash skin when it has one, else the default.
std::string chartSplashSkin() {
    Dynamic skin = PlaySession::SONG.get("splashSkin");
    return skin.isString() && !skin.str().empty() ? skin.str() : "noteSplashes";
}
}  // namespace

NoteSplash::NoteSplash(double nx, double ny, int note) : FlxSprite(nx, ny) {
    loadAnims(chartSplashSkin());
    // Must exist before setupNoteSplash, which writes the colours without a null check.
    colorSwap = make<ColorSwap>();
    shader = colorSwap->shader;
    setupNoteSplash(nx, ny, note);
    set_antialiasing(ClientPrefs::globalAntialiasing);
}

void NoteSplash::setupNoteSplash(double nx, double ny, int note, const Dynamic& textureArg, double hueColor,
                                 double satColor, double brtColor) {
    // Shifts the burst up and left of the given point: with a lane width of 112, (500, 500)
    // becomes (393.6, 388).
    set_x(nx - Note::swagWidth * 0.95);
    set_y(ny - Note::swagWidth);
    set_alpha(0.6);
    // Null means the chart's skin; an empty string is taken as a name of its own.
    std::string tex = textureArg.isNull() ? chartSplashSkin() : textureArg.asString();
    if (!(textureLoaded == Dynamic(tex))) loadAnims(tex);
    colorSwap->set_hue(hueColor);
    colorSwap->set_saturation(satColor);
    colorSwap->set_brightness(brtColor);
    offset->set(10, 10);
    int variant = FlxG::random->int_(1, 2);
    animation->play("note" + std::to_string(note) + "-" + std::to_string(variant), true);
    // Varies the speed between 22 and 26 frames a second, so bursts started together do not look
    // identical. Skipped when no animation is current.
    if (animation->curAnim) animation->curAnim->set_frameRate(24 + FlxG::random->int_(-2, 2));
}

void NoteSplash::loadAnims(const std::string& skin) {
    set_frames(NoteSkins::sparrow(skin));
    for (int v = 1; v <= 2; ++v) {
        std::string n = std::to_string(v);
        // The number after "note" is the lane, with colours in the order of Note's default list.
        // Looping is off, so the animation can finish and let update end the burst.
        animation->addByPrefix("note1-" + n, "note splash blue " + n, 24, false);
        animation->addByPrefix("note2-" + n, "note splash green " + n, 24, false);
        animation->addByPrefix("note0-" + n, "note splash purple " + n, 24, false);
        animation->addByPrefix("note3-" + n, "note splash red " + n, 24, false);
    }
    textureLoaded = skin;
}

void NoteSplash::update(double elapsed) {
    // kill only takes the sprite out of play; the object stays usable for another setup.
    if (animation->curAnim && animation->curAnim->finished) kill();
    FlxSprite::update(elapsed);
}
