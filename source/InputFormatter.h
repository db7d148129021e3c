#pragma once
// Short display names of keyboard codes for the key-binding rows.
#include "core/Object.h"

#include <string>

class InputFormatter : public Object {
    REFLECT_CLASS_DECL(InputFormatter)
public:
    InputFormatter() = delete;
    // Never empty: "---" for no key or a code the engine has no name for.
    static std::string getKeyName(int key);
};
