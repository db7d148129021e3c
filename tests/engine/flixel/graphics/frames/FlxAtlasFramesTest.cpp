/*
 * Checks that Sparrow XML and packer text turn into atlas frames with the right area, source size,
 * offset, angle and flip, and that unusable input is refused or skipped. The readers get a
 * description, as text or as a path, together with a blank 64 x 64 picture from sheet(), because
 * the frame data comes from the description and not from the pixels. kSparrow is the sample shared
 * by several tests, and TraceCapture collects the messages where a test counts them. The last test
 * also pushes frames into a collection by hand to check duplicates and parents.
 */
#include "core/Reflect.h"
#include "core/Trace.h"
#include "flixel/FlxSprite.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "openfl/display/BitmapData.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// Makes a new graphic on each call, so no test sees what another one did to it.
Ref<FlxGraphic> sheet() { return make<FlxGraphic>("sheet", make<openfl::BitmapData>(64, 64)); }

// Collects trace lines for as long as it lives. The sink keeps `this`, so the object must not be
// copied or moved meanwhile. The destructor puts the former sink back, also when a failed ASSERT
// leaves the test early.
struct TraceCapture {
    std::vector<std::string> lines;
    TraceSink old;
    TraceCapture() {
        old = setTraceSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~TraceCapture() { setTraceSink(old); }
};

// The text starts with a UTF-8 byte order mark and two spaces ahead of the XML declaration, which
// a strict XML parser would reject. Its four frames are plain, trimmed, rotated, and rotated with
// trim and flip.
const char* const kSparrow =
    "\xEF\xBB\xBF  <?xml version=\"1.0\"?>\n"
    "<TextureAtlas imagePath=\"sheet.png\">\n"
    "  <SubTexture name=\"idle0001\" x=\"0\" y=\"0\" width=\"20\" height=\"30\"/>\n"
    "  <SubTexture name=\"idle0002\" x=\"20\" y=\"0\" width=\"18\" height=\"28\" "
    "frameX=\"-1\" frameY=\"-2\" frameWidth=\"20\" frameHeight=\"30\"/>\n"
    "  <SubTexture name=\"turned\" x=\"0\" y=\"30\" width=\"30\" height=\"20\" rotated=\"true\"/>\n"
    "  <SubTexture name=\"turnedTrim\" x=\"30\" y=\"30\" width=\"12\" height=\"8\" rotated=\"true\" "
    "frameX=\"-3\" frameY=\"-4\" frameWidth=\"16\" frameHeight=\"20\" flipX=\"true\"/>\n"
    "</TextureAtlas>\n";

}  // namespace

TEST(FlxAtlasFrames, SparrowReadsTrimmedAndRotatedFrames) {
    auto atlas = FlxAtlasFrames::fromSparrow(sheet(), kSparrow);
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->numFrames(), 4);
    struct Expect {
        const char* name;
        double x, y, w, h, srcW, srcH, offX, offY;
        FlxFrameAngle angle;
        bool flipX;
    };
    // The offsets are frameX and frameY with the sign turned: -1, -2 becomes 1, 2. Without a frame
    // size the source size is that of the area, with the sides swapped when rotated: "turned"
    // covers 30 x 20 and has a source of 20 x 30. A size that is given is taken unswapped, as the
    // 16 x 20 of "turnedTrim" shows.
    const Expect expected[] = {
        {"idle0001", 0, 0, 20, 30, 20, 30, 0, 0, FlxFrameAngle::ANGLE_0, false},
        {"idle0002", 20, 0, 18, 28, 20, 30, 1, 2, FlxFrameAngle::ANGLE_0, false},
        {"turned", 0, 30, 30, 20, 20, 30, 0, 0, FlxFrameAngle::ANGLE_NEG_90, false},
        {"turnedTrim", 30, 30, 12, 8, 16, 20, 3, 4, FlxFrameAngle::ANGLE_NEG_90, true},
    };
    for (int i = 0; i < 4; ++i) {
        const auto& e = expected[i];
        auto f = atlas->getByIndex(i);
        EXPECT_EQ(f->name, e.name);
        // Lookup by name and by index must yield the same frame object, not equal copies.
        EXPECT_EQ(atlas->getByName(e.name), f);
        EXPECT_EQ(f->parent, atlas->parent.get());
        EXPECT_EQ(f->frame->x, e.x) << e.name;
        EXPECT_EQ(f->frame->y, e.y) << e.name;
        EXPECT_EQ(f->frame->width, e.w) << e.name;
        EXPECT_EQ(f->frame->height, e.h) << e.name;
        EXPECT_EQ(f->sourceSize->x, e.srcW) << e.name;
        EXPECT_EQ(f->sourceSize->y, e.srcH) << e.name;
        EXPECT_EQ(f->offset->x, e.offX) << e.name;
        EXPECT_EQ(f->offset->y, e.offY) << e.name;
        EXPECT_EQ(f->angle, e.angle) << e.name;
        EXPECT_EQ(f->flipX, e.flipX) << e.name;
    }
    EXPECT_EQ(atlas->framesWithPrefix("idle")->length(), 2);
    EXPECT_EQ(atlas->framesWithPrefix("turned")->length(), 2);
}

TEST(FlxAtlasFrames, DescriptionsAndImagesByPath) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "jivvin_atlas_test";
    fs::create_directories(dir);
    // The stream is a temporary, so the file is written out and closed at the end of the
    // statement, before the reader opens it.
    std::ofstream(dir / "a.xml") << kSparrow;
    // Mixes both kinds of line ending and has an empty line between the entries; neither may add a
    // frame or spoil the last number of a line.
    std::ofstream(dir / "a.txt") << "tree0 = 0 0 10 12\r\n\r\ntree1 = 10 0 10 12\n";
    auto atlas = FlxAtlasFrames::fromSparrow(sheet(), (dir / "a.xml").string());
    ASSERT_TRUE(atlas);
    // After a library prefix only a path that stays in the folder is read.
    EXPECT_FALSE(FlxAtlasFrames::fromSparrow(sheet(), "preload:" + (dir / "a.xml").string()));
    EXPECT_EQ(atlas->numFrames(), 4);
    auto packed = FlxAtlasFrames::fromSpriteSheetPacker(sheet(), (dir / "a.txt").string());
    ASSERT_TRUE(packed);
    EXPECT_EQ(packed->numFrames(), 2);
    // A missing image, description or root element gives null.
    TraceCapture trace;
    EXPECT_FALSE(FlxAtlasFrames::fromSparrow(Dynamic((dir / "missing.png").string()), kSparrow));
    EXPECT_FALSE(FlxAtlasFrames::fromSparrow(Dynamic(), kSparrow));
    EXPECT_FALSE(FlxAtlasFrames::fromSparrow(sheet(), (dir / "missing.xml").string()));
    // The XML breaks off inside a tag, so no partial atlas may come back.
    EXPECT_FALSE(FlxAtlasFrames::fromSparrow(sheet(), "<TextureAtlas><SubTexture name=\"a\""));
    EXPECT_FALSE(FlxAtlasFrames::fromSparrow(sheet(), "<Other/>"));
    // Five refused calls should leave at least five lines. The count is a lower bound, so a call
    // may report more than once.
    EXPECT_GE(trace.lines.size(), 5u);
    fs::remove_all(dir);
}

TEST(FlxAtlasFrames, PackerTextSkipsMalformedLines) {
    TraceCapture trace;
    auto atlas = FlxAtlasFrames::fromSpriteSheetPacker(
        sheet(), "weeb/a = 1 2 3 4\nbroken line\nshort = 1 2 3\nword = 1 2 3 x\nextra = 1 2 3 4 5\nb = 5 6 7 8");
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->numFrames(), 2);
    // One line for each skipped entry: "broken line" has no equals sign, "short" has three
    // numbers, "word" ends in a letter and "extra" has five numbers.
    EXPECT_EQ(trace.lines.size(), 4u);
    auto f = atlas->getByName("weeb/a");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->frame->x, 1);
    EXPECT_EQ(f->frame->height, 4);
    EXPECT_EQ(f->sourceSize->x, 3);
    EXPECT_EQ(f->offset->x, 0);
    // Skipped entries leave no gap in the indices, so "b" directly follows "weeb/a".
    EXPECT_EQ(atlas->getByIndex(1)->name, "b");
}

TEST(FlxAtlasFrames, HugeNumbersAreKeptWithinTheTextureLimits) {
    constexpr double kMax = openfl::BitmapData::MAX_SIZE;
    auto sparrow = FlxAtlasFrames::fromSparrow(
        sheet(),
        "<TextureAtlas>"
        "<SubTexture name=\"big\" x=\"1e30\" y=\"-5\" width=\"2e18\" height=\"inf\"/>"
        "<SubTexture name=\"trim\" x=\"0\" y=\"0\" width=\"4\" height=\"4\" frameX=\"-1e300\" "
        "frameY=\"1e300\" frameWidth=\"1e30\" frameHeight=\"nan\"/>"
        "</TextureAtlas>");
    // The four packer numbers are x, y, width and height. Values that are too large are cut to the
    // limit, but the width of -1e30 makes the reader drop "neg" altogether.
    auto packer = FlxAtlasFrames::fromSpriteSheetPacker(sheet(), "big = 1e30 2e18 2e18 1e30\nneg = 1 1 -1e30 4");
    ASSERT_TRUE(sparrow);
    ASSERT_TRUE(packer);
    ASSERT_EQ(sparrow->numFrames(), 2);
    ASSERT_EQ(packer->numFrames(), 1);  // a negative size is still refused
    auto big = sparrow->getByName("big");
    EXPECT_EQ(big->frame->x, kMax);
    // A position does not go below 0, so -5 becomes 0, while the height "inf" is cut to the limit
    // like any other number that is too large.
    EXPECT_EQ(big->frame->y, 0);
    EXPECT_EQ(big->frame->width, kMax);
    EXPECT_EQ(big->frame->height, kMax);
    auto trim = sparrow->getByName("trim");
    // Offsets may be negative, so they are limited on both sides: frameX -1e300 turns into the
    // upper limit and frameY 1e300 into the lower one.
    EXPECT_EQ(trim->offset->x, kMax);
    EXPECT_EQ(trim->offset->y, -kMax);
    EXPECT_EQ(trim->sourceSize->x, kMax);
    EXPECT_EQ(trim->sourceSize->y, 4);  // not a number: the area's own size
    auto p = packer->getByName("big");
    EXPECT_EQ(p->frame->x, kMax);
    EXPECT_EQ(p->sourceSize->y, kMax);
    // A sprite showing such a frame reads sizes that fit an Int.
    auto sprite = make<FlxSprite>();
    sprite->set_frames(sparrow);
    sprite->set_frame(big);
    // "big" gives no frame size, so its source size comes from the area already cut down. The 2e18
    // in the text would not fit an Int.
    EXPECT_EQ(sprite->frameWidth, openfl::BitmapData::MAX_SIZE);
}

TEST(FlxAtlasFrames, ReachableByName) {
    const ClassInfo* cls = Classes::find("flixel.graphics.frames.FlxAtlasFrames");
    ASSERT_NE(cls, nullptr);
    // Calls the reader the way a script does, with the class found by name and the arguments
    // passed as Dynamic values.
    Dynamic atlas = cls->getStatic("fromSparrow")({Dynamic(sheet()), kSparrow});
    // By name `numFrames` is read as a property, while the C++ tests call it as a method.
    EXPECT_EQ(atlas.get("numFrames").asInt(), 4);
    Dynamic frame = atlas.get("getByName")({"idle0002"});
    EXPECT_EQ(frame.get("offset").get("x").asFloat(), 1);
}

TEST(FlxAtlasFrames, FirstFrameOfANameStaysAndOwnGraphicsAreKept) {
    auto atlas = FlxAtlasFrames::fromSparrow(sheet(),
                                             "<TextureAtlas>"
                                             "<SubTexture name=\"a\" x=\"0\" y=\"0\" width=\"4\" height=\"4\"/>"
                                             "<SubTexture name=\"a\" x=\"8\" y=\"0\" width=\"4\" height=\"4\"/>"
                                             "</TextureAtlas>");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->numFrames(), 1);
    // The kept frame is the one at x 0; the later one at x 8 is dropped, not put in its place.
    EXPECT_EQ(atlas->getByName("a")->frame->x, 0);

    // Frames drawn into pictures of their own keep those pictures as parents.
    auto collection = make<FlxFramesCollection>(sheet(), FlxFrameCollectionType::IMAGE);
    // The frames are given a plain pointer to this graphic, so it is held here while they are in
    // use.
    auto own = make<FlxGraphic>("own", make<openfl::BitmapData>(2, 2));
    auto f = make<FlxFrame>(own.get());
    f->name = "clip0";
    collection->pushFrame(f);
    auto dup = make<FlxFrame>(own.get());
    dup->name = "clip0";
    collection->pushFrame(dup);
    auto plain = make<FlxFrame>();
    collection->pushFrame(plain);
    // The two are `f` and `plain`: `dup` is turned away for its name, while a frame without a name
    // or parent is taken in and given the collection's own picture.
    EXPECT_EQ(collection->numFrames(), 2);
    EXPECT_EQ(collection->getByName("clip0"), f);
    EXPECT_EQ(f->parent, own.get());
    EXPECT_EQ(plain->parent, collection->parent.get());
}
