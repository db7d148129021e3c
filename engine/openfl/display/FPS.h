#pragma once
// "openfl.display.FPS": the frame counter drawn above the game. It counts the
// frames drawn in the last second and shows "FPS: <n>" at (x, y) in
// textColor, on the topmost camera after the state has drawn, while visible.
// The most recently made counter is the one drawn.
#include "openfl/display/DisplayObject.h"

#include <cstdint>
#include <deque>

class FlxText;

namespace openfl {

class FPS : public DisplayObject {
    REFLECT_CLASS_DECL(FPS)
public:
    FPS(double x = 10, double y = 10, uint32_t color = 0x000000);
    ~FPS() override;

    int currentFPS = 0;
    uint32_t textColor;
    Ref<FlxText> text;

    // Records one drawn frame at `nowSeconds` and refreshes the text.
    void frameDrawn(double nowSeconds);

private:
    std::deque<double> times_;
};

}  // namespace openfl
