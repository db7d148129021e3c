// The overlays the song menus open, driven from the menus with keys: the score
// reset prompt clears the score the menu shows, and the modifiers chosen from
// freeplay reach the song that is started next.
#include "GameplayChangersSubstate.h"
#include "MenuFixture.h"
#include "ResetScoreSubState.h"

namespace {

// Each test starts a real menu state, sends it key presses and then checks both the overlay and
// the state underneath, so the path from key to saved value is covered end to end.
class MenuOverlaysTest : public MenuTest {
protected:
    void TearDown() override {
        // Cleared before the base teardown, because the modifiers test leaves a running song
        // behind this static pointer.
        PlayState::instance = nullptr;
        MenuTest::TearDown();
    }
    template <class S>
    Ref<S> open() {
        // Runs before the new state starts, so a test's first key press does not depend on a
        // transition.
        skipWipes();
        return start<S>();
    }
};

TEST_F(MenuOverlaysTest, FreeplayResetsTheSelectedSongsScore) {
    // Hard scores are stored under the plain song name and easy ones under a suffix, so 900
    // belongs to the selection and 300 to difficulty 0.
    Highscore::setScore("tutorial", 900);
    Highscore::setRating("tutorial", 0.5);
    Highscore::setScore("tutorial-easy", 300);
    auto list = open<FreeplayState>();
    ASSERT_EQ(list->songs->at(list->curSelected)->songName, "Tutorial");
    ASSERT_EQ(CoolUtil::difficulties->at(list->curDifficulty), "Hard");
    EXPECT_EQ(list->intendedScore, 900);

    press(FlxKey::R);
    // The cast gives null if a different substate opened, which the next assertion catches before
    // the prompt is used.
    auto prompt = Ref<ResetScoreSubState>(dynamic_cast<ResetScoreSubState*>(list->subState.get()));
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->alphabetArray->at(1)->text, "Tutorial (Hard)?");
    EXPECT_EQ(prompt->icon->getCharacter(), list->songs->at(list->curSelected)->songCharacter);
    // LEFT here and RIGHT in the story menu test both reach the answer that clears the score.
    press(FlxKey::LEFT);
    press(FlxKey::ENTER);
    step(2);
    EXPECT_FALSE(list->subState);
    EXPECT_TRUE(list->persistentUpdate);
    EXPECT_EQ(Highscore::getScore("Tutorial", list->curDifficulty), 0);
    EXPECT_EQ(Highscore::getScore("Tutorial", 0), 300);  // the other difficulty stays
    EXPECT_EQ(list->intendedScore, 0);
}

TEST_F(MenuOverlaysTest, TheStoryMenuResetsTheShownWeeksScore) {
    auto menu = open<StoryMenuState>();
    std::string week = WeekData::weeksList->at(PlayState::storyWeek);
    // Written after the menu opened, so the menu has to move away and back before intendedScore
    // picks up the 7000.
    Highscore::setWeekScore(Highscore::formatSong(week, menu->curDifficulty), 7000);
    press(FlxKey::DOWN);
    press(FlxKey::UP);  // the score shown again
    EXPECT_EQ(menu->intendedScore, 7000);
    press(FlxKey::R);
    auto prompt = Ref<ResetScoreSubState>(dynamic_cast<ResetScoreSubState*>(menu->subState.get()));
    ASSERT_TRUE(prompt);
    EXPECT_FALSE(prompt->icon);
    EXPECT_EQ(prompt->alphabetArray->at(1)->text, WeekData::weeksLoaded->get(week)->weekName + " (" +
                                                      CoolUtil::difficulties->at(menu->curDifficulty) + ")?");
    press(FlxKey::RIGHT);
    press(FlxKey::ENTER);
    step(2);
    EXPECT_FALSE(menu->subState);
    EXPECT_EQ(Highscore::getWeekScore(week, menu->curDifficulty), 0);
    EXPECT_EQ(menu->intendedScore, 0);
}

TEST_F(MenuOverlaysTest, ModifiersChosenInFreeplayReachTheSong) {
    auto list = open<FreeplayState>();
    press(FlxKey::CONTROL);
    auto overlay = Ref<GameplayChangersSubstate>(dynamic_cast<GameplayChangersSubstate*>(list->subState.get()));
    ASSERT_TRUE(overlay);
    step(5);
    while (overlay->curOption->name != "Botplay") press(FlxKey::DOWN);
    press(FlxKey::ENTER);
    while (overlay->curOption->name != "Health Loss Multiplier") press(FlxKey::UP);
    press(FlxKey::LEFT);  // 0.9
    press(FlxKey::ESCAPE);
    step(2);
    // The overlay must be gone before the next ENTER, which is meant for the song list.
    ASSERT_FALSE(list->subState);
    // With false as the fallback, true can only come from the stored choice.
    EXPECT_TRUE(ClientPrefs::getGameplaySetting("botplay", false).asBool());

    press(FlxKey::ENTER);
    ASSERT_TRUE(stepUntil<PlayState>());
    auto play = Ref<PlayState>(now<PlayState>());
    step();
    EXPECT_TRUE(play->changers.cpuControlled);
    EXPECT_DOUBLE_EQ(play->changers.healthLoss, 0.9);
}

}  // namespace
