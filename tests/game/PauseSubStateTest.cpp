// The pause menu over a playing song: what freezes and resumes, the lists of
// actions, restart, difficulty changes (a missing chart included), skip time
// in charting mode, the toggles, leaving to the menus, and the pause track.
#include "PlayStateInputFixture.h"

#include "Discord.h"
#include "FreeplayState.h"
#include "MainMenuState.h"
#include "PauseSubState.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/tweens/misc/NumTween.h"
#include "flixel/util/FlxStringUtil.h"
#include "flixel/util/FlxTimer.h"

namespace {

// Drives the menu through injected keys, so the input handling is tested along with the actions.
// The inherited play member is the state that begin started; after a restart it still refers to
// the old state, and current() gives the new one.
class PauseTest : public PlayLaneTest {
protected:
    void SetUp() override {
        PlayLaneTest::SetUp();
        Paths::setCurrentLevel("shared");
        // The list is static and replaced below, so it is kept here for TearDown to put back.
        oldDifficulties = CoolUtil::difficulties;
        PlayState::storyDifficulty = 2;  // "Hard": the chart without a suffix
        // The order matters: storyDifficulty is an index into this list, so 0 is "Easy" and 2 is
        // "Hard".
        CoolUtil::difficulties = newArray<std::string>({"Easy", "Normal", "Hard"});
    }
    void TearDown() override {
        PlayLaneTest::TearDown();
        Paths::currentLevel = nullptr;
        CoolUtil::difficulties = oldDifficulties;
        PauseSubState::songName = "";
    }
    // One frame with the key down and one with it up, so that a second tap of the same key counts
    // as a new press. A tap therefore moves the game on by two frames, which the time tolerances
    // below allow for.
    static void tapKey(int key) {
        InputInjector::keyDown(key);
        step();
        InputInjector::keyUp(key);
        step();
    }
    // Pauses with the pause key and returns the open menu.
    Ref<PauseSubState> pause() {
        tapKey(FlxKey::ESCAPE);
        // The cast gives an empty reference when no pause menu is open, which is why the tests
        // assert the result before using it.
        return refCast<PauseSubState>(play->subState);
    }
    static std::vector<std::string> rows(const Ref<PauseSubState>& p) { return p->menuItems->items; }
    // Moves the cursor to a label of the list shown now and accepts it.
    static void choose(const Ref<PauseSubState>& p, const std::string& label) {
        int at = p->menuItems->indexOf(label);
        // A failed ASSERT returns from this helper alone, not from the test. It also keeps a label
        // that is not in the list (index -1) from reaching the loop below, which would then press
        // DOWN forever.
        ASSERT_GE(at, 0) << label;
        while (p->curSelected != at) tapKey(FlxKey::DOWN);
        tapKey(FlxKey::ENTER);
    }
    // Reads the running state from the game, since a restart or an exit replaces it.
    static Ref<PlayState> current() { return refCast<PlayState>(FlxG::game->_state); }
    bool traced(const std::string& part) const {
        for (const auto& t : traces)
            if (t.find(part) != std::string::npos) return true;
        return false;
    }
    Array<std::string> oldDifficulties;
};

TEST_F(PauseTest, PausingFreezesTheSongAndResumingGoesOnFromThere) {
    setting("botplay", true);
    begin(true);
    step(120);
    ASSERT_TRUE(play->lanes.notes->countLiving() > 0);
    // A script tween and a script timer, running.
    auto tween = FlxTween::num(0, 1, 100);
    play->hub().modchartTweens->set("t", Ref<FlxTween>(tween));
    auto timer = make<FlxTimer>();
    // 100 seconds, like the tween, is far longer than the test runs, so neither can become
    // inactive by finishing.
    timer->start(100);
    play->hub().modchartTimers->set("t", timer);
    step();

    Ref<PauseSubState> menu = pause();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(play->flow.paused);
    // The play state stops updating beneath the menu but is still drawn, so the frozen song stays
    // visible behind it.
    EXPECT_FALSE(play->persistentUpdate);
    EXPECT_TRUE(play->persistentDraw);
    EXPECT_FALSE(FlxG::sound->music->get_playing());
    EXPECT_FALSE(play->vocals->get_playing());
    EXPECT_FALSE(tween->active);
    EXPECT_FALSE(timer->active);
    EXPECT_EQ(DiscordClient::lastPresence.details, play->presence.detailsPausedText);
    // An end time of 0 means that no remaining time is shown while paused.
    EXPECT_EQ(DiscordClient::lastPresence.endTimestamp, 0);

    // Sampled once the menu is open. After two more seconds of frames the values must match
    // exactly, because a frozen clock does not drift at all.
    double musicAt = musicTime(), songAt = Conductor::songPosition, tweenAt = tween->get_percent();
    double timerAt = timer->elapsedTime();
    Ref<Note> note = play->lanes.notes->memberAt(0);
    double noteY = note->y;
    step(120);
    EXPECT_DOUBLE_EQ(musicTime(), musicAt);
    EXPECT_DOUBLE_EQ(Conductor::songPosition, songAt);
    EXPECT_DOUBLE_EQ(note->y, noteY);
    EXPECT_DOUBLE_EQ(tween->get_percent(), tweenAt);
    EXPECT_DOUBLE_EQ(timer->elapsedTime(), timerAt);

    // The cursor opens on "Resume", so ENTER alone resumes.
    ASSERT_EQ(menu->menuItems->at(menu->curSelected), "Resume");
    tapKey(FlxKey::ENTER);
    EXPECT_FALSE(play->subState);
    EXPECT_FALSE(play->flow.paused);
    EXPECT_TRUE(menu->destroyed);
    EXPECT_TRUE(FlxG::sound->music->get_playing());
    EXPECT_TRUE(play->vocals->get_playing());
    EXPECT_NEAR(musicTime(), musicAt, 40);  // a frame or two of play since
    EXPECT_TRUE(tween->active);
    EXPECT_TRUE(timer->active);
    EXPECT_EQ(DiscordClient::lastPresence.details, play->presence.detailsText);
    EXPECT_GT(DiscordClient::lastPresence.endTimestamp, 0);  // the countdown is over: time left
    step(30);
    // 30 frames are 500 ms of play; asking for 400 leaves room for the audio clock to lag a
    // little.
    EXPECT_GT(musicTime(), musicAt + 400);
    EXPECT_GT(tween->get_percent(), tweenAt);
    EXPECT_GT(timer->elapsedTime(), timerAt);
    // Both still have most of their 100 seconds left and would otherwise outlive the test.
    tween->cancel();
    timer->cancel();
}

TEST_F(PauseTest, PausingWithEitherPauseKeyKeepsTheMenuOpen) {
    begin();
    // ENTER also accepts a menu row. The press that opens the menu must not be taken again as
    // accepting "Resume", which would close it at once.
    for (int key : {FlxKey::ENTER, FlxKey::ESCAPE}) {
        SCOPED_TRACE(key);
        tapKey(key);
        ASSERT_TRUE(refCast<PauseSubState>(play->subState));
        step(5);
        EXPECT_TRUE(play->flow.paused);
        // Closed directly, without a key, so that no press carries over into the next round; the
        // step after it lets the close take effect.
        play->subState->close();
        step();
        ASSERT_FALSE(play->subState);
    }
}

TEST_F(PauseTest, PausingDuringTheCountdownKeepsItsPlace) {
    PlayerSettings::reset();
    PlayerSettings::init();
    play = start<PlayState>(chart("tutorial"));
    step(20);
    ASSERT_TRUE(play->flow.startingSong);
    // The pause must fall inside the countdown, so the test stops here if the timer is missing or
    // has already finished.
    ASSERT_TRUE(play->countdown.startTimer && !play->countdown.startTimer->finished);
    double left = play->countdown.startTimer->timeLeft();
    Ref<PauseSubState> menu = pause();
    ASSERT_TRUE(menu);
    EXPECT_FALSE(play->countdown.startTimer->active);
    step(60);
    EXPECT_DOUBLE_EQ(play->countdown.startTimer->timeLeft(), left);
    std::vector<std::string> list = rows(menu);
    // "Skip Time" needs both charting mode and a song that has started; neither holds here.
    EXPECT_EQ(std::find(list.begin(), list.end(), "Skip Time"), list.end());
    tapKey(FlxKey::ENTER);
    EXPECT_FALSE(play->flow.paused);
    EXPECT_TRUE(play->countdown.startTimer->active);
    EXPECT_EQ(DiscordClient::lastPresence.endTimestamp, 0);  // still counting down: no time left
    // Capped at 600 frames, ten seconds, so that a countdown that does not go on fails the check
    // below instead of hanging.
    for (int i = 0; i < 600 && play->flow.startingSong; ++i) step();
    EXPECT_FALSE(play->flow.startingSong);
}

TEST_F(PauseTest, TheListsOfActions) {
    begin();
    struct Case {
        bool charting;
        bool started;
        int difficulties;
        std::vector<std::string> expected;
    };
    // Columns: charting mode, song started, number of difficulties. Charting adds its own block
    // after "Restart Song", "Skip Time" within it also needs a started song, and "Change
    // Difficulty" needs more than one difficulty. So {true, true, 3} gives nine rows and {true,
    // false, 1} drops two of them, leaving seven.
    const Case cases[] = {
        {false, true, 3, {"Resume", "Restart Song", "Change Difficulty", "Exit to menu"}},
        {false, true, 1, {"Resume", "Restart Song", "Exit to menu"}},
        {true,
         true,
         3,
         {"Resume", "Restart Song", "Leave Charting Mode", "Skip Time", "End Song", "Toggle Practice Mode",
          "Toggle Botplay", "Change Difficulty", "Exit to menu"}},
        {true,
         false,
         3,
         {"Resume", "Restart Song", "Leave Charting Mode", "End Song", "Toggle Practice Mode", "Toggle Botplay",
          "Change Difficulty", "Exit to menu"}},
        {true,
         true,
         1,
         {"Resume", "Restart Song", "Leave Charting Mode", "Skip Time", "End Song", "Toggle Practice Mode",
          "Toggle Botplay", "Exit to menu"}},
        {true,
         false,
         1,
         {"Resume", "Restart Song", "Leave Charting Mode", "End Song", "Toggle Practice Mode", "Toggle Botplay",
          "Exit to menu"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.charting << c.started << c.difficulties);
        PlayState::chartingMode = c.charting;
        // The flag is the opposite of the column: startingSong is true until the song has started.
        play->flow.startingSong = !c.started;
        CoolUtil::difficulties = c.difficulties == 3 ? newArray<std::string>({"Easy", "Normal", "Hard"})
                                                     : newArray<std::string>({"Normal"});
        // Built but not opened: the lists are filled in by the constructor from the static fields
        // and the running play state, so those must be set first.
        auto menu = make<PauseSubState>();
        EXPECT_EQ(rows(menu), c.expected);
        EXPECT_EQ(menu->menuItems, menu->menuItemsOG);
        std::vector<std::string> choices(CoolUtil::difficulties->items);
        // The submenu ends in "BACK" even with a single difficulty, when no row leads to it.
        choices.push_back("BACK");
        EXPECT_EQ(menu->difficultyChoices->items, choices);
        EXPECT_EQ(bool(menu->skipTimeText), c.charting && c.started);
        // This menu was not opened by the play state, so the test has to destroy it.
        menu->destroy();
    }
    play->flow.startingSong = false;
}

TEST_F(PauseTest, TheCursorWrapsAndTheTextsFadeIn) {
    // Set before the menu is built, because the count becomes part of a text in it.
    PlayState::deathCounter = 3;
    begin();
    Ref<PauseSubState> menu = pause();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->curSelected, 0);
    tapKey(FlxKey::UP);
    // UP from row 0 wraps to the last of the four rows, and DOWN from there returns to 0.
    EXPECT_EQ(menu->curSelected, 3);
    tapKey(FlxKey::DOWN);
    EXPECT_EQ(menu->curSelected, 0);
    for (int i = 0; i < menu->grpMenuShit->get_length(); ++i) {
        Ref<Alphabet> row = menu->grpMenuShit->memberAt(i);
        EXPECT_EQ(row->targetY, i);
        EXPECT_DOUBLE_EQ(row->alpha, i == 0 ? 1 : 0.6);
    }
    // Texts: the song, the difficulty and the death count, right-aligned.
    std::vector<std::string> texts;
    for (const auto& m : menu->members->items)
        if (auto t = refCast<FlxText>(m)) texts.push_back(t->text);
    // The practice and charting labels are members even with both modes off; they are switched by
    // their visible flag, not by being added.
    EXPECT_EQ(texts, (std::vector<std::string>{"Tutorial", "HARD", "Blueballed: 3", "PRACTICE MODE", "CHARTING MODE"}));
    step(90);  // every fade is over after 1.1 s
    for (const auto& m : menu->members->items)
        if (auto t = refCast<FlxText>(m)) {
            // The right edge sits 20 pixels from the screen's edge whatever the width of the text,
            // so x differs from line to line.
            EXPECT_NEAR(t->x + t->get_width(), FlxG::width - 20, 1e-6) << t->text;
            EXPECT_DOUBLE_EQ(t->alpha, 1) << t->text;
        }
    // Drawn only on the topmost camera.
    ASSERT_TRUE(menu->cameras);
    EXPECT_EQ(menu->cameras->at(0), play->cams.camOther);
}

TEST_F(PauseTest, ResumingEndsTheMenusOwnTweens) {
    begin();
    Ref<PauseSubState> menu = pause();
    ASSERT_TRUE(menu);
    // These references keep the text objects alive after the menu is destroyed, so they can still
    // be read below.
    std::vector<Ref<FlxText>> texts;
    for (const auto& m : menu->members->items)
        if (auto t = refCast<FlxText>(m)) texts.push_back(t);
    ASSERT_FALSE(texts.empty());
    tapKey(FlxKey::ENTER);  // resumed while the texts still fade in
    ASSERT_TRUE(menu->destroyed);
    // Recorded just after the close. A tween that was still running would change these values
    // during the 90 frames that follow, which is longer than the full 1.1 s of fades.
    std::vector<double> alphas, ys;
    for (const auto& t : texts) alphas.push_back(t->alpha), ys.push_back(t->y);
    step(90);
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i]->alpha, alphas[i]) << texts[i]->text;
        EXPECT_EQ(texts[i]->y, ys[i]) << texts[i]->text;
    }
}

TEST_F(PauseTest, ThePauseTrackStartsSilentAndRisesSlowly) {
    begin();
    Ref<PauseSubState> menu = pause();
    ASSERT_TRUE(menu);
    ASSERT_GT(menu->pauseMusic->get_length(), 0);  // "Tea Time"
    EXPECT_TRUE(menu->pauseMusic->get_playing());
    EXPECT_TRUE(menu->pauseMusic->looped);
    // Playback starts somewhere in the first half of the track; the extra 50 ms cover the two
    // frames played since the menu opened.
    EXPECT_LE(menu->pauseMusic->get_time(), menu->pauseMusic->get_length() / 2 + 50);
    EXPECT_LT(menu->pauseMusic->volume, 0.001);
    step(600);
    // The volume rises by 0.01 per second, so 600 frames (10 s) bring it to 0.1.
    EXPECT_NEAR(menu->pauseMusic->volume, 0.1, 0.002);
    // Just below the ceiling of 0.5. A second of growth would reach 0.509 if it did not stop;
    // since it stops after the frame that reaches 0.5, it overshoots by at most one frame's share,
    // 0.01 / 60 or about 0.00017.
    menu->pauseMusic->set_volume(0.499);
    step(60);
    EXPECT_GE(menu->pauseMusic->volume, 0.5);
    EXPECT_LT(menu->pauseMusic->volume, 0.5 + 0.0002);
    // Held separately, because the menu that owns the track is destroyed on resume.
    Ref<FlxSound> track = menu->pauseMusic;
    tapKey(FlxKey::ENTER);
    EXPECT_TRUE(track->destroyed);
    EXPECT_FALSE(FlxG::sound->list->contains(track));
}

TEST_F(PauseTest, RestartRebuildsTheSong) {
    begin();
    Ref<PauseSubState> menu = pause();
    ASSERT_TRUE(menu);
    choose(menu, "Restart Song");
    // The old state stays paused until it is replaced, so the song does not play on during the
    // switch.
    EXPECT_TRUE(play->flow.paused);
    step(3);
    Ref<PlayState> again = current();
    ASSERT_TRUE(again);
    EXPECT_NE(again, play);
    EXPECT_TRUE(again->flow.startingSong);
    EXPECT_FALSE(again->flow.paused);
}

TEST_F(PauseTest, ChangingTheDifficultyLoadsItsChartOrRefusesAMissingOne) {
    // Adds a difficulty that has no chart for this song, to reach the refusal below.
    CoolUtil::difficulties = newArray<std::string>({"Easy", "Normal", "Hard", "Nightmare"});
    begin();
    Ref<PauseSubState> menu = pause();
    ASSERT_TRUE(menu);
    choose(menu, "Change Difficulty");
    EXPECT_EQ(menu->menuItems, menu->difficultyChoices);
    EXPECT_EQ(menu->curSelected, 0);
    // Four difficulties and "BACK": the rows of the main list are gone, not just hidden behind the
    // new ones.
    EXPECT_EQ(menu->grpMenuShit->countLiving(), 5);

    // BACK returns to the main list, first row selected.
    choose(menu, "BACK");
    EXPECT_EQ(menu->menuItems, menu->menuItemsOG);
    EXPECT_EQ(menu->curSelected, 0);
    EXPECT_EQ(play->subState, menu);

    // No chart for "Nightmare": refused, the submenu stays.
    choose(menu, "Change Difficulty");
    choose(menu, "Nightmare");
    EXPECT_TRUE(traced("tutorial-nightmare"));
    EXPECT_EQ(play->subState, menu);
    EXPECT_EQ(menu->menuItems, menu->difficultyChoices);
    // A refusal changes no state, so the player can go on to choose another row or resume.
    EXPECT_FALSE(PlayState::changedDifficulty);
    step(3);
    EXPECT_EQ(current(), play);

    // Turned on so that the check below can see the difficulty change turn it off.
    PlayState::chartingMode = true;
    choose(menu, "Easy");
    EXPECT_EQ(PlayState::storyDifficulty, 0);
    EXPECT_TRUE(PlayState::changedDifficulty);
    EXPECT_FALSE(PlayState::chartingMode);
    EXPECT_EQ(PlayState::SONG.get("song").asString(), "Tutorial");
    step(3);
    Ref<PlayState> again = current();
    ASSERT_TRUE(again);
    EXPECT_NE(again, play);
    // The chart loaded is the one with the "-easy" suffix; the whole record is compared as text.
    EXPECT_EQ(PlayState::SONG.toString(), chart("tutorial", "-easy").toString());
}

TEST_F(PauseTest, SkipTimeInChartingMode) {
    PlayState::chartingMode = true;
    begin(true, [](PlayState& p) { p.changers.cpuControlled = true; });
    step(60);
    Ref<PauseSubState> menu = pause();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->menuItems->at(3), "Skip Time");
    ASSERT_TRUE(menu->skipTimeText);
    EXPECT_FALSE(menu->skipTimeText->visible);  // only while its row is selected
    double length = FlxG::sound->music->get_length();

    while (menu->curSelected != 3) tapKey(FlxKey::DOWN);
    step();
    EXPECT_TRUE(menu->skipTimeText->visible);
    EXPECT_NEAR(menu->skipTimeText->x, menu->skipTimeTracker->x + menu->skipTimeTracker->get_width() + 60, 1e-6);
    double from = Conductor::songPosition;
    // The target time starts at the current song position, so accepting without moving it would
    // stay in place.
    EXPECT_DOUBLE_EQ(menu->curTime, from);

    // A tap adds exactly 1000 ms; holding adds 45 s per second past the first half second.
    tapKey(FlxKey::RIGHT);
    EXPECT_DOUBLE_EQ(menu->curTime, from + 1000);
    InputInjector::keyDown(FlxKey::RIGHT);
    step(42);  // 0.7 s
    InputInjector::keyUp(FlxKey::RIGHT);
    step();
    // Two presses give 2000 ms, and the 0.2 s held beyond the first half second gives 45000 * 0.2
    // = 9000, so about from + 11000. The tolerance is one frame of scrolling, 750 ms, plus 1.
    EXPECT_NEAR(menu->curTime, from + 2000 + 45000 * (0.7 - 0.5), 45000.0 / 60 + 1);
    // Below 0 wraps to the end.
    menu->curTime = 500;
    // From 500 a tap left gives -500, and the song length is added to that, which gives length -
    // 500.
    tapKey(FlxKey::LEFT);
    EXPECT_DOUBLE_EQ(menu->curTime, length - 500);
    EXPECT_EQ(menu->skipTimeText->text, FlxStringUtil::formatTime(std::floor((length - 500) / 1000)) + " / " +
                                            FlxStringUtil::formatTime(std::floor(length / 1000)));

    // Forward: the notes before it leave, the song seeks, the menu closes.
    menu->curTime = from + 6000;
    tapKey(FlxKey::ENTER);
    EXPECT_EQ(current(), play);
    EXPECT_FALSE(play->flow.paused);
    EXPECT_NEAR(Conductor::songPosition, from + 6000, 40);
    // Notes less than 350 ms after the target are dropped too, so none is due right after the
    // jump: for a target T, a note at T + 300 goes and one at T + 400 stays.
    for (const auto& n : play->lanes.unspawnNotes->items) EXPECT_GE(n->strumTime - 350, from + 6000 - 1e-6);

    // Backward: rebuilt at once, without a wipe, starting there.
    step(10);
    // The earlier menu closed with the jump, so a new one has to be fetched.
    menu = pause();
    ASSERT_TRUE(menu);
    while (menu->curSelected != 3) tapKey(FlxKey::DOWN);
    menu->curTime = 2000;
    // Pressed by hand instead of with tapKey, whose second frame would already swap the state;
    // startOnTime has to be read in between.
    InputInjector::keyDown(FlxKey::ENTER);
    step();
    InputInjector::keyUp(FlxKey::ENTER);
    EXPECT_DOUBLE_EQ(PlayState::startOnTime, 2000);
    step();
    Ref<PlayState> again = current();
    ASSERT_TRUE(again);
    EXPECT_NE(again, play);
    EXPECT_FALSE(again->subState);  // no entering wipe
    step(3);
    EXPECT_FALSE(again->flow.startingSong);
    // The rebuilt song starts 500 ms before the chosen time, at 1500; the tolerance covers the few
    // frames played since.
    EXPECT_NEAR(Conductor::songPosition, 2000 - 500, 100);
    for (const auto& n : again->lanes.unspawnNotes->items) EXPECT_GE(n->strumTime - 350, 2000 - 1e-6);
}

TEST_F(PauseTest, TogglesAndEndSongInChartingMode) {
    PlayState::chartingMode = true;
    begin();
    Ref<PauseSubState> menu = pause();
    ASSERT_TRUE(menu);
    choose(menu, "Toggle Practice Mode");
    EXPECT_TRUE(play->changers.practiceMode);
    EXPECT_TRUE(menu->practiceText->visible);
    // Practice mode marks the run through the same flag as a change of difficulty.
    EXPECT_TRUE(PlayState::changedDifficulty);
    choose(menu, "Toggle Botplay");
    EXPECT_TRUE(play->changers.cpuControlled);
    EXPECT_TRUE(play->hud.botplayTxt->visible);
    // Switching botplay on resets the label's pulse, so it appears at full strength and not
    // partway through a fade.
    EXPECT_DOUBLE_EQ(play->hud.botplayTxt->alpha, 1);
    EXPECT_DOUBLE_EQ(play->hud.botplaySine, 0);
    choose(menu, "Toggle Botplay");
    EXPECT_FALSE(play->changers.cpuControlled);
    EXPECT_FALSE(play->hud.botplayTxt->visible);
    choose(menu, "End Song");
    // Either flag will do, because ending may already have moved on to leaving the state.
    EXPECT_TRUE(play->flow.endingSong || play->flow.transitioning);
}

TEST_F(PauseTest, ExitGoesToTheMenuOfTheRun) {
    for (bool story : {true, false}) {
        SCOPED_TRACE(story ? "story" : "freeplay");
        PlayState::isStoryMode = story;
        // The statics are given values that differ from the expected ones, so the checks below
        // prove that leaving resets them.
        PlayState::deathCounter = 2;
        PlayState::changedDifficulty = true;
        PlayState::chartingMode = false;
        PlayState::seenCutscene = story;  // a replay: the song's dialogue is not shown again
        begin();
        Ref<PauseSubState> menu = pause();
        ASSERT_TRUE(menu);
        choose(menu, "Exit to menu");
        EXPECT_EQ(PlayState::deathCounter, 0);
        EXPECT_FALSE(PlayState::seenCutscene);
        EXPECT_FALSE(PlayState::changedDifficulty);
        EXPECT_EQ(FlxG::sound->music->_sound, Paths::music("freakyMenu"));
        EXPECT_TRUE(FlxG::sound->music->get_playing());
        // One second of frames, enough for the wipe and the switch to the menu state.
        step(60);
        EXPECT_EQ(bool(refCast<MainMenuState>(FlxG::game->_state)), story);
        EXPECT_EQ(bool(refCast<FreeplayState>(FlxG::game->_state)), !story);
        // Set again for the next round, whose song must start without a wipe over it.
        FlxTransitionableState::skipNextTransIn = true;
        FlxTransitionableState::skipNextTransOut = true;
    }
    PlayState::isStoryMode = false;
}

// A difficulty chosen in the pause menu of a freeplay song is the one chosen last: the
// freeplay list the player leaves to shows it. A story song leaves the list's choice alone.
TEST_F(PauseTest, TheFreeplayListReopensOnTheDifficultyChosenInThePauseMenu) {
    // Both fields are static and outlive the test, so they are saved here and put back at the end.
    const std::string oldName = FreeplayState::lastDifficultyName;
    const int oldRow = FreeplayState::curSelected;
    for (bool story : {false, true}) {
        SCOPED_TRACE(story ? "story" : "freeplay");
        PlayState::isStoryMode = story;
        FreeplayState::lastDifficultyName = "Hard";
        FreeplayState::curSelected = 0;   // the tutorial
        PlayState::seenCutscene = story;  // no story dialogue before the countdown
        begin();
        Ref<PauseSubState> menu = pause();
        ASSERT_TRUE(menu);
        choose(menu, "Change Difficulty");
        choose(menu, "Easy");
        step(3);
        // pause() looks for the menu in play->subState, so play must refer to the rebuilt state
        // before the menu is opened again.
        play = current();
        ASSERT_TRUE(play);
        EXPECT_EQ(PlayState::storyDifficulty, 0);
        // Both runs begin with "Hard" as the remembered name; the freeplay run overwrites it and
        // the story run must not.
        EXPECT_EQ(FreeplayState::lastDifficultyName, story ? "Hard" : "Easy");
        if (!story) {
            menu = pause();
            ASSERT_TRUE(menu);
            choose(menu, "Exit to menu");
            step(60);
            Ref<FreeplayState> list = refCast<FreeplayState>(FlxG::game->_state);
            ASSERT_TRUE(list);
            EXPECT_EQ(list->diffText->text, "< EASY >");
            // curDifficulty is an index, so it is turned back into a name to show that the list
            // and its label agree.
            EXPECT_EQ(CoolUtil::difficulties->at(list->curDifficulty), "Easy");
        }
        FlxTransitionableState::skipNextTransIn = true;
        FlxTransitionableState::skipNextTransOut = true;
    }
    PlayState::isStoryMode = false;
    PlayState::seenCutscene = false;
    FreeplayState::lastDifficultyName = oldName;
    FreeplayState::curSelected = oldRow;
}

TEST_F(PauseTest, ControllerModeIgnoresAnEarlyAccept) {
    ClientPrefs::controllerMode = true;
    begin();
    // Opened by a direct call, so that no key is down when the menu's 0.1 s delay begins.
    play->openPauseMenu();
    step();
    Ref<PauseSubState> menu = refCast<PauseSubState>(play->subState);
    ASSERT_TRUE(menu);
    tapKey(FlxKey::ENTER);  // within 0.1 s
    EXPECT_EQ(play->subState, menu);
    // One step, the two frames of the ignored tap and these six make nine frames, 0.15 s, so the
    // next ENTER is past the delay.
    step(6);
    tapKey(FlxKey::ENTER);
    EXPECT_FALSE(play->subState);
}

TEST_F(PauseTest, RestartSongByNameSkipsBothWipes) {
    begin();
    // Cleared first, so that skipping the wipes can come only from the argument true passed to
    // restartSong.
    FlxTransitionableState::skipNextTransIn = false;
    FlxTransitionableState::skipNextTransOut = false;
    PauseSubState::staticClass().getStatic("restartSong")({true});
    EXPECT_TRUE(play->flow.paused);
    // Both tracks are muted at once, so the old song is not heard while the state is being
    // replaced.
    EXPECT_DOUBLE_EQ(FlxG::sound->music->volume, 0);
    EXPECT_DOUBLE_EQ(play->vocals->volume, 0);
    // A single frame is enough because no leaving wipe has to play first; the empty subState below
    // shows that there is no entering one either.
    step();
    Ref<PlayState> again = current();
    ASSERT_TRUE(again);
    EXPECT_NE(again, play);
    EXPECT_FALSE(again->subState);
}

}  // namespace
