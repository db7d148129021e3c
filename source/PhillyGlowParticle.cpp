/*
 * Draws a speck's lifetime, fade rate, scale and motion at random in the constructor, then lets
 * update() count the lifetime down and fade the sprite, while the FlxSprite base applies the
 * velocity and acceleration.
 */
#include "PhillyGlowParticle.h"

#include "ClientPrefs.h"
#include "Paths.h"
#include "core/Reflect.h"
#include "flixel/FlxG.h"
#include "flixel/math/FlxRandom.h"

REFLECT_CLASS(PhillyGlowParticle, FlxSprite, "PhillyGlowParticle") {
    c.field("lifeTime", &PhillyGlowParticle::lifeTime);
    c.field("decay", &PhillyGlowParticle::decay);
    c.field("originalScale", &PhillyGlowParticle::originalScale);
    c.method("update", &PhillyGlowParticle::update);
    c.ctor<double, double, int>({0, 0, -1});
}

PhillyGlowParticle::PhillyGlowParticle(double x, double y, int tint) : FlxSprite(x, y) {
    set_color(FlxColor(static_cast<uint32_t>(tint)));
    if (auto g = Paths::image("philly/particle")) loadGraphic(Dynamic(g));
    antialiasing = ClientPrefs::globalAntialiasing;
    auto& rnd = *FlxG::random;
    lifeTime = rnd.float_(0.6, 0.9);
    decay = rnd.float_(0.8, 1);
    if (!ClientPrefs::flashing) {
        // Halving both decay and the starting alpha keeps the fade as long: 1 / 0.8 and 0.5 / 0.4
        // are both 1.25 seconds.
        decay *= 0.5;
        set_alpha(0.5);
    }
    originalScale = rnd.float_(0.75, 1);
    scale->set(originalScale, originalScale);
    // Separate locals fix the order of the random draws, which C++ leaves open for call arguments.
    double sx = rnd.float_(0.3, 0.75);
    double sy = rnd.float_(0.65, 0.75);
    scrollFactor->set(sx, sy);
    double vx = rnd.float_(-40, 40);
    double vy = rnd.float_(-175, -250);
    velocity->set(vx, vy);
    double ax = rnd.float_(-10, 10);
    acceleration->set(ax, 25);
}

void PhillyGlowParticle::update(double elapsed) {
    lifeTime -= elapsed;
    if (lifeTime < 0) {
        // Back at 0, the next frame's elapsed makes it negative again, so the fade goes on.
        lifeTime = 0;
        set_alpha(alpha - decay * elapsed);
        if (alpha > 0) scale->set(originalScale * alpha, originalScale * alpha);
    }
    FlxSprite::update(elapsed);
}
