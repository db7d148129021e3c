#pragma once
// What the game object needs of a renderer: draw the cameras' collected quads
// and present the frame. GLRenderer implements it; tests without GL have none.
#include "core/Object.h"

#include <vector>

class FlxCamera;

namespace render {

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void renderFrame(const std::vector<Ref<FlxCamera>>& cameras) = 0;
    virtual void setFullscreen(bool) {}
};

}  // namespace render
