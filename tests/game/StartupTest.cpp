// The program's start as the player sees it: the window, the first-run
// flashing-lights warning, the splash, and the main menu about 12 s in.
// Frames are read back from the offscreen window and checked pixel by pixel.
#include "Achievements.h"
#include "ClientPrefs.h"
#include "Discord.h"
#include "FlashingState.h"
#include "Main.h"
#include "MainMenuState.h"
#include "OpenState.h"
#include "PlayerSettings.h"

#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "core/Anon.h"
#include "core/Trace.h"
#include "flixel/util/FlxSave.h"
#include "lime/app/Application.h"
#include "openfl/Lib.h"
#include "openfl/display/BitmapData.h"
#include "platform/InputInjector.h"
#include "platform/Window.h"
#include "render/GLRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/jivvin-startup-XXXXXX";
        saves_ = ::mkdtemp(tmpl);
        const char* old = std::getenv("JIVVIN_SAVE_DIR");
        if (old) oldSaves_ = old;
        ::setenv("JIVVIN_SAVE_DIR", saves_.c_str(), 1);
        FlashingState::leftState = false;
        ClientPrefs::resetToDefaults();
        PlayerSettings::reset();  // a fresh process: no player slots yet
        window_ = platform::Window::open(1280, 720, true);
    }
    void TearDown() override {
        if (FlxG::game && FlxG::game->_state) FlxG::game->_state->destroy();
        FlxG::game = nullptr;
        FlxG::state = nullptr;
        Main::fpsVar = nullptr;
        openfl::Lib::current()->removeChildren();
        DiscordClient::shutdown();
        DiscordClient::isInitialized = false;
        FlashingState::leftState = false;
        ClientPrefs::resetToDefaults();
        PlayerSettings::reset();
        window_.reset();
        if (oldSaves_.empty()) ::unsetenv("JIVVIN_SAVE_DIR");
        else ::setenv("JIVVIN_SAVE_DIR", oldSaves_.c_str(), 1);
        std::filesystem::remove_all(saves_);
    }
    // Starts the program in-process, as app/main does, and runs its first frame.
    void start() {
        Main::main();
        ASSERT_TRUE(FlxG::game);
        step(1);
    }
    // Advances the game by whole frames at 60 per second, without drawing.
    static void step(int frames) {
        FlxG::game->renderer = nullptr;
        for (int i = 0; i < frames; ++i) FlxG::game->step(1.0 / 60);
    }
    // Advances until the given game time (seconds since start) has passed.
    void runTo(double seconds) {
        int target = static_cast<int>(seconds * 60 + 0.5);
        step(target - frames());
    }
    int frames() const { return FlxG::game->ticks * 60 / 1000; }
    // One drawn frame, read back.
    Ref<openfl::BitmapData> shot(const std::string& name) {
        FlxG::game->attach(*window_);
        FlxG::game->step(1.0 / 60);
        FlxG::game->renderer = nullptr;
        window_->renderer().savePng(::testing::TempDir() + "startup-" + name + ".png");
        return window_->renderer().readPixels();
    }
    static std::string stateName() { return FlxG::state ? FlxG::state->getClass()->path() : "none"; }
    static int countPixels(const openfl::BitmapData& b, uint32_t rgb, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2) n += (b.getPixel32(x, y) & 0xFFFFFF) == rgb;
        return n;
    }
    static bool isRgb(const openfl::BitmapData& b, int x, int y, uint32_t rgb) {
        return (b.getPixel32(x, y) & 0xFFFFFF) == rgb;
    }

    std::string saves_, oldSaves_;
    std::unique_ptr<platform::Window> window_;
};

TEST(MainTest, ZoomFitsTheStage) {
    struct Case {
        int stageW, stageH;
        double zoomBefore;
        double zoom;
        int gameW, gameH;
    };
    const Case cases[] = {
        {1280, 720, -1, 1, 1280, 720},           {1920, 1080, -1, 1.5, 1280, 720},
        {1280, 1024, -1, 1, 1280, 1024},         {800, 720, -1, 0.625, 1280, 1152},
        {1366, 768, -1, 768.0 / 720, 1281, 720}, {1920, 1080, 2, 2, 1280, 720},  // a set zoom is kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stageW) + "x" + std::to_string(c.stageH));
        auto m = make<Main>();
        m->zoom = c.zoomBefore;
        m->fitZoom(c.stageW, c.stageH);
        EXPECT_DOUBLE_EQ(m->zoom, c.zoom);
        EXPECT_EQ(m->gameWidth, c.gameW);
        EXPECT_EQ(m->gameHeight, c.gameH);
    }
}

TEST(MainTest, MembersAreListedInDeclarationOrder) {
    std::vector<std::string> names = Main::staticClass().instanceFieldNames();
    names.resize(std::min<size_t>(names.size(), 7));
    EXPECT_EQ(names, (std::vector<std::string>{"gameWidth", "gameHeight", "initialState", "zoom", "framerate",
                                               "skipSplash", "startFullscreen"}));
}

TEST(MainTest, InitialStateIsWritableByNameWithScreenClassesOnly) {
    auto m = make<Main>();
    Dynamic main(m);
    EXPECT_EQ(main.get("initialState").asClass(), &OpenState::staticClass());
    main.set("initialState", Dynamic(&MainMenuState::staticClass()));
    EXPECT_EQ(m->initialState, &MainMenuState::staticClass());
    std::vector<std::string> lines;
    TraceSink old = setTraceSink([&](const std::string& l) { lines.push_back(l); });
    main.set("initialState", Dynamic(&Main::staticClass()));
    main.set("initialState", Dynamic("OpenState"));
    setTraceSink(old);
    EXPECT_EQ(m->initialState, &MainMenuState::staticClass());
    EXPECT_EQ(lines.size(), 2u);
}

TEST_F(StartupTest, FirstRunWarnsThenSplashThenMainMenu) {
    ASSERT_TRUE(window_);
    size_t exitListeners = lime::Application::current()->onExit.size();
    start();
    step(2);
    EXPECT_EQ(stateName(), "FlashingState");
    EXPECT_TRUE(FlxG::save->data.get("flashing").isNull());  // save bound and read before the detour

    // The warning: white text on black, in the middle band only.
    auto warn = shot("warning");
    ASSERT_EQ(warn->width, 1280);
    EXPECT_TRUE(isRgb(*warn, 5, 5, 0x000000));
    EXPECT_TRUE(isRgb(*warn, 1275, 715, 0x000000));
    EXPECT_GT(countPixels(*warn, 0xFFFFFF, 0, 200, 1280, 520), 200);
    EXPECT_EQ(countPixels(*warn, 0xFFFFFF, 200, 0, 1280, 60), 0);  // the frame counter sits at the left

    // BACK dismisses it without saving; ENTER in later frames does nothing.
    InputInjector::keyDown(FlxKey::ESCAPE);
    step(1);
    InputInjector::keyUp(FlxKey::ESCAPE);
    EXPECT_TRUE(FlashingState::leftState);
    EXPECT_TRUE(ClientPrefs::flashing);
    InputInjector::keyDown(FlxKey::ENTER);
    step(1);
    InputInjector::keyUp(FlxKey::ENTER);
    EXPECT_TRUE(ClientPrefs::flashing);
    step(70);  // the text fades for 1 s, then a new OpenState, with no wipe
    EXPECT_EQ(stateName(), "OpenState");
    EXPECT_FALSE(FlxG::state->subState);
    double splashStart = FlxG::game->ticks / 1000.0;

    // Under the black cover for 5 s.
    runTo(splashStart + 4.5);
    auto cover = shot("cover");
    EXPECT_TRUE(isRgb(*cover, 640, 360, 0x000000));
    EXPECT_TRUE(isRgb(*cover, 5, 700, 0x000000));

    // The cover fades out from 5 to 6 s: the logo on white.
    runTo(splashStart + 6.5);
    auto splash = shot("splash");
    EXPECT_TRUE(isRgb(*splash, 5, 715, 0xFFFFFF));
    EXPECT_TRUE(isRgb(*splash, 1275, 715, 0xFFFFFF));
    int notWhite = 1280 * 720 / 4 - countPixels(*splash, 0xFFFFFF, 0, 0, 1280, 720);
    EXPECT_GT(notWhite, 1000) << "the logo is drawn";

    // The cover is back by 11.5 s; the switch begins at about 12 s.
    runTo(splashStart + 11.5);
    EXPECT_TRUE(isRgb(*shot("faded"), 640, 700, 0x000000));
    EXPECT_EQ(stateName(), "OpenState");
    runTo(splashStart + 12.0 + 1.0 / 60);
    ASSERT_TRUE(FlxG::state->subState) << "the leaving wipe";
    runTo(splashStart + 12.8);
    EXPECT_EQ(stateName(), "MainMenuState");
    auto menu = FlxG::state;
    runTo(splashStart + 14);
    EXPECT_EQ(FlxG::state, menu) << "exactly one switch to the main menu";
    EXPECT_TRUE(DiscordClient::isInitialized);
    // Two OpenStates ran on this first run; presence and its exit hook started once.
    EXPECT_EQ(lime::Application::current()->onExit.size(), exitListeners + 1);
}

TEST_F(StartupTest, SavedKeysAreBoundBeforeTheFirstScreenReadsThem) {
    ASSERT_TRUE(window_);
    // An earlier run moved "accept" to Z and never answered the warning.
    ClientPrefs::keyBinds->set("accept", newArray<int>({FlxKey::Z, -1}));
    FlxG::save->bind("jivvin", "marblefox77");
    ClientPrefs::saveSettings();
    FlxG::save->data.asAnon()->remove("flashing");
    FlxG::save->flush();
    ClientPrefs::resetToDefaults();

    start();
    step(2);
    ASSERT_EQ(stateName(), "FlashingState");
    InputInjector::keyDown(FlxKey::ENTER);
    step(1);
    InputInjector::keyUp(FlxKey::ENTER);
    EXPECT_FALSE(FlashingState::leftState) << "ENTER is no longer bound to accept";
    InputInjector::keyDown(FlxKey::Z);
    step(1);
    InputInjector::keyUp(FlxKey::Z);
    EXPECT_TRUE(FlashingState::leftState);
    EXPECT_FALSE(ClientPrefs::flashing);
}

// Unlocks stored by an earlier run are read at start-up, so the first settings
// save (answering the warning) keeps them.
TEST_F(StartupTest, SavedUnlocksSurviveTheFirstSettingsSave) {
    ASSERT_TRUE(window_);
    Map<std::string, bool> savedMap = Achievements::achievementsMap;
    int savedCount = Achievements::henchmenDeath;
    FlxG::save->bind("jivvin", "marblefox77");
    Achievements::achievementsMap = newMap<std::string, bool>();
    Achievements::achievementsMap->set("toastie", true);
    Achievements::henchmenDeath = 3;
    ClientPrefs::saveSettings();
    FlxG::save->data.asAnon()->remove("flashing");
    FlxG::save->flush();
    // A new run: nothing unlocked in memory yet.
    Achievements::achievementsMap = newMap<std::string, bool>();
    Achievements::henchmenDeath = 0;
    ClientPrefs::resetToDefaults();

    start();
    step(2);
    EXPECT_TRUE(Achievements::isAchievementUnlocked("toastie"));
    EXPECT_EQ(Achievements::henchmenDeath, 3);
    ASSERT_EQ(stateName(), "FlashingState");
    InputInjector::keyDown(FlxKey::ENTER);
    step(1);
    InputInjector::keyUp(FlxKey::ENTER);
    ASSERT_TRUE(FlashingState::leftState);

    auto reread = make<FlxSave>();
    ASSERT_TRUE(reread->bind("jivvin", "marblefox77"));
    Dynamic stored = reread->data.get("achievementsMap");
    auto* unlocks = stored.as<MapBase>();
    ASSERT_TRUE(unlocks) << stored.toString();
    EXPECT_TRUE(unlocks->getDyn(Dynamic("toastie")).asBool()) << stored.toString();
    EXPECT_EQ(reread->data.get("henchmenDeath").asInt(), 3);
    Achievements::achievementsMap = savedMap;
    Achievements::henchmenDeath = savedCount;
}

TEST_F(StartupTest, SavedCounterSettingAppliesOnceTheSettingsLoad) {
    ASSERT_TRUE(window_);
    ClientPrefs::showFPS = false;
    FlxG::save->bind("jivvin", "marblefox77");
    ClientPrefs::saveSettings();
    ClientPrefs::resetToDefaults();

    openfl::Lib::current()->removeChildren();
    Main::main();
    ASSERT_TRUE(Main::fpsVar);
    EXPECT_TRUE(Main::fpsVar->visible) << "the built-in default until the saves are read";
    step(1);  // the opening screen loads the settings
    EXPECT_FALSE(Main::fpsVar->visible);
}

TEST_F(StartupTest, BackAndAcceptTogetherCountAsBack) {
    ASSERT_TRUE(window_);
    start();
    step(2);
    ASSERT_EQ(stateName(), "FlashingState");
    InputInjector::keyDown(FlxKey::ESCAPE);
    InputInjector::keyDown(FlxKey::ENTER);
    step(1);
    InputInjector::keyUp(FlxKey::ESCAPE);
    InputInjector::keyUp(FlxKey::ENTER);
    EXPECT_TRUE(ClientPrefs::flashing);
    step(70);
    EXPECT_EQ(stateName(), "OpenState");
    EXPECT_TRUE(FlxG::save->data.get("flashing").isNull()) << "nothing was saved";
}

TEST_F(StartupTest, AnsweredWarningIsNotShownAgain) {
    ASSERT_TRUE(window_);
    start();
    step(2);
    ASSERT_EQ(stateName(), "FlashingState");
    InputInjector::keyDown(FlxKey::ENTER);
    step(1);
    InputInjector::keyUp(FlxKey::ENTER);
    EXPECT_FALSE(ClientPrefs::flashing);
    step(110);  // flicker 1 s, then 0.5 s
    EXPECT_EQ(stateName(), "OpenState");

    // The next start finds the answer in the save and goes straight to the splash.
    FlxG::game->_state->destroy();
    FlxG::game = nullptr;
    FlashingState::leftState = false;
    ClientPrefs::flashing = true;
    start();
    step(2);
    EXPECT_EQ(stateName(), "OpenState");
    EXPECT_FALSE(ClientPrefs::flashing);  // read back from the save
    auto frame = shot("second-run");
    EXPECT_TRUE(isRgb(*frame, 640, 360, 0x000000));  // the cover, under the entering wipe
}

}  // namespace
