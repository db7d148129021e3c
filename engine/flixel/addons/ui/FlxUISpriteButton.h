#pragma once
// A kit button whose label is a picture ("flixel.addons.ui.FlxUISpriteButton"):
// the sprite sits at the button's centre. The default skin is the text
// button's (80 x 20).
#include "flixel/addons/ui/FlxUITypedButton.h"

class FlxUISpriteButton : public FlxUITypedButton {
    REFLECT_CLASS_DECL(FlxUISpriteButton)
public:
    FlxUISpriteButton(double x = 0, double y = 0, const Ref<FlxSprite>& asset = nullptr,
                      std::function<void()> onClick = {});
};
