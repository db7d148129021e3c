#pragma once
// The closed face of the editors' drop-down list: a box showing the selected
// entry (text black, at 2, 4) with an arrow button at its right end, whose
// click area spans the whole header. Children, back to front: background,
// button, text. Parts not given are made: a 9-slice "box.png" of width x 20
// (grid 1,1,14,14), a sprite button with "dropdown_mark.png" on the thin
// button skin (grid 6,6,11,11, source 18 x 18) squared to the box's height,
// and a text as wide as the box.
#include "flixel/addons/ui/FlxUIGroup.h"

class FlxUISpriteButton;
class FlxUIText;

class FlxUIDropDownHeader : public FlxUIGroup {
    REFLECT_CLASS_DECL(FlxUIDropDownHeader)
public:
    explicit FlxUIDropDownHeader(int width = 120, const Ref<FlxSprite>& background = nullptr,
                                 const Ref<FlxUIText>& text = nullptr, const Ref<FlxUISpriteButton>& button = nullptr);

    Ref<FlxSprite> background;
    Ref<FlxUIText> text;
    Ref<FlxUISpriteButton> button;

    void destroy() override;
};
