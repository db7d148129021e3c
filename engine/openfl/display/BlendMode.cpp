/*
 * Registers the mode names for scripts and finds a mode by its lower-case name.
 */
#include "openfl/display/BlendMode.h"

#include "core/Reflect.h"

REFLECT_ENUM(BlendMode, "openfl.display.BlendMode") {
    // Only names are passed, in the enum's own order; keep the two lists in step when adding a
    // mode.
    for (const char* n : {"NORMAL", "ADD", "ALPHA", "DARKEN", "DIFFERENCE", "ERASE", "HARDLIGHT", "INVERT", "LAYER",
                          "LIGHTEN", "MULTIPLY", "OVERLAY", "SCREEN", "SHADER", "SUBTRACT"})
        c.value(n);
}

BlendMode blendModeFromName(std::string_view name) {
    static const std::pair<std::string_view, BlendMode> names[] = {
        {"add", BlendMode::ADD},         {"alpha", BlendMode::ALPHA},
        {"darken", BlendMode::DARKEN},   {"difference", BlendMode::DIFFERENCE},
        {"erase", BlendMode::ERASE},     {"hardlight", BlendMode::HARDLIGHT},
        {"invert", BlendMode::INVERT},   {"layer", BlendMode::LAYER},
        {"lighten", BlendMode::LIGHTEN}, {"multiply", BlendMode::MULTIPLY},
        {"overlay", BlendMode::OVERLAY}, {"screen", BlendMode::SCREEN},
        {"shader", BlendMode::SHADER},   {"subtract", BlendMode::SUBTRACT},
        {"normal", BlendMode::NORMAL},
    };
    // The match is exact and case-sensitive, so "add" gives ADD, while "Add" or an empty name
    // falls through to NORMAL.
    for (auto& [n, m] : names)
        if (n == name) return m;
    return BlendMode::NORMAL;
}
