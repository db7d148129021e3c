/*
 * Draws the wipe with two stretched bitmaps, of which only the graded edge is tweened while the
 * solid block follows it. The constructor works out sizes and start positions and starts one tween
 * for its direction; update and draw then go through placeBlock, which derives the block's y from
 * the edge's. An entering wipe ends by closing itself, a leaving one through finish. Both tweens
 * hold a plain pointer to the wipe, so they must be cancelled before it goes away.
 */
#include "CustomFadeTransition.h"

#include "core/Anon.h"
#include "core/Reflect.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/misc/VarTween.h"
#include "openfl/display/BitmapData.h"

#include <algorithm>

std::function<void()> CustomFadeTransition::finishCallback;
Ref<FlxCamera> CustomFadeTransition::nextCamera;

namespace {

// Rows of the gradient bitmap; it is stretched to the logical height.
constexpr int kGradientRows = 256;

// updateHitbox has to follow setGraphicSize: it makes width and height read the stretched size,
// which the constructor uses for its positions.
Ref<FlxSprite> stretchedSprite(const Ref<openfl::BitmapData>& bitmap, int width, int height) {
    auto sprite = make<FlxSprite>();
    sprite->loadGraphic(Dynamic(bitmap));
    sprite->setGraphicSize(width, height);
    sprite->updateHitbox();
    sprite->scrollFactor->set(0, 0);
    return sprite;
}

// A one-pixel-wide vertical gradient from `top` to `bottom` (ARGB).
Ref<openfl::BitmapData> gradientBitmap(int rows, uint32_t top, uint32_t bottom) {
    auto bmp = make<openfl::BitmapData>(1, rows, true, 0);
    // Blends one 8-bit channel and shifts it back into place. For a leaving wipe of 256 rows, row
    // 51 has t = 0.2, so alpha is 255 - 51 = 204.
    auto lerp = [](uint32_t a, uint32_t b, int shift, double t) {
        double va = (a >> shift) & 0xFF, vb = (b >> shift) & 0xFF;
        return static_cast<uint32_t>(roundToInt(va + (vb - va) * t)) << shift;
    };
    for (int r = 0; r < rows; ++r) {
        // A single row takes the top colour, which avoids dividing by zero.
        double t = rows > 1 ? static_cast<double>(r) / (rows - 1) : 0;
        bmp->setPixel32(
            0, r,
            lerp(top, bottom, 24, t) | lerp(top, bottom, 16, t) | lerp(top, bottom, 8, t) | lerp(top, bottom, 0, t));
    }
    return bmp;
}

}  // namespace

CustomFadeTransition::CustomFadeTransition(double duration, bool isTransIn) : isTransIn(isTransIn) {
    // Without a main camera the zoom counts as 1. At zoom 0.5 a game 1280 wide gets a wipe 2560
    // wide, placed at x = -640.
    double zoom = std::clamp(FlxG::camera ? FlxG::camera->zoom : 1.0, 0.05, 1.0);
    int width = toInt(FlxG::width / zoom);
    int height = toInt(FlxG::height / zoom);

    uint32_t top = isTransIn ? 0x00000000u : 0xFF000000u;
    uint32_t bottom = isTransIn ? 0xFF000000u : 0x00000000u;
    transGradient = stretchedSprite(gradientBitmap(std::clamp(height, 1, kGradientRows), top, bottom), width, height);
    add(transGradient);

    transBlack = stretchedSprite(make<openfl::BitmapData>(1, 1, true, 0xFF000000u), width, height + 400);
    add(transBlack);

    transGradient->x = -(width - FlxG::width) / 2.0;
    transBlack->x = transGradient->x;

    Ref<Anon> target = make<Anon>();
    target->set("y", transGradient->height + 50);
    TweenOptions options;
    if (isTransIn) {
        // The block's y is still 0 here, so at height 720 the edge starts at -1120 and the block
        // then covers -400 to 720.
        transGradient->y = transBlack->y - transBlack->height;
        CustomFadeTransition* self = this;
        options.onComplete = [self](Ref<FlxTween>) { self->close(); };
        inTween_ = FlxTween::tween(Dynamic(transGradient), Dynamic(target), duration, options);
    } else {
        transGradient->y = -transGradient->height;
        transBlack->y = transGradient->y - transBlack->height + 50;
        CustomFadeTransition* self = this;
        options.onComplete = [self](Ref<FlxTween>) { self->finish(); };
        leTween = FlxTween::tween(Dynamic(transGradient), Dynamic(target), duration, options);
    }

    if (nextCamera) {
        transBlack->cameras = newArray<Ref<FlxCamera>>({nextCamera});
        transGradient->cameras = newArray<Ref<FlxCamera>>({nextCamera});
    }
    nextCamera = nullptr;
}

void CustomFadeTransition::placeBlock() {
    if (isTransIn) transBlack->y = transGradient->y + transGradient->height;
    else transBlack->y = transGradient->y - transBlack->height;
}

void CustomFadeTransition::update(double elapsed) {
    placeBlock();
    MusicBeatSubstate::update(elapsed);
    placeBlock();
}

void CustomFadeTransition::draw() {
    placeBlock();
    MusicBeatSubstate::draw();
}

void CustomFadeTransition::finish() {
    if (finished_) return;
    // Set before the callback, so a callback that destroys this wipe cannot run it a second time.
    finished_ = true;
    if (auto cb = finishCallback) cb();
}

// Unlike destroy, this cancels without calling finishCallback.
CustomFadeTransition::~CustomFadeTransition() {
    if (leTween) leTween->cancel();
    if (inTween_) inTween_->cancel();
}

void CustomFadeTransition::destroy() {
    // Only a leaving wipe has leTween, so an entering one never reports from here.
    if (leTween) {
        finish();
        leTween->cancel();
    }
    if (inTween_) inTween_->cancel();
    MusicBeatSubstate::destroy();
}

REFLECT_CLASS(CustomFadeTransition, MusicBeatSubstate, "CustomFadeTransition") {
    c.field("leTween", &CustomFadeTransition::leTween);
    c.field("isTransIn", &CustomFadeTransition::isTransIn);
    c.field("transBlack", &CustomFadeTransition::transBlack);
    c.field("transGradient", &CustomFadeTransition::transGradient);
    c.staticField("finishCallback", &CustomFadeTransition::finishCallback);
    c.staticField("nextCamera", &CustomFadeTransition::nextCamera);
    c.ctor<double, bool>();
}
