// The dialogue editor: a new script's one line, adding, removing and moving
// between lines, the typed preview, the bubble, the expressions, the typing
// guard, and a dialogue file loaded, edited with keys and widgets, saved and
// read back through the dialogue box's own reader.
#include "ContentEditorFixture.h"

#include "DialogueBoxKinet.h"
#include "DialogueCharacter.h"
#include "Discord.h"
#include "DiscordRpc.h"
#include "TitleState.h"
#include "editors/DialogueEditorState.h"
#include "editors/MasterEditorMenu.h"

#include "flixel/animation/FlxAnimationController.h"
#include "flixel/text/FlxText.h"

namespace {

class DialogueEditorTest : public ContentEditorTest {
protected:
    Ref<DialogueEditorState> editor;
    void openEditor() { editor = start<DialogueEditorState>(); }
    Dynamic lines() const { return editor->dialogueFile.get("dialogue"); }
    Dynamic line(int i) const { return lines().at(i); }
    std::string bubble() const { return editor->box->curAnimName(); }
    void load(const std::string& path) {
        dialogs->pick(path);
        press(editor->UI_box, "Load Dialogue");
        step(3);
    }
};

TEST_F(DialogueEditorTest, ANewScriptHasOneDefaultLine) {
    openEditor();
    ASSERT_EQ(lines().length(), 1);
    EXPECT_EQ(Json::stringify(line(0)),
              "{\"portrait\":\"bf\",\"expression\":\"talk\",\"text\":\"coolswag\",\"boxState\":\"normal\","
              "\"speed\":0.05,\"sound\":\"\"}");
    EXPECT_EQ(editor->selectedText->text, "Line: (1 / 1) - Press A or D to scroll");
    EXPECT_EQ(editor->animText->text, "Animation: talk (1 / 3) - Press W or S to scroll");
    EXPECT_EQ(editor->characterInputText->text, "bf");
    EXPECT_EQ(editor->lineInputText->text, "coolswag");
    EXPECT_DOUBLE_EQ(editor->speedStepper->value, 0.05);
    EXPECT_TRUE(editor->persistentUpdate);
    EXPECT_TRUE(FlxG::mouse->visible);
    EXPECT_EQ(FlxG::camera->bgColor.value, 0xFF808080u);
    // bf stands right: the bubble is not flipped.
    EXPECT_EQ(bubble(), "normal");
    EXPECT_FALSE(editor->box->flipX);
    EXPECT_EQ(DiscordClient::lastPresence.details, "Dialogue Editor");
    EXPECT_EQ(DiscordClient::lastPresence.state, "coolswag");
    // The line types letter by letter at 0.05 s.
    EXPECT_FALSE(editor->daText->finishedText);
    step(60);
    EXPECT_TRUE(editor->daText->finishedText);
    // Laid out at its scale where the game's box puts it: the first letter at the text's place.
    ASSERT_GT(editor->daText->letters->length(), 0);
    EXPECT_DOUBLE_EQ(editor->daText->letters->at(0)->x, DialogueBoxKinet::DEFAULT_TEXT_X);
    EXPECT_DOUBLE_EQ(editor->daText->letters->at(0)->scale->x, 0.7);
}

TEST_F(DialogueEditorTest, LinesAreAddedRemovedAndScrolledWithWrapAround) {
    openEditor();
    key(FlxKey::P);
    ASSERT_EQ(lines().length(), 2);
    EXPECT_EQ(editor->curSelected, 1);
    EXPECT_EQ(editor->selectedText->text, "Line: (2 / 2) - Press A or D to scroll");
    key(FlxKey::O);
    EXPECT_EQ(lines().length(), 1);
    EXPECT_EQ(editor->curSelected, 0);
    key(FlxKey::O);  // never empty
    EXPECT_EQ(lines().length(), 1);
    EXPECT_EQ(line(0).get("text").asString(), "coolswag");
    key(FlxKey::P);
    key(FlxKey::P);
    EXPECT_EQ(editor->curSelected, 2);
    key(FlxKey::D);  // last -> first
    EXPECT_EQ(editor->curSelected, 0);
    key(FlxKey::A);  // first -> last
    EXPECT_EQ(editor->curSelected, 2);
}

TEST_F(DialogueEditorTest, TheFieldsWriteTheSelectedLine) {
    openEditor();
    retype(editor->lineInputText, "x");
    EXPECT_EQ(line(0).get("text").asString(), "x");
    step();
    EXPECT_TRUE(editor->daText->finishedText);  // typing shows the whole line at once
    EXPECT_EQ(DiscordClient::lastPresence.state, "x   ");
    retype(editor->lineInputText, "");
    EXPECT_EQ(DiscordClient::lastPresence.state, "(Empty)");
    type("Hello there");
    enter();  // a line break in the line itself
    EXPECT_EQ(editor->lineInputText->text, "Hello there\\n");
    EXPECT_EQ(line(0).get("text").asString(), "Hello there\\n");
    EXPECT_TRUE(editor->lineInputText->hasFocus);
    type("again");
    EXPECT_EQ(line(0).get("text").asString(), "Hello there\\nagain");
    click(5, 700);  // away from the fields
    EXPECT_FALSE(editor->lineInputText->hasFocus);

    key(FlxKey::SPACE);  // typed again at the stepper's interval
    EXPECT_FALSE(editor->daText->finishedText);

    for (int i = 0; i < 12; ++i) stepDown(editor->speedStepper);
    EXPECT_DOUBLE_EQ(editor->speedStepper->value, 0);
    EXPECT_DOUBLE_EQ(line(0).get("speed").asFloat(), 0);
    step();
    EXPECT_TRUE(editor->daText->finishedText);

    retype(editor->soundInputText, "scrollMenu");
    EXPECT_EQ(line(0).get("sound").asString(), "scrollMenu");
    EXPECT_EQ(editor->daText->sound, "scrollMenu");
    retype(editor->soundInputText, "../../x");
    EXPECT_EQ(editor->daText->sound, "");  // refused by the key check: silent
    enter();

    clickBox(editor->angryCheckbox);
    EXPECT_EQ(line(0).get("boxState").asString(), "angry");
    EXPECT_EQ(bubble(), "angry");
    retype(editor->characterInputText, "gf");  // a centre portrait
    EXPECT_EQ(line(0).get("portrait").asString(), "gf");
    EXPECT_EQ(bubble(), "center-angry");
    retype(editor->characterInputText, "dad");  // a left portrait
    EXPECT_EQ(bubble(), "angry");
    EXPECT_TRUE(editor->box->flipX);
    retype(editor->characterInputText, "nobody");  // no file: the default portrait
    EXPECT_EQ(editor->character->jsonFile.get("image").asString(), "bf_portrait");
    EXPECT_EQ(line(0).get("portrait").asString(), "nobody");
    enter();
}

TEST_F(DialogueEditorTest, WhileTypingTheEditorKeysOnlyType) {
    openEditor();
    click(editor->lineInputText->x + 3, editor->lineInputText->y + 3);
    for (int k : {FlxKey::W, FlxKey::S, FlxKey::A, FlxKey::D, FlxKey::O, FlxKey::P, FlxKey::SPACE, FlxKey::ESCAPE})
        key(k);
    type("wsadop");
    EXPECT_EQ(lines().length(), 1);
    EXPECT_EQ(editor->curAnim, 0);
    EXPECT_TRUE(now<DialogueEditorState>());
    EXPECT_FALSE(editor->transitioning);
    EXPECT_TRUE(FlxG::sound->muteKeys->items.empty());
    EXPECT_NE(line(0).get("text").asString().find("wsadop"), std::string::npos);
    click(editor->characterInputText->x + 3, editor->characterInputText->y + 3);
    enter();  // ends the typing in another field
    EXPECT_FALSE(editor->characterInputText->hasFocus);
    step();
    EXPECT_EQ(FlxG::sound->muteKeys->items, TitleState::muteKeys->items);
}

TEST_F(DialogueEditorTest, WAndSStepThroughTheExpressions) {
    openEditor();
    key(FlxKey::W);  // first -> last
    EXPECT_EQ(editor->curAnim, 2);
    EXPECT_EQ(line(0).get("expression").asString(), "sad");
    EXPECT_EQ(editor->animText->text, "Animation: sad (3 / 3) - Press W or S to scroll");
    key(FlxKey::S);
    EXPECT_EQ(editor->curAnim, 0);
    key(FlxKey::S);
    EXPECT_EQ(line(0).get("expression").asString(), "happy");
    EXPECT_EQ(editor->character->animation->curAnim->name.substr(0, 5), "happy");
    // A new line starts on its own expression; coming back finds the line's.
    key(FlxKey::P);
    EXPECT_EQ(editor->curAnim, 0);
    key(FlxKey::A);
    EXPECT_EQ(editor->curAnim, 1);
}

TEST_F(DialogueEditorTest, AScriptLoadedEditedAndSavedIsWhatTheDialogueBoxReads) {
    enterScratch();
    Dynamic original = Json::parse(read("assets/data/tutorial/dialogue.json"));
    original.set("music", "breakfast");  // a field the editor does not know
    write("picked/dialogue.json", Json::stringify(original, "\t"));
    openEditor();
    key(FlxKey::P);
    key(FlxKey::P);  // line 3 of 3 selected
    load("picked/dialogue.json");
    EXPECT_TRUE(traced("source/editors/DialogueEditorState:479: Successfully loaded file: dialogue"));
    EXPECT_FALSE(traced("lacks"));
    ASSERT_EQ(lines().length(), 5);
    EXPECT_EQ(editor->curSelected, 2);  // the loaded script has that many lines
    EXPECT_EQ(editor->characterInputText->text, "gf");
    EXPECT_EQ(editor->lineInputText->text, "Press the arrow keys or A, S, W, D as arrows hit the top row.");
    EXPECT_EQ(editor->selectedText->text, "Line: (3 / 5) - Press A or D to scroll");

    // Edit line 2 with keys and widgets, and add a line after it.
    key(FlxKey::A);
    retype(editor->characterInputText, "dad");
    retype(editor->lineInputText, "Bop.");
    retype(editor->soundInputText, "scrollMenu");
    enter();
    clickBox(editor->angryCheckbox);
    stepUp(editor->speedStepper);
    key(FlxKey::S);  // next expression
    key(FlxKey::P);
    EXPECT_EQ(editor->curSelected, 2);
    retype(editor->lineInputText, "New one");
    click(5, 700);  // Enter would add a line break here

    std::filesystem::create_directories("mods/data/tutorial");
    dialogs->pick("mods/data/tutorial/dialogue.json");
    press(editor->UI_box, "Save Dialogue");
    step(2);
    ASSERT_FALSE(dialogs->requests.empty());
    EXPECT_EQ(dialogs->requests.back().defaultName, "dialogue.json");
    EXPECT_TRUE(noticeShows("Saved dialogue.json"));
    std::string saved = read("mods/data/tutorial/dialogue.json");
    ASSERT_FALSE(saved.empty());
    EXPECT_NE(saved.find("\n\t\"dialogue\": ["), std::string::npos);

    DialogueScriptJson back = DialogueBoxKinet::parseDialogue("mods/data/tutorial/dialogue.json");
    EXPECT_EQ(keysOf(back), (std::vector<std::string>{"dialogue", "music"}));
    Dynamic list = back.get("dialogue");
    ASSERT_EQ(list.length(), 6);
    Dynamic edited = list.at(1);
    EXPECT_EQ(keysOf(edited),
              (std::vector<std::string>{"portrait", "expression", "text", "boxState", "speed", "sound"}));
    EXPECT_EQ(edited.get("portrait").asString(), "dad");
    EXPECT_EQ(edited.get("text").asString(), "Bop.");
    EXPECT_EQ(edited.get("boxState").asString(), "angry");
    EXPECT_NEAR(edited.get("speed").asFloat(), 0.055, 1e-12);
    EXPECT_EQ(edited.get("sound").asString(), "scrollMenu");
    EXPECT_EQ(edited.get("expression").asString(), "happy");
    EXPECT_EQ(Json::stringify(list.at(2)),
              "{\"portrait\":\"bf\",\"expression\":\"talk\",\"text\":\"New one\",\"boxState\":\"normal\","
              "\"speed\":0.05,\"sound\":\"\"}");
    EXPECT_EQ(list.at(0).get("text").asString(), "Hey, you made it! Ready to learn the ropes?");

    // The game's box takes the saved script.
    auto box = make<DialogueBoxKinet>(back);
    EXPECT_EQ(box->dialogueList.get("dialogue").length(), 6);
}

TEST_F(DialogueEditorTest, RefusedAndDamagedScriptsLeaveTheEditorUsable) {
    enterScratch();
    write("picked/empty.json", "{\"dialogue\": []}");
    write("picked/odd.json",
          "{\"dialogue\": [{\"text\": \"only text\"}, 7, {\"portrait\": \"gf\", \"speed\": \"fast\", \"text\": "
          "\"hi\"}]}");
    openEditor();
    key(FlxKey::P);
    load("picked/empty.json");
    EXPECT_EQ(lines().length(), 2);  // refused without a message
    EXPECT_FALSE(noticeShows("empty"));
    EXPECT_EQ(editor->_file, nullptr);

    load("picked/odd.json");
    EXPECT_TRUE(traced("odd.json: line 1 lacks portrait, speed; line 2 is not a record; line 3 lacks speed"));
    ASSERT_EQ(lines().length(), 3);
    EXPECT_EQ(editor->curSelected, 1);
    EXPECT_EQ(line(1).asInt(), 7);  // kept as read
    key(FlxKey::A);
    EXPECT_EQ(editor->lineInputText->text, "only text");
    EXPECT_EQ(editor->characterInputText->text, "");
    EXPECT_DOUBLE_EQ(editor->speedStepper->value, 0.05);
    key(FlxKey::W);
    key(FlxKey::A);
    EXPECT_EQ(editor->lineInputText->text, "hi");
    retype(editor->lineInputText, "edited");
    click(5, 700);
    EXPECT_EQ(line(2).get("text").asString(), "edited");

    dialogs->fail("no room");
    press(editor->UI_box, "Save Dialogue");
    step(2);
    EXPECT_TRUE(noticeShows("Could not save the file: no room"));
    EXPECT_EQ(editor->ClipboardAdd(Dynamic("V")), "");
}

// A loaded script is saved as it was read, entries that are not records too;
// an edit writes the one field it edits.
TEST_F(DialogueEditorTest, ALoadedScriptKeepsItsDamagedLinesUntilEdited) {
    enterScratch();
    const std::string odd =
        "{\"dialogue\": [{\"text\": \"only text\"}, 7, {\"portrait\": \"gf\", \"speed\": \"fast\", \"text\": \"hi\"}]}";
    write("picked/odd.json", odd);
    std::filesystem::create_directories("saved");
    openEditor();
    load("picked/odd.json");
    auto save = [&](const std::string& path) {
        dialogs->pick(path);
        press(editor->UI_box, "Save Dialogue");
        step(2);
        return Json::stringify(Json::parse(read(path)));
    };
    EXPECT_EQ(save("saved/odd.json"), Json::stringify(Json::parse(odd)));
    // Line 2 (not a record) shows the defaults; typing its text makes it a record of that text.
    ASSERT_EQ(editor->curSelected, 0);
    key(FlxKey::D);
    EXPECT_EQ(editor->lineInputText->text, "");
    EXPECT_DOUBLE_EQ(editor->speedStepper->value, 0.05);
    retype(editor->lineInputText, "now a line");
    click(5, 700);
    // Line 3's broken speed stays; the angry box writes its box state only.
    key(FlxKey::D);
    clickBox(editor->angryCheckbox);
    Dynamic saved = Json::parse(save("saved/edited.json"));
    EXPECT_EQ(Json::stringify(saved.get("dialogue").at(0)), "{\"text\":\"only text\"}");
    EXPECT_EQ(Json::stringify(saved.get("dialogue").at(1)), "{\"text\":\"now a line\"}");
    EXPECT_EQ(Json::stringify(saved.get("dialogue").at(2)),
              "{\"portrait\":\"gf\",\"speed\":\"fast\",\"text\":\"hi\",\"boxState\":\"angry\"}");
}

TEST_F(DialogueEditorTest, EscapeGoesBackToTheHubOnce) {
    openEditor();
    skipWipes();
    key(FlxKey::ESCAPE);
    step(2);
    EXPECT_TRUE(now<MasterEditorMenu>());
    ASSERT_TRUE(FlxG::sound->music);
    EXPECT_TRUE(FlxG::sound->music->get_playing());
}

}  // namespace
