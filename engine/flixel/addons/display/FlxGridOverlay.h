#pragma once
// Checkerboards (the chart editor's grid). The first cell (top-left) has
// color1; cells alternate along rows and columns; with `alternate` false every
// row starts with color1 (columns alternate only).
//
// The picture is one two-row band of cells, drawn again down the sprite's
// height, so a grid tens of thousands of pixels tall needs no giant texture.
// Grids of the same cells, width and colours share one cached band.
// width/height (and frameWidth/frameHeight) read the full size.
#include "flixel/FlxSprite.h"

class FlxGridOverlay : public Object {
    REFLECT_CLASS_DECL(FlxGridOverlay)
public:
    // A width or height <= 0 takes the game size.
    static Ref<FlxSprite> create(int cellWidth, int cellHeight, int width = -1, int height = -1, bool alternate = true,
                                 FlxColor color1 = 0xFFE7E6E6u, FlxColor color2 = 0xFFD9D5D5u);
};
