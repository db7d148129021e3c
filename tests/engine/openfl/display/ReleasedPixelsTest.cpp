// A picture decoded from PNG bytes may free its pixels (a renderer that keeps
// its own copy does) and decodes them again when anything needs them. Every
// operation must see what it sees on the same picture never released.
#include "core/Heap.h"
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

using namespace openfl;

namespace {

// The size keeps striped() within a byte per channel: red reaches 47 * 5 = 235 and green 7 * 30 =
// 210.
constexpr int W = 64, H = 48;

// Stripes of colours with some alpha: compresses well, every row differs.
Ref<BitmapData> striped() {
    // Columns 8 wide alternate between alpha 0x80 and 0xFF. Pixel (9, 40) lies in stripe 1, so it
    // is opaque with red 200 and green 30: 0xFFC81E40.
    auto b = make<BitmapData>(W, H, true, 0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            b->setPixel32(x, y,
                          (x / 8 % 2 ? 0xFF000000u : 0x80000000u) | static_cast<uint32_t>(y * 5) << 16 |
                              static_cast<uint32_t>(x / 8 * 30) << 8 | 0x40u);
    return b;
}

// Writes the striped picture to a PNG before each test and keeps both its path and its bytes, so
// tests can load it either way. Files that tests add to dir are deleted with it in TearDown.
class ReleasedPixels : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("released-px-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::create_directories(dir);
        file = (dir / "striped.png").string();
        ASSERT_TRUE(render::writePng(*striped(), file));
        std::ifstream in(file, std::ios::binary);
        png = std::string(std::istreambuf_iterator<char>(in), {});
        // The pixels take 64 * 48 * 4 = 12288 bytes and the PNG must stay below half of that,
        // because a picture whose file is not smaller than its pixels does not release.
        ASSERT_LT(png.size(), static_cast<size_t>(W * H * 4 / 2));
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Decodes anew on each call, which gives a test one picture to release and an equal one to
    // compare with.
    Ref<BitmapData> decoded() const {
        return BitmapData::fromPngBytes(reinterpret_cast<const uint8_t*>(png.data()), png.size(), "striped");
    }
    std::filesystem::path dir;
    std::string file;
    std::string png;
};

// Compares sizes, then every third pixel starting at -1 so that reads outside the picture must
// agree too, and finally every byte through data(). A failed size check leaves only this helper,
// not the calling test.
void expectSamePixels(const BitmapData& got, const BitmapData& want, const std::string& what) {
    ASSERT_EQ(got.width, want.width) << what;
    ASSERT_EQ(got.height, want.height) << what;
    for (int y = -1; y <= got.height; y += 3)
        for (int x = -1; x <= got.width; x += 3)
            EXPECT_EQ(got.getPixel32(x, y), want.getPixel32(x, y)) << what << " at " << x << "," << y;
    EXPECT_EQ(got.data(), want.data()) << what;
}

// One operation to run on a released picture and on its untouched twin.
struct Case {
    const char* name;
    // Runs on the picture; may return a second bitmap the operation made or changed.
    std::function<Ref<BitmapData>(BitmapData&)> op;
    bool changes;  // the pixels no longer come from the file
};

}  // namespace

TEST_F(ReleasedPixels, EveryOperationSeesThePixelsOfTheFile) {
    const std::vector<Case> cases = {
        {"getPixel32",
         [](BitmapData& b) {
             // The values read are packed into a bitmap, so a plain read can be compared like any
             // other result.
             auto out = make<BitmapData>(2, 1, true, 0);
             out->setPixel32(0, 0, b.getPixel32(9, 40));
             out->setPixel32(1, 0, b.getPixel32(63, 0));
             return out;
         },
         false},
        {"data", [](BitmapData& b) { return BitmapData::fromPremultipliedRGBA(W, H, b.data()); }, false},
        {"clone", [](BitmapData& b) { return b.clone(); }, false},
        {"copyPixels from it",
         [](BitmapData& b) {
             auto dst = make<BitmapData>(20, 20, true, 0xFF102030u);
             // The 30 x 30 source area does not fit: from (2, 1) only 18 x 19 pixels remain in the
             // 20 x 20 target, so clipping is covered as well.
             dst->copyPixels(b, 5, 7, 30, 30, 2, 1, true);
             return dst;
         },
         false},
        {"draw it scaled and tinted",
         [](BitmapData& b) {
             auto dst = make<BitmapData>(40, 30, true, 0xFF000000u);
             Matrix m(0.5, 0, 0, 0.75, 0.3, 0.2);
             ColorTransform ct(1, 0.5, 1, 0.75);
             dst->draw(&b, &m, &ct, "add");
             return dst;
         },
         false},
        {"setPixel32",
         [](BitmapData& b) {
             // A write to one pixel needs all the others decoded first. Null is returned because
             // the changed picture is itself compared.
             b.setPixel32(3, 4, 0x40123456u);
             return Ref<BitmapData>();
         },
         true},
        {"fillRect part",
         [](BitmapData& b) {
             b.fillRect(1, 1, 9, 5, 0xFF00FF00u);
             return Ref<BitmapData>();
         },
         true},
        {"copyPixels onto itself",
         [](BitmapData& b) {
             // The picture is source and target at once, so both roles must work on the same
             // restored pixels.
             b.copyPixels(b, 0, 0, 10, 10, 20, 12);
             return Ref<BitmapData>();
         },
         true},
        {"draw onto it",
         [](BitmapData& b) {
             auto root = make<Sprite>();
             root->addChild(make<Bitmap>(make<BitmapData>(5, 5, true, 0x80FF0000u)));
             Matrix m(1, 0, 0, 1, 4, 4);
             b.draw(root.get(), &m);
             return Ref<BitmapData>();
         },
         true},
        {"mutableData write",
         [](BitmapData& b) {
             // Byte 3 is the alpha of the first pixel. A write through the raw buffer must count
             // as a change just like the drawing calls.
             b.mutableData()[3] = 7;
             return Ref<BitmapData>();
         },
         true},
    };
    for (const Case& c : cases) {
        auto released = decoded(), kept = decoded();
        ASSERT_TRUE(released && kept);
        // Taken before the release, because neither freeing the pixels nor decoding them again may
        // count as a change of content.
        uint64_t version = released->version;
        EXPECT_GE(released->releasePixels(), static_cast<size_t>(W * H * 4)) << c.name;
        EXPECT_TRUE(released->pixelsReleased()) << c.name;
        EXPECT_EQ(released->version, version) << c.name;
        Ref<BitmapData> fromReleased = c.op(*released);
        Ref<BitmapData> fromKept = c.op(*kept);
        // Every operation in the table needs pixels, so each must have brought them back.
        EXPECT_FALSE(released->pixelsReleased()) << c.name;
        // Compares how far each version advanced, so an operation must count the same number of
        // changes on both pictures.
        EXPECT_EQ(released->version - version, kept->version - version) << c.name;
        expectSamePixels(*released, *kept, c.name);
        // Both must return a bitmap or neither; stopping here keeps the next line from
        // dereferencing a null.
        ASSERT_EQ(!fromReleased, !fromKept) << c.name;
        if (fromReleased) expectSamePixels(*fromReleased, *fromKept, std::string(c.name) + ", second bitmap");
        // Changed pixels are not the file's: they stay.
        EXPECT_EQ(released->releasePixels() == 0, c.changes) << c.name;
        if (c.changes) expectSamePixels(*released, *kept, std::string(c.name) + ", kept");
    }
}

TEST_F(ReleasedPixels, OnlyPicturesDecodedFromSmallerBytesRelease) {
    // A file read whole, decoded ahead or not, releases; a second release frees nothing.
    for (bool ahead : {false, true}) {
        // The second round asks for the file in advance; fromFile must then give a picture that
        // behaves no differently.
        if (ahead) BitmapData::decodeAhead({file});
        auto fromFile = BitmapData::fromFile(file);
        ASSERT_TRUE(fromFile);
        EXPECT_GT(fromFile->releasePixels(), 0u) << ahead;
        EXPECT_EQ(fromFile->releasePixels(), 0u) << ahead;
        expectSamePixels(*fromFile, *decoded(), ahead ? "decoded ahead" : "from the file");
    }
    // The original goes away at the end of this statement, so the clone must itself hold what it
    // needs to decode again.
    auto clone = decoded()->clone();
    EXPECT_GT(clone->releasePixels(), 0u);
    EXPECT_EQ(striped()->releasePixels(), 0u);                                  // made in code
    EXPECT_EQ(make<BitmapData>(W, H, true, 0xFF00FF00u)->releasePixels(), 0u);  // solid
    // A tiny picture's file is larger than its pixels: nothing to gain.
    auto tiny = make<BitmapData>(1, 1, true, 0);
    // One pixel takes 4 bytes, while the signature of a PNG alone takes 8.
    tiny->setPixel32(0, 0, 0xFF123456u);
    ASSERT_TRUE(render::writePng(*tiny, (dir / "tiny.png").string()));
    auto tinyFromFile = BitmapData::fromFile((dir / "tiny.png").string());
    ASSERT_TRUE(tinyFromFile);
    EXPECT_EQ(tinyFromFile->releasePixels(), 0u);
    auto gone = decoded();
    gone->releasePixels();
    // Disposing wins over releasing: the picture no longer counts as released, and data() is empty
    // instead of being decoded again.
    gone->dispose();
    EXPECT_FALSE(gone->pixelsReleased());
    EXPECT_TRUE(gone->data().empty());
    EXPECT_EQ(gone->releasePixels(), 0u);
}

TEST_F(ReleasedPixels, ALargePictureReleasesOffTheThreadAndDecodesTheSame) {
    // Pixels of a megabyte or more are freed on the heap's freeing thread.
    auto big = make<BitmapData>(1024, 320, true, 0);
    // Paints 8 columns out of every 16. The last stripe starts at 1008, and 1008 / 4 = 252 still
    // fits the green byte.
    for (int x = 0; x < big->width; x += 16)
        big->fillRect(x, 0, 8, big->height, 0x80000000u | static_cast<uint32_t>(x / 4) << 8 | 0x20u);
    const std::string path = (dir / "big.png").string();
    ASSERT_TRUE(render::writePng(*big, path));
    auto fromFile = BitmapData::fromFile(path);
    ASSERT_TRUE(fromFile);
    // A copy, not a reference, since the picture's own buffer is about to be freed.
    const std::vector<uint8_t> pixels = fromFile->data();
    // Makes sure the picture really reaches the size for delayed freeing, so the rest of the test
    // keeps its meaning if that limit changes.
    ASSERT_GE(pixels.size(), heap::kFreeLaterBytes);
    EXPECT_GE(fromFile->releasePixels(), heap::kFreeLaterBytes);
    EXPECT_TRUE(fromFile->pixelsReleased());
    // Freeing runs on another thread, so the count of pending frees is only certain to be zero
    // after this wait.
    heap::waitFreed();
    EXPECT_EQ(heap::pendingFrees(), 0u);
    // Reading data() triggers the decoding, so the check that the pixels are back has to follow
    // it.
    EXPECT_EQ(fromFile->data(), pixels);
    EXPECT_FALSE(fromFile->pixelsReleased());
}
