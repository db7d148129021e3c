/*
 * Sets up an outlined line that stays fixed on the screen and counts its remaining time down to
 * zero.
 */
#include "DebugLuaText.h"

#include "Paths.h"

#include "core/Reflect.h"
#include "flixel/math/FlxPoint.h"

DebugLuaText::DebugLuaText(const std::string& text, const Ref<FlxGroup>& parentGroup, FlxColor color)
    : FlxText(10, 10, 0, text, 16), parentGroup(parentGroup) {
    setFormat(Paths::font("grumb.ttf"), 20, color, "left", FlxTextBorderStyle::OUTLINE, FlxColor(0xFF000000u));
    scrollFactor->set(0, 0);
    set_borderSize(1);
}

void DebugLuaText::update(double elapsed) {
    FlxText::update(elapsed);
    disableTime -= elapsed;
    if (disableTime < 0) disableTime = 0;
    // The seconds left serve directly as the alpha: 0.25 s left gives 0.25. The clamp above keeps
    // it from going negative.
    if (disableTime < 1) set_alpha(disableTime);
}

void DebugLuaText::destroy() {
    // Let go so that line and group do not keep each other alive.
    parentGroup = nullptr;
    FlxText::destroy();
}

REFLECT_CLASS(DebugLuaText, FlxText, "DebugLuaText") {
    c.field("disableTime", &DebugLuaText::disableTime);
    c.field("parentGroup", &DebugLuaText::parentGroup);
    c.method("update", &DebugLuaText::update);
    c.template ctor<std::string, Ref<FlxGroup>, FlxColor>({"", nullptr, Dynamic(static_cast<int>(0xFFFFFFFFu))});
}
