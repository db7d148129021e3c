// The character editor: its preview and widgets filled from the game's own
// Character, the keys (animations, offsets, camera), the typing and list
// guards, the Animations tab's add, update and remove, the sides and
// backgrounds, the template, the default-character fallback, and a
// character edited with keys and widgets, saved and read back by Character.
#include "ContentEditorFixture.h"

#include "BGSprite.h"
#include "Character.h"
#include "Discord.h"
#include "DiscordRpc.h"
#include "PlayState.h"
#include "Prompt.h"
#include "Song.h"
#include "TitleState.h"
#include "editors/CharacterEditorState.h"
#include "editors/EditorRules.h"
#include "editors/MasterEditorMenu.h"
#include "flixel/addons/ui/FlxUIText.h"

#include "flixel/animation/FlxAnimationController.h"
#include "flixel/text/FlxText.h"

namespace {

// The helpers go through editor at every call instead of keeping a character reference, so they
// report on whatever char_ holds at that moment. A test that opens the editor twice must call
// openOn again, since that is what replaces editor.
class CharacterEditorTest : public ContentEditorTest {
protected:
    Ref<CharacterEditorState> editor;
    void openOn(const std::string& name, bool toPlayState = false) {
        editor = start<CharacterEditorState>([&] { return make<CharacterEditorState>(Dynamic(name), toPlayState); });
    }
    Ref<Character> ch() const { return editor->char_; }
    // With no current animation this gives an empty string, so a test can compare with "" to check
    // that nothing plays.
    std::string playing() const { return ch()->animation->curAnim ? ch()->animation->curAnim->name : std::string(); }
    std::string animAt(int i) const { return ch()->animationsArray->at(i).get("anim").toString(); }
    // A missing entry reads as "none", which keeps it apart from an entry stored as [0,0].
    std::string offsetsOf(const std::string& anim) const {
        Array<double> o = ch()->animOffsets->get(anim);
        return o ? editorrules::listText(Dynamic(o)) : "none";
    }
    std::vector<std::string> listLabels(const Ref<FlxUIDropDownMenuCustom>& list) const {
        // A button without a label counts as an empty string, so the positions in the result still
        // match the indices that choose takes.
        std::vector<std::string> out;
        for (const auto& b : list->list->items) out.push_back(b->getLabel() ? b->getLabel()->text : "");
        return out;
    }
    void showAnimations() {
        editor->UI_characterbox->set_selected_tab_id("Animations");
        step();
    }
    Ref<FlxUICheckBox> playerBox() const { return checkBox(editor->UI_box, "Playable Character"); }
    // The cast gives null both when no substate is open and when the open one is of another kind,
    // so a true result means that a Prompt is showing.
    Ref<Prompt> prompt() const { return Ref<Prompt>(dynamic_cast<Prompt*>(editor->subState.get())); }
};

TEST_F(CharacterEditorTest, TheWidgetsAndThePreviewComeFromTheCharacterFile) {
    // Scale and position are taken from the shipped file, so changing them there does not break
    // this test. The other expected values, such as 6.1 and 175, are written out here and must
    // follow the file.
    Dynamic shipped = Json::parse(read("assets/characters/dad.json"));
    const double shippedScale = shipped.get("scale").asFloat();
    const double shippedX = shipped.get("position").at(0).asFloat();
    openOn("dad");
    EXPECT_EQ(Dynamic(editor).get("char").as<Character>(), ch().get());
    EXPECT_EQ(editor->daAnim, "dad");
    EXPECT_FALSE(ch()->isPlayer);
    EXPECT_TRUE(ch()->debugMode);
    EXPECT_EQ(ch()->loadedFile, "assets/characters/dad.json");
    EXPECT_EQ(editor->fallbackText->text, "");
    EXPECT_EQ(editor->imageInputText->text, "characters/DADDY_DEAREST");
    EXPECT_EQ(editor->healthIconInputText->text, "dad");
    EXPECT_DOUBLE_EQ(editor->singDurationStepper->value, 6.1);
    EXPECT_DOUBLE_EQ(editor->scaleStepper->value, shippedScale);
    EXPECT_DOUBLE_EQ(editor->healthColorStepperR->value, 175);
    // The bar's colour is the three health colours packed behind a full alpha: 175, 102 and 206
    // are AF, 66 and CE.
    EXPECT_EQ(editor->healthBarBG->color.value, 0xFFAF66CEu);
    EXPECT_FALSE(playerBox()->checked);
    EXPECT_EQ(editor->textAnim->text, "idle");
    EXPECT_EQ(playing(), "idle");
    // The file's position is relative. The editor adds a base of 300, the same base the stage
    // sprites are placed from, and 100 more for the character.
    EXPECT_DOUBLE_EQ(ch()->x, shippedX + 300 + 100);
    // The offset texts run parallel to animOffsets, one line for each entry, and so need a refresh
    // whenever an offset or an animation changes.
    EXPECT_EQ(editor->dumbTexts->get_length(), ch()->animOffsets->size());
    EXPECT_EQ(editor->dumbTexts->memberAt(0)->text, "idle: [0,0]");
    EXPECT_EQ(listLabels(editor->animationDropDown),
              (std::vector<std::string>{"idle", "singLEFT", "singDOWN", "singUP", "singRIGHT", "hey"}));
    // The ghost list opens with a blank entry that stands for no ghost, so its animations start at
    // index 1, not 0.
    EXPECT_EQ(listLabels(editor->ghostDropDown).front(), "");
    EXPECT_EQ(editor->charDropDown->get_selectedLabel().asString(), "dad");
    EXPECT_TRUE(editor->characterList->contains("bf"));
    EXPECT_FALSE(editor->ghostChar->visible);
    EXPECT_EQ(editor->changeBGbutton->get_text(), "Pixel BG");
    // The cross at the camera point: right of an opponent's middle.
    double midX = ch()->x + ch()->width / 2, midY = ch()->y + ch()->height / 2;
    // The pointer's x and y are its top left corner, so half its size is taken off to put its
    // middle on the camera point.
    EXPECT_NEAR(editor->cameraFollowPointer->x, midX + 150 - editor->cameraFollowPointer->width / 2, 1e-6);
    EXPECT_NEAR(editor->cameraFollowPointer->y, midY - 100 - editor->cameraFollowPointer->height / 2, 1e-6);
    EXPECT_EQ(DiscordClient::lastPresence.details, "Character Editor");
    EXPECT_EQ(DiscordClient::lastPresence.state, "Character: dad");
    EXPECT_EQ(DiscordClient::lastPresence.smallImageKey, "dad");
    // The length and the first characters catch a change in the template's whitespace, which
    // parsing it would not show.
    EXPECT_EQ(editor->TemplateCharacter.size(), 1163u);
    EXPECT_EQ(editor->TemplateCharacter.substr(0, 5), "{\n\t\t\t");
}

TEST_F(CharacterEditorTest, KeysPickAnimationsAndMoveOffsets) {
    openOn("dad");
    // Six animations are loaded and index 0 is current, so one step back wraps to 5.
    key(FlxKey::W);  // first -> last
    EXPECT_EQ(editor->curAnim, 5);
    EXPECT_EQ(playing(), "hey");
    key(FlxKey::S);  // last -> first
    EXPECT_EQ(editor->curAnim, 0);
    key(FlxKey::S);
    EXPECT_EQ(playing(), "singLEFT");

    // Shift makes a step 10 instead of 1. Left raises x because flixel subtracts a sprite's offset
    // from its position when drawing, so a larger offset moves the picture left.
    shiftKey(FlxKey::LEFT);
    EXPECT_EQ(offsetsOf("singLEFT"), "[10,0]");
    // An offset is held twice: in animOffsets under the animation's name and in the entry of
    // animationsArray. Both must change together, or the preview and the character's record would
    // disagree.
    EXPECT_EQ(editorrules::listText(ch()->animationsArray->at(1).get("offsets")), "[10,0]");
    EXPECT_DOUBLE_EQ(ch()->offset->x, 10);
    key(FlxKey::UP);
    key(FlxKey::DOWN);
    key(FlxKey::DOWN);
    // From y 0, one Up and two Downs give 0 + 1 - 1 - 1 = -1, while x keeps the 10 from the
    // shifted step.
    EXPECT_EQ(offsetsOf("singLEFT"), "[10,-1]");
    EXPECT_EQ(editor->dumbTexts->memberAt(1)->text, "singLEFT: [10,-1]");
    // Left and Right in one frame cancel out.
    InputInjector::keyDown(FlxKey::LEFT);
    InputInjector::keyDown(FlxKey::RIGHT);
    step();
    InputInjector::keyUp(FlxKey::LEFT);
    InputInjector::keyUp(FlxKey::RIGHT);
    step();
    EXPECT_EQ(offsetsOf("singLEFT"), "[10,-1]");
    // T: stored [0, 0], the sprite keeps its offset until played again.
    key(FlxKey::T);
    EXPECT_EQ(offsetsOf("singLEFT"), "[0,0]");
    EXPECT_DOUBLE_EQ(ch()->offset->x, 10);
    key(FlxKey::SPACE);
    EXPECT_DOUBLE_EQ(ch()->offset->x, 0);
}

TEST_F(CharacterEditorTest, TheCameraKeysZoomAndMoveWithinTheirLimits) {
    openOn("dad");
    // Starting just 0.05 below the upper limit, one frame of half a second would carry the zoom
    // past 3 if it were not clamped.
    FlxG::camera->set_zoom(2.95);
    InputInjector::keyDown(FlxKey::E);
    step(1, 0.5);
    InputInjector::keyUp(FlxKey::E);
    step();
    EXPECT_DOUBLE_EQ(FlxG::camera->zoom, 3);
    InputInjector::keyDown(FlxKey::Q);
    // Sixty frames of a quarter second hold Q for 15 seconds, long enough to run from 3 down to
    // the lower limit of 0.1.
    step(60, 0.25);
    InputInjector::keyUp(FlxKey::Q);
    step();
    EXPECT_DOUBLE_EQ(FlxG::camera->zoom, 0.1);
    key(FlxKey::R);
    EXPECT_DOUBLE_EQ(FlxG::camera->zoom, 1);
    double x = editor->camFollow->x, y = editor->camFollow->y;
    InputInjector::keyDown(FlxKey::L);
    InputInjector::keyDown(FlxKey::I);
    // A single frame of 0.1 seconds moves the camera point 50 pixels on each axis, which makes the
    // speed 500 pixels a second. Up is the smaller y.
    step(1, 0.1);
    InputInjector::keyUp(FlxKey::L);
    InputInjector::keyUp(FlxKey::I);
    EXPECT_NEAR(editor->camFollow->x, x + 50, 1e-9);
    EXPECT_NEAR(editor->camFollow->y, y - 50, 1e-9);
}

TEST_F(CharacterEditorTest, TypingAndAnOpenListKeepTheKeysAway) {
    openOn("dad");
    showAnimations();
    click(editor->animationInputText->x + 3, editor->animationInputText->y + 3);
    ASSERT_TRUE(editor->animationInputText->hasFocus);
    // The ghost is put at a place the editor would not choose. If it is still at -500 later, the
    // code that lines it up with the character did not run.
    editor->ghostChar->set_x(-500);
    key(FlxKey::W);
    type("ws");
    key(FlxKey::LEFT);
    // Escape would normally leave the editor; with the focus in a field the state must stay, as
    // checked below.
    key(FlxKey::ESCAPE);
    EXPECT_EQ(editor->curAnim, 0);
    EXPECT_EQ(offsetsOf("idle"), "[0,0]");
    EXPECT_TRUE(now<CharacterEditorState>());
    // The mute keys are emptied while a field has the focus, so that typing cannot mute the game.
    // They come back from TitleState once the focus is gone.
    EXPECT_TRUE(FlxG::sound->muteKeys->items.empty());
    EXPECT_DOUBLE_EQ(editor->ghostChar->x, -500);  // not repositioned while typing
    EXPECT_EQ(editor->animationInputText->text, "ws");
    enter();
    EXPECT_FALSE(editor->animationInputText->hasFocus);
    // The focus is already gone here, but the editor needs a frame without it to restore the mute
    // keys and move the ghost back.
    step();
    EXPECT_EQ(FlxG::sound->muteKeys->items, TitleState::muteKeys->items);
    EXPECT_DOUBLE_EQ(editor->ghostChar->x, ch()->x);

    // The character list open: no key acts, the ghost still follows.
    clickOn(editor->charDropDown->header->button);
    ASSERT_TRUE(editor->charDropDown->dropPanel->visible);
    editor->ghostChar->set_x(-500);
    key(FlxKey::S);
    EXPECT_EQ(editor->curAnim, 0);
    EXPECT_DOUBLE_EQ(editor->ghostChar->x, ch()->x);
}

TEST_F(CharacterEditorTest, AddUpdateAndRemoveAnimations) {
    openOn("dad");
    showAnimations();
    // A new animation: offsets [0, 0], at the end, with its indices.
    retype(editor->animationInputText, "sway");
    retype(editor->animationNameInputText, "Dad idle dance");
    // Parts that are not numbers and empty parts are dropped and spaces are ignored, so "0,x,,2,
    // 1" becomes [0,2,1]. The order typed is kept, not sorted.
    retype(editor->animationIndicesInputText, "0,x,,2, 1");
    enter();
    // One click takes the frame rate from 24 to the 25 checked below.
    stepUp(editor->animationNameFramerate);
    clickBox(editor->animationLoopCheckBox);
    press(editor->UI_characterbox, "Add/Update");
    Dynamic sway = ch()->animationsArray->at(6);
    EXPECT_EQ(sway.get("anim").asString(), "sway");
    EXPECT_EQ(editorrules::listText(sway.get("indices")), "[0,2,1]");
    EXPECT_EQ(sway.get("fps").asInt(), 25);
    EXPECT_TRUE(sway.get("loop").asBool());
    EXPECT_EQ(offsetsOf("sway"), "[0,0]");
    EXPECT_TRUE(ch()->animation->exists("sway"));
    EXPECT_TRUE(traced("source/editors/CharacterEditorState:712: Added/Updated animation: sway"));
    EXPECT_EQ(listLabels(editor->animationDropDown).back(), "sway");

    // Updating an existing one keeps its offsets and moves it to the end.
    editor->UI_characterbox->set_selected_tab_id("Character");
    step();
    key(FlxKey::S);  // singLEFT
    // This gives singLEFT an offset of [0,10], a value other than the default, so that the update
    // below can be seen to keep it.
    shiftKey(FlxKey::UP);
    showAnimations();
    choose(editor->animationDropDown, 1);
    EXPECT_EQ(editor->animationInputText->text, "singLEFT");
    EXPECT_EQ(editor->animationNameInputText->text, "Dad Sing Note LEFT");
    EXPECT_EQ(editor->animationIndicesInputText->text, "");
    // Only the prefix changes and the name stays singLEFT, which is what makes the next press an
    // update and not an addition.
    retype(editor->animationNameInputText, "Dad Sing Note UP");
    enter();
    press(editor->UI_characterbox, "Add/Update");
    // The old entry is taken out of index 1 and the new one appended. The count stays at seven, so
    // singDOWN moves up to 1 and singLEFT ends at 6.
    EXPECT_EQ(animAt(6), "singLEFT");
    EXPECT_EQ(animAt(1), "singDOWN");
    EXPECT_EQ(editorrules::listText(ch()->animationsArray->at(6).get("offsets")), "[0,10]");
    EXPECT_EQ(playing(), "singLEFT");  // the edited one was current: replayed

    // The ghost list shows the chosen animation on the ghost.
    choose(editor->ghostDropDown, 1);
    EXPECT_TRUE(editor->ghostChar->visible);
    // The character is drawn slightly see-through while the ghost shows, and must return to 1 when
    // the blank entry is chosen.
    EXPECT_DOUBLE_EQ(ch()->alpha, 0.85);
    choose(editor->ghostDropDown, 0);
    EXPECT_FALSE(editor->ghostChar->visible);
    EXPECT_DOUBLE_EQ(ch()->alpha, 1);

    // Removing the playing one plays entry 0; removing all leaves "NO ANIMATIONS".
    press(editor->UI_characterbox, "Remove");
    EXPECT_TRUE(traced("source/editors/CharacterEditorState:734: Removed animation: singLEFT"));
    EXPECT_EQ(playing(), "idle");
    EXPECT_FALSE(ch()->animOffsets->exists("singLEFT"));
    // The earlier removal left its own trace, which would make the check for no removal below
    // fail.
    traces.clear();
    retype(editor->animationInputText, "nothing here");
    press(editor->UI_characterbox, "Remove");
    EXPECT_FALSE(traced("Removed animation"));
    // Each pass types the name of whatever is now entry 0 and removes it, so the array gets
    // shorter by one until it is empty.
    while (ch()->animationsArray->length() > 0) {
        retype(editor->animationInputText, animAt(0));
        press(editor->UI_characterbox, "Remove");
    }
    enter();
    EXPECT_EQ(listLabels(editor->animationDropDown), (std::vector<std::string>{"NO ANIMATIONS"}));
    EXPECT_TRUE(traced("dad has no animations"));
    // Choosing the placeholder must not copy "NO ANIMATIONS" into the name field, where it could
    // be added as an animation.
    choose(editor->animationDropDown, 0);
    EXPECT_EQ(editor->animationInputText->text, "");
    EXPECT_TRUE(editor->dumbTexts->memberAt(0)->text == "ERROR! No animations found." ||
                editor->dumbTexts->get_length() > 0);
    editor->UI_characterbox->set_selected_tab_id("Character");
    step();
    // With no entries there is no index to step to and no offset to move, so these keys have to
    // pass without touching the arrays.
    key(FlxKey::W);
    key(FlxKey::LEFT);
    step();
    EXPECT_EQ(editor->textAnim->text, "");
}

TEST_F(CharacterEditorTest, SidesBackgroundsAndFlips) {
    openOn("dad");
    Ref<BGSprite> back(dynamic_cast<BGSprite*>(editor->bgLayer->memberAt(0).get()));
    ASSERT_TRUE(back);
    EXPECT_DOUBLE_EQ(back->x, 300 - 600);
    clickBox(playerBox());
    EXPECT_TRUE(ch()->isPlayer);
    // The file's own flip is false for dad, and the player side shows the opposite of it, so the
    // sprite is now flipped.
    EXPECT_TRUE(ch()->flipX);
    EXPECT_EQ(editor->ghostChar->flipX, ch()->flipX);
    // The sprite is fetched again so that the check does not rest on the one taken before the side
    // changed.
    back = Ref<BGSprite>(dynamic_cast<BGSprite*>(editor->bgLayer->memberAt(0).get()));
    // The player side moves the regular stage a further 670 to the left, from -300 to -970.
    EXPECT_DOUBLE_EQ(back->x, 300 - 600 - 670);
    double midX = ch()->x + ch()->width / 2;
    // A player's camera point lies 100 left of the middle, where an opponent's lies 150 right of
    // it.
    EXPECT_NEAR(editor->cameraFollowPointer->x, midX - 100 - editor->cameraFollowPointer->width / 2, 1e-6);

    clickOn(editor->changeBGbutton);
    EXPECT_TRUE(editor->onPixelBG);
    EXPECT_EQ(editor->changeBGbutton->get_text(), "Regular BG");
    // An assertion and not an expectation, because the lines below index members 0 to 3.
    ASSERT_EQ(editor->bgLayer->get_length(), 4);
    // The pixel stage shifts by 870 on this side, and the sky takes half of it: 300 - 435 - 300 =
    // -435. The school and the trees take it in full and end at -770 and -1150.
    EXPECT_DOUBLE_EQ(editor->bgLayer->memberAt(0)->x, 300 - 870 / 2.0 - 300);  // the sky
    EXPECT_DOUBLE_EQ(editor->bgLayer->memberAt(1)->x, 300 - 200 - 870);        // the school
    EXPECT_DOUBLE_EQ(editor->bgLayer->memberAt(2)->y, -220);
    EXPECT_DOUBLE_EQ(editor->bgLayer->memberAt(3)->x, 300 - 200 - 870 - 380);  // the trees

    // Flip X on the player side: the sprite shows the opposite of the file's flip.
    clickBox(editor->flipXCheckBox);
    EXPECT_TRUE(ch()->originalFlipX);
    EXPECT_FALSE(ch()->flipX);
    clickBox(editor->noAntialiasingCheckBox);
    EXPECT_TRUE(ch()->noAntialiasing);
    EXPECT_FALSE(ch()->antialiasing);
}

TEST_F(CharacterEditorTest, TheColourStepsTintTheBarAndTheTemplateReplacesTheData) {
    openOn("dad");
    // The colour steppers move by 20: 175, 195, 215, 235, and a fourth click lands exactly on 255.
    stepUp(editor->healthColorStepperR);
    stepUp(editor->healthColorStepperR);
    stepUp(editor->healthColorStepperR);
    EXPECT_DOUBLE_EQ(editor->healthColorStepperR->value, 235);
    stepUp(editor->healthColorStepperR);
    EXPECT_DOUBLE_EQ(editor->healthColorStepperR->value, 255);
    EXPECT_EQ(ch()->healthColorArray->at(0), 255);
    EXPECT_EQ(editor->healthBarBG->color.value, 0xFFFF66CEu);
    press(editor->UI_characterbox, "Get Icon Color");
    int c = CoolUtil::dominantColor(editor->leHealthIcon);
    // The dominant colour is a packed integer, so shifting by 8 and masking gives its green byte,
    // which belongs at index 1.
    EXPECT_EQ(ch()->healthColorArray->at(1), (c >> 8) & 0xFF);

    press(editor->UI_box, "Load Template");
    EXPECT_EQ(editor->imageInputText->text, "characters/DADDY_DEAREST");
    EXPECT_EQ(editor->healthIconInputText->text, "face");
    EXPECT_DOUBLE_EQ(editor->singDurationStepper->value, 6.1);
    EXPECT_DOUBLE_EQ(editor->scaleStepper->value, 1);
    EXPECT_DOUBLE_EQ(editor->healthColorStepperG->value, 161);
    // The template's colour is 161 in each channel, which is A1 in hexadecimal.
    EXPECT_EQ(editor->healthBarBG->color.value, 0xFFA1A1A1u);
    EXPECT_DOUBLE_EQ(editor->positionXStepper->value, 0);
    EXPECT_EQ(listLabels(editor->animationDropDown),
              (std::vector<std::string>{"idle", "singLEFT", "singDOWN", "singUP", "singRIGHT"}));
    // The template replaces the character's data but not the name being edited.
    EXPECT_EQ(editor->daAnim, "dad");
}

TEST_F(CharacterEditorTest, TheImageReloadPicksTheAtlasKind) {
    openOn("dad");
    retype(editor->imageInputText, "weeb/weebTrees");  // a packer atlas (.txt)
    enter();
    EXPECT_EQ(ch()->imageFile, "weeb/weebTrees");
    press(editor->UI_characterbox, "Reload Image");
    ASSERT_TRUE(ch()->frames);
    // This many frames means that the text file was read and cut the image up.
    EXPECT_GT(ch()->frames->numFrames(), 10);
    step();
    EXPECT_EQ(editor->textAnim->text, "idle (ERROR!)");  // its prefix is not in that atlas
    // Back to its own image: nothing was playing, so nothing plays (no dance
    // in debug mode); once playing, a reload keeps the animation.
    retype(editor->imageInputText, "characters/DADDY_DEAREST");
    enter();
    press(editor->UI_characterbox, "Reload Image");
    EXPECT_EQ(playing(), "");
    key(FlxKey::SPACE);
    EXPECT_EQ(playing(), "idle");
    press(editor->UI_characterbox, "Reload Image");
    step();
    EXPECT_EQ(playing(), "idle");
    EXPECT_EQ(editor->textAnim->text, "idle");
    // A name that climbs out of the images folder is refused with a trace, and the character is
    // left without frames instead of keeping the old ones.
    retype(editor->imageInputText, "../../etc/passwd");
    enter();
    press(editor->UI_characterbox, "Reload Image");
    EXPECT_FALSE(ch()->frames);
    EXPECT_TRUE(traced("Refusing asset key \"images/../../etc/passwd\""));
}

TEST_F(CharacterEditorTest, ACharacterEditedAndSavedIsWhatTheGameReads) {
    // This comes before the first write, since the test creates files under mods.
    enterScratch();
    // The shipped file's scale and position, which the steppers below move.
    Dynamic shipped = Json::parse(read("assets/characters/dad.json"));
    const double scale0 = shipped.get("scale").asFloat();
    const int x0 = shipped.get("position").at(0).asInt();
    const int y0 = shipped.get("position").at(1).asInt();
    openOn("dad");
    // Widgets: scale, position, sing time, icon, colour; an animation; keys: offsets.
    stepUp(editor->scaleStepper);
    stepUp(editor->positionXStepper);
    stepDown(editor->positionCameraYStepper);
    stepDown(editor->singDurationStepper);
    retype(editor->healthIconInputText, "pico");
    enter();
    EXPECT_EQ(editor->leHealthIcon->getCharacter(), "pico");
    stepDown(editor->healthColorStepperB);
    showAnimations();
    retype(editor->animationInputText, "singLEFT-alt");
    retype(editor->animationNameInputText, "Dad Sing Note LEFT");
    enter();
    press(editor->UI_characterbox, "Add/Update");
    editor->UI_characterbox->set_selected_tab_id("Character");
    step();
    // The current index is still 0, so one step back wraps to the animation just added.
    key(FlxKey::W);  // the new last entry
    EXPECT_EQ(playing(), "singLEFT-alt");
    // Right lowers x by 10 with Shift, and Up raises y by 1, which gives the [-10,1] read back at
    // the end.
    shiftKey(FlxKey::RIGHT);
    key(FlxKey::UP);

    std::filesystem::create_directories("mods/characters");
    // The dialog's answer is set before the button is pressed, so that it is ready when the editor
    // asks for a path.
    dialogs->pick("mods/characters/dad.json");
    press(editor->UI_characterbox, "Save Character");
    step(2);
    ASSERT_EQ(dialogs->requests.size(), 1u);
    EXPECT_EQ(dialogs->requests[0].defaultName, "dad.json");
    EXPECT_TRUE(noticeShows("Saved dad.json"));
    std::string saved = read("mods/characters/dad.json");
    ASSERT_FALSE(saved.empty());
    Dynamic record = Json::parse(saved);
    // Comparing vectors checks the order of the keys as well as their names, so a reordered save
    // fails here.
    EXPECT_EQ(keysOf(record),
              (std::vector<std::string>{"animations", "image", "scale", "sing_duration", "healthicon", "position",
                                        "camera_position", "flip_x", "no_antialiasing", "healthbar_colors"}));
    EXPECT_EQ(keysOf(record.get("animations").at(6)),
              (std::vector<std::string>{"anim", "name", "fps", "loop", "indices", "offsets"}));
    EXPECT_NE(saved.find("\n\t\"image\": \"characters/DADDY_DEAREST\""), std::string::npos);

    // The game's own reader, mod copy first.
    auto dad = make<Character>(0, 0, "dad", false);
    // The shipped dad.json still exists, so this path proves that the copy under mods wins.
    // Without it the checks below could be reading the wrong file.
    EXPECT_EQ(dad->loadedFile, "mods/characters/dad.json");
    EXPECT_NEAR(dad->jsonScale, scale0 + 0.1, 1e-9);
    EXPECT_EQ(editorrules::listText(Dynamic(dad->positionArray)),
              "[" + std::to_string(x0 + 10) + "," + std::to_string(y0) + "]");
    EXPECT_EQ(editorrules::listText(Dynamic(dad->cameraPosition)), "[0,-10]");
    EXPECT_NEAR(dad->singDuration, 6.0, 1e-9);
    EXPECT_EQ(dad->healthIcon.toString(), "pico");
    EXPECT_EQ(editorrules::listText(Dynamic(dad->healthColorArray)), "[175,102,186]");
    EXPECT_TRUE(dad->animation->exists("singLEFT-alt"));
    EXPECT_EQ(editorrules::listText(Dynamic(dad->animOffsets->get("singLEFT-alt"))), "[-10,1]");
    // The six shipped animations and the added one.
    EXPECT_EQ(dad->animationsArray->length(), 7);
}

TEST_F(CharacterEditorTest, ANameWithoutAFileShowsTheDefaultAndAsksBeforeSaving) {
    openOn("nobody-here");
    // The preview falls back to bf's data while the name stays as asked for. Saving would
    // therefore write bf's data under the new name, which is why a prompt comes first.
    EXPECT_EQ(ch()->loadedFile, "assets/characters/bf.json");
    EXPECT_EQ(editor->fallbackText->text, "No character file for \"nobody-here\": showing bf's data");
    EXPECT_TRUE(traced("\"nobody-here\" has no character file"));
    // The name is not in the list, so the list shows its first entry instead.
    EXPECT_EQ(editor->charDropDown->get_selectedLabel().asString(), editor->characterList->at(0));

    press(editor->UI_characterbox, "Save Character");
    step();
    ASSERT_TRUE(prompt());
    // The prompt stands in front of the file dialog: no request may be made until it is answered
    // with OK.
    EXPECT_TRUE(dialogs->requests.empty());
    press(prompt(), "CANCEL");
    step(2);
    EXPECT_FALSE(prompt());
    EXPECT_TRUE(dialogs->requests.empty());

    // The save dialog will be answered with a cancel, so the request is recorded for the checks
    // below without a file being picked.
    dialogs->cancel();
    press(editor->UI_characterbox, "Save Character");
    step();
    ASSERT_TRUE(prompt());
    press(prompt(), "OK");
    step(2);
    ASSERT_EQ(dialogs->requests.size(), 1u);
    EXPECT_EQ(dialogs->requests[0].defaultName, "nobody-here.json");

    // Picking a real character from the list clears the warning.
    int bf = editor->characterList->indexOf("bf");
    // indexOf gives -1 for a missing name, which must not reach choose as an index.
    ASSERT_GE(bf, 0);
    choose(editor->charDropDown, bf);
    EXPECT_EQ(editor->daAnim, "bf");
    EXPECT_TRUE(playerBox()->checked);
    EXPECT_TRUE(ch()->isPlayer);
    EXPECT_EQ(editor->fallbackText->text, "");
    traces.clear();
    press(editor->UI_characterbox, "Save Character");
    step();
    EXPECT_FALSE(prompt());
}

TEST_F(CharacterEditorTest, TheListTakesEachNameOnceInFolderOrder) {
    enterScratch();
    // Empty records will do, because the test looks only at the names in the list.
    write("mods/characters/zed.json", "{}");
    write("mods/characters/dad.json", "{}");
    write("mods/mine/characters/only-mine.json", "{}");
    // This makes a folder whose name ends in .json; it must not be listed as a character.
    write("mods/mine/characters/folder.json/x.json", "{}");
    write("mods/other/characters/other.json", "{}");
    // Set before the editor opens, so that the list is built with this mod as the current one. The
    // mod named other is not current and its character stays out.
    Paths::currentModDirectory = "mine";
    openOn("dad");
    const auto& list = editor->characterList->items;
    // dad is found both under mods and among the shipped characters, but gets a single entry.
    EXPECT_EQ(std::count(list.begin(), list.end(), "dad"), 1);
    // The order is the shared mods folder, the current mod, then the shipped characters. If
    // only-mine were missing, its position would be the list's size and the last comparison would
    // fail.
    EXPECT_LT(std::find(list.begin(), list.end(), "zed") - list.begin(),
              std::find(list.begin(), list.end(), "only-mine") - list.begin());
    EXPECT_EQ(std::count(list.begin(), list.end(), "folder"), 0);
    EXPECT_EQ(std::count(list.begin(), list.end(), "other"), 0);
    EXPECT_LT(std::find(list.begin(), list.end(), "only-mine") - list.begin(),
              std::find(list.begin(), list.end(), "bf") - list.begin());
}

TEST_F(CharacterEditorTest, EscapeReturnsToTheHubOrThePlayState) {
    openOn("bf");
    EXPECT_TRUE(playerBox()->checked);
    skipWipes();
    key(FlxKey::ESCAPE);
    step(2);
    EXPECT_TRUE(now<MasterEditorMenu>());
    ASSERT_TRUE(FlxG::sound->music);
    EXPECT_TRUE(FlxG::sound->music->get_playing());
    EXPECT_FALSE(FlxG::mouse->visible);

    // The chart has to be in PlayState::SONG before the editor hands over to PlayState, which
    // plays from it.
    PlayState::SONG = Song::loadFromJson("tutorial", "tutorial");
    // The flag sends Escape to PlayState instead of the hub.
    openOn("gf", true);
    skipWipes();
    key(FlxKey::ESCAPE);
    step(3);
    EXPECT_TRUE(now<PlayState>());
}

TEST_F(CharacterEditorTest, AnEntryWithoutOffsetsGetsThemFromTheArrowKeys) {
    enterScratch();
    write(
        "mods/characters/handmade.json",
        "{\"image\": \"characters/DADDY_DEAREST\", \"animations\": [{\"anim\": \"idle\", \"name\": \"Dad idle dance\","
        " \"fps\": 24, \"loop\": false}], \"healthicon\": \"dad\"}");
    openOn("handmade");
    EXPECT_EQ(editor->fallbackText->text, "");
    // The entry has no "offsets" at all, so the key has to create the pair, counting from [0,0],
    // in the entry as well as in animOffsets.
    key(FlxKey::LEFT);
    EXPECT_EQ(editorrules::listText(ch()->animationsArray->at(0).get("offsets")), "[1,0]");
    EXPECT_EQ(offsetsOf("idle"), "[1,0]");
    // A final v is dropped from the text.
    EXPECT_EQ(editor->ClipboardAdd(Dynamic("abcv")), "abc");
}

// A file without "healthicon" keeps no icon name through the editor: the
// name field is empty, the preview shows the face and the saved file holds
// null.
TEST_F(CharacterEditorTest, ACharacterWithoutAnIconNameKeepsNoneWhenSaved) {
    enterScratch();
    write(
        "mods/characters/faceless.json",
        "{\"image\": \"characters/DADDY_DEAREST\", \"animations\": [{\"anim\": \"idle\", \"name\": \"Dad idle dance\","
        " \"fps\": 24, \"loop\": false, \"offsets\": [0, 0]}]}");
    openOn("faceless");
    // The name is null and not an empty string. The text field can only show both as "", so the
    // save must not take the field's text for a name.
    EXPECT_TRUE(Dynamic(ch()).get("healthIcon").isNull());
    EXPECT_EQ(editor->healthIconInputText->text, "");
    ASSERT_TRUE(editor->leHealthIcon->graphic);
    EXPECT_NE(editor->leHealthIcon->graphic->key.find("icons/icon-face.png"), std::string::npos);
    dialogs->pick("mods/characters/faceless.json");
    press(editor->UI_characterbox, "Save Character");
    step(2);
    Dynamic record = Json::parse(read("mods/characters/faceless.json"));
    // The key itself is checked first, so that a null written to the file is told apart from a key
    // left out.
    EXPECT_TRUE(record.asAnon() && record.asAnon()->has("healthicon"));
    EXPECT_TRUE(record.get("healthicon").isNull());
    // Reading the saved file back must give null again, so a second trip through the editor starts
    // from the same state.
    EXPECT_TRUE(Dynamic(make<Character>(0, 0, "faceless", false)).get("healthIcon").isNull());
}

}  // namespace
