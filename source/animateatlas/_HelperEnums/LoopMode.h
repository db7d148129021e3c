#pragma once
// What a symbol instance does at the ends of its timeline: wrap ("loop"),
// stay on the last frame ("playonce"), or stay on one frame ("singleframe").
#include "core/Reflect.h"

#include <string>

namespace animateatlas {

class LoopMode : public Object {
    REFLECT_CLASS_DECL(LoopMode)
public:
    static const std::string LOOP;
    static const std::string PLAY_ONCE;
    static const std::string SINGLE_FRAME;
    static bool isValid(const Dynamic& value);
};

}  // namespace animateatlas
