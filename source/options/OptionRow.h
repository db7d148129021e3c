#pragma once
// What a settings row (options.Option) and a gameplay-modifier row
// (GameplayOption) both carry: the label (`name`), the name of the value it
// edits (`variable`), its kind (`type`), default, choices, bounds, step, hold
// speed, decimals, value pattern ("%v" the value, "%d" the default), the
// value text beside it (`child`) and a callback run after every change.
//
// Each row class keeps its value where it belongs (its own getValue and
// setValue) and lists its members by name through registerMembers, in the one
// order both classes have. This base is C++ only: by name, each row class
// derives from Object.
#include "options/OptionRules.h"

#include "core/Reflect.h"

#include <functional>
#include <string>

template <class Row, class Child>
class OptionRow : public Object {
public:
    // Marks a default that was not given.
    static constexpr const char* NO_DEFAULT = optionrules::NO_DEFAULT;

    Ref<Child> child;
    std::function<void()> onChange;
    // Stored as given; read through get_type, which normalises it.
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
    std::string name = "Unknown";

    void change() {
        if (onChange) onChange();
    }
    // The value text's text: null without one; writing without one does nothing.
    Dynamic get_text() const { return child ? Dynamic(child->text) : Dynamic(); }
    void set_text(const Dynamic& value) {
        if (child) child->set_text(value.isNull() ? std::string() : value.toString());
    }
    // optionrules::normaliseType of the stored text, stored back.
    std::string get_type() {
        type = optionrules::normaliseType(type);
        return type;
    }
    void set_type(const std::string& value) { type = value; }

    // The by-name members, in order: child, text, onChange, type,
    // showBoyfriend, scrollSpeed, variable, defaultValue, curOption, options,
    // changeValue, minValue, maxValue, decimals, displayFormat, the ones `own`
    // adds, name, getValue, setValue, change, setChild.
    template <class Own>
    static void registerMembers(ClassBuilder<Row>& c, Own own) {
        field(c, "child", &OptionRow::child);
        c.computed("text", &Row::get_text, &Row::set_text);
        field(c, "onChange", &OptionRow::onChange);
        c.computed("type", &Row::get_type, &Row::set_type);
        field(c, "showBoyfriend", &OptionRow::showBoyfriend);
        field(c, "scrollSpeed", &OptionRow::scrollSpeed);
        field(c, "variable", &OptionRow::variable);
        field(c, "defaultValue", &OptionRow::defaultValue);
        field(c, "curOption", &OptionRow::curOption);
        field(c, "options", &OptionRow::options);
        field(c, "changeValue", &OptionRow::changeValue);
        field(c, "minValue", &OptionRow::minValue);
        field(c, "maxValue", &OptionRow::maxValue);
        field(c, "decimals", &OptionRow::decimals);
        field(c, "displayFormat", &OptionRow::displayFormat);
        own(c);
        field(c, "name", &OptionRow::name);
        c.method("getValue", &Row::getValue);
        c.method("setValue", &Row::setValue);
        c.method("change", &Row::change);
        c.method("setChild", &Row::setChild);
    }

protected:
    OptionRow(const std::string& name, const std::string& variable, const std::string& type,
              const Dynamic& defaultValue, const Array<std::string>& options)
        : type(type), variable(variable), defaultValue(defaultValue), options(options), name(name) {}

    // By the type as passed: a "percent" row steps 0.01 within 0..1 at 0.5 per
    // second, keeps 2 decimals and shows "%v%"; a "string" row starts on the
    // index of the current value in its choices (0 when absent).
    void setUpKind() {
        if (type == "percent") {
            displayFormat = "%v%";
            changeValue = 0.01;
            minValue = 0;
            maxValue = 1;
            scrollSpeed = 0.5;
            decimals = 2;
        } else if (type == "string") {
            int at = optionrules::choiceIndex(options, static_cast<const Row&>(*this).getValue());
            if (at > -1) curOption = at;
        }
    }

private:
    template <class T>
    static void field(ClassBuilder<Row>& c, const char* memberName, T OptionRow::*member) {
        c.field(memberName, static_cast<T Row::*>(member));
    }
};
