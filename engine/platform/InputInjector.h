#pragma once
// Injected input for tests and headless runs. Each call builds the SDL event a
// real device would produce and hands it to the frame hooks at once, exactly as
// the loop does with polled events; the next tick's pre-update hooks then see
// it. So: inject, then step the game (or FrameHooks::runPreUpdate) one tick.
//
//   InputInjector::keyDown(FlxKey::A);          // JUST_PRESSED on the next tick
//   InputInjector::keyDown(FlxKey::A, true);    // an auto-repeat
//   InputInjector::keyUp(FlxKey::A);
#include <string>

namespace InputInjector {
// Keys by FlxKey code. A code with no SDL key is sent as a raw scancode-less
// event carrying no symbol and is ignored by the keyboard.
void keyDown(int flxKey, bool repeat = false, bool shift = false);
void keyUp(int flxKey);
// Focus changes of the game window.
void focusLost();
void focusGained();
}  // namespace InputInjector
