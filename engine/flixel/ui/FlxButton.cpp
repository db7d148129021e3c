/*
 * Builds a ready-made text button on top of FlxTypedButton: the constructor loads the skin,
 * creates the label and sets its offsets. The text accessors work through textLabel, which checks
 * the label's type at each call.
 */
#include "flixel/ui/FlxButton.h"

#include "core/Reflect.h"
#include "flixel/text/FlxText.h"

const std::string FlxButton::DEFAULT_SKIN = "flixel/images/ui/button.png";

REFLECT_CLASS(FlxButton, FlxTypedButton, "flixel.ui.FlxButton") {
    c.computed("text", &FlxButton::get_text, &FlxButton::set_text);
    c.ctor<double, double, std::string, std::function<void()>>({0.0, 0.0, "", nullptr});
}

FlxButton::FlxButton(double nx, double ny, const std::string& text, std::function<void()> onClick)
    : FlxTypedButton(nx, ny, std::move(onClick)) {
    loadGraphic(Dynamic(DEFAULT_SKIN), true, 80, 20);
    auto t = make<FlxText>(nx, ny, 80, text, 8);
    t->setFormat("", 8, FlxColor(0xFF333333u), "center");
    label = t;
    labelOffsets = newArray<Ref<FlxPoint>>({newPoint(0, 3), newPoint(0, 3), newPoint(0, 4)});
    // Comes last because it needs both the label and the new offsets.
    updateLabelPosition();
}

// Null when there is no label or when it has been replaced by a sprite that is not a FlxText.
// get_text then returns an empty string and set_text does nothing.
Ref<FlxText> FlxButton::textLabel() const { return Ref<FlxText>(dynamic_cast<FlxText*>(label.get())); }

std::string FlxButton::get_text() const {
    auto t = textLabel();
    return t ? t->text : std::string();
}

void FlxButton::set_text(const std::string& v) {
    if (auto t = textLabel()) t->set_text(v);
}
