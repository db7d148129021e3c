/*
 * Checks text layout, alignment, borders, font fallback and the timing of rendering. The tests
 * build a text with makeText(), change it through setters, then compare its box or the painted
 * pixels, which ink() reduces to a bounding box and a count. Geometry is expected to be current
 * after each setter, while pixels are rendered only when they are read or drawn. Comparisons are
 * made against a second text or within a tolerance, so that few exact glyph sizes are fixed.
 */
#include "core/Reflect.h"
#include "core/Trace.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/text/FlxTextAlign.h"
#include "flixel/text/FontCache.h"
#include "openfl/display/BitmapData.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <limits>
#include <unistd.h>

namespace {

// Tests that use this path need the font installed there; sizes and pixel positions are measured
// with it.
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

Ref<FlxText> makeText(const std::string& s, int size = 20, double fieldWidth = 0) {
    auto t = make<FlxText>(0, 0, fieldWidth, s, size);
    t->set_font(kFont);
    return t;
}

// The starting values are reversed on purpose, so the first pixel found replaces all four edges. A
// blank picture leaves count at 0 and right at -1.
struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
};
// Pixels with alpha above the threshold.
Ink ink(const FlxText& t, int threshold = 64) {
    Ink k;
    // Reading the pixels also renders a pending change, so the result belongs to the current text.
    const auto& b = *t.get_pixels();
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if (static_cast<int>(b.getPixel32(x, y) >> 24) > threshold) {
                k.left = std::min(k.left, x);
                k.right = std::max(k.right, x);
                k.top = std::min(k.top, y);
                k.bottom = std::max(k.bottom, y);
                ++k.count;
            }
    return k;
}

}  // namespace

TEST(FlxText, BoxFollowsTheLaidOutTextWithAGutter) {
    auto one = makeText("Score: 0");
    auto two = makeText("Score: 0\nMisses: 0");
    // The gutter is 2 px on each side, 4 in all, and the text width is rounded up to whole pixels
    // first.
    EXPECT_EQ(one->width, std::ceil(one->textWidth()) + 4);
    EXPECT_EQ(one->height, one->textHeight() + 4);
    // The gutter is taken off before doubling, as it occurs once per box and not once per line.
    EXPECT_EQ(two->height - 4, 2 * (one->height - 4));
    EXPECT_GT(one->textHeight(), 20);  // ascender + descender of a 20 px face
    EXPECT_LT(one->textHeight(), 30);
    double before = one->width;
    one->set_text("Score: 123456");
    EXPECT_GT(one->width, before);
    EXPECT_EQ(one->frameWidth, one->width);
    // The origin has to follow the new width, or the text would turn and scale around its old
    // centre.
    EXPECT_EQ(one->origin->x, one->width / 2);
    // Tabs stop every four spaces; lines of tabs only draw nothing.
    EXPECT_EQ(makeText("\tX")->width, makeText("    X")->width);
    auto tabs = makeText("\t\t\t");
    EXPECT_EQ(ink(*tabs).count, 0);
    EXPECT_EQ(tabs->height, one->height);
    auto empty = makeText("");
    // An empty text still keeps the height of one line.
    EXPECT_EQ(empty->height, one->height);
}

TEST(FlxText, FieldWidthWrapsAndAligns) {
    auto wrapped = makeText("the quick brown fox jumps over the lazy dog", 20, 120);
    EXPECT_EQ(wrapped->width, 120);
    EXPECT_GE(wrapped->height - 4, 3 * (makeText("x")->height - 4));
    // Wrapped lines must leave the right gutter free: 120 - 2 = 118.
    EXPECT_LE(ink(*wrapped).right, 118);
    // With no space to wrap at, the word itself has to be broken to stay inside 60 px.
    auto longWord = makeText("abcdefghijklmnopqrstuvwxyz", 20, 60);
    EXPECT_GT(longWord->height, makeText("x")->height);
    EXPECT_LE(ink(*longWord).right, 58);

    struct Case {
        const char* align;
        int minLeft, maxLeft;
    };
    auto probe = makeText("Hi", 20);
    // This is right minus left, one less than the number of columns covered; the ranges below
    // allow a few pixels for that and for the glyphs' own side space.
    int inkWidth = ink(*probe).right - ink(*probe).left;
    // The field is 200 px wide. With an inkWidth of 18, centred text must start between 100 - 9 -
    // 3 = 88 and 94, and right-aligned text between 196 - 18 - 3 = 175 and 179. The last row
    // checks that the name is accepted in capitals.
    const Case cases[] = {
        {FlxTextAlign::LEFT, 2, 4},
        {FlxTextAlign::CENTER, 100 - inkWidth / 2 - 3, 100 - inkWidth / 2 + 3},
        {FlxTextAlign::RIGHT, 196 - inkWidth - 3, 196 - inkWidth + 1},
        {"CENTER", 100 - inkWidth / 2 - 3, 100 - inkWidth / 2 + 3},
    };
    for (const auto& c : cases) {
        auto t = makeText("Hi", 20, 200);
        t->set_alignment(c.align);
        Ink k = ink(*t);
        EXPECT_GE(k.left, c.minLeft) << c.align;
        EXPECT_LE(k.left, c.maxLeft) << c.align;
        // Leading tabs (stops from the left edge) move only a left-aligned line.
        auto tabbed = makeText("\t\t\tHi", 20, 200);
        tabbed->set_alignment(c.align);
        if (std::string(c.align) == FlxTextAlign::LEFT) EXPECT_GT(ink(*tabbed).left, k.left + 20);
        else EXPECT_EQ(ink(*tabbed).left, k.left) << c.align;
    }
    // A centred block whose later lines are led by tabs stands centred under its first.
    auto warning = makeText("Hey\n\t\t\tHey", 20, 400);
    warning->set_alignment(FlxTextAlign::CENTER);
    const auto& b = *warning->get_pixels();
    // Half the text height is the first line, and the 2 px top gutter is added because rows are
    // counted from the top of the picture.
    int half = static_cast<int>(warning->textHeight() / 2) + 2;
    int firstLeft = b.width, secondLeft = b.width;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if ((b.getPixel32(x, y) >> 24) > 64) {
                int& left = y < half ? firstLeft : secondLeft;
                left = std::min(left, x);
            }
    EXPECT_EQ(firstLeft, secondLeft);
}

TEST(FlxText, ColourAndBordersArePaintedIntoThePixels) {
    auto plain = makeText("O", 40);
    plain->set_color(0xFFFF8000u);
    Ink base = ink(*plain);
    // A solid glyph pixel carries the text colour.
    const auto& pix = *plain->get_pixels();
    bool found = false;
    for (int y = 0; y < pix.height && !found; ++y)
        for (int x = 0; x < pix.width && !found; ++x)
            if (pix.getPixel32(x, y) == 0xFFFF8000u) found = true;
    EXPECT_TRUE(found);
    EXPECT_EQ(plain->color.value, 0xFFFF8000u);

    auto outlined = makeText("O", 40);
    outlined->setBorderStyle(FlxTextBorderStyle::OUTLINE, 0xFF000000u, 2);
    Ink o = ink(*outlined);
    EXPECT_EQ(outlined->width, plain->width) << "borders stay inside the box";
    EXPECT_GT(o.count, base.count);
    // The ink grows outwards while the box keeps its width, so the border has to use the gutter.
    EXPECT_LE(o.left, base.left - 1);
    EXPECT_GE(o.right, base.right + 1);
    EXPECT_LE(o.top, base.top - 1);

    auto shadow = makeText("O", 40);
    shadow->setBorderStyle(FlxTextBorderStyle::SHADOW, 0xFF000000u, 2);
    Ink s = ink(*shadow);
    // A shadow falls to the right and below, so the left and top edges must not move.
    EXPECT_EQ(s.left, base.left);
    EXPECT_EQ(s.top, base.top);
    EXPECT_GE(s.right, base.right + 1);
    EXPECT_GE(s.bottom, base.bottom + 1);

    auto fast = makeText("O", 40);
    fast->setBorderStyle(FlxTextBorderStyle::OUTLINE_FAST, 0xFF000000u, 2);
    EXPECT_GT(ink(*fast).count, base.count);
    // The fast outline may cover less than the full one, but never more.
    EXPECT_LE(ink(*fast).count, o.count);

    auto invisible = makeText("O", 40);
    invisible->setBorderStyle(FlxTextBorderStyle::OUTLINE, 0x00000000u, 2);
    // A fully transparent border must add no ink.
    EXPECT_EQ(ink(*invisible).count, base.count);
}

TEST(FlxText, MissingFontFallsBackAndReadsBack) {
    std::vector<std::string> lines;
    auto old = setTraceSink([&](const std::string& l) { lines.push_back(l); });
    auto t = make<FlxText>(0, 0, 0, "fallback", 16);
    t->set_font("assets/fonts/none-such.ttf");
    t->set_text("fallback!");
    setTraceSink(old);
    // The name that was asked for is kept, even though another font does the drawing.
    EXPECT_EQ(t->font, "assets/fonts/none-such.ttf");
    EXPECT_GT(t->width, 20);
    EXPECT_GT(ink(*t).count, 0);
    // One line for both the font and the later text change: the failure is not reported again at
    // each layout.
    EXPECT_EQ(lines.size(), 1u);
}

TEST(FlxText, ADamagedFontFallsBackToTheInstalledDejaVu) {
    // The process id keeps test runs that share a temporary directory from overwriting each
    // other's file.
    std::string damaged = testing::TempDir() + "damaged-" + std::to_string(::getpid()) + ".ttf";
    // The explicit length is needed because the literal starts with a zero byte, where a plain C
    // string would end.
    std::ofstream(damaged, std::ios::binary) << std::string("\0\1\0\0\0\x0c", 6) << "not a font at all";
    std::vector<std::string> lines;
    auto old = setTraceSink([&](const std::string& l) { lines.push_back(l); });
    // The choice of the default font: a damaged first file is passed over.
    EXPECT_EQ(fonts::firstUsableFont({damaged, kFont}), kFont);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("could not be loaded; using " + std::string(kFont)), std::string::npos) << lines[0];
    // With no usable candidate the result is an empty string, not the damaged path.
    EXPECT_EQ(fonts::firstUsableFont({damaged}), "");
    // A text set in a damaged font is drawn in the default one.
    auto t = make<FlxText>(0, 0, 0, "still visible", 16);
    t->set_font(damaged);
    setTraceSink(old);
    EXPECT_GT(ink(*t).count, 0);
    EXPECT_FALSE(fonts::defaultFont().empty());
    std::remove(damaged.c_str());
}

TEST(FlxText, ReachableByNameWithSettersThatRelayout) {
    const ClassInfo* cls = Classes::find("flixel.text.FlxText");
    ASSERT_NE(cls, nullptr);
    Dynamic t = cls->create({10, 20, 0, "ab", 16});
    EXPECT_TRUE(t.asObject()->isOf(FlxSprite::staticClass()));
    double w = t.get("width").asFloat();
    t.set("text", "abcdef");
    EXPECT_GT(t.get("width").asFloat(), w);
    Dynamic center = Classes::find("flixel.text.FlxTextAlign")->getStatic("CENTER");
    Dynamic outline = Classes::find("flixel.text.FlxTextBorderStyle")->getStatic("OUTLINE");
    t.get("setFormat")({kFont, 24, 0xFFFFFFFF, center, outline, 0xFF000000});
    EXPECT_EQ(t.get("alignment").asString(), "center");
    EXPECT_EQ(t.get("font").asString(), kFont);
    EXPECT_EQ(t.get("size").asInt(), 24);
    // Arguments left out go back to their defaults, so the outline set by the previous call
    // becomes NONE, whereas a null font is ignored.
    t.get("setFormat")({nullptr, 12});
    EXPECT_EQ(t.get("font").asString(), kFont) << "a null font keeps the current one";
    EXPECT_EQ(t.get("borderStyle").toString(),
              Dynamic(Conv<FlxTextBorderStyle>::to(FlxTextBorderStyle::NONE)).toString());
    t.set("size", 40);
    EXPECT_GT(t.get("height").asFloat(), 40);
}

TEST(FlxText, DrawsUntintedWhileColorReadsTheTextColour) {
    FlxG::cameras->reset();
    // Fetched after the reset, which replaces the cameras; an earlier reference would not be the
    // one drawn to.
    auto cam = FlxG::camera;
    auto t = makeText("tint", 16);
    t->set_color(0xFF00FF00u);
    t->draw();
    ASSERT_EQ(cam->drawList.quadCount(), 1u);
    const auto all = cam->drawList.allVertices();
    // The colour is already in the pixels. Multiplying by it again while drawing would darken
    // partial channels: half brightness would come out as a quarter.
    for (float m : all[0].mul) EXPECT_FLOAT_EQ(m, 1);
    EXPECT_EQ(t->color.value, 0xFF00FF00u);
    cam->drawList.clear();
}

TEST(FlxText, SeveralSetsRenderOnceAndGeometryIsCurrentAfterEach) {
    auto t = makeText("1", 20);
    // Renders what creation left pending, so that the count starts from a settled state.
    t->get_pixels();
    int before = t->renderCount();
    auto ref = makeText("Score: 123456 | Misses: 0", 20);
    for (const char* s : {"Score: 1", "Score: 12", "Score: 123456 | Misses: 0"}) {
        t->set_text(s);
        auto probe = makeText(s, 20);
        EXPECT_EQ(t->width, probe->width) << s;
        EXPECT_EQ(t->height, probe->height) << s;
        EXPECT_EQ(t->frameWidth, probe->frameWidth) << s;
        // The bitmap already has its new width here, although its pixels have not been painted
        // yet.
        EXPECT_EQ(t->graphic->bitmap->width, probe->frameWidth) << s;
    }
    t->set_borderStyle(FlxTextBorderStyle::OUTLINE);
    t->set_borderColor(FlxColor::BLACK);
    t->set_borderStyle(FlxTextBorderStyle::NONE);
    t->set_text("Score: 123456 | Misses: 0");  // unchanged
    // Three texts, three border changes and an unchanged text have caused no rendering so far.
    EXPECT_EQ(t->renderCount(), before);
    // The pixel read renders the pending change once, as a fresh text would.
    auto px = t->get_pixels();
    EXPECT_EQ(t->renderCount(), before + 1);
    const auto& want = *ref->get_pixels();
    ASSERT_EQ(px->width, want.width);
    ASSERT_EQ(px->height, want.height);
    int diff = 0;
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x) diff += px->getPixel32(x, y) != want.getPixel32(x, y);
    EXPECT_EQ(diff, 0);
    t->get_pixels();
    t->draw();
    // Reading again and drawing reuse the picture, as nothing has changed since.
    EXPECT_EQ(t->renderCount(), before + 1);
    // Scripts reading the pixels by name see the current text too.
    t->set_text("Score: 7");
    Dynamic(t).get("pixels");
    EXPECT_EQ(t->renderCount(), before + 2);
}

// A field width or a text too large for one picture is cut at the largest
// picture side instead of taking gigabytes (scripts set widths freely).
TEST(FlxText, TheBoxIsCutAtTheLargestPictureSide) {
    const int side = openfl::BitmapData::MAX_SIZE;
    // The last two values fit no integer type, so the limit has to apply before the width is
    // converted to whole pixels.
    for (double fieldWidth : {1e9, 1e300, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(fieldWidth);
        auto wide = makeText("wide", 20, fieldWidth);
        EXPECT_EQ(wide->get_pixels()->width, side);
        // Only the picture is cut; the field width reads back as it was set.
        EXPECT_EQ(wide->fieldWidth, fieldWidth);
        EXPECT_GT(ink(*wide).count, 0);
    }
    // 2000 line breaks at more than 20 px each come to over 40000 px, which tests the limit on
    // height.
    auto tall = makeText(std::string(2000, '\n') + "x", 20);
    EXPECT_EQ(tall->get_pixels()->height, side);
    auto narrow = makeText("narrow", 20, 100);
    // The setter has to apply the same limit as the constructor.
    narrow->set_fieldWidth(1e12);
    EXPECT_EQ(narrow->get_pixels()->width, side);
}
