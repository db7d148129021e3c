// The dialogue portrait editor: the default portrait placed by its side with
// the bubble and the typed line, the camera keys, the two modes and the
// ghosts' offset keys, the expression list and its add, update and remove
// rules, the typing guard, and a portrait file loaded, edited, saved and read
// back through the portrait's own reader.
#include "ContentEditorFixture.h"

#include "DialogueBoxKinet.h"
#include "DialogueCharacter.h"
#include "Discord.h"
#include "DiscordRpc.h"
#include "TitleState.h"
#include "editors/DialogueCharacterEditorState.h"
#include "editors/MasterEditorMenu.h"

#include "flixel/animation/FlxAnimationController.h"
#include "flixel/text/FlxText.h"

namespace {

// Drives the portrait editor the way a user would. openEditor builds the screen, the helpers send
// clicks, keys and scripted file choices to it, and the tests then read its fields, its record and
// the text it shows. The helpers use editor unchecked, so openEditor has to run first. A test that
// writes its own files calls enterScratch before openEditor, so that relative paths such as
// "picked/bf.json" land in the scratch folder.
class PortraitEditorTest : public ContentEditorTest {
protected:
    Ref<DialogueCharacterEditorState> editor;
    void openEditor() { editor = start<DialogueCharacterEditorState>(); }
    // Fetched from the current character on each call, not cached, so checks made after a load or
    // an edit see the record the editor holds at that moment.
    Dynamic record() const { return editor->character->jsonFile; }
    // Counts from 0 and does not check the range; the editor's own texts and traces count from 1,
    // so expression(0) is the one shown as "1 / 3".
    Dynamic expression(int i) const { return record().get("animations").at(i); }
    // The name of the playing animation, or an empty string when none plays. The talking form
    // carries the expression's plain name, the resting form the same name with "-IDLE" added.
    std::string anim(const Ref<DialogueCharacter>& c) const {
        return c->animation->curAnim ? c->animation->curAnim->name : std::string();
    }
    // Tabs do more than change the panel: "Animations" turns the offset mode on and "Character"
    // turns it off, so the extra step lets the editor apply the mode before a test looks at it.
    void showTab(const std::string& tab) {
        clickOn(Ref<FlxObject>(editor->UI_mainbox->getTab(tab).get()));
        step();
    }
    // Presses the keys together, keeps them down for the given number of steps and releases them.
    // Movement is per step at 60 steps a second, so 30 frames are half a second. The last step
    // lets the release be seen before the next input.
    void hold(const std::vector<int>& keys, int frames) {
        for (int k : keys) InputInjector::keyDown(k);
        step(frames);
        for (int k : keys) InputInjector::keyUp(k);
        step();
    }
    // The answer is queued before the click, because the dialog has no user to wait for. The two
    // steps after it give the editor time to take the file in before the caller checks the result.
    void load(const std::string& path) {
        dialogs->pick(path);
        press(editor->UI_mainbox, "Load Character");
        step(2);
    }
    // Reads the labels in list order. An entry whose label is not an FlxText is left out, so the
    // result can be shorter than the list itself.
    std::vector<std::string> dropDownLabels() const {
        std::vector<std::string> out;
        for (int i = 0; i < editor->animationDropDown->list->length(); ++i)
            if (auto* t = dynamic_cast<FlxText*>(editor->animationDropDown->list->at(i)->label.get()))
                out.push_back(t->text);
        return out;
    }
};

// Pins down the starting state, then lets the sample line finish, then clicks through the three
// side boxes. The order matters: the talking form can only be seen while the line is still being
// typed.
TEST_F(PortraitEditorTest, AFreshEditorShowsTheDefaultPortraitWithBubbleAndTypedLine) {
    openEditor();
    auto& c = *editor->character;
    EXPECT_EQ(record().get("image").asString(), "bf_portrait");
    // bf stands right, 100 lower by its file.
    EXPECT_DOUBLE_EQ(c.x, 1280 - c.width + DialogueBoxKinet::RIGHT_CHAR_X);
    // The default height plus the second number of the position in the portrait's file; the same
    // 100 later appears in the y stepper.
    EXPECT_DOUBLE_EQ(c.y, DialogueBoxKinet::DEFAULT_CHAR_Y + 100);
    EXPECT_FALSE(editor->box->flipX);
    EXPECT_EQ(editor->box->curAnimName(), "normal");
    EXPECT_TRUE(editor->rightCheckbox->checked);
    EXPECT_FALSE(editor->leftCheckbox->checked);
    EXPECT_EQ(editor->camGame->bgColor.value, 0xFF808080u);
    // The top byte of the colour is its alpha. Zero keeps the upper camera's background clear, so
    // that the grey ground and the portrait show through it.
    EXPECT_EQ(editor->camHUD->bgColor.value >> 24, 0u);
    EXPECT_TRUE(FlxG::mouse->visible);
    // The lengths of the two help texts are fixed here, so a change to their wording has to change
    // these numbers as well.
    EXPECT_EQ(DialogueCharacterEditorState::TIP_TEXT_MAIN.size(), 136u);
    EXPECT_EQ(DialogueCharacterEditorState::TIP_TEXT_OFFSET.size(), 251u);
    EXPECT_EQ(editor->tipText->text, DialogueCharacterEditorState::TIP_TEXT_MAIN);
    EXPECT_FALSE(editor->offsetLoopText->visible);
    EXPECT_EQ(editor->offsetLoopText->text, "Loop: [0,0]");
    EXPECT_EQ(editor->animText->text, "Animation: talk (1 / 3) - Press W or S to scroll");
    EXPECT_EQ(editor->curSelectedAnim.asString(), "talk");
    EXPECT_EQ(DiscordClient::lastPresence.details, "Dialogue Character Editor");
    EXPECT_EQ(DiscordClient::lastPresence.state, "Editting: bf_portrait");
    EXPECT_EQ(editor->UI_mainbox->get_selected_tab_id(), "Character");
    EXPECT_DOUBLE_EQ(editor->ghostLoop->alpha, 0);
    EXPECT_TRUE(editor->ghostLoop->isGhost);
    // Compares the record pointers, so an equal copy would fail. Sharing is what lets an offset
    // moved on a ghost show up in the portrait's own record.
    EXPECT_EQ(editor->ghostLoop->jsonFile.asAnon(), record().asAnon());  // one shared record

    // "Lorem ipsum dolor sit amet" typed letter by letter; the portrait talks
    // until the line is done, then rests on the idle form.
    EXPECT_FALSE(editor->daText->finishedText);
    EXPECT_EQ(anim(editor->character), "talk");
    // Two seconds, enough for the 26 characters of the sample line to appear.
    step(120);
    EXPECT_TRUE(editor->daText->finishedText);
    EXPECT_EQ(anim(editor->character), "talk-IDLE");
    // The sample line is laid out at its scale where the game's box puts it.
    ASSERT_GT(editor->daText->letters->length(), 0);
    EXPECT_DOUBLE_EQ(editor->daText->letters->at(0)->x, DialogueBoxKinet::DEFAULT_TEXT_X);

    // The side boxes act as one choice; the ticked one stays ticked.
    clickBox(editor->rightCheckbox);
    // A click normally toggles a check box, so the editor has to tick this one again; otherwise no
    // side would be chosen.
    EXPECT_TRUE(editor->rightCheckbox->checked);
    EXPECT_EQ(record().get("dialogue_pos").asString(), "right");
    clickBox(editor->leftCheckbox);
    EXPECT_TRUE(editor->leftCheckbox->checked);
    EXPECT_FALSE(editor->rightCheckbox->checked);
    EXPECT_TRUE(editor->box->flipX);
    EXPECT_DOUBLE_EQ(editor->character->x, DialogueBoxKinet::LEFT_CHAR_X);
    clickBox(editor->centerCheckbox);
    EXPECT_EQ(editor->box->curAnimName(), "center");
    // Half of the 1280 px screen width less half the portrait's width puts its middle on the
    // screen's middle.
    EXPECT_DOUBLE_EQ(editor->character->x, 640 - editor->character->width / 2);
}

// Moves and zooms first, then checks that R undoes all of it, including the bubble hidden with H.
TEST_F(PortraitEditorTest, CameraKeysMoveThePortraitAndBubbleAndZoomStaysInRange) {
    openEditor();
    double x0 = editor->character->x, box0 = editor->box->x;
    hold({FlxKey::SHIFT, FlxKey::J}, 30);  // half a second at 1200 px/s
    // 1200 px/s is 20 px a step, and 30 steps make 600. The portrait, bubble and ghost are checked
    // too, because they have to travel with the group.
    EXPECT_NEAR(editor->mainGroup->x, 600, 1e-6);
    EXPECT_NEAR(editor->character->x - x0, 600, 1e-6);
    EXPECT_NEAR(editor->box->x - box0, 600, 1e-6);
    EXPECT_NEAR(editor->ghostLoop->x, editor->character->x, 1e-6);
    hold({FlxKey::K}, 60);  // one second at 300 px/s
    EXPECT_NEAR(editor->mainGroup->y, -300, 1e-6);

    key(FlxKey::H);  // the bubble and line go away
    EXPECT_FALSE(editor->hudGroup->visible);
    hold({FlxKey::E}, 60);
    // The zoom starts at its upper limit of 1, so holding E for a second must change nothing.
    EXPECT_DOUBLE_EQ(editor->camGame->zoom, 1);
    // Ten seconds of zooming out, far longer than needed, to show that the value stops at 0.1 and
    // does not run on to zero or below.
    hold({FlxKey::Q}, 600);
    EXPECT_DOUBLE_EQ(editor->camGame->zoom, 0.1);
    key(FlxKey::R);
    EXPECT_DOUBLE_EQ(editor->camGame->zoom, 1);
    EXPECT_DOUBLE_EQ(editor->mainGroup->x, 0);
    EXPECT_DOUBLE_EQ(editor->character->x, x0);
    EXPECT_DOUBLE_EQ(editor->box->x, box0);
    EXPECT_TRUE(editor->hudGroup->visible);
}

// Follows the offsets from the key press through the text and the ghost's drawing offset into the
// record, then cycles which ghosts show and leaves the mode again.
TEST_F(PortraitEditorTest, OffsetModeShowsTheGhostsWhoseOffsetsTheKeysMove) {
    openEditor();
    showTab("Animations");
    EXPECT_DOUBLE_EQ(editor->character->alpha, 0);
    EXPECT_DOUBLE_EQ(editor->box->alpha, 0);
    EXPECT_DOUBLE_EQ(editor->ghostLoop->alpha, 0.6);
    EXPECT_DOUBLE_EQ(editor->ghostIdle->alpha, 0.6);
    EXPECT_EQ(editor->tipText->text, DialogueCharacterEditorState::TIP_TEXT_OFFSET);
    EXPECT_TRUE(editor->offsetLoopText->visible);
    EXPECT_FALSE(editor->animText->visible);
    // The two ghosts play the two forms of one expression on top of each other, so that their
    // offsets can be matched by eye.
    EXPECT_EQ(anim(editor->ghostLoop), "talk");
    EXPECT_EQ(anim(editor->ghostIdle), "talk-IDLE");

    // Shift makes the step 10 instead of 1, so the loop offset goes from [0,0] to [10,0].
    shiftKey(FlxKey::A);
    EXPECT_EQ(editor->offsetLoopText->text, "Loop: [10,0]");
    EXPECT_DOUBLE_EQ(editor->ghostLoop->offset->x, 10);  // drawn 10 px further left
    // S takes the loop offset from [10,0] to [10,-1]. UP then RIGHT take the idle offset from
    // [0,0] to [0,1] and on to [-1,1]: the letters move the loop form, the arrows the idle form.
    key(FlxKey::S);
    key(FlxKey::UP);
    key(FlxKey::RIGHT);
    EXPECT_EQ(editor->offsetLoopText->text, "Loop: [10,-1]");
    EXPECT_EQ(editor->offsetIdleText->text, "Idle: [-1,1]");
    EXPECT_DOUBLE_EQ(editor->ghostIdle->offset->y, 1);
    // In the record itself, which the portrait reads when it plays the expression.
    EXPECT_EQ(Json::stringify(expression(0).get("loop_offsets")), "[10,-1]");
    // The lookup by name holds the same records as the list, so the moved offsets are there
    // without a reload.
    EXPECT_EQ(Json::stringify(editor->character->dialogueAnimations->get("talk").get("idle_offsets")), "[-1,1]");
    EXPECT_EQ(editor->curAnim, 0);  // W and S moved offsets, not the expression

    // H: both ghosts -> blue only -> red only -> both.
    struct Shown {
        bool loopVisible;
        double loopAlpha;
        bool idleVisible;
        double idleAlpha;
    };
    // One row per press of H. A ghost shown alone is drawn at full alpha, and the third press
    // returns to the pair at 0.6 that the mode began with. The hidden ghost's alpha is 1 as well.
    for (const Shown& s : {Shown{false, 1, true, 1}, Shown{true, 1, false, 1}, Shown{true, 0.6, true, 0.6}}) {
        key(FlxKey::H);
        EXPECT_EQ(editor->ghostLoop->visible, s.loopVisible);
        EXPECT_EQ(editor->ghostIdle->visible, s.idleVisible);
        EXPECT_DOUBLE_EQ(editor->ghostLoop->alpha, s.loopAlpha);
        EXPECT_DOUBLE_EQ(editor->ghostIdle->alpha, s.idleAlpha);
    }
    EXPECT_TRUE(editor->hudGroup->visible);  // H in this mode leaves the bubble alone

    // Back to the normal mode: the line is typed again and entry curAnim plays.
    step(120);
    showTab("Character");
    EXPECT_DOUBLE_EQ(editor->character->alpha, 1);
    EXPECT_DOUBLE_EQ(editor->box->alpha, 1);
    EXPECT_DOUBLE_EQ(editor->ghostLoop->alpha, 0);
    // The two seconds stepped before the tab change were enough to finish the first typing, so an
    // unfinished line here means that it was started anew.
    EXPECT_FALSE(editor->daText->finishedText);
    EXPECT_EQ(anim(editor->character), "talk");
    // The choice of visible ghosts is back at its first value, which shows both.
    EXPECT_EQ(editor->currentGhosts, 0);
}

// W goes back and S goes forward through indices 0 to 2: W takes 0 to 2, S takes 2 to 0. Which
// form plays depends on whether the line is still being typed.
TEST_F(PortraitEditorTest, WAndSStepThroughTheExpressionsWithWrapAround) {
    openEditor();
    key(FlxKey::W);  // first -> last
    EXPECT_EQ(editor->curAnim, 2);
    EXPECT_EQ(editor->animText->text, "Animation: sad (3 / 3) - Press W or S to scroll");
    EXPECT_EQ(anim(editor->character), "sad");  // still typing: the talking form
    key(FlxKey::S);                             // last -> first
    EXPECT_EQ(editor->curAnim, 0);
    step(120);
    key(FlxKey::S);
    EXPECT_EQ(anim(editor->character), "happy-IDLE");  // line done: the idle form
    key(FlxKey::SPACE);                                // typed again, talking
    EXPECT_FALSE(editor->daText->finishedText);
    EXPECT_EQ(anim(editor->character), "happy");
}

// Goes through the list's whole life: pick, update, add, remove the shown entry, remove the rest.
// The record, the drop-down, the input fields and the ghosts are compared along the way, since one
// edit touches all of them.
TEST_F(PortraitEditorTest, AddUpdateAndRemoveKeepTheListAndTheGhostsInStep) {
    openEditor();
    showTab("Animations");
    choose(editor->animationDropDown, 1);
    EXPECT_EQ(editor->curSelectedAnim.asString(), "happy");
    EXPECT_EQ(editor->animationInputText->text, "happy");
    EXPECT_EQ(editor->loopInputText->text, "bf happy talk");
    EXPECT_EQ(anim(editor->ghostIdle), "happy-IDLE");

    // " talk " updates talk; the names are stored as typed.
    retype(editor->animationInputText, " talk ");
    retype(editor->loopInputText, "bf sad talk");
    retype(editor->idleInputText, "bf sad idle");
    enter();
    press(editor->UI_mainbox, "Add/Update");
    // Still three entries: the spaces around " talk " are ignored when looking for an existing
    // name, so the entry is updated, not doubled, and its name stays "talk".
    ASSERT_EQ(record().get("animations").length(), 3);
    EXPECT_EQ(expression(0).get("loop_name").asString(), "bf sad talk");
    EXPECT_EQ(expression(0).get("idle_name").asString(), "bf sad idle");
    EXPECT_EQ(expression(0).get("anim").asString(), "talk");

    // A new name goes last; the list keeps its selection.
    retype(editor->animationInputText, "shout");
    enter();
    press(editor->UI_mainbox, "Add/Update");
    ASSERT_EQ(record().get("animations").length(), 4);
    // The key order matters, because a saved file lists the keys in the order the record holds
    // them.
    EXPECT_EQ(keysOf(expression(3)),
              (std::vector<std::string>{"anim", "loop_name", "loop_offsets", "idle_name", "idle_offsets"}));
    EXPECT_EQ(Json::stringify(expression(3).get("idle_offsets")), "[0,0]");
    EXPECT_EQ(dropDownLabels(), (std::vector<std::string>{"talk", "happy", "sad", "shout"}));
    // The list was rebuilt to take in "shout", and the rebuild must not throw the user's selection
    // back to the first entry.
    EXPECT_EQ(editor->animationDropDown->get_selectedLabel().asString(), "happy");

    // Removing the expression the ghosts show moves them to the first one.
    retype(editor->animationInputText, "happy");
    enter();
    press(editor->UI_mainbox, "Remove");
    EXPECT_EQ(dropDownLabels(), (std::vector<std::string>{"talk", "sad", "shout"}));
    EXPECT_EQ(anim(editor->ghostLoop), "talk");
    EXPECT_EQ(editor->animationInputText->text, "");
    EXPECT_EQ(editor->loopInputText->text, "");
    EXPECT_EQ(editor->curSelectedAnim.asString(), "happy");
    shiftKey(FlxKey::A);  // the removed expression's offsets are gone with it
    // Talk is now entry 0 and the ghosts show it, yet the selected name is still "happy". The key
    // press must therefore not end up in talk's offsets.
    EXPECT_EQ(Json::stringify(expression(0).get("loop_offsets")), "[0,0]");

    press(editor->UI_mainbox, "Remove");  // an empty name matches nothing
    EXPECT_EQ(record().get("animations").length(), 3);
    for (const char* name : {"talk", "sad", "shout"}) {
        retype(editor->animationInputText, name);
        enter();
        press(editor->UI_mainbox, "Remove");
    }
    EXPECT_EQ(record().get("animations").length(), 0);
    // An emptied list keeps one blank label, so the drop-down is never without an entry.
    EXPECT_EQ(dropDownLabels(), (std::vector<std::string>{""}));

    // With no expressions the editor plays nothing and keeps running.
    showTab("Character");
    // Stepping and replaying would index into an empty list here; the error text stands in for the
    // animation line.
    for (int k : {FlxKey::W, FlxKey::S, FlxKey::SPACE}) key(k);
    EXPECT_EQ(editor->animText->text, "ERROR! NO ANIMATIONS FOUND");
    stepUp(editor->xStepper);
    EXPECT_TRUE(now<DialogueCharacterEditorState>());
}

// With the image field focused, the keys that scroll, hide, reset, move and leave must reach only
// the field. Escape is among them, so a missing guard would show as a change of screen.
TEST_F(PortraitEditorTest, WhileTypingTheEditorKeysOnlyType) {
    openEditor();
    double x0 = editor->character->x;
    click(editor->imageInputText->x + 3, editor->imageInputText->y + 3);
    for (int k : {FlxKey::W, FlxKey::S, FlxKey::H, FlxKey::R, FlxKey::ESCAPE}) key(k);
    hold({FlxKey::J}, 10);
    EXPECT_EQ(editor->curAnim, 0);
    EXPECT_TRUE(editor->hudGroup->visible);
    EXPECT_DOUBLE_EQ(editor->character->x, x0);
    EXPECT_TRUE(now<DialogueCharacterEditorState>());
    // The mute keys are emptied while a field has focus, since typing one of them would otherwise
    // silence the game.
    EXPECT_TRUE(FlxG::sound->muteKeys->items.empty());
    enter();
    EXPECT_FALSE(editor->imageInputText->hasFocus);
    // The mute keys come back in the update after the focus is lost, hence one more step before
    // the comparison.
    step();
    EXPECT_EQ(FlxG::sound->muteKeys->items, TitleState::muteKeys->items);
}

// A full round trip: a changed copy of the shipped portrait is loaded, edited through the widgets,
// saved into the mods folder, read by the game's own DialogueCharacter and loaded into the editor
// once more.
TEST_F(PortraitEditorTest, APortraitLoadedEditedAndSavedIsWhatTheGameReads) {
    enterScratch();
    Dynamic original = Json::parse(read("assets/images/dialogue/bf.json"));
    // These values differ from what the fresh editor shows, so the checks after the load can only
    // pass if the widgets were refreshed from the file.
    original.set("dialogue_pos", "left");
    original.set("no_antialiasing", true);
    original.set("mood", "sunny");  // a field the editor does not know
    write("picked/bf.json", Json::stringify(original, "\t"));
    openEditor();
    EXPECT_FALSE(editor->noAntialiasingCheckbox->checked);
    load("picked/bf.json");
    EXPECT_TRUE(traced("source/editors/DialogueCharacterEditorState:723: Successfully loaded file: bf"));
    // A file with the full set of fields must not trigger the message that lists missing ones.
    EXPECT_FALSE(traced("lacks"));
    EXPECT_TRUE(editor->leftCheckbox->checked);
    EXPECT_FALSE(editor->rightCheckbox->checked);
    EXPECT_TRUE(editor->box->flipX);
    EXPECT_TRUE(editor->noAntialiasingCheckbox->checked);  // refreshed from the file
    EXPECT_FALSE(editor->character->antialiasing);
    EXPECT_DOUBLE_EQ(editor->yStepper->value, 100);
    // The load brings in a new record, and the ghosts have to be pointed at it too; otherwise
    // offset edits would go into the old one and be lost on saving.
    EXPECT_EQ(editor->ghostLoop->jsonFile.asAnon(), record().asAnon());

    // The x stepper moves the portrait 10 px right and shows the first expression.
    key(FlxKey::S);
    // S has just moved the selection to the second expression, so the index 0 checked below shows
    // that the stepper put it back.
    double x0 = editor->character->x;
    stepUp(editor->xStepper);
    EXPECT_DOUBLE_EQ(editor->character->x, x0 + 10);
    EXPECT_EQ(editor->curAnim, 0);
    stepDown(editor->scaleStepper);
    // One step is 0.05, down from 1. The comparison allows a tiny difference, as 0.05 has no exact
    // binary form.
    EXPECT_NEAR(record().get("scale").asFloat(), 0.95, 1e-9);
    clickBox(editor->noAntialiasingCheckbox);
    EXPECT_TRUE(editor->character->antialiasing);
    // A new image name changes nothing on screen until Reload Image.
    retype(editor->imageInputText, "bf_happy");
    enter();
    EXPECT_EQ(record().get("image").asString(), "bf_happy");
    // The record already has the new name while the old picture is still up, so a half-typed name
    // never blanks the portrait.
    EXPECT_TRUE(editor->character->frames != nullptr);
    press(editor->UI_mainbox, "Reload Image");
    EXPECT_EQ(editor->character->frames, nullptr);  // no such atlas: nothing drawn, still running
    retype(editor->imageInputText, "bf_portrait");
    enter();
    press(editor->UI_mainbox, "Reload Image");
    showTab("Animations");
    // D takes the first expression's loop offset to [-1,0] and DOWN its idle offset to [0,-1], the
    // values looked for in the saved file.
    key(FlxKey::D);
    key(FlxKey::DOWN);
    showTab("Character");
    clickBox(editor->rightCheckbox);

    // The folder has to exist before the save, which writes to the picked path inside it.
    std::filesystem::create_directories("mods/images/dialogue");
    dialogs->pick("mods/images/dialogue/bfedit.json");
    press(editor->UI_mainbox, "Save Character");
    step(2);
    ASSERT_FALSE(dialogs->requests.empty());
    EXPECT_EQ(dialogs->requests.back().defaultName, "bf.json");  // from "bf_portrait"
    EXPECT_TRUE(noticeShows("Saved bfedit.json"));
    std::string saved = read("mods/images/dialogue/bfedit.json");
    ASSERT_FALSE(saved.empty());
    // The saved text is indented with tabs, one key to a line, with "animations" kept as a key of
    // the outer record.
    EXPECT_NE(saved.find("\n\t\"animations\": ["), std::string::npos);

    // The game's portrait reads what the editor wrote, keys in the file's order.
    auto back = make<DialogueCharacter>(0, 0, Dynamic("bfedit"));
    Dynamic r = back->jsonFile;
    // Edits replace values in place, so the order is that of the loaded file, and the unknown
    // "mood" stays last where it was added.
    EXPECT_EQ(keysOf(r), (std::vector<std::string>{"animations", "no_antialiasing", "image", "position", "scale",
                                                   "dialogue_pos", "mood"}));
    EXPECT_EQ(r.get("dialogue_pos").asString(), "right");
    EXPECT_EQ(r.get("no_antialiasing").asBool(), false);
    EXPECT_EQ(r.get("image").asString(), "bf_portrait");
    // The x stepper's single step of 10 and the file's own, untouched 100.
    EXPECT_EQ(Json::stringify(r.get("position")), "[10,100]");
    EXPECT_NEAR(r.get("scale").asFloat(), 0.95, 1e-9);
    EXPECT_EQ(r.get("mood").asString(), "sunny");
    ASSERT_EQ(r.get("animations").length(), 3);
    EXPECT_EQ(Json::stringify(r.get("animations").at(0).get("loop_offsets")), "[-1,0]");
    EXPECT_EQ(Json::stringify(r.get("animations").at(0).get("idle_offsets")), "[0,-1]");
    EXPECT_TRUE(back->dialogueAnimations->exists("sad"));
    EXPECT_TRUE(back->frames != nullptr);

    // Loaded again after other edits, the widgets show what was saved.
    clickBox(editor->centerCheckbox);
    stepUp(editor->scaleStepper);
    // The centre box and the scale were changed after the save, so the checks below would fail if
    // the load left any old widget value standing.
    load("mods/images/dialogue/bfedit.json");
    EXPECT_TRUE(editor->rightCheckbox->checked);
    EXPECT_FALSE(editor->centerCheckbox->checked);
    EXPECT_EQ(editor->imageInputText->text, "bf_portrait");
    EXPECT_NEAR(editor->scaleStepper->value, 0.95, 1e-9);
    EXPECT_DOUBLE_EQ(editor->xStepper->value, 10);
    EXPECT_DOUBLE_EQ(editor->yStepper->value, 100);
    EXPECT_EQ(editor->animationArray->items, (std::vector<std::string>{"talk", "happy", "sad"}));
}

// Goes from files that are refused outright, through one accepted with defaults, to one with a
// damaged entry, and ends with a failed save. The same editor is used throughout, so that
// leftovers of one case would show in the next.
TEST_F(PortraitEditorTest, RefusedAndDamagedPortraitsLeaveTheEditorUsable) {
    enterScratch();
    // Has an image and a list but no "dialogue_pos", which alone is enough for the load to be
    // refused.
    write("picked/noside.json", "{\"image\": \"bf_portrait\", \"animations\": []}");
    // Has the side, so it is accepted, though three other fields are absent and the image name
    // points out of the image folder.
    write("picked/bare.json", "{\"dialogue_pos\": \"center\", \"image\": \"../../x\"}");
    write("picked/broken.json", "{\"dialogue_pos\": ");
    openEditor();
    load("picked/noside.json");  // refused without a message
    EXPECT_EQ(record().get("image").asString(), "bf_portrait");
    // The default portrait's three expressions are still there, not the file's empty list: a
    // refused file replaces nothing.
    EXPECT_EQ(record().get("animations").length(), 3);
    EXPECT_EQ(editor->_file, nullptr);
    load("picked/broken.json");
    // Text that cannot be parsed must not throw out of the load or touch the current record.
    EXPECT_EQ(record().get("animations").length(), 3);
    EXPECT_EQ(editor->_file, nullptr);

    load("picked/bare.json");
    EXPECT_TRUE(traced("bare.json lacks position, scale, animations; the editor shows defaults"));
    EXPECT_TRUE(editor->centerCheckbox->checked);
    EXPECT_EQ(editor->character->frames, nullptr);  // the image name was refused by the key check
    EXPECT_EQ(editor->animText->text, "ERROR! NO ANIMATIONS FOUND");
    EXPECT_DOUBLE_EQ(editor->scaleStepper->value, 1);
    EXPECT_DOUBLE_EQ(editor->xStepper->value, 0);
    for (int k : {FlxKey::W, FlxKey::S, FlxKey::SPACE}) key(k);
    showTab("Animations");
    // With no expression to move, the offset key has to pass without effect.
    key(FlxKey::A);
    retype(editor->animationInputText, "talk");
    enter();
    press(editor->UI_mainbox, "Add/Update");  // makes the list
    EXPECT_EQ(record().get("animations").length(), 1);
    showTab("Character");
    stepUp(editor->yStepper);
    // The file had no position, so the step starts from [0,0] and writes the pair into the record.
    EXPECT_EQ(Json::stringify(record().get("position")), "[0,10]");
    EXPECT_TRUE(now<DialogueCharacterEditorState>());

    // An entry that is no record, and one without offsets.
    write("picked/odd.json",
          "{\"dialogue_pos\": \"right\", \"image\": \"bf_portrait\", \"scale\": 1, \"position\": [0, 0],"
          " \"animations\": [7, {\"anim\": \"talk\", \"loop_name\": \"bf talk talk\", \"idle_name\": \"bf talk "
          "idle\"}]}");
    load("picked/odd.json");
    EXPECT_TRUE(traced("odd.json: expression 1 is not a record; the portrait skips it"));
    // The damaged entry 7 still counts towards the total and keeps its place, with an empty name.
    // Dropping it would shift the indices that the list and the keys use.
    EXPECT_EQ(editor->animText->text, "Animation:  (1 / 2) - Press W or S to scroll");
    for (int k : {FlxKey::W, FlxKey::S, FlxKey::SPACE}) key(k);
    showTab("Animations");
    choose(editor->animationDropDown, 1);
    EXPECT_EQ(editor->curSelectedAnim.asString(), "talk");
    key(FlxKey::A);
    key(FlxKey::DOWN);
    // The entry came without offsets, so they count from [0,0]: A makes the loop pair [1,0] and
    // DOWN the idle pair [0,-1].
    EXPECT_EQ(Json::stringify(expression(1).get("loop_offsets")), "[1,0]");
    EXPECT_EQ(Json::stringify(expression(1).get("idle_offsets")), "[0,-1]");
    showTab("Character");

    dialogs->fail("no room");
    press(editor->UI_mainbox, "Save Character");
    step(2);
    // The reason given by the dialog is passed on to the user, and the editor lets go of its file
    // reference so that another save can start.
    EXPECT_TRUE(noticeShows("Could not save the file: no room"));
    EXPECT_EQ(editor->_file, nullptr);
    EXPECT_EQ(editor->ClipboardAdd(Dynamic("V")), "");
}

TEST_F(PortraitEditorTest, EscapeGoesBackToTheHubWithTheMenuMusic) {
    openEditor();
    // Set again because the editor's own entrance came first; with a wipe in the way, two steps
    // might not be enough to reach the hub.
    skipWipes();
    key(FlxKey::ESCAPE);
    step(2);
    EXPECT_TRUE(now<MasterEditorMenu>());
    // Asserted, not just expected, because the next line reads through the pointer.
    ASSERT_TRUE(FlxG::sound->music);
    EXPECT_TRUE(FlxG::sound->music->get_playing());
}

}  // namespace
