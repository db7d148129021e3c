/*
 * Links a settings row to a ClientPrefs static looked up by name; the constructor settles the
 * default, then the value, then the editing kind.
 */
#include "options/Option.h"

#include "ClientPrefs.h"
#include "options/OptionRules.h"

Option::Option(const std::string& name, const std::string& description, const std::string& variable,
               const std::string& type, const Dynamic& defaultValue, const Array<std::string>& options)
    : OptionRow(name, variable, type, defaultValue, options), description(description) {
    // NO_DEFAULT is a marker compared as text, so a row passing that same text gets the type's
    // default.
    if (this->defaultValue.toString() == NO_DEFAULT)
        this->defaultValue = optionrules::defaultFor(type, options, this->defaultValue);
    // Needs the settled default and runs before setUpKind, so that the setting has a value by
    // then.
    if (getValue().isNull()) setValue(this->defaultValue);
    setUpKind();
}

Dynamic Option::getValue() const { return ClientPrefs::staticClass().getStatic(variable); }

void Option::setValue(const Dynamic& value) { ClientPrefs::staticClass().setStatic(variable, value); }

void Option::setChild(const Ref<AttachedText>& text) { child = text; }

REFLECT_CLASS(Option, Object, "options.Option") {
    Option::registerMembers(c, [](ClassBuilder<Option>& own) { own.field("description", &Option::description); });
    c.ctor<std::string, std::string, std::string, std::string, Dynamic, Array<std::string>>(
        {"", "", "bool", Option::NO_DEFAULT, nullptr});
}
