/*
 * Keeps a number, the text field that shows it and two step buttons in agreement. The buttons
 * reach the value through stepBy() and typed text through commitField(); both pass it to
 * set_value(), which clamps it and rewrites the field, and then call send(). fieldDirty_ ties
 * typing to committing: an edit raises it, and showing the value or committing lowers it, so a
 * commit with no pending edit does nothing. The public setters stop short of send().
 */
#include "flixel/addons/ui/FlxUINumericStepper.h"

#include "Std.h"
#include "core/Reflect.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUISpriteButton.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

const std::string FlxUINumericStepper::CHANGE_EVENT = "change_numeric_stepper";

REFLECT_CLASS(FlxUINumericStepper, FlxUIGroup, "flixel.addons.ui.FlxUINumericStepper") {
    c.staticGetter("CHANGE_EVENT", [] { return FlxUINumericStepper::CHANGE_EVENT; });
    c.staticGetter("STACK_VERTICAL", [] { return FlxUINumericStepper::STACK_VERTICAL; });
    c.staticGetter("STACK_HORIZONTAL", [] { return FlxUINumericStepper::STACK_HORIZONTAL; });
    c.readOnly("text_field", &FlxUINumericStepper::text_field);
    c.readOnly("button_plus", &FlxUINumericStepper::button_plus);
    c.readOnly("button_minus", &FlxUINumericStepper::button_minus);
    c.field("stepSize", &FlxUINumericStepper::stepSize);
    c.computed(
        "step", [](FlxUINumericStepper& s) { return s.stepSize; },
        [](FlxUINumericStepper& s, double v) { s.stepSize = v; });
    // These go through the setters, so a script's change is clamped and shown like one from C++.
    c.prop("min", &FlxUINumericStepper::min, &FlxUINumericStepper::set_min);
    c.prop("max", &FlxUINumericStepper::max, &FlxUINumericStepper::set_max);
    c.prop("decimals", &FlxUINumericStepper::decimals, &FlxUINumericStepper::set_decimals);
    c.field("isPercent", &FlxUINumericStepper::isPercent);
    c.readOnly("stack", &FlxUINumericStepper::stack);
    c.prop("value", &FlxUINumericStepper::value, &FlxUINumericStepper::set_value);
    c.field("params", &FlxUINumericStepper::params);
    c.ctor<double, double, double, double, double, double, int, int, Ref<FlxUIInputText>, Ref<FlxUITypedButton>,
           Ref<FlxUITypedButton>, bool>({0.0, 0.0, 1.0, 0.0, -999.0, 999.0, 0, FlxUINumericStepper::STACK_HORIZONTAL,
                                         nullptr, nullptr, nullptr, false});
}

namespace {
Ref<FlxUITypedButton> markButton(const char* mark) {
    auto b = make<FlxUISpriteButton>(0, 0, make<FlxSprite>(0, 0, Dynamic(std::string("flixel/flixel-ui/img/") + mark)));
    b->loadGraphicSlice9(Dynamic("flixel/flixel-ui/img/button_thin.png"), 18, 18, Dynamic("6,6,11,11"), 0, -1, false,
                         18, 18);
    b->broadcastToFlxUI = false;
    return b;
}
}  // namespace

FlxUINumericStepper::FlxUINumericStepper(double nx, double ny, double step, double start, double lo, double hi, int dec,
                                         int stackMode, const Ref<FlxUIInputText>& field,
                                         const Ref<FlxUITypedButton>& plus, const Ref<FlxUITypedButton>& minus,
                                         bool percent)
    : FlxUIGroup(nx, ny),
      stepSize(step),
      min(lo),
      max(hi),
      decimals(std::max(0, dec)),
      isPercent(percent),
      stack(stackMode) {
    // std::clamp needs a low bound that is not above the high one, so bounds given in reverse,
    // such as 10 and 0, are swapped.
    if (max < min) std::swap(min, max);
    text_field = field ? field : make<FlxUIInputText>(0, 0, 40, "", 8);
    // Parts handed in by the caller are silenced too, so a user action is reported by the stepper
    // alone.
    text_field->broadcastToFlxUI = false;
    button_plus = plus ? plus : markButton("plus_mark.png");
    button_minus = minus ? minus : markButton("minus_mark.png");
    button_plus->broadcastToFlxUI = button_minus->broadcastToFlxUI = false;

    double side = std::floor(text_field->height);
    if (!plus) button_plus->resize(side, side);
    if (!minus) button_minus->resize(side, side);
    // The buttons are placed from the field's own position and size. With a field at 0 that is 40
    // wide and buttons 12 wide, minus lands at 40 and plus at 52.
    double fx = text_field->x, fy = text_field->y;
    if (stack == STACK_HORIZONTAL) {
        button_minus->set_x(fx + text_field->width);
        button_minus->set_y(fy);
        button_plus->set_x(button_minus->x + button_minus->width);
        button_plus->set_y(fy);
    } else {
        button_plus->set_x(fx + text_field->width);
        button_plus->set_y(fy);
        button_minus->set_x(fx + text_field->width);
        button_minus->set_y(button_plus->y + button_plus->height);
    }

    // Raw pointers: the parts live inside this stepper and are torn down with it.
    button_plus->onUp->callback = [this] { stepBy(stepSize); };
    // stepSize is read at each click, so a later change of it applies to the next step.
    button_minus->onUp->callback = [this] { stepBy(-stepSize); };
    // Typing only raises the flag. Nothing is parsed or clamped yet, so a half-typed "-" or "1."
    // can stay in the field.
    text_field->onEdited = [this] { fieldDirty_ = true; };
    text_field->onEnter = [this] { commitField(); };
    text_field->onFocusLost = [this] { commitField(); };

    add(text_field);
    add(button_minus);
    add(button_plus);
    // Assigned without send(), so building a stepper raises no event. A start of 5000 with the
    // default bounds becomes 999.
    value = std::clamp(start, min, max);
    showValue();
}

// Formats a copy, so the value keeps digits that are not shown. 0.5 as a percentage without
// decimals reads "50%".
std::string FlxUINumericStepper::valueText() const {
    double shown = isPercent ? value * 100 : value;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", std::clamp(decimals, 0, 20), shown);
    std::string s = buf;
    // A small negative value can round to zeros: -0.004 with two decimals prints "-0.00" and loses
    // its sign here, while "-0.01" keeps it because a digit other than 0 follows.
    if (s == "-0" || (s.rfind("-0.", 0) == 0 && s.find_first_not_of("0.", 1) == std::string::npos)) s.erase(0, 1);
    return isPercent ? s + "%" : s;
}

void FlxUINumericStepper::showValue() {
    if (!text_field) return;
    text_field->set_text(valueText());
    // Lowered after the text is replaced, since any pending typing went with the old text.
    fieldDirty_ = false;
}

void FlxUINumericStepper::set_value(double v) {
    // NaN compares false with both bounds and would pass through std::clamp unchanged, so it is
    // refused here.
    if (std::isnan(v)) return;
    value = std::clamp(v, min, max);
    showValue();
}

// A min above max pulls max up with it, so the range stays valid: with 0 to 10, a min of 20 gives
// 20 to 20 and a value of 20.
void FlxUINumericStepper::set_min(double v) {
    min = v;
    if (max < min) max = min;
    set_value(value);
}

// The mirror of set_min(): with 0 to 10, a max of -5 moves min to -5 as well.
void FlxUINumericStepper::set_max(double v) {
    max = v;
    if (min > max) min = max;
    set_value(value);
}

void FlxUINumericStepper::set_decimals(int d) {
    decimals = std::max(0, d);
    showValue();
}

void FlxUINumericStepper::send() {
    // A listener may drop the last other reference to the stepper, so it holds one to itself until
    // the event is done.
    Ref<FlxUINumericStepper> keep(this);
    if (broadcastToFlxUI) FlxUI::event(CHANGE_EVENT, Dynamic(keep), Dynamic(value), Dynamic(params));
}

void FlxUINumericStepper::stepBy(double delta) {
    // Rounds to nine decimals: 0.1 + 0.2 gives 0.30000000000000004, which becomes 0.3 again.
    double v = std::round((value + delta) * 1e9) / 1e9;
    set_value(v);
    send();
}

void FlxUINumericStepper::commitField() {
    if (!fieldDirty_ || !text_field || destroyed) return;
    // Lowered before the event goes out, so a focus loss caused by Enter or by a listener does not
    // commit the same text twice.
    fieldDirty_ = false;
    std::string t = text_field->text;
    if (isPercent && !t.empty() && t.back() == '%') t.pop_back();
    double v = Std::parseFloat(t);
    if (std::isnan(v)) {
        showValue();
        return;
    }
    // Typed percentages are stored as fractions, the reverse of valueText(): "75%" becomes 0.75,
    // which is then clamped against min and max.
    if (isPercent) v /= 100;
    set_value(v);
    send();
}

void FlxUINumericStepper::destroy() {
    if (destroyed) return;
    // The hooks capture this, so they are cleared before the group is torn down; a focus loss
    // during or after that no longer reaches commitField().
    if (text_field) text_field->onEdited = text_field->onEnter = text_field->onFocusLost = nullptr;
    FlxUIGroup::destroy();
}
