/*
 * Maps gamepad input ids to names and back. One table feeds the name lookups, the two public maps
 * and the reflected constants, so they start out in agreement; the lookups never read the maps.
 */
#include "flixel/input/gamepad/FlxGamepadInputID.h"

#include "core/Reflect.h"

#include <unordered_map>
#include <vector>

namespace {
struct IdEntry {
    const char* name;
    int id;
};
// The numbers repeat the Id enum by hand, so a new id has to be added in both places, and MAX_ID
// raised if it is higher. Being a local static, the table is built on first use, in time for the
// static initializers that need it.
const std::vector<IdEntry>& table() {
    static const std::vector<IdEntry> t = {
        {"ANY", -2},
        {"NONE", -1},
        {"A", 0},
        {"B", 1},
        {"X", 2},
        {"Y", 3},
        {"LEFT_SHOULDER", 4},
        {"RIGHT_SHOULDER", 5},
        {"BACK", 6},
        {"START", 7},
        {"LEFT_STICK_CLICK", 8},
        {"RIGHT_STICK_CLICK", 9},
        {"GUIDE", 10},
        {"DPAD_UP", 11},
        {"DPAD_DOWN", 12},
        {"DPAD_LEFT", 13},
        {"DPAD_RIGHT", 14},
        {"LEFT_TRIGGER", 15},
        {"RIGHT_TRIGGER", 16},
        {"LEFT_ANALOG_STICK", 17},
        {"RIGHT_ANALOG_STICK", 18},
        {"LEFT_STICK_DIGITAL_UP", 34},
        {"LEFT_STICK_DIGITAL_RIGHT", 35},
        {"LEFT_STICK_DIGITAL_DOWN", 36},
        {"LEFT_STICK_DIGITAL_LEFT", 37},
        {"RIGHT_STICK_DIGITAL_UP", 38},
        {"RIGHT_STICK_DIGITAL_RIGHT", 39},
        {"RIGHT_STICK_DIGITAL_DOWN", 40},
        {"RIGHT_STICK_DIGITAL_LEFT", 41},
    };
    return t;
}
// The string_view keys point at the table's string literals, which live as long as the program.
const std::unordered_map<std::string_view, int>& byName() {
    static const auto m = [] {
        std::unordered_map<std::string_view, int> out;
        for (const auto& e : table()) out.emplace(e.name, e.id);
        return out;
    }();
    return m;
}
}  // namespace

Map<int, std::string> FlxGamepadInputID::toStringMap = [] {
    auto m = newMap<int, std::string>();
    for (const auto& e : table()) m->set(e.id, e.name);
    return m;
}();
Map<std::string, int> FlxGamepadInputID::fromStringMap = [] {
    auto m = newMap<std::string, int>();
    for (const auto& e : table()) m->set(e.name, e.id);
    return m;
}();

// ANY and NONE have names too, so a non-null result does not mean that the id can index a button.
const char* FlxGamepadInputID::cname(int id) {
    for (const auto& e : table())
        if (e.id == id) return e.name;
    return nullptr;
}
Dynamic FlxGamepadInputID::nameOf(int id) {
    const char* n = cname(id);
    return n ? Dynamic(n) : Dynamic();
}
int FlxGamepadInputID::codeOf(std::string_view name) {
    auto it = byName().find(name);
    return it == byName().end() ? NONE : it->second;
}
bool FlxGamepadInputID::isName(std::string_view name) { return byName().count(name) != 0; }
int FlxGamepadInputID::fromString(const std::string& name) {
    std::string upper = name;
    // Only ASCII letters are raised, whatever the locale: "dpad_up" becomes "DPAD_UP" and gives
    // 11.
    for (char& ch : upper)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return codeOf(upper);
}

REFLECT_CLASS(FlxGamepadInputID, Object, "flixel.input.gamepad.FlxGamepadInputID") {
    // The id is copied into the getter because e ends with the loop step.
    for (const auto& e : table()) c.staticGetter(e.name, [v = e.id] { return v; });
    c.staticField("toStringMap", &FlxGamepadInputID::toStringMap);
    c.staticField("fromStringMap", &FlxGamepadInputID::fromStringMap);
    c.staticMethod("fromString", [](const std::string& s) { return FlxGamepadInputID::fromString(s); });
    c.staticMethod("toString", [](int id) { return FlxGamepadInputID::nameOf(id); });
}
