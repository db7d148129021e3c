/*
 * Edits a dialogue script held as a dynamic record in dialogueFile, with a live preview of the
 * line at curSelected. create() builds the default script, the preview and the widgets, then
 * changeText() copies the selected line into the widgets and rebuilds portrait, bubble and typed
 * text from them. Edits come in through getEvent() and the checkbox callback, which refresh the
 * preview and write the field through editedLine(). update() runs the keyboard shortcuts while no
 * text field has focus. Files go through EditorFileDialog, which calls back into the onLoad and
 * onSave handlers.
 */
#include "editors/DialogueEditorState.h"

#include "ClientPrefs.h"
#include "Discord.h"
#include "Paths.h"
#include "editors/EditorFileDialog.h"
#include "editors/EditorKit.h"
#include "editors/EditorNotice.h"
#include "editors/EditorRules.h"

#include "core/Anon.h"
#include "core/Trace.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUITypedButton.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/ui/FlxButton.h"
#include "haxe/Json.h"

#include <algorithm>
#include <cmath>

using editorkit::justPressed;
using editorrules::textOr;

std::string DialogueEditorState::DEFAULT_TEXT = "coolswag";
// Shown by the stepper when a line has no numeric speed, and used for the animation rate while no
// stepper exists yet.
double DialogueEditorState::DEFAULT_SPEED = 0.05;
std::string DialogueEditorState::DEFAULT_BUBBLETYPE = "normal";

REFLECT_CLASS(DialogueEditorState, MusicBeatState, "editors.DialogueEditorState") {
    using C = DialogueEditorState;
    c.field("character", &C::character);
    c.field("box", &C::box);
    c.field("daText", &C::daText);
    c.field("selectedText", &C::selectedText);
    c.field("animText", &C::animText);
    c.field("defaultLine", &C::defaultLine);
    c.field("dialogueFile", &C::dialogueFile);
    c.field("UI_box", &C::UI_box);
    c.field("characterInputText", &C::characterInputText);
    c.field("lineInputText", &C::lineInputText);
    c.field("angryCheckbox", &C::angryCheckbox);
    c.field("speedStepper", &C::speedStepper);
    c.field("soundInputText", &C::soundInputText);
    c.field("curSelected", &C::curSelected);
    c.field("curAnim", &C::curAnim);
    c.field("blockPressWhileTypingOn", &C::blockPressWhileTypingOn);
    c.field("transitioning", &C::transitioning);
    c.field("_file", &C::_file);
    c.staticField("DEFAULT_TEXT", &C::DEFAULT_TEXT);
    c.staticField("DEFAULT_SPEED", &C::DEFAULT_SPEED);
    c.staticField("DEFAULT_BUBBLETYPE", &C::DEFAULT_BUBBLETYPE);
    c.method("addEditorBox", &C::addEditorBox);
    c.method("addDialogueLineUI", &C::addDialogueLineUI);
    c.method("copyDefaultLine", &C::copyDefaultLine);
    // The value in braces is the argument used when a caller by name leaves it out, so it has to
    // stay equal to the default in the header.
    c.method("changeText", &C::changeText, {0});
    c.method("reloadCharacter", &C::reloadCharacter);
    c.method("reloadText", &C::reloadText, {0.05});
    c.method("updateTextBox", &C::updateTextBox);
    c.method("characterAnimSpeed", &C::characterAnimSpeed);
    c.method("saveDialogue", &C::saveDialogue);
    c.method("loadDialogue", &C::loadDialogue);
    // EditorFileDialog reads this handler and the five after it by these exact strings. Renaming
    // one here leaves the dialog without that listener, and the event goes unheard.
    c.method("onLoadComplete", &C::onLoadComplete);
    c.method("onLoadCancel", &C::onLoadCancel);
    c.method("onLoadError", &C::onLoadError);
    c.method("onSaveComplete", &C::onSaveComplete);
    c.method("onSaveCancel", &C::onSaveCancel);
    c.method("onSaveError", &C::onSaveError);
    c.method("ClipboardAdd", &C::ClipboardAdd, {Dynamic("")});
    c.notForScripts("saveDialogue", Reach::Programs);  // the file chooser
    c.notForScripts("loadDialogue", Reach::Programs);
    c.notForScripts("ClipboardAdd", Reach::Clipboard);
}

namespace {

// Handed to the three load handlers, so that their trace lines are reported under this place
// instead of under the shared dialog code.
const EditorFileDialog::TracePlace kTracePlace{"source/editors/DialogueEditorState", 479, 502, 514};

Ref<FlxText> screenText(double x, double y, int size, const std::string& content) {
    // The field is 20 narrower than the screen, so text placed at x = 10 keeps a margin of 10 on
    // both sides.
    auto t = make<FlxText>(x, y, FlxG::width - 20, content, size);
    t->setFormat(Paths::font("grumb.ttf"), size, FlxColor::WHITE, "left", FlxTextBorderStyle::OUTLINE, FlxColor::BLACK);
    t->scrollFactor->set(0, 0);
    return t;
}

}  // namespace

DialogueEditorState::DialogueEditorState() = default;
DialogueEditorState::~DialogueEditorState() = default;

// Builds a new record on each call, so two lines made from the default never share one object and
// editing one leaves the other alone. It reads defaultLine, which create() has to fill first.
DialogueLineJson DialogueEditorState::copyDefaultLine() {
    auto line = newAnon();
    line->set("portrait", defaultLine.get("portrait"));
    line->set("expression", defaultLine.get("expression"));
    line->set("text", defaultLine.get("text"));
    line->set("boxState", defaultLine.get("boxState"));
    line->set("speed", defaultLine.get("speed"));
    line->set("sound", "");
    return Dynamic(line);
}

DialogueLineJson DialogueEditorState::selectedLine() const { return dialogueFile.get("dialogue").at(curSelected); }

// The way to the selected line for writers; readers use selectedLine() and leave the script
// untouched. A new record is put into the list before it is returned, so a set() on the result
// reaches dialogueFile. With curSelected outside the list, the record is returned without being
// attached to anything.
DialogueLineJson DialogueEditorState::editedLine() {
    Dynamic line = selectedLine();
    if (line.isAnon()) return line;
    Dynamic record(newAnon());
    if (ArrayBase* lines = dialogueFile.get("dialogue").asArray();
        lines && curSelected >= 0 && curSelected < lines->length())
        lines->setDyn(curSelected, record);
    return record;
}

std::string DialogueEditorState::lineText(const char* key) const { return textOr(selectedLine().get(key)); }

Dynamic DialogueEditorState::expressions() const {
    // Taken from the portrait's JSON at each call, so callers fetch the list again after
    // reloadPortrait() instead of holding on to an old one.
    return character ? character->jsonFile.get("animations") : Dynamic();
}

std::string DialogueEditorState::expressionLine() const {
    Dynamic list = expressions();
    // curAnim counts from zero and the label from one: curAnim 1 in a list of four reads "(2 /
    // 4)".
    return "Animation: " + textOr(list.at(curAnim).get("anim")) + " (" + std::to_string(curAnim + 1) + " / " +
           std::to_string(list.length()) + ") - Press W or S to scroll";
}

void DialogueEditorState::create() {
    persistentUpdate = persistentDraw = true;
    FlxG::camera->bgColor = FlxColor(0xFF808080);

    // The default line comes before the script, because copyDefaultLine() copies its fields from
    // it.
    auto line = newAnon();
    line->set("portrait", DialogueCharacter::DEFAULT_CHARACTER);
    line->set("expression", "talk");
    line->set("text", DEFAULT_TEXT);
    line->set("boxState", DEFAULT_BUBBLETYPE);
    line->set("speed", 0.05);
    line->set("sound", "");
    defaultLine = Dynamic(line);
    auto file = newAnon();
    file->set("dialogue", Dynamic(newDynArray({copyDefaultLine()})));
    dialogueFile = Dynamic(file);

    try {
        character = make<DialogueCharacter>(0, 0);
    } catch (const std::exception& e) {
        // No default portrait in this install: nothing to preview with.
        TRACE(e.what());
        EditorNotice::show(e.what(), true);
        // From here update() only forwards to the parent. character stays null, which is also what
        // makes getEvent() and changeText() return at once while the state is being left.
        transitioning = true;
        editorkit::backToHub();
        MusicBeatState::create();
        return;
    }
    character->scrollFactor->set(0, 0);
    add(character);

    box = editorkit::speechBubble(true);
    add(box);

    addEditorBox();
    if (FlxG::mouse) FlxG::mouse->set_visible(true);

    add(screenText(10, 10, 16,
                   "Press O to remove the current dialogue line, Press P to add another line after the current one."));
    selectedText = screenText(10, 32, 24, "");
    add(selectedText);
    animText = screenText(10, 62, 24, "");
    add(animText);

    // Has to follow the widgets and both text objects, since it writes to all of them. It also
    // creates the first daText.
    changeText();
    MusicBeatState::create();
}

void DialogueEditorState::addEditorBox() {
    UI_box = make<FlxUITabMenu>(nullptr, std::vector<FlxUITabMenu::Tab>{{"Dialogue Line", "Dialogue Line"}}, true);
    UI_box->resize(250, 210);
    // Needs the size set above: on a screen 1280 wide the box starts at 1280 - 250 - 10 = 1020,
    // which leaves a margin of 10 at the right edge.
    UI_box->set_x(FlxG::width - UI_box->get_width() - 10);
    UI_box->set_y(10);
    UI_box->scrollFactor->set(0, 0);
    UI_box->set_alpha(0.8);
    addDialogueLineUI();
    add(UI_box);
}

void DialogueEditorState::addDialogueLineUI() {
    auto tab = make<FlxUI>(Dynamic(), UI_box.get());
    // The tab menu matches a group to its tab by name, so this has to equal the tab name given in
    // addEditorBox().
    tab->name = "Dialogue Line";

    characterInputText = make<FlxUIInputText>(10, 20, 80, DialogueCharacter::DEFAULT_CHARACTER, 8);
    // Fields in this list switch the shortcuts off while they have focus. A text field added to
    // the tab has to be pushed too, or typing an "o" in it would remove the current line.
    blockPressWhileTypingOn->push(characterInputText);

    // Steps of 0.005 from 0 to 0.5, starting at 0.05; three decimals are needed to show a single
    // step. The y positions are chained, each widget from the one above: 20, 60, 100, 135, and 160
    // for the buttons. Moving one moves all that follow.
    speedStepper = make<FlxUINumericStepper>(10, characterInputText->y + 40, 0.005, 0.05, 0, 0.5, 3);

    angryCheckbox = make<FlxUICheckBox>(speedStepper->x + 120, speedStepper->y, Dynamic(), Dynamic(), "Angry Textbox",
                                        200);
    angryCheckbox->callback = [this] {
        updateTextBox();
        // Only "angry" or "normal" is stored. The centred variants of the bubble depend on the
        // portrait's position and are worked out in updateTextBox().
        editedLine().set("boxState", angryCheckbox->checked ? "angry" : "normal");
    };

    soundInputText = make<FlxUIInputText>(10, speedStepper->y + 40, 150, "", 8);
    blockPressWhileTypingOn->push(soundInputText);

    lineInputText = make<FlxUIInputText>(10, soundInputText->y + 35, 200, DEFAULT_TEXT, 8);
    blockPressWhileTypingOn->push(lineInputText);

    auto loadButton = make<FlxButton>(20, lineInputText->y + 25, "Load Dialogue", [this] { loadDialogue(); });
    auto saveButton = make<FlxButton>(loadButton->x + 120, loadButton->y, "Save Dialogue", [this] { saveDialogue(); });

    tab->add(editorkit::label(10, speedStepper->y - 18, "Interval/Speed (ms):"));
    tab->add(editorkit::label(10, characterInputText->y - 18, "Character:"));
    tab->add(editorkit::label(10, soundInputText->y - 18, "Sound file name:"));
    tab->add(editorkit::label(10, lineInputText->y - 18, "Text:"));
    tab->add(characterInputText);
    tab->add(angryCheckbox);
    tab->add(speedStepper);
    tab->add(soundInputText);
    tab->add(lineInputText);
    tab->add(loadButton);
    tab->add(saveButton);
    UI_box->addGroup(tab);
}

// Reads only the portrait's JSON; reloadCharacter() has to follow to load the image and place the
// sprite. Both callers ignore the result and redraw from whatever character holds afterwards. They
// also make sure that character is not null.
bool DialogueEditorState::reloadPortrait(const std::string& name) {
    try {
        character->reloadCharacterJson(name);
        return true;
    } catch (const std::exception& e) {
        TRACE("Portrait \"", name, "\" could not be read: ", e.what());
        return false;
    }
}

void DialogueEditorState::getEvent(const std::string& id, const Dynamic& sender, const Dynamic&, const Dynamic&) {
    if (!character) return;
    if (id == FlxUIInputText::CHANGE_EVENT) {
        auto* field = sender.as<FlxUIInputText>();
        if (!field) return;
        if (field == characterInputText.get()) {
            // The JSON comes first, because reloadCharacter() takes image, scale and position from
            // it and updateTextBox() takes the side of the bubble.
            reloadPortrait(characterInputText->text);
            reloadCharacter();
            updateTextBox();
            if (expressions().length() > 0) {
                curAnim = 0;
                Dynamic first = expressions().at(0);
                if (!first.isNull()) {
                    character->playAnim(first.get("anim"), daText && daText->finishedText);
                    animText->set_text(expressionLine());
                } else {
                    animText->set_text("ERROR! NO ANIMATIONS FOUND");
                }
                characterAnimSpeed();
            }
            // Written even if the portrait could not be read, so the line keeps exactly what was
            // typed while the preview still shows the earlier portrait.
            editedLine().set("portrait", characterInputText->text);
        } else if (field == lineInputText.get()) {
            // Speed 0 makes reloadText() skip its playAnim() call, so typing does not restart the
            // portrait's animation with every edit.
            reloadText(0);
            editedLine().set("text", lineInputText->text);
        } else if (field == soundInputText.get()) {
            editedLine().set("sound", soundInputText->text);
            reloadText(0);
        }
    } else if (id == FlxUINumericStepper::CHANGE_EVENT) {
        auto* s = sender.as<FlxUINumericStepper>();
        if (!s || s != speedStepper.get()) return;
        reloadText(s->value);
        double v = s->value;
        // Uses the same threshold as reloadText(): a tiny remainder such as 0.0000001 left by
        // stepping down is stored as a plain 0, and so is NaN.
        editedLine().set("speed", std::isnan(v) || v < 0.001 ? 0.0 : v);
    }
}

// Moves the selection by add and wraps at both ends: with three lines, -1 from index 0 gives 2 and
// +1 from index 2 gives 0. With add = 0 it refreshes the view and pulls an index past the end back
// to 0, which removing the last line or loading a shorter script relies on. The list must not be
// empty.
void DialogueEditorState::changeText(int add) {
    if (!character) return;
    int count = dialogueFile.get("dialogue").length();
    curSelected += add;
    if (curSelected < 0) curSelected = count - 1;
    if (curSelected >= count) curSelected = 0;

    Dynamic line = selectedLine();
    // The widgets are filled before anything is redrawn, because the methods below read them and
    // not the line: reloadText() takes text and sound, updateTextBox() the checkbox and
    // characterAnimSpeed() the stepper.
    characterInputText->set_text(lineText("portrait"));
    lineInputText->set_text(lineText("text"));
    angryCheckbox->set_checked(lineText("boxState") == "angry");
    Dynamic speed = line.get("speed");
    speedStepper->set_value(speed.isNumber() ? speed.asFloat() : DEFAULT_SPEED);
    soundInputText->set_text(lineText("sound"));

    // The old index belongs to the previous portrait's list, and reloadCharacter() and
    // reloadText() both look up an entry with it.
    curAnim = 0;
    reloadPortrait(characterInputText->text);
    reloadCharacter();
    updateTextBox();
    reloadText(speed.isNumber() ? speed.asFloat() : 0.05);

    Dynamic list = expressions();
    if (list.length() > 0) {
        std::string wanted = lineText("expression");
        // The first entry with the line's expression wins. Without a match curAnim stays 0 and the
        // first expression is previewed, but the line keeps its own value until W or S changes it.
        for (int i = 0; i < list.length(); ++i)
            if (textOr(list.at(i).get("anim")) == wanted) {
                curAnim = i;
                break;
            }
        character->playAnim(list.at(curAnim).get("anim"), daText->finishedText);
        animText->set_text(expressionLine());
    } else {
        animText->set_text("ERROR! NO ANIMATIONS FOUND");
    }
    // Repeated because playAnim() above may have switched animation, and the rate is set on the
    // current one only.
    characterAnimSpeed();
    selectedText->set_text("Line: (" + std::to_string(curSelected + 1) + " / " + std::to_string(count) +
                           ") - Press A or D to scroll");
}

void DialogueEditorState::reloadCharacter() {
    if (!character) return;
    std::string key = "dialogue/" + textOr(character->jsonFile.get("image"));
    // A name that fails the key check gives the sprite null frames, and the atlas loader is not
    // called.
    character->set_frames(editorkit::checkedKey("images/" + key) ? Ref<FlxFramesCollection>(Paths::getSparrowAtlas(key))
                                                                 : Ref<FlxFramesCollection>());
    character->reloadAnimations();
    Dynamic scale = character->jsonFile.get("scale");
    if (scale.isNumber() && scale.asFloat() > 0)
        character->setGraphicSize(toInt(character->width * DialogueCharacter::DEFAULT_SCALE * scale.asFloat()));
    // The placement below uses character->width, so the hitbox has to match the new scale first;
    // otherwise centred and right-hand portraits would be placed by the old width.
    character->updateHitbox();

    double x = DialogueBoxKinet::LEFT_CHAR_X, y = DialogueBoxKinet::DEFAULT_CHAR_Y;
    std::string pos = character->dialoguePos();
    // On a screen 1280 wide, a centred portrait 400 wide starts at 640 - 200 = 440, and a position
    // offset of 10 in its JSON then moves it to 450. Any value other than "center" or "right"
    // keeps the left-hand x.
    if (pos == "center") x = FlxG::width / 2.0 - character->width / 2;
    else if (pos == "right") x = FlxG::width - character->width + DialogueBoxKinet::RIGHT_CHAR_X;
    Dynamic position = character->jsonFile.get("position");
    character->set_x(x + editorrules::numberAt(position, 0));
    character->set_y(y + editorrules::numberAt(position, 1));

    character->playAnim();
    characterAnimSpeed();
    Dynamic list = expressions();
    if (character->animation->curAnim && list.isArray() && !list.at(curAnim).isNull())
        animText->set_text(expressionLine());
    else animText->set_text("ERROR! NO ANIMATIONS FOUND");
}

// Builds a new TypedAlphabet from the text and sound widgets, so a caller that wants another line
// shown has to set those first. A speed above 0 also replays the current expression.
void DialogueEditorState::reloadText(double speed) {
    if (daText) {
        daText->kill();
        // The second argument cuts the entry out of the group instead of leaving an empty slot,
        // which would otherwise add up with every rebuild.
        remove(daText, true);
        daText->destroy();
    }
    if (std::isnan(speed) || speed < 0.001) speed = 0;
    // An empty field is laid out as a single space, so the typed text is never given an empty
    // string.
    std::string shown = lineInputText->text.empty() ? std::string(" ") : lineInputText->text;
    // Scaled before the line is laid out, so it stays in the bubble as the game's box has it.
    daText = make<TypedAlphabet>(DialogueBoxKinet::DEFAULT_TEXT_X, DialogueBoxKinet::DEFAULT_TEXT_Y, "", speed, false);
    std::string sound = soundInputText->text;
    daText->sound = sound.empty() || editorkit::checkedKey("sounds/" + sound) ? sound : std::string();
    daText->set_scaleX(0.7);
    daText->set_scaleY(0.7);
    daText->set_text(shown);
    add(daText);

    if (speed > 0 && character) {
        Dynamic entry = expressions().at(curAnim);
        if (!entry.isNull()) character->playAnim(entry.get("anim"));
        characterAnimSpeed();
    }

    std::string rpc = lineInputText->text;
    // The presence text is never empty, and one below three bytes gets three spaces: "a" becomes
    // four characters long.
    if (rpc.empty()) rpc = "(Empty)";
    else if (rpc.size() < 3) rpc += "   ";
    DiscordClient::changePresence("Dialogue Editor", rpc);
}

// Slows the portrait as the typing interval grows. An interval of 0.05 gives 24 frames per second,
// 0.1 gives 24 - 0.01 * 480 = 19.2 and 0 gives 28.8. At 0.5 the formula yields -19.2, which the
// clamp lifts to 12. It acts on the animation playing at the time of the call.
void DialogueEditorState::characterAnimSpeed() {
    if (!character || !character->animation->curAnim) return;
    double speed = speedStepper ? speedStepper->value : DEFAULT_SPEED;
    double rate = 24 - ((speed - 0.05) / 5) * 480;
    character->animation->curAnim->set_frameRate(std::clamp(rate, 12.0, 48.0));
}

void DialogueEditorState::updateTextBox() {
    if (!box || !character) return;
    // Cleared first because the flip stays on the sprite: after a left-hand portrait, a centred or
    // right-hand one would otherwise inherit it.
    box->set_flipX(false);
    bool angry = angryCheckbox && angryCheckbox->checked;
    std::string anim = angry ? "angry" : "normal";
    std::string pos = character->dialoguePos();
    if (pos == "center") anim = angry ? "center-angry" : "center";
    else if (pos == "left") box->set_flipX(true);
    box->animation->play(anim, true);
    DialogueBoxKinet::updateBoxOffsets(box);
}

// Wraps like the line selection: with four expressions, -1 from index 0 gives 3. An entry whose
// animation was not built still moves the index and the label, but is neither played nor written
// to the line.
void DialogueEditorState::stepExpression(int by) {
    Dynamic list = expressions();
    if (list.length() < 1) return;
    curAnim += by;
    if (curAnim < 0) curAnim = list.length() - 1;
    if (curAnim >= list.length()) curAnim = 0;
    std::string name = textOr(list.at(curAnim).get("anim"));
    if (character->dialogueAnimations->exists(name)) {
        character->playAnim(Dynamic(name), daText && daText->finishedText);
        editedLine().set("expression", name);
    }
    animText->set_text(expressionLine());
}

void DialogueEditorState::update(double elapsed) {
    // Keeps this state alive to the end of the method, since leaving for the hub or the parent's
    // update could drop the last other reference while members are still in use.
    Ref<DialogueEditorState> keep(this);
    if (transitioning || !character) {
        MusicBeatState::update(elapsed);
        return;
    }

    if (character->animation->curAnim) {
        // While the line is being typed, a finished animation is started again so the portrait
        // keeps talking. Once the text is complete, only looping animations are replayed.
        if (daText && !daText->finishedText) {
            if (character->animation->curAnim->finished) character->animation->curAnim->restart();
        } else if (character->animationIsLoop() && character->animation->curAnim->finished) {
            character->playAnim(Dynamic(character->animation->curAnim->name), true);
        }
    }

    if (FlxUIInputText* typing = editorkit::typingGuard(blockPressWhileTypingOn, false)) {
        if (justPressed(FlxKey::ENTER)) {
            if (typing == lineInputText.get()) {
                // Adds a backslash and the letter n, not a real newline, which is why the caret
                // moves by two.
                lineInputText->set_text(lineInputText->text + "\\n");
                lineInputText->set_caretIndex(lineInputText->caretIndex + 2);
                // The break belongs to the line, as an edit of the field would make it.
                getEvent(FlxUIInputText::CHANGE_EVENT, Dynamic(lineInputText), Dynamic(lineInputText->text), Dynamic());
            } else {
                typing->set_hasFocus(false);
            }
        }
    } else {
        if (justPressed(FlxKey::SPACE)) reloadText(speedStepper->value);
        if (justPressed(FlxKey::ESCAPE)) {
            editorkit::backToHub();
            // Stops the shortcuts below in this same frame, and from the next frame the check at
            // the top of update() returns early.
            transitioning = true;
        }
        if (!transitioning) {
            if (justPressed(FlxKey::W)) stepExpression(-1);
            if (justPressed(FlxKey::D)) changeText(1);
            if (justPressed(FlxKey::S)) stepExpression(1);
            if (justPressed(FlxKey::A)) changeText(-1);
            if (justPressed(FlxKey::O)) {
                ArrayBase* lines = dialogueFile.get("dialogue").asArray();
                lines->removeAtDyn(curSelected);
                // The list always keeps at least one line, which changeText() needs to have
                // something to select.
                if (lines->length() < 1) lines->pushDyn(copyDefaultLine());
                changeText();
            } else if (justPressed(FlxKey::P)) {
                // The new line goes directly behind the selected one and changeText(1) moves onto
                // it: with index 1 selected, it is inserted at 2 and 2 becomes the selection.
                dialogueFile.get("dialogue").asArray()->insertDyn(curSelected + 1, copyDefaultLine());
                changeText(1);
            }
        }
    }
    MusicBeatState::update(elapsed);
}

// ---- files -------------------------------------------------------------------

void DialogueEditorState::checkLines(const std::string& source) {
    ArrayBase* lines = dialogueFile.get("dialogue").asArray();
    if (!lines) return;
    std::vector<std::string> notes;
    for (int i = 0; i < lines->length(); ++i) {
        Dynamic line = lines->getDyn(i);
        if (!line.isAnon()) {
            notes.push_back("line " + std::to_string(i + 1) + " is not a record");
            continue;
        }
        std::string missing;
        for (const char* key : {"portrait", "text", "speed"}) {
            Dynamic v = line.get(key);
            bool ok = std::string(key) == "speed" ? v.isNumber() : v.isString();
            if (!ok) missing += (missing.empty() ? "" : ", ") + std::string(key);
        }
        if (!missing.empty()) notes.push_back("line " + std::to_string(i + 1) + " lacks " + missing);
    }
    if (notes.empty()) return;
    std::string message;
    for (const auto& n : notes) message += (message.empty() ? "" : "; ") + n;
    TRACE(source, ": ", message, "; the editor shows defaults for what is missing");
}

void DialogueEditorState::saveDialogue() {
    // Writes the whole record, so keys in a loaded script that this editor never touches are saved
    // again with it.
    EditorFileDialog::save(*this, _file, Json::stringify(dialogueFile, "\t"), "dialogue.json", "dialogue.json");
}

void DialogueEditorState::loadDialogue() { EditorFileDialog::browse(*this, _file); }

void DialogueEditorState::onLoadComplete(const Dynamic&) {
    // The test demands a list with at least one entry. A file that fails it gives no result, and
    // the script being edited stays in place.
    auto picked = EditorFileDialog::readPicked(*this, _file, kTracePlace, [](const Dynamic& r) {
        Dynamic lines = r.get("dialogue");
        return lines.isArray() && lines.length() > 0;
    });
    if (!picked || !character) return;
    dialogueFile = picked->record;
    checkLines(picked->shortName + ".json");
    // The selection is kept if the new script is long enough; with index 4 and a script of three
    // lines it falls back to 0.
    changeText();
}

void DialogueEditorState::onLoadCancel(const Dynamic&) { EditorFileDialog::loadCancelled(*this, _file, kTracePlace); }
void DialogueEditorState::onLoadError(const Dynamic&) { EditorFileDialog::loadFailed(*this, _file, kTracePlace); }
// All three save outcomes share one function, which tells them apart by the event it receives.
void DialogueEditorState::onSaveComplete(const Dynamic& e) { EditorFileDialog::saveFinished(*this, _file, e); }
void DialogueEditorState::onSaveCancel(const Dynamic& e) { EditorFileDialog::saveFinished(*this, _file, e); }
void DialogueEditorState::onSaveError(const Dynamic& e) { EditorFileDialog::saveFinished(*this, _file, e); }

std::string DialogueEditorState::ClipboardAdd(const Dynamic& prefix) { return editorrules::clipboardAdd(prefix); }

void DialogueEditorState::destroy() {
    // Lets go of the file reference that a dialog still open at this point left behind.
    _file = nullptr;
    MusicBeatState::destroy();
}
