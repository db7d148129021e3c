/*
 * Builds a list of colour steps along one axis, writes it into a bitmap one pixel thick, and wraps
 * that bitmap in a sprite whose frame has the full requested size. The sprite stage calls the
 * bitmap stage, which calls the colour array stage. Rotation matters only in the bitmap stage,
 * which picks the axis and may flip the finished steps. Scripts reach the sprite and bitmap stages
 * through wrappers that first turn their colour list into a vector.
 */
#include "flixel/util/FlxGradient.h"

#include "core/Reflect.h"
#include "flixel/FlxG.h"
#include "flixel/system/frontEnds/BitmapFrontEnd.h"

#include <algorithm>

namespace {
// A value that is not a list gives an empty vector, which createGradientArray turns into steps of
// colour 0 rather than an error.
std::vector<FlxColor> colorsOf(const Dynamic& d) {
    std::vector<FlxColor> out;
    if (auto* a = d.asArray())
        for (int i = 0; i < a->length(); ++i) out.push_back(Conv<FlxColor>::from(a->getDyn(i)));
    return out;
}
bool horizontal(int rotation) {
    // The remainder of a negative angle is negative in C++, so a full turn is added before the
    // second remainder: -90 becomes 270.
    int r = ((rotation % 360) + 360) % 360;
    return r == 0 || r == 180;
}
bool reversed(int rotation) {
    int r = ((rotation % 360) + 360) % 360;
    return r == 180 || r == 270;
}
}  // namespace

REFLECT_CLASS(FlxGradient, Object, "flixel.util.FlxGradient") {
    c.staticMethod("createGradientFlxSprite",
                   [](int w, int h, Dynamic colors, int chunk, int rot, bool interp) -> Dynamic {
                       return FlxGradient::createGradientFlxSprite(w, h, colorsOf(colors), chunk, rot, interp);
                   },
                   {1, 90, true});
    c.staticMethod("createGradientBitmapData",
                   [](int w, int h, Dynamic colors, int chunk, int rot, bool interp) -> Dynamic {
                       return FlxGradient::createGradientBitmapData(w, h, colorsOf(colors), chunk, rot, interp);
                   },
                   {1, 90, true});
}

std::vector<FlxColor> FlxGradient::createGradientArray(int length, const std::vector<FlxColor>& colors, int chunkSize,
                                                       bool interpolate) {
    std::vector<FlxColor> out(static_cast<size_t>(std::max(length, 0)), FlxColor(0));
    if (colors.empty() || length <= 0) return out;
    chunkSize = std::max(chunkSize, 1);
    for (int i = 0; i < length; ++i) {
        // Rounds i down to the start of its chunk: with chunkSize 4, pixels 4 to 7 share the
        // colour computed for pixel 4.
        int at = (i / chunkSize) * chunkSize;
        double t = length > 1 ? static_cast<double>(at) / (length - 1) : 0;
        if (colors.size() == 1) {
            out[static_cast<size_t>(i)] = colors[0];
        } else if (interpolate) {
            double pos = t * static_cast<double>(colors.size() - 1);
            // At t = 1 pos equals size - 1, so k is held at size - 2 to keep k + 1 in range, and
            // the weight becomes 1. With three colours, pos 1.5 blends colors[1] and colors[2] at
            // 0.5.
            size_t k = std::min(static_cast<size_t>(pos), colors.size() - 2);
            out[static_cast<size_t>(i)] = FlxColor::interpolate(colors[k], colors[k + 1], pos - static_cast<double>(k));
        } else {
            // t = 1 would index one past the end, hence the cap. Four pixels and two colours give
            // products 0, 0.67, 1.33 and 2, so indexes 0, 0, 1, 1.
            size_t k = std::min(static_cast<size_t>(t * static_cast<double>(colors.size())), colors.size() - 1);
            out[static_cast<size_t>(i)] = colors[k];
        }
    }
    return out;
}

Ref<openfl::BitmapData> FlxGradient::createGradientBitmapData(int w, int h, const std::vector<FlxColor>& colors,
                                                              int chunkSize, int rotation, bool interpolate) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    bool horiz = horizontal(rotation);
    int len = horiz ? w : h;
    auto steps = createGradientArray(len, colors, chunkSize, interpolate);
    if (reversed(rotation)) std::reverse(steps.begin(), steps.end());
    auto bmp = make<openfl::BitmapData>(horiz ? w : 1, horiz ? 1 : h, true, 0);
    for (int i = 0; i < len; ++i)
        if (horiz) bmp->setPixel32(i, 0, steps[static_cast<size_t>(i)].value);
        else bmp->setPixel32(0, i, steps[static_cast<size_t>(i)].value);
    return bmp;
}

Ref<FlxSprite> FlxGradient::createGradientFlxSprite(int w, int h, const std::vector<FlxColor>& colors, int chunkSize,
                                                    int rotation, bool interpolate) {
    // Clamped here as well as in createGradientBitmapData, because the frame below is built from
    // the same w and h.
    w = std::max(w, 1);
    h = std::max(h, 1);
    auto bmp = createGradientBitmapData(w, h, colors, chunkSize, rotation, interpolate);
    auto g = FlxG::bitmap->fromBitmapData(bmp, true, "gradient");
    auto frames = make<FlxFramesCollection>(g, FlxFrameCollectionType::IMAGE);
    // The frame spans the whole sprite; sampling clamps across the 1-pixel side.
    frames->addAtlasFrame(0, 0, w, h, w, h, 0, 0, "");
    auto s = make<FlxSprite>();
    s->set_frames(frames);
    return s;
}
