// A bitmap made as one colour keeps no pixel buffer until its pixels are
// needed. Every operation must see exactly what a bitmap holding those pixels
// sees, so each is run on both and the results compared pixel for pixel.
#include "openfl/display/Bitmap.h"
#include "openfl/display/BitmapData.h"
#include "openfl/display/Sprite.h"
#include "openfl/geom/ColorTransform.h"
#include "openfl/geom/Matrix.h"
#include "render/PngWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace openfl;

namespace {

// Four columns more than one and H unequal to W keep a swapped width and height from passing
// unseen, and the cases below choose their rectangles against this 5 by 4 size.
constexpr int W = 5, H = 4;
constexpr uint32_t FILL = 0x80FF4020u;  // half alpha: premultiplied bytes differ from the colour

// A bitmap with a pixel buffer, filled as `solid` was made.
Ref<BitmapData> withBuffer(const BitmapData& solid) {
    auto b = make<BitmapData>(W, H, solid.transparent, 0);
    // The buffer has to exist before the fill. A fill that covers a whole solid bitmap just
    // changes its colour, so without this call the result would still be solid and could not serve
    // as the reference.
    b->mutableData();
    b->fillRect(0, 0, W, H, FILL);
    return b;
}

// A bitmap whose every pixel differs.
Ref<BitmapData> coded(int w, int h) {
    auto b = make<BitmapData>(w, h, true, 0);
    // Base alpha cycles through 0x40, 0x80 and 0xC0 along the diagonals, so merging meets several
    // strengths. Pixel (1, 1) gets alpha 0xC0 from 1 + 2 % 3, red 40 and green 50, which makes
    // 0xC0283233.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b->setPixel32(x, y,
                          0x40000000u * static_cast<uint32_t>(1 + (x + y) % 3) | static_cast<uint32_t>(40 * x) << 16 |
                              static_cast<uint32_t>(50 * y) << 8 | 0x33u);
    return b;
}

void expectSamePixels(const BitmapData& got, const BitmapData& want, const std::string& what) {
    // A failed ASSERT leaves this helper but not its caller, so a size mismatch skips the pixel
    // loop and the remaining cases still run.
    ASSERT_EQ(got.width, want.width) << what;
    ASSERT_EQ(got.height, want.height) << what;
    // The loop runs one pixel past each side, so reads outside the bitmap are compared as well.
    for (int y = -1; y <= got.height; ++y)
        for (int x = -1; x <= got.width; ++x)
            EXPECT_EQ(got.getPixel32(x, y), want.getPixel32(x, y)) << what << " at " << x << "," << y;
    // This comes last because data() makes the buffer of a solid bitmap. The reads above must
    // happen first, while the answer still comes from the colour.
    EXPECT_EQ(got.data(), want.data()) << what;
}

// One operation to try. It runs twice, on the solid bitmap and on the one with a buffer, so it
// must do the same thing both times and build its own helper bitmaps afresh.
struct Case {
    const char* name;
    // Runs on the bitmap; may return a second bitmap the operation made or changed.
    std::function<Ref<BitmapData>(BitmapData&)> op;
    // Whether the solid bitmap should still be without a buffer once the operation is done. The
    // reference bitmap is not held to this.
    bool staysSolid;
};

}  // namespace

TEST(SolidBitmap, EveryOperationSeesThePixelsItWouldHaveHad) {
    const std::vector<Case> cases = {
        {"nothing", [](BitmapData&) { return Ref<BitmapData>(); }, true},
        {"getPixel32 and getPixel",
         [](BitmapData& b) {
             auto out = make<BitmapData>(2, 1, true, 0);
             out->setPixel32(0, 0, b.getPixel32(3, 2));
             // The reads are stored in a second bitmap so that they get compared too. Full alpha
             // is added because getPixel gives the colour alone, and premultiplying by zero alpha
             // would wipe it out.
             out->setPixel32(1, 0, 0xFF000000u | b.getPixel(0, 0));
             return out;
         },
         true},
        {"setPixel32",
         [](BitmapData& b) {
             b.setPixel32(2, 1, 0x40123456u);
             return Ref<BitmapData>();
         },
         false},
        {"setPixel outside",
         [](BitmapData& b) {
             b.setPixel(-1, 9, 0x123456u);
             return Ref<BitmapData>();
         },
         true},
        {"fillRect whole",
         [](BitmapData& b) {
             b.fillRect(0, 0, W, H, 0xC0102030u);
             return Ref<BitmapData>();
         },
         true},
        {"fillRect past the edges",
         [](BitmapData& b) {
             // Clipped to the bitmap, this rectangle covers all 5 by 4 pixels, so it counts as a
             // whole fill and just replaces the colour.
             b.fillRect(-3, -3, 100, 100, 0x20FFFFFFu);
             return Ref<BitmapData>();
         },
         true},
        {"fillRect part",
         [](BitmapData& b) {
             b.fillRect(1, 1, 2, 2, 0xFF00FF00u);
             return Ref<BitmapData>();
         },
         false},
        {"fillRect part, same colour",
         [](BitmapData& b) {
             // Filling a part with the colour it already has changes no pixel, so no buffer is
             // needed.
             b.fillRect(1, 0, 2, 3, FILL);
             return Ref<BitmapData>();
         },
         true},
        {"fillRect empty",
         [](BitmapData& b) {
             b.fillRect(2, 2, 0, 5, 0xFF000000u);
             return Ref<BitmapData>();
         },
         true},
        {"copyPixels into it",
         [](BitmapData& b) {
             auto src = coded(3, 3);
             // Rows 2 to 4 are asked for but the bitmap ends at row 3, so the last source row is
             // cut off.
             b.copyPixels(*src, 0, 0, 3, 3, 1, 2);
             return src;
         },
         false},
        {"copyPixels into it, merging",
         [](BitmapData& b) {
             auto src = coded(3, 3);
             // Both sides clip here. Source columns 1 and 2 exist, column 1 would land at -1, and
             // so just source column 2 arrives, in column 0 of rows 1 to 3.
             b.copyPixels(*src, 1, 0, 3, 3, -1, 1, true);
             return src;
         },
         false},
        {"copyPixels from it",
         [](BitmapData& b) {
             auto dst = coded(4, 4);
             dst->copyPixels(b, 1, 1, 3, 2, 1, 0);
             return dst;
         },
         true},
        {"copyPixels from it, merging",
         [](BitmapData& b) {
             auto dst = coded(4, 4);
             // The 9 by 9 request shrinks to the 5 by 4 source and then to the 2 columns and 3
             // rows left in the target at (2, 1). Being read this way does not cost the source its
             // solid state.
             dst->copyPixels(b, 0, 0, 9, 9, 2, 1, true);
             return dst;
         },
         true},
        {"copyPixels from it into an opaque bitmap",
         [](BitmapData& b) {
             auto dst = make<BitmapData>(3, 3, false, 0xFF0000FFu);
             dst->copyPixels(b, 0, 0, 2, 2, 1, 1);
             return dst;
         },
         true},
        {"copyPixels from a solid bitmap over all of it",
         [](BitmapData& b) {
             // The source is two columns too wide, yet what remains after clipping still covers
             // the target, which can therefore take over the source's colour and stay solid.
             auto src = make<BitmapData>(W + 2, H, true, 0x60A0B0C0u);
             b.copyPixels(*src, 0, 0, W + 2, H, 0, 0);
             return src;
         },
         true},
        {"copyPixels onto itself, merging",
         [](BitmapData& b) {
             b.copyPixels(b, 0, 0, 2, 2, 3, 2, true);
             return Ref<BitmapData>();
         },
         false},
        {"clone, then change the clone",
         [](BitmapData& b) {
             auto c = b.clone();
             // A clone starts its own version count at 1 and does not inherit the original's.
             EXPECT_EQ(c->version, 1u);
             EXPECT_EQ(c->transparent, b.transparent);
             // Writing to the clone gives the clone a buffer. The original has to stay solid and
             // unchanged.
             c->setPixel32(0, 0, 0xFFFFFFFFu);
             return c;
         },
         true},
        {"draw it scaled and tinted",
         [](BitmapData& b) {
             auto dst = coded(8, 6);
             Matrix m(1.5, 0, 0, 1.25, 0.3, 0.2);
             ColorTransform ct(1, 0.5, 1, 0.75);
             // Drawing works from the source's pixel bytes, so b gets a buffer here although its
             // pixels do not change.
             dst->draw(&b, &m, &ct, "add");
             return dst;
         },
         false},
        {"draw onto it",
         [](BitmapData& b) {
             auto root = make<Sprite>();
             root->addChild(make<Bitmap>(coded(2, 3)));
             Matrix m(1, 0, 0, 1, 1, 1);
             b.draw(root.get(), &m);
             return Ref<BitmapData>();
         },
         false},
        {"draw it onto itself",
         [](BitmapData& b) {
             Matrix m(1, 0, 0, 1, 2, 1);
             b.draw(&b, &m);
             return Ref<BitmapData>();
         },
         false},
        {"mutableData write",
         [](BitmapData& b) {
             // Byte 3 is the alpha of the first pixel, as bytes are stored red, green, blue,
             // alpha. Handing out writable bytes ends the solid state.
             b.mutableData()[3] = 7;
             return Ref<BitmapData>();
         },
         false},
        {"dispose",
         [](BitmapData& b) {
             b.dispose();
             EXPECT_TRUE(b.disposed);
             // A disposed bitmap is neither solid nor backed by bytes, so data() must not build a
             // buffer from the old colour.
             EXPECT_TRUE(b.data().empty());
             return Ref<BitmapData>();
         },
         false},
    };
    for (bool transparent : {true, false}) {
        for (const Case& c : cases) {
            std::string what = std::string(c.name) + (transparent ? "" : " (opaque)");
            auto solid = make<BitmapData>(W, H, transparent, FILL);
            ASSERT_TRUE(solid->isSolid());
            auto plain = withBuffer(*solid);
            ASSERT_FALSE(plain->isSolid());
            // The two bitmaps were prepared by different steps and may start at different
            // versions, so what gets compared is how far each one moves during the operation.
            uint64_t solidStart = solid->version, plainStart = plain->version;
            Ref<BitmapData> fromSolid = c.op(*solid);
            Ref<BitmapData> fromPlain = c.op(*plain);
            // This check must precede expectSamePixels, which calls data() and so ends the solid
            // state itself.
            EXPECT_EQ(solid->isSolid(), c.staysSolid) << what;
            EXPECT_EQ(solid->version - solidStart, plain->version - plainStart) << what;
            EXPECT_EQ(solid->transparent, transparent) << what;
            expectSamePixels(*solid, *plain, what);
            // Both runs must agree on returning a second bitmap, since the next line reads through
            // both pointers after testing one.
            ASSERT_EQ(!fromSolid, !fromPlain) << what;
            if (fromSolid) expectSamePixels(*fromSolid, *fromPlain, what + ", second bitmap");
        }
    }
}

TEST(SolidBitmap, MakesItsBufferOnFirstReadAndKeepsTheVersion) {
    auto solid = make<BitmapData>(3, 2, true, 0x7F336699u);
    EXPECT_EQ(solid->version, 2u);  // as a bitmap filled when made
    uint32_t whileSolid = solid->getPixel32(2, 1);
    EXPECT_TRUE(solid->isSolid());  // one pixel is read from the colour
    // Even a read through a const reference makes the buffer, so callers holding a const bitmap
    // can still trigger the allocation.
    const BitmapData& view = *solid;
    const std::vector<uint8_t>& px = view.data();
    EXPECT_FALSE(solid->isSolid());
    EXPECT_EQ(solid->version, 2u);  // reading changes nothing
    EXPECT_EQ(solid->getPixel32(2, 1), whileSolid);
    ASSERT_EQ(px.size(), 3u * 2u * 4u);
    // Each colour byte is multiplied by 127 / 255 and rounded to the nearest: 51 gives 25.4 and so
    // 25, 102 gives 50.8 and so 51, 153 gives 76.2 and so 76.
    const std::vector<uint8_t> premultiplied = {25, 51, 76, 127};
    for (size_t i = 0; i < px.size(); i += 4)
        EXPECT_EQ(std::vector<uint8_t>(px.begin() + static_cast<long>(i), px.begin() + static_cast<long>(i) + 4),
                  premultiplied)
            << i;
}

TEST(SolidBitmap, WritesTheSamePng) {
    auto dir = std::filesystem::temp_directory_path() /
               ("solid-png-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    auto solid = make<BitmapData>(W, H, true, FILL);
    auto plain = withBuffer(*solid);
    // Both writes must succeed before the files are compared, because two unreadable files would
    // both read as empty and look equal.
    ASSERT_TRUE(render::writePng(*solid, (dir / "solid.png").string()));
    ASSERT_TRUE(render::writePng(*plain, (dir / "plain.png").string()));
    auto bytes = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(bytes(dir / "solid.png"), bytes(dir / "plain.png"));
    std::filesystem::remove_all(dir);
}
