#pragma once
// "openfl.Lib": the application's root display object `current`, a sprite on
// the stage. The stage is made on first use (1280 x 720); the start-up code
// sizes it from the window before the document object is added.
#include "openfl/display/Sprite.h"
#include "openfl/display/Stage.h"

namespace openfl {

class Lib : public Object {
    REFLECT_CLASS_DECL(Lib)
public:
    static const Ref<Sprite>& current();
    static const Ref<Stage>& stage();
    // Drops the display list (tests start again from an empty stage).
    static void reset(int stageWidth = 1280, int stageHeight = 720);
};

}  // namespace openfl
