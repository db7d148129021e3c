#pragma once
// How a symbol instance's frame is driven: by its parent's timeline
// ("graphic"), by its own ("movieclip"), or not at all ("button").
#include "core/Reflect.h"

#include <string>

namespace animateatlas {

class SymbolType : public Object {
    REFLECT_CLASS_DECL(SymbolType)
public:
    static const std::string GRAPHIC;
    static const std::string MOVIE_CLIP;
    static const std::string BUTTON;
    static bool isValid(const Dynamic& value);
};

}  // namespace animateatlas
