/*
 * Builds the head of a drop-down from a box, an arrow button and a label, creating a default for
 * each part passed as null. The background is settled first, because the button's size and place
 * and a default label's width are taken from it. The parts are also held as members beside the
 * group, and destroy clears those references.
 */
#include "FlxUIDropDownHeader.h"

#include "core/Reflect.h"
#include "flixel/addons/ui/FlxUI9SliceSprite.h"
#include "flixel/addons/ui/FlxUISpriteButton.h"
#include "flixel/addons/ui/FlxUIText.h"
#include "flixel/math/FlxRect.h"

#include <cmath>

REFLECT_CLASS(FlxUIDropDownHeader, FlxUIGroup, "FlxUIDropDownHeader") {
    c.field("background", &FlxUIDropDownHeader::background);
    c.field("text", &FlxUIDropDownHeader::text);
    c.field("button", &FlxUIDropDownHeader::button);
    c.ctor<int, Ref<FlxSprite>, Ref<FlxUIText>, Ref<FlxUISpriteButton>>({120, nullptr, nullptr, nullptr});
}

FlxUIDropDownHeader::FlxUIDropDownHeader(int width, const Ref<FlxSprite>& bg, const Ref<FlxUIText>& label,
                                         const Ref<FlxUISpriteButton>& arrow)
    : FlxUIGroup(0, 0), background(bg), text(label), button(arrow) {
    if (!background)
        background = make<FlxUI9SliceSprite>(0, 0, Dynamic("flixel/flixel-ui/img/box.png"),
                                             Dynamic(make<FlxRect>(0, 0, width, 20)),
                                             Dynamic(newArray<int>({1, 1, 14, 14})));
    if (!button) {
        button = make<FlxUISpriteButton>(0, 0,
                                         make<FlxSprite>(0, 0, Dynamic("flixel/flixel-ui/img/dropdown_mark.png")));
        button->loadGraphicSlice9(Dynamic(newDynArray({Dynamic("flixel/flixel-ui/img/button_thin.png")})), 80, 20,
                                  Dynamic(newDynArray({Dynamic(newArray<int>({6, 6, 11, 11}))})), 0, -1, false, 18, 18);
    }
    // The button becomes a square as high as the background: with a box 120 by 20 it is 20 by 20
    // and starts out 100 from the box's left edge.
    button->resize(background->height, background->height);
    button->set_x(background->x + background->width - button->width);
    // The click area spans the header; the picture stays at the right end.
    button->width = width;
    // A sprite is drawn at its position minus its offset. With width 120 and a 20 wide frame the
    // offset drops by 100, so the picture appears 100 further right than the click area's left
    // edge.
    button->offset->x -= (width - button->frameWidth);
    button->set_x(offset->x);
    // Gives the arrow mark the same shift, so it stays on the button's picture.
    if (button->label) button->label->offset->x += button->offset->x;
    if (!text) text = make<FlxUIText>(0, 0, std::trunc(background->width), "");
    text->set_x(2);
    text->set_y(4);
    text->set_color(FlxColor(0xFF000000u));
    // Members are drawn in the order added, so the text must come last to lie on top.
    add(background);
    add(button);
    add(text);
}

void FlxUIDropDownHeader::destroy() {
    if (destroyed) return;
    FlxUIGroup::destroy();
    if (background) background->destroy();
    if (text) text->destroy();
    if (button) button->destroy();
    background = nullptr;
    text = nullptr;
    button = nullptr;
}
