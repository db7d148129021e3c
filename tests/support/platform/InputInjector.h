#pragma once
// Injected input for tests and headless runs. Each call builds the SDL event a
// real device would produce and hands it to the frame hooks at once, exactly as
// the loop does with polled events; the next tick's pre-update hooks then see
// it. So: inject, then step the game (or FrameHooks::runPreUpdate) one tick.
//
//   InputInjector::keyDown(FlxKey::A);          // JUST_PRESSED on the next tick
//   InputInjector::keyDown(FlxKey::A, true);    // an auto-repeat
//   InputInjector::keyUp(FlxKey::A);
#include <SDL.h>

#include <string>

namespace InputInjector {
// Keys by FlxKey code. A code with no SDL key is sent as a raw scancode-less
// event carrying no symbol and is ignored by the keyboard.
void keyDown(int flxKey, bool repeat = false, bool shift = false, bool ctrl = false);
void keyUp(int flxKey);
// A key-down that happened `seconds` ago (handlers read it as the event's lag).
void keyDownAgo(int flxKey, double seconds);
// The SDL event of a key going down or up, for hosts that deliver it later.
SDL_Event keyEvent(int flxKey, bool down);
// Typed text (UTF-8), as the system sends it after the key presses that made
// it; long texts go in several events.
void textInput(const std::string& utf8);
// A key press followed by the text it types (printable ASCII keys).
void type(const std::string& ascii);
// Focus changes of the game window.
void focusLost();
void focusGained();

// The mouse, in window pixels (the window transform turns them into game
// pixels). Buttons: 0 left, 1 middle, 2 right. Wheel notches: above 0 is up.
void mouseMove(double windowX, double windowY);
void mouseDown(int button, double windowX, double windowY);
void mouseUp(int button, double windowX, double windowY);
void mouseWheel(int notches);

// Gamepads through SDL's virtual joysticks: a real controller as far as the
// game can tell. The gamepad manager finds it on its next tick. Returns a
// handle (< 0 when SDL cannot make one).
int attachPad(const std::string& name = "Virtual Pad");
// A button by FlxGamepadInputID (the SDL-backed ones: face buttons, shoulders,
// BACK, START, GUIDE, stick clicks, d-pad).
void padButton(int handle, int flxButton, bool down);
// An SDL controller axis (SDL_GameControllerAxis) at -1..1 (triggers 0..1).
void padAxis(int handle, int sdlAxis, double value);
void detachPad(int handle);
}  // namespace InputInjector
