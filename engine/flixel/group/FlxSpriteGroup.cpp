/*
 * Makes a set of sprites behave as one sprite. Members hold absolute positions, not ones relative
 * to the group: adding a sprite shifts it by the group's position, and later moves pass on only
 * the difference. Most other setters store the value and hand it to each member. Scale and scroll
 * factor are points that can change without a setter call, so syncPoints compares them before each
 * update and draw. The inner group holds the members and does their updating and drawing.
 */
#include "flixel/group/FlxSpriteGroup.h"

#include "core/Reflect.h"
#include "flixel/FlxCamera.h"
#include "openfl/display/Shader.h"

#include <algorithm>
#include <limits>

REFLECT_CLASS(FlxSpriteGroup, FlxSprite, "flixel.group.FlxSpriteGroup") {
    Classes::alias("flixel.group.FlxTypedSpriteGroup", c.info());
    c.readOnly("group", &FlxSpriteGroup::group);
    c.getter("members", &FlxSpriteGroup::get_members);
    c.getter("length", &FlxSpriteGroup::get_length);
    c.method("add", &FlxSpriteGroup::add);
    c.method("insert", &FlxSpriteGroup::insert);
    c.method("remove", &FlxSpriteGroup::remove, {false});
    c.method("clear", &FlxSpriteGroup::clear);
    c.method("recycle", [](FlxSpriteGroup& g, Dynamic factory) {
        // The script argument may be a function or a class; with neither, a plain FlxSprite is
        // made, whereas the C++ recycle returns null without a factory.
        return g.recycle([&]() -> Ref<FlxSprite> {
            if (factory.isFunction()) return factory({}).asRef<FlxSprite>();
            if (auto* cls = factory.asClass()) return cls->create(Args()).asRef<FlxSprite>();
            return make<FlxSprite>();
        });
    });
    c.method("forEach", [](FlxSpriteGroup& g, Dynamic fn) {
        g.forEach([&](const Ref<FlxSprite>& s) {
            if (fn.isFunction()) fn({Dynamic(s)});
        });
    });
    c.method("forEachAlive", [](FlxSpriteGroup& g, Dynamic fn) {
        g.forEachAlive([&](const Ref<FlxSprite>& s) {
            if (fn.isFunction()) fn({Dynamic(s)});
        });
    });
    c.ctor<double, double, int>({0, 0, 0});
}

FlxSpriteGroup::FlxSpriteGroup(double nx, double ny, int maxSize) : FlxSprite(nx, ny) {
    group = make<FlxTypedGroup<FlxSprite>>(maxSize);
}

// Turns a sprite's own values into group-based ones before it joins. In a group at x 100 with
// alpha 0.5, a sprite at x 20 with alpha 0.8 ends at x 120 with alpha 0.4. The scroll factor is
// replaced, not combined.
void FlxSpriteGroup::preAdd(FlxSprite& s) {
    s.set_x(s.x + x);
    s.set_y(s.y + y);
    s.set_alpha(s.alpha * alpha);
    s.scrollFactor->copyFrom(*scrollFactor);
    if (cameras) s.set_cameras(cameras);
}

Ref<FlxSprite> FlxSpriteGroup::add(const Ref<FlxSprite>& s) {
    // Adding a member twice would shift and fade it again, so a repeat returns before preAdd.
    if (!s || group->contains(s)) return s;
    preAdd(*s);
    group->add(s);
    return s;
}

Ref<FlxSprite> FlxSpriteGroup::insert(int pos, const Ref<FlxSprite>& s) {
    if (!s || group->contains(s)) return s;
    preAdd(*s);
    group->insert(pos, s);
    return s;
}

// Only the position is turned back to a relative one; alpha, scroll factor and cameras keep what
// the group gave them.
Ref<FlxSprite> FlxSpriteGroup::remove(const Ref<FlxSprite>& s, bool splice) {
    if (!s || !group->contains(s)) return s;
    s->set_x(s->x - x);
    s->set_y(s->y - y);
    group->remove(s, splice);
    return s;
}

Ref<FlxSprite> FlxSpriteGroup::recycle(const std::function<Ref<FlxSprite>()>& factory) {
    // A reused sprite is already a member, so it skips preAdd and keeps its absolute position. A
    // new one goes through add, so the factory should give it a position relative to the group.
    if (auto m = group->getFirstAvailable()) {
        m->revive();
        return Ref<FlxSprite>(static_cast<FlxSprite*>(m.get()));
    }
    if (!factory) return nullptr;
    auto s = factory();
    if (s) add(s);
    return s;
}

void FlxSpriteGroup::forEach(const std::function<void(const Ref<FlxSprite>&)>& fn) { group->forEachT(fn); }
void FlxSpriteGroup::forEachAlive(const std::function<void(const Ref<FlxSprite>&)>& fn) { group->forEachAliveT(fn); }

namespace {
// Member slots can be null and are passed over. The loop walks the live list, so fn must not add
// or remove members.
template <class F>
void eachSprite(FlxTypedGroup<FlxSprite>& g, F&& fn) {
    for (auto& m : g.members->items)
        if (m) fn(*static_cast<FlxSprite*>(m.get()));
}
}  // namespace

void FlxSpriteGroup::set_x(double v) {
    // Moving the group from 100 to 130 takes a member from 120 to 150, keeping its distance of 20.
    // The difference must be taken before x is overwritten.
    double d = v - x;
    x = v;
    if (d != 0 && group) eachSprite(*group, [&](FlxSprite& s) { s.set_x(s.x + d); });
}

void FlxSpriteGroup::set_y(double v) {
    double d = v - y;
    y = v;
    if (d != 0 && group) eachSprite(*group, [&](FlxSprite& s) { s.set_y(s.y + d); });
}

// Each member turns in place by the difference; positions are not swung around the group.
void FlxSpriteGroup::set_angle(double v) {
    double d = v - angle;
    angle = v;
    if (d != 0 && group) eachSprite(*group, [&](FlxSprite& s) { s.set_angle(s.angle + d); });
}

void FlxSpriteGroup::set_alpha(double a) {
    // clamp would let NaN through, and it would then spread to every member.
    a = std::isnan(a) ? 0 : std::clamp(a, 0.0, 1.0);
    double old = alpha;
    alpha = a;
    if (!group || old == a) return;
    // Scaling by the ratio keeps members' relative fading: going from 0.5 to 0.25 takes a member
    // from 0.4 to 0.2. From 0 there is no ratio to use, so all members take the new alpha and
    // earlier differences are gone.
    if (old > 0) eachSprite(*group, [&](FlxSprite& s) { s.set_alpha(s.alpha * a / old); });
    else eachSprite(*group, [&](FlxSprite& s) { s.set_alpha(a); });
}

// The colour replaces each member's own; it is not mixed with it.
void FlxSpriteGroup::set_color(FlxColor c) {
    FlxSprite::set_color(c);
    if (group) eachSprite(*group, [&](FlxSprite& s) { s.set_color(c); });
}
void FlxSpriteGroup::set_flipX(bool v) {
    flipX = v;
    if (group) eachSprite(*group, [&](FlxSprite& s) { s.set_flipX(v); });
}
void FlxSpriteGroup::set_flipY(bool v) {
    flipY = v;
    if (group) eachSprite(*group, [&](FlxSprite& s) { s.set_flipY(v); });
}
void FlxSpriteGroup::set_antialiasing(bool v) {
    antialiasing = v;
    if (group) eachSprite(*group, [&](FlxSprite& s) { s.set_antialiasing(v); });
}
void FlxSpriteGroup::set_blend(BlendMode b) {
    blend = b;
    if (group) eachSprite(*group, [&](FlxSprite& s) { s.set_blend(b); });
}
void FlxSpriteGroup::set_shader(const Ref<openfl::Shader>& sh) {
    shader = sh;
    if (group) eachSprite(*group, [&](FlxSprite& s) { s.set_shader(sh); });
}
void FlxSpriteGroup::set_visible(bool v) {
    visible = v;
    if (group) eachSprite(*group, [&](FlxSprite& s) { s.set_visible(v); });
}
void FlxSpriteGroup::set_active(bool v) {
    active = v;
    if (group) eachSprite(*group, [&](FlxSprite& s) { s.set_active(v); });
}
void FlxSpriteGroup::set_cameras(Array<Ref<FlxCamera>> list) {
    cameras = list;
    if (group) eachSprite(*group, [&](FlxSprite& s) { s.set_cameras(list); });
}

// Infinity marks that no member was seen. The group's own x is then returned, as in findMaxX, so
// an empty group has width 0. The inner group must exist here; get_width checks that first.
double FlxSpriteGroup::findMinX() {
    double v = std::numeric_limits<double>::infinity();
    eachSprite(*group, [&](FlxSprite& s) { v = std::min(v, s.x); });
    return std::isinf(v) ? x : v;
}
double FlxSpriteGroup::findMaxX() {
    double v = -std::numeric_limits<double>::infinity();
    eachSprite(*group, [&](FlxSprite& s) { v = std::max(v, s.x + s.get_width()); });
    return std::isinf(v) ? x : v;
}
double FlxSpriteGroup::findMinY() {
    double v = std::numeric_limits<double>::infinity();
    eachSprite(*group, [&](FlxSprite& s) { v = std::min(v, s.y); });
    return std::isinf(v) ? y : v;
}
double FlxSpriteGroup::findMaxY() {
    double v = -std::numeric_limits<double>::infinity();
    eachSprite(*group, [&](FlxSprite& s) { v = std::max(v, s.y + s.get_height()); });
    return std::isinf(v) ? y : v;
}
// Members at x 10 with width 20 and at x 50 with width 30 span 10 to 80, so the width is 70.
double FlxSpriteGroup::get_width() { return group ? findMaxX() - findMinX() : 0; }
double FlxSpriteGroup::get_height() { return group ? findMaxY() - findMinY() : 0; }

// Values are copied only when the group's point differs from the last one seen, so a member's own
// scale lasts until the group's scale changes. Either axis changing copies both.
void FlxSpriteGroup::syncPoints() {
    if (scale->x != lastScaleX_ || scale->y != lastScaleY_) {
        lastScaleX_ = scale->x;
        lastScaleY_ = scale->y;
        eachSprite(*group, [&](FlxSprite& s) { s.scale->copyFrom(*scale); });
    }
    if (scrollFactor->x != lastSfX_ || scrollFactor->y != lastSfY_) {
        lastSfX_ = scrollFactor->x;
        lastSfY_ = scrollFactor->y;
        eachSprite(*group, [&](FlxSprite& s) { s.scrollFactor->copyFrom(*scrollFactor); });
    }
}

void FlxSpriteGroup::update(double elapsed) {
    if (!group) return;
    // Runs first so that members update with the group's current scale and scroll factor.
    syncPoints();
    group->update(elapsed);
    // The group's own motion comes after its members have updated; switching moves off does not
    // stop them.
    if (moves) updateMotion(elapsed);
}

void FlxSpriteGroup::draw() {
    if (!group) return;
    // Repeated here because the points may have changed since the last update.
    syncPoints();
    group->draw();
}

// This object and the inner group each have their own life state, so both are changed together
// here and in revive.
void FlxSpriteGroup::kill() {
    FlxBasic::kill();
    if (group) group->kill();
}

void FlxSpriteGroup::revive() {
    FlxBasic::revive();
    if (group) group->revive();
}

void FlxSpriteGroup::destroy() {
    // A second call does nothing. The members go before the sprite's own parts.
    if (destroyed) return;
    if (group) group->destroy();
    FlxSprite::destroy();
}
