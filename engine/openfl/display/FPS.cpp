#include "openfl/display/FPS.h"

#include "core/Reflect.h"
#include "flixel/FlxCamera.h"
#include "flixel/text/FlxText.h"

namespace openfl {

REFLECT_CLASS(FPS, DisplayObject, "openfl.display.FPS") {
    c.field("currentFPS", &FPS::currentFPS);
    c.field("textColor", &FPS::textColor);
    c.ctor<double, double, int>({10, 10, 0});
}

FPS::FPS(double x, double y, int color) : textColor(color) {
    set_x(x);
    set_y(y);
    label_ = make<FlxText>(0, 0, 0, "FPS: 0", 14);
    label_->set_color(FlxColor(static_cast<uint32_t>(color)));
}

FPS::~FPS() = default;

void FPS::frameDrawn(int ms) {
    times_.push_back(ms);
    while (!times_.empty() && times_.front() <= ms - 1000) times_.pop_front();
    int n = static_cast<int>(times_.size());
    if (n != currentFPS) {
        currentFPS = n;
        label_->set_text("FPS: " + std::to_string(n));
    }
}

void FPS::drawOn(FlxCamera& overlay) {
    if (!visible) return;
    if (static_cast<uint32_t>(textColor & 0xFFFFFF) != (label_->color.value & 0xFFFFFF))
        label_->set_color(FlxColor(static_cast<uint32_t>(textColor)));
    auto m = concatenatedMatrix();
    label_->x = m->tx;
    label_->y = m->ty;
    label_->scrollFactor->set(0, 0);
    // The text colour is in the label's pixels: draw it untinted.
    FlxColor keep = label_->color;
    label_->color = FlxColor::WHITE;
    label_->drawOn(overlay);
    label_->color = keep;
}

}  // namespace openfl
