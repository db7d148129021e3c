// The score reset prompt over a menu: its question, layout and fade-in, the
// Yes/No toggle, and resetting a song's or a week's stored score.
#include "PlayStateFixture.h"

#include "Highscore.h"
#include "MusicBeatState.h"
#include "ResetScoreSubState.h"
#include "WeekData.h"
#include "core/Anon.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/util/FlxSave.h"
#include "platform/InputInjector.h"

#include <unistd.h>

namespace {

// Replaces the shared save, difficulties, weeks and scores with small known sets. The old save and
// lists are held here until TearDown puts them back.
class ResetPromptTest : public PlayStateTest {
protected:
    void SetUp() override {
        PlayStateTest::SetUp();
        PlayerSettings::reset();
        PlayerSettings::init();
        oldSave = FlxG::save;
        FlxG::save = make<FlxSave>();
        // The process id in the name keeps test processes that run at the same time from sharing
        // one save.
        ASSERT_TRUE(FlxG::save->bind("jivvin", "reset_" + std::to_string(::getpid())));
        oldDifficulties = CoolUtil::difficulties;
        CoolUtil::difficulties = newArray<std::string>({"Easy", "Normal", "Hard"});
        oldWeeks = WeekData::weeksLoaded;
        oldList = WeekData::weeksList;
        WeekData::weeksLoaded = newMap<std::string, Ref<WeekData>>();
        WeekData::weeksList = newArray<std::string>({"tutorial", "week1"});
        // The week's file name is its key in the lists and scores; weekName is the text the prompt
        // shows.
        for (const auto& [file, name] : {std::pair{"tutorial", "Tutorial"}, std::pair{"week1", "Daddy Dearest"}}) {
            auto record = make<Anon>();
            record->set("weekName", name);
            WeekData::weeksLoaded->set(file, make<WeekData>(Dynamic(record), file));
        }
        Highscore::songScores = newMap<std::string, Dynamic>();
        Highscore::songRating = newMap<std::string, Dynamic>();
        Highscore::weekScores = newMap<std::string, Dynamic>();
        // Scores for difficulty 2 are read from the bare song name, those for difficulty 0 from
        // the name with "-easy". The tests rely on both keys to see that only one difficulty is
        // reset.
        Highscore::setScore("tutorial", 5000);
        Highscore::setRating("tutorial", 0.9);
        Highscore::setScore("tutorial-easy", 700);
        Highscore::setWeekScore("week1", 12000);
    }
    void TearDown() override {
        // Erases the test's own save, so this has to come before the old one is put back.
        if (FlxG::save) FlxG::save->erase();
        FlxG::save = oldSave;
        CoolUtil::difficulties = oldDifficulties;
        WeekData::weeksLoaded = oldWeeks;
        WeekData::weeksList = oldList;
        PlayStateTest::TearDown();
        PlayerSettings::reset();
    }
    // Opens the prompt over a fresh menu and steps one frame so its layout can be read. A week of
    // -1 asks about the song; otherwise the week is an index into weeksList and the song is left
    // empty.
    Ref<ResetScoreSubState> open(const std::string& song, int diff, const std::string& character, int week = -1) {
        auto menu = start<MusicBeatState>(nullptr);
        // Stops the menu from updating underneath, so the keys act on the prompt alone.
        menu->persistentUpdate = false;
        auto prompt = make<ResetScoreSubState>(song, diff, character, week);
        menu->openSubState(prompt);
        step();
        return prompt;
    }
    // Press and release each get a frame of their own, so a second tap of the same key counts as a
    // new press.
    static void tapKey(int key) {
        InputInjector::keyDown(key);
        step();
        InputInjector::keyUp(key);
        step();
    }
    // Asks the running state rather than a held prompt, which would still exist after closing.
    static bool isOpen() { return bool(FlxG::game->_state->subState); }
    Ref<FlxSave> oldSave;
    Array<std::string> oldDifficulties, oldList;
    Map<std::string, Ref<WeekData>> oldWeeks;
};

TEST_F(ResetPromptTest, ASongPromptAndItsLayout) {
    auto p = open("tutorial", 2, "gf");
    ASSERT_EQ(p->alphabetArray->length(), 2);
    Ref<Alphabet> title = p->alphabetArray->at(0), line = p->alphabetArray->at(1);
    EXPECT_EQ(title->text, "Reset the score of");
    EXPECT_EQ(line->text, "tutorial (Hard)?");  // 16 characters: full scale
    EXPECT_DOUBLE_EQ(line->scaleX, 1);
    EXPECT_DOUBLE_EQ(title->y, 180);
    EXPECT_DOUBLE_EQ(line->y, 270);
    EXPECT_DOUBLE_EQ(p->yesText->y, 420);
    EXPECT_DOUBLE_EQ(p->noText->y, 420);
    EXPECT_NEAR(title->x + title->get_width() / 2, FlxG::width / 2.0, 1);
    EXPECT_NEAR(line->x + line->get_width() / 2, FlxG::width / 2.0 + 60, 1);  // moved right for the icon
    // The centres of the two words lie 400 apart. A left edge is the centre minus half the width,
    // so the distance between left edges also depends on both widths.
    EXPECT_NEAR(p->noText->x - p->yesText->x, 400 + p->yesText->get_width() / 2 - p->noText->get_width() / 2, 1);
    ASSERT_TRUE(p->icon);
    EXPECT_EQ(p->icon->getCharacter(), "gf");
    EXPECT_DOUBLE_EQ(p->icon->y, line->y - 30);
    // The icon's right edge reaches 10 pixels into the line of text.
    EXPECT_NEAR(p->icon->x, line->x - p->icon->get_width() + 10, 1e-9);

    // "No" starts selected; the lines, the icon and the backdrop fade in.
    EXPECT_FALSE(p->onYes);
    EXPECT_DOUBLE_EQ(p->noText->alpha, 1);
    EXPECT_DOUBLE_EQ(p->noText->scale->x, 1);
    EXPECT_DOUBLE_EQ(p->yesText->alpha, 0.6);
    EXPECT_DOUBLE_EQ(p->yesText->scale->x, 0.75);
    // Only one frame has passed since opening, so the fade has barely begun.
    EXPECT_LT(line->alpha, 0.1);
    step(24);  // 0.4 s
    EXPECT_DOUBLE_EQ(line->alpha, 1);
    EXPECT_DOUBLE_EQ(title->alpha, 1);
    EXPECT_DOUBLE_EQ(p->icon->alpha, 1);
    // The backdrop stops at 0.6, so the menu stays visible behind it.
    EXPECT_DOUBLE_EQ(p->bg->alpha, 0.6);

    // Left and right both toggle; the icon shows its losing face on "Yes".
    tapKey(FlxKey::LEFT);
    EXPECT_TRUE(p->onYes);
    EXPECT_DOUBLE_EQ(p->yesText->alpha, 1);
    EXPECT_DOUBLE_EQ(p->yesText->scale->y, 1);
    EXPECT_DOUBLE_EQ(p->noText->scale->y, 0.75);
    EXPECT_EQ(p->icon->animation->curAnim->curFrame, 1);
    tapKey(FlxKey::RIGHT);
    EXPECT_FALSE(p->onYes);
    EXPECT_EQ(p->icon->animation->curAnim->curFrame, 0);
    // Two taps the same way go to "Yes" and back to "No": the keys switch the choice and do not
    // stop at an end.
    tapKey(FlxKey::RIGHT);
    tapKey(FlxKey::RIGHT);
    EXPECT_FALSE(p->onYes);
}

// Checks the smaller scale for a long line. It is a fixed step, not a fit to the length: 28
// characters here and 21 in the week prompt both give 0.8.
TEST_F(ResetPromptTest, LongNamesShrink) {
    auto p = open("a much longer song", 1, "bf");  // "a much longer song (Normal)?": 28 characters
    Ref<Alphabet> line = p->alphabetArray->at(1);
    EXPECT_DOUBLE_EQ(line->scaleX, 0.8);
    auto full = make<HealthIcon>("bf", false);
    // Compares with an unscaled icon of the same character; the scaled width is cut to whole
    // pixels.
    EXPECT_DOUBLE_EQ(p->icon->get_width(), std::floor(full->get_width() * 0.8));
    // The overlap shrinks with the text: 10 * 0.8 = 8.
    EXPECT_NEAR(p->icon->x, line->x - p->icon->get_width() + 8, 1e-9);
}

// Opens the prompt with "Tutorial" while the score is stored under "tutorial", so it also covers
// the change from a shown name to a score key.
TEST_F(ResetPromptTest, YesResetsTheSongNoAndBackKeepIt) {
    struct Case {
        const char* how;
        std::vector<int> keys;
        bool resets;
    };
    // The keys are tapped in order. ENTER alone confirms "No", which starts selected, and LEFT
    // moves to "Yes" first. The resetting case has to stay last, because the others expect the
    // stored 5000.
    const Case cases[] = {
        {"back", {FlxKey::ESCAPE}, false},
        {"no", {FlxKey::ENTER}, false},
        {"yes then back", {FlxKey::LEFT, FlxKey::ESCAPE}, false},
        {"yes", {FlxKey::LEFT, FlxKey::ENTER}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        open("Tutorial", 2, "gf");
        for (int key : c.keys) tapKey(key);
        EXPECT_FALSE(isOpen());
        EXPECT_EQ(Highscore::getScore("tutorial", 2), c.resets ? 0 : 5000);
        EXPECT_DOUBLE_EQ(Highscore::getRating("tutorial", 2), c.resets ? 0 : 0.9);
        EXPECT_EQ(Highscore::getScore("tutorial", 0), 700);  // other difficulties stay
    }
    // Written to the save.
    StringMap saved = Conv<StringMap>::from(FlxG::save->data.get("songScores"));
    // Reads the save's own data and not Highscore's maps, which would show 0 even if nothing had
    // been written.
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->get("tutorial").asInt(), 0);
}

TEST_F(ResetPromptTest, AWeekPrompt) {
    // Week 1 is the second entry of weeksList, "week1", whose record gives the name "Daddy
    // Dearest".
    auto p = open("", 2, "", 1);
    Ref<Alphabet> line = p->alphabetArray->at(1);
    EXPECT_EQ(line->text, "Daddy Dearest (Hard)?");
    EXPECT_DOUBLE_EQ(line->scaleX, 0.8);                                 // 21 characters
    EXPECT_NEAR(line->x + line->get_width() / 2, FlxG::width / 2.0, 1);  // not moved right
    // A week has no character, and with no icon the line needs no room at its left.
    EXPECT_FALSE(p->icon);
    tapKey(FlxKey::RIGHT);
    tapKey(FlxKey::ENTER);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(Highscore::getWeekScore("week1", 2), 0);
    // Resetting the week leaves the scores of songs alone.
    EXPECT_EQ(Highscore::getScore("tutorial", 2), 5000);
}

TEST_F(ResetPromptTest, IndexesOutsideTheListsShowNull) {
    // Difficulty 7 is past the three in the list, and week 9 below is past the two weeks; each
    // shows "null" in its own place while the other part stays right.
    auto p = open("tutorial", 7, "gf");
    EXPECT_EQ(p->alphabetArray->at(1)->text, "tutorial (null)?");
    auto w = open("", 0, "", 9);
    EXPECT_EQ(w->alphabetArray->at(1)->text, "null (Easy)?");
    tapKey(FlxKey::LEFT);
    tapKey(FlxKey::ENTER);  // no such week: nothing to reset
    // Confirming still closes the prompt when there is nothing to reset.
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(Highscore::getWeekScore("week1", 2), 12000);
}

}  // namespace
