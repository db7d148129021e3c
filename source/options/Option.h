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
#include "options/OptionRow.h"

#include "core/Reflect.h"

#include <string>

class Option : public OptionRow<Option, AttachedText> {
    REFLECT_CLASS_DECL(Option)
public:
    explicit Option(const std::string& name, const std::string& description = "", const std::string& variable = "",
                    const std::string& type = "bool", const Dynamic& defaultValue = NO_DEFAULT,
                    const Array<std::string>& options = nullptr);

    std::string description;

    // The ClientPrefs static named `variable` (null when there is none).
    Dynamic getValue() const;
    void setValue(const Dynamic& value);
    void setChild(const Ref<AttachedText>& child);
};
