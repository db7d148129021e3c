/*
 * Checks how a bar turns a value in a range into filled rectangles, and how it reads its parent,
 * is built by name and draws. The value is clamped to the range, cut down to whole divisions and
 * laid out along the fill direction, and filledParts returns the resulting rectangles in the bar's
 * own coordinates. Most tests read those directly; the last one follows them into the camera's
 * draw list. Parent values are picked up on update, so tests that change the owner must update the
 * bar before checking.
 */
#include "core/Reflect.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "flixel/ui/FlxBar.h"

#include <gtest/gtest.h>

namespace {

// A parent for the bar: health is read by name as the value, and x and y are what the bar follows
// when it tracks its parent.
class Holder : public Object {
    REFLECT_CLASS_DECL(Holder)
public:
    double health = 1;
    double x = 0, y = 0;
};

using Part = FlxBar::Part;

// Compares the rectangles exactly and in order, so a direction that fills two parts must also
// return them in the expected order.
bool same(const std::vector<Part>& a, const std::vector<Part>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].width != b[i].width || a[i].height != b[i].height)
            return false;
    return true;
}

}  // namespace

REFLECT_CLASS(Holder, Object, "test.BarHolder") {
    c.field("health", &Holder::health);
    c.field("x", &Holder::x);
    c.field("y", &Holder::y);
}

TEST(FlxBar, ReadsItsParentByNameEachUpdate) {
    auto owner = make<Holder>();
    auto bar = make<FlxBar>(10, 20, FlxBarFillDirection::RIGHT_TO_LEFT, 600, 19, owner, "health", 0, 2);
    bar->numDivisions = 600;
    struct Case {
        double health, value, percent;
        Part part;
    };
    // The width follows the value and not the floored percent: 0.39 of 2 is 19.5 percent, reported
    // as 19, yet 0.195 of 600 is 117 px. Filling from the right puts the left edge at 600 - 117 =
    // 483.
    const Case cases[] = {
        {1, 1, 50, {300, 0, 300, 19}},
        {0.39, 0.39, 19, {483, 0, 117, 19}},  // percent is floored
        {5, 2, 100, {0, 0, 600, 19}},         // clamped to the range
        {-1, 0, 0, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        owner->health = c.health;
        bar->update(1.0 / 60);
        EXPECT_DOUBLE_EQ(bar->value, c.value) << c.health;
        EXPECT_DOUBLE_EQ(bar->get_percent(), c.percent) << c.health;
        // A zero width in the table stands for no parts at all: an empty bar returns an empty
        // list, not a rectangle without area.
        if (c.part.width > 0) EXPECT_TRUE(same(bar->filledParts(), {c.part})) << c.health;
        else EXPECT_TRUE(bar->filledParts().empty());
    }
    EXPECT_EQ(bar->width, 600);
    EXPECT_EQ(bar->height, 19);
}

TEST(FlxBar, FillDirectionsAndDivisions) {
    struct Case {
        FlxBarFillDirection dir;
        std::vector<Part> parts;  // at value 50 of 0..100 on a 100 x 20 bar
    };
    // Half of the bar is filled in each case. The outside-in directions split that half into two
    // quarters at opposite edges, while the inside-out ones centre it.
    const Case cases[] = {
        {FlxBarFillDirection::LEFT_TO_RIGHT, {{0, 0, 50, 20}}},
        {FlxBarFillDirection::RIGHT_TO_LEFT, {{50, 0, 50, 20}}},
        {FlxBarFillDirection::TOP_TO_BOTTOM, {{0, 0, 100, 10}}},
        {FlxBarFillDirection::BOTTOM_TO_TOP, {{0, 10, 100, 10}}},
        {FlxBarFillDirection::HORIZONTAL_INSIDE_OUT, {{25, 0, 50, 20}}},
        {FlxBarFillDirection::HORIZONTAL_OUTSIDE_IN, {{0, 0, 25, 20}, {75, 0, 25, 20}}},
        {FlxBarFillDirection::VERTICAL_INSIDE_OUT, {{0, 5, 100, 10}}},
        {FlxBarFillDirection::VERTICAL_OUTSIDE_IN, {{0, 0, 100, 5}, {0, 15, 100, 5}}},
    };
    for (const auto& c : cases) {
        auto bar = make<FlxBar>(0, 0, c.dir, 100, 20);
        bar->set_value(50);
        EXPECT_TRUE(same(bar->filledParts(), c.parts)) << static_cast<int>(c.dir);
    }
    // Quantised to the divisions: 8 steps of 12.5 px.
    auto bar = make<FlxBar>(0, 0, FlxBarFillDirection::LEFT_TO_RIGHT, 100, 20);
    bar->set_numDivisions(8);
    // The value is cut down to whole divisions first and the pixels are rounded afterwards: 49.9
    // holds 3 steps, 37.5 px, shown as 38, and 99 holds 7 steps, 87.5 px, shown as 88. A value of
    // 10 is below one step and fills nothing.
    const std::pair<double, double> steps[] = {{30, 25}, {49.9, 38}, {50, 50}, {99, 88}, {100, 100}, {10, 0}};
    for (auto [v, px] : steps) {
        bar->set_value(v);
        double got = bar->filledParts().empty() ? 0 : bar->filledParts()[0].width;
        EXPECT_EQ(got, px) << v;
    }
}

TEST(FlxBar, FilledBarPicturesAndBorders) {
    auto bar = make<FlxBar>(0, 0, FlxBarFillDirection::LEFT_TO_RIGHT, 6, 4);
    bar->createFilledBar(0xFF102030u, 0xFFFFFFFFu);
    EXPECT_EQ(bar->get_pixels()->getPixel32(0, 0), 0xFF102030u);
    // The border takes the outermost pixels, so the corner changes to its colour while (2, 2)
    // keeps the empty one.
    bar->createFilledBar(0xFF102030u, 0xFFFFFFFFu, true, 0xFF000000u);
    EXPECT_EQ(bar->get_pixels()->getPixel32(0, 0), 0xFF000000u);
    EXPECT_EQ(bar->get_pixels()->getPixel32(2, 2), 0xFF102030u);
    EXPECT_EQ(bar->frameWidth, 6);
}

TEST(FlxBar, ByNameAndParentTracking) {
    const ClassInfo* cls = Classes::find("flixel.ui.FlxBar");
    ASSERT_NE(cls, nullptr);
    auto owner = make<Holder>();
    owner->health = 0.5;
    Dynamic rtl = Classes::find("flixel.ui.FlxBarFillDirection")->getStatic("RIGHT_TO_LEFT");
    Dynamic bar = cls->create({0, 0, rtl, 200, 10, Dynamic(owner), "health", 0, 2});
    EXPECT_EQ(bar.get("parent").asObject(), owner.get());
    // Health of 0.5 in 0..2 is 25 percent, available right after creation and before an update.
    EXPECT_EQ(bar.get("percent").asFloat(), 25);
    bar.get("createFilledBar")({0xFFFF0000, 0xFF00FF00});
    bar.set("numDivisions", 800);
    // Setting by name goes through the same clamp: 3 is above the maximum and reads back as 2.
    bar.set("value", 3);
    EXPECT_EQ(bar.get("value").asFloat(), 2);
    EXPECT_TRUE(bar.asObject()->isOf(FlxSprite::staticClass()));

    auto* b = bar.as<FlxBar>();
    // The two numbers are an offset from the parent, so a parent at (100, 50) puts the bar at
    // (105, 47) after the update.
    b->trackParent(5, -3);
    owner->x = 100;
    owner->y = 50;
    b->update(0.016);
    EXPECT_EQ(b->x, 105);
    EXPECT_EQ(b->y, 47);
    b->destroy();
    EXPECT_EQ(b->parent, nullptr);
}

TEST(FlxBar, DrawsTheEmptyPictureThenTheFilledPart) {
    FlxG::cameras->reset();
    auto cam = FlxG::camera;
    auto bar = make<FlxBar>(10, 20, FlxBarFillDirection::RIGHT_TO_LEFT, 100, 8);
    // Keeps the camera's scroll out of the vertex positions, so they equal the bar's own
    // coordinates.
    bar->scrollFactor->set(0, 0);
    bar->set_value(25);
    bar->draw();
    ASSERT_EQ(cam->drawList.quadCount(), 2u);
    // Each quad has four vertices. The first four are the empty picture, from 10 to 110; the next
    // four are the filled quarter, from 85 to 110, with its bottom at 20 + 8.
    const auto v = cam->drawList.allVertices();
    EXPECT_FLOAT_EQ(v[0].x, 10);
    EXPECT_FLOAT_EQ(v[2].x, 110);
    EXPECT_FLOAT_EQ(v[4].x, 85);  // the right quarter
    EXPECT_FLOAT_EQ(v[6].x, 110);
    EXPECT_FLOAT_EQ(v[6].y, 28);
    // Drawing the filled part must leave no clip rectangle behind on the bar.
    EXPECT_EQ(bar->clipRect, nullptr);
    cam->drawList.clear();
}
