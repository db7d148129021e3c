#pragma once
// The engine's text button ("flixel.ui.FlxButton"): 80 x 20 with the default
// skin "flixel/images/ui/button.png" (three 80 x 20 frames: normal, highlight,
// pressed), and a label: a text 80 wide, size 8, colour 0xFF333333, centred,
// 3 px down (4 while pressed). onClick runs on release over the button.
#include "flixel/ui/FlxTypedButton.h"

class FlxText;

class FlxButton : public FlxTypedButton {
    REFLECT_CLASS_DECL(FlxButton)
public:
    static const std::string DEFAULT_SKIN;

    FlxButton(double x = 0, double y = 0, const std::string& text = "", std::function<void()> onClick = {});

    // The label as a text.
    Ref<FlxText> textLabel() const;
    // The label's text, empty without one.
    std::string get_text() const;
    void set_text(const std::string& t);
};
