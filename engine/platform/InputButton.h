#pragma once
// The state of one key or button across frames. press/release come from events
// (or a poll) at any time in the frame; update runs once per tick before the
// state's update and turns the edges of the previous tick into held/idle.
#include "flixel/input/FlxInputState.h"

struct InputButton {
    int current = FlxInputState::RELEASED;
    int last = FlxInputState::RELEASED;

    bool down() const { return current > 0; }
    void press() {
        if (down()) return;
        last = current;
        current = FlxInputState::JUST_PRESSED;
    }
    void release() {
        if (!down()) return;
        last = current;
        current = FlxInputState::JUST_RELEASED;
    }
    void update() {
        if (last == FlxInputState::JUST_RELEASED && current == FlxInputState::JUST_RELEASED)
            current = FlxInputState::RELEASED;
        else if (last == FlxInputState::JUST_PRESSED && current == FlxInputState::JUST_PRESSED)
            current = FlxInputState::PRESSED;
        last = current;
    }
    // One tick of a polled level (gamepads): the edge, then the tick's update.
    void poll(bool isDown) {
        if (isDown) press();
        else release();
        update();
    }
    void reset() { current = last = FlxInputState::RELEASED; }
    bool check(int status) const {
        switch (status) {
            case FlxInputState::JUST_RELEASED: return current == FlxInputState::JUST_RELEASED;
            case FlxInputState::RELEASED: return current <= 0;
            case FlxInputState::PRESSED: return current > 0;
            case FlxInputState::JUST_PRESSED: return current == FlxInputState::JUST_PRESSED;
            default: return false;
        }
    }
};
