/*
 * Sets up script-made text with a fixed look and registers its fields for reflection.
 */
#include "ModchartText.h"

#include "Paths.h"
#include "PlayState.h"

#include "flixel/FlxCamera.h"

ModchartText::ModchartText(double x, double y, const std::string& text, double width) : FlxText(x, y, width, text, 16) {
    setFormat(Paths::font("grumb.ttf"), 16, FlxColor::WHITE, "center", FlxTextBorderStyle::OUTLINE, FlxColor::BLACK);
    // Outside a running PlayState, or before its HUD camera exists, the text keeps its default
    // cameras.
    if (PlayState::instance && PlayState::instance->cams.camHUD)
        set_cameras(newArray<Ref<FlxCamera>>({PlayState::instance->cams.camHUD}));
    scrollFactor->set(0, 0);
    set_borderSize(2);
}

REFLECT_CLASS(ModchartText, FlxText, "ModchartText") {
    c.field("wasAdded", &ModchartText::wasAdded);
    c.ctor<double, double, std::string, double>({0.0, 0.0, std::string(), 0.0});
}
