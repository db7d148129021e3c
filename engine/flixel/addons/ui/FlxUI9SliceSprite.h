#pragma once
// A box drawn from a small image cut into nine parts
// ("flixel.addons.ui.FlxUI9SliceSprite"). The grid [x1, y1, x2, y2] splits the
// source at columns x1, x2 and rows y1, y2: the four corners keep their size,
// the edges stretch along their side and the middle both ways (nearest
// pixels). A box smaller than its two corners shares the space between them.
// The result is the sprite's own graphic (not cached), made again by resize.
#include "flixel/FlxSprite.h"

#include <array>
#include <string>

class FlxUI9SliceSprite : public FlxSprite {
    REFLECT_CLASS_DECL(FlxUI9SliceSprite)
public:
    using Grid = std::array<int, 4>;

    // `graphic`: an image key or path, a BitmapData or an FlxGraphic. `rect`:
    // an FlxRect or Rectangle whose width and height give the size (null: the
    // image's size). `slice9`: the grid (null: thirds of the image).
    FlxUI9SliceSprite(double x = 0, double y = 0, const Dynamic& graphic = Dynamic(), const Dynamic& rect = Dynamic(),
                      const Dynamic& slice9 = Dynamic(), int tile = 0, bool smooth = false);

    std::string name;

    void resize(double w, double h);

    // A grid from a list of four numbers or a text "x1,y1,x2,y2"; thirds of a
    // w x h source when it is neither.
    static Grid parseGrid(const Dynamic& v, int w, int h);
    // The part (sx, sy, sw, sh) of `src` drawn w x h by the grid.
    static Ref<openfl::BitmapData> compose(const openfl::BitmapData& src, int sx, int sy, int sw, int sh, int w, int h,
                                           const Grid& grid);
    // The image a key, bitmap or graphic names (a copy), null when unreadable.
    static Ref<openfl::BitmapData> sourceBitmap(const Dynamic& graphic);

private:
    Ref<openfl::BitmapData> source_;
    Grid grid_{};
    std::string key_;
};
