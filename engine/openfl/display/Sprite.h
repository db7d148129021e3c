#pragma once
// "openfl.display.Sprite": a display container.
#include "openfl/display/DisplayObjectContainer.h"

namespace openfl {

class Sprite : public DisplayObjectContainer {
    REFLECT_CLASS_DECL(Sprite)
public:
    Sprite() = default;
};

}  // namespace openfl
