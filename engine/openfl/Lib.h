#pragma once
// "openfl.Lib": the display root and the millisecond clock.
//
// `current` is the root of the display tree and counts as the stage, so an
// object added under it receives "addedToStage". The game object draws the
// frame-rate counters (openfl.display.FPS) found under it above the game.
#include "openfl/display/Sprite.h"

namespace openfl {

class Lib : public Object {
    REFLECT_CLASS_DECL(Lib)
public:
    static Ref<Sprite> current();
    // Milliseconds since the program started.
    static int getTimer();
};

}  // namespace openfl
