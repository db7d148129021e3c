// The end of a song: scores through Highscore, the story playlist, the week's
// end, death, the note-offset wait, the unplayed-note penalty and the
// achievements granted one pop-up at a time.
#include "PlayStateInputFixture.h"

#include "Achievements.h"
#include "FreeplayState.h"
#include "GameOverSubstate.h"
#include "Highscore.h"
#include "MainMenuState.h"
#include "StoryMenuState.h"
#include "WeekData.h"
#include "editors/CharacterEditorState.h"
#include "editors/ChartingState.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/util/FlxSave.h"
#include "openfl/display/BitmapData.h"

#include <filesystem>
#include <unistd.h>

namespace {

// The fixture marks these as unlocked beforehand. An achievement still to be earned would put up a
// pop-up, and endSong would hold back the change of screen until it is gone.
const char* const kEndIds[] = {"week1_nomiss", "week2_nomiss", "week3_nomiss", "week4_nomiss", "week5_nomiss",
                               "week6_nomiss", "week7_nomiss", "ur_bad",       "ur_good",      "hype",
                               "two_keys",     "toastie",      "debugger"};

// Gives each test its own save folder and empty score tables, and swaps the global save,
// achievements and week data for the length of the test, so that results neither depend on earlier
// runs nor leak into later tests.
class PlaySongEndTest : public PlayLaneTest {
protected:
    void SetUp() override {
        PlayLaneTest::SetUp();
        // The process id keeps test programs running at the same time out of each other's folder.
        // The folder is removed first in case an earlier process with the same id left one behind.
        root = (std::filesystem::temp_directory_path() / ("jivvin_end_" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(root);
        // Whether the variable was set is kept apart from its value, so that TearDown can tell an
        // empty value from none and unset it in the second case.
        if (const char* e = std::getenv("JIVVIN_SAVE_DIR")) hadEnv = true, oldEnv = e;
        ::setenv("JIVVIN_SAVE_DIR", root.c_str(), 1);
        oldSave = FlxG::save;
        // Made after the variable points to the new folder, since bind is where the save gets its
        // location. The test can't go on without a bound save, so the check is fatal.
        FlxG::save = make<FlxSave>();
        ASSERT_TRUE(FlxG::save->bind("jivvin", "endtest"));
        Highscore::songScores = newMap<std::string, Dynamic>();
        Highscore::weekScores = newMap<std::string, Dynamic>();
        Highscore::songRating = newMap<std::string, Dynamic>();
        oldAchievements = Achievements::achievementsMap;
        Achievements::achievementsMap = newMap<std::string, bool>();
        // Filled here rather than left empty, so that endSong moves on at once; the pop-up test
        // replaces this map with an empty one.
        for (const char* id : kEndIds) Achievements::achievementsMap->set(id, true);
        oldWeeks = WeekData::weeksList;
        oldCompleted = StoryMenuState::weekCompleted;
        StoryMenuState::weekCompleted = newMap<std::string, bool>();
    }
    void TearDown() override {
        // The base class cleans up first, while the test's save and maps are still in place; only
        // then do the old ones return. The folder goes last, when FlxG::save no longer refers to
        // the test's save.
        PlayLaneTest::TearDown();
        FlxG::save = oldSave;
        Achievements::achievementsMap = oldAchievements;
        WeekData::weeksList = oldWeeks;
        StoryMenuState::weekCompleted = oldCompleted;
        if (hadEnv) ::setenv("JIVVIN_SAVE_DIR", oldEnv.c_str(), 1);
        else ::unsetenv("JIVVIN_SAVE_DIR");
        std::filesystem::remove_all(root);
    }
    template <class S>
    static bool now() {
        // False without a game, so it can be asked at any time. The cast also accepts types
        // derived from S.
        return FlxG::game && refCast<S>(FlxG::game->_state);
    }
    // Matches any part of a traced line, so the tests don't depend on the full wording.
    bool traced(const std::string& part) const {
        for (const auto& t : traces)
            if (t.find(part) != std::string::npos) return true;
        return false;
    }
    std::string root, oldEnv;
    bool hadEnv = false;
    Ref<FlxSave> oldSave;
    Map<std::string, bool> oldAchievements, oldCompleted;
    Array<std::string> oldWeeks;
};

TEST_F(PlaySongEndTest, FreeplayStoresTheScoreAndReturnsToTheList) {
    begin();
    play->score.songScore = 1234;
    play->score.ratingPercent = 0.75;
    play->endSong();
    EXPECT_TRUE(play->flow.endingSong);
    EXPECT_TRUE(play->flow.transitioning);
    EXPECT_EQ(Highscore::getScore("tutorial", PlayState::storyDifficulty), 1234);
    EXPECT_DOUBLE_EQ(Highscore::getRating("tutorial", PlayState::storyDifficulty), 0.75);
    // The change of screen takes place during the game's steps and not inside endSong, so the new
    // state is only looked for after a few of them.
    step(3);
    EXPECT_TRUE(now<FreeplayState>());

    // A chart without validScore is never scored.
    PlayState::SONG.set("validScore", false);
    // Emptied so that the 0 below can't be hidden by the 1234 stored in the first half.
    Highscore::songScores = newMap<std::string, Dynamic>();
    begin();
    // Set again after begin(), so that the flag is off when endSong reads it whatever chart
    // begin() has put in place.
    PlayState::SONG.set("validScore", false);
    play->score.songScore = 99;
    play->endSong();
    EXPECT_EQ(Highscore::getScore("tutorial", PlayState::storyDifficulty), 0);
}

// In the last ten seconds of a freeplay song the list's images start decoding
// for the way back; a story or charting song goes elsewhere.
TEST_F(PlaySongEndTest, TheListsImagesDecodeAheadNearTheEndOfAFreeplaySong) {
    begin();
    play->endSong();
    step(3);
    ASSERT_TRUE(now<FreeplayState>());  // the list has been seen once
    struct Case {
        bool story, charting, decodes;
    };
    // The first row is a freeplay song; the other two each turn on one of the flags that must stop
    // the decoding.
    for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(std::to_string(c.story) + std::to_string(c.charting));
        begin();
        PlayState::isStoryMode = c.story;
        PlayState::chartingMode = c.charting;
        // With 10100 ms left, one step of about 17 ms still leaves more than 10000, so nothing may
        // start yet. The second seek, to 9900 ms left, is inside the last ten seconds.
        play->setSongTime(play->progress.songLength - 10100);
        step();
        EXPECT_EQ(openfl::BitmapData::decodedAheadCount(), 0);
        play->setSongTime(play->progress.songLength - 9900);
        step();
        EXPECT_EQ(openfl::BitmapData::decodedAheadCount() > 0, c.decodes);
        PlayState::isStoryMode = PlayState::chartingMode = false;
        // Empties the images decoded by this row, otherwise the next row's first check for 0 would
        // fail.
        openfl::BitmapData::dropDecodedAhead();
    }
}

// The chart editor key pauses play, sets charting mode and opens the editor.
TEST_F(PlaySongEndTest, ChartEditorKeyOpensTheEditorInChartingMode) {
    begin();
    // Without the wipes in and out, the three steps further down are enough to reach the editor.
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    // The key is held for exactly one step, so the play state sees a single press; releasing it
    // keeps it from acting on the next screen.
    InputInjector::keyDown(FlxKey::SEVEN);
    step();
    InputInjector::keyUp(FlxKey::SEVEN);
    EXPECT_TRUE(play->flow.paused);
    EXPECT_TRUE(PlayState::chartingMode);
    EXPECT_FALSE(play->persistentUpdate);
    step(3);
    EXPECT_TRUE(now<ChartingState>());
}

// The character editor key pauses play and opens the editor on the opponent,
// whose Escape comes back to a new play state.
TEST_F(PlaySongEndTest, CharacterEditorKeyOpensTheEditorOnTheOpponent) {
    begin();
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    InputInjector::keyDown(FlxKey::EIGHT);
    step();
    InputInjector::keyUp(FlxKey::EIGHT);
    EXPECT_TRUE(play->flow.paused);
    EXPECT_FALSE(play->persistentUpdate);
    // Unlike the chart editor key, this one must leave charting mode off.
    EXPECT_FALSE(PlayState::chartingMode);
    step(3);
    auto* editor = dynamic_cast<CharacterEditorState*>(FlxG::state.get());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->daAnim, PlayState::SONG.get("player2").asString());
    // This flag sends Escape back to play. It is checked before the key is pressed, so a wrong
    // flag shows up apart from a wrong change of screen.
    EXPECT_TRUE(editor->goToPlayState);
    // Asked for again because this is a second change of screen after the one into the editor.
    FlxTransitionableState::skipNextTransIn = true;
    InputInjector::keyDown(FlxKey::ESCAPE);
    step();
    InputInjector::keyUp(FlxKey::ESCAPE);
    step(3);
    EXPECT_TRUE(now<PlayState>());
}

TEST_F(PlaySongEndTest, StoryPlaylistAdvancesWithTheCampaignTotals) {
    PlayState::isStoryMode = true;
    PlayState::seenCutscene = true;
    // The first entry is the song being played. endSong removes it and goes on with what is left,
    // so two entries make one next song.
    PlayState::storyPlaylist = newArray<std::string>({"tutorial", "tutorial"});
    PlayState::campaignScore = 100;
    PlayState::campaignMisses = 2;
    begin();
    play->score.songScore = 50;
    play->score.songMisses = 1;
    play->cams.camFollow->set(321, 654);
    play->endSong();
    // The song's own figures are added to the running totals: 100 + 50 = 150 points and 2 + 1 = 3
    // misses.
    EXPECT_EQ(PlayState::campaignScore, 150);
    EXPECT_EQ(PlayState::campaignMisses, 3);
    ASSERT_EQ(PlayState::storyPlaylist->length(), 1);
    ASSERT_TRUE(PlayState::prevCamFollow);
    // The camera point is carried over to the next song so that the view doesn't jump. It must be
    // a copy, because the original belongs to the screen that is about to go.
    EXPECT_NE(PlayState::prevCamFollow.get(), play->cams.camFollow.get());  // a copy
    EXPECT_DOUBLE_EQ(PlayState::prevCamFollow->x, 321);
    EXPECT_DOUBLE_EQ(PlayState::prevCamFollow->y, 654);
    EXPECT_TRUE(traced("LOADING NEXT SONG"));
    step(3);
    auto next = refCast<PlayState>(FlxG::game->_state);
    ASSERT_TRUE(next);
    EXPECT_NE(next.get(), play.get());
    EXPECT_EQ(PlayState::instance.get(), next.get());
    // The one reference left is the test's own. A higher count would mean that something still
    // keeps the whole finished screen in memory.
    EXPECT_EQ(play->refCount(), 1) << "the finished song's screen is still held";
}

TEST_F(PlaySongEndTest, EggnogBlacksOutBeforeTheNextStorySong) {
    PlayState::isStoryMode = true;
    PlayState::seenCutscene = true;
    PlayState::storyPlaylist = newArray<std::string>({"eggnog", "tutorial"});
    begin();
    // Only the name in the loaded chart is changed, after begin(), as the blackout depends on the
    // song that is ending.
    PlayState::SONG.set("song", "Eggnog");
    play->endSong();
    EXPECT_FALSE(play->cams.camHUD->visible);
    bool covered = false;  // a black sprite three screens wide
    // The cover has no name to look it up by, so it is found by its width among the members.
    for (const auto& b : play->members->items)
        if (auto s = refCast<FlxSprite>(b)) covered = covered || s->width == FlxG::width * 3;
    EXPECT_TRUE(covered);
    step(60);  // 1 s: still here
    EXPECT_TRUE(now<PlayState>());
    EXPECT_EQ(FlxG::game->_state.get(), play.get());
    // Up to 120 further steps, 2 s more, so the change has to come between 1 and 3 s after the
    // end. Comparing with play is needed because the next screen is a play state too.
    for (int i = 0; i < 120 && FlxG::game->_state.get() == play.get(); ++i) step();
    EXPECT_NE(FlxG::game->_state.get(), play.get());
    EXPECT_TRUE(now<PlayState>());
    // One more step lets the change finish before the references to the old screen are counted.
    step();
    EXPECT_EQ(play->refCount(), 1) << "the finished song's screen is still held";
}

TEST_F(PlaySongEndTest, AMissingNextChartEndsTheWeekOnTheStoryMenu) {
    PlayState::isStoryMode = true;
    PlayState::seenCutscene = true;
    // The second name has no chart. The failure is traced with the name, the playlist is emptied,
    // and the player lands on the story menu instead of being stuck on the finished song.
    PlayState::storyPlaylist = newArray<std::string>({"tutorial", "no-such-song"});
    begin();
    play->endSong();
    EXPECT_TRUE(traced("no-such-song"));
    EXPECT_TRUE(PlayState::storyPlaylist->empty());
    EXPECT_TRUE(play->flow.transitioning);
    step(3);
    EXPECT_TRUE(now<StoryMenuState>());
}

TEST_F(PlaySongEndTest, WeekEndStoresCompletionUnlessPracticeOrBotplay) {
    struct Case {
        const char* setting;  // gameplay setting switched on, or none
        bool recorded;
    } cases[] = {{nullptr, true}, {"practice", false}, {"botplay", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "none");
        // Clears the gameplay setting of the previous row, which would otherwise still be on.
        ClientPrefs::resetToDefaults();
        if (c.setting) setting(c.setting, true);
        StoryMenuState::weekCompleted = newMap<std::string, bool>();
        Highscore::weekScores = newMap<std::string, Dynamic>();
        // The value in the save is cleared along with the maps in memory, because the last checks
        // of a row ask whether this week end wrote it.
        FlxG::save->data.set("weekCompleted", Dynamic());
        WeekData::weeksList = newArray<std::string>({"tutorial"});
        PlayState::storyWeek = 0;
        PlayState::isStoryMode = true;
        PlayState::seenCutscene = true;
        PlayState::storyPlaylist = newArray<std::string>({"tutorial"});
        PlayState::campaignScore = 400;
        PlayState::changedDifficulty = true;
        begin();
        play->score.songScore = 100;
        // Bot play is switched off in the running game, so in the botplay row it is the gameplay
        // setting alone that must keep the week from being recorded.
        play->changers.cpuControlled = false;
        play->endSong();
        EXPECT_TRUE(PlayState::storyPlaylist->empty());
        EXPECT_FALSE(PlayState::changedDifficulty);
        EXPECT_EQ(StoryMenuState::weekCompleted->exists("tutorial"), c.recorded);
        // A recorded week stores 400 from the earlier songs plus 100 from this one, 500 in all.
        // The other rows store nothing, which reads as 0.
        EXPECT_EQ(Highscore::getWeekScore("tutorial", PlayState::storyDifficulty), c.recorded ? 500 : 0);
        EXPECT_EQ(!FlxG::save->data.get("weekCompleted").isNull(), c.recorded);
        for (int i = 0; i < 120 && now<PlayState>(); ++i) step();  // a wipe may run first
        EXPECT_TRUE(now<MainMenuState>());
    }
}

TEST_F(PlaySongEndTest, AFailedSaveAtTheWeekEndIsTraced) {
    WeekData::weeksList = newArray<std::string>({"tutorial"});
    PlayState::storyWeek = 0;
    PlayState::isStoryMode = true;
    PlayState::seenCutscene = true;
    PlayState::storyPlaylist = newArray<std::string>({"tutorial"});
    begin();
    // Swapped in after begin(), so that only the writes at the end of the song fail. The week
    // still counts as completed for this session, and each of the two failed writes gets its own
    // trace.
    FlxG::save = make<FlxSave>();  // never bound: every flush fails
    play->endSong();
    EXPECT_TRUE(traced("Could not write the completed weeks"));
    EXPECT_TRUE(traced("Could not write the scores"));
    EXPECT_TRUE(StoryMenuState::weekCompleted->exists("tutorial"));  // kept in memory
}

TEST_F(PlaySongEndTest, DeathOpensTheGameOverOverlayOnce) {
    begin();
    // The same zero health is tried twice: practice mode ignores it, and the next step with
    // practice mode off ends the game.
    play->changers.practiceMode = true;
    play->health = 0;
    step();
    EXPECT_FALSE(play->flow.isDead);

    play->changers.practiceMode = false;
    step();
    EXPECT_TRUE(play->flow.isDead);
    EXPECT_TRUE(play->flow.paused);
    EXPECT_EQ(PlayState::deathCounter, 1);
    EXPECT_TRUE(refCast<Character>(play->singers.boyfriend)->stunned);
    EXPECT_FALSE(play->persistentUpdate);
    EXPECT_TRUE(refCast<GameOverSubstate>(play->subState));
    // Once dead, a further check reports false and leaves the death counter at 1, so the overlay
    // isn't opened again and the death isn't counted twice.
    EXPECT_FALSE(play->doDeathCheck(false));
    EXPECT_EQ(PlayState::deathCounter, 1);
}

TEST_F(PlaySongEndTest, AMissWithInstakillKillsAtFullHealth) {
    // With ghost tapping off, a key press with no note to hit counts as a miss, so a single tap is
    // enough to set off the instant kill.
    ClientPrefs::ghostTapping = false;
    begin();
    play->changers.instakillOnMiss = true;
    play->health = 2;
    tap(1);
    EXPECT_TRUE(play->flow.isDead);
}

TEST_F(PlaySongEndTest, NoteOffsetDelaysTheEndWhileTheAudioIsSilent) {
    begin();
    // An offset of 250 ms lies between the two checks: 12 steps are 200 ms, and 6 more make 300
    // ms. The sound is muted at once, while the end itself waits.
    ClientPrefs::noteOffset = 250;
    play->finishSong();
    EXPECT_FALSE(play->flow.endingSong);
    EXPECT_DOUBLE_EQ(FlxG::sound->music->volume, 0);
    EXPECT_DOUBLE_EQ(play->vocals->volume, 0);
    step(12);  // 0.2 s
    EXPECT_FALSE(play->flow.endingSong);
    step(6);
    EXPECT_TRUE(play->flow.endingSong);

    begin();
    play->finishSong(true);  // the pause overlay skips the wait
    EXPECT_TRUE(play->flow.endingSong);
}

TEST_F(PlaySongEndTest, UnplayedNotesCanKillAtTheEnd) {
    begin();
    play->progress.songLength = 100000;
    play->lanes.unspawnNotes->push(make<Note>(1000, 0));
    // Only the first note costs health. This one stands exactly on the limit, the song length less
    // the hit window, where the player could still have been about to play it.
    play->lanes.unspawnNotes->push(make<Note>(100000 - Conductor::safeZoneOffset, 1));  // at the edge: free
    // One unplayed note costs 0.05, so 0.06 leaves 0.01 and the song ends normally. With 0.05 in
    // the second half nothing is left: the player dies and endSong stops before endingSong is set.
    play->health = 0.06;
    play->endSong();
    EXPECT_NEAR(play->health, 0.01, 1e-9);
    EXPECT_TRUE(play->flow.endingSong);
    begin();
    play->progress.songLength = 100000;
    play->lanes.unspawnNotes->push(make<Note>(1000, 0));
    play->health = 0.05;
    play->endSong();
    EXPECT_TRUE(play->flow.isDead);
    EXPECT_FALSE(play->flow.endingSong);
}

TEST_F(PlaySongEndTest, AchievementsPopUpOneAfterAnother) {
    // Replaces the fixture's unlocked set, so that the three conditions set up below can each earn
    // something.
    Achievements::achievementsMap = newMap<std::string, bool>();
    begin();
    play->score.ratingPercent = 0.1;       // ur_bad
    play->singers.boyfriendIdled = false;  // hype
    (*play->keys.keysPressed)[0] = true;   // one lane: two_keys
    play->endSong();
    ASSERT_TRUE(play->achievementObj);
    EXPECT_FALSE(play->flow.transitioning);
    EXPECT_TRUE(Achievements::isAchievementUnlocked("ur_bad"));
    // The second one is already earned but not yet given. Each is unlocked only when its turn
    // comes, after the pop-up before it has gone.
    EXPECT_FALSE(Achievements::isAchievementUnlocked("hype"));
    // Three pop-ups of 3.5 s take 10.5 s; the limit of 720 steps is 12 s, so the loop ends even if
    // the change of screen never comes.
    for (int i = 0; i < 60 * 12 && !play->flow.transitioning; ++i) step();  // three pop-ups of 3.5 s
    EXPECT_TRUE(play->flow.transitioning);
    // The traces show the order in which they were given, which the unlocked map can't. The text
    // before the id is 19 characters long, so the id starts at offset 19 from the match.
    std::vector<std::string> given;
    for (const auto& t : traces)
        if (size_t at = t.find("Giving achievement "); at != std::string::npos) given.push_back(t.substr(at + 19));
    EXPECT_EQ(given, (std::vector<std::string>{"ur_bad", "hype", "two_keys"}));

    // Bot play earns nothing.
    Achievements::achievementsMap = newMap<std::string, bool>();
    begin();
    play->changers.cpuControlled = true;
    play->endSong();
    EXPECT_FALSE(play->achievementObj);
    EXPECT_TRUE(play->flow.transitioning);
}

}  // namespace
