/*
 * Registers the id and text pair for access by name, with empty strings as defaults.
 */
#include "flixel/addons/ui/StrNameLabel.h"

#include "core/Reflect.h"

REFLECT_CLASS(StrNameLabel, Object, "flixel.addons.ui.StrNameLabel") {
    c.field("name", &StrNameLabel::name);
    c.field("label", &StrNameLabel::label);
    c.ctor<std::string, std::string>({"", ""});
}
