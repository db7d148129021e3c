#pragma once
// Blend modes, by name for scripts ("openfl.display.BlendMode"). How each maps
// onto GL blending is in render/GLRenderer.cpp.
#include "core/Reflect.h"

#include <string_view>

enum class BlendMode : int {
    NORMAL,
    ADD,
    ALPHA,
    DARKEN,
    DIFFERENCE,
    ERASE,
    HARDLIGHT,
    INVERT,
    LAYER,
    LIGHTEN,
    MULTIPLY,
    OVERLAY,
    SCREEN,
    SHADER,
    SUBTRACT,
};
REFLECT_ENUM_DECL(BlendMode)

// Lower-case name ("add", "multiply", ...) to the mode; anything else NORMAL.
BlendMode blendModeFromName(std::string_view name);
