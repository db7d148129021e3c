// The story menu and the quick week start on the shipped weeks and on weeks
// written into a scratch mods folder: listing, locks, difficulties, the
// choice, refusals and missing charts. Also the week-menu sprites.
#include "MenuCharacter.h"
#include "MenuFixture.h"
#include "MenuItem.h"
#include "ResetScoreSubState.h"

#include "flixel/animation/FlxAnimationController.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/text/FlxText.h"

namespace {

// A null array reads as an empty list, so callers can compare without a null check.
std::vector<std::string> names(const Array<std::string>& a) { return a ? a->items : std::vector<std::string>(); }

// The shipped weeks, in registry order.
std::vector<std::string> shippedWeeks() {
    // The list is returned by value, so a test can call this before writing its own weeks and keep
    // the result as its baseline after a later reload changes the registry.
    WeekData::reloadWeekFiles(true);
    return WeekData::weeksList->items;
}

class StoryMenuTest : public MenuTest {
protected:
    Ref<StoryMenuState> open() {
        skipWipes();
        return start<StoryMenuState>();
    }
};

TEST(StoryDifficultyRule, WeekTextsGiveTheirLists) {
    struct Case {
        const char* text;
        std::vector<std::string> list;  // empty: the default list
    };
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"Easy, Normal, Hard", {"Easy", "Normal", "Hard"}},
        {"  Easy ,  Hard  ", {"Easy ", "Hard"}},  // the first name keeps its blank before the comma
        {"Easy,,Hard", {"Easy", "Hard"}},
        {",Easy,Hard", {}},                 // entry 0 empty: default list
        {",Easy,,Hard", {"Easy", "Hard"}},  // removing the empty entry drops entry 0 first
        {"Only", {"Only"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        // A null result stands for the default list and is compared as an empty vector, which is
        // why the rows for blank texts expect {}.
        Array<std::string> list = StoryMenuState::weekDifficulties(c.text);
        EXPECT_EQ(list ? list->items : std::vector<std::string>(), c.list);
    }
}

TEST_F(StoryMenuTest, ListsTheWeeksAndShowsTheChosenOne) {
    // Expectations are relative to this count, so shipping another week does not break the
    // wrap-around checks below.
    int shipped = static_cast<int>(shippedWeeks().size());
    ASSERT_GE(shipped, 2);
    auto menu = open();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->loadedWeeks->length(), shipped);
    EXPECT_EQ(menu->grpWeekText->get_length(), shipped);
    EXPECT_EQ(menu->grpLocks->get_length(), 0);
    EXPECT_EQ(menu->txtWeekTitle->text, "LEARN THE ROPES");
    EXPECT_EQ(menu->txtTracklist->text, "TUTORIAL\n");
    EXPECT_TRUE(menu->bgSprite->visible);
    // Tutorial's first character is "": that place is hidden.
    EXPECT_FALSE(menu->grpWeekCharacters->memberAt(0)->visible);
    EXPECT_EQ(menu->grpWeekCharacters->memberAt(1)->character, "bf");
    EXPECT_DOUBLE_EQ(menu->grpWeekCharacters->memberAt(0)->x, 170);
    EXPECT_DOUBLE_EQ(menu->grpWeekCharacters->memberAt(2)->x, 810);
    EXPECT_DOUBLE_EQ(menu->grpWeekCharacters->memberAt(2)->y, 70);
    EXPECT_EQ(names(CoolUtil::difficulties), (std::vector<std::string>{"Easy", "Normal", "Hard"}));
    EXPECT_EQ(StoryMenuState::lastDifficultyName, "Hard");
    // "Hard" is the third name in the list, hence index 2.
    EXPECT_EQ(menu->curDifficulty, 2);
    EXPECT_EQ(PlayState::storyWeek, 0);
    EXPECT_DOUBLE_EQ(menu->grpWeekText->memberAt(0)->alpha, 1);
    EXPECT_DOUBLE_EQ(menu->grpWeekText->memberAt(1)->alpha, 0.6);

    press(FlxKey::DOWN);
    EXPECT_EQ(StoryMenuState::curWeek, 1);
    EXPECT_EQ(PlayState::storyWeek, 1);
    EXPECT_EQ(menu->txtWeekTitle->text, "PURPLE HORNS");
    EXPECT_EQ(menu->txtTracklist->text, "BOPEEBO\nFRESH\nDAD BATTLE\n");
    EXPECT_EQ(menu->grpWeekCharacters->memberAt(0)->character, "dad");
    EXPECT_TRUE(menu->grpWeekCharacters->memberAt(0)->visible);
    EXPECT_EQ(menu->curDifficulty, 2);  // the same name is kept
    // Moving right from index 2, the last of three, wraps to 0, and the LEFT below wraps back to
    // 2.
    press(FlxKey::RIGHT);
    EXPECT_EQ(menu->curDifficulty, 0);
    EXPECT_EQ(StoryMenuState::lastDifficultyName, "Easy");
    press(FlxKey::LEFT);
    EXPECT_EQ(menu->curDifficulty, 2);
    // Starting from week 1, the first UP reaches week 0 and the second one goes past the start of
    // the list.
    press(FlxKey::UP);
    press(FlxKey::UP);  // wraps to the last week
    EXPECT_EQ(StoryMenuState::curWeek, shipped - 1);
    press(FlxKey::DOWN);
    EXPECT_EQ(StoryMenuState::curWeek, 0);

    // The titles glide: the chosen one settles at y 480, the next 120 below.
    step(120);
    // The titles approach their places over many frames, so the test waits first and allows half a
    // pixel.
    EXPECT_NEAR(menu->grpWeekText->memberAt(0)->y, 480, 0.5);
    EXPECT_NEAR(menu->grpWeekText->memberAt(1)->y, 600, 0.5);
}

TEST_F(StoryMenuTest, TheScoreCountsUpToTheWeekBest) {
    Highscore::setWeekScore("week1", 12345);  // week1 on the default difficulty (no suffix)
    // The week is chosen before the menu opens, so the menu starts on week1 and takes that week's
    // best as its target score.
    StoryMenuState::curWeek = 1;
    auto menu = open();
    EXPECT_EQ(menu->intendedScore, 12345);
    std::vector<int> shown;
    // The bound of 30 ends the loop if the counter never arrives, and the check after it then
    // reports the failure.
    for (int i = 0; i < 30 && menu->lerpScore != 12345; ++i) {
        step();
        shown.push_back(menu->lerpScore);
    }
    EXPECT_EQ(menu->lerpScore, 12345);
    EXPECT_EQ(menu->scoreText->text, "WEEK SCORE:12345");
    // The shown value may pause but must not drop on its way up.
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]);
    // More than two recorded values prove that the score is counted up over several frames and
    // does not jump to the best.
    EXPECT_GT(shown.size(), 2u);
}

TEST_F(StoryMenuTest, AcceptStartsTheWeekOneSecondLater) {
    StoryMenuState::curWeek = 1;
    auto menu = open();
    // The menu opens on index 2, so one step right wraps to index 0, which storyDifficulty must
    // show after the accept.
    press(FlxKey::RIGHT);  // Easy
    FlxG::sound->playMusic(Dynamic(Paths::music("freakyMenu")));
    // This reference keeps the menu's own track reachable, so the last check asks about that sound
    // even if FlxG::sound->music has been replaced by then.
    Ref<FlxSound> menuMusic = FlxG::sound->music;
    press(FlxKey::ENTER);
    EXPECT_TRUE(menu->selectedWeek);
    EXPECT_TRUE(menu->stopspamming);
    EXPECT_TRUE(menu->grpWeekText->memberAt(1)->isFlashing);
    EXPECT_EQ(names(PlayState::storyPlaylist), (std::vector<std::string>{"Bopeebo", "Fresh", "Dad Battle"}));
    EXPECT_TRUE(PlayState::isStoryMode);
    EXPECT_EQ(PlayState::storyDifficulty, 0);
    EXPECT_EQ(PlayState::storyWeek, 1);
    ASSERT_FALSE(PlayState::SONG.isNull());
    // The first song's chart is already loaded when the accept is handled, before the delayed
    // switch to PlayState.
    EXPECT_EQ(PlayState::SONG.get("song").asString(), "Bopeebo");
    // A second accept and the other keys are not read.
    press(FlxKey::ENTER);
    press(FlxKey::DOWN);
    press(FlxKey::ESCAPE);
    EXPECT_EQ(StoryMenuState::curWeek, 1);
    EXPECT_FALSE(menu->movedBack);
    // The delay has not run out yet, so the story menu must still be the current state.
    step(50);
    EXPECT_TRUE(now<StoryMenuState>());
    // With the leaving wipe skipped, ten more steps are enough for the rest of the delay and the
    // switch.
    skipWipes();
    EXPECT_TRUE(stepUntil<PlayState>(10));
    EXPECT_FALSE(menuMusic->get_playing());
}

TEST_F(StoryMenuTest, BackReturnsToTheMainMenu) {
    auto menu = open();
    // open() asked for the skip before the menu was entered; asking again covers the way out, so
    // the switch fits into five steps.
    skipWipes();
    press(FlxKey::ESCAPE);
    EXPECT_TRUE(menu->movedBack);
    EXPECT_TRUE(stepUntil<MainMenuState>(5));
}

TEST_F(StoryMenuTest, LockedAndHiddenWeeks) {
    enterScratch();
    // The registry is read before the scratch weeks are written, so base is the index at which the
    // first of them will land.
    std::vector<std::string> registry = shippedWeeks();
    const int base = static_cast<int>(registry.size());
    writeWeek("wk-locked", {{"Bopeebo", "dad"}}, "\"startUnlocked\": false, \"weekBefore\": \"week1\"");
    writeWeek("wk-hidden", {{"Bopeebo", "dad"}},
              "\"startUnlocked\": false, \"weekBefore\": \"week1\", \"hiddenUntilUnlocked\": true");
    write("mods/weeks/wk-open.json",
          "{\"songs\": [[\"Bopeebo\", \"dad\", [1, 2, 3]]], \"weekCharacters\": [\"dad\", \"bf\", \"gf\"],"
          " \"weekBackground\": \"\", \"difficulties\": \"\", \"storyName\": \"Open\"}");
    auto menu = open();
    // Registry: the shipped weeks, then the mods root in name order.
    for (const char* w : {"wk-hidden", "wk-locked", "wk-open"}) registry.push_back(w);
    // The registry now holds wk-hidden at base, wk-locked at base + 1 and wk-open at base + 2. The
    // menu leaves out the hidden one, so in its list wk-locked is at base and wk-open at base + 1.
    // The checks below depend on keeping these two numberings apart.
    ASSERT_EQ(names(WeekData::weeksList), registry);
    ASSERT_EQ(menu->loadedWeeks->length(), base + 2);  // the hidden one is not listed
    ASSERT_EQ(menu->grpLocks->get_length(), 1);
    // The lock's ID is the place of its week in the menu's list, not its registry index.
    EXPECT_EQ(menu->grpLocks->memberAt(0)->ID, base);

    StoryMenuState::curWeek = 0;
    // changeWeek() takes a distance, not a target, so curWeek is set to 0 first to land on base.
    menu->changeWeek(base);                     // wk-locked
    EXPECT_EQ(PlayState::storyWeek, base + 1);  // its registry index, not its list place
    EXPECT_DOUBLE_EQ(menu->grpWeekText->memberAt(base)->alpha, 0.6);
    EXPECT_FALSE(menu->difficultySelectors->visible);
    // The lock follows its title (shown only below the middle of the screen).
    step(120);
    EXPECT_DOUBLE_EQ(menu->grpLocks->memberAt(0)->y, menu->grpWeekText->memberAt(base)->y);
    EXPECT_TRUE(menu->grpLocks->memberAt(0)->visible);
    press(FlxKey::ENTER);
    EXPECT_FALSE(menu->selectedWeek);
    // A locked week is refused before its songs are put into the playlist.
    EXPECT_TRUE(PlayState::storyPlaylist->empty());
    // The score reset names the shown week by its registry index.
    press(FlxKey::R);
    // The cast gives null if some other substate is open, and the assertion below then stops the
    // test before week is read.
    auto reset = Ref<ResetScoreSubState>(dynamic_cast<ResetScoreSubState*>(menu->subState.get()));
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->week, base + 1);
    // The menu stops updating under an open substate, and has to resume once that is closed.
    EXPECT_FALSE(menu->persistentUpdate);
    press(FlxKey::ESCAPE);
    step(2);
    EXPECT_FALSE(menu->subState);
    EXPECT_TRUE(menu->persistentUpdate);
    press(FlxKey::CONTROL);
    ASSERT_TRUE(menu->subState);
    EXPECT_EQ(menu->subState->getClass()->path(), "GameplayChangersSubstate");
    press(FlxKey::ESCAPE);
    step(2);
    EXPECT_FALSE(menu->subState);
    // The two ESCAPE presses closed the substates and must not also have been taken by the menu as
    // a request to leave.
    EXPECT_FALSE(menu->movedBack);

    press(FlxKey::DOWN);  // wk-open: no background, the default difficulty list
    EXPECT_FALSE(menu->bgSprite->visible);
    EXPECT_EQ(names(CoolUtil::difficulties), (std::vector<std::string>{"Hard"}));
    // With a single entry "Hard" sits at index 0, so the index 2 remembered from the longer list
    // must not be kept.
    EXPECT_EQ(menu->curDifficulty, 0);

    // Once week1 is finished, both weeks are listed and open.
    StoryMenuState::weekCompleted->set("week1", true);
    // The menu is opened anew because the listed weeks and their locks are set up when it starts.
    menu = open();
    EXPECT_EQ(menu->loadedWeeks->length(), base + 3);
    EXPECT_EQ(menu->grpLocks->get_length(), 0);
}

TEST_F(StoryMenuTest, MissingChartsAndEmptyWeeksAreRefusedAndTheMenuStaysUsable) {
    enterScratch();
    const int base = static_cast<int>(shippedWeeks().size());
    writeWeek("wk-missing", {{"No Such Song", "dad"}});
    write("mods/weeks/wk-empty.json", "{\"songs\": [], \"weekCharacters\": [\"bf\"], \"storyName\": \"Empty\"}");
    auto menu = open();
    StoryMenuState::curWeek = 0;
    // In name order wk-empty comes first, at base, and wk-missing follows at base + 1.
    menu->changeWeek(base + 1);  // wk-missing
    ASSERT_EQ(menu->loadedWeeks->at(StoryMenuState::curWeek)->fileName, "wk-missing");
    press(FlxKey::ENTER);
    // Both flags have to stay false after the refusal, because once they are set the menu stops
    // reading keys, as AcceptStartsTheWeekOneSecondLater shows.
    EXPECT_FALSE(menu->selectedWeek);
    EXPECT_FALSE(menu->stopspamming);
    EXPECT_TRUE(traced("Could not load the chart data/no-such-song/no-such-song.json"));
    // The player must see the problem as well, so the menu's members are searched for a text
    // naming the chart path. Members that are not texts give a null cast and are passed over.
    bool notice = false;
    for (const auto& m : menu->members->items)
        if (auto t = dynamic_cast<FlxText*>(m.get());
            t && t->text.find("data/no-such-song/no-such-song.json") != std::string::npos)
            notice = true;
    EXPECT_TRUE(notice);

    press(FlxKey::UP);  // wk-empty (the one before, in name order)
    ASSERT_EQ(menu->loadedWeeks->at(StoryMenuState::curWeek)->fileName, "wk-empty");
    // A week naming fewer than three characters shows the default in the other places.
    EXPECT_EQ(menu->grpWeekCharacters->memberAt(2)->character, "bf");
    EXPECT_TRUE(menu->grpWeekCharacters->memberAt(2)->visible);
    press(FlxKey::ENTER);
    EXPECT_FALSE(menu->selectedWeek);
    EXPECT_TRUE(traced("has no songs"));
    // The distance 1 - curWeek leads to place 1 from anywhere: from base it is 1 - base, and base
    // + (1 - base) = 1.
    menu->changeWeek(1 - StoryMenuState::curWeek);  // week1
    ASSERT_EQ(menu->loadedWeeks->at(StoryMenuState::curWeek)->fileName, "week1");
    skipWipes();
    press(FlxKey::ENTER);
    EXPECT_TRUE(menu->selectedWeek);
    // The limit of 80 steps leaves room for the one-second delay, which is 60 frames, and for the
    // switch itself.
    EXPECT_TRUE(stepUntil<PlayState>(80));
}

TEST_F(StoryMenuTest, RefusedNamesFromWeekFilesReadAsMissing) {
    enterScratch();
    const int base = static_cast<int>(shippedWeeks().size());
    write("mods/weeks/wk-bad.json",
          "{\"songs\": [[\"../../escape\", \"../../icon\", [1, 2, 3]]], \"weekCharacters\": [\"../../who\", \"bf\", "
          "\"gf\"],"
          " \"weekBackground\": \"../../../etc/passwd\", \"storyName\": \"Bad\"}");
    auto menu = open();
    menu->changeWeek(base - StoryMenuState::curWeek);
    ASSERT_EQ(menu->loadedWeeks->at(StoryMenuState::curWeek)->fileName, "wk-bad");
    EXPECT_TRUE(traced("Refusing asset key"));
    // Having no graphic at all is acceptable too; the check fails only if a graphic was loaded
    // under a key that contains the refused path.
    EXPECT_FALSE(menu->bgSprite->graphic && menu->bgSprite->graphic->key.find("passwd") != std::string::npos);
    // The refused character reads as an unknown one: the default character's file.
    EXPECT_EQ(menu->grpWeekCharacters->memberAt(0)->character, "../../who");
    EXPECT_TRUE(menu->grpWeekCharacters->memberAt(0)->visible);
    press(FlxKey::ENTER);
    EXPECT_FALSE(menu->selectedWeek);
    EXPECT_TRUE(now<StoryMenuState>());
    // In freeplay the row's icon falls back to the face.
    skipWipes();
    auto list = start<FreeplayState>();
    // Without this flag the test would pass when the song is not listed at all, since the icon
    // check inside the loop would not run.
    bool found = false;
    for (int i = 0; i < list->songs->length(); ++i)
        if (list->songs->at(i)->songName == "../../escape") {
            found = true;
            // iconArray runs parallel to songs, so the same index gives the icon of that row.
            EXPECT_NE(list->iconArray->at(i)->graphic->key.find("icon-face"), std::string::npos);
        }
    EXPECT_TRUE(found);
}

TEST_F(StoryMenuTest, WithNoListedWeekOnlyBackWorks) {
    enterScratch();
    // Mod copies of the shipped weeks, locked and hidden until unlocked.
    for (const std::string& name : shippedWeeks())
        write("mods/weeks/" + name + ".json",
              "{\"songs\": [[\"Tutorial\", \"gf\", [1, 2, 3]]], \"startUnlocked\": false,"
              " \"weekBefore\": \"nothing\", \"hiddenUntilUnlocked\": true}");
    auto menu = open();
    // "nothing" is not a finished week, so each copy stays locked and therefore hidden, and the
    // list comes out empty. The DOWN and ENTER that follow must cope with having no week to index.
    EXPECT_EQ(menu->loadedWeeks->length(), 0);
    press(FlxKey::DOWN);
    press(FlxKey::ENTER);
    EXPECT_FALSE(menu->selectedWeek);
    skipWipes();
    press(FlxKey::ESCAPE);
    EXPECT_TRUE(stepUntil<MainMenuState>(5));
}

class QuickStartTest : public MenuTest {};

TEST_F(QuickStartTest, StartsTheWeekAtOnceOnItsDefaultDifficulty) {
    struct Case {
        int curWeek;
        std::vector<std::string> leftOver;  // the list an earlier menu left
        int week;
        const char* song;
    };
    const Case cases[] = {
        {0, {}, 0, "Tutorial"},
        {1, {"Easy", "Hard"}, 1, "Bopeebo"},
        {100, {"Easy", "Normal", "Hard"}, 0, "Tutorial"},  // past the end: week 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.song);
        PlayGameState::curWeek = c.curWeek;
        // A list left by an earlier menu must be replaced: with {"Easy", "Hard"} still in place,
        // "Hard" would be index 1 and not the expected 2.
        CoolUtil::difficulties = newArray<std::string>(c.leftOver);
        // No row expects 5, so the check on storyWeek below can pass only if the quick start wrote
        // the value itself.
        PlayState::storyWeek = 5;
        skipWipes();
        auto quick = start<PlayGameState>();
        EXPECT_EQ(FlxG::camera->alpha, 0);
        EXPECT_TRUE(quick->selectedWeek);
        // The corrected index is written back: a curWeek of 100 reads 0 afterwards.
        EXPECT_EQ(PlayGameState::curWeek, c.week);
        EXPECT_EQ(PlayState::storyWeek, c.week);
        // The week's own list, on "Hard": the chart without a suffix.
        EXPECT_EQ(names(CoolUtil::difficulties), (std::vector<std::string>{"Easy", "Normal", "Hard"}));
        EXPECT_EQ(PlayState::storyDifficulty, 2);
        EXPECT_EQ(CoolUtil::getDifficultyFilePath(PlayState::storyDifficulty), "");
        ASSERT_FALSE(PlayState::SONG.isNull());
        EXPECT_EQ(PlayState::SONG.get("song").asString(), c.song);
        EXPECT_TRUE(PlayState::isStoryMode);
        EXPECT_TRUE(stepUntil<PlayState>(3));
    }
}

TEST_F(QuickStartTest, TheHandOverRunsItsLeavingWipe) {
    // The skip flags are cleared explicitly, because this test is about the wipe that the others
    // leave out.
    FlxTransitionableState::skipNextTransIn = false;
    FlxTransitionableState::skipNextTransOut = false;
    start<PlayGameState>();
    ASSERT_TRUE(FlxG::state->subState || now<PlayGameState>());
    EXPECT_TRUE(now<PlayGameState>());  // the 0.6 s wipe first
    // A wipe of 0.6 s takes 36 frames at 60 per second, so 60 steps leave some slack.
    EXPECT_TRUE(stepUntil<PlayState>(60));
}

TEST_F(QuickStartTest, LocksAreNotCheckedAndNothingToStartGoesBack) {
    enterScratch();
    const int base = static_cast<int>(shippedWeeks().size());
    // The week is locked because tutorial has not been finished. Its name sorts before the shipped
    // ones, yet it lands at base, since weeks from the mods root come after them.
    writeWeek("aaa", {{"No Such Song", "dad"}}, "\"startUnlocked\": false, \"weekBefore\": \"tutorial\"");
    // The shipped weeks first, then the mods root.
    PlayGameState::curWeek = base;
    skipWipes();
    auto quick = start<PlayGameState>();
    EXPECT_TRUE(quick->weekIsLocked(base));
    // Reaching the chart load at all shows that the lock did not stop the start; the missing chart
    // did.
    EXPECT_TRUE(traced("Could not load the chart data/no-such-song/no-such-song.json"));
    skipWipes();
    ASSERT_TRUE(stepUntil<MainMenuState>(5));
    // The notice is looked for on the main menu, the state the player ends up in, since the quick
    // start screen is gone by then.
    bool notice = false;
    for (const auto& m : FlxG::state->members->items)
        if (auto t = dynamic_cast<FlxText*>(m.get()); t && t->text.find("no-such-song") != std::string::npos)
            notice = true;
    EXPECT_TRUE(notice);
    EXPECT_TRUE(PlayState::SONG.isNull());
}

class WeekSpriteTest : public MenuTest {};

TEST_F(WeekSpriteTest, TitlesFlashAtATenthOfTheirFrameRate) {
    struct Case {
        double elapsed;
        int fake;
    };
    // The expected value is a tenth of the frame rate, 1 / elapsed: 60 / 10 = 6 and 240 / 10 = 24.
    // At 0.5 s the result would be 0.2, so it is held at 1, and an elapsed time of 0, which has no
    // frame rate, gives 6.
    for (const Case& c : {Case{1.0 / 60, 6}, Case{1.0 / 240, 24}, Case{0.5, 1}, Case{0, 6}}) {
        // The elapsed time has to be set before the title is made, because fakeFramerate is
        // checked straight after construction.
        FlxG::elapsed = c.elapsed;
        auto title = make<MenuItem>(0, 0, "week1");
        EXPECT_EQ(title->fakeFramerate, c.fake) << c.elapsed;
    }
    FlxG::elapsed = 1.0 / 60;
    auto title = make<MenuItem>(0, 0, "week1");
    ASSERT_TRUE(title->graphic);
    std::vector<bool> tinted;
    title->update(1.0 / 60);
    EXPECT_EQ(title->color.value, 0xFFFFFFFFu);  // not flashing: untinted
    title->startFlashing();
    // With fakeFramerate 6 the tint follows a cycle of six updates. Counting from 1, update n is
    // tinted when n % 6 is 3 or more: updates 3 to 5 and 9 to 11 are tinted, while 6 and 12 start
    // a new cycle untinted.
    for (int i = 0; i < 12; ++i) {
        title->update(1.0 / 60);
        tinted.push_back(title->color.value == 0xFF33FFFFu);
    }
    EXPECT_EQ(tinted,
              (std::vector<bool>{false, false, true, true, true, false, false, false, true, true, true, false}));
    // Glide toward targetY x 120 + 480.
    title->targetY = 1;
    // Half a second is long enough for the glide to arrive in a single update, so y is exactly 1 x
    // 120 + 480 = 600.
    title->update(0.5);
    EXPECT_DOUBLE_EQ(title->y, 600);
}

TEST_F(WeekSpriteTest, MenuCharacterFiles) {
    enterScratch();
    auto file = [&](const std::string& path, const std::string& json) { write(path, json); };
    // Each file reuses the shipped bf atlas.
    const std::string atlas = "\"image\": \"Menu_bf\", \"idle_anim\": \"BF menu idle\"";
    // The confirm animation has the same name as the idle one, which counts as having none. The
    // position has just one number, so the y offset is expected to be 0.
    file("mods/images/menucharacters/same.json",
         "{" + atlas + ", \"confirm_anim\": \"BF menu idle\", \"scale\": 1, \"position\": [5]}");
    file("mods/images/menucharacters/half.json",
         "{" + atlas +
             ", \"confirm_anim\": \"BF menu confirm\", \"scale\": 0.5, \"position\": [1, 2], \"flipX\": true}");
    file("mods/images/menucharacters/noscale.json", "{" + atlas + ", \"position\": [0, 0]}");
    file("mods/images/menucharacters/broken.json", "{ not json");
    file("mods/images/menucharacters/nomatch.json",
         "{" + atlas + ", \"confirm_anim\": \"nothing here\", \"scale\": 1, \"position\": [0, 0]}");
    // The three who.json files differ only in their x position, so the offset of 11, 22 or 33
    // tells which folder was used.
    file("mods/cur/images/menucharacters/who.json", "{" + atlas + ", \"scale\": 1, \"position\": [11, 0]}");
    file("mods/glob/images/menucharacters/who.json", "{" + atlas + ", \"scale\": 1, \"position\": [22, 0]}");
    file("mods/images/menucharacters/who.json", "{" + atlas + ", \"scale\": 1, \"position\": [33, 0]}");

    auto c = make<MenuCharacter>(0, Dynamic("same"));
    EXPECT_FALSE(c->hasConfirmAnimation);
    EXPECT_FALSE(c->animation->exists("confirm"));
    EXPECT_DOUBLE_EQ(c->scale->x, 1);
    EXPECT_DOUBLE_EQ(c->offset->x, 5);
    EXPECT_DOUBLE_EQ(c->offset->y, 0);
    EXPECT_EQ(c->animation->get_name(), "idle");
    double fullWidth = c->width;

    c->changeCharacter("half");
    EXPECT_TRUE(c->hasConfirmAnimation);
    EXPECT_TRUE(c->flipX);
    EXPECT_DOUBLE_EQ(c->scale->x, 0.5);
    // This file uses the same atlas at scale 0.5, so the width must be half of that measured at
    // scale 1, give or take a pixel of rounding.
    EXPECT_NEAR(c->width, fullWidth / 2, 1);
    EXPECT_DOUBLE_EQ(c->offset->y, 2);

    c->changeCharacter("noscale");
    EXPECT_DOUBLE_EQ(c->scale->x, 0);  // no "scale": scaled to nothing
    c->changeCharacter("nomatch");
    // The confirm name matches no frames in the atlas, so no confirm animation is reported.
    EXPECT_FALSE(c->hasConfirmAnimation);

    // The same name does nothing, even after the file changed.
    c->offset->set(99, 99);
    c->changeCharacter("nomatch");
    // A reload would have set the offset back to the file's 0, so a surviving 99 proves that the
    // call returned early.
    EXPECT_DOUBLE_EQ(c->offset->x, 99);
    c->changeCharacter("");
    EXPECT_FALSE(c->visible);
    c->changeCharacter(Dynamic());  // null: "bf"
    EXPECT_EQ(c->character, "bf");
    EXPECT_TRUE(c->visible);

    // Lookup: current mod folder, global mods, the mods root.
    Paths::currentModDirectory = "cur";
    Paths::globalMods = newArray<std::string>({"glob"});
    // The file exists in all three places here, so 11 shows that the current mod folder wins.
    c->changeCharacter("who");
    EXPECT_DOUBLE_EQ(c->offset->x, 11);
    // Switching to another character in between is necessary, because asking for "who" twice in a
    // row would be ignored and the old offset would remain.
    c->changeCharacter("same");
    Paths::currentModDirectory = "";
    c->changeCharacter("who");
    EXPECT_DOUBLE_EQ(c->offset->x, 22);
    c->changeCharacter("same");
    Paths::globalMods = newArray<std::string>();
    c->changeCharacter("who");
    EXPECT_DOUBLE_EQ(c->offset->x, 33);

    // Unreadable, unknown and refused names fall back to the default file.
    for (const char* name : {"broken", "nobody", "../../etc/passwd"}) {
        SCOPED_TRACE(name);
        // The traces are cleared for each name, so the check after the loop sees only those of the
        // last one, the refused path.
        traces.clear();
        c->changeCharacter(name);
        EXPECT_TRUE(c->visible);
        EXPECT_EQ(c->animation->get_name(), "idle");
        // bf's own file: drawn unmirrored at 0.7
        EXPECT_FALSE(c->flipX);
        EXPECT_DOUBLE_EQ(c->scale->x, 0.7);
    }
    EXPECT_TRUE(traced("Refusing asset key"));
}

}  // namespace
