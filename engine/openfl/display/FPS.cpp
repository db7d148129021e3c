#include "openfl/display/FPS.h"

#include "core/Reflect.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "platform/FrameHooks.h"

#include <SDL.h>

namespace openfl {

namespace {
FPS* gShown = nullptr;

void drawShown() {
    FPS* fps = gShown;
    if (!fps) return;
    fps->frameDrawn(static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency()));
    if (!fps->visible || !FlxG::cameras || FlxG::cameras->list->items.empty()) return;
    auto& cam = FlxG::cameras->list->items.back();
    if (!cam) return;
    fps->text->x = fps->get_x();
    fps->text->y = fps->get_y();
    fps->text->drawOn(*cam);
}
}  // namespace

FPS::FPS(double x, double y, uint32_t color) : textColor(color) {
    set_x(x);
    set_y(y);
    text = make<FlxText>(x, y, 0, "FPS: 0", 14);
    text->set_color(FlxColor(0xFF000000u | color));
    text->scrollFactor->set(0, 0);
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        FrameHooks::addPostDraw(900, drawShown);
    }
    gShown = this;
}

FPS::~FPS() {
    if (gShown == this) gShown = nullptr;
}

void FPS::frameDrawn(double now) {
    times_.push_back(now);
    while (!times_.empty() && now - times_.front() > 1.0) times_.pop_front();
    int n = static_cast<int>(times_.size());
    if (n != currentFPS || text->text.empty()) {
        currentFPS = n;
        text->set_text("FPS: " + std::to_string(n));
    }
}

}  // namespace openfl

REFLECT_CLASS(openfl::FPS, openfl::DisplayObject, "openfl.display.FPS") {
    c.readOnly("currentFPS", &openfl::FPS::currentFPS);
    c.field("textColor", &openfl::FPS::textColor);
}
