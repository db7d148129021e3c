// The death screen over a played song: the dead character, the camera glide,
// the loop music, retry and leave, the tank stage's voice line, and that
// leaving early never lets the retry timer or fade run against a dead screen.
#include "PlayStateInputFixture.h"

#include "FreeplayState.h"
#include "GameOverSubstate.h"
#include "StoryMenuState.h"
#include "flixel/input/keyboard/FlxKey.h"

#include <filesystem>
#include <unistd.h>

namespace {

class GameOverTest : public PlayLaneTest {
protected:
    void SetUp() override {
        PlayLaneTest::SetUp();
        Paths::setCurrentLevel("shared");  // as the hand-over into a song sets it
        GameOverSubstate::resetVariables();
        GameOverSubstate::instance = nullptr;
    }
    void TearDown() override {
        GameOverSubstate::instance = nullptr;
        GameOverSubstate::resetVariables();
        PlayLaneTest::TearDown();
        Paths::currentModDirectory = "";
        Paths::currentLevel = nullptr;
        if (!modDir.empty()) std::filesystem::remove_all(modDir);
    }
    // Starts the song, runs out of health and returns the open screen.
    // `atDeath` runs once the song plays (after create reset the death names).
    Ref<GameOverSubstate> die(std::function<void(PlayState&)> before = {}, std::function<void()> atDeath = {}) {
        begin(false, before);
        if (atDeath) atDeath();
        play->health = 0;
        step();
        return refCast<GameOverSubstate>(play->subState);
    }
    static void press(int key) {
        InputInjector::keyDown(key);
        step();
        InputInjector::keyUp(key);
    }
    static std::string anim(const Ref<GameOverSubstate>& go) {
        auto* a = go->boyfriend->animation->curAnim.get();
        return a ? a->name : "";
    }
    // Runs frames until the death animation has finished (and the loop starts).
    static void untilLoop(const Ref<GameOverSubstate>& go) {
        for (int i = 0; i < 600 && anim(go) == "firstDeath"; ++i) step();
    }
    template <class S>
    static bool now() {
        return FlxG::game && refCast<S>(FlxG::game->_state);
    }
    static bool musicIs(const char* name) {
        return FlxG::sound->music && FlxG::sound->music->_sound == Paths::music(name);
    }
    std::string modDir;
};

TEST_F(GameOverTest, DyingGlidesTheCameraLoopsTheMusicAndRetries) {
    Ref<GameOverSubstate> go = die();
    ASSERT_TRUE(go);
    EXPECT_EQ(GameOverSubstate::instance, go);
    EXPECT_TRUE(play->flow.isDead);
    EXPECT_EQ(Conductor::bpm, 100);
    EXPECT_EQ(Conductor::songPosition, 0);
    EXPECT_EQ(go->boyfriend->curCharacter, "bf-dead");
    EXPECT_EQ(anim(go), "firstDeath");
    EXPECT_FALSE(FlxG::camera->target);
    // The view rests where it was reset to: its centre.
    EXPECT_DOUBLE_EQ(go->camFollowPos->x, FlxG::camera->width * 0.5);
    EXPECT_DOUBLE_EQ(go->camFollowPos->y, FlxG::camera->height * 0.5);

    // The follow starts on the first frame at or past frame 12, once.
    int frames = 0;
    while (!go->isFollowingAlready && frames++ < 120) {
        EXPECT_LT(go->boyfriend->animation->curAnim->curFrame, 12);
        step();
    }
    ASSERT_TRUE(go->isFollowingAlready);
    EXPECT_GE(go->boyfriend->animation->curAnim->curFrame, 12);
    EXPECT_EQ(FlxG::camera->target, go->camFollowPos);

    // Each frame of 1/60 s covers 1 % of the distance left.
    double x0 = go->camFollowPos->x, y0 = go->camFollowPos->y;
    step();
    EXPECT_NEAR(go->camFollowPos->x, x0 + (go->camFollow->x - x0) * 0.01, 1e-9);
    EXPECT_NEAR(go->camFollowPos->y, y0 + (go->camFollow->y - y0) * 0.01, 1e-9);

    EXPECT_FALSE(musicIs("gameOver"));
    untilLoop(go);
    EXPECT_TRUE(go->boyfriend->startedDeath);
    EXPECT_EQ(anim(go), "deathLoop");
    ASSERT_TRUE(musicIs("gameOver"));
    EXPECT_TRUE(FlxG::sound->music->get_playing());
    EXPECT_TRUE(FlxG::sound->music->looped);
    EXPECT_DOUBLE_EQ(FlxG::sound->music->volume, 1);
    EXPECT_FALSE(go->playingDeathSound);  // only the tank stage sets it
    step(30);
    EXPECT_NEAR(Conductor::songPosition, FlxG::sound->music->get_time(), 1e-6);

    // ACCEPT starts the retry; a second ACCEPT and BACK change nothing.
    press(FlxKey::ENTER);
    EXPECT_TRUE(go->isEnding);
    EXPECT_EQ(anim(go), "deathConfirm");
    EXPECT_FALSE(FlxG::sound->music->get_playing());
    step(10);
    int frameBefore = go->boyfriend->animation->curAnim->curFrame;
    press(FlxKey::ENTER);
    EXPECT_GE(go->boyfriend->animation->curAnim->curFrame, frameBefore);  // not replayed
    press(FlxKey::ESCAPE);
    step(2);
    ASSERT_TRUE(now<PlayState>());
    EXPECT_EQ(FlxG::game->_state, play);
    EXPECT_EQ(PlayState::deathCounter, 1);

    // 0.7 s after ACCEPT the view fades to black for 2 s, then the song starts again.
    step(30);
    EXPECT_TRUE(FlxG::camera->fadeActive());
    step(60);
    EXPECT_EQ(FlxG::game->_state, play);
    step(70);
    ASSERT_TRUE(now<PlayState>());
    Ref<PlayState> again = refCast<PlayState>(FlxG::game->_state);
    EXPECT_NE(again, play);
    EXPECT_TRUE(play->destroyed);
    EXPECT_TRUE(go->destroyed);
    EXPECT_FALSE(again->flow.isDead);
    for (int i = 0; i < 600 && again->flow.startingSong; ++i) step();
    EXPECT_FALSE(again->flow.startingSong);
    EXPECT_TRUE(FlxG::sound->music->get_playing());
}

TEST_F(GameOverTest, BackLeavesToTheMenuOfTheRun) {
    struct Case {
        bool story;
        bool toStoryMenu;
    };
    for (Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.story ? "story" : "freeplay");
        PlayState::isStoryMode = c.story;
        PlayState::seenCutscene = true;
        PlayState::chartingMode = true;
        Ref<GameOverSubstate> go = die();
        ASSERT_TRUE(go);
        step(5);  // still dying: BACK works in any phase
        press(FlxKey::ESCAPE);
        EXPECT_EQ(PlayState::deathCounter, 0);
        EXPECT_FALSE(PlayState::seenCutscene);
        EXPECT_FALSE(PlayState::chartingMode);
        EXPECT_TRUE(musicIs("freakyMenu"));
        EXPECT_TRUE(FlxG::sound->music->looped);
        step(60);  // through the leaving wipe
        EXPECT_EQ(now<StoryMenuState>(), c.toStoryMenu);
        EXPECT_EQ(now<FreeplayState>(), !c.toStoryMenu);
        EXPECT_TRUE(go->destroyed);
        PlayState::isStoryMode = false;
    }
}

TEST_F(GameOverTest, LeavingDuringTheRetryRunsNothingAfterwards) {
    // Away before the timer fires, and away while the fade runs.
    for (int framesAfterAccept : {10, 60}) {
        SCOPED_TRACE(framesAfterAccept);
        Ref<GameOverSubstate> go = die();
        ASSERT_TRUE(go);
        press(FlxKey::ENTER);
        step(framesAfterAccept);
        EXPECT_EQ(FlxG::camera->fadeActive(), framesAfterAccept > 42);
        FlxG::switchState(make<FreeplayState>());
        step(3 * 60);
        EXPECT_TRUE(now<FreeplayState>()) << "a retry rebuilt the play state after the switch";
        EXPECT_TRUE(go->destroyed);
    }
}

TEST_F(GameOverTest, DestroyingTheScreenStopsItsRetryFade) {
    Ref<GameOverSubstate> go = die();
    ASSERT_TRUE(go);
    press(FlxKey::ENTER);
    step(50);
    Ref<FlxCamera> cam = FlxG::camera;
    ASSERT_TRUE(cam->fadeActive());
    go->destroy();
    EXPECT_FALSE(cam->fadeActive());
    step(3 * 60);
    EXPECT_EQ(FlxG::game->_state, play);
}

TEST_F(GameOverTest, ACharacterWithoutADeathAnimationStillAnswersTheKeys) {
    Ref<GameOverSubstate> go = die({}, [] { GameOverSubstate::characterName = "bf"; });  // no "firstDeath"
    ASSERT_TRUE(go);
    step(200);
    EXPECT_FALSE(go->isFollowingAlready);
    EXPECT_FALSE(musicIs("gameOver"));
    press(FlxKey::ENTER);
    EXPECT_TRUE(go->isEnding);
    step(3 * 60);
    EXPECT_NE(FlxG::game->_state, play);
    EXPECT_TRUE(now<PlayState>());
}

TEST_F(GameOverTest, TankStageLoopsQuietlyUnderTheVoiceLine) {
    auto tank = [](PlayState&) { PlayState::SONG.set("stage", "tank"); };
    {
        SCOPED_TRACE("a missing voice line: the loop comes back to full at once");
        const char* shipped = GameOverSubstate::TANK_VOICE_FOLDER;
        GameOverSubstate::TANK_VOICE_FOLDER = "noSuchVoiceFolder";
        struct Restore {
            const char* f;
            ~Restore() { GameOverSubstate::TANK_VOICE_FOLDER = f; }
        } restore{shipped};
        Ref<GameOverSubstate> go = die(tank);
        ASSERT_TRUE(go);
        untilLoop(go);
        EXPECT_TRUE(go->playingDeathSound);
        ASSERT_TRUE(musicIs("gameOver"));
        step(30);
        EXPECT_DOUBLE_EQ(FlxG::sound->music->volume, 1);
    }

    // Voice lines from a mod folder: every number 1..25 exists.
    std::string mod = "jivvin_gameover_" + std::to_string(::getpid());
    modDir = "mods/" + mod;
    std::string folder = GameOverSubstate::TANK_VOICE_FOLDER;
    std::filesystem::create_directories(modDir + "/sounds/" + folder);
    for (int n = 1; n <= 25; ++n)
        std::filesystem::copy_file("tests/data/audio/tone300_mono22k.ogg",
                                   modDir + "/sounds/" + folder + "/" + folder + "-" + std::to_string(n) + ".ogg");
    for (bool retryFirst : {false, true}) {
        SCOPED_TRACE(retryFirst ? "retry before the line ends" : "line ends");
        Paths::currentModDirectory = mod;
        Ref<GameOverSubstate> go = die(tank);
        ASSERT_TRUE(go);
        untilLoop(go);
        ASSERT_TRUE(musicIs("gameOver"));
        step(2);
        EXPECT_DOUBLE_EQ(FlxG::sound->music->volume, 0.2);
        if (retryFirst) press(FlxKey::ENTER);
        step(4 * 60);  // the line is over
        if (retryFirst) {
            EXPECT_FALSE(musicIs("gameOver") && FlxG::sound->music->get_playing());
        } else {
            EXPECT_TRUE(FlxG::sound->music->get_playing());
            EXPECT_DOUBLE_EQ(FlxG::sound->music->volume, 1);
        }
    }
}

TEST_F(GameOverTest, NamesByClassAndTheirReset) {
    const ClassInfo& cls = GameOverSubstate::staticClass();
    cls.setStatic("characterName", "left-over-from-a-script");
    Ref<GameOverSubstate> go = die({}, [&cls] {
        EXPECT_EQ(GameOverSubstate::characterName, "bf-dead");  // reset by the play state
        cls.setStatic("characterName", "bf-pixel-dead");
        cls.setStatic("loopSoundName", "gameOver-pixel");
    });
    ASSERT_TRUE(go);
    EXPECT_EQ(go->boyfriend->curCharacter, "bf-pixel-dead");
    EXPECT_EQ(cls.getStatic("instance").asRef<GameOverSubstate>(), go);
    Dynamic self(go);
    EXPECT_FALSE(self.get("isEnding").asBool());
    self.get("endBullshit")({});
    EXPECT_TRUE(go->isEnding);
    cls.setStatic("instance", Dynamic(Ref<FlxState>(play)));  // not a death screen
    EXPECT_FALSE(GameOverSubstate::instance);

    cls.getStatic("resetVariables")({});
    EXPECT_EQ(GameOverSubstate::characterName, "bf-dead");
    EXPECT_EQ(GameOverSubstate::deathSoundName, "snj_loss_sfx");
    EXPECT_EQ(GameOverSubstate::loopSoundName, "gameOver");
    EXPECT_EQ(GameOverSubstate::endSoundName, "gameOverEnd");
}

}  // namespace
