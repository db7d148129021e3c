/*
 * Animates a glow sprite that shrinks each frame from a height bop() resets. The sprite's own
 * height is the animation state: update() derives the next one from it, so updateHitbox() has to
 * follow setGraphicSize() before height is read again.
 */
#include "PhillyGlowGradient.h"

#include "ClientPrefs.h"
#include "Paths.h"
#include "core/Reflect.h"

#include <cmath>

REFLECT_CLASS(PhillyGlowGradient, FlxSprite, "PhillyGlowGradient") {
    c.field("originalY", &PhillyGlowGradient::originalY);
    c.field("originalHeight", &PhillyGlowGradient::originalHeight);
    c.field("intendedAlpha", &PhillyGlowGradient::intendedAlpha);
    c.method("update", &PhillyGlowGradient::update);
    c.method("bop", &PhillyGlowGradient::bop);
    c.ctor<double, double>({0, 0});
}

PhillyGlowGradient::PhillyGlowGradient(double x, double y) : FlxSprite(x, y) {
    originalY = y;
    if (auto g = Paths::image("philly/gradient")) loadGraphic(Dynamic(g));
    antialiasing = ClientPrefs::globalAntialiasing;
    scrollFactor->set(0, 0.75);
    setGraphicSize(2000, originalHeight);
    updateHitbox();
}

void PhillyGlowGradient::update(double elapsed) {
    // Adding 0.5 before floor rounds to the nearest pixel: height 400 and elapsed 0.016 give 384.
    double newHeight = std::floor(height - 1000 * elapsed + 0.5);
    if (newHeight > 0) {
        set_alpha(intendedAlpha);
        setGraphicSize(2000, newHeight);
        updateHitbox();
        // Moving down by the lost height holds the bottom edge: at height 384, y is originalY +
        // 16.
        set_y(originalY + (originalHeight - height));
    } else {
        set_alpha(0);
        set_y(-5000);
    }
    FlxSprite::update(elapsed);
}

void PhillyGlowGradient::bop() {
    setGraphicSize(2000, originalHeight);
    updateHitbox();
    set_y(originalY);
    set_alpha(intendedAlpha);
}
