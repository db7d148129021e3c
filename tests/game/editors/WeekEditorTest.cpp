// The week editor's two screens: the default week and its preview, the
// songs field, the lock boxes, the typing guard, the shared record between
// the story and freeplay screens, the colour tools, and a week file loaded,
// edited on both screens, saved and read back by the week registry.
#include "ContentEditorFixture.h"

#include "Alphabet.h"
#include "Discord.h"
#include "DiscordRpc.h"
#include "HealthIcon.h"
#include "MenuCharacter.h"
#include "MenuItem.h"
#include "TitleState.h"
#include "WeekData.h"
#include "editors/EditorRules.h"
#include "editors/MasterEditorMenu.h"
#include "editors/WeekEditorFreeplayState.h"
#include "editors/WeekEditorState.h"

#include "flixel/text/FlxText.h"

namespace {

// Fixture for the two week editor screens. They pass the week between them through static members,
// which outlive a screen and would also outlive a test, so these are reset along with the base
// fixture's own.
class WeekEditorTest : public ContentEditorTest {
protected:
    // The base reset runs first, then the editor's statics and the week registry go back to an
    // empty start, so no loaded week or error flag carries over from an earlier test.
    void resetStatics() override {
        ContentEditorTest::resetStatics();
        WeekEditorState::weekFileName = "week1";
        WeekEditorState::loadedWeek = Dynamic();
        WeekEditorState::loadError = false;
        WeekEditorState::_file = nullptr;
        WeekData::weeksLoaded = newMap<std::string, Ref<WeekData>>();
        WeekData::weeksList = newArray<std::string>();
    }
    // Refers to the screen openStory created. After a switch to another screen, tests use the
    // pointer switchWith returns instead of this one.
    Ref<WeekEditorState> story;
    void openStory() { story = start<WeekEditorState>(); }
    WeekEditorFreeplayState* freeplay() const { return now<WeekEditorFreeplayState>(); }
    // Switches with a button and waits for the screen.
    template <class S>
    S* switchWith(const std::string& label) {
        // Skips the transition so that the new screen arrives within the few frames allowed below.
        skipWipes();
        press(FlxG::state, label);
        // Waits at most ten frames. If the screen has not come by then the result is null, which
        // is why callers assert it before use.
        for (int i = 0; i < 10 && !now<S>(); ++i) step();
        return now<S>();
    }
    void showTab(const std::string& tab) {
        story->UI_box->set_selected_tab_id(tab);
        // One frame lets the newly selected tab take effect before a test clicks a widget on it.
        step();
    }
    // Returns the record's own list, not a copy, so a change made through it is a change to the
    // week being edited.
    Dynamic songs() const { return story->weekFile.get("songs"); }
    // A song entry is a list of name, icon and colour; this collects entry 0 of each, in order.
    std::vector<std::string> songNames() const {
        std::vector<std::string> out;
        for (int i = 0; i < songs().length(); ++i) out.push_back(songs().at(i).at(0).asString());
        return out;
    }
    void load(const std::string& path) {
        // The answer is queued before the press because the button opens the dialog.
        dialogs->pick(path);
        press(FlxG::state, "Load Week");
        step(3);
    }
};

TEST_F(WeekEditorTest, FromTheHubTheDefaultWeekIsShown) {
    // Opening the editor without a loaded week must discard a name left in the static and go back
    // to week1.
    WeekEditorState::weekFileName = "leftover";
    openStory();
    EXPECT_EQ(WeekEditorState::weekFileName, "week1");
    EXPECT_EQ(story->songsInputText->text, "Bopeebo, Fresh, Dad Battle");
    EXPECT_EQ(story->opponentInputText->text, "dad");
    EXPECT_EQ(story->boyfriendInputText->text, "bf");
    EXPECT_EQ(story->girlfriendInputText->text, "gf");
    EXPECT_EQ(story->backgroundInputText->text, "stage");
    EXPECT_EQ(story->displayNameInputText->text, "Your New Week");
    EXPECT_EQ(story->weekNameInputText->text, "Custom Week");
    EXPECT_EQ(story->weekFileInputText->text, "week1");
    EXPECT_EQ(story->weekBeforeInputText->text, "tutorial");
    EXPECT_FALSE(story->lockedCheckbox->checked);
    EXPECT_FALSE(story->hiddenUntilUnlockCheckbox->checked);
    // The box is dimmed because hiding a week until it is unlocked has no effect while the week
    // starts unlocked.
    EXPECT_DOUBLE_EQ(story->hiddenUntilUnlockCheckbox->alpha, 0.4);
    EXPECT_FALSE(story->lock->visible);
    // Names are put in upper case, and each one, the last included, is followed by a line break.
    EXPECT_EQ(story->txtTracklist->text, "BOPEEBO\nFRESH\nDAD BATTLE\n");
    EXPECT_EQ(story->txtWeekTitle->text, "YOUR NEW WEEK");
    EXPECT_TRUE(story->weekThing->visible);  // images/storymenu/week1.png
    EXPECT_TRUE(story->bgSprite->visible);   // menubackgrounds/menu_stage
    EXPECT_FALSE(story->missingFileText->visible);
    EXPECT_EQ(story->grpWeekCharacters->memberAt(0)->character, "dad");
    EXPECT_DOUBLE_EQ(story->grpWeekCharacters->memberAt(1)->x, 1280 * 0.5 - 150);
    EXPECT_EQ(DiscordClient::lastPresence.state, "Editting: week1");
    // Gives the lock time to settle at the height of the week image before the two are compared.
    step(30);
    EXPECT_DOUBLE_EQ(story->lock->y, story->weekThing->y);

    // Saving right away proposes week1.json and writes the record unchanged.
    dialogs->cancel();
    // A cancelled save still records the proposed name and text, so both can be checked without
    // writing a file.
    press(FlxG::state, "Save Week");
    step(2);
    ASSERT_EQ(dialogs->requests.size(), 1u);
    EXPECT_EQ(dialogs->requests[0].defaultName, "week1.json");
    EXPECT_EQ(dialogs->requests[0].text, Json::stringify(WeekData::createWeekFile(), "\t"));
    EXPECT_EQ(WeekEditorState::_file, nullptr);
}

TEST_F(WeekEditorTest, TheSongsFieldFitsTheSongListByPosition) {
    openStory();
    // Gives the second song its own icon directly in the record, to see whether it survives the
    // edits of the name list.
    songs().at(1).asArray()->setDyn(1, Dynamic("pico"));
    // Every edit of the field refits the list; icons belong to positions.
    click(story->songsInputText->x + 3, story->songsInputText->y + 3);
    key(FlxKey::HOME);
    type("Z");
    EXPECT_EQ(songNames(), (std::vector<std::string>{"ZBopeebo", "Fresh", "Dad Battle"}));
    EXPECT_EQ(songs().at(1).at(1).asString(), "pico");
    key(FlxKey::END);
    // Twelve presses remove the comma, the space and the ten characters of "Dad Battle", which
    // drops the third entry from the list.
    for (int i = 0; i < 12; ++i) key(FlxKey::BACKSPACE);  // ", Dad Battle"
    EXPECT_EQ(songNames(), (std::vector<std::string>{"ZBopeebo", "Fresh"}));
    EXPECT_EQ(songs().at(1).at(1).asString(), "pico");
    // The field is split at commas and the names are trimmed, so this adds "New" without blanks
    // and leaves "Fresh" as it was. The added entry gets the default icon and colour.
    type(" ,  New ");
    ASSERT_EQ(songs().length(), 3);
    EXPECT_EQ(songNames()[2], "New");
    EXPECT_EQ(songs().at(2).at(1).asString(), "dad");
    EXPECT_EQ(editorrules::listText(songs().at(2).at(2)), "[146,113,253]");
    EXPECT_EQ(story->txtTracklist->text, "ZBOPEEBO\nFRESH\nNEW\n");
    // Selects the whole text, so a single BACKSPACE empties the field.
    key(FlxKey::A, false, true);
    key(FlxKey::BACKSPACE);
    // An empty field gives one song with an empty name, not an empty list.
    EXPECT_EQ(songNames(), (std::vector<std::string>{""}));
}

TEST_F(WeekEditorTest, FieldsWriteTheRecordTrimmedAndRefreshThePreview) {
    openStory();
    retype(story->displayNameInputText, " Night Out ");
    EXPECT_EQ(story->weekFile.get("storyName").asString(), "Night Out");
    EXPECT_EQ(story->txtWeekTitle->text, "NIGHT OUT");
    // The title is right-aligned to x = 1270, so its x has to be worked out again whenever the
    // text changes its width.
    EXPECT_NEAR(story->txtWeekTitle->x + story->txtWeekTitle->width, 1270, 0.01);
    retype(story->girlfriendInputText, " pico ");
    // The three character fields map to list positions 0, 1 and 2; editing the girlfriend replaces
    // the last entry alone.
    EXPECT_EQ(editorrules::listText(story->weekFile.get("weekCharacters")), "[dad,bf,pico]");
    EXPECT_EQ(story->grpWeekCharacters->memberAt(2)->character, "pico");
    // A background without an image hides the sprite. The next valid name must show it again.
    retype(story->backgroundInputText, "nowhere");
    EXPECT_FALSE(story->bgSprite->visible);
    retype(story->backgroundInputText, "philly");
    EXPECT_TRUE(story->bgSprite->visible);
    // The trimmed file name is kept in the static and also selects the week image, so an unknown
    // name swaps the image for the missing-file text.
    retype(story->weekFileInputText, "  nosuch  ");
    EXPECT_EQ(WeekEditorState::weekFileName, "nosuch");
    EXPECT_FALSE(story->weekThing->visible);
    EXPECT_TRUE(story->missingFileText->visible);
    EXPECT_EQ(story->missingFileText->text, "MISSING FILE: images/storymenu/nosuch.png");
    EXPECT_EQ(DiscordClient::lastPresence.state, "Editting: nosuch");
    // The message is placed during updates, 36 pixels below the top of the week image, so frames
    // must pass before its position is checked.
    step(2);
    EXPECT_DOUBLE_EQ(story->missingFileText->y, story->weekThing->y + 36);
    retype(story->weekFileInputText, "  tutorial2  ");
    enter();
    dialogs->cancel();
    press(FlxG::state, "Save Week");
    step(2);
    EXPECT_EQ(dialogs->requests.back().defaultName, "tutorial2.json");

    showTab("Other");
    // Trimming applies to the ends of the text; the blank after the comma stays.
    retype(story->difficultiesInputText, " Easy, Nightmare ");
    EXPECT_EQ(story->weekFile.get("difficulties").asString(), "Easy, Nightmare");
    retype(story->weekBeforeInputText, " week3 ");
    EXPECT_EQ(story->weekFile.get("weekBefore").asString(), "week3");
}

TEST_F(WeekEditorTest, TheLockBoxesSetTheRecordAndTheLock) {
    openStory();
    showTab("Other");
    // The box and the record are opposites: ticking "locked" stores startUnlocked as false.
    clickBox(story->lockedCheckbox);
    EXPECT_FALSE(story->weekFile.get("startUnlocked").asBool());
    EXPECT_TRUE(story->lock->visible);
    EXPECT_DOUBLE_EQ(story->hiddenUntilUnlockCheckbox->alpha, 1);
    clickBox(story->hiddenUntilUnlockCheckbox);
    EXPECT_TRUE(story->weekFile.get("hiddenUntilUnlocked").asBool());
    // Unlocking again dims the dependent box but clears neither its tick nor its value in the
    // record.
    clickBox(story->lockedCheckbox);
    EXPECT_TRUE(story->weekFile.get("startUnlocked").asBool());
    EXPECT_FALSE(story->lock->visible);
    EXPECT_DOUBLE_EQ(story->hiddenUntilUnlockCheckbox->alpha, 0.4);
    EXPECT_TRUE(story->hiddenUntilUnlockCheckbox->checked);  // dimmed, state kept
    clickBox(story->hiddenUntilUnlockCheckbox);              // still reacts
    EXPECT_FALSE(story->weekFile.get("hiddenUntilUnlocked").asBool());
    // The hide box is on the Week tab, so that tab has to be shown again before the click.
    showTab("Week");
    clickBox(story->hideCheckbox);
    EXPECT_TRUE(story->weekFile.get("hideStoryMode").asBool());
}

TEST_F(WeekEditorTest, TypingTurnsTheKeysOffUntilEnterThenEscapeLeaves) {
    openStory();
    click(story->displayNameInputText->x + 3, story->displayNameInputText->y + 3);
    EXPECT_TRUE(story->displayNameInputText->hasFocus);
    // The key lists are emptied by an update that sees the focus, hence the extra frame after the
    // click.
    step();
    EXPECT_TRUE(FlxG::sound->muteKeys->items.empty());
    EXPECT_TRUE(FlxG::sound->volumeDownKeys->items.empty());
    // While a field has the focus, ESCAPE must not leave the editor and lose the edits.
    key(FlxKey::ESCAPE);
    EXPECT_TRUE(now<WeekEditorState>());
    enter();
    EXPECT_FALSE(story->displayNameInputText->hasFocus);
    step();
    EXPECT_EQ(FlxG::sound->muteKeys->items, TitleState::muteKeys->items);
    skipWipes();
    key(FlxKey::ESCAPE);
    step(2);
    EXPECT_TRUE(now<MasterEditorMenu>());
    // Leaving for the editor menu has to leave music playing. The pointer is asserted first
    // because the next line dereferences it.
    ASSERT_TRUE(FlxG::sound->music);
    EXPECT_TRUE(FlxG::sound->music->get_playing());
}

TEST_F(WeekEditorTest, TheFreeplayScreenEditsIconsColoursAndVisibility) {
    openStory();
    auto* fp = switchWith<WeekEditorFreeplayState>("Freeplay");
    ASSERT_TRUE(fp);
    // Both screens hold the same record, so an edit on one is there on the other without being
    // copied back.
    EXPECT_EQ(fp->weekFile, story->weekFile);  // the very record
    ASSERT_EQ(fp->grpSongs->get_length(), 3);
    EXPECT_EQ(fp->grpSongs->memberAt(2)->text, "Dad Battle");
    EXPECT_EQ(fp->iconArray->at(0)->getCharacter(), "dad");
    EXPECT_DOUBLE_EQ(fp->iconArray->at(0)->alpha, 1);
    EXPECT_DOUBLE_EQ(fp->iconArray->at(1)->alpha, 0.6);
    // The background shows the selected song's colour: 146, 113, 253 is 92, 71, FD in hexadecimal,
    // behind a full alpha byte.
    EXPECT_EQ(fp->bg->color.value, 0xFF9271FDu);
    EXPECT_DOUBLE_EQ(fp->bgColorStepperR->value, 146);
    EXPECT_DOUBLE_EQ(fp->bgColorStepperB->value, 253);

    // The selection wraps around: UP from song 0 of three goes to 2, and DOWN from there returns
    // to 0.
    key(FlxKey::UP);
    EXPECT_EQ(fp->curSelected, 2);
    EXPECT_TRUE(traced("source/editors/WeekEditorState:781: [Dad Battle,dad,[146,113,253]]"));
    key(FlxKey::DOWN);
    EXPECT_EQ(fp->curSelected, 0);

    // One step is 20, so red goes from 146 to 166. Blue would reach 273 from 253 and is held at
    // 255.
    stepUp(fp->bgColorStepperR);
    EXPECT_DOUBLE_EQ(fp->bgColorStepperR->value, 166);
    stepUp(fp->bgColorStepperB);
    EXPECT_DOUBLE_EQ(fp->bgColorStepperB->value, 255);
    // Refers to the colour list inside the record. The paste checks below read through it, so they
    // also require that pasting changes this list in place and does not put a new one in the song.
    Dynamic color = fp->weekFile.get("songs").at(0).at(2);
    EXPECT_EQ(editorrules::listText(color), "[166,113,255]");
    EXPECT_EQ(fp->bg->color.value, 0xFFA671FFu);

    press(fp->UI_box, "Copy Color");
    EXPECT_EQ(Clipboard::get_text().asString(), "166,113,255");
    // On pasting, 300 is capped at 255, -20 loses its sign and becomes 20, and the blank before a
    // number is ignored.
    Clipboard::set_text(Dynamic("300, -20, 7"));
    press(fp->UI_box, "Paste Color");
    EXPECT_EQ(editorrules::listText(color), "[255,20,7]");
    // Two numbers are not a colour, so the paste is ignored as a whole and the old values stay.
    Clipboard::set_text(Dynamic("1,2"));
    press(fp->UI_box, "Paste Color");
    EXPECT_EQ(editorrules::listText(color), "[255,20,7]");
    // With three parts the paste goes through, and the part that is not a number counts as 0.
    Clipboard::set_text(Dynamic("10,abc,30"));
    press(fp->UI_box, "Paste Color");
    EXPECT_EQ(editorrules::listText(color), "[10,0,30]");

    // The icon changes with the typing, without a reload. The field keeps the focus afterwards,
    // which the DOWN and ESCAPE presses below rely on.
    retype(fp->iconInputText, "pico");
    EXPECT_EQ(fp->weekFile.get("songs").at(0).at(1).asString(), "pico");
    EXPECT_EQ(fp->iconArray->at(0)->getCharacter(), "pico");
    key(FlxKey::DOWN);  // typing: no move
    key(FlxKey::ESCAPE);
    EXPECT_EQ(fp->curSelected, 0);
    EXPECT_TRUE(now<WeekEditorFreeplayState>());
    enter();

    clickBox(checkBox(fp->UI_box, "Hide Week from Freeplay?"));
    EXPECT_TRUE(fp->weekFile.get("hideFreeplay").asBool());
    // This is a new story screen, so finding the icon there shows that it was filled from the
    // shared record and not from defaults.
    auto* back = switchWith<WeekEditorState>("Story Mode");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->weekFile.get("songs").at(0).at(1).asString(), "pico");
    auto* again = switchWith<WeekEditorFreeplayState>("Freeplay");
    ASSERT_TRUE(again);
    EXPECT_TRUE(checkBox(again->UI_box, "Hide Week from Freeplay?")->checked);
    // Switching between the screens keeps the file name, whereas opening from the menu resets it.
    EXPECT_EQ(WeekEditorState::weekFileName, "week1");
}

TEST_F(WeekEditorTest, AWeekLoadedEditedOnBothScreensAndSavedIsWhatTheRegistryReads) {
    enterScratch();
    std::string original = read("assets/weeks/week2.json");
    Dynamic withExtra = Json::parse(original);
    // A key the editor does not know has to survive loading, editing and saving.
    withExtra.set("modderNote", "kept");
    write("picked/week2.json", Json::stringify(withExtra, "\t"));
    openStory();
    load("picked/week2.json");
    EXPECT_TRUE(traced("source/editors/WeekEditorState:495: Successfully loaded file: week2"));
    // The week's name comes from the file name without its extension, not from a field in the
    // record.
    EXPECT_EQ(WeekEditorState::weekFileName, "week2");
    EXPECT_FALSE(WeekEditorState::loadError);
    EXPECT_TRUE(WeekEditorState::loadedWeek.isNull());  // taken over
    EXPECT_EQ(story->songsInputText->text, "Spookeez, South, Monster");
    EXPECT_EQ(story->weekFileInputText->text, "week2");
    EXPECT_EQ(story->displayNameInputText->text, "Haunted Hill");

    // Story screen edits.
    retype(story->weekFileInputText, "weekX");
    retype(story->displayNameInputText, "Haunted Again");
    // The first three names keep their entries by position; Encore becomes a fourth entry with the
    // default icon and colour.
    retype(story->songsInputText, "Spookeez, South, Monster, Encore");
    showTab("Other");
    clickBox(story->lockedCheckbox);
    retype(story->weekBeforeInputText, "week1");
    // Takes the focus off the field so that the editor's keys and buttons work again before the
    // switch.
    enter();

    // Freeplay screen edits on the same record.
    auto* fp = switchWith<WeekEditorFreeplayState>("Freeplay");
    ASSERT_TRUE(fp);
    key(FlxKey::UP);  // Encore
    retype(fp->iconInputText, "pico");
    enter();
    // Lowers green by one step of 20, from the default 113 to 93, for the selected song alone.
    stepDown(fp->bgColorStepperG);

    dialogs->pick("mods/weeks/weekX.json");
    // Created before the press, since the save needs an existing directory.
    std::filesystem::create_directories("mods/weeks");
    press(FlxG::state, "Save Week");
    step(2);
    EXPECT_EQ(dialogs->requests.back().defaultName, "weekX.json");
    std::string saved = read("mods/weeks/weekX.json");
    ASSERT_FALSE(saved.empty());
    Dynamic record = Json::parse(saved);
    // Checks the order of the fields too; the unknown key stays behind the known ones.
    EXPECT_EQ(keysOf(record),
              (std::vector<std::string>{"songs", "weekCharacters", "weekBackground", "weekBefore", "storyName",
                                        "weekName", "freeplayColor", "startUnlocked", "hiddenUntilUnlocked",
                                        "hideStoryMode", "hideFreeplay", "difficulties", "modderNote"}));
    EXPECT_EQ(record.get("modderNote").asString(), "kept");

    WeekData::reloadWeekFiles(true);
    // The registry is keyed by file name without the extension, so the week appears under the name
    // it was saved as.
    Ref<WeekData> week = WeekData::weeksLoaded->get("weekX");
    ASSERT_TRUE(week);
    EXPECT_EQ(week->storyName, "Haunted Again");
    EXPECT_EQ(week->weekBefore, "week1");
    EXPECT_FALSE(week->startUnlocked);
    EXPECT_EQ(week->difficulties, "Easy, Normal, Hard");
    ASSERT_EQ(week->songs->length(), 4);
    // Encore carries the icon and green value set on the freeplay screen, while the first song
    // still has its own icon and colour from the file.
    EXPECT_EQ(editorrules::listText(week->songs->at(3)), "[Encore,pico,[146,93,253]]");
    EXPECT_EQ(editorrules::listText(week->songs->at(0)), "[Spookeez,spooky,[34,51,153]]");
}

TEST_F(WeekEditorTest, RefusedFilesChangeNothingAndIncompleteWeeksStayUsable) {
    enterScratch();
    // A character file is valid JSON but not a week. It sets loadError and leaves the fields
    // alone, without a notice.
    write("picked/bf.json", read("assets/characters/bf.json"));
    write("picked/bad.json", "{\"weekName\": ");
    // weekCharacters is a string where a list is expected, and is reported as lacking just like
    // the absent fields.
    write("picked/bare.json", "{\"weekCharacters\": \"dad\", \"weekName\": \"\"}");
    openStory();
    load("picked/bf.json");
    EXPECT_TRUE(WeekEditorState::loadError);
    EXPECT_TRUE(WeekEditorState::loadedWeek.isNull());
    EXPECT_EQ(story->songsInputText->text, "Bopeebo, Fresh, Dad Battle");
    EXPECT_FALSE(noticeShows("bf"));

    load("picked/bad.json");
    EXPECT_TRUE(noticeShows("bad.json is not valid JSON"));
    EXPECT_TRUE(WeekEditorState::loadError);

    load("picked/bare.json");
    // An accepted file clears the error flag left by the refused ones.
    EXPECT_FALSE(WeekEditorState::loadError);
    EXPECT_TRUE(traced("bare.json lacks songs, weekCharacters, weekBackground, weekBefore, storyName"));
    EXPECT_EQ(story->songsInputText->text, "");
    EXPECT_EQ(story->opponentInputText->text, "");
    EXPECT_EQ(story->txtTracklist->text, "");
    EXPECT_EQ(WeekEditorState::weekFileName, "bare");
    retype(story->boyfriendInputText, "bf");  // makes the list the record lacked
    // The new list has three places, and the two characters not given are empty strings.
    EXPECT_EQ(editorrules::listText(story->weekFile.get("weekCharacters")), "[,bf,]");
    enter();

    auto* fp = switchWith<WeekEditorFreeplayState>("Freeplay");
    ASSERT_TRUE(fp);
    EXPECT_EQ(fp->grpSongs->get_length(), 0);
    // With no songs there is nothing to select or colour, so the keys and widgets must do nothing.
    // In particular they must not create a song list in the record.
    key(FlxKey::UP);
    stepUp(fp->bgColorStepperR);
    retype(fp->iconInputText, "x");
    enter();
    EXPECT_TRUE(fp->weekFile.get("songs").isNull());

    // Loading from the freeplay screen rebuilds it on the loaded week.
    write("picked/tutorial.json", read("assets/weeks/tutorial.json"));
    load("picked/tutorial.json");
    step(2);
    // Loading replaces the freeplay screen, so the old pointer must not be used any further and
    // the current screen is fetched again.
    fp = freeplay();
    ASSERT_TRUE(fp);
    EXPECT_EQ(WeekEditorState::weekFileName, "tutorial");
    EXPECT_GT(fp->grpSongs->get_length(), 0);
    EXPECT_EQ(fp->curSelected, 0);
    auto* back = switchWith<WeekEditorState>("Story Mode");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->weekFileInputText->text, "tutorial");
}

TEST_F(WeekEditorTest, AFailedSaveIsShownAndACancelledLoadOnlyTraced) {
    openStory();
    dialogs->fail("read-only");
    press(FlxG::state, "Save Week");
    step(2);
    EXPECT_TRUE(noticeShows("Could not save the file: read-only"));
    // A failed save has to release the file reference too, as a cancelled one does.
    EXPECT_EQ(WeekEditorState::_file, nullptr);
    dialogs->cancel();
    press(FlxG::state, "Load Week");
    step(2);
    EXPECT_TRUE(traced("source/editors/WeekEditorState:521: Cancelled file loading."));
    // Cancelling is not an error: it leaves a trace, but the flag stays false.
    EXPECT_FALSE(WeekEditorState::loadError);
    // A dialog that fails to open is the third outcome, apart from a refused file and a cancel. It
    // is traced, and the file reference is released.
    dialogs->fail("no chooser");
    press(FlxG::state, "Load Week");
    step(2);
    EXPECT_TRUE(traced("source/editors/WeekEditorState:533: Problem loading file"));
    EXPECT_EQ(WeekEditorState::_file, nullptr);
}

}  // namespace
