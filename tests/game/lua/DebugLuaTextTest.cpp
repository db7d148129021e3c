// One line of the on-screen script log and its fade.
#include "DebugLuaText.h"

#include "flixel/math/FlxPoint.h"

#include <gtest/gtest.h>

TEST(DebugLuaTextTest, ALineIsPlacedAndFormatted) {
    auto group = make<FlxGroup>();
    auto line = make<DebugLuaText>("hello", group, FlxColor(0xFFFF0000u));
    EXPECT_EQ(line->x, 10);
    EXPECT_EQ(line->y, 10);
    EXPECT_EQ(line->text, "hello");
    EXPECT_EQ(line->size, 20);
    EXPECT_EQ(static_cast<uint32_t>(line->color), 0xFFFF0000u);
    EXPECT_EQ(line->alignment, "left");
    EXPECT_EQ(line->borderStyle, FlxTextBorderStyle::OUTLINE);
    EXPECT_EQ(static_cast<uint32_t>(line->borderColor), 0xFF000000u);
    EXPECT_EQ(line->borderSize, 1);
    EXPECT_EQ(line->font, "assets/fonts/grumb.ttf");
    EXPECT_EQ(line->scrollFactor->x, 0);
    EXPECT_EQ(line->scrollFactor->y, 0);
    EXPECT_EQ(line->disableTime, 6);
    EXPECT_EQ(line->parentGroup, group);
    EXPECT_TRUE(Dynamic(line).get("parentGroup") == Dynamic(group));
    // destroy lets go of the group, so a destroyed line no longer leads back to it.
    line->destroy();
    EXPECT_EQ(line->parentGroup, nullptr);
}

TEST(DebugLuaTextTest, ALineFadesDuringItsSixthSecond) {
    struct Case {
        double seconds;
        double alpha;
    };
    // disableTime starts at 6 and runs down; its last second doubles as the alpha, so after 5.5
    // seconds 0.5 is left of both, and before the fifth second alpha stays 1.
    const Case cases[] = {{1, 1}, {4.9, 1}, {5.5, 0.5}, {5.75, 0.25}, {6, 0}, {9, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        auto line = make<DebugLuaText>("x", nullptr, FlxColor::WHITE);
        // Rounded, not truncated, so that a product just under a whole number does not lose a
        // frame.
        int frames = static_cast<int>(std::lround(c.seconds * 100));
        for (int i = 0; i < frames; ++i) line->update(0.01);
        // 575 steps of 0.01 add up with small rounding errors, hence the tolerance.
        EXPECT_NEAR(line->alpha, c.alpha, 1e-6);
        // Past the end, as in the 9 second case, the time stops at 0.
        EXPECT_GE(line->disableTime, 0);
    }
    // A stall longer than the whole life ends it in one step.
    auto line = make<DebugLuaText>("x", nullptr, FlxColor::WHITE);
    line->update(7.5);
    EXPECT_EQ(line->disableTime, 0);
    EXPECT_EQ(line->alpha, 0);
}
