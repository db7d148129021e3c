#pragma once
// The CPU compositor behind BitmapData.draw: affine blits of premultiplied
// bitmaps with a colour transform and a blend mode. Deterministic: each
// destination pixel takes the source at its centre mapped back through the
// matrix; pixels whose centre maps outside the source are left alone. With
// smoothing the source is sampled bilinearly (edge texels repeat), else the
// nearest texel is taken. The colour transform works on unmultiplied
// channels: v * multiplier + offset, clamped to 0..255.
//
// Display objects draw depth first, children in list order, each through its
// matrix combined with its ancestors' and its colour transform combined with
// theirs; invisible objects and their children are skipped. A Bitmap is
// snapped as its PixelSnapping says and sampled with its own `smoothing`.
#include "openfl/display/BitmapData.h"
#include "openfl/geom/ColorTransform.h"
#include "openfl/geom/Matrix.h"

#include <cstdint>
#include <string>

namespace openfl {

class DisplayObject;

namespace compositor {

enum class Blend { Normal, Add, Multiply, Screen, Subtract, Lighten, Darken, Difference };
Blend blendFromName(const std::string& name);

struct ClipBox {
    int x0, y0, x1, y1;  // half-open
};

void blit(BitmapData& dst, const BitmapData& src, const Matrix& m, const ColorTransform& ct, Blend blend,
          const ClipBox& clip, bool smoothing);
void drawObject(BitmapData& dst, DisplayObject& obj, const Matrix& m, const ColorTransform& ct, Blend blend,
                const ClipBox& clip);
// The destination pixels drawObject would visit in a width x height bitmap (the
// clipped box of each blit, summed): the cost of a draw, found without drawing.
int64_t visitedPixels(DisplayObject& obj, int width, int height, const Matrix& m, const ColorTransform& ct,
                      const ClipBox& clip);

}  // namespace compositor
}  // namespace openfl
