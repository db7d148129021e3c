/*
 * Draws small display trees and single bitmaps into a BitmapData and checks the exact pixels that
 * come out. The sources are tiny and hold known values, so each expected result can be worked out
 * by hand from the position, colour transform, alpha, clip or scale in play. The cost test runs
 * the compositor's pixel count and a real draw over the same tree, which ties the count to what is
 * painted. The last test repeats a draw and a copy through the reflection layer.
 */
#include "core/Reflect.h"
#include "openfl/display/Bitmap.h"
#include "openfl/display/SoftwareCompositor.h"
#include "openfl/display/Sprite.h"
#include "openfl/geom/Rectangle.h"

#include <gtest/gtest.h>

#include <functional>

using namespace openfl;

namespace {
// A w x h opaque bitmap whose pixel (x, y) is 0xFF(10x+1)(10y+1)80.
Ref<BitmapData> coded(int w, int h) {
    // Each coordinate must fit one byte: 25 gives 251, but 26 gives 261, which would spill into
    // the next channel.
    auto b = make<BitmapData>(w, h, true, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b->setPixel32(
                x, y, 0xFF000080u | static_cast<uint32_t>(10 * x + 1) << 16 | static_cast<uint32_t>(10 * y + 1) << 8);
    return b;
}
// Expected colour of texel (x, y), by the same formula as coded(), so the two must change
// together. code(2, 1) is 0xFF150B80.
uint32_t code(int x, int y) {
    return 0xFF000080u | static_cast<uint32_t>(10 * x + 1) << 16 | static_cast<uint32_t>(10 * y + 1) << 8;
}
// Shift 24 picks alpha, 16 red, 8 green and 0 blue, so channel(0xFF640000, 16) is 100.
int channel(uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }
}  // namespace

TEST(BitmapDataDraw, TranslatedAndTurnedPiecesLandOnExactPixels) {
    // Both pieces end up on whole pixels, so bilinear sampling must return the same exact texels
    // as nearest.
    for (bool smooth : {false, true}) {
        auto root = make<Sprite>();
        auto shifted = make<Bitmap>(coded(2, 2), PixelSnapping::AUTO, smooth);
        shifted->set_x(1.4);  // AUTO snaps a pure translation to whole pixels
        // The position is rounded, not cut off: 1.4 and 0.6 both become 1, so the piece covers
        // columns and rows 1 to 2.
        shifted->set_y(0.6);
        root->addChild(shifted);
        auto turned = make<Bitmap>(coded(3, 2), PixelSnapping::AUTO, smooth);
        // The turn sends the piece's x axis upwards, so it would lie above y = 0; moving it down
        // by its width of 3 puts it on rows 0 to 2.
        turned->set_rotation(-90);
        turned->set_x(4);
        turned->set_y(3);  // y + the piece's width
        root->addChild(turned);
        auto out = make<BitmapData>(8, 8, true, 0);
        out->draw(root.get());
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) EXPECT_EQ(out->getPixel32(1 + x, 1 + y), code(x, y)) << smooth;
        // Texel (u, v) of the turned piece lands at (4 + v, 3 - 1 - u).
        for (int v = 0; v < 2; ++v)
            for (int u = 0; u < 3; ++u) EXPECT_EQ(out->getPixel32(4 + v, 2 - u), code(u, v)) << smooth << u << v;
        // These are the corner, the gap between the pieces and the column right of the turned one.
        // A piece that is misplaced or one pixel too wide would colour one of them.
        EXPECT_EQ(out->getPixel32(0, 0), 0u);
        EXPECT_EQ(out->getPixel32(3, 1), 0u);
        EXPECT_EQ(out->getPixel32(6, 0), 0u);
    }
}

TEST(BitmapDataDraw, ColourTransformsCombineChildFirstThenParent) {
    auto red = make<BitmapData>(1, 1, true, 0xFF640000u);  // red 100
    auto root = make<Sprite>();
    auto outer = make<Sprite>();
    outer->setColorTransform(ColorTransform(0.5, 1, 1, 1));
    auto bmp = make<Bitmap>(red);
    // The fifth argument is the red offset. The order matters: parent first would give 100 * 0.5 +
    // 100 = 150 instead of 100.
    bmp->setColorTransform(ColorTransform(1, 1, 1, 1, 100));
    root->addChild(outer);
    outer->addChild(bmp);
    auto out = make<BitmapData>(1, 1, true, 0);
    out->draw(root.get());
    EXPECT_EQ(channel(out->getPixel32(0, 0), 16), 100);  // (100 + 100) * 0.5
    // Offsets clamp to 0..255.
    bmp->setColorTransform(ColorTransform(3, 1, 1, 1, 0, 300));
    // With an identity parent only the child's transform counts: red 100 * 3 = 300 and green 0 +
    // 300 both clamp to 255, and blue stays 0.
    outer->setColorTransform(ColorTransform());
    out->fillRect(0, 0, 1, 1, 0);
    out->draw(root.get());
    EXPECT_EQ(out->getPixel32(0, 0), 0xFFFFFF00u);
}

TEST(BitmapDataDraw, AlphaVisibilityClipAndBlend) {
    auto redPx = make<BitmapData>(4, 4, true, 0xFFFF0000u);
    auto root = make<Sprite>();
    auto half = make<Bitmap>(redPx);
    half->set_alpha(0.5);
    root->addChild(half);
    auto hidden = make<Bitmap>(make<BitmapData>(4, 4, true, 0xFF00FF00u));
    // The green bitmap lies above the red one, so if it were drawn it would cover the red
    // completely.
    hidden->visible = false;
    root->addChild(hidden);

    auto out = make<BitmapData>(4, 4, true, 0xFF0000FFu);
    auto clip = make<Rectangle>(0, 0, 2, 4);
    // The clip is two columns wide: (1, 1) is inside it and (2, 1) is the first column outside.
    out->draw(root.get(), nullptr, nullptr, "", clip.get());
    uint32_t mixed = out->getPixel32(1, 1);
    EXPECT_EQ(channel(mixed, 24), 255);
    // Half of 255 is 127.5, so a tolerance of 1 accepts rounding either way.
    EXPECT_NEAR(channel(mixed, 16), 128, 1);
    EXPECT_NEAR(channel(mixed, 0), 128, 1);
    EXPECT_EQ(out->getPixel32(2, 1), 0xFF0000FFu) << "outside the clip";

    // The same half-covering red as a plain whole-pixel draw of a translucent bitmap.
    auto plain = make<BitmapData>(4, 4, true, 0xFF0000FFu);
    // Alpha 0x80 is 128 / 255, about 0.502, close enough to the 0.5 above for the results to
    // differ by at most 1.
    plain->draw(make<BitmapData>(4, 4, true, 0x80FF0000u).get());
    uint32_t direct = plain->getPixel32(1, 1);
    for (int shift : {0, 8, 16, 24}) EXPECT_NEAR(channel(direct, shift), channel(mixed, shift), 1) << shift;

    auto sum = make<BitmapData>(1, 1, true, 0xFF204060u);
    // Colour channels add one by one, 0x20 + 0x10 = 0x30 for red, while alpha stays capped at 255.
    sum->draw(make<BitmapData>(1, 1, true, 0xFF102030u).get(), nullptr, nullptr, "add");
    EXPECT_EQ(sum->getPixel32(0, 0), 0xFF306090u);
}

TEST(BitmapDataDraw, ScaledDrawsSampleNearestOrBilinear) {
    auto src = make<BitmapData>(2, 1, true, 0);
    src->setPixel32(0, 0, 0xFF000000u);
    src->setPixel32(1, 0, 0xFFC80000u);  // red 200
    // Scales x by 4, so the two source texels fill all 8 output pixels.
    Matrix twice(4, 0, 0, 1, 0, 0);
    auto nearest = make<BitmapData>(8, 1, true, 0);
    nearest->draw(src.get(), &twice, nullptr, "", nullptr, false);
    auto smooth = make<BitmapData>(8, 1, true, 0);
    smooth->draw(src.get(), &twice, nullptr, "", nullptr, true);
    const int expectNearest[] = {0, 0, 0, 0, 200, 200, 200, 200};
    // Pixel centres map to u = (x + 0.5) / 4; bilinear weights around texel centres, edges repeat.
    const int expectSmooth[] = {0, 0, 25, 75, 125, 175, 200, 200};
    // Pixel 2 has u = 0.625, which is 0.125 past the first texel's centre at 0.5, so smoothing
    // gives 200 * 0.125 = 25. Nearest takes the whole part of u: 0.875 at pixel 3 is texel 0,
    // 1.125 at pixel 4 is texel 1.
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(channel(nearest->getPixel32(x, 0), 16), expectNearest[x]) << x;
        EXPECT_NEAR(channel(smooth->getPixel32(x, 0), 16), expectSmooth[x], 1) << x;
    }
}

TEST(BitmapDataDraw, VisitedPixelsAreTheCostOfEveryBlitAfterClipping) {
    // Opaque pieces on whole pixels: every visited pixel is written, so the
    // cost is the covered area, or more where pieces stack.
    auto piece = [](Sprite& parent, int w, int h, double x, double y) {
        // The bitmap is returned after it is attached, so a case can still scale, hide or fade it.
        auto b = make<Bitmap>(make<BitmapData>(w, h, true, 0xFFFF0000u));
        b->set_x(x);
        b->set_y(y);
        parent.addChild(b);
        return b;
    };
    // visited counts pixels once per blit, covered counts distinct painted pixels; they part only
    // where pieces overlap.
    struct Case {
        const char* what;
        std::function<void(Sprite&)> build;
        int64_t visited, covered;
    };
    const Case cases[] = {
        {"inside", [&](Sprite& r) { piece(r, 2, 3, 1, 1); }, 6, 6},
        {"half off the left", [&](Sprite& r) { piece(r, 4, 2, -2, 0); }, 4, 4},
        {"outside", [&](Sprite& r) { piece(r, 4, 4, 20, -9); }, 0, 0},
        {"scaled twice", [&](Sprite& r) { piece(r, 2, 2, 4, 4)->set_scaleX(2); }, 8, 8},
        {"stacked three times",
         [&](Sprite& r) {
             // Three blits of 2 x 2 visit 12 pixels but paint the same 4.
             for (int i = 0; i < 3; ++i) piece(r, 2, 2, 0, 0);
         },
         12, 4},
        {"in a moved container",
         [&](Sprite& r) {
             auto box = make<Sprite>();
             // The piece reaches from (6, 5) to (10, 9), and the 8 x 8 target keeps 2 columns by 3
             // rows of it.
             box->set_x(6);
             box->set_y(5);
             piece(*box, 4, 4, 0, 0);
             r.addChild(box);
         },
         6, 6},
        {"hidden and transparent",
         [&](Sprite& r) {
             piece(r, 4, 4, 0, 0)->visible = false;
             piece(r, 4, 4, 0, 0)->set_alpha(0);
         },
         0, 0},
    };
    for (const auto& c : cases) {
        auto root = make<Sprite>();
        c.build(*root);
        // The size and clip must match the 8 x 8 bitmap drawn below, or the two counts would
        // describe different areas.
        EXPECT_EQ(compositor::visitedPixels(*root, 8, 8, Matrix(), ColorTransform(), {0, 0, 8, 8}), c.visited)
            << c.what;
        auto out = make<BitmapData>(8, 8, true, 0);
        out->draw(root.get());
        int64_t covered = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) covered += out->getPixel32(x, y) != 0;
        EXPECT_EQ(covered, c.covered) << c.what;
    }
}

TEST(BitmapDataDraw, ByNameDrawAndCopyPixels) {
    const ClassInfo* bd = Classes::find("openfl.display.BitmapData");
    Dynamic dst = bd->create({4, 4, true, 0});
    Dynamic src = bd->create({2, 2, true, 0xFF112233u});
    Dynamic m = Classes::find("openfl.geom.Matrix")->create({1, 0, 0, 1, 2, 1});
    dst.get("draw")({src, m});
    // asInt() is signed, so an opaque colour comes back negative and the expected value needs the
    // same cast.
    EXPECT_EQ(dst.get("getPixel32")({2, 1}).asInt(), static_cast<int32_t>(0xFF112233u));
    EXPECT_EQ(dst.get("getPixel32")({1, 1}).asInt(), 0);
    Dynamic half = bd->create({2, 2, true, 0x80FFFFFFu});
    Dynamic rect = Classes::find("openfl.geom.Rectangle")->create({0, 0, 1, 1});
    Dynamic at = Classes::find("openfl.geom.Point")->create({2, 1});
    // The target pixel is already opaque from the draw above, so blending would leave alpha at
    // 255; reading 0x80 shows that it was replaced.
    dst.get("copyPixels")({half, rect, at});
    EXPECT_EQ(static_cast<uint32_t>(dst.get("getPixel32")({2, 1}).asInt()) >> 24, 0x80u) << "every channel replaced";
}
