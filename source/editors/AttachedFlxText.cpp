/*
 * Moves the text to its tracked sprite's position plus the offsets and copies the sprite's angle
 * and alpha, after the base update has run.
 */
#include "editors/AttachedFlxText.h"

#include "core/Reflect.h"

REFLECT_CLASS(AttachedFlxText, FlxText, "editors.AttachedFlxText") {
    c.field("sprTracker", &AttachedFlxText::sprTracker);
    c.field("xAdd", &AttachedFlxText::xAdd);
    c.field("yAdd", &AttachedFlxText::yAdd);
    c.ctor<double, double, double, Dynamic, int, bool>({0.0, 0.0, 0.0, nullptr, 8, true});
}

// A null t becomes an empty string, so asString is only called on a real value.
AttachedFlxText::AttachedFlxText(double nx, double ny, double fw, const Dynamic& t, int sz, bool embeddedFont)
    : FlxText(nx, ny, fw, t.isNull() ? std::string() : t.asString(), sz, embeddedFont) {}

void AttachedFlxText::update(double elapsed) {
    FlxText::update(elapsed);
    if (!sprTracker) return;
    setPosition(sprTracker->x + xAdd, sprTracker->y + yAdd);
    set_angle(sprTracker->angle);
    set_alpha(sprTracker->alpha);
}
