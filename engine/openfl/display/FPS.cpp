/*
 * Counts drawn frames over a sliding window of one second.
 */
#include "openfl/display/FPS.h"

#include "core/Reflect.h"

namespace openfl {

REFLECT_CLASS(FPS, DisplayObject, "openfl.display.FPS") {
    c.field("currentFPS", &FPS::currentFPS);
    c.field("textColor", &FPS::textColor);
    c.ctor<double, double, int>({10, 10, 0});
}

FPS::FPS(double x, double y, int color) : textColor(color) {
    set_x(x);
    set_y(y);
}

FPS::~FPS() = default;

// Times must not decrease, as expiry stops at the first recent one. At 1500, a frame from 500 goes
// and 501 stays.
void FPS::frameDrawn(int ms) {
    times_.push_back(ms);
    while (!times_.empty() && times_.front() <= ms - 1000) times_.pop_front();
    currentFPS = static_cast<int>(times_.size());
}

}  // namespace openfl
