#pragma once
// Injected mouse, key and typing input, each followed by one fixed step of
// the running game (FlxG::game). Fixtures derive from it so their tests call
// step, moveTo, click, key and type directly.
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "platform/InputInjector.h"

#include <string>

namespace uitest {

struct InputSteps {
    static void step(int frames = 1, double dt = 1.0 / 60) {
        for (int i = 0; i < frames; ++i) FlxG::game->step(dt);
    }
    static void moveTo(double x, double y) {
        InputInjector::mouseMove(x, y);
        step();
    }
    // Move, press, release: one step each (screen pixels).
    static void click(double x, double y) {
        InputInjector::mouseMove(x, y);
        step();
        InputInjector::mouseDown(0, x, y);
        step();
        InputInjector::mouseUp(0, x, y);
        step();
    }
    static void key(int code, bool shift = false, bool ctrl = false) {
        InputInjector::keyDown(code, false, shift, ctrl);
        step();
        InputInjector::keyUp(code);
        step();
    }
    static void type(const std::string& text) {
        InputInjector::type(text);
        step();
    }
};

}  // namespace uitest
