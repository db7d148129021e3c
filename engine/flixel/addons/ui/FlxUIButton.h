#pragma once
// The widget kit's text button ("flixel.addons.ui.FlxUIButton"): 80 x 20 with
// the skin "flixel/flixel-ui/img/button.png" (three 20 x 20 states stacked,
// grid 6,6,14,14) unless told otherwise, and an FlxUIText label as wide as the
// button (size 8, colour 0xFF333333, centred), placed at the vertical centre.
#include "flixel/addons/ui/FlxUITypedButton.h"

class FlxUIText;

class FlxUIButton : public FlxUITypedButton {
    REFLECT_CLASS_DECL(FlxUIButton)
public:
    static const std::string DEFAULT_SKIN;

    FlxUIButton(double x = 0, double y = 0, const std::string& label = "", std::function<void()> onClick = {},
                bool loadDefaultGraphics = true, bool loadBlank = false, FlxColor color = FlxColor::WHITE);

    Ref<FlxUIText> getLabel() const;
    // The label spans the button; its own alignment places the text in it.
    void autoCenterLabel() override;
};
