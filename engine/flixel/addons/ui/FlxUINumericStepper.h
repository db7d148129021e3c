#pragma once
// A number with - and + buttons ("flixel.addons.ui.FlxUINumericStepper").
//
//  - `value` is always within [min, max]; setting it from code shows it and
//    sends nothing.
//  - The buttons change it by `stepSize` (also readable as `step`), clamp it
//    and send "change_numeric_stepper" (sender the stepper, data the value,
//    `params`).
//  - Typing into `text_field` and then pressing Enter or leaving the field
//    reads the number the text begins with; a number is clamped, becomes the
//    value and sends the event; text that does not begin with a number puts
//    the shown value back and sends nothing. The field keeps its own edit
//    events to itself.
//  - The value is shown with `decimals` decimals (as a percentage when
//    isPercent). Values reached by steps are kept to 1e-9, so repeated
//    fractional steps do not pile up rounding noise.
// Layout (STACK_HORIZONTAL): the field (40 px wide unless given), then the -
// and + buttons, squares as tall as the field; STACK_VERTICAL puts + above -
// right of the field.
#include "flixel/addons/ui/FlxUIGroup.h"

class FlxUIInputText;
class FlxUITypedButton;

class FlxUINumericStepper : public FlxUIGroup {
    REFLECT_CLASS_DECL(FlxUINumericStepper)
public:
    static const std::string CHANGE_EVENT;
    static constexpr int STACK_VERTICAL = 0;
    static constexpr int STACK_HORIZONTAL = 1;

    FlxUINumericStepper(double x = 0, double y = 0, double stepSize = 1, double defaultValue = 0, double min = -999,
                        double max = 999, int decimals = 0, int stack = STACK_HORIZONTAL,
                        const Ref<FlxUIInputText>& textField = nullptr,
                        const Ref<FlxUITypedButton>& buttonPlus = nullptr,
                        const Ref<FlxUITypedButton>& buttonMinus = nullptr, bool isPercent = false);

    Ref<FlxUIInputText> text_field;
    Ref<FlxUITypedButton> button_plus;
    Ref<FlxUITypedButton> button_minus;
    double stepSize = 1;
    double min = -999;
    double max = 999;
    int decimals = 0;
    bool isPercent = false;
    int stack = STACK_HORIZONTAL;
    double value = 0;
    Array<Dynamic> params;

    void set_value(double v);
    void set_min(double v);
    void set_max(double v);
    void set_decimals(int d);
    // The value as shown.
    std::string valueText() const;

    void destroy() override;

private:
    void stepBy(double delta);
    void commitField();
    void showValue();
    void send();
    bool fieldDirty_ = false;
};
