#pragma once
// Keyboard key codes ("flixel.input.keyboard.FlxKey"). The numbers are stored
// in key-binding saves, so they never change: letters and digits are their
// upper-case character codes, arrows 37..40, and main-row and keypad keys are
// distinct (ZERO 48 vs NUMPADZERO 96, PLUS 187 vs NUMPADPLUS 107).
// -1 is no key, -2 any key. Names are upper case; a code outside the table has
// no name (null).
#include "core/Dynamic.h"
#include "core/Map.h"

#include <string>
#include <string_view>

class FlxKey : public Object {
    REFLECT_CLASS_DECL(FlxKey)
public:
    enum Code : int {
        ANY = -2,
        NONE = -1,
        BACKSPACE = 8,
        TAB = 9,
        ENTER = 13,
        SHIFT = 16,
        CONTROL = 17,
        ALT = 18,
        CAPSLOCK = 20,
        ESCAPE = 27,
        SPACE = 32,
        PAGEUP = 33,
        PAGEDOWN = 34,
        END = 35,
        HOME = 36,
        LEFT = 37,
        UP = 38,
        RIGHT = 39,
        DOWN = 40,
        INSERT = 45,
        DELETE = 46,
        ZERO = 48,
        ONE,
        TWO,
        THREE,
        FOUR,
        FIVE,
        SIX,
        SEVEN,
        EIGHT,
        NINE,
        A = 65,
        B,
        C,
        D,
        E,
        F,
        G,
        H,
        I,
        J,
        K,
        L,
        M,
        N,
        O,
        P,
        Q,
        R,
        S,
        T,
        U,
        V,
        W,
        X,
        Y,
        Z,
        NUMPADZERO = 96,
        NUMPADONE,
        NUMPADTWO,
        NUMPADTHREE,
        NUMPADFOUR,
        NUMPADFIVE,
        NUMPADSIX,
        NUMPADSEVEN,
        NUMPADEIGHT,
        NUMPADNINE,
        NUMPADMULTIPLY = 106,
        NUMPADPLUS = 107,
        NUMPADMINUS = 109,
        NUMPADPERIOD = 110,
        F1 = 112,
        F2,
        F3,
        F4,
        F5,
        F6,
        F7,
        F8,
        F9,
        F10,
        F11,
        F12,
        SEMICOLON = 186,
        PLUS = 187,
        COMMA = 188,
        MINUS = 189,
        PERIOD = 190,
        SLASH = 191,
        GRAVEACCENT = 192,
        LBRACKET = 219,
        BACKSLASH = 220,
        RBRACKET = 221,
        QUOTE = 222,
        PRINTSCREEN = 301,
    };
    // Highest code in the table (sizes per-key state arrays).
    static constexpr int MAX_CODE = 301;

    static Map<int, std::string> toStringMap;
    static Map<std::string, int> fromStringMap;

    // Name in any case ("space" gives SPACE); NONE when unknown.
    static int fromString(const std::string& name);
    // The name, or null when the code has none.
    static Dynamic nameOf(int code);
    // Name lookup without allocation; nullptr when unknown.
    static const char* cname(int code);
    // Exact upper-case name (key lists compare exactly); NONE when unknown.
    static int codeOf(std::string_view name);
    static bool isName(std::string_view name);

    // SDL key symbol (layout aware) to code; falls back to the physical key
    // when the symbol is not in the table (non-Latin layouts). NONE otherwise.
    static int fromSDL(int sdlKeycode, int sdlScancode);
    // An SDL key symbol producing this code (for injected input); 0 when none.
    static int toSDLKeycode(int code);
};
