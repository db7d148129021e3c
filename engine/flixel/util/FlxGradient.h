#pragma once
// Gradient pictures. Rotation 90 runs the colours top to bottom (270 bottom to
// top), 0 left to right (180 right to left); other angles are treated as 90.
// The bitmap is one pixel across the gradient's cross direction and is
// stretched over the sprite, so a full-screen gradient stays small.
#include "core/Array.h"
#include "flixel/FlxSprite.h"
#include "flixel/util/FlxColor.h"

class FlxGradient : public Object {
    REFLECT_CLASS_DECL(FlxGradient)
public:
    // Colour at each step along `length` (chunks of chunkSize share a colour;
    // without interpolation each colour takes an equal band).
    static std::vector<FlxColor> createGradientArray(int length, const std::vector<FlxColor>& colors, int chunkSize = 1,
                                                     bool interpolate = true);
    static Ref<openfl::BitmapData> createGradientBitmapData(int width, int height, const std::vector<FlxColor>& colors,
                                                            int chunkSize = 1, int rotation = 90,
                                                            bool interpolate = true);
    static Ref<FlxSprite> createGradientFlxSprite(int width, int height, const std::vector<FlxColor>& colors,
                                                  int chunkSize = 1, int rotation = 90, bool interpolate = true);
};
