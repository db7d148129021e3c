#pragma once
// "flixel.text.FlxTextAlign": alignments are the texts "left", "center",
// "right" and "justify" (justified text is laid out as left-aligned).
#include "core/Object.h"

class FlxTextAlign : public Object {
    REFLECT_CLASS_DECL(FlxTextAlign)
public:
    static constexpr const char* LEFT = "left";
    static constexpr const char* CENTER = "center";
    static constexpr const char* RIGHT = "right";
    static constexpr const char* JUSTIFY = "justify";
};
