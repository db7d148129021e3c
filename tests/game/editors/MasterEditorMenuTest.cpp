// The editors' hub: its rows and wrapping cursor, the mod-folder bar, and
// the way into every editor (and back out of it) with the menu music silent.
#include "ContentEditorFixture.h"

#include "Alphabet.h"
#include "Discord.h"
#include "DiscordRpc.h"
#include "MainMenuState.h"
#include "editors/ChartingState.h"
#include "editors/MasterEditorMenu.h"
#include "editors/MenuCharacterEditorState.h"

#include "core/ClassInfo.h"
#include "flixel/text/FlxText.h"

namespace {

// Drives the hub with injected keys and reads the result from its public members, its sounds and
// the current screen.
class HubTest : public ContentEditorTest {
protected:
    // The hub opened last; rowTexts reads from it, so openHub has to come first.
    Ref<MasterEditorMenu> hub;
    Ref<MasterEditorMenu> openHub() {
        hub = start<MasterEditorMenu>();
        return hub;
    }
    std::vector<std::string> rowTexts() const {
        std::vector<std::string> out;
        for (int i = 0; i < hub->grpTexts->get_length(); ++i) out.push_back(hub->grpTexts->memberAt(i)->text);
        return out;
    }
    // A sound of that file is playing at that volume.
    static bool playing(const std::string& file, double volume) {
        bool found = false;
        FlxG::sound->list->forEachT([&](const Ref<FlxSound>& s) {
            std::string url = s->_sound ? s->_sound->url : "";
            // The volume is compared exactly and the file name as part of the address, so the
            // extension and folder do not matter. A sound that has already ended does not count.
            if (s->get_playing() && url.find(file) != std::string::npos && s->volume == volume) found = true;
        });
        return found;
    }
};

TEST_F(HubTest, ShowsTheSixEditorsWithTheFirstSelectedAndNoModFolder) {
    // Made visible first, so that the check below proves the hub itself hides the pointer.
    FlxG::mouse->set_visible(true);
    openHub();
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"Week Editor", "Menu Character Editor", "Dialogue Editor",
                                                    "Dialogue Portrait Editor", "Character Editor", "Chart Editor"}));
    EXPECT_EQ(hub->curSelected, 0);
    // The list of folders begins with a null entry that stands for "no folder". It is there even
    // without any mods, so index 0 is valid in each hub.
    EXPECT_EQ(hub->directories->length(), 1);
    EXPECT_TRUE(hub->directories->at(0).isNull());
    EXPECT_EQ(hub->directoryTxt->text, "< NO MOD DIRECTORY LOADED >");
    EXPECT_FALSE(FlxG::mouse->visible);
    EXPECT_EQ(DiscordClient::lastPresence.details, "Editors Main Menu");
    // The selected row stands at its creation height, fully opaque; the others dimmed.
    step(60);
    Ref<Alphabet> first = hub->grpTexts->memberAt(0), second = hub->grpTexts->memberAt(1);
    EXPECT_NEAR(first->y, 30, 1);
    EXPECT_DOUBLE_EQ(first->alpha, 1);
    EXPECT_DOUBLE_EQ(second->alpha, 0.6);
    EXPECT_NEAR(second->y, 30 + 70 + 156, 2);
    EXPECT_NEAR(second->x, 20, 1);
}

TEST_F(HubTest, TheCursorWrapsBothWaysWithTheMoveSound) {
    openHub();
    step(60);
    // Opening the hub may play sounds of its own. This makes sure the move sound is not among
    // them, or the check after the key would prove nothing.
    ASSERT_FALSE(playing("scrollMenu", 0.4));
    key(FlxKey::UP);
    // One step up from row 0 lands on the last of six rows, index 5, and one step down from there
    // returns to 0.
    EXPECT_EQ(hub->curSelected, 5);
    EXPECT_TRUE(playing("scrollMenu", 0.4));
    key(FlxKey::DOWN);
    EXPECT_EQ(hub->curSelected, 0);
    key(FlxKey::DOWN);
    // A row's target is its index minus the selected one. With row 1 selected, row 1 has 0 and row
    // 0 has -1, which places it above.
    EXPECT_EQ(hub->grpTexts->memberAt(1)->targetY, 0);
    EXPECT_EQ(hub->grpTexts->memberAt(0)->targetY, -1);
    EXPECT_DOUBLE_EQ(hub->grpTexts->memberAt(1)->alpha, 1);
}

TEST_F(HubTest, LeftAndRightChooseTheModFolderThatStaysCurrent) {
    // The mods paths below are relative, so the scratch folder has to be current before the
    // directories are made and before the hub lists them.
    enterScratch();
    std::filesystem::create_directories("mods/Alpha Mod");
    std::filesystem::create_directories("mods/beta");
    openHub();
    ASSERT_EQ(hub->directories->length(), 3);
    key(FlxKey::LEFT);  // from no folder to the last one
    // Three entries: none, Alpha Mod, beta. Going left from index 0 wraps to 2. Capitals appear in
    // the label alone, while the stored name keeps its spelling because it is used as a folder
    // name.
    EXPECT_EQ(hub->curDirectory, 2);
    EXPECT_EQ(Paths::currentModDirectory, "beta");
    EXPECT_EQ(hub->directoryTxt->text, "< LOADED MOD DIRECTORY: BETA >");
    key(FlxKey::LEFT);
    EXPECT_EQ(Paths::currentModDirectory, "Alpha Mod");  // the name as listed, not capitals
    EXPECT_EQ(hub->directoryTxt->text, "< LOADED MOD DIRECTORY: ALPHA MOD >");
    key(FlxKey::LEFT);
    EXPECT_EQ(Paths::currentModDirectory, "");
    EXPECT_EQ(hub->directoryTxt->text, "< NO MOD DIRECTORY LOADED >");
    key(FlxKey::RIGHT);
    EXPECT_EQ(Paths::currentModDirectory, "Alpha Mod");

    // A new hub starts on the current folder; a folder that is gone is cleared.
    openHub();
    // The hub finds its place by looking up the current name in the list. A name that is no longer
    // listed falls back to index 0 and is also emptied, so no later lookup uses a folder that does
    // not exist.
    EXPECT_EQ(hub->curDirectory, 1);
    Paths::currentModDirectory = "gone";
    openHub();
    EXPECT_EQ(hub->curDirectory, 0);
    EXPECT_EQ(Paths::currentModDirectory, "");
}

TEST_F(HubTest, WithoutModFoldersLeftAndRightKeepTheNoFolderChoice) {
    // A name left from earlier, with no such folder present, must not survive opening the hub or
    // moving the selection.
    Paths::currentModDirectory = "leftover";
    openHub();
    step(60);
    key(FlxKey::RIGHT);
    // With a single entry the index wraps onto itself, yet the key still gives its sound.
    EXPECT_TRUE(playing("scrollMenu", 0.4));
    key(FlxKey::LEFT);
    EXPECT_EQ(hub->curDirectory, 0);
    EXPECT_EQ(Paths::currentModDirectory, "");
    EXPECT_EQ(hub->directoryTxt->text, "< NO MOD DIRECTORY LOADED >");
}

TEST_F(HubTest, AcceptOpensTheSelectedEditorWithTheMusicSilent) {
    struct Case {
        int row;
        std::string screen;
    };
    const std::vector<Case> cases = {
        {0, "editors.WeekEditorState"},      {1, "editors.MenuCharacterEditorState"},
        {2, "editors.DialogueEditorState"},  {3, "editors.DialogueCharacterEditorState"},
        {4, "editors.CharacterEditorState"}, {5, "editors.ChartingState"},
    };
    for (const auto& c : cases) {
        if (!Classes::find(c.screen)) continue;  // built later
        SCOPED_TRACE(c.screen);
        // Starts the music at full volume for each row, so that the later 0 must come from
        // accepting and not from the previous pass.
        FlxG::sound->playMusic(Dynamic(Paths::music("freakyMenu")), 1, true);
        openHub();
        for (int i = 0; i < c.row; ++i) key(FlxKey::DOWN);
        skipWipes();
        InputInjector::keyDown(FlxKey::ENTER);
        // A single frame, because the music has to fall silent with the key press itself, before
        // the new screen is up.
        step();
        InputInjector::keyUp(FlxKey::ENTER);
        // Silent but still playing.
        ASSERT_TRUE(FlxG::sound->music);
        EXPECT_TRUE(FlxG::sound->music->get_playing());
        EXPECT_DOUBLE_EQ(FlxG::sound->music->volume, 0);
        // The change of screen takes some frames; the limit of 20 turns a hub that never leaves
        // into a failure instead of an endless loop.
        for (int i = 0; i < 20 && screen() != c.screen; ++i) step();
        EXPECT_EQ(screen(), c.screen);
    }
}

TEST_F(HubTest, TheMainMenusDebugKeyOpensTheHubAndBackReturns) {
    start<MainMenuState>();
    step(2);
    key(FlxKey::SEVEN);
    for (int i = 0; i < 120 && !now<MasterEditorMenu>(); ++i) step();
    ASSERT_TRUE(now<MasterEditorMenu>());
    step(60);  // past the entering wipe
    skipWipes();
    key(FlxKey::ESCAPE);
    for (int i = 0; i < 120 && !now<MainMenuState>(); ++i) step();
    EXPECT_TRUE(now<MainMenuState>());
}

// The editor is started directly, without the hub before it, so going back cannot depend on the
// hub having opened it. The music must be audible again at volume 1, the reverse of the silence
// set on the way in.
TEST_F(HubTest, EscapeInAnEditorComesBackToTheHubWithTheMenuMusic) {
    start<MenuCharacterEditorState>();
    skipWipes();
    key(FlxKey::ESCAPE);
    for (int i = 0; i < 20 && !now<MasterEditorMenu>(); ++i) step();
    ASSERT_TRUE(now<MasterEditorMenu>());
    ASSERT_TRUE(FlxG::sound->music);
    EXPECT_TRUE(FlxG::sound->music->get_playing());
    EXPECT_DOUBLE_EQ(FlxG::sound->music->volume, 1);
}

}  // namespace
