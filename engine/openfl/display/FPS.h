#pragma once
// "openfl.display.FPS": the frame-rate counter. It counts the frames drawn in
// the last second; the game shows text() in its text colour at (x, y), above
// every camera, while it is visible and under openfl.Lib.current.
#include "openfl/display/DisplayObject.h"

#include <deque>
#include <string>

namespace openfl {

class FPS : public DisplayObject {
    REFLECT_CLASS_DECL(FPS)
public:
    FPS(double x = 10, double y = 10, int color = 0x000000);
    ~FPS() override;

    int currentFPS = 0;
    int textColor = 0;

    // Counts a drawn frame at `ms`.
    void frameDrawn(int ms);
    // "FPS: <n>".
    std::string text() const { return "FPS: " + std::to_string(currentFPS); }
    // What the game draws the counter with (made and kept by the game).
    Ref<Object> label;

private:
    std::deque<int> times_;
};

}  // namespace openfl
