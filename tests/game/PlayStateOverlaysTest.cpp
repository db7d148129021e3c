// The play state around overlays and window focus: an overlay opened without
// pausing leaves everything running; focus changes pause the sounds and report
// the presence; the bar colours.
#include "PlayStateInputFixture.h"

#include "Discord.h"
#include "GameOverSubstate.h"
#include "MusicBeatSubstate.h"
#include "PauseSubState.h"
#include "flixel/FlxGame.h"
#include "flixel/tweens/misc/NumTween.h"

namespace {

// The play state tests here run with a fixed difficulty list in which index 2 picks "Hard"; that
// is where the "(Hard)" in the expected presence text comes from. The list is static and outlives
// a test, so the old one is kept and put back.
class PlayOverlayTest : public PlayLaneTest {
protected:
    void SetUp() override {
        PlayLaneTest::SetUp();
        Paths::setCurrentLevel("shared");
        oldDifficulties = CoolUtil::difficulties;
        CoolUtil::difficulties = newArray<std::string>({"Easy", "Normal", "Hard"});
        PlayState::storyDifficulty = 2;
    }
    void TearDown() override {
        PlayLaneTest::TearDown();
        // The current level is static as well, so it is cleared instead of staying at "shared" for
        // the next test.
        Paths::currentLevel = nullptr;
        CoolUtil::difficulties = oldDifficulties;
    }
    Array<std::string> oldDifficulties;
    // The injected window event and the game's own handler are separate calls. Tests that only
    // care about the handler call FlxG::game directly.
    static void loseFocus() {
        InputInjector::focusLost();  // the sounds pause themselves
        FlxG::game->onFocusLost();
    }
    static void regainFocus() {
        InputInjector::focusGained();
        FlxG::game->onFocus();
    }
    // Overwrites the last presence with a known text, so finding "marker" later proves that
    // nothing was sent in between.
    static void mark() { DiscordClient::changePresence("marker"); }
};

TEST_F(PlayOverlayTest, FocusLostAndRegainedPausesAndResumesTheSong) {
    begin();
    step(30);
    double at = musicTime();
    loseFocus();
    EXPECT_FALSE(FlxG::sound->music->get_playing());
    EXPECT_FALSE(play->vocals->get_playing());
    EXPECT_EQ(DiscordClient::lastPresence.details, play->presence.detailsPausedText);
    EXPECT_EQ(DiscordClient::lastPresence.state, "Tutorial (Hard)");
    EXPECT_EQ(DiscordClient::lastPresence.smallImageKey, play->hud.iconP2->getCharacter());
    EXPECT_EQ(DiscordClient::lastPresence.endTimestamp, 0);
    // The window's loop does not step an unfocused game.
    regainFocus();
    EXPECT_TRUE(FlxG::sound->music->get_playing());
    // No step runs between the two readings, so the song has to go on from where it stopped, to
    // within 1.
    EXPECT_NEAR(musicTime(), at, 1);
    EXPECT_EQ(DiscordClient::lastPresence.details, play->presence.detailsText);
    EXPECT_GT(DiscordClient::lastPresence.endTimestamp, 0);
    step(30);
    // A song that only reports itself as playing would pass the checks above; here its time has to
    // move on.
    EXPECT_GT(musicTime(), at + 400);
}

// A difficulty outside the list has no name: every presence line reads "null"
// in its place, from the first one on.
TEST_F(PlayOverlayTest, ADifficultyOutsideTheListReadsNullInEveryPresenceLine) {
    // Set before the state starts, because the first presence line is checked too. The fixture's
    // list only has indexes 0 to 2.
    PlayState::storyDifficulty = 7;
    PlayerSettings::reset();
    PlayerSettings::init();
    play = start<PlayState>(chart("tutorial"));
    ASSERT_TRUE(play->presence.storyDifficultyText.isNull());
    EXPECT_EQ(DiscordClient::lastPresence.details, play->presence.detailsText);
    EXPECT_EQ(DiscordClient::lastPresence.state, "Tutorial (null)") << "built";
    // The limit of 600 steps makes a countdown that never ends fail at the next assertion instead
    // of hanging the test.
    for (int i = 0; i < 600 && play->flow.startingSong; ++i) step();
    ASSERT_FALSE(play->flow.startingSong);
    EXPECT_GT(DiscordClient::lastPresence.endTimestamp, 0);
    EXPECT_EQ(DiscordClient::lastPresence.state, "Tutorial (null)") << "song start";
    play->health = 0;
    step();
    ASSERT_TRUE(play->flow.isDead);
    EXPECT_EQ(DiscordClient::lastPresence.details, "Game Over - " + play->presence.detailsText);
    EXPECT_EQ(DiscordClient::lastPresence.state, "Tutorial (null)") << "death";
}

TEST_F(PlayOverlayTest, FocusChangesSendNothingWhilePausedOrDead) {
    begin();
    play->openPauseMenu();
    step();
    // Marked only once the menu is open, so a presence sent by the pausing itself cannot be
    // mistaken for one sent by the focus change.
    mark();
    loseFocus();
    regainFocus();
    EXPECT_EQ(DiscordClient::lastPresence.details, "marker");
    play->subState->close();
    step();
    // The second half needs an unpaused state, otherwise its silence could still be due to the
    // menu.
    ASSERT_FALSE(play->flow.paused);

    // No step follows, so no update has had a chance to open the death screen: health at 0 must be
    // enough to keep the handlers silent.
    play->health = 0;
    mark();
    FlxG::game->onFocusLost();
    FlxG::game->onFocus();
    EXPECT_EQ(DiscordClient::lastPresence.details, "marker");
}

TEST_F(PlayOverlayTest, FocusBeforeTheSongStartsSendsNoTime) {
    PlayerSettings::reset();
    PlayerSettings::init();
    play = start<PlayState>(chart("tutorial"));
    step(5);
    // Guards the premise: if five steps were enough to start the song, an end time of 0 would no
    // longer be the right expectation.
    ASSERT_LE(Conductor::songPosition, 0);
    FlxG::game->onFocus();
    EXPECT_EQ(DiscordClient::lastPresence.details, play->presence.detailsText);
    EXPECT_EQ(DiscordClient::lastPresence.endTimestamp, 0);
}

TEST_F(PlayOverlayTest, AnOverlayWithoutPausingLeavesEverythingRunning) {
    begin();
    // Lasts 100 seconds, far longer than the steps below, so it cannot turn inactive just by
    // finishing.
    auto tween = FlxTween::num(0, 1, 100);
    play->hub().modchartTweens->set("t", Ref<FlxTween>(tween));
    // Flixel stops updating a state under a substate unless this is set, and the song position
    // would then stand still.
    play->persistentUpdate = true;
    play->openSubState(make<MusicBeatSubstate>());
    step();
    ASSERT_TRUE(play->subState);
    double at = musicTime(), song = Conductor::songPosition;
    step(30);
    EXPECT_TRUE(FlxG::sound->music->get_playing());
    EXPECT_GT(musicTime(), at + 400);
    EXPECT_GT(Conductor::songPosition, song + 400);
    EXPECT_TRUE(tween->active);
    mark();
    play->subState->close();
    step();
    EXPECT_FALSE(play->subState);
    EXPECT_EQ(DiscordClient::lastPresence.details, "marker");  // nothing resumed, nothing reported
    tween->cancel();
}

TEST_F(PlayOverlayTest, BarColoursComeFromTheSingers) {
    begin();
    // Channels are clamped to 0..255: 300 becomes FF, -5 becomes 00 and 40 is 28 in hex, which
    // gives FF0028 behind an opaque alpha.
    play->singers.dad->healthColorArray = newArray<int>({300, -5, 40});
    play->reloadHealthBarColors();
    EXPECT_EQ(play->hud.healthBar->get_pixels()->getPixel32(0, 0), 0xFFFF0028u);
    EXPECT_EQ(play->hud.timeBar->get_pixels()->getPixel32(0, 0), 0xFF000000u);
    play->singers.dad->healthColorArray = newArray<int>({10});  // missing channels count as 0
    play->reloadHealthBarColors();
    EXPECT_EQ(play->hud.healthBar->get_pixels()->getPixel32(0, 0), 0xFF0A0000u);
}

TEST_F(PlayOverlayTest, OverlayOperationsByName) {
    begin();
    Dynamic self(play);
    self.get("openPauseMenu")({});
    EXPECT_TRUE(play->flow.paused);
    step();
    ASSERT_TRUE(play->subState);
    self.get("closeSubState")({});
    // The pause ends at once, but the overlay itself is only gone after the next step.
    EXPECT_FALSE(play->flow.paused);
    step();
    EXPECT_FALSE(play->subState);
}

TEST_F(PlayOverlayTest, LeavingThroughAnOverlayFreesThePlayStateAndTheOverlay) {
    for (bool dead : {false, true}) {
        SCOPED_TRACE(dead ? "death screen" : "pause menu");
        begin();
        Ref<FlxSubState> overlay;
        if (dead) {
            play->health = 0;
            step();
            overlay = play->subState;
            ASSERT_TRUE(refCast<GameOverSubstate>(overlay));
            refCast<GameOverSubstate>(overlay)->endBullshit();  // a pending retry timer
            step(10);
        } else {
            play->openPauseMenu();
            step();
            overlay = play->subState;
            ASSERT_TRUE(refCast<PauseSubState>(overlay));  // fade-in tweens running
        }
        FlxG::switchState(make<FlxState>());
        step(2);
        EXPECT_TRUE(overlay->destroyed);
        // The static instances hold references of their own, so they are cleared before counting.
        // The local variable must then be the one holder left; a higher count means a tween, timer
        // or callback still keeps the object alive.
        PlayState::instance = nullptr;
        GameOverSubstate::instance = nullptr;
        EXPECT_EQ(play->refCount(), 1) << "something still holds the play state";
        EXPECT_EQ(overlay->refCount(), 1) << "something still holds the overlay";
        play = nullptr;
    }
}

}  // namespace
