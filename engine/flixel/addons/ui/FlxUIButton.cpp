/*
 * Builds the button's picture first and its label second, since the label takes its width from the
 * finished button. getLabel and autoCenterLabel work on the base class's label, which may later be
 * replaced or removed.
 */
#include "flixel/addons/ui/FlxUIButton.h"

#include "core/Reflect.h"
#include "flixel/addons/ui/FlxUIText.h"

#include <cmath>

const std::string FlxUIButton::DEFAULT_SKIN = "flixel/flixel-ui/img/button.png";

REFLECT_CLASS(FlxUIButton, FlxUITypedButton, "flixel.addons.ui.FlxUIButton") {
    c.method("getLabel", &FlxUIButton::getLabel);
    c.ctor<double, double, std::string, std::function<void()>, bool, bool, FlxColor>(
        {0.0, 0.0, "", nullptr, true, false, static_cast<int32_t>(FlxColor::WHITE)});
}

FlxUIButton::FlxUIButton(double nx, double ny, const std::string& text, std::function<void()> onClick,
                         bool loadDefaultGraphics, bool blank, FlxColor tint)
    : FlxUITypedButton(nx, ny, std::move(onClick)) {
    // A blank button wins over the default skin; with neither, the graphic is transparent but
    // still 80 x 20.
    if (blank) loadBlank(80, 20);
    else if (loadDefaultGraphics)
        loadGraphicSlice9(Dynamic(DEFAULT_SKIN), 80, 20, Dynamic("6,6,14,14"), 0, -1, false, 20, 20);
    else makeGraphic(80, 20, FlxColor::TRANSPARENT);
    if (tint.value != FlxColor::WHITE) set_color(tint);
    auto t = make<FlxUIText>(nx, ny, width, text, 8);
    t->setFormat("", 8, FlxColor(0xFF333333u), "center");
    label = t;
    autoCenterLabel();
}

// Null when there is no label or it is not an FlxUIText.
Ref<FlxUIText> FlxUIButton::getLabel() const { return Ref<FlxUIText>(dynamic_cast<FlxUIText*>(label.get())); }

void FlxUIButton::autoCenterLabel() {
    auto t = getLabel();
    if (!t) return FlxUITypedButton::autoCenterLabel();
    // The width is set before the height is read, as wrapping can change it.
    if (t->fieldWidth != width) t->set_fieldWidth(width);
    labelBaseX_ = 0;
    // Height 20 and a label 13 high give 3, a whole pixel.
    labelBaseY_ = std::floor((height - t->height) / 2);
    updateLabelPosition();
}
