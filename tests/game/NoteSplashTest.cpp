/*
 * Checks how a note splash is placed, skinned, animated and ended. The constructor already loads a
 * skin and setupNoteSplash can be called again on the same object, so the tests look at the state
 * both before and after a setup. Setup draws a variant and a frame rate at random, which is why
 * names are matched by prefix or gathered over many draws. Updates then carry the animation to its
 * end, where the splash kills itself.
 */
#include "NoteSplash.h"
#include "PlayFieldFixture.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/math/FlxRandom.h"

#include <set>

namespace {

class NoteSplashTest : public PlayFieldTest {};

TEST_F(NoteSplashTest, PlacedOverTheReceptor) {
    auto splash = make<NoteSplash>();
    splash->setupNoteSplash(100, 50, 2, nullptr, 0.25, -0.5, 0.1);
    // The splash lies left of and above the given point by 0.95 and 1 times the lane width of 112:
    // 100 - 106.4 = -6.4 and 50 - 112 = -62.
    EXPECT_NEAR(splash->x, -6.4, 1e-9);
    EXPECT_DOUBLE_EQ(splash->y, -62);
    EXPECT_DOUBLE_EQ(splash->offset->x, 10);
    EXPECT_DOUBLE_EQ(splash->offset->y, 10);
    EXPECT_DOUBLE_EQ(splash->alpha, 0.6);
    EXPECT_DOUBLE_EQ(splash->colorSwap->hue, 0.25);
    EXPECT_DOUBLE_EQ(splash->colorSwap->saturation, -0.5);
    EXPECT_DOUBLE_EQ(splash->colorSwap->brightness, 0.1);
    EXPECT_EQ(splash->shader.get(), splash->colorSwap->shader.get());
    ASSERT_TRUE(splash->animation->curAnim);
    EXPECT_EQ(splash->animation->curAnim->name.rfind("note2-", 0), 0u);
    EXPECT_EQ(splash->frame->name.rfind("note splash green ", 0), 0u);
}

TEST_F(NoteSplashTest, SkinFromTheOwnerTheChartOrTheDefault) {
    struct Case {
        Dynamic chart, owner;
        std::string loaded;
    };
    const Case cases[] = {
        {nullptr, nullptr, "noteSplashes"},
        {"", nullptr, "noteSplashes"},
        {"y", nullptr, "y"},  // one character is used
        {"y", "HURTnoteSplashes", "HURTnoteSplashes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loaded);
        setChart(nullptr, c.chart);
        auto splash = make<NoteSplash>();
        EXPECT_EQ(splash->textureLoaded.asString(), c.chart.str().empty() ? "noteSplashes" : c.chart.str());
        splash->setupNoteSplash(0, 0, 1, c.owner);
        EXPECT_EQ(splash->textureLoaded.asString(), c.loaded);
    }
}

TEST_F(NoteSplashTest, ReloadsOnlyWhenTheSkinChanges) {
    auto splash = make<NoteSplash>();
    auto anim = splash->animation->getByName("note0-1");
    ASSERT_TRUE(anim);
    splash->setupNoteSplash(0, 0, 0, "noteSplashes");
    EXPECT_EQ(splash->animation->getByName("note0-1"), anim);
    for (const char* skin : {"HURTnoteSplashes", "noteSplashes", "HURTnoteSplashes"}) {
        auto before = splash->animation->getByName("note0-1");
        splash->setupNoteSplash(0, 0, 0, skin);
        EXPECT_NE(splash->animation->getByName("note0-1"), before);
        EXPECT_NE(splash->graphic->key.find(std::string(skin) + ".png"), std::string::npos);
    }
    // Construction and three switches make four loads but two reads, one for each skin, because
    // going back to a skin rebuilds the animations from the description already parsed.
    EXPECT_EQ(readsOf("noteSplashes.xml"), 2);  // each skin parsed once
}

TEST_F(NoteSplashTest, VariantsAndRatesVaryAndTheSplashEndsItself) {
    FlxG::random->set_initialSeed(7);
    auto splash = make<NoteSplash>(0, 0, 3);
    std::set<std::string> variants;
    std::set<int> rates;
    // The fixed seed makes the run repeatable, and 300 draws leave practically no chance of
    // missing one of the two variants or one of the five rates, 24 plus or minus 2.
    for (int i = 0; i < 300; ++i) {
        splash->setupNoteSplash(0, 0, 3);
        variants.insert(splash->animation->curAnim->name);
        rates.insert(static_cast<int>(splash->animation->curAnim->frameRate));
    }
    EXPECT_EQ(variants, std::set<std::string>({"note3-1", "note3-2"}));
    EXPECT_EQ(rates, std::set<int>({22, 23, 24, 25, 26}));

    EXPECT_TRUE(splash->alive);
    // Sixty steps of 1/24 s are 2.5 s, or 55 frames at the slowest rate of 22; the bound keeps a
    // splash that never ends from hanging the test.
    for (int i = 0; i < 60 && splash->alive; ++i) splash->update(1.0 / 24);
    EXPECT_FALSE(splash->alive);
    EXPECT_FALSE(splash->exists);
}

TEST_F(NoteSplashTest, LanesWithoutAnimationsStartNothing) {
    auto splash = make<NoteSplash>(0, 0, 4);
    EXPECT_FALSE(splash->animation->curAnim);
    // With no animation there is no end to react to, so five seconds of updates leave the splash
    // alive.
    for (int i = 0; i < 10; ++i) splash->update(0.5);
    EXPECT_TRUE(splash->alive);
    Dynamic byName = Classes::find("NoteSplash")->create({});
    byName.get("setupNoteSplash")({Dynamic(0), Dynamic(0), Dynamic(1)});
    EXPECT_EQ(byName.get("textureLoaded").asString(), "noteSplashes");
    EXPECT_TRUE(byName.get("idleAnim").isNull());
}

}  // namespace
