/*
 * Cuts a graphic into equal cells, each named by its running number, so a cell is found by index
 * or by name.
 */
#include "flixel/graphics/frames/FlxTileFrames.h"

#include "core/Reflect.h"

REFLECT_CLASS(FlxTileFrames, FlxFramesCollection, "flixel.graphics.frames.FlxTileFrames") {
    c.field("tileWidth", &FlxTileFrames::tileWidth);
    c.field("tileHeight", &FlxTileFrames::tileHeight);
    c.staticMethod("fromGraphic", [](Ref<FlxGraphic> g, Ref<FlxPoint> size) -> Ref<FlxTileFrames> {
        // Script sizes are cut to whole pixels, so 16.9 becomes 16.
        if (!size) return nullptr;
        return FlxTileFrames::fromGraphic(g, static_cast<int>(size->x), static_cast<int>(size->y));
    });
}

Ref<FlxTileFrames> FlxTileFrames::fromGraphic(const Ref<FlxGraphic>& graphic, int tw, int th, int sx, int sy) {
    if (!graphic || tw < 1 || th < 1) return nullptr;
    auto tiles = make<FlxTileFrames>(graphic);
    tiles->tileWidth = tw;
    tiles->tileHeight = th;
    int w = graphic->width(), h = graphic->height();
    int n = 0;
    // With a width of 100, cells of 32 and spacing of 2, columns start at 0, 34 and 68; the last
    // ends exactly at 100 and is kept.
    for (int y = 0; y + th <= h; y += th + sy)
        for (int x = 0; x + tw <= w; x += tw + sx)
            tiles->addAtlasFrame(x, y, tw, th, tw, th, 0, 0, std::to_string(n++));
    return tiles;
}
