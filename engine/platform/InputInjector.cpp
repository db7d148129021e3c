/*
 * Each call builds one zeroed SDL event on the stack and passes it straight to
 * FrameHooks::dispatchEvent. It does not go through SDL's queue or platform::Window, so it gets no
 * moment stamp.
 */
#include "platform/InputInjector.h"

#include "flixel/input/keyboard/FlxKey.h"
#include "platform/FrameHooks.h"

#include <SDL.h>

namespace {
void sendKey(Uint32 type, int flxKey, bool repeat, bool shift) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = FlxKey::toSDLKeycode(flxKey);
    // A handler must tell the key by its sym, since no injected key has a scancode.
    e.key.keysym.scancode = SDL_SCANCODE_UNKNOWN;
    // Shift is only a modifier flag on this event; no press of the Shift key itself is sent.
    e.key.keysym.mod = shift ? KMOD_LSHIFT : KMOD_NONE;
    FrameHooks::dispatchEvent(e);
}
void sendWindow(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.type = SDL_WINDOWEVENT;
    e.window.event = event;
    FrameHooks::dispatchEvent(e);
}
}  // namespace

void InputInjector::keyDown(int flxKey, bool repeat, bool shift) { sendKey(SDL_KEYDOWN, flxKey, repeat, shift); }
void InputInjector::keyUp(int flxKey) { sendKey(SDL_KEYUP, flxKey, false, false); }
void InputInjector::focusLost() { sendWindow(SDL_WINDOWEVENT_FOCUS_LOST); }
void InputInjector::focusGained() { sendWindow(SDL_WINDOWEVENT_FOCUS_GAINED); }
