#pragma once
// An id and the text shown for it ("flixel.addons.ui.StrNameLabel"): one entry
// of a drop-down list.
#include "core/Object.h"

#include <string>

class StrNameLabel : public Object {
    REFLECT_CLASS_DECL(StrNameLabel)
public:
    explicit StrNameLabel(std::string name = "", std::string label = "")
        : name(std::move(name)), label(std::move(label)) {}

    std::string name;
    std::string label;
    std::string toString() override { return "(" + name + "," + label + ")"; }
};
