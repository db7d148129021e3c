#pragma once
// Typing for text fields: the characters the system typed and the key presses
// (auto-repeats included) of one tick, in the order they arrived.
//
// Events that arrive before a tick are handed out during that tick (a
// pre-update hook swaps them in), so a text field that updates in the tick sees
// each keystroke once; nothing carries over to the next tick. Typed text comes
// from the system's text events (layout and input method aware); control
// characters are dropped there. Key presses carry the FlxKey code and the
// modifier keys, for editing keys and shortcuts.
#include <string>
#include <vector>

namespace TextInput {
struct Entry {
    enum class Kind { Text, Key };
    Kind kind = Kind::Text;
    std::string text;  // Text: UTF-8
    int key = -1;      // Key: FlxKey code
    bool ctrl = false, shift = false, alt = false, repeat = false;
};

// This tick's entries.
const std::vector<Entry>& entries();
// Drops everything pending and current (tests, state switches).
void clear();
}  // namespace TextInput
