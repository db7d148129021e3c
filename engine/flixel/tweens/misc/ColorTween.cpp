/*
 * Blends two colours by the eased scale and writes the result to the target as separate colour and
 * alpha properties.
 */
#include "flixel/tweens/misc/ColorTween.h"

#include "core/Reflect.h"

REFLECT_CLASS(ColorTween, FlxTween, "flixel.tweens.misc.ColorTween") {
    c.field("color", &ColorTween::color);
    c.field("startColor", &ColorTween::startColor);
    c.field("endColor", &ColorTween::endColor);
}

void ColorTween::tweenColor(const Dynamic& sprite, FlxColor from, FlxColor to) {
    startColor = from;
    endColor = to;
    color = from;
    sprite_ = nullptr;
    Object* o = sprite.asObject();
    // Looked up by name, so this code needs no sprite header. If the class is not found, no target
    // is kept.
    const ClassInfo* spriteClass = Classes::find("flixel.FlxSprite");
    if (o && spriteClass && o->isOf(*spriteClass)) sprite_ = Ref<Object>(o);
}

void ColorTween::apply() {
    color = FlxColor::interpolate(startColor, endColor, scale);
    if (!sprite_) return;
    sprite_->setField("color", Conv<FlxColor>::to(color), Access::Property);
    // Scales the alpha byte to 0..1, so 51 becomes 0.2.
    sprite_->setField("alpha", Dynamic(color.alpha() / 255.0), Access::Property);
}

bool ColorTween::isTweenOf(const Object* object, std::string_view field) const {
    return object && sprite_.get() == object && (field.empty() || field == "color");
}
