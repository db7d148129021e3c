/*
 * Holds the list of key names and codes, and translates between those codes and SDL's key symbols
 * and scancodes. table() is the source for the lookup maps, the two string maps and the reflected
 * constants, so an entry added there reaches them all. Input from SDL goes through fromSDL, which
 * tries the symbol first and the physical position second; toSDLKeycode goes the other way. The
 * SDL side has its own lists, so a new key must be added there too before a key press can produce
 * it.
 */
#include "flixel/input/keyboard/FlxKey.h"

#include "core/Reflect.h"

#include <SDL.h>

#include <unordered_map>
#include <vector>

namespace {
struct KeyEntry {
    const char* name;
    int code;
};

// Built on the first call, so the maps filled during startup further down can rely on it whatever
// the order of initialisation. Names are string literals, which live as long as the program, so
// pointers and views taken from them stay valid.
const std::vector<KeyEntry>& table() {
    static const std::vector<KeyEntry> t = [] {
        std::vector<KeyEntry> v = {
            {"ANY", -2},      {"NONE", -1},   {"BACKSPACE", 8}, {"TAB", 9},     {"ENTER", 13}, {"SHIFT", 16},
            {"CONTROL", 17},  {"ALT", 18},    {"CAPSLOCK", 20}, {"ESCAPE", 27}, {"SPACE", 32}, {"PAGEUP", 33},
            {"PAGEDOWN", 34}, {"END", 35},    {"HOME", 36},     {"LEFT", 37},   {"UP", 38},    {"RIGHT", 39},
            {"DOWN", 40},     {"INSERT", 45}, {"DELETE", 46},
        };
        static const char* digits[] = {"ZERO", "ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};
        // Digits, letters, keypad digits and function keys each form an unbroken run of codes, so
        // a code is the base plus the index: SEVEN is 48 + 7 = 55.
        for (int i = 0; i < 10; ++i) v.push_back({digits[i], 48 + i});
        static const char* letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                        "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
        for (int i = 0; i < 26; ++i) v.push_back({letters[i], 65 + i});
        static const char* pad[] = {"NUMPADZERO", "NUMPADONE", "NUMPADTWO",   "NUMPADTHREE", "NUMPADFOUR",
                                    "NUMPADFIVE", "NUMPADSIX", "NUMPADSEVEN", "NUMPADEIGHT", "NUMPADNINE"};
        for (int i = 0; i < 10; ++i) v.push_back({pad[i], 96 + i});
        v.insert(v.end(), {{"NUMPADMULTIPLY", 106}, {"NUMPADPLUS", 107}, {"NUMPADMINUS", 109}, {"NUMPADPERIOD", 110}});
        static const char* fkeys[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
        // F1 has index 0, so F12 is 112 + 11 = 123.
        for (int i = 0; i < 12; ++i) v.push_back({fkeys[i], 112 + i});
        v.insert(v.end(), {{"SEMICOLON", 186},
                           {"PLUS", 187},
                           {"COMMA", 188},
                           {"MINUS", 189},
                           {"PERIOD", 190},
                           {"SLASH", 191},
                           {"GRAVEACCENT", 192},
                           {"LBRACKET", 219},
                           {"BACKSLASH", 220},
                           {"RBRACKET", 221},
                           {"QUOTE", 222},
                           {"PRINTSCREEN", 301}});
        return v;
    }();
    return t;
}

const std::unordered_map<int, const char*>& byCode() {
    static const auto m = [] {
        std::unordered_map<int, const char*> out;
        for (const auto& e : table()) out.emplace(e.code, e.name);
        return out;
    }();
    return m;
}
// Keyed by views of the table's literals, so a lookup by string_view needs no temporary
// std::string.
const std::unordered_map<std::string_view, int>& byName() {
    static const auto m = [] {
        std::unordered_map<std::string_view, int> out;
        for (const auto& e : table()) out.emplace(e.name, e.code);
        return out;
    }();
    return m;
}

// SDL symbols that are not plain ASCII letters or digits.
const std::vector<std::pair<int, int>>& symbolPairs() {
    // Several symbols may share one code: both Shift keys give 16, Return and keypad Enter give
    // 13. The order matters to toSDLKeycode, which takes the first match, so 13 goes back to
    // SDLK_RETURN and 187 to SDLK_EQUALS.
    static const std::vector<std::pair<int, int>> p = {
        {SDLK_BACKSPACE, 8},      {SDLK_TAB, 9},           {SDLK_RETURN, 13},       {SDLK_RETURN2, 13},
        {SDLK_LSHIFT, 16},        {SDLK_RSHIFT, 16},       {SDLK_LCTRL, 17},        {SDLK_RCTRL, 17},
        {SDLK_LALT, 18},          {SDLK_RALT, 18},         {SDLK_CAPSLOCK, 20},     {SDLK_ESCAPE, 27},
        {SDLK_SPACE, 32},         {SDLK_PAGEUP, 33},       {SDLK_PAGEDOWN, 34},     {SDLK_END, 35},
        {SDLK_HOME, 36},          {SDLK_LEFT, 37},         {SDLK_UP, 38},           {SDLK_RIGHT, 39},
        {SDLK_DOWN, 40},          {SDLK_INSERT, 45},       {SDLK_DELETE, 46},       {SDLK_KP_0, 96},
        {SDLK_KP_1, 97},          {SDLK_KP_2, 98},         {SDLK_KP_3, 99},         {SDLK_KP_4, 100},
        {SDLK_KP_5, 101},         {SDLK_KP_6, 102},        {SDLK_KP_7, 103},        {SDLK_KP_8, 104},
        {SDLK_KP_9, 105},         {SDLK_KP_MULTIPLY, 106}, {SDLK_KP_PLUS, 107},     {SDLK_KP_MINUS, 109},
        {SDLK_KP_PERIOD, 110},    {SDLK_KP_ENTER, 13},     {SDLK_F1, 112},          {SDLK_F2, 113},
        {SDLK_F3, 114},           {SDLK_F4, 115},          {SDLK_F5, 116},          {SDLK_F6, 117},
        {SDLK_F7, 118},           {SDLK_F8, 119},          {SDLK_F9, 120},          {SDLK_F10, 121},
        {SDLK_F11, 122},          {SDLK_F12, 123},         {SDLK_SEMICOLON, 186},   {SDLK_EQUALS, 187},
        {SDLK_PLUS, 187},         {SDLK_COMMA, 188},       {SDLK_MINUS, 189},       {SDLK_PERIOD, 190},
        {SDLK_SLASH, 191},        {SDLK_BACKQUOTE, 192},   {SDLK_LEFTBRACKET, 219}, {SDLK_BACKSLASH, 220},
        {SDLK_RIGHTBRACKET, 221}, {SDLK_QUOTE, 222},       {SDLK_PRINTSCREEN, 301},
    };
    return p;
}

int fromSymbol(int sym) {
    // SDL's symbol for a letter key is the lower-case character, so 'c' (99) becomes 99 - 97 + 65
    // = 67. A digit's symbol already equals its code.
    if (sym >= 'a' && sym <= 'z') return sym - 'a' + 'A';
    if (sym >= '0' && sym <= '9') return sym;
    static const auto m = [] {
        std::unordered_map<int, int> out;
        for (auto [s, c] : symbolPairs()) out.emplace(s, c);
        return out;
    }();
    auto it = m.find(sym);
    return it == m.end() ? FlxKey::NONE : it->second;
}

// Position on the keyboard to code, named after the US layout as SDL's scancodes are. It covers
// letters, digits and punctuation, the keys whose symbol depends on the layout; others, such as
// the arrows, are matched by symbol and give NONE here.
int fromScancode(int sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'A' + (sc - SDL_SCANCODE_A);
    // SDL numbers these scancodes 1 to 9 and then 0, while the character '0' comes before '1', so
    // 0 can't share the range formula.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + (sc - SDL_SCANCODE_1);
    if (sc == SDL_SCANCODE_0) return '0';
    switch (sc) {
    case SDL_SCANCODE_SEMICOLON: return 186;
    case SDL_SCANCODE_EQUALS: return 187;
    case SDL_SCANCODE_COMMA: return 188;
    case SDL_SCANCODE_MINUS: return 189;
    case SDL_SCANCODE_PERIOD: return 190;
    case SDL_SCANCODE_SLASH: return 191;
    case SDL_SCANCODE_GRAVE: return 192;
    case SDL_SCANCODE_LEFTBRACKET: return 219;
    case SDL_SCANCODE_BACKSLASH: return 220;
    case SDL_SCANCODE_RIGHTBRACKET: return 221;
    case SDL_SCANCODE_APOSTROPHE: return 222;
    default: return FlxKey::NONE;
    }
}

Map<int, std::string> buildToStringMap() {
    auto m = newMap<int, std::string>();
    for (const auto& e : table()) m->set(e.code, e.name);
    return m;
}
Map<std::string, int> buildFromStringMap() {
    auto m = newMap<std::string, int>();
    for (const auto& e : table()) m->set(e.name, e.code);
    return m;
}
}  // namespace

// Separate copies of the table: the C++ lookups below read byCode() and byName(), so a change made
// to these maps does not affect them.
Map<int, std::string> FlxKey::toStringMap = buildToStringMap();
Map<std::string, int> FlxKey::fromStringMap = buildFromStringMap();

const char* FlxKey::cname(int code) {
    auto it = byCode().find(code);
    return it == byCode().end() ? nullptr : it->second;
}
// NONE is the answer for an unknown name and also the code of the name "NONE"; isName tells the
// two apart.
int FlxKey::codeOf(std::string_view name) {
    auto it = byName().find(name);
    return it == byName().end() ? NONE : it->second;
}
bool FlxKey::isName(std::string_view name) { return byName().count(name) != 0; }
int FlxKey::fromString(const std::string& name) {
    // Works on a copy and raises ASCII letters only: "pageUp" becomes "PAGEUP" and gives 33.
    std::string upper = name;
    for (char& ch : upper)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return codeOf(upper);
}
Dynamic FlxKey::nameOf(int code) {
    const char* n = cname(code);
    return n ? Dynamic(n) : Dynamic();
}

int FlxKey::fromSDL(int sdlKeycode, int sdlScancode) {
    // The symbol wins so that a key means what the active layout says. On a Cyrillic layout the
    // key in the D position has a symbol outside the table, and its scancode then gives 68.
    int code = fromSymbol(sdlKeycode);
    if (code == NONE) code = fromScancode(sdlScancode);
    return code;
}

int FlxKey::toSDLKeycode(int code) {
    // Undoes fromSymbol for letters, 67 back to 99. ANY and NONE match no pair and end at 0.
    if (code >= 'A' && code <= 'Z') return code - 'A' + 'a';
    if (code >= '0' && code <= '9') return code;
    for (auto [s, c] : symbolPairs())
        if (c == code) return s;
    return 0;
}

REFLECT_CLASS(FlxKey, Object, "flixel.input.keyboard.FlxKey") {
    for (const auto& e : table()) c.staticGetter(e.name, [v = e.code] { return v; });
    c.staticField("toStringMap", &FlxKey::toStringMap);
    c.staticField("fromStringMap", &FlxKey::fromStringMap);
    c.staticMethod("fromString", [](const std::string& s) { return FlxKey::fromString(s); });
    c.staticMethod("toString", [](int code) { return FlxKey::nameOf(code); });
}
