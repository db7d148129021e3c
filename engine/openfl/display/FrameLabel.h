#pragma once
// "openfl.display.FrameLabel": a named frame of a timeline.
#include "core/Object.h"

#include <string>

namespace openfl {

class FrameLabel : public Object {
    REFLECT_CLASS_DECL(FrameLabel)
public:
    FrameLabel(std::string name = "", int frame = 0) : name(std::move(name)), frame(frame) {}
    std::string name;
    int frame = 0;
};

}  // namespace openfl
