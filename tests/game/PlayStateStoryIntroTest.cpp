// The story intros drawn over the stage: the thunder flash of "monster" and
// the lights of "winter-horrorland", each once per story song; freeplay and
// replays go straight to the countdown.
#include "PlayStageFixture.h"

#include "flixel/FlxCamera.h"
#include "flixel/animation/FlxAnimationController.h"

namespace {

class StoryIntro : public PlayStageTest {
protected:
    // The sprite the intro put over the screen (after the script log), or null.
    static FlxSprite* cover(PlayState& ps) {
        for (const Ref<FlxBasic>& b : ps.members->items)
            if (auto* s = dynamic_cast<FlxSprite*>(b.get()); s && s->scrollFactor->x == 0 && s->width == 2560 &&
                                                             s->height == 1440 &&
                                                             b.get() != ps.stageParts().halloweenWhite.get())
                return s;
        return nullptr;
    }
};

TEST_F(StoryIntro, ThunderFlashesOverTheScaredSingersThenCounts) {
    PlayState::isStoryMode = true;
    Ref<PlayState> ps = startSong("monster");
    EXPECT_TRUE(PlayState::seenCutscene);
    EXPECT_TRUE(ps->flow.inCutscene);
    EXPECT_FALSE(ps->countdown.startedCountdown);
    EXPECT_FALSE(ps->cams.camHUD->visible);
    FlxSprite* white = cover(*ps);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->blend, BlendMode::ADD);
    EXPECT_EQ(ps->singers.boyfriend->curAnimName(), "scared");
    EXPECT_EQ(ps->singers.gf->curAnimName(), "scared");
    Ref<FlxPoint> mid = ps->singers.dad->getMidpoint();
    EXPECT_DOUBLE_EQ(ps->cams.camFollow->x, mid->x + 150);
    EXPECT_DOUBLE_EQ(ps->cams.camFollowPos->y, mid->y - 100);

    step(5);  // within the 0.1 s delay
    EXPECT_DOUBLE_EQ(white->alpha, 1);
    step(30);
    EXPECT_GT(white->alpha, 0);
    EXPECT_LT(white->alpha, 1);
    step(40);
    EXPECT_TRUE(ps->cams.camHUD->visible);
    EXPECT_EQ(cover(*ps), nullptr) << "the flash is removed";
    EXPECT_TRUE(ps->countdown.startedCountdown);
    EXPECT_FALSE(ps->flow.inCutscene);

    // A restart of the same story song skips it.
    ps = startSong("monster");
    EXPECT_TRUE(ps->countdown.startedCountdown);
    EXPECT_TRUE(ps->cams.camHUD->visible);
}

TEST_F(StoryIntro, LightsComeOnAndTheCameraZoomsOutThenCounts) {
    PlayState::isStoryMode = true;
    Ref<PlayState> ps = startSong("winter-horrorland");
    EXPECT_TRUE(ps->flow.inCutscene);
    EXPECT_FALSE(ps->cams.camHUD->visible);
    FlxSprite* black = cover(*ps);
    ASSERT_NE(black, nullptr);
    EXPECT_DOUBLE_EQ(ps->cams.camFollow->x, 400);
    EXPECT_DOUBLE_EQ(ps->cams.camFollow->y, -2050);
    EXPECT_NEAR(FlxG::camera->zoom, 1.5, 1e-9);

    step(45);  // past the 0.7 s fade
    EXPECT_EQ(cover(*ps), nullptr);
    EXPECT_FALSE(ps->cams.camHUD->visible);
    step(6);  // the 0.8 s timer
    EXPECT_TRUE(ps->cams.camHUD->visible);
    EXPECT_FALSE(ps->countdown.startedCountdown);
    step(60);
    EXPECT_LT(FlxG::camera->zoom, 1.5);
    EXPECT_GT(FlxG::camera->zoom, ps->cams.defaultCamZoom);
    step(100);
    EXPECT_TRUE(ps->countdown.startedCountdown);
    EXPECT_FALSE(ps->flow.inCutscene);
}

TEST_F(StoryIntro, FreeplayAndOtherSongsCountAtOnce) {
    Ref<PlayState> ps = startSong("monster");
    EXPECT_TRUE(ps->countdown.startedCountdown);
    EXPECT_FALSE(PlayState::seenCutscene);
    EXPECT_EQ(cover(*ps), nullptr);

    PlayState::isStoryMode = true;
    ps = startSong("milf");  // no intro and no dialogue
    EXPECT_TRUE(ps->countdown.startedCountdown);
    EXPECT_TRUE(PlayState::seenCutscene);
}

}  // namespace
