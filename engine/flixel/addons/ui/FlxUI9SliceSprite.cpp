/*
 * Builds a bitmap of the wanted size from a private copy of a source image and gives it to the
 * sprite as its graphic. The constructor reads the source and the grid once; resize then composes
 * from that untouched source, so repeated resizing does not add up losses. compose maps target
 * columns and rows back to source pixels through mapAxis and copies them without blending.
 */
#include "flixel/addons/ui/FlxUI9SliceSprite.h"

#include "core/Reflect.h"
#include "flixel/FlxG.h"
#include "flixel/system/frontEnds/BitmapFrontEnd.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

REFLECT_CLASS(FlxUI9SliceSprite, FlxSprite, "flixel.addons.ui.FlxUI9SliceSprite") {
    c.field("name", &FlxUI9SliceSprite::name);
    c.method("resize", &FlxUI9SliceSprite::resize);
    c.ctor<double, double, Dynamic, Dynamic, Dynamic, int, bool>({0.0, 0.0, nullptr, nullptr, nullptr, 0, false});
    // Argument 2 is the graphic in the constructor's order.
    c.newScriptCheck(
        [](const std::string& what, Object*, const Args& a) { BitmapFrontEnd::checkScriptGraphic(what, a[2]); });
}

namespace {
// Source coordinate for target coordinate t along one axis: corners [0, a)
// and [b, s) keep their size, the middle stretches.
int mapAxis(int t, int target, int a, int b, int s) {
    // Source 20 with grid 6 and 14, target 80: t 3 gives 3, t 78 gives 18, and t 40 gives 6 + 34 *
    // 8 / 68 = 10.
    int left = a, right = s - b;
    if (left + right > target) {
        // Too small for both corners: each gets its share.
        double k = target / static_cast<double>(std::max(1, left + right));
        // Target 6 with two corners of 6: both shrink to 3, showing source pixels 0 to 2 and 17 to
        // 19. The right side takes the rounding remainder, so the two fill the target exactly.
        left = static_cast<int>(std::floor(left * k));
        right = target - left;
    }
    if (t < left) return t;
    if (t >= target - right) return s - (target - t);
    int mid = target - left - right, srcMid = b - a;
    // Without a middle to stretch, one source pixel is repeated, kept inside the image.
    if (srcMid <= 0 || mid <= 0) return std::clamp(a, 0, s - 1);
    return a + static_cast<int>((static_cast<long long>(t - left) * srcMid) / mid);
}
}  // namespace

FlxUI9SliceSprite::FlxUI9SliceSprite(double nx, double ny, const Dynamic& graphic, const Dynamic& rect,
                                     const Dynamic& slice9, int, bool smooth)
    : FlxSprite(nx, ny) {
    antialiasing = smooth;
    // The source, key and grid must be set before resize at the end, which reads all three.
    source_ = sourceBitmap(graphic);
    key_ = graphic.isString() ? graphic.str() : std::string("bitmap");
    int sw = source_ ? source_->width : 0, sh = source_ ? source_->height : 0;
    grid_ = parseGrid(slice9, sw, sh);
    double w = sw, h = sh;
    if (rect.isObject()) {
        w = rect.get("width").asFloat();
        h = rect.get("height").asFloat();
    }
    resize(w, h);
}

FlxUI9SliceSprite::Grid FlxUI9SliceSprite::parseGrid(const Dynamic& v, int w, int h) {
    // Integer thirds: a side of 20 gives 6 and 14, so both corners are equal and the middle takes
    // the remainder.
    Grid g{w / 3, h / 3, w - w / 3, h - h / 3};
    std::vector<int> n;
    if (auto* list = v.asArray()) {
        for (int i = 0; i < list->length(); ++i) n.push_back(list->getDyn(i).asInt());
    } else if (v.isString()) {
        std::stringstream ss(v.str());
        std::string part;
        while (std::getline(ss, part, ',')) n.push_back(std::atoi(part.c_str()));
    }
    // Fewer than four numbers leave the thirds; numbers after the fourth are ignored.
    if (n.size() >= 4) g = {n[0], n[1], n[2], n[3]};
    return g;
}

Ref<openfl::BitmapData> FlxUI9SliceSprite::sourceBitmap(const Dynamic& graphic) {
    // Cloned so that later changes to the caller's bitmap do not show up in the box.
    if (auto* b = graphic.as<openfl::BitmapData>()) return b->clone();
    auto g = FlxG::bitmap ? FlxG::bitmap->add(graphic) : nullptr;
    if (!g || !g->bitmap) return nullptr;
    return g->bitmap->clone();
}

Ref<openfl::BitmapData> FlxUI9SliceSprite::compose(const openfl::BitmapData& src, int sx, int sy, int sw, int sh, int w,
                                                   int h, const Grid& grid) {
    w = std::max(1, w);
    h = std::max(1, h);
    auto out = make<openfl::BitmapData>(w, h, true, 0);
    // The part is trimmed to the source. If nothing is left, or it starts at a negative position,
    // the result stays transparent at the full target size.
    sw = std::min(sw, src.width - sx);
    sh = std::min(sh, src.height - sy);
    if (sw <= 0 || sh <= 0 || sx < 0 || sy < 0) return out;
    // Forces 0 <= x1 <= x2 <= sw, and likewise for rows, whatever grid was passed.
    int x1 = std::clamp(grid[0], 0, sw), y1 = std::clamp(grid[1], 0, sh);
    int x2 = std::clamp(grid[2], x1, sw), y2 = std::clamp(grid[3], y1, sh);
    // The column mapping is the same for each row, so it is worked out once.
    std::vector<int> cols(static_cast<size_t>(w));
    for (int tx = 0; tx < w; ++tx)
        cols[static_cast<size_t>(tx)] = sx + std::clamp(mapAxis(tx, w, x1, x2, sw), 0, sw - 1);
    const auto& in = src.data();
    auto& px = out->mutableData();
    for (int ty = 0; ty < h; ++ty) {
        int row = sy + std::clamp(mapAxis(ty, h, y1, y2, sh), 0, sh - 1);
        const uint8_t* srcRow = &in[static_cast<size_t>(row) * static_cast<size_t>(src.width) * 4];
        uint8_t* dst = &px[static_cast<size_t>(ty) * static_cast<size_t>(w) * 4];
        for (int tx = 0; tx < w; ++tx) std::memcpy(dst + tx * 4, srcRow + cols[static_cast<size_t>(tx)] * 4, 4);
    }
    return out;
}

void FlxUI9SliceSprite::resize(double w, double h) {
    // Fractions are cut off, 80.9 becoming 80, and a side is at least one pixel.
    int iw = std::max(1, static_cast<int>(w)), ih = std::max(1, static_cast<int>(h));
    Ref<openfl::BitmapData> bmp = source_ ? compose(*source_, 0, 0, source_->width, source_->height, iw, ih, grid_)
                                          : make<openfl::BitmapData>(iw, ih, true, 0);
    auto g = make<FlxGraphic>("slice9:" + key_, bmp);
    // The key names only the image, not size or grid, so boxes of different sizes share it; the
    // graphic must stay this sprite's own.
    g->unique = true;
    loadGraphic(Dynamic(g));
}
