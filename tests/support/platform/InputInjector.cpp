/*
 * Turns simple input requests into SDL input, so a caller can act as keyboard, mouse, window focus
 * and gamepads without hardware. Keyboard, text, mouse and focus calls each fill an SDL_Event and
 * hand it straight to FrameHooks::dispatchEvent. Gamepads go another way: a virtual joystick is
 * attached to SDL and its state is set there, so SDL itself reports the changes. Open pads sit in
 * one map shared by the pad calls, and attachPad must come first to give the handle the others
 * take.
 */
#include "platform/InputInjector.h"

#include "flixel/input/gamepad/FlxGamepadInputID.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "host/FrameHooks.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

namespace {
// The key is carried by its keycode alone. The scancode stays unknown, so a handler that reads
// scancodes can't tell which key this is. Shift and ctrl show up as the left-hand modifiers.
SDL_Event makeKey(Uint32 type, int flxKey, bool repeat, bool shift, bool ctrl) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = FlxKey::toSDLKeycode(flxKey);
    e.key.keysym.scancode = SDL_SCANCODE_UNKNOWN;
    e.key.keysym.mod = static_cast<Uint16>((shift ? KMOD_LSHIFT : KMOD_NONE) | (ctrl ? KMOD_LCTRL : KMOD_NONE));
    return e;
}
void sendKey(Uint32 type, int flxKey, bool repeat, bool shift, bool ctrl = false, double lag = 0) {
    FrameHooks::dispatchEvent(makeKey(type, flxKey, repeat, shift, ctrl), lag);
}
void sendWindow(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.type = SDL_WINDOWEVENT;
    e.window.event = event;
    FrameHooks::dispatchEvent(e);
}
}  // namespace

void InputInjector::keyDown(int flxKey, bool repeat, bool shift, bool ctrl) {
    sendKey(SDL_KEYDOWN, flxKey, repeat, shift, ctrl);
}

// Text longer than one SDL event holds is split over several, in order. Empty text sends nothing.
void InputInjector::textInput(const std::string& utf8) {
    size_t i = 0;
    while (i < utf8.size()) {
        // Whole code points, at most 31 bytes per event.
        size_t n = std::min<size_t>(utf8.size() - i, SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
        while (n > 0 && i + n < utf8.size() && (static_cast<unsigned char>(utf8[i + n]) & 0xC0) == 0x80) --n;
        // Reached only when a run of continuation bytes leaves no place to cut. Without this exit
        // i would never advance and the loop would not end; the rest of the text is dropped.
        // Normal text just backs up a little: 30 ASCII bytes and a two-byte letter go out as 30
        // bytes, then 2.
        if (n == 0) break;
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.type = SDL_TEXTINPUT;
        utf8.copy(e.text.text, n, i);
        e.text.text[n] = 0;
        FrameHooks::dispatchEvent(e);
        i += n;
    }
}

// Each character gives key down, text, key up, in that order. The input must be ASCII, since a
// multi-byte character would be cut into one text event per byte.
void InputInjector::type(const std::string& ascii) {
    for (char ch : ascii) {
        char up = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        int code = FlxKey::NONE;
        if ((up >= 'A' && up <= 'Z') || (up >= '0' && up <= '9')) code = up;
        else if (ch == ' ') code = FlxKey::SPACE;
        else if (ch == '.') code = FlxKey::PERIOD;
        else if (ch == ',') code = FlxKey::COMMA;
        else if (ch == '-') code = FlxKey::MINUS;
        // The key code is the same for both cases, so 'a' and 'A' both press 65 and only shift
        // differs. A character with no code here, such as '!', sends its text alone.
        if (code != FlxKey::NONE) sendKey(SDL_KEYDOWN, code, false, std::isupper(static_cast<unsigned char>(ch)) != 0);
        textInput(std::string(1, ch));
        if (code != FlxKey::NONE) sendKey(SDL_KEYUP, code, false, false);
    }
}
void InputInjector::keyUp(int flxKey) { sendKey(SDL_KEYUP, flxKey, false, false); }
void InputInjector::keyDownAgo(int flxKey, double seconds) {
    sendKey(SDL_KEYDOWN, flxKey, false, false, false, seconds);
}
// Only builds the event; dispatching it is left to the caller.
SDL_Event InputInjector::keyEvent(int flxKey, bool down) {
    return makeKey(down ? SDL_KEYDOWN : SDL_KEYUP, flxKey, false, false, false);
}
namespace {
// 1 is middle and 2 is right; any other number falls back to left.
Uint8 sdlButton(int b) { return b == 1 ? SDL_BUTTON_MIDDLE : b == 2 ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT; }
void sendButton(Uint32 type, int button, double x, double y) {
    SDL_Event e{};
    e.type = type;
    e.button.type = type;
    e.button.button = sdlButton(button);
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    // The cast drops the fraction, so 12.9 becomes 12.
    e.button.x = static_cast<Sint32>(x);
    e.button.y = static_cast<Sint32>(y);
    FrameHooks::dispatchEvent(e);
}
}  // namespace

void InputInjector::mouseMove(double x, double y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<Sint32>(x);
    e.motion.y = static_cast<Sint32>(y);
    FrameHooks::dispatchEvent(e);
}
void InputInjector::mouseDown(int button, double x, double y) { sendButton(SDL_MOUSEBUTTONDOWN, button, x, y); }
void InputInjector::mouseUp(int button, double x, double y) { sendButton(SDL_MOUSEBUTTONUP, button, x, y); }
void InputInjector::mouseWheel(int notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.type = SDL_MOUSEWHEEL;
    e.wheel.y = notches;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    FrameHooks::dispatchEvent(e);
}

void InputInjector::focusLost() { sendWindow(SDL_WINDOWEVENT_FOCUS_LOST); }
void InputInjector::focusGained() { sendWindow(SDL_WINDOWEVENT_FOCUS_GAINED); }

namespace {
// Keyed by joystick instance ID. An entry keeps its joystick open until detachPad closes and
// erases it.
std::map<int, SDL_Joystick*>& pads() {
    static std::map<int, SDL_Joystick*> m;
    return m;
}
// Gives null for an unknown handle, including the -1 of a failed attachPad, which turns the pad
// calls into no-ops.
SDL_Joystick* padOf(int handle) {
    auto it = pads().find(handle);
    return it == pads().end() ? nullptr : it->second;
}
}  // namespace

// Returns the handle for the other pad calls, or -1 when SDL refuses a step.
int InputInjector::attachPad(const std::string& name) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return -1;
    SDL_VirtualJoystickDesc d;
    SDL_zero(d);
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.name = name.c_str();
    int index = SDL_JoystickAttachVirtualEx(&d);
    if (index < 0) return -1;
    SDL_Joystick* j = SDL_JoystickOpen(index);
    if (!j) return -1;
    // The device index can shift as devices come and go, while the instance ID stays with this
    // pad, so the ID is the handle.
    int handle = SDL_JoystickInstanceID(j);
    pads()[handle] = j;
    return handle;
}

// Sets state on the virtual joystick rather than sending an event, so the change is seen once SDL
// next updates its joysticks. A button id missing from the table changes nothing.
void InputInjector::padButton(int handle, int flxButton, bool down) {
    static const std::pair<int, SDL_GameControllerButton> map[] = {
        {FlxGamepadInputID::A, SDL_CONTROLLER_BUTTON_A},
        {FlxGamepadInputID::B, SDL_CONTROLLER_BUTTON_B},
        {FlxGamepadInputID::X, SDL_CONTROLLER_BUTTON_X},
        {FlxGamepadInputID::Y, SDL_CONTROLLER_BUTTON_Y},
        {FlxGamepadInputID::LEFT_SHOULDER, SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
        {FlxGamepadInputID::RIGHT_SHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
        {FlxGamepadInputID::BACK, SDL_CONTROLLER_BUTTON_BACK},
        {FlxGamepadInputID::START, SDL_CONTROLLER_BUTTON_START},
        {FlxGamepadInputID::LEFT_STICK_CLICK, SDL_CONTROLLER_BUTTON_LEFTSTICK},
        {FlxGamepadInputID::RIGHT_STICK_CLICK, SDL_CONTROLLER_BUTTON_RIGHTSTICK},
        {FlxGamepadInputID::GUIDE, SDL_CONTROLLER_BUTTON_GUIDE},
        {FlxGamepadInputID::DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_UP},
        {FlxGamepadInputID::DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
        {FlxGamepadInputID::DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
        {FlxGamepadInputID::DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
    };
    SDL_Joystick* j = padOf(handle);
    if (!j) return;
    for (auto [id, b] : map)
        if (id == flxButton) SDL_JoystickSetVirtualButton(j, b, down ? 1 : 0);
}

// The axis is SDL's own number, not translated as button ids are.
void InputInjector::padAxis(int handle, int sdlAxis, double value) {
    SDL_Joystick* j = padOf(handle);
    if (!j) return;
    double v = std::fmax(-1.0, std::fmin(1.0, value));
    // Sint16 reaches one step further below zero than above, hence two scales: -1 gives -32768 and
    // 1 gives 32767, where a single factor of 32768 would overflow at 1.
    SDL_JoystickSetVirtualAxis(j, sdlAxis, static_cast<Sint16>(std::lround(v < 0 ? v * 32768 : v * 32767)));
}

void InputInjector::detachPad(int handle) {
    SDL_Joystick* j = padOf(handle);
    if (!j) return;
    SDL_JoystickClose(j);
    pads().erase(handle);
    // Detaching takes a device index, so the list is searched for the one that now has this
    // instance ID.
    for (int d = 0; d < SDL_NumJoysticks(); ++d)
        if (SDL_JoystickGetDeviceInstanceID(d) == handle) {
            SDL_JoystickDetachVirtual(d);
            break;
        }
}
