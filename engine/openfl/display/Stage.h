#pragma once
// "openfl.display.Stage": the root of the display list, sized as the window.
// `align` and `scaleMode` are recorded; the window scales the game picture
// itself (aspect kept), so "noScale" is the only mode the game asks for.
#include "openfl/display/DisplayObjectContainer.h"

#include <string>

namespace openfl {

class Stage : public DisplayObjectContainer {
    REFLECT_CLASS_DECL(Stage)
public:
    Stage(int width = 1280, int height = 720) : stageWidth(width), stageHeight(height) { markAsStage(); }

    int stageWidth;
    int stageHeight;
    std::string align;
    std::string scaleMode = "showAll";
};

}  // namespace openfl
