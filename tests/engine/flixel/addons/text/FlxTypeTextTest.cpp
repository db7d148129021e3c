/*
 * Checks how FlxTypeText reveals its text over time, first through the C++ class and then by name
 * through reflection. The tests feed update() chosen amounts of time and compare the visible text,
 * which makes the results independent of a real clock.
 */
#include "core/Reflect.h"
#include "flixel/addons/text/FlxTypeText.h"

#include <gtest/gtest.h>

TEST(FlxTypeText, TypesOneCodePointPerDelayThenCompletes) {
    auto t = make<FlxTypeText>(240, 500, 768, "", 32);
    int completed = 0;
    t->resetText("h\xC3\xA9llo");
    t->start(0.1, true, false, Dynamic(), [&] { ++completed; });
    std::vector<std::string> shown;
    for (int i = 0; i < 12; ++i) {
        // Two updates of 0.05 make up one delay of 0.1, so a character appears at indexes 1, 3, 5,
        // 7 and 9; the two-byte é arrives whole.
        t->update(0.05);
        shown.push_back(t->text);
    }
    EXPECT_EQ(shown[0], "");
    EXPECT_EQ(shown[1], "h");
    EXPECT_EQ(shown[3], "h\xC3\xA9");
    EXPECT_EQ(shown[9], "h\xC3\xA9llo");
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t->typing());

    // A long frame adds several characters; skip shows the rest, completion follows.
    t->resetText("abcdef");
    t->prefix = "> ";
    t->start(0.1, true);
    t->update(0.35);
    EXPECT_EQ(t->text, "> abc");
    t->skip();
    EXPECT_EQ(t->text, "> abcdef");
    // skip() doesn't call back itself; the next update does, using the callback given to the first
    // start().
    EXPECT_EQ(completed, 1);
    t->update(0.01);
    EXPECT_EQ(completed, 2);

    // Paused typing keeps its place; a restart begins from nothing.
    t->resetText("xyz");
    t->start(0.1, true);
    t->update(0.1);
    t->paused = true;
    t->update(1.0);
    EXPECT_EQ(t->text, "> x");
    // A null delay keeps the 0.1 set before.
    t->start(Dynamic(), true);
    EXPECT_EQ(t->text, "> ");
    EXPECT_EQ(t->delay, 0.1);
}

TEST(FlxTypeText, ReachableByName) {
    const ClassInfo* cls = Classes::find("flixel.addons.text.FlxTypeText");
    ASSERT_NE(cls, nullptr);
    Dynamic t = cls->create({240, 500, 768, "", 32});
    bool done = false;
    t.set("completeCallback", makeFunction([&](const Args&) {
              done = true;
              return Dynamic();
          }));
    t.get("resetText")({"ok"});
    t.get("start")({0.04, true});
    t.get("skip")({});
    EXPECT_TRUE(t.asObject()->isOf(FlxText::staticClass()));
    t.as<FlxTypeText>()->update(0.01);
    EXPECT_EQ(t.get("text").asString(), "ok");
    EXPECT_TRUE(done);
}
