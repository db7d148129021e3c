#pragma once
// Lets go of what one test's input leaves behind: the widget focus, the mouse
// fit, the mouse and key states, the typing and the clipboard.
#include "core/Dynamic.h"
#include "flixel/FlxG.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/input/keyboard/TextInput.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "lime/system/Clipboard.h"

namespace uitest {

inline void releaseInput() {
    FlxUI::forceFocus(false, nullptr);
    FlxMouse::useWindowFit();
    FlxG::mouse->reset();
    FlxG::keys->reset();
    TextInput::clear();
    Clipboard::set_text(Dynamic());
}

}  // namespace uitest
