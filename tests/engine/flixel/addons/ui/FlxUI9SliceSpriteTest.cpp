#include "flixel/addons/ui/FlxUI9SliceSprite.h"
#include "core/ScriptReach.h"
#include "flixel/math/FlxRect.h"
#include "lime/system/Clipboard.h"

#include <gtest/gtest.h>

namespace {

// A 5 x 5 source: a red frame with a blue corner at the top left, green
// inside, grid 1,1,4,4.
Ref<openfl::BitmapData> source() {
    auto b = make<openfl::BitmapData>(5, 5, true, 0xFFFF0000u);
    b->fillRect(1, 1, 3, 3, 0xFF00FF00u);
    b->setPixel32(0, 0, 0xFF0000FFu);
    return b;
}

TEST(NineSlice, CornersKeepTheirSizeAndTheMiddleStretches) {
    auto out = FlxUI9SliceSprite::compose(*source(), 0, 0, 5, 5, 9, 7, {1, 1, 4, 4});
    ASSERT_EQ(out->width, 9);
    ASSERT_EQ(out->height, 7);
    EXPECT_EQ(out->getPixel32(0, 0), 0xFF0000FFu);
    for (int x = 1; x < 9; ++x) EXPECT_EQ(out->getPixel32(x, 0), 0xFFFF0000u) << x;
    for (int y = 1; y < 7; ++y) EXPECT_EQ(out->getPixel32(8, y), 0xFFFF0000u) << y;
    for (int y = 1; y < 6; ++y)
        for (int x = 1; x < 8; ++x) EXPECT_EQ(out->getPixel32(x, y), 0xFF00FF00u) << x << "," << y;
    // Smaller than its corners: each side keeps a share.
    auto tiny = FlxUI9SliceSprite::compose(*source(), 0, 0, 5, 5, 1, 1, {1, 1, 4, 4});
    EXPECT_EQ(tiny->width, 1);
}

TEST(NineSlice, ASpriteTakesItsSizeFromTheRectangleAndResizes) {
    auto s = make<FlxUI9SliceSprite>(3, 4, Dynamic(source()), Dynamic(make<FlxRect>(0, 0, 120, 20)),
                                     Dynamic(newArray<int>({1, 1, 4, 4})));
    EXPECT_DOUBLE_EQ(s->width, 120);
    EXPECT_DOUBLE_EQ(s->height, 20);
    s->resize(40, 60);
    EXPECT_DOUBLE_EQ(s->width, 40);
    EXPECT_DOUBLE_EQ(s->height, 60);
    EXPECT_EQ(s->get_pixels()->getPixel32(20, 30), 0xFF00FF00u);
    // The kit's own images load by their names.
    auto box = make<FlxUI9SliceSprite>(0, 0, Dynamic("flixel/flixel-ui/img/box.png"),
                                       Dynamic(make<FlxRect>(0, 0, 120, 20)), Dynamic("1,1,14,14"));
    EXPECT_DOUBLE_EQ(box->width, 120);
    EXPECT_NE(box->get_pixels()->getPixel32(60, 10), 0u);
    // An unreadable image gives an empty box of the size asked.
    auto none = make<FlxUI9SliceSprite>(0, 0, Dynamic("no/such.png"), Dynamic(make<FlxRect>(0, 0, 10, 10)));
    EXPECT_DOUBLE_EQ(none->width, 10);
}

TEST(ClipboardText, SetGetAndEmpty) {
    Clipboard::set_text(Dynamic("146,113,253"));
    EXPECT_EQ(Clipboard::get_text(), Dynamic("146,113,253"));
    Clipboard::set_text(Dynamic());
    EXPECT_TRUE(Clipboard::get_text().isNull());
    // By name, the way scripts reach it, the clipboard is refused
    // (core/ScriptReach.h).
    const ClassInfo* cls = Classes::find("lime.system.Clipboard");
    ASSERT_TRUE(cls);
    EXPECT_THROW(cls->setStatic("text", Dynamic("x")), ScriptRefusal);
    EXPECT_THROW(cls->getStatic("text"), ScriptRefusal);
    EXPECT_TRUE(Clipboard::get_text().isNull());
}

}  // namespace
