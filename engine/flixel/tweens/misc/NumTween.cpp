/*
 * Interpolates between two numbers by the eased scale, storing each result before passing it to
 * the function, which may be empty.
 */
#include "flixel/tweens/misc/NumTween.h"

#include "core/Reflect.h"

REFLECT_CLASS(NumTween, FlxTween, "flixel.tweens.misc.NumTween") { c.field("value", &NumTween::value); }

void NumTween::tweenNum(double from, double to, std::function<void(double)> fn) {
    from_ = from;
    to_ = to;
    value = from;
    fn_ = std::move(fn);
}

void NumTween::apply() {
    value = from_ + (to_ - from_) * scale;
    if (fn_) fn_(value);
}
