/*
 * Builds strum receptors and checks where they stand, which frames their animations show, and how
 * colour, skin and the reset timer react. Most checks go through playAnim(), after which two small
 * helpers read back the animation and atlas frame now showing. Skin and colour depend on shared
 * static settings (the chart, PlayState::isPixelStage, ClientPrefs::arrowHSV), so a test sets
 * these before it makes the strum that should show them. Some properties are also reached by name
 * through Dynamic, where a write can either run the property's setter or store the bare value.
 */
#include "PlayFieldFixture.h"
#include "StrumNote.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimationController.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

class StrumNoteTest : public PlayFieldTest {};

// Gives an empty name when nothing is playing, so a failed start shows up as a mismatch instead of
// a null dereference.
std::string anim(const StrumNote& s) { return s.animation->curAnim ? s.animation->curAnim->name : ""; }
std::string frameName(const StrumNote& s) { return s.frame ? s.frame->name : ""; }

TEST_F(StrumNoteTest, ReceptorsLineUpInTheirLanes) {
    for (int player : {0, 1})
        for (int lane = 0; lane < 4; ++lane) {
            auto strum = make<StrumNote>(42, 50, lane, player);
            strum->postAddedToGroup();
            // The start x of 42 gains 50, then 112 a lane and 640 for player 1: lane 3 of player 1
            // stands at 92 + 336 + 640 = 1068.
            EXPECT_DOUBLE_EQ(strum->x, 92 + 112 * lane + 640 * player) << lane << " " << player;
            EXPECT_DOUBLE_EQ(strum->y, 50);
            EXPECT_EQ(strum->ID, lane);
            EXPECT_EQ(anim(*strum), "static");
            EXPECT_DOUBLE_EQ(strum->scrollFactor->x, 0);
            EXPECT_DOUBLE_EQ(strum->scrollFactor->y, 0);
            // Both must be one shader object, or changes made through colorSwap would not show on
            // the sprite.
            EXPECT_EQ(strum->shader.get(), strum->colorSwap->shader.get());
        }
    EXPECT_EQ(FlxG::width, 1280);
}

TEST_F(StrumNoteTest, AnimationsOfEachLaneAndSkin) {
    const char* arrows[] = {"arrowLEFT", "arrowDOWN", "arrowUP", "arrowRIGHT"};
    const char* words[] = {"left", "down", "up", "right"};
    for (int lane = 0; lane < 4; ++lane) {
        SCOPED_TRACE(lane);
        auto strum = make<StrumNote>(0, 0, lane, 0);
        strum->playAnim("static");
        // rfind(prefix, 0) can only match at position 0, so a result of 0 means "starts with" and
        // whatever follows the prefix in the frame name is ignored.
        EXPECT_EQ(frameName(*strum).rfind(arrows[lane], 0), 0u);
        strum->playAnim("pressed");
        EXPECT_EQ(frameName(*strum).rfind(std::string(words[lane]) + " press", 0), 0u);
        EXPECT_DOUBLE_EQ(strum->animation->curAnim->frameRate, 24);
        EXPECT_FALSE(strum->animation->curAnim->looped);
        strum->playAnim("confirm");
        EXPECT_EQ(frameName(*strum).rfind(std::string(words[lane]) + " confirm", 0), 0u);
        EXPECT_DOUBLE_EQ(strum->animation->curAnim->frameRate, 24);
        EXPECT_EQ(strum->animation->getByName("green")->frameRate, 30);
    }

    // The switch only matters to strums made after it, so the loop below builds new ones.
    PlayState::isPixelStage = true;
    for (int lane = 0; lane < 4; ++lane) {
        SCOPED_TRACE(lane);
        auto strum = make<StrumNote>(0, 0, lane, 0);
        EXPECT_FALSE(strum->antialiasing);
        EXPECT_DOUBLE_EQ(strum->width, 102);  // 17-pixel cells, six times larger
        auto frames = [&](const char* name) { return strum->animation->getByName(name)->frames->items; };
        EXPECT_EQ(frames("static"), std::vector<int>({lane}));
        // The frame numbers go up in fours, one per lane: lane 2 uses 2 for static, 6 and 10 for
        // pressed, 14 and 18 for confirm.
        EXPECT_EQ(frames("pressed"), std::vector<int>({4 + lane, 8 + lane}));
        EXPECT_EQ(frames("confirm"), std::vector<int>({12 + lane, 16 + lane}));
        EXPECT_EQ(frames("purple"), std::vector<int>({4}));
        EXPECT_DOUBLE_EQ(strum->animation->getByName("pressed")->frameRate, 12);
        EXPECT_DOUBLE_EQ(strum->animation->getByName("confirm")->frameRate, lane == 2 ? 12 : 24);
    }
}

TEST_F(StrumNoteTest, ColourComesFromTheSettingUnlessIdle) {
    // The lists are indexed by lane. Hue is divided by 360 and brightness by 100, so 36 gives 0.1,
    // -50 gives -0.5 and lane 3's -90 gives -0.25.
    ClientPrefs::arrowHSV->setAt(1, newArray<int>({36, 10, -50}));
    ClientPrefs::arrowHSV->setAt(3, newArray<int>({-90, 0}));
    auto right = make<StrumNote>(0, 0, 3, 1);
    right->playAnim("pressed");
    EXPECT_NEAR(right->colorSwap->hue, -0.25, 1e-12);
    EXPECT_DOUBLE_EQ(right->colorSwap->brightness, 0);  // missing element
    right->playAnim("static");
    EXPECT_DOUBLE_EQ(right->colorSwap->hue, 0);

    // Lane -1 looks like lane 1 but never takes a colour.
    auto odd = make<StrumNote>(0, 0, -1, 0);
    odd->playAnim("static");
    EXPECT_EQ(frameName(*odd).rfind("arrowDOWN", 0), 0u);
    odd->playAnim("confirm");
    EXPECT_EQ(frameName(*odd).rfind("down confirm", 0), 0u);
    EXPECT_DOUBLE_EQ(odd->colorSwap->hue, 0);

    // An unknown animation leaves the current one (and its colour).
    auto down = make<StrumNote>(0, 0, 1, 0);
    down->playAnim("confirm");
    down->playAnim("nothing");
    EXPECT_EQ(anim(*down), "confirm");
    EXPECT_NEAR(down->colorSwap->hue, 0.1, 1e-12);
    EXPECT_NEAR(down->colorSwap->brightness, -0.5, 1e-12);
}

TEST_F(StrumNoteTest, ResetAnimReturnsToStatic) {
    auto strum = make<StrumNote>(0, 0, 0, 1);
    strum->playAnim("confirm", true);
    // The timer counts down by the elapsed time: 0.15 - 0.1 leaves 0.05 and confirm stays; the
    // next 0.1 takes it past zero, which plays static and sets the timer to exactly 0.
    strum->resetAnim = 0.15;
    strum->update(0.1);
    EXPECT_EQ(anim(*strum), "confirm");
    EXPECT_NEAR(strum->resetAnim, 0.05, 1e-12);
    strum->update(0.1);
    EXPECT_EQ(anim(*strum), "static");
    EXPECT_DOUBLE_EQ(strum->resetAnim, 0);

    strum->playAnim("pressed");
    // A timer that is already negative counts as off: it neither runs down nor ends the animation.
    strum->resetAnim = -1;
    strum->update(0.5);
    EXPECT_EQ(anim(*strum), "pressed");
    EXPECT_DOUBLE_EQ(strum->resetAnim, -1);
}

TEST_F(StrumNoteTest, SkinChoiceAndReloads) {
    // One character is too short for receptors; two are enough.
    setChart("x");
    auto shortName = make<StrumNote>(0, 0, 0, 0);
    EXPECT_EQ(shortName->texture.asString(), "NOTE_assets");
    setChart("HURTNOTE_assets");
    EXPECT_EQ(make<StrumNote>(0, 0, 0, 0)->texture.asString(), "HURTNOTE_assets");
    setChart(nullptr);

    auto strum = make<StrumNote>(0, 0, 2, 0);
    strum->playAnim("confirm", true);
    // Two and a half frames at 24 a second, so the animation stands clear of frame 0 and away from
    // a frame boundary. A needless restart would then be visible below.
    strum->update(1.0 / 24 * 2.5);
    int shown = strum->animation->curAnim->curFrame;
    ASSERT_GT(shown, 0);
    auto frames = strum->frames;
    // This write runs the setter. The name equals the current skin, so the same frames object must
    // stay and the animation must keep its place.
    Dynamic(strum).set("texture", "NOTE_assets");
    EXPECT_EQ(strum->frames, frames);
    EXPECT_EQ(strum->animation->curAnim->curFrame, shown);

    // Another skin restarts the current animation on it.
    Dynamic(strum).set("texture", "HURTNOTE_assets");
    EXPECT_NE(strum->frames, frames);
    EXPECT_EQ(anim(*strum), "confirm");
    EXPECT_EQ(strum->animation->curAnim->curFrame, 0);
    EXPECT_NE(strum->graphic->key.find("HURTNOTE_assets"), std::string::npos);
    // A plain field write stores the name only.
    Dynamic(strum).set("texture", "NOTE_assets", Access::Field);
    EXPECT_NE(strum->graphic->key.find("HURTNOTE_assets"), std::string::npos);
}

TEST_F(StrumNoteTest, CreatedByName) {
    // The arguments are x, y, lane and player, passed as Dynamic values, so this also covers their
    // conversion for the constructor.
    Dynamic strum = Classes::find("StrumNote")->create({Dynamic(10), Dynamic(20), Dynamic(3), Dynamic(1)});
    ASSERT_TRUE(strum.as<StrumNote>());
    EXPECT_DOUBLE_EQ(strum.get("direction").asFloat(), 90);
    EXPECT_TRUE(strum.get("sustainReduce").asBool());
    EXPECT_EQ(strum.get("player").asInt(), 1);
    strum.get("postAddedToGroup")({});
    EXPECT_DOUBLE_EQ(strum.get("x").asFloat(), 10 + 336 + 50 + 640);
}

// The cached cosine and sine follow every write of `direction` (by name or
// not, back to an earlier value, -0, NaN) with the very bits of a fresh
// computation.
TEST_F(StrumNoteTest, DirectionCosineAndSineFollowEachWrite) {
    // Compares bit patterns because == would call -0 and 0 equal and would call NaN different from
    // itself.
    auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    auto strum = make<StrumNote>(0, 0, 1, 0);
    Dynamic byName(strum);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Repeats and near-repeats are what a cache can get wrong. Going from 0 to -0.0 compares
    // equal, yet the sine must change from 0 to -0.
    const double cases[] = {90, 90, 45, 0, -0.0, 0, 33.3, 90, 270, -720.5, 1e9, nan, nan, 180, 90};
    for (size_t i = 0; i < std::size(cases); ++i) {
        double dir = cases[i];
        SCOPED_TRACE(::testing::Message() << "case " << i << ": " << dir);
        if (i % 2) byName.set("direction", dir);
        else strum->direction = dir;
        // Multiplying before dividing matters here: another order can round differently in the
        // last bit and fail the exact comparison.
        double a = dir * M_PI / 180;
        // The second read must return the same bits as the first, whether or not the value was
        // computed again.
        for (int read = 0; read < 2; ++read) {
            EXPECT_EQ(bits(strum->directionCos()), bits(std::cos(a)));
            EXPECT_EQ(bits(strum->directionSin()), bits(std::sin(a)));
        }
        if (!std::isnan(dir)) {
            EXPECT_EQ(bits(byName.get("direction").asFloat()), bits(dir));
        }
    }
}

}  // namespace
