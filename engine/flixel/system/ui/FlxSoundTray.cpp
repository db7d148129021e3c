/*
 * A small timed display: show stores the level and starts a one-second countdown, update runs it
 * down and hides the tray, and drawOn places the sprites while it is visible. The sprites are made
 * on the first visible draw and kept for later ones.
 */
#include "flixel/system/ui/FlxSoundTray.h"

#include "core/Reflect.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"

#include <cmath>

// Defined here because the header only forward-declares FlxSprite, and the sprite references are
// released where the full class is known.
FlxSoundTray::FlxSoundTray() = default;
FlxSoundTray::~FlxSoundTray() = default;

void FlxSoundTray::show(bool up, double volume, bool muted) {
    if (!active) return;
    visible = true;
    timeLeft = 1;
    lastUp = up;
    // Rounds to the nearest bar, so 0.25 lights 3.
    bars = muted ? 0 : static_cast<int>(std::lround(volume * 10));
}

void FlxSoundTray::update(double elapsed) {
    if (!visible) return;
    timeLeft -= elapsed;
    if (timeLeft <= 0) {
        timeLeft = 0;
        visible = false;
    }
}

void FlxSoundTray::drawOn(FlxCamera& overlay) {
    if (!visible) return;
    constexpr int W = 80, H = 30, BAR = 4, GAP = 2;
    double left = (FlxG::width - W) / 2.0;
    if (!back_) {
        back_ = make<FlxSprite>();
        back_->makeGraphic(W, H, FlxColor(0xFF000000u));
        back_->scrollFactor->set(0, 0);
        for (int i = 0; i < 10; ++i) {
            auto b = make<FlxSprite>();
            b->makeGraphic(BAR, 2 + 2 * i, FlxColor::WHITE);
            b->scrollFactor->set(0, 0);
            bars_.push_back(b);
        }
    }
    back_->x = left;
    back_->y = 0;
    back_->alpha = 0.5;
    back_->drawOn(overlay);
    // The bars span 10 * 4 + 9 * 2 = 58 of the 80 pixels, leaving 11 on either side.
    double x0 = left + (W - (10 * BAR + 9 * GAP)) / 2.0;
    for (int i = 0; i < 10; ++i) {
        auto& b = bars_[static_cast<size_t>(i)];
        b->x = x0 + i * (BAR + GAP);
        // Bars share a bottom edge at y 24: the first is 2 tall at 22, the last 20 tall at 4.
        b->y = H - 6 - (2 + 2 * i);
        b->alpha = i < bars ? 1.0 : 0.4;
        b->drawOn(overlay);
    }
}

REFLECT_CLASS(FlxSoundTray, Object, "flixel.system.ui.FlxSoundTray") {
    c.field("visible", &FlxSoundTray::visible);
    c.field("active", &FlxSoundTray::active);
    c.readOnly("bars", &FlxSoundTray::bars);
    c.readOnly("timeLeft", &FlxSoundTray::timeLeft);
    c.method("show", &FlxSoundTray::show);
}
