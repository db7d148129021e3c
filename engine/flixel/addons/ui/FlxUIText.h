#pragma once
// A text of the widget kit ("flixel.addons.ui.FlxUIText"): labels of buttons,
// check boxes and the drop-down header.
#include "flixel/text/FlxText.h"

class FlxUIText : public FlxText {
    REFLECT_CLASS_DECL(FlxUIText)
public:
    FlxUIText(double x = 0, double y = 0, double fieldWidth = 0, const std::string& text = "", int size = 8,
              bool embeddedFont = true)
        : FlxText(x, y, fieldWidth, text, size, embeddedFont) {}

    std::string name;
    bool broadcastToFlxUI = true;
};
