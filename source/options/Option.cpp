#include "options/Option.h"

#include "ClientPrefs.h"
#include "options/OptionRules.h"

const char* const Option::NO_DEFAULT = optionrules::NO_DEFAULT;

Option::Option(const std::string& name, const std::string& description, const std::string& variable,
               const std::string& type, const Dynamic& defaultValue, const Array<std::string>& options)
    : type(type), variable(variable), defaultValue(defaultValue), options(options), description(description),
      name(name) {
    if (this->defaultValue.toString() == NO_DEFAULT)
        this->defaultValue = optionrules::defaultFor(type, options, this->defaultValue);
    if (getValue().isNull()) setValue(this->defaultValue);

    if (type == "percent") {
        displayFormat = "%v%";
        changeValue = 0.01;
        minValue = 0;
        maxValue = 1;
        scrollSpeed = 0.5;
        decimals = 2;
    } else if (type == "string") {
        int at = optionrules::choiceIndex(options, getValue());
        if (at > -1) curOption = at;
    }
}

Dynamic Option::getValue() const { return ClientPrefs::staticClass().getStatic(variable); }

void Option::setValue(const Dynamic& value) { ClientPrefs::staticClass().setStatic(variable, value); }

void Option::change() {
    if (onChange) onChange();
}

void Option::setChild(const Ref<AttachedText>& text) { child = text; }

Dynamic Option::get_text() const { return child ? Dynamic(child->text) : Dynamic(); }

void Option::set_text(const Dynamic& value) {
    if (child) child->set_text(value.isNull() ? std::string() : value.toString());
}

std::string Option::get_type() {
    type = optionrules::normaliseType(type);
    return type;
}

REFLECT_CLASS(Option, Object, "options.Option") {
    c.field("child", &Option::child);
    c.computed("text", &Option::get_text, &Option::set_text);
    c.field("onChange", &Option::onChange);
    c.computed("type", &Option::get_type, &Option::set_type);
    c.field("showBoyfriend", &Option::showBoyfriend);
    c.field("scrollSpeed", &Option::scrollSpeed);
    c.field("variable", &Option::variable);
    c.field("defaultValue", &Option::defaultValue);
    c.field("curOption", &Option::curOption);
    c.field("options", &Option::options);
    c.field("changeValue", &Option::changeValue);
    c.field("minValue", &Option::minValue);
    c.field("maxValue", &Option::maxValue);
    c.field("decimals", &Option::decimals);
    c.field("displayFormat", &Option::displayFormat);
    c.field("description", &Option::description);
    c.field("name", &Option::name);
    c.method("getValue", &Option::getValue);
    c.method("setValue", &Option::setValue);
    c.method("change", &Option::change);
    c.method("setChild", &Option::setChild);
    c.ctor<std::string, std::string, std::string, std::string, Dynamic, Array<std::string>>(
        {"", "", "bool", Option::NO_DEFAULT, nullptr});
}
