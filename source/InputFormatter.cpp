/*
 * Turns a key code into a short label in two steps. A fixed table answers first for digits,
 * keypad, punctuation and a few long names; other codes take the engine's own name, recased to one
 * leading capital.
 */
#include "InputFormatter.h"

#include "core/Reflect.h"
#include "flixel/input/keyboard/FlxKey.h"

#include <cctype>

namespace {

const char* fixedName(int key) {
    static const char* const digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    static const char* const padDigits[] = {"#0", "#1", "#2", "#3", "#4", "#5", "#6", "#7", "#8", "#9"};
    // The digit codes are consecutive, so the offset is the digit: 53 gives "5", and 99 on the
    // keypad gives "#3".
    if (key >= 48 && key <= 57) return digits[key - 48];
    if (key >= 96 && key <= 105) return padDigits[key - 96];
    switch (key) {
    case -1: return "---";
    case 8: return "BckSpc";
    case 17: return "Ctrl";
    case 18: return "Alt";
    case 20: return "Caps";
    case 33: return "PgUp";
    case 34: return "PgDown";
    case 106: return "#*";
    case 107: return "#+";
    case 109: return "#-";
    case 110: return "#.";
    case 186: return ";";
    case 188: return ",";
    case 190: return ".";
    case 192: return "`";
    case 219: return "[";
    case 221: return "]";
    case 222: return "'";
    case 301: return "PrtScrn";
    // Null tells getKeyName to ask the engine's map.
    default: return nullptr;
    }
}

}  // namespace

std::string InputFormatter::getKeyName(int key) {
    if (const char* fixed = fixedName(key)) return fixed;
    std::string label = "null";
    if (FlxKey::toStringMap)
        if (const std::string* name = FlxKey::toStringMap->find(key)) label = *name;
    std::string lower = label;
    // The cast to unsigned char is required: tolower is undefined for negative char values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Also keeps the next line from indexing an empty string.
    if (lower == "null" || lower.empty()) return "---";
    // An engine name such as "PAGE" ends up as "Page".
    lower[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(lower[0])));
    return lower;
}

REFLECT_CLASS(InputFormatter, Object, "InputFormatter") { c.staticMethod("getKeyName", &InputFormatter::getKeyName); }
