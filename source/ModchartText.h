#pragma once
// The text scripts make by tag ("makeLuaText"): white, size 16, centred in its
// field, a black outline of 2 px, in the game's font, on the HUD camera and
// fixed on the screen. `wasAdded` is true while "addLuaText" has it in a
// display list.
#include "core/Reflect.h"
#include "flixel/text/FlxText.h"

#include <string>

class ModchartText : public FlxText {
    REFLECT_CLASS_DECL(ModchartText)
public:
    ModchartText(double x = 0, double y = 0, const std::string& text = "", double width = 0);

    bool wasAdded = false;
};
