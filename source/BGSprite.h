#pragma once
// A stage piece: a still picture (inactive: no per-frame update), or a Sparrow
// atlas whose first listed animation is its idle, replayed by dance().
#include "core/Array.h"
#include "flixel/FlxSprite.h"

#include <optional>
#include <string>

class BGSprite : public FlxSprite {
    REFLECT_CLASS_DECL(BGSprite)
public:
    BGSprite(const Dynamic& image, double x = 0, double y = 0, double scrollX = 1, double scrollY = 1,
             const Array<std::string>& animArray = nullptr, bool loop = false);

    Dynamic idleAnim;  // String, or null when no animation was listed

    void dance(bool forceplay = false);
};
