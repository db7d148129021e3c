#pragma once
// "openfl.display.FPS": the frame-rate counter. It counts the frames drawn in
// the last second and shows "FPS: <n>" in its text colour at (x, y), above
// every camera, while it is visible and under openfl.Lib.current.
#include "openfl/display/DisplayObject.h"

#include <deque>

class FlxText;
class FlxCamera;

namespace openfl {

class FPS : public DisplayObject {
    REFLECT_CLASS_DECL(FPS)
public:
    FPS(double x = 10, double y = 10, int color = 0x000000);
    ~FPS() override;

    int currentFPS = 0;
    int textColor = 0;

    // Counts a drawn frame at `ms` and refreshes the text.
    void frameDrawn(int ms);
    // Draws the counter onto the overlay camera.
    void drawOn(FlxCamera& overlay);

private:
    std::deque<int> times_;
    Ref<FlxText> label_;
};

}  // namespace openfl
