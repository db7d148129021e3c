/*
 * Draws bitmaps and display trees into a BitmapData on the CPU. A tree walk turns each visible
 * bitmap into a placement matrix and a combined colour, and each result goes to blit; a single
 * bitmap goes there directly. Blit gets its pixel range from visitedBox, then either copies whole
 * pixels in integers or maps each pixel centre back through the inverse matrix, samples, colours,
 * blends and stores. Pixel counting uses the same walk and box, so it agrees with drawing. Later
 * bitmaps blend over what earlier ones stored, so the order of the walk shows in the picture.
 */
#include "openfl/display/SoftwareCompositor.h"

#include "core/Reflect.h"
#include "openfl/display/Bitmap.h"
#include "openfl/display/DisplayObjectContainer.h"
#include "openfl/geom/Point.h"
#include "openfl/geom/Rectangle.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace openfl {
namespace compositor {

namespace {

struct Px {
    float r, g, b, a;  // premultiplied, 0..1
};

inline Px fetch(const uint8_t* p) {
    constexpr float k = 1.0f / 255;
    return {p[0] * k, p[1] * k, p[2] * k, p[3] * k};
}

inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

inline Px applyColor(Px s, const ColorTransform& ct, bool onlyAlpha) {
    if (onlyAlpha) {
        // With premultiplied channels a change of alpha alone is one factor on all four, so no
        // division is needed. The factor is clamped: a multiplier of 2 leaves the pixel as it is.
        float m = clamp01(static_cast<float>(ct.alphaMultiplier));
        return {s.r * m, s.g * m, s.b * m, s.a * m};
    }
    // Multipliers and offsets apply to plain colour, so alpha is divided out first and multiplied
    // back at the end. Alpha 0 gives inv 0, and a clear pixel counts as black; red and alpha
    // offsets of 255 still turn it into opaque red.
    float inv = s.a > 0 ? 1 / s.a : 0;
    float r = clamp01(static_cast<float>(s.r * inv * ct.redMultiplier + ct.redOffset / 255));
    float g = clamp01(static_cast<float>(s.g * inv * ct.greenMultiplier + ct.greenOffset / 255));
    float b = clamp01(static_cast<float>(s.b * inv * ct.blueMultiplier + ct.blueOffset / 255));
    float a = clamp01(static_cast<float>(s.a * ct.alphaMultiplier + ct.alphaOffset / 255));
    return {r * a, g * a, b * a, a};
}

inline Px blendPx(Px s, Px d, Blend mode) {
    switch (mode) {
    case Blend::Normal: break;
    case Blend::Add:
        return {std::min(1.f, s.r + d.r), std::min(1.f, s.g + d.g), std::min(1.f, s.b + d.b), std::min(1.f, s.a + d.a)};
    case Blend::Multiply:
        // The product counts where both pixels cover, and each keeps its own colour where the
        // other is clear. Opaque 0.5 on opaque 0.5 gives 0.25; over a clear destination the source
        // comes out unchanged.
        return {s.r * d.r + s.r * (1 - d.a) + d.r * (1 - s.a), s.g * d.g + s.g * (1 - d.a) + d.g * (1 - s.a),
                s.b * d.b + s.b * (1 - d.a) + d.b * (1 - s.a), s.a + d.a * (1 - s.a)};
    case Blend::Screen:
        return {s.r + d.r - s.r * d.r, s.g + d.g - s.g * d.g, s.b + d.b - s.b * d.b, s.a + d.a - s.a * d.a};
    case Blend::Subtract:
        return {std::max(0.f, d.r - s.r), std::max(0.f, d.g - s.g), std::max(0.f, d.b - s.b), s.a + d.a * (1 - s.a)};
    case Blend::Lighten:
    case Blend::Darken: {
        // Multiplying each colour by the other's alpha makes them comparable without a division.
        // Lighten with source 0.2 at alpha 0.5 over opaque 0.3 compares 0.2 with 0.15, keeps 0.2
        // and adds 0.3 * 0.5, giving 0.35.
        auto pick = [&](float sc, float dc) {
            float x = sc * d.a, y = dc * s.a;
            float m = mode == Blend::Lighten ? std::max(x, y) : std::min(x, y);
            return m + sc * (1 - d.a) + dc * (1 - s.a);
        };
        return {pick(s.r, d.r), pick(s.g, d.g), pick(s.b, d.b), s.a + d.a * (1 - s.a)};
    }
    case Blend::Difference: {
        // For two opaque pixels this is the absolute difference: 0.75 and 0.25 give 1 - 0.5 = 0.5.
        auto diff = [&](float sc, float dc) { return sc + dc - 2 * std::min(sc * d.a, dc * s.a); };
        return {diff(s.r, d.r), diff(s.g, d.g), diff(s.b, d.b), s.a + d.a * (1 - s.a)};
    }
    }
    // Source-over, reached by Normal alone: an opaque source makes k 0 and replaces the
    // destination.
    float k = 1 - s.a;
    return {s.r + d.r * k, s.g + d.g * k, s.b + d.b * k, s.a + d.a * k};
}

inline void store(uint8_t* p, Px v, bool opaque) {
    // Adding 0.5 before the cast rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
    auto q = [](float f) { return static_cast<uint8_t>(clamp01(f) * 255 + 0.5f); };
    p[0] = q(v.r);
    p[1] = q(v.g);
    p[2] = q(v.b);
    p[3] = opaque ? 255 : q(v.a);
    // Keeps each colour byte at or below the alpha byte, which premultiplied pixels require when
    // they are read again.
    if (p[0] > p[3]) p[0] = p[3];
    if (p[1] > p[3]) p[1] = p[3];
    if (p[2] > p[3]) p[2] = p[3];
}

Px sampleBilinear(const BitmapData& src, double u, double v) {
    const int w = src.width, h = src.height;
    // Texel centres lie at halves, so the shift puts them on whole numbers. u 2.5 gives x 2 and
    // takes texel 2 alone; u 3 gives 2.5 and mixes texels 2 and 3 equally.
    double x = u - 0.5, y = v - 0.5;
    double fx0 = std::floor(x), fy0 = std::floor(y);
    float fx = static_cast<float>(x - fx0), fy = static_cast<float>(y - fy0);
    int x0 = static_cast<int>(fx0), y0 = static_cast<int>(fy0);
    // x1 and y1 must be derived before x0 and y0 are clamped. At u 0.2, x0 is -1 and x1 is 0, so
    // both end on texel 0; in the other order x1 would be 1 and blend in the second texel.
    int x1 = std::clamp(x0 + 1, 0, w - 1), y1 = std::clamp(y0 + 1, 0, h - 1);
    x0 = std::clamp(x0, 0, w - 1);
    y0 = std::clamp(y0, 0, h - 1);
    const uint8_t* data = src.data().data();
    auto at = [&](int xx, int yy) { return fetch(data + (static_cast<size_t>(yy) * w + xx) * 4); };
    Px p00 = at(x0, y0), p10 = at(x1, y0), p01 = at(x0, y1), p11 = at(x1, y1);
    auto mix = [&](float a, float b, float c, float d) {
        // Mixing premultiplied values keeps the hidden colour of clear texels out of the result.
        return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy;
    };
    return {mix(p00.r, p10.r, p01.r, p11.r), mix(p00.g, p10.g, p01.g, p11.g), mix(p00.b, p10.b, p01.b, p11.b),
            mix(p00.a, p10.a, p01.a, p11.a)};
}

}  // namespace

// Letter case is ignored, and an empty or unlisted name means Normal.
Blend blendFromName(const std::string& name) {
    std::string n;
    for (char ch : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (n == "add") return Blend::Add;
    if (n == "multiply") return Blend::Multiply;
    if (n == "screen") return Blend::Screen;
    if (n == "subtract") return Blend::Subtract;
    if (n == "lighten") return Blend::Lighten;
    if (n == "darken") return Blend::Darken;
    if (n == "difference") return Blend::Difference;
    return Blend::Normal;
}

namespace {

// The destination pixels a blit of a srcW x srcH bitmap into a dstW x dstH one
// visits: the transformed source box, clipped. False when it draws nothing.
bool visitedBox(int dstW, int dstH, int srcW, int srcH, const Matrix& m, const ColorTransform& ct,
                const ClipBox& clipIn, ClipBox& box) {
    if (srcW <= 0 || srcH <= 0 || dstW <= 0 || dstH <= 0) return false;
    // Without a positive multiplier or offset no sample can get alpha above 0, so the draw is
    // dropped in every blend mode.
    if (ct.alphaMultiplier <= 0 && ct.alphaOffset <= 0) return false;
    // A zero determinant flattens the picture to a line or point and leaves the matrix without an
    // inverse. Blit inverts the matrix after this call, so it relies on this test.
    double det = m.a * m.d - m.b * m.c;
    if (det == 0 || !std::isfinite(det)) return false;
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    m.extendBounds(srcW, srcH, minX, minY, maxX, maxY);
    ClipBox clip{std::max(0, clipIn.x0), std::max(0, clipIn.y0), std::min(dstW, clipIn.x1), std::min(dstH, clipIn.y1)};
    // Low edges are floored and high ones raised, so partly covered pixels are included and blit
    // decides by their centres. Edges 2.3 and 5.1 give pixels 2 to 5, with x1 = 6.
    box.x0 = std::max(clip.x0, static_cast<int>(std::floor(std::max(minX, -1e9))));
    box.y0 = std::max(clip.y0, static_cast<int>(std::floor(std::max(minY, -1e9))));
    box.x1 = std::min(clip.x1, static_cast<int>(std::ceil(std::min(maxX, 1e9))));
    box.y1 = std::min(clip.y1, static_cast<int>(std::ceil(std::min(maxY, 1e9))));
    return box.x0 < box.x1 && box.y0 < box.y1;
}

// Walks the bitmaps drawObject draws, in order, each with the matrix it is
// placed by (snapped as its PixelSnapping says) and its combined colour.
template <class F>
void eachBitmap(DisplayObject& obj, const Matrix& m, const ColorTransform& ct, F&& onBitmap) {
    if (!obj.visible) return;
    if (auto* bmp = dynamic_cast<Bitmap*>(&obj)) {
        if (!bmp->bitmapData) return;
        Matrix placed(m.a, m.b, m.c, m.d, m.tx, m.ty);
        constexpr double e = 1e-9;
        // The tolerance lets a matrix that carries tiny rounding from concatenation still count as
        // a pure move.
        bool translation = std::fabs(m.a - 1) < e && std::fabs(m.b) < e && std::fabs(m.c) < e && std::fabs(m.d - 1) < e;
        if (bmp->pixelSnapping == PixelSnapping::ALWAYS || (bmp->pixelSnapping == PixelSnapping::AUTO && translation)) {
            // Halves round up: 2.5 becomes 3 and -2.5 becomes -2.
            placed.tx = std::floor(m.tx + 0.5);
            placed.ty = std::floor(m.ty + 0.5);
            // Writes exact ones and zeros, because blit compares with == to choose its whole-pixel
            // path.
            if (translation) placed.setTo(1, 0, 0, 1, placed.tx, placed.ty);
        }
        onBitmap(*bmp, placed, ct);
        return;
    }
    if (auto* box = dynamic_cast<DisplayObjectContainer*>(&obj)) {
        // A list of its own keeps the children referenced for the whole walk.
        std::vector<Ref<DisplayObject>> children = box->children();
        for (const auto& child : children) {
            // Works on clones so the child's own matrix and colour stay unchanged. The child's
            // transform comes first and the parent's after it: a child at x 10 under a parent
            // scaled by 2 lands at 20.
            Ref<Matrix> cm = child->matrix().clone();
            cm->concat(m);
            Ref<ColorTransform> cct = child->colorTransform().clone();
            cct->concat(ct);
            eachBitmap(*child, *cm, *cct, onBitmap);
        }
    }
}

}  // namespace

void blit(BitmapData& dst, const BitmapData& srcIn, const Matrix& m, const ColorTransform& ct, Blend blend,
          const ClipBox& clipIn, bool smoothing) {
    ClipBox box{};
    if (!visitedBox(dst.width, dst.height, srcIn.width, srcIn.height, m, ct, clipIn, box)) return;
    const int x0 = box.x0, y0 = box.y0, x1 = box.x1, y1 = box.y1;
    // Drawing a bitmap into itself reads a copy.
    Ref<BitmapData> copy;
    const BitmapData* srcPtr = &srcIn;
    if (&srcIn == &dst) {
        // Without the copy, a move right by one would read pixels it had just written and smear
        // the first column across the row.
        copy = srcIn.clone();
        srcPtr = copy.get();
    }
    const BitmapData& src = *srcPtr;
    // Going from destination back to source gives each visited pixel one sample, so enlarging
    // leaves no holes.
    Matrix inv(m.a, m.b, m.c, m.d, m.tx, m.ty);
    inv.invert();
    const double w = src.width, h = src.height;

    const bool identityColor = ct.isIdentity();
    // Whole-pixel moves without colour change: texels map one to one.
    if (identityColor && blend == Blend::Normal && m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 &&
        m.tx == std::floor(m.tx) && m.ty == std::floor(m.ty)) {
        // The box already lies within the shifted source, so no test per pixel is needed: with tx
        // 3, x0 is at least 3 and reading starts at texel 0 or later.
        const int ox = static_cast<int>(m.tx), oy = static_cast<int>(m.ty);
        const bool opaqueDst = !dst.transparent;
        std::vector<uint8_t>& out = dst.mutableData();
        for (int py = y0; py < y1; ++py) {
            const uint8_t* s = src.data().data() + (static_cast<size_t>(py - oy) * src.width + (x0 - ox)) * 4;
            uint8_t* d = out.data() + (static_cast<size_t>(py) * dst.width + x0) * 4;
            for (int px = x0; px < x1; ++px, s += 4, d += 4) {
                unsigned sa = s[3];
                if (sa == 0) continue;
                // Replaces alpha with 255 too, so an opaque destination stays opaque without the
                // step below.
                if (sa == 255) {
                    std::memcpy(d, s, 4);
                    continue;
                }
                unsigned k = 255 - sa;
                // Source-over in integers, where 127 rounds the division to nearest. Source 64 at
                // alpha 128 over 200: (200 * 127 + 127) / 255 = 100, and the result is 164.
                for (int ch = 0; ch < 4; ++ch) d[ch] = static_cast<uint8_t>(s[ch] + (d[ch] * k + 127) / 255);
                if (opaqueDst) d[3] = 255;
            }
        }
        return;
    }
    const bool onlyAlpha = ct.onlyAlpha();
    const bool opaque = !dst.transparent;
    const uint8_t* sdata = src.data().data();
    std::vector<uint8_t>& out = dst.mutableData();
    const int sw = src.width, sh = src.height;
    constexpr double eps = 1e-9;

    for (int py = y0; py < y1; ++py) {
        double cy = py + 0.5;
        // The matrix is applied once per row; each step right then adds inv.a and inv.b. At scale
        // 2, inv.a is 0.5, so pixels 0, 1 and 2 have u 0.25, 0.75 and 1.25 and read texels 0, 0
        // and 1.
        double u = inv.a * (x0 + 0.5) + inv.c * cy + inv.tx;
        double v = inv.b * (x0 + 0.5) + inv.d * cy + inv.ty;
        uint8_t* row = out.data() + static_cast<size_t>(py) * dst.width * 4;
        for (int px = x0; px < x1; ++px, u += inv.a, v += inv.b) {
            // Both edges move by eps in the same direction, so a centre that rounding puts just
            // left of 0 still counts, while one at the far edge belongs to a neighbouring bitmap.
            if (u < -eps || v < -eps || u >= w - eps || v >= h - eps) continue;
            Px s;
            if (smoothing) {
                s = sampleBilinear(src, u, v);
            } else {
                // The same eps makes a u of 2.9999999999 read texel 3, not 2.
                int iu = std::clamp(static_cast<int>(std::floor(u + eps)), 0, sw - 1);
                int iv = std::clamp(static_cast<int>(std::floor(v + eps)), 0, sh - 1);
                s = fetch(sdata + (static_cast<size_t>(iv) * sw + iu) * 4);
            }
            if (!identityColor) s = applyColor(s, ct, onlyAlpha);
            if (s.a <= 0 && blend == Blend::Normal) continue;
            uint8_t* d = row + static_cast<size_t>(px) * 4;
            store(d, blendPx(s, fetch(d), blend), opaque);
        }
    }
}

void drawObject(BitmapData& dst, DisplayObject& obj, const Matrix& m, const ColorTransform& ct, Blend blend,
                const ClipBox& clip) {
    // One blend mode and one clip serve the whole tree, while smoothing comes from each Bitmap.
    eachBitmap(obj, m, ct, [&](Bitmap& bmp, const Matrix& placed, const ColorTransform& cct) {
        blit(dst, *bmp.bitmapData, placed, cct, blend, clip, bmp.smoothing);
    });
}

int64_t visitedPixels(DisplayObject& obj, int width, int height, const Matrix& m, const ColorTransform& ct,
                      const ClipBox& clip) {
    int64_t total = 0;
    eachBitmap(obj, m, ct, [&](Bitmap& bmp, const Matrix& placed, const ColorTransform& cct) {
        ClipBox box{};
        // Overlapping bitmaps are counted once each, and the width is widened to 64 bits before
        // the product.
        if (visitedBox(width, height, bmp.bitmapData->width, bmp.bitmapData->height, placed, cct, clip, box))
            total += int64_t(box.x1 - box.x0) * (box.y1 - box.y0);
    });
    return total;
}

}  // namespace compositor

void BitmapData::draw(Object* source, const Matrix* matrix, const ColorTransform* colorTransform,
                      const std::string& blendMode, const Rectangle* clipRect, bool smoothing) {
    if (!source || width <= 0 || height <= 0) return;
    Matrix m;
    if (matrix) m.copyFrom(*matrix);
    ColorTransform ct;
    if (colorTransform) ct.copyFrom(*colorTransform);
    compositor::ClipBox clip{0, 0, width, height};
    if (clipRect) {
        // The edges are floored, not the size: x 1.5 with width 2 covers 1 to 3, and a rectangle
        // starting at 3.5 continues at 3 without gap or overlap.
        clip = {static_cast<int>(std::floor(clipRect->x)), static_cast<int>(std::floor(clipRect->y)),
                static_cast<int>(std::floor(clipRect->x + clipRect->width)),
                static_cast<int>(std::floor(clipRect->y + clipRect->height))};
    }
    auto blend = compositor::blendFromName(blendMode);
    if (auto* bd = dynamic_cast<BitmapData*>(source)) {
        compositor::blit(*this, *bd, m, ct, blend, clip, smoothing);
    } else if (auto* obj = dynamic_cast<DisplayObject*>(source)) {
        // The object's own transform is not applied; its own colour is not either.
        if (auto* bmp = dynamic_cast<Bitmap*>(obj)) {
            // Either flag turns smoothing on here. In a container the argument is not passed on,
            // and each Bitmap's own flag decides.
            if (bmp->bitmapData)
                compositor::blit(*this, *bmp->bitmapData, m, ct, blend, clip, bmp->smoothing || smoothing);
        } else {
            compositor::drawObject(*this, *obj, m, ct, blend, clip);
        }
    }
}

}  // namespace openfl

REFLECT_EXTEND(openfl::BitmapData) {
    using openfl::BitmapData;
    c.method(
        "draw",
        [](BitmapData& b, const Dynamic& source, const Ref<openfl::Matrix>& m, const Ref<openfl::ColorTransform>& ct,
           const Dynamic& blend, const Ref<openfl::Rectangle>& clip, bool smoothing) {
            // A null blend becomes an empty name, which means Normal.
            b.draw(source.asObject(), m.get(), ct.get(), blend.isNull() ? std::string() : blend.asString(), clip.get(),
                   smoothing);
        },
        {nullptr, nullptr, nullptr, nullptr, true});
    c.method("copyPixels",
             [](BitmapData& b, const Ref<BitmapData>& src, const Ref<openfl::Rectangle>& rect,
                const Ref<openfl::Point>& at, const Dynamic&, const Dynamic&, bool mergeAlpha) {
                 if (!src || !rect) return;
                 // Casts drop the fraction towards zero, so 2.9 becomes 2; a null point means 0,
                 // 0. The two unnamed arguments are ignored.
                 int dx = at ? static_cast<int>(at->x) : 0, dy = at ? static_cast<int>(at->y) : 0;
                 b.copyPixels(*src, static_cast<int>(rect->x), static_cast<int>(rect->y), static_cast<int>(rect->width),
                              static_cast<int>(rect->height), dx, dy, mergeAlpha);
             },
             {nullptr, nullptr, false});
}
