// The menu character editor: its three slots, the slot choice, the offset
// keys, the typing guard, and a file loaded, edited with keys and widgets,
// saved and read back by the story menu's own character sprite.
#include "ContentEditorFixture.h"

#include "Discord.h"
#include "DiscordRpc.h"
#include "MenuCharacter.h"
#include "TitleState.h"
#include "editors/MenuCharacterEditorState.h"

#include "flixel/animation/FlxAnimationController.h"
#include "flixel/text/FlxText.h"

namespace {

// Fixture for the editor tests. A test calls openEditor itself, so files can be written to the
// scratch directory first; editor must not be used before that call.
class MenuCharacterEditorTest : public ContentEditorTest {
protected:
    Ref<MenuCharacterEditorState> editor;
    void openEditor() { editor = start<MenuCharacterEditorState>(); }
    // Index 0 is the opponent, 1 the boyfriend and 2 the girlfriend. The slot is fetched anew on
    // every call, so a check after a reload looks at whatever sprite the group holds then.
    Ref<MenuCharacter> slot(int i) const { return editor->grpWeekCharacters->memberAt(i); }
    // Gives an empty string when no animation is current, so a slot without frames fails a
    // comparison instead of dereferencing null.
    static std::string anim(const Ref<MenuCharacter>& c) {
        return c->animation->curAnim ? c->animation->curAnim->name : std::string();
    }
};

TEST_F(MenuCharacterEditorTest, ANewEditorShowsTheThreeSlotsWithTheOpponentEdited) {
    openEditor();
    EXPECT_EQ(slot(0)->character, "dad");
    EXPECT_EQ(slot(1)->character, "bf");
    EXPECT_EQ(slot(2)->character, "gf");
    // Full alpha marks the slot being edited, and the other two are dimmed to 0.2.
    EXPECT_DOUBLE_EQ(slot(0)->alpha, 1);
    EXPECT_DOUBLE_EQ(slot(1)->alpha, 0.2);
    EXPECT_DOUBLE_EQ(slot(2)->alpha, 0.2);
    // The slots sit at quarters of the 1280 pixel width, less 150: 320 - 150 = 170 for the
    // opponent and 960 - 150 = 810 for the girlfriend.
    EXPECT_NEAR(slot(0)->x, 1280 * 0.25 - 150, 0.01);
    EXPECT_NEAR(slot(2)->x, 1280 * 0.75 - 150, 0.01);
    EXPECT_DOUBLE_EQ(slot(1)->y, 70);
    EXPECT_TRUE(editor->opponentCheckbox->checked);
    EXPECT_FALSE(editor->boyfriendCheckbox->checked);
    EXPECT_FALSE(editor->confirmInputText->visible);
    EXPECT_FALSE(editor->confirmDescText->visible);
    EXPECT_EQ(editor->txtOffsets->text, "[0,0]");
    EXPECT_EQ(editor->imageInputText->text, "Menu_Dad");
    EXPECT_EQ(anim(slot(0)), "idle");
    EXPECT_TRUE(FlxG::mouse->visible);
    EXPECT_EQ(DiscordClient::lastPresence.details, "Menu Character Editor");
    EXPECT_EQ(DiscordClient::lastPresence.state, "Editting: Menu_Dad");
}

TEST_F(MenuCharacterEditorTest, TheBoyfriendSlotShowsTheConfirmAnimationOnSpace) {
    openEditor();
    key(FlxKey::SPACE);  // opponent slot: nothing
    EXPECT_EQ(anim(slot(0)), "idle");
    // The type boxes work as a radio group: ticking this one moves curTypeSelected to 1, unticks
    // the opponent box and shows the confirm field, which the opponent slot hides.
    clickBox(editor->boyfriendCheckbox);
    EXPECT_EQ(editor->curTypeSelected, 1);
    EXPECT_TRUE(editor->boyfriendCheckbox->checked);
    EXPECT_FALSE(editor->opponentCheckbox->checked);
    EXPECT_TRUE(editor->confirmInputText->visible);
    EXPECT_TRUE(editor->confirmDescText->visible);
    EXPECT_DOUBLE_EQ(slot(1)->alpha, 1);
    EXPECT_DOUBLE_EQ(slot(0)->alpha, 0.2);
    EXPECT_EQ(slot(0)->character, "dad");  // back to the game's own character

    // The default record's confirm prefix is its idle one: make it the real one.
    retype(editor->imageInputText, "Menu_bf");
    retype(editor->idleInputText, "BF menu idle");
    retype(editor->confirmInputText, "BF menu confirm");
    // Enter takes the focus off the text field. With the focus still there the editor keys are
    // off, and the SPACE below would not play anything.
    enter();
    // Typing changes the record but not the sprite, so the new prefixes reach the preview through
    // this button.
    press(editor->UI_mainbox, "Reload Char");
    key(FlxKey::SPACE);
    EXPECT_EQ(anim(slot(1)), "confirm");
    // Sixty frames are enough for the confirm animation to run out. The slot must then return to
    // idle by itself, with no key pressed in between.
    step(60);
    EXPECT_EQ(anim(slot(1)), "idle");

    // Clicking the selected box keeps it ticked.
    clickBox(editor->boyfriendCheckbox);
    EXPECT_TRUE(editor->boyfriendCheckbox->checked);
    EXPECT_EQ(editor->curTypeSelected, 1);
}

TEST_F(MenuCharacterEditorTest, ArrowKeysMoveTheOffsetByOneOrTenWithShift) {
    openEditor();
    // LEFT raises x because a sprite's offset is subtracted from its drawing position: a larger
    // offset moves the picture to the left. UP raises y for the same reason.
    key(FlxKey::LEFT);
    EXPECT_EQ(editor->txtOffsets->text, "[1,0]");
    shiftKey(FlxKey::LEFT);
    EXPECT_EQ(editor->txtOffsets->text, "[11,0]");
    // From [11,0], UP gives y = 1, the two DOWN presses give -1, and RIGHT takes x back to 10.
    key(FlxKey::UP);
    key(FlxKey::DOWN);
    key(FlxKey::DOWN);
    key(FlxKey::RIGHT);
    EXPECT_EQ(editor->txtOffsets->text, "[10,-1]");
    // The same pair must be in the label, the record and the sprite. An offset key that updated
    // just one of them would save something other than what is shown.
    EXPECT_EQ(editor->characterFile.get("position").at(0).asInt(), 10);
    EXPECT_EQ(editor->characterFile.get("position").at(1).asInt(), -1);
    EXPECT_DOUBLE_EQ(slot(0)->offset->x, 10);
    EXPECT_DOUBLE_EQ(slot(0)->offset->y, -1);
}

TEST_F(MenuCharacterEditorTest, TypingChangesOnlyTheRecordAndTurnsTheEditorKeysOff) {
    openEditor();
    // The pointer is kept for comparison alone: an equal address later means that typing did not
    // load a new sheet.
    FlxFramesCollection* before = slot(0)->frames.get();
    // Three pixels inside the corner is enough for the click to land in the field and give it the
    // focus.
    click(editor->imageInputText->x + 3, editor->imageInputText->y + 3);
    type("x");
    EXPECT_EQ(editor->characterFile.get("image").asString(), editor->imageInputText->text);
    EXPECT_EQ(slot(0)->frames.get(), before);  // no reload yet
    // The sound key lists are emptied while a field has the focus, so typed characters cannot mute
    // the game or change its volume.
    EXPECT_TRUE(FlxG::sound->muteKeys->items.empty());
    EXPECT_TRUE(FlxG::sound->volumeUpKeys->items.empty());
    // Both keys go to the focused field: the offset stays [0,0], and ESCAPE does not leave the
    // editor.
    key(FlxKey::LEFT);
    key(FlxKey::ESCAPE);
    EXPECT_EQ(editor->txtOffsets->text, "[0,0]");
    EXPECT_TRUE(now<MenuCharacterEditorState>());
    enter();
    EXPECT_FALSE(editor->imageInputText->hasFocus);
    // The sound keys are put back by an update after the focus is lost, so one more frame has to
    // run before the lists are compared.
    step();
    EXPECT_EQ(FlxG::sound->muteKeys->items, TitleState::muteKeys->items);
    EXPECT_EQ(FlxG::sound->volumeDownKeys->items, TitleState::volumeDownKeys->items);
    // The scale stepper reloads the preview with the typed (missing) image: nothing breaks.
    stepUp(editor->scaleStepper);
    // One step is 0.05, so the default scale of 1 becomes 1.05. The null frames below prove that
    // the reload did happen, with a sheet that does not exist.
    EXPECT_DOUBLE_EQ(editor->characterFile.get("scale").asFloat(), 1.05);
    EXPECT_EQ(slot(0)->frames, nullptr);
}

TEST_F(MenuCharacterEditorTest, AFileLoadedEditedAndSavedIsWhatTheStoryMenuReads) {
    enterScratch();
    const std::string shipped = read("assets/images/menucharacters/bf.json");
    write("picked/bf.json", shipped);
    // The shipped file's own mirroring and offset, which the edits below change.
    Dynamic original = Json::parse(shipped);
    const bool flipped = original.get("flipX").asBool();
    // The expected results are worked out from the shipped file's values, so the test does not
    // depend on which offset or mirroring that file has.
    const double x0 = original.get("position").at(0).asFloat(), y0 = original.get("position").at(1).asFloat();
    openEditor();
    // The slot is chosen before loading because a load fills the slot being edited and leaves
    // curTypeSelected alone.
    clickBox(editor->boyfriendCheckbox);
    // The answer has to be queued before the button is pressed, since the press is what opens the
    // dialog. The two frames afterwards let the result arrive.
    dialogs->pick("picked/bf.json");
    press(FlxG::state, "Load Character");
    step(2);
    EXPECT_TRUE(traced("source/editors/MenuCharacterEditorState:364: Successfully loaded file: bf"));
    EXPECT_EQ(editor->imageInputText->text, "Menu_bf");
    EXPECT_EQ(editor->idleInputText->text, "BF menu idle");
    EXPECT_EQ(editor->confirmInputText->text, "BF menu confirm");
    EXPECT_DOUBLE_EQ(editor->scaleStepper->value, 0.7);
    EXPECT_EQ(editor->flipXCheckbox->checked, flipped);  // refreshed from the file
    EXPECT_EQ(slot(1)->flipX, flipped);
    EXPECT_EQ(editor->curTypeSelected, 1);

    // Edit: offset keys, the scale stepper, the flip box.
    shiftKey(FlxKey::LEFT);
    // Together with the shifted LEFT above, this moves the offset by 10 in x and 1 in y from the
    // file's own position.
    key(FlxKey::UP);
    stepUp(editor->scaleStepper);
    stepUp(editor->scaleStepper);
    clickBox(editor->flipXCheckbox);
    EXPECT_EQ(slot(1)->flipX, !flipped);

    dialogs->pick("mods/images/menucharacters/bf.json");
    // The target directory must exist before the save runs, or the file could not be created.
    std::filesystem::create_directories("mods/images/menucharacters");
    press(FlxG::state, "Save Character");
    step(2);
    // The load was request 0 and the save is request 1. The count is asserted because the next
    // line indexes the list.
    ASSERT_EQ(dialogs->requests.size(), 2u);
    EXPECT_EQ(dialogs->requests[1].defaultName, "bf.json");
    std::string saved = read("mods/images/menucharacters/bf.json");
    ASSERT_FALSE(saved.empty());
    EXPECT_NE(saved.find("\n\t\"image\": \"Menu_bf\""), std::string::npos);  // tab indent
    Dynamic record = Json::parse(saved);
    // Compares names and order, so this also fixes the order in which the fields are written.
    EXPECT_EQ(keysOf(record),
              (std::vector<std::string>{"image", "scale", "position", "idle_anim", "confirm_anim", "flipX"}));
    EXPECT_TRUE(noticeShows("Saved bf.json"));

    // The story menu's sprite reads the mod copy first.
    auto menuCharacter = make<MenuCharacter>(0, Dynamic("bf"));
    // Two steps of 0.05 on 0.7 give 0.8. The tolerance absorbs the rounding of repeated floating
    // point addition.
    EXPECT_NEAR(menuCharacter->scale->x, 0.8, 1e-9);
    EXPECT_EQ(menuCharacter->flipX, !flipped);
    EXPECT_DOUBLE_EQ(menuCharacter->offset->x, x0 + 10);
    EXPECT_DOUBLE_EQ(menuCharacter->offset->y, y0 + 1);
    EXPECT_TRUE(menuCharacter->hasConfirmAnimation);
    EXPECT_EQ(menuCharacter->animation->curAnim ? menuCharacter->animation->curAnim->name : "", "idle");
}

TEST_F(MenuCharacterEditorTest, RefusedAndIncompleteFilesLeaveTheEditorUsable) {
    enterScratch();
    // This file has an image but no confirm_anim and is refused, while the next one has both
    // animation names but no image and is accepted.
    write("picked/noconfirm.json", "{\"image\": \"Menu_gf\", \"idle_anim\": \"GF menu idle\"}");
    write("picked/bare.json", "{\"idle_anim\": \"GF menu idle\", \"confirm_anim\": \"GF menu confirm\"}");
    write("picked/escape.json",
          "{\"image\": \"../../../etc/passwd\", \"idle_anim\": \"a\", \"confirm_anim\": \"b\", \"scale\": 1,"
          " \"position\": [3], \"flipX\": false}");
    write("picked/broken.json", "{\"image\": ");
    openEditor();

    dialogs->pick("picked/noconfirm.json");
    press(FlxG::state, "Load Character");
    step(2);
    EXPECT_EQ(editor->imageInputText->text, "Menu_Dad");  // refused silently
    EXPECT_FALSE(noticeShows("noconfirm"));

    dialogs->pick("picked/broken.json");
    press(FlxG::state, "Load Character");
    step(2);
    // Text that does not parse gets a visible notice, unlike the well-formed file above. In both
    // cases the widgets keep their earlier values.
    EXPECT_TRUE(noticeShows("broken.json is not valid JSON"));
    EXPECT_EQ(editor->imageInputText->text, "Menu_Dad");

    dialogs->pick("picked/bare.json");
    press(FlxG::state, "Load Character");
    step(2);
    EXPECT_TRUE(traced("bare.json has no usable image, scale, position, flipX"));
    EXPECT_EQ(editor->imageInputText->text, "Menu_Dad");
    EXPECT_EQ(editor->idleInputText->text, "GF menu idle");
    EXPECT_DOUBLE_EQ(editor->scaleStepper->value, 1);
    // The accepted record has no position at all, so the key has to start from [0,0] and create
    // the list.
    key(FlxKey::LEFT);
    EXPECT_EQ(editor->txtOffsets->text, "[1,0]");

    // Emptied so that the trace found below can only come from the next file.
    traces.clear();
    dialogs->pick("picked/escape.json");
    press(FlxG::state, "Load Character");
    step(2);
    // An image name that climbs out of the image folder is refused as an asset key. The slot is
    // left without frames, and the editor must still take keys.
    EXPECT_TRUE(traced("Refusing asset key \"images/menucharacters/../../../etc/passwd\""));
    EXPECT_EQ(slot(0)->frames, nullptr);
    key(FlxKey::UP);
    EXPECT_EQ(editor->txtOffsets->text, "[3,1]");  // the short position got its second entry
    EXPECT_EQ(editor->_file, nullptr);
}

// A loaded file is saved as it was read: the editor's defaults fill only the
// preview and the widgets, and an edit writes only the field it edits.
TEST_F(MenuCharacterEditorTest, ALoadedFileKeepsItsMissingAndBrokenFieldsUntilEdited) {
    enterScratch();
    const std::string bare = "{\"idle_anim\": \"GF menu idle\", \"confirm_anim\": \"GF menu confirm\"}";
    // Here the fields are present but most have the wrong type; idle_anim is the one usable known
    // field, and extra is a key the editor has no widget for.
    const std::string broken =
        "{\"image\": 5, \"scale\": \"big\", \"position\": [\"a\", 4], \"idle_anim\": \"GF menu idle\","
        " \"confirm_anim\": 7, \"flipX\": \"yes\", \"extra\": [1]}";
    write("picked/bare.json", bare);
    write("picked/broken.json", broken);
    std::filesystem::create_directories("saved");
    openEditor();
    auto load = [&](const std::string& path) {
        dialogs->pick(path);
        press(FlxG::state, "Load Character");
        step(2);
    };
    // Parsing and stringifying again drops the tab indent, so results compare as compact text
    // while key order and value types still count.
    auto save = [&](const std::string& path) {
        dialogs->pick(path);
        press(FlxG::state, "Save Character");
        step(2);
        return Json::stringify(Json::parse(read(path)));
    };

    load("picked/bare.json");
    EXPECT_EQ(editor->imageInputText->text, "Menu_Dad");
    EXPECT_DOUBLE_EQ(editor->scaleStepper->value, 1);
    EXPECT_EQ(editor->txtOffsets->text, "[0,0]");
    // The widgets show defaults for the absent fields, yet none of those defaults may turn up in
    // the saved text.
    EXPECT_EQ(save("saved/bare.json"), Json::stringify(Json::parse(bare)));

    load("picked/broken.json");
    EXPECT_TRUE(traced("broken.json has no usable image, scale, position, confirm_anim, flipX"));
    EXPECT_EQ(editor->imageInputText->text, "Menu_Dad");
    // A number is reported as unusable for a name, but the field still shows it as text.
    EXPECT_EQ(editor->confirmInputText->text, "7");
    EXPECT_DOUBLE_EQ(editor->scaleStepper->value, 1);
    EXPECT_FALSE(editor->flipXCheckbox->checked);
    // Position is repaired entry by entry: "a" counts as 0 while the valid 4 is kept.
    EXPECT_EQ(editor->txtOffsets->text, "[0,4]");
    EXPECT_EQ(save("saved/broken.json"), Json::stringify(Json::parse(broken)));

    // Edits write what they edit, nothing else.
    key(FlxKey::LEFT);
    // The key adds 1 to the repaired pair [0,4] and writes the whole list, which replaces the
    // broken "a" in the record.
    EXPECT_EQ(Json::stringify(editor->characterFile.get("position")), "[1,4]");
    // The unusable "yes" was shown as unticked, so one click stores a real true.
    clickBox(editor->flipXCheckbox);
    Dynamic after = Json::parse(save("saved/edited.json"));
    EXPECT_EQ(Json::stringify(after.get("position")), "[1,4]");
    EXPECT_TRUE(after.get("flipX").asBool());
    EXPECT_EQ(after.get("image").asInt(), 5);
    EXPECT_EQ(after.get("scale").asString(), "big");
    EXPECT_EQ(after.get("confirm_anim").asInt(), 7);
    // Loading again drops the edited record. UP then adds a position of [0,1], which lands at the
    // end because new keys are appended.
    load("picked/bare.json");
    key(FlxKey::UP);
    EXPECT_EQ(save("saved/bare-moved.json"),
              "{\"idle_anim\":\"GF menu idle\",\"confirm_anim\":\"GF menu confirm\",\"position\":[0,1]}");
}

TEST_F(MenuCharacterEditorTest, AFailedSaveIsShownAndTracedAndTheNameComesFromTheImage) {
    openEditor();
    dialogs->fail("disk full");
    press(FlxG::state, "Save Character");
    step(2);
    ASSERT_EQ(dialogs->requests.size(), 1u);
    // The proposed name is the image name without its "Menu_" prefix and in lower case, so
    // "Menu_Dad" gives "dad.json".
    EXPECT_EQ(dialogs->requests[0].defaultName, "dad.json");
    EXPECT_TRUE(traced("Could not save the file: disk full"));
    EXPECT_TRUE(noticeShows("Could not save the file: disk full"));
    // The file reference must be released after a failure as well as after a success.
    EXPECT_EQ(editor->_file, nullptr);

    // Outer blanks, the prefix and the inner space all go, and the rest is lowered: "  Menu_BF Dad
    // " becomes "bfdad".
    retype(editor->imageInputText, "  Menu_BF Dad ");
    enter();
    // Cancelling is enough here, because the request and its proposed name are recorded before the
    // answer is given.
    dialogs->cancel();
    press(FlxG::state, "Save Character");
    step(2);
    EXPECT_EQ(dialogs->requests[1].defaultName, "bfdad.json");
}

}  // namespace
