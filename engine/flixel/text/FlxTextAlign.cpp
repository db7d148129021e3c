/*
 * Gives scripts the four alignment texts as static getters, each building a string from the
 * matching constant when it is read.
 */
#include "flixel/text/FlxTextAlign.h"

#include "core/Reflect.h"

REFLECT_CLASS(FlxTextAlign, Object, "flixel.text.FlxTextAlign") {
    c.staticGetter("LEFT", [] { return std::string(FlxTextAlign::LEFT); });
    c.staticGetter("CENTER", [] { return std::string(FlxTextAlign::CENTER); });
    c.staticGetter("RIGHT", [] { return std::string(FlxTextAlign::RIGHT); });
    c.staticGetter("JUSTIFY", [] { return std::string(FlxTextAlign::JUSTIFY); });
}
