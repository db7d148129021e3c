#pragma once
// Grid sheets: equal cells numbered row by row from the top-left, with optional
// spacing between cells. Cells that would stick out of the image are left out.
#include "flixel/graphics/frames/FlxFramesCollection.h"

class FlxTileFrames : public FlxFramesCollection {
    REFLECT_CLASS_DECL(FlxTileFrames)
public:
    explicit FlxTileFrames(Ref<FlxGraphic> parent)
        : FlxFramesCollection(std::move(parent), FlxFrameCollectionType::TILES) {}
    double tileWidth = 0, tileHeight = 0;
    // Null for a null graphic or a cell size below 1.
    static Ref<FlxTileFrames> fromGraphic(const Ref<FlxGraphic>& graphic, int tileWidth, int tileHeight,
                                          int spacingX = 0, int spacingY = 0);
};
