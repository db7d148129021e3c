#pragma once
// The keyboard ("flixel.input.keyboard.FlxKeyboard", FlxG.keys).
//
// Per tick each key is released, just pressed, pressed or just released
// (FlxInputState). SDL key events arrive before the tick's update; the update
// (a pre-update frame hook) turns last tick's edges into held or idle, so a
// key-down reads JUST_PRESSED for exactly one tick. Auto-repeat key-downs do
// not change the state (the key stays PRESSED) but are still sent as raw
// KEY_DOWN events. Losing the window focus releases every held key, with a
// KEY_UP event for each, so raw listeners never see a key stuck down.
#include "core/Array.h"
#include "flixel/input/InputButton.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/input/keyboard/FlxKeyList.h"

#include <array>
#include <cstdint>

class FlxKeyboard : public Object {
    REFLECT_CLASS_DECL(FlxKeyboard)
public:
    FlxKeyboard();

    bool enabled = true;
    // Kept for scripts; keys are never passed on to another handler here.
    Array<int> preventDefaultKeys = newArray<int>();
    Ref<FlxKeyList> pressed;
    Ref<FlxKeyList> justPressed;
    Ref<FlxKeyList> justReleased;
    Ref<FlxKeyList> released;

    // A key code (or ANY) in a state; NONE and unknown codes give false.
    bool checkStatus(int key, int status) const;
    bool anyPressed(const Array<int>& keys) const { return anyInState(keys, FlxInputState::PRESSED); }
    bool anyJustPressed(const Array<int>& keys) const { return anyInState(keys, FlxInputState::JUST_PRESSED); }
    bool anyJustReleased(const Array<int>& keys) const { return anyInState(keys, FlxInputState::JUST_RELEASED); }
    bool anyInState(const Array<int>& keys, int status) const;
    // The first key (in press order) in that state this tick, or NONE.
    int firstPressed() const { return firstInState(FlxInputState::PRESSED); }
    int firstJustPressed() const { return firstInState(FlxInputState::JUST_PRESSED); }
    int firstJustReleased() const { return firstInState(FlxInputState::JUST_RELEASED); }
    int firstInState(int status) const;
    // Everything released, without edges.
    void reset();

    // Driven by the frame hooks (and by injected input in tests).
    void keyDown(int code, bool repeat, int charCode = 0, bool ctrl = false, bool alt = false, bool shift = false);
    void keyUp(int code, int charCode = 0, bool ctrl = false, bool alt = false, bool shift = false);
    void releaseAll();
    void update();

private:
    std::array<InputButton, FlxKey::MAX_CODE + 1> keys_{};
    std::array<uint32_t, FlxKey::MAX_CODE + 1> order_{};
    uint32_t pressCounter_ = 0;
};
