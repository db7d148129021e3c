// The options hub: its six entries and selectors, the selection kept between
// visits, what each entry opens, the saves on entering and on every overlay's
// close (a failed write traced), one leave per frame, and the main menu's
// options entry.
#include "OptionsFixture.h"

#include "LoadingState.h"
#include "options/ControlsSubState.h"
#include "options/GameplaySettingsSubState.h"
#include "options/GraphicsSettingsSubState.h"
#include "options/NoteOffsetState.h"
#include "options/NotesSubState.h"
#include "options/VisualsUISubState.h"

#include "sys/io/File.h"

#include <filesystem>

namespace {

class OptionsHubTest : public OptionsTest {
protected:
    // The file of a save in the game's folder, when it exists.
    static bool saved(const char* name) {
        auto save = make<FlxSave>();
        return save->bind(name, "marblefox77") && std::filesystem::exists(save->file());
    }
};

TEST_F(OptionsHubTest, EntriesSelectorsAndWrapping) {
    auto hub = this->hub();
    const char* labels[] = {"Note Colors", "Controls",       "Adjust Delay and Combo",
                            "Graphics",    "Visuals and UI", "Gameplay"};
    ASSERT_EQ(hub->grpOptions->get_length(), 6);
    for (int i = 0; i < 6; ++i) {
        Ref<Alphabet> label = hub->grpOptions->memberAt(i);
        SCOPED_TRACE(labels[i]);
        EXPECT_EQ(label->text, labels[i]);
        EXPECT_TRUE(label->bold);
        EXPECT_FALSE(label->isMenuItem);
        // -250, -150, ... 250 from the centre, for a label centred on the screen.
        EXPECT_NEAR(label->y, (720 - label->get_height()) / 2 + 100 * (i - 3) + 50, 1e-6);
        EXPECT_DOUBLE_EQ(label->alpha, i == 0 ? 1 : 0.6);
    }
    Ref<Alphabet> first = hub->grpOptions->memberAt(0);
    EXPECT_DOUBLE_EQ(hub->selectorLeft->x, first->x - 63);
    EXPECT_DOUBLE_EQ(hub->selectorRight->x, first->x + first->get_width() + 15);
    EXPECT_DOUBLE_EQ(hub->selectorLeft->y, first->y);
    EXPECT_EQ(DiscordClient::lastPresence.details, "Options Menu");

    press(FlxKey::UP);  // Note Colors -> Gameplay
    EXPECT_EQ(OptionsState::curSelected, 5);
    EXPECT_EQ(hub->grpOptions->memberAt(5)->targetY, 0);
    EXPECT_DOUBLE_EQ(hub->grpOptions->memberAt(5)->alpha, 1);
    EXPECT_DOUBLE_EQ(hub->selectorLeft->y, hub->grpOptions->memberAt(5)->y);
    EXPECT_EQ(sounds()["scrollMenu"], 1);
    press(FlxKey::DOWN);
    EXPECT_EQ(OptionsState::curSelected, 0);
    press(FlxKey::DOWN);
    press(FlxKey::DOWN);

    // A new visit opens on the same entry.
    skipWipes();
    auto again = start<OptionsState>();
    EXPECT_EQ(OptionsState::curSelected, 2);
    EXPECT_DOUBLE_EQ(again->grpOptions->memberAt(2)->alpha, 1);
}

TEST_F(OptionsHubTest, EachEntryOpensItsScreen) {
    struct Case {
        int entry;
        const char* path;
    };
    const Case overlays[] = {{0, "options.NotesSubState"},
                             {1, "options.ControlsSubState"},
                             {3, "options.GraphicsSettingsSubState"},
                             {4, "options.VisualsUISubState"},
                             {5, "options.GameplaySettingsSubState"}};
    for (const Case& c : overlays) {
        SCOPED_TRACE(c.path);
        auto hub = this->hub(c.entry);
        press(FlxKey::ENTER);
        ASSERT_TRUE(hub->subState);
        EXPECT_EQ(hub->subState->getClass()->path(), c.path);
        EXPECT_EQ(sounds().count("confirmMenu"), 0u);  // no sound of the hub's own
        EXPECT_EQ(screen(), "options.OptionsState");
    }

    // The calibration screen through the hand-over, the menu music still on.
    FlxG::sound->playMusic(Dynamic(Paths::music("freakyMenu")));
    hub(2);
    press(FlxKey::ENTER);
    EXPECT_TRUE(stepUntil<NoteOffsetState>(120));
}

TEST_F(OptionsHubTest, SavesOnEnteringAndOnEveryOverlaysClose) {
    ClientPrefs::framerate = 144;  // set elsewhere, not saved yet
    hub();
    ASSERT_TRUE(saved("jivvin"));
    ASSERT_TRUE(saved("controls_v2"));
    reload();
    EXPECT_EQ(ClientPrefs::framerate, 144);  // entering wrote it

    for (int entry : {0, 1, 3, 4, 5}) {
        SCOPED_TRACE(entry);
        hub(entry);
        press(FlxKey::ENTER);
        ASSERT_TRUE(FlxG::state->subState);
        step(6);
        ClientPrefs::noteOffset = 10 + entry;  // nothing changed through the overlay itself
        press(FlxKey::ESCAPE);
        step(2);
        EXPECT_FALSE(FlxG::state->subState);
        reload();
        EXPECT_EQ(ClientPrefs::noteOffset, 10 + entry);  // the close wrote it
    }
}

TEST_F(OptionsHubTest, AFailedWriteIsTraced) {
    hub(3);
    press(FlxKey::ENTER);
    step(6);
    press(FlxKey::ENTER);  // Low Quality on
    auto old = File::setWriteHook([](const std::string&) { throw RuntimeError("disk full"); });
    traces.clear();
    press(FlxKey::ESCAPE);
    File::setWriteHook(old);
    EXPECT_TRUE(traced("Could not write the settings save"));
    EXPECT_TRUE(traced("Could not write the key-binding save"));
    EXPECT_TRUE(ClientPrefs::lowQuality);  // still in force
    // The next close writes it.
    press(FlxKey::ENTER);
    step(6);
    press(FlxKey::ESCAPE);
    step(2);
    reload();
    EXPECT_TRUE(ClientPrefs::lowQuality);
}

TEST_F(OptionsHubTest, BackLeavesForTheMainMenuOnce) {
    auto hub = this->hub(1);
    FlxTransitionableState::skipNextTransIn = false;  // leave through the wipe
    // BACK and ACCEPT in one frame: only the leave.
    InputInjector::keyDown(FlxKey::ESCAPE);
    InputInjector::keyDown(FlxKey::ENTER);
    step();
    InputInjector::keyUp(FlxKey::ESCAPE);
    InputInjector::keyUp(FlxKey::ENTER);
    step();
    ASSERT_TRUE(hub->subState);
    EXPECT_EQ(hub->subState->getClass()->path(), "CustomFadeTransition");
    EXPECT_EQ(sounds()["cancelMenu"], 1);
    // Nothing more is taken while the screen changes.
    press(FlxKey::ENTER);
    press(FlxKey::ESCAPE);
    EXPECT_EQ(hub->subState->getClass()->path(), "CustomFadeTransition");
    EXPECT_EQ(sounds().count("cancelMenu"), 0u);
    EXPECT_TRUE(stepUntil<MainMenuState>(120));
}

// Without a wipe the switch comes on the next frame; the accept of the same
// frame still opens nothing.
TEST_F(OptionsHubTest, BackAndAcceptInOneFrameWithoutAWipe) {
    auto hub = this->hub(4);
    InputInjector::keyDown(FlxKey::BACKSPACE);
    InputInjector::keyDown(FlxKey::SPACE);
    step();
    EXPECT_FALSE(hub->subState);
    InputInjector::keyUp(FlxKey::BACKSPACE);
    InputInjector::keyUp(FlxKey::SPACE);
    EXPECT_TRUE(stepUntil<MainMenuState>(5));
}

TEST_F(OptionsHubTest, TheMainMenusOptionsEntryOpensTheHub) {
    MainMenuState::curSelected = 2;
    start<MainMenuState>();
    press(FlxKey::ENTER);
    EXPECT_TRUE(now<MainMenuState>()->selectedSomethin);
    EXPECT_TRUE(stepUntil<OptionsState>(180));
    EXPECT_FALSE(traced("is not a screen of this game"));
}

}  // namespace
