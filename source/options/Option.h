#pragma once
// One row of a settings list: a label, a description and the name of the
// ClientPrefs static it edits (`variable`). The row keeps no value of its own:
// getValue and setValue reach the setting by name, so one list screen edits
// any setting. It also carries how the list edits it: kind (`type`), default,
// choices, bounds, step, hold speed, decimals, value pattern ("%v" the value,
// "%d" the default) and a callback run after every change.
//
// Construction: an omitted default (NO_DEFAULT) is chosen from the type as
// passed; a setting with no value yet takes the default; a "percent" row steps
// 0.01 within 0..1 at 0.5 per second, keeps 2 decimals and shows "%v%"; a
// "string" row starts on the index of the current value in its choices (0
// when absent). Reading `type` normalises the stored text and stores it back
// (optionrules::normaliseType). `text` is the attached value text's text
// (null without one; writing without one does nothing).
#include "AttachedText.h"

#include "core/Reflect.h"

#include <functional>
#include <string>

class Option : public Object {
    REFLECT_CLASS_DECL(Option)
public:
    static const char* const NO_DEFAULT;

    explicit Option(const std::string& name, const std::string& description = "", const std::string& variable = "",
                    const std::string& type = "bool", const Dynamic& defaultValue = NO_DEFAULT,
                    const Array<std::string>& options = nullptr);

    Ref<AttachedText> child;
    std::function<void()> onChange;
    std::string type = "bool";
    bool showBoyfriend = false;
    double scrollSpeed = 50;
    std::string variable;
    Dynamic defaultValue;
    int curOption = 0;
    Array<std::string> options;
    Dynamic changeValue = 1;
    Dynamic minValue;
    Dynamic maxValue;
    int decimals = 1;
    std::string displayFormat = "%v";
    std::string description;
    std::string name = "Unknown";

    // The ClientPrefs static named `variable` (null when there is none).
    Dynamic getValue() const;
    void setValue(const Dynamic& value);
    void change();
    void setChild(const Ref<AttachedText>& child);
    Dynamic get_text() const;
    void set_text(const Dynamic& value);
    std::string get_type();
    void set_type(const std::string& value) { type = value; }
};
