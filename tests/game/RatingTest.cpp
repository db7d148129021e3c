/*
 * Checks that a Rating derives its image, counter and hit window from its name, and that increase
 * adds to the matching counter of the running PlayState.
 */
#include "ClientPrefs.h"
#include "PlayState.h"
#include "Rating.h"
#include "SessionReset.h"

#include <gtest/gtest.h>

namespace {

TEST(RatingTest, BuiltFromItsName) {
    auto shit = make<Rating>("shit");  // no "shitWindow" setting
    EXPECT_EQ(shit->image, "shit");
    EXPECT_EQ(shit->counter, "shits");
    EXPECT_EQ(shit->hitWindow.asInt(), 0);
    EXPECT_DOUBLE_EQ(shit->ratingMod, 1);
    EXPECT_EQ(shit->score, 350);
    EXPECT_TRUE(shit->noteSplash);

    Dynamic byName = Classes::find("Rating")->create({Dynamic("bad")});
    EXPECT_EQ(byName.get("counter").asString(), "bads");
    // The window is a dynamic field, so it accepts a string as well as a number.
    byName.set("hitWindow", "anything");
    EXPECT_EQ(byName.get("hitWindow").asString(), "anything");
}

TEST(RatingTest, WindowCopiedFromTheSettingsWhenMade) {
    int saved = ClientPrefs::goodWindow;
    auto sick = make<Rating>("sick");
    EXPECT_EQ(sick->hitWindow.asInt(), ClientPrefs::sickWindow);
    EXPECT_EQ(sick->hitWindow.asInt(), 45);
    auto good = make<Rating>("good");
    // `good` already holds the 90 it copied; only a rating made after this change gets 70.
    ClientPrefs::goodWindow = 70;
    EXPECT_EQ(good->hitWindow.asInt(), 90);
    EXPECT_EQ(make<Rating>("good")->hitWindow.asInt(), 70);
    ClientPrefs::goodWindow = saved;
}

TEST(RatingTest, IncreaseAddsToTheNamedCounter) {
    auto good = make<Rating>("good");
    good->increase();  // no play state: nothing happens
    PlayState::instance = make<PlayState>();
    good->increase();
    good->increase(3);
    // Called by name without arguments it adds the default 1, so the total is 1 + 3 + 1 = 5.
    Dynamic(good).get("increase")({});
    EXPECT_EQ(PlayState::instance->score.goods, 5);
    EXPECT_EQ(PlayState::instance->score.sicks, 0);
    // Clears the shared play state so later tests start without one.
    gametest::resetPlaySession();
}

}  // namespace
