#pragma once
// The state of one key or button across frames. press/release come from events
// (or a poll) at any time in the frame; update runs once per tick before the
// state's update and turns the edges of the previous tick into held/idle.
// A press that no tick saw before its release is replayed: the button reads
// released at once (for the release's own event), just pressed in the next
// tick and just released in the tick after.
#include "flixel/input/FlxInputState.h"

struct InputButton {
    int current = FlxInputState::RELEASED;
    int last = FlxInputState::RELEASED;
    // 1: a press no tick saw was released; 2: its replayed press is showing.
    int tap = 0;

    bool down() const { return current > 0; }
    void press() {
        if (down() && tap == 0) return;
        if (tap != 0) {
            // Pressed again before the replay ended: a new press, held.
            tap = 0;
            last = FlxInputState::RELEASED;
        } else {
            last = current;
        }
        current = FlxInputState::JUST_PRESSED;
    }
    void release() {
        if (!down() || tap == 2) return;
        if (current == FlxInputState::JUST_PRESSED && last != FlxInputState::JUST_PRESSED) tap = 1;
        last = current;
        current = FlxInputState::JUST_RELEASED;
    }
    void update() {
        if (tap == 1) {
            tap = 2;
            current = last = FlxInputState::JUST_PRESSED;
            return;
        }
        if (tap == 2) {
            tap = 0;
            current = last = FlxInputState::JUST_RELEASED;
            return;
        }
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
    void reset() {
        current = last = FlxInputState::RELEASED;
        tap = 0;
    }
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
