// The road a player takes with the keyboard alone, from a fresh start: the
// flashing-lights warning and the splash, the main menu, the quick week start
// into a story song and, after losing it, the story menu; a week chosen with
// its difficulty and played song by song; the story menu again with the week's
// score; then the freeplay list, its preview and difficulty, one song played
// and its score shown. Songs are played by injected lane keys at the notes'
// times, at a fixed 60 steps a second, headless.
#include "ClientPrefs.h"
#include "Conductor.h"
#include "Discord.h"
#include "FlashingState.h"
#include "FreeplayState.h"
#include "GameOverSubstate.h"
#include "Highscore.h"
#include "Main.h"
#include "MainMenuState.h"
#include "Note.h"
#include "OpenState.h"
#include "PlayGameState.h"
#include "PlayState.h"
#include "PlayerSettings.h"
#include "SessionReset.h"
#include "StoryMenuState.h"
#include "WeekData.h"

#include "audio/Mixer.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/util/FlxSave.h"
#include "openfl/Lib.h"
#include "platform/InputInjector.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace {

class WholeRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/jivvin-road-XXXXXX";
        saves_ = ::mkdtemp(tmpl);
        if (const char* old = std::getenv("JIVVIN_SAVE_DIR")) oldSaves_ = old;
        ::setenv("JIVVIN_SAVE_DIR", saves_.c_str(), 1);
        Mixer::get().useSteppedClock();
        FlashingState::leftState = false;
        ClientPrefs::resetToDefaults();
        PlayerSettings::reset();
        FlxG::keys->reset();
        StoryMenuState::weekCompleted = newMap<std::string, bool>();
        StoryMenuState::curWeek = 0;
        StoryMenuState::lastDifficultyName = "";
        FreeplayState::curSelected = 0;
        FreeplayState::lastDifficultyName = "";
        MainMenuState::curSelected = 0;
        PlayGameState::curWeek = 0;
        window_ = platform::Window::open(1280, 720, true);
        prevSink_ = setTraceSink([](const std::string&) {});
    }
    void TearDown() override {
        setTraceSink(prevSink_);
        if (FlxG::game && FlxG::game->_state) FlxG::game->_state->destroy();
        FlxG::game = nullptr;
        FlxG::state = nullptr;
        FreeplayState::destroyFreeplayVocals();
        if (FlxG::sound->music) {
            FlxG::sound->music->stop();
            FlxG::sound->music = nullptr;
        }
        FlxG::sound->destroy(true);
        Main::fpsVar = nullptr;
        openfl::Lib::current()->removeChildren();
        DiscordClient::shutdown();
        DiscordClient::isInitialized = false;
        FlashingState::leftState = false;
        ClientPrefs::resetToDefaults();
        PlayerSettings::reset();
        gametest::resetPlaySession();
        window_.reset();
        Mixer::get().restart("dummy");
        if (oldSaves_.empty()) ::unsetenv("JIVVIN_SAVE_DIR");
        else ::setenv("JIVVIN_SAVE_DIR", oldSaves_.c_str(), 1);
        std::filesystem::remove_all(saves_);
    }

    static void step(int frames = 1) {
        FlxG::game->renderer = nullptr;
        for (int i = 0; i < frames; ++i) FlxG::game->step(1.0 / 60);
    }
    static void press(int key) {
        InputInjector::keyDown(key);
        step();
        InputInjector::keyUp(key);
        step();
    }
    template <class S>
    static S* now() {
        return dynamic_cast<S*>(FlxG::state.get());
    }
    template <class S>
    static bool waitFor(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !now<S>(); ++i) step();
        return now<S>() != nullptr;
    }
    static std::string screen() { return FlxG::state ? FlxG::state->getClass()->path() : "none"; }

    // Plays the running song to its end with the lane keys (or lets it be
    // lost when `hit` is false); returns the song's name. Dialogue before the
    // song is skipped with SPACE.
    std::string playSong(bool hit) {
        Ref<PlayState> play(now<PlayState>());
        EXPECT_TRUE(play) << screen();
        if (!play) return "";
        std::string name = PlayState::SONG.get("song").asString();
        songsPlayed.push_back(name);
        static const int lanes[4] = {FlxKey::LEFT, FlxKey::DOWN, FlxKey::UP, FlxKey::RIGHT};
        std::map<int, double> releaseAt;
        std::map<int, bool> down;
        for (int frame = 0; frame < 60 * 240 && FlxG::state.get() == play.get(); ++frame) {
            if (play->subState && dynamic_cast<GameOverSubstate*>(play->subState.get())) break;
            if (play->flow.startingSong && !play->countdown.startedCountdown && frame % 30 == 0) {
                InputInjector::keyDown(FlxKey::SPACE);
                step();
                InputInjector::keyUp(FlxKey::SPACE);
            }
            if (hit) {
                double pos = Conductor::songPosition;
                for (auto& [lane, at] : releaseAt)
                    if (down[lane] && pos >= at) {
                        InputInjector::keyUp(lanes[lane]);
                        down[lane] = false;
                    }
                auto tryHit = [&](const Ref<Note>& n) {
                    if (!n || !n->mustPress || n->isSustainNote || n->wasGoodHit || !n->canBeHit || n->tooLate) return;
                    if (pos < n->strumTime || n->noteData < 0 || n->noteData > 3) return;
                    int lane = n->noteData;
                    if (down[lane]) InputInjector::keyUp(lanes[lane]);
                    InputInjector::keyDown(lanes[lane]);
                    down[lane] = true;
                    releaseAt[lane] = n->strumTime + n->sustainLength + 2 * Conductor::stepCrochet;
                };
                if (play->lanes.notes)
                    for (const auto& b : play->lanes.notes->members->items)
                        if (b) tryHit(Ref<Note>(static_cast<Note*>(b.get())));
            }
            step();
        }
        for (int lane = 0; lane < 4; ++lane)
            if (down[lane]) InputInjector::keyUp(lanes[lane]);
        return name;
    }
    // Loses the running story song and leaves the game-over screen with BACK.
    bool loseAndLeave() {
        playSong(false);
        Ref<PlayState> play(now<PlayState>());
        if (!play || !dynamic_cast<GameOverSubstate*>(play->subState.get())) return false;
        songsPlayed.pop_back();  // not played through
        step(30);
        press(FlxKey::ESCAPE);
        return waitFor<StoryMenuState>(3);
    }

    std::vector<std::string> songsPlayed;
    std::string saves_, oldSaves_;
    std::unique_ptr<platform::Window> window_;
    TraceSink prevSink_;
};

TEST_F(WholeRoadTest, FromAFreshStartThroughTheMenusAndSongs) {
    ASSERT_TRUE(window_);
    Main::main();
    ASSERT_TRUE(FlxG::game);
    step(3);

    // The warning: accept turns flashing lights off; then the splash, and the main menu.
    ASSERT_EQ(screen(), "FlashingState");
    press(FlxKey::ENTER);
    ASSERT_TRUE(waitFor<OpenState>(3));
    ASSERT_TRUE(waitFor<MainMenuState>(15));
    EXPECT_FALSE(ClientPrefs::flashing);
    step(60);

    // Through the main menu to "gameplay": the quick start plays week 0 in story mode.
    press(FlxKey::DOWN);
    press(FlxKey::DOWN);
    press(FlxKey::UP);
    press(FlxKey::UP);
    EXPECT_EQ(MainMenuState::curSelected, 0);
    press(FlxKey::ENTER);
    ASSERT_TRUE(waitFor<PlayState>(4)) << screen();
    EXPECT_TRUE(PlayState::isStoryMode);
    EXPECT_EQ(PlayState::SONG.get("song").asString(), "Tutorial");

    // Lost without a key: the game-over screen; BACK opens the story menu.
    ASSERT_TRUE(loseAndLeave()) << screen();
    step(60);

    // The story menu: week1 on Normal, played song by song.
    press(FlxKey::DOWN);
    ASSERT_EQ(StoryMenuState::curWeek, 1);
    press(FlxKey::LEFT);
    EXPECT_EQ(StoryMenuState::lastDifficultyName, "Normal");
    press(FlxKey::ENTER);
    ASSERT_TRUE(waitFor<PlayState>(4)) << screen();
    for (int song = 0; song < 3; ++song) {
        playSong(true);
        if (song < 2) {
            ASSERT_TRUE(waitFor<PlayState>(4)) << "after song " << song << ": " << screen();
        }
    }
    EXPECT_EQ(songsPlayed, (std::vector<std::string>{"Bopeebo", "Fresh", "Dad Battle"}));
    // The week ends on the main menu with its score and completion stored.
    ASSERT_TRUE(waitFor<MainMenuState>(4)) << screen();
    int weekScore = Highscore::getWeekScore("week1", 1);
    EXPECT_GT(weekScore, 0);
    EXPECT_TRUE(StoryMenuState::weekCompleted->get("week1"));
    ASSERT_TRUE(FlxG::save->data.get("weekCompleted").isObject());
    EXPECT_GT(Highscore::getScore("bopeebo", 1), 0);

    // Back to the story menu (gameplay, lost, BACK): week1 and Normal again, with the week's score.
    step(60);
    press(FlxKey::ENTER);
    ASSERT_TRUE(waitFor<PlayState>(4)) << screen();
    ASSERT_TRUE(loseAndLeave()) << screen();
    auto story = Ref<StoryMenuState>(now<StoryMenuState>());
    EXPECT_EQ(StoryMenuState::curWeek, 1);
    EXPECT_EQ(story->curDifficulty, 1);
    EXPECT_EQ(story->intendedScore, weekScore);
    step(60);
    EXPECT_EQ(story->scoreText->text, "WEEK SCORE:" + std::to_string(weekScore));

    // Freeplay: hear the preview, change the difficulty, play a song, see its score.
    press(FlxKey::ESCAPE);
    ASSERT_TRUE(waitFor<MainMenuState>(3)) << screen();
    step(60);
    press(FlxKey::DOWN);
    press(FlxKey::ENTER);
    ASSERT_TRUE(waitFor<FreeplayState>(3)) << screen();
    step(60);
    auto list = Ref<FreeplayState>(now<FreeplayState>());
    ASSERT_EQ(list->songs->at(FreeplayState::curSelected)->songName, "Tutorial");
    press(FlxKey::SPACE);
    ASSERT_TRUE(FreeplayState::vocals);
    EXPECT_TRUE(FlxG::sound->music->get_playing());
    press(FlxKey::RIGHT);  // Hard -> Easy
    EXPECT_EQ(FreeplayState::lastDifficultyName, "Easy");
    press(FlxKey::ENTER);
    ASSERT_TRUE(waitFor<PlayState>(3)) << screen();
    EXPECT_FALSE(PlayState::isStoryMode);
    EXPECT_EQ(playSong(true), "Tutorial");
    ASSERT_TRUE(waitFor<FreeplayState>(4)) << screen();
    list = Ref<FreeplayState>(now<FreeplayState>());
    int score = Highscore::getScore("tutorial", 0);
    EXPECT_GT(score, 0);
    EXPECT_EQ(list->intendedScore, score);
    step(60);
    EXPECT_EQ(list->scoreText->text.rfind("PERSONAL BEST: " + std::to_string(score) + " (", 0), 0u)
        << list->scoreText->text;
}

}  // namespace
