/*
 * Draws one week title that eases toward its slot in a vertical list and blinks after
 * startFlashing. The owner moves it by changing targetY; update does the rest each frame.
 */
#include "MenuItem.h"

#include "ClientPrefs.h"
#include "Paths.h"

#include "flixel/FlxG.h"

#include <algorithm>
#include <cmath>

MenuItem::MenuItem(double nx, double ny, const std::string& weekName) : FlxSprite(nx, ny) {
    double rate = FlxG::elapsed > 0 ? 1 / FlxG::elapsed : FlxG::updateFramerate;
    // At 60 frames per second this gives 6. Before any frame has been timed, elapsed is 0 and the
    // configured update rate stands in.
    fakeFramerate = static_cast<int>(std::clamp(std::round(rate / 10), 1.0, 1000.0));
    loadGraphic(Dynamic(Paths::image("storymenu/" + weekName)));
    antialiasing = ClientPrefs::globalAntialiasing;
}

void MenuItem::startFlashing() { isFlashing = true; }

void MenuItem::update(double elapsed) {
    FlxSprite::update(elapsed);
    // The share of the remaining distance covered this frame: about 0.17 at 1/60 s. The upper
    // clamp stops a long frame from overshooting the target.
    double f = std::clamp(elapsed * 10.2, 0.0, 1.0);
    set_y(y + (targetY * 120 + 480 - y) * f);
    if (isFlashing) ++flashingInt;
    int cycle = std::max(fakeFramerate, 1);
    // With a cycle of 6, counts 0 to 2 are white and 3 to 5 tinted. Until flashing starts the
    // count stays 0.
    bool plain = flashingInt % cycle < cycle / 2;
    set_color(FlxColor(plain ? 0xFFFFFFFFu : 0xFF33FFFFu));
}

REFLECT_CLASS(MenuItem, FlxSprite, "MenuItem") {
    c.field("targetY", &MenuItem::targetY);
    c.field("flashingInt", &MenuItem::flashingInt);
    c.field("isFlashing", &MenuItem::isFlashing);
    c.field("fakeFramerate", &MenuItem::fakeFramerate);
    c.method("startFlashing", &MenuItem::startFlashing);
    c.method("update", &MenuItem::update);
    c.ctor<double, double, std::string>({""});
}
