/*
 * Interpolates linearly between two angles by the eased scale and writes the result to the target
 * by name.
 */
#include "flixel/tweens/misc/AngleTween.h"

#include "core/Reflect.h"
#include "core/Trace.h"

REFLECT_CLASS(AngleTween, FlxTween, "flixel.tweens.misc.AngleTween") { c.field("angle", &AngleTween::angle); }

void AngleTween::tweenAngle(const Dynamic& sprite, double from, double to) {
    sprite_ = Ref<Object>(sprite.asObject());
    start_ = from;
    end_ = to;
    angle = from;
}

void AngleTween::apply() {
    angle = start_ + (end_ - start_) * scale;
    if (!sprite_) return;
    try {
        sprite_->setField("angle", Dynamic(angle), Access::Property);
    } catch (const RuntimeError& e) {
        // Dropping the sprite keeps a failing write from being tried and traced on every step; the
        // tween itself still runs to its end.
        TRACE("Angle tween cannot write: ", e.what());
        sprite_ = nullptr;
    }
}

bool AngleTween::isTweenOf(const Object* object, std::string_view field) const {
    return object && sprite_.get() == object && (field.empty() || field == "angle");
}
