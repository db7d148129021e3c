// The freeplay list with injected keys: the rows, difficulties, scores, the
// cursor with Shift and held keys, the preview, the start of a song, leaving,
// the overlays, the chart editor key, and missing charts.
#include "Alphabet.h"
#include "HealthIcon.h"
#include "MenuFixture.h"
#include "editors/ChartingState.h"

#include "flixel/group/FlxTypedGroup.h"
#include "flixel/text/FlxText.h"
#include "openfl/display/BitmapData.h"

namespace {

std::vector<std::string> names(const Array<std::string>& a) { return a ? a->items : std::vector<std::string>(); }

class FreeplayTest : public MenuTest {
protected:
    Ref<FreeplayState> open() {
        skipWipes();
        list = start<FreeplayState>();
        return list;
    }
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (const auto& s : list->songs->items) out.push_back(s->songName);
        return out;
    }
    int rowOf(const std::string& song) const {
        for (int i = 0; i < list->songs->length(); ++i)
            if (list->songs->at(i)->songName == song) return i;
        return -1;
    }
    bool noticeNames(const std::string& part) const {
        for (const auto& m : list->members->items)
            if (auto t = dynamic_cast<FlxText*>(m.get()); t && t->text.find(part) != std::string::npos) return true;
        return false;
    }
    Ref<FreeplayState> list;
};

TEST(FreeplayRules, DifficultyTextsAndRatingText) {
    struct Case {
        const char* text;
        std::vector<std::string> list;  // empty: the default list
    };
    const Case cases[] = {
        {"", {}},
        {"  ", {}},
        {"Easy, Normal, Hard", {"Easy", "Normal", "Hard"}},
        {"Easy , Hard", {"Easy ", "Hard"}},  // blanks before the first comma stay
        {"Easy,,Hard,", {"Easy", "Hard"}},   // empty entries after the first cost nothing
        {",Easy,Hard", {}},                  // a text starting with "," leaves the default list
        {",Easy,,Hard", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        Array<std::string> got = FreeplayState::weekDifficulties(c.text);
        EXPECT_EQ(got ? got->items : std::vector<std::string>(), c.list);
    }
    struct Rating {
        double value;
        const char* text;
    };
    for (const Rating& r : {Rating{0.875, "87.50"}, Rating{1, "100.00"}, Rating{0, "0.00"}, Rating{0.12345, "12.34"},
                            Rating{0.5, "50.00"}})
        EXPECT_EQ(FreeplayState::ratingText(r.value), r.text) << r.value;
}

TEST_F(FreeplayTest, BuildsOneRowPerSongOfTheOpenWeeksThenTheFixedRow) {
    enterScratch();
    writeWeek("wk-locked", {{"Locked Song", "dad"}}, "\"startUnlocked\": false, \"weekBefore\": \"week1\"");
    writeWeek("wk-hidden", {{"Hidden Song", "dad"}}, "\"hideFreeplay\": true");
    write("mods/weeks/wk-colours.json",
          "{\"songs\": [[\"Short\", \"dad\", [1, 2]], [\"Loud\", \"dad\", [300, -5, 16]]], \"difficulties\": \"Easy, "
          "Hard\"}");
    open();
    std::vector<std::string> r = rows();
    ASSERT_GE(r.size(), 6u);
    EXPECT_EQ(r.front(), "Tutorial");
    EXPECT_EQ(r.back(), "Who's the Best");
    EXPECT_EQ(rowOf("Locked Song"), -1);
    EXPECT_EQ(rowOf("Hidden Song"), -1);
    int shortRow = rowOf("Short");
    ASSERT_GE(shortRow, 0);
    EXPECT_EQ(static_cast<uint32_t>(list->songs->at(shortRow)->color), 0xFF9271FDu);       // short triple: the default
    EXPECT_EQ(static_cast<uint32_t>(list->songs->at(rowOf("Loud"))->color), 0xFFFF0010u);  // channels clamped
    EXPECT_EQ(WeekData::weeksList->at(list->songs->at(shortRow)->week), "wk-colours");
    EXPECT_EQ(list->songs->items.back()->week, 0);
    EXPECT_EQ(static_cast<uint32_t>(list->songs->items.back()->color), 0xFF00AAFFu);
    EXPECT_EQ(list->grpSongs->get_length(), static_cast<int>(r.size()));
    EXPECT_EQ(list->iconArray->length(), static_cast<int>(r.size()));
    EXPECT_EQ(list->iconArray->items.back()->getCharacter(), "bf-grumb");
    // Icons follow their rows, beside the text.
    step(2);
    Ref<Alphabet> first = list->grpSongs->memberAt(0);
    EXPECT_DOUBLE_EQ(list->iconArray->at(0)->x, first->x + first->get_width() + 12);
    EXPECT_DOUBLE_EQ(list->iconArray->at(0)->y, first->y - 30);

    // Once week1 is finished, its locked successor's songs are listed.
    StoryMenuState::weekCompleted->set("week1", true);
    open();
    EXPECT_GE(rowOf("Locked Song"), 0);
}

TEST_F(FreeplayTest, RowsDifficultiesAndScores) {
    Highscore::setScore("bopeebo-easy", 4321);
    Highscore::setRating("bopeebo-easy", 0.875);
    open();
    EXPECT_EQ(FreeplayState::curSelected, 0);
    EXPECT_EQ(names(CoolUtil::difficulties), (std::vector<std::string>{"Easy", "Normal", "Hard"}));
    EXPECT_EQ(list->curDifficulty, 2);
    EXPECT_EQ(list->diffText->text, "< HARD >");
    EXPECT_DOUBLE_EQ(list->grpSongs->memberAt(0)->alpha, 1);
    EXPECT_DOUBLE_EQ(list->grpSongs->memberAt(1)->alpha, 0.6);
    EXPECT_DOUBLE_EQ(list->iconArray->at(1)->alpha, 0.6);

    int bopeebo = rowOf("Bopeebo");
    ASSERT_GT(bopeebo, 0);
    for (int i = 0; i < bopeebo; ++i) press(FlxKey::DOWN);
    EXPECT_EQ(PlayState::storyWeek, WeekData::weeksList->indexOf("week1"));
    press(FlxKey::RIGHT);  // wraps to Easy
    EXPECT_EQ(list->curDifficulty, 0);
    EXPECT_EQ(FreeplayState::lastDifficultyName, "Easy");
    EXPECT_EQ(PlayState::storyDifficulty, 0);
    EXPECT_EQ(list->diffText->text, "< EASY >");
    EXPECT_EQ(list->intendedScore, 4321);
    for (int i = 0; i < 60 && list->lerpScore != 4321; ++i) step();
    EXPECT_EQ(list->lerpScore, 4321);
    step(60);
    EXPECT_DOUBLE_EQ(list->lerpRating, 0.875);
    EXPECT_EQ(list->scoreText->text, "PERSONAL BEST: 4321 (87.50%)");
    // The score block keeps to the right edge.
    EXPECT_DOUBLE_EQ(list->scoreText->x, 1280 - list->scoreText->width - 6);
    // The background fades to the row's colour.
    EXPECT_EQ(list->bg->color.value, static_cast<uint32_t>(list->songs->at(bopeebo)->color));

    // The difficulty of the same name is kept when moving; the next visit reopens on this row.
    press(FlxKey::UP);
    EXPECT_EQ(list->curDifficulty, 0);
    press(FlxKey::DOWN);
    open();
    EXPECT_EQ(FreeplayState::curSelected, bopeebo);
    EXPECT_EQ(list->curDifficulty, 0);

    // A list that got shorter reopens on row 0.
    FreeplayState::curSelected = 999;
    open();
    EXPECT_EQ(FreeplayState::curSelected, 0);
}

TEST_F(FreeplayTest, TheCursorStepsWrapsAndRepeatsWhileHeld) {
    open();
    const int n = list->songs->length();
    ASSERT_GE(n, 5);
    press(FlxKey::UP);
    EXPECT_EQ(FreeplayState::curSelected, n - 1);
    press(FlxKey::DOWN);
    EXPECT_EQ(FreeplayState::curSelected, 0);
    // Shift: three rows; a step past the end lands on the other end, not modulo.
    InputInjector::keyDown(FlxKey::SHIFT);
    step();
    press(FlxKey::DOWN);
    EXPECT_EQ(FreeplayState::curSelected, 3);
    FreeplayState::curSelected = n - 2;
    list->changeSelection(0, false);
    press(FlxKey::DOWN);
    EXPECT_EQ(FreeplayState::curSelected, 0);
    press(FlxKey::UP);
    EXPECT_EQ(FreeplayState::curSelected, n - 1);
    InputInjector::keyUp(FlxKey::SHIFT);
    step();

    // Held: the press, then one more row after 0.5 s and one per further tenth.
    FreeplayState::curSelected = 0;
    list->changeSelection(0, false);
    hold(FlxKey::DOWN);
    std::vector<int> at;
    for (int frame = 1; frame <= 45; ++frame) {
        step();
        at.push_back(FreeplayState::curSelected);
    }
    release(FlxKey::DOWN);
    step();
    // at[k] is the row after frame k + 1, held (k + 1) / 60 s.
    EXPECT_EQ(at[0], 1);   // the press
    EXPECT_EQ(at[28], 1);  // 0.48 s: not yet
    EXPECT_EQ(at[31], 2);  // past 0.5 s
    EXPECT_EQ(at[34], 2);
    EXPECT_EQ(at[37], 3);  // past 0.6 s
    EXPECT_EQ(at[40], 3);
    EXPECT_EQ(at[43], 4);  // past 0.7 s
    // One long frame that spans several tenths moves that many rows.
    FreeplayState::curSelected = 0;
    list->changeSelection(0, false);
    hold(FlxKey::DOWN);
    step();  // the press: row 1, holdTime 0
    double maxElapsed = FlxG::maxElapsed;
    FlxG::maxElapsed = 1;
    step(1, 0.55);  // holdTime from 1/60 to 0.57: five tenths at once
    FlxG::maxElapsed = maxElapsed;
    EXPECT_EQ(FreeplayState::curSelected, 1 + 5);
    release(FlxKey::DOWN);
    step();
}

TEST_F(FreeplayTest, OnlyTheFixedRowMovesNothingButChangesDifficulty) {
    enterScratch();
    for (const std::string& name : [] {
             WeekData::reloadWeekFiles(false);
             return WeekData::weeksList->items;
         }())
        write("mods/weeks/" + name + ".json",
              "{\"songs\": [[\"Gone\", \"dad\"]], \"startUnlocked\": false, \"weekBefore\": \"nothing\"}");
    open();
    ASSERT_EQ(rows(), std::vector<std::string>({"Who's the Best"}));
    EXPECT_EQ(names(CoolUtil::difficulties), std::vector<std::string>({"Hard"}));  // no week: the default list
    press(FlxKey::DOWN);
    hold(FlxKey::UP);
    step(60);
    release(FlxKey::UP);
    step();
    EXPECT_EQ(FreeplayState::curSelected, 0);
    EXPECT_DOUBLE_EQ(list->holdTime, 0);
    press(FlxKey::LEFT);
    EXPECT_EQ(list->diffText->text, "< HARD >");
}

TEST_F(FreeplayTest, AcceptPlaysTheSongAndBackLeavesWithoutReadingMore) {
    open();
    int bopeebo = rowOf("Bopeebo");
    FreeplayState::curSelected = bopeebo;
    list->changeSelection(0, false);
    press(FlxKey::LEFT);  // Normal
    skipWipes();
    press(FlxKey::ENTER);
    EXPECT_TRUE(traced("bopeebo-normal"));
    EXPECT_TRUE(traced("CURRENT WEEK: week1"));
    ASSERT_FALSE(PlayState::SONG.isNull());
    EXPECT_EQ(PlayState::SONG.get("song").asString(), "Bopeebo");
    EXPECT_FALSE(PlayState::isStoryMode);
    EXPECT_EQ(PlayState::storyDifficulty, 1);
    EXPECT_TRUE(stepUntil<PlayState>(5));

    // BACK and accept in one tick: only BACK is taken.
    open();
    PlayState::SONG = nullptr;
    InputInjector::keyDown(FlxKey::ESCAPE);
    InputInjector::keyDown(FlxKey::ENTER);
    skipWipes();
    step();
    InputInjector::keyUp(FlxKey::ESCAPE);
    InputInjector::keyUp(FlxKey::ENTER);
    EXPECT_TRUE(PlayState::SONG.isNull());
    EXPECT_TRUE(stepUntil<MainMenuState>(5));
}

// Coming back to the list (as at the end of a song, after the play state let
// its images go), the images it loaded last time are decoded ahead and then
// taken: the list is built from the same pixels.
TEST_F(FreeplayTest, ComingBackTakesTheImagesDecodedAhead) {
    auto pixelsOf = [](const Ref<FreeplayState>& l) {
        std::vector<std::vector<uint8_t>> out{l->bg->graphic->bitmap->data()};
        for (const auto& icon : l->iconArray->items) out.push_back(icon->graphic->bitmap->data());
        return out;
    };
    open();
    const auto first = pixelsOf(list);
    Paths::clearStoredMemory();
    Paths::clearUnusedMemory();
    FreeplayState::decodeImagesAhead();
    EXPECT_GT(openfl::BitmapData::decodedAheadCount(), 1);  // the background and icons at least
    open();
    EXPECT_EQ(openfl::BitmapData::decodedAheadCount(), 0);
    EXPECT_TRUE(pixelsOf(list) == first);
}

TEST_F(FreeplayTest, ThePreviewPlaysAndOutlivesTheList) {
    open();
    int bopeebo = rowOf("Bopeebo");
    FreeplayState::curSelected = bopeebo;
    list->changeSelection(0, false);
    press(FlxKey::SPACE);
    ASSERT_TRUE(FreeplayState::vocals);
    EXPECT_TRUE(FreeplayState::vocals->get_playing());
    EXPECT_TRUE(FreeplayState::vocals->persist);
    EXPECT_TRUE(FreeplayState::vocals->looped);
    EXPECT_EQ(list->instPlaying, bopeebo);
    Ref<FlxSound> inst = FlxG::sound->music;
    ASSERT_TRUE(inst);
    EXPECT_TRUE(inst->get_playing());
    Ref<FlxSound> voices = FreeplayState::vocals;
    press(FlxKey::SPACE);  // the same row again: nothing
    EXPECT_EQ(FreeplayState::vocals, voices);
    EXPECT_EQ(FlxG::sound->music, inst);

    skipWipes();
    press(FlxKey::ESCAPE);
    ASSERT_TRUE(stepUntil<MainMenuState>(5));
    EXPECT_EQ(FreeplayState::vocals, voices);
    EXPECT_EQ(FlxG::sound->music, inst);  // the main menu keeps the playing music
    EXPECT_TRUE(voices->get_playing());
    double before = voices->volume;
    voices->set_volume(0.1);
    inst->set_volume(0.1);
    step(30);
    EXPECT_GT(voices->volume, 0.1);  // raised with the music
    (void)before;

    // A new choice stops it.
    skipWipes();
    FlxG::switchState(make<FreeplayState>());
    ASSERT_TRUE(stepUntil<FreeplayState>(3));
    list = Ref<FreeplayState>(now<FreeplayState>());
    skipWipes();
    press(FlxKey::ENTER);
    EXPECT_FALSE(FreeplayState::vocals);
}

TEST_F(FreeplayTest, MissingChartsAndAbsentScreensLeaveTheListUsable) {
    enterScratch();
    writeWeek("wk-missing", {{"No Such Song", "dad"}});
    open();
    int missing = rowOf("No Such Song");
    ASSERT_GE(missing, 0);
    FreeplayState::curSelected = missing;
    list->changeSelection(0, false);
    int before = soundsPlaying();
    InputInjector::keyDown(FlxKey::ENTER);
    step();
    InputInjector::keyUp(FlxKey::ENTER);
    EXPECT_GE(soundsPlaying() - before, 1);  // "cancelMenu"
    step();
    EXPECT_TRUE(now<FreeplayState>());
    EXPECT_TRUE(traced("Could not load the chart data/no-such-song/no-such-song.json"));
    EXPECT_TRUE(noticeNames("data/no-such-song/no-such-song.json"));
    EXPECT_TRUE(list->persistentUpdate);

    press(FlxKey::SPACE);
    EXPECT_FALSE(FreeplayState::vocals);
    EXPECT_EQ(list->instPlaying, -1);

    // Control and RESET open their overlays over the list, which stops updating
    // until they close.
    press(FlxKey::CONTROL);
    ASSERT_TRUE(list->subState);
    EXPECT_EQ(list->subState->getClass()->path(), "GameplayChangersSubstate");
    EXPECT_FALSE(list->persistentUpdate);
    press(FlxKey::ESCAPE);
    step(2);
    EXPECT_FALSE(list->subState);
    EXPECT_TRUE(list->persistentUpdate);
    EXPECT_TRUE(now<FreeplayState>());
    press(FlxKey::R);
    ASSERT_TRUE(list->subState);
    EXPECT_EQ(list->subState->getClass()->path(), "ResetScoreSubState");
    press(FlxKey::ESCAPE);
    step(2);
    EXPECT_FALSE(list->subState);

    traces.clear();
    InputInjector::keyDown(FlxKey::SHIFT);
    step();
    press(FlxKey::ENTER);
    InputInjector::keyUp(FlxKey::SHIFT);
    step();
    // The chart editor needs the chart too.
    EXPECT_TRUE(traced("Could not load the chart data/no-such-song/no-such-song.json"));
    EXPECT_TRUE(now<FreeplayState>());
    // Still live.
    press(FlxKey::UP);
    EXPECT_EQ(FreeplayState::curSelected, missing - 1);
}

}  // namespace

TEST_F(FreeplayTest, ShiftEnterOpensTheChartEditorOnTheChosenSong) {
    open();
    int row = rowOf("Bopeebo");
    ASSERT_GE(row, 0);
    FreeplayState::curSelected = row;
    list->changeSelection(0, false);
    skipWipes();
    InputInjector::keyDown(FlxKey::SHIFT);
    step();
    press(FlxKey::ENTER);
    InputInjector::keyUp(FlxKey::SHIFT);
    ASSERT_TRUE(stepUntil<ChartingState>(60));
    EXPECT_EQ(PlayState::SONG.get("song").asString(), "Bopeebo");
    EXPECT_EQ(now<ChartingState>()->_song, PlayState::SONG);
}
