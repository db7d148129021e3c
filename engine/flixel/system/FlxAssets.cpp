/*
 * Draws the crosshair picture on first request and stores it in the bitmap cache, where later
 * calls find it by key. Without a bitmap front end the result is null.
 */
#include "flixel/system/FlxAssets.h"

#include "flixel/FlxG.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"
#include "flixel/system/frontEnds/BitmapFrontEnd.h"
#include "openfl/display/BitmapData.h"

REFLECT_CLASS(FlxAssets, Object, "flixel.system.FlxAssets") { c.staticMethod("cursorCross", &FlxAssets::cursorCross); }

Ref<FlxGraphic> FlxAssets::cursorCross() {
    static const std::string key = "flixel:cursor-cross";
    if (!FlxG::bitmap) return nullptr;
    if (Ref<FlxGraphic> cached = FlxG::bitmap->get(key)) return cached;
    constexpr int size = 15, mid = size / 2;
    auto bitmap = make<openfl::BitmapData>(size, size, true, 0x00000000u);
    // The dark edge, then the white bars (3 px wide) over it.
    bitmap->fillRect(mid - 2, 0, 5, size, 0xFF202020u);
    bitmap->fillRect(0, mid - 2, size, 5, 0xFF202020u);
    // Both dark bars must be down before the white ones, or the second would cut across the first
    // white bar. With mid = 7 the dark bar covers columns 5 to 9 and the white one 6 to 8.
    bitmap->fillRect(mid - 1, 1, 3, size - 2, 0xFFFFFFFFu);
    bitmap->fillRect(1, mid - 1, size - 2, 3, 0xFFFFFFFFu);
    Ref<FlxGraphic> graphic = FlxG::bitmap->fromBitmapData(bitmap, false, key);
    // Keeps clearCache and clearUnused from removing it.
    if (graphic) graphic->persist = true;
    return graphic;
}
