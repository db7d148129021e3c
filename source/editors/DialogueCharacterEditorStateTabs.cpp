// The dialogue portrait editor's two tab menus, the expression list and its
// add, update and remove rules, the widget events, and the portrait file
// through the save and open dialogs.
#include "editors/DialogueCharacterEditorState.h"

#include "ClientPrefs.h"
#include "FlxUIDropDownHeader.h"
#include "editors/EditorFileDialog.h"
#include "editors/EditorKit.h"
#include "editors/EditorRules.h"

#include "StringTools.h"
#include "core/Anon.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUITypedButton.h"
#include "flixel/addons/ui/StrNameLabel.h"
#include "flixel/ui/FlxButton.h"
#include "haxe/Json.h"

#include <cstdlib>

using editorrules::textOr;

namespace {

const EditorFileDialog::TracePlace kTracePlace{"source/editors/DialogueCharacterEditorState", 723, 754, 766};

// The record's list under `key`, made [0, 0] first when it is no list.
Dynamic pairOf(const Dynamic& record, const char* key) {
    // The new pair is stored in the record before it is returned, so a caller that writes into the
    // returned list changes the record itself. With no "position" in the record, setting x to 30
    // first stores [0, 0] and then turns it into [30, 0]; an existing list comes back as it is,
    // whatever its length.
    Dynamic list = record.get(key);
    if (!list.isArray()) {
        list = Dynamic(newDynArray({Dynamic(0), Dynamic(0)}));
        record.set(key, list);
    }
    return list;
}

// An id given as text: its whole number, 0 when it is none.
int idIndex(const std::string& id) {
    // strtol stops at the first character that is no digit, so "3" gives 3 and "2b" gives 2. When
    // nothing was read, end still points at the start of the text, which is how an empty or wordy
    // id becomes 0. A negative number passes through, so the caller has to check the range.
    char* end = nullptr;
    long v = std::strtol(id.c_str(), &end, 10);
    return end == id.c_str() ? 0 : static_cast<int>(v);
}

}  // namespace

// Builds the type box first because the main box takes its x from the type box's right edge. Each
// menu must exist before its add...UI method runs, since those methods use it as the parent of
// their tab group.
void DialogueCharacterEditorState::addEditorBox() {
    UI_typebox = make<FlxUITabMenu>(nullptr, std::vector<FlxUITabMenu::Tab>{{"Character Type", "Character Type"}},
                                    true);
    UI_typebox->resize(120, 180);
    UI_typebox->set_x(900);
    UI_typebox->set_y(FlxG::height - UI_typebox->get_height() - 50);
    UI_typebox->scrollFactor->set(0, 0);
    UI_typebox->set_cameras(editorkit::only(camHUD));
    addTypeUI();
    add(UI_typebox);

    UI_mainbox = make<FlxUITabMenu>(
        nullptr, std::vector<FlxUITabMenu::Tab>{{"Animations", "Animations"}, {"Character", "Character"}}, true);
    UI_mainbox->resize(200, 250);
    UI_mainbox->set_x(UI_typebox->x + UI_typebox->get_width());
    UI_mainbox->set_y(FlxG::height - UI_mainbox->get_height() - 50);
    UI_mainbox->scrollFactor->set(0, 0);
    UI_mainbox->set_cameras(editorkit::only(camHUD));
    addAnimationsUI();
    addCharacterUI();
    add(UI_mainbox);
    // Selecting a tab waits until both groups are in the menu. lastTab is then read back from the
    // menu, so it starts out equal to the tab really shown.
    UI_mainbox->set_selected_tab_id("Character");
    lastTab = UI_mainbox->get_selected_tab_id();
}

// The shared handler of the side boxes. The record keeps one string for the side, so a new choice
// replaces the old one, and updateCharTypeBox runs after the write so that it meets the new value.
void DialogueCharacterEditorState::setSide(const std::string& side) {
    character->jsonFile.set("dialogue_pos", side);
    updateCharTypeBox();
}

// Stacks the side boxes 40 pixels apart, at y 20, 60 and 100, each placed from the one above, so
// moving the first moves the others with it.
void DialogueCharacterEditorState::addTypeUI() {
    auto tab = make<FlxUI>(Dynamic(), UI_typebox.get());
    tab->name = "Character Type";
    leftCheckbox = make<FlxUICheckBox>(10, 20, Dynamic(), Dynamic(), "Left", 100);
    leftCheckbox->callback = [this] { setSide("left"); };
    centerCheckbox = make<FlxUICheckBox>(leftCheckbox->x, leftCheckbox->y + 40, Dynamic(), Dynamic(), "Center", 100);
    centerCheckbox->callback = [this] { setSide("center"); };
    rightCheckbox = make<FlxUICheckBox>(centerCheckbox->x, centerCheckbox->y + 40, Dynamic(), Dynamic(), "Right", 100);
    rightCheckbox->callback = [this] { setSide("right"); };
    tab->add(leftCheckbox);
    tab->add(centerCheckbox);
    tab->add(rightCheckbox);
    UI_typebox->addGroup(tab);
}

// Each row is placed from the one above: the name field at 85, the loop name at 120, the idle name
// at 160 and the buttons at 190. Typing in these fields changes nothing in the record; their text
// is read when Add/Update or Remove is pressed.
void DialogueCharacterEditorState::addAnimationsUI() {
    auto tab = make<FlxUI>(Dynamic(), UI_mainbox.get());
    tab->name = "Animations";

    // The empty label is a placeholder until reloadAnimationsDropDown fills in the names at the
    // end of this method. The true argument makes each entry's id its index in the list, which is
    // what selectExpression expects to receive.
    animationDropDown = make<FlxUIDropDownMenuCustom>(
        10, 30, FlxUIDropDownMenuCustom::makeStrIdLabelArray(newArray<std::string>({""}), true),
        [this](const std::string& id) { selectExpression(id); });
    animationInputText = make<FlxUIInputText>(15, 85, 80, "", 8);
    blockPressWhileTypingOn->push(animationInputText);
    loopInputText = make<FlxUIInputText>(animationInputText->x, animationInputText->y + 35, 150, "", 8);
    blockPressWhileTypingOn->push(loopInputText);
    idleInputText = make<FlxUIInputText>(loopInputText->x, loopInputText->y + 40, 150, "", 8);
    blockPressWhileTypingOn->push(idleInputText);
    auto addUpdateButton = make<FlxButton>(10, idleInputText->y + 30, "Add/Update",
                                           [this] { addOrUpdateExpression(); });
    auto removeButton = make<FlxButton>(100, idleInputText->y + 30, "Remove", [this] { removeExpression(); });

    tab->add(editorkit::label(animationDropDown->x, animationDropDown->y - 18, "Animations:"));
    tab->add(editorkit::label(animationInputText->x, animationInputText->y - 18, "Animation name:"));
    tab->add(editorkit::label(loopInputText->x, loopInputText->y - 18, "Loop name on .XML file:"));
    tab->add(editorkit::label(idleInputText->x, idleInputText->y - 18, "Idle/Finished name on .XML file:"));
    tab->add(animationInputText);
    tab->add(loopInputText);
    tab->add(idleInputText);
    tab->add(addUpdateButton);
    tab->add(removeButton);
    // Added last because a group draws its members in order: the opened list has to cover the
    // fields and buttons below it.
    tab->add(animationDropDown);
    UI_mainbox->addGroup(tab);
    reloadAnimationsDropDown();
}

// Fills the widgets from the portrait's record, so `character` must exist before this runs.
// Reading a missing field does not add it to the record; a missing scale, for example, is shown as
// 1.
void DialogueCharacterEditorState::addCharacterUI() {
    auto tab = make<FlxUI>(Dynamic(), UI_mainbox.get());
    tab->name = "Character";
    const Dynamic record = character->jsonFile;

    imageInputText = make<FlxUIInputText>(10, 30, 80, textOr(record.get("image")), 8);
    blockPressWhileTypingOn->push(imageInputText);
    Dynamic position = record.get("position");
    // Both position steppers move in steps of 10 between -2000 and 2000 without decimals; the
    // scale stepper moves in steps of 0.05 between 0.1 and 10 with two decimals.
    xStepper = make<FlxUINumericStepper>(imageInputText->x, imageInputText->y + 50, 10,
                                         editorrules::numberAt(position, 0), -2000, 2000, 0);
    yStepper = make<FlxUINumericStepper>(xStepper->x + 80, xStepper->y, 10, editorrules::numberAt(position, 1), -2000,
                                         2000, 0);
    scaleStepper = make<FlxUINumericStepper>(xStepper->x, xStepper->y + 50, 0.05,
                                             editorrules::numberOr(record.get("scale"), 1), 0.1, 10, 2);
    noAntialiasingCheckbox = make<FlxUICheckBox>(scaleStepper->x + 80, scaleStepper->y, Dynamic(), Dynamic(),
                                                 "No Antialiasing", 100);
    noAntialiasingCheckbox->set_checked(record.get("no_antialiasing").asBool());
    noAntialiasingCheckbox->callback = [this] {
        character->jsonFile.set("no_antialiasing", noAntialiasingCheckbox->checked);
        character->antialiasing = !noAntialiasingCheckbox->checked;
    };
    // Typing an image name only changes the record, so this button is what makes the portrait take
    // up the new image. The steppers need no such button, as getEvent reloads after each of their
    // changes.
    auto reloadImageButton = make<FlxButton>(10, scaleStepper->y + 60, "Reload Image", [this] { reloadCharacter(); });
    auto loadButton = make<FlxButton>(reloadImageButton->x + 100, reloadImageButton->y, "Load Character",
                                      [this] { loadCharacter(); });
    auto saveButton = make<FlxButton>(loadButton->x, reloadImageButton->y - 25, "Save Character",
                                      [this] { saveCharacter(); });

    tab->add(editorkit::label(10, imageInputText->y - 18, "Image file name:"));
    tab->add(editorkit::label(10, xStepper->y - 18, "Position Offset:"));
    tab->add(editorkit::label(10, scaleStepper->y - 18, "Scale:"));
    tab->add(imageInputText);
    tab->add(xStepper);
    tab->add(yStepper);
    tab->add(scaleStepper);
    tab->add(noAntialiasingCheckbox);
    tab->add(reloadImageButton);
    tab->add(loadButton);
    tab->add(saveButton);
    UI_mainbox->addGroup(tab);
}

// Rebuilds the names in record order, so an entry's index here is also its id in the drop-down:
// with two expressions the ids are "0" and "1". It has to run after any change to which
// expressions the record holds, or the ids would point at the wrong names.
void DialogueCharacterEditorState::reloadAnimationsDropDown() {
    animationArray = newArray<std::string>();
    for (int i = 0; i < expressionCount(); ++i) animationArray->push(expressionName(i));
    // An empty record still yields one blank entry, so the drop-down is never handed an empty
    // list.
    if (animationArray->length() == 0) animationArray->push("");
    if (animationDropDown)
        animationDropDown->setData(FlxUIDropDownMenuCustom::makeStrIdLabelArray(animationArray, true));
}

// Turns the drop-down's id back into a name through animationArray, then looks that name up among
// the expressions the portrait knows. An id out of range or a name the portrait does not know
// returns before anything changes, so ghosts, offset texts and input fields keep showing the same
// expression.
void DialogueCharacterEditorState::selectExpression(const std::string& id) {
    int i = idIndex(id);
    if (i < 0 || i >= animationArray->length()) return;
    std::string name = animationArray->at(i);
    Dynamic entry = knownExpression(name);
    if (entry.isNull()) return;
    showGhosts(name);
    // Kept as a name, not an index, so addOrUpdateExpression can tell whether the entry it changed
    // is the one selected here.
    curSelectedAnim = Dynamic(name);
    showOffsetTexts(entry);
    animationInputText->set_text(textOr(entry.get("anim")));
    loopInputText->set_text(textOr(entry.get("loop_name")));
    idleInputText->set_text(textOr(entry.get("idle_name")));
}

// The trimmed name decides the case: a name the portrait already knows updates its entry, any
// other name appends a new one. Both cases end with reloading the portrait and the two ghosts,
// because each builds its own animations from the record.
void DialogueCharacterEditorState::addOrUpdateExpression() {
    const std::string name = StringTools::trim(animationInputText->text);
    Dynamic list = expressions();
    if (!list.isArray()) {
        list = Dynamic(newDynArray());
        // The new list must go into the record before use; otherwise the entry pushed below would
        // land in a list that is never saved.
        character->jsonFile.set("animations", list);
    }
    auto reloadAll = [this] {
        for (const auto& portrait : {character, ghostLoop, ghostIdle}) portrait->reloadAnimations();
    };
    if (character->dialogueAnimations->exists(name)) {
        for (int i = 0; i < list.length(); ++i) {
            Dynamic entry = list.at(i);
            // Names are compared trimmed on both sides, so "happy " in the file matches "happy" in
            // the field. Entries that are no records are passed over, and with duplicate names
            // only the first match is changed.
            if (!entry.isAnon() || StringTools::trim(textOr(entry.get("anim"))) != name) continue;
            // Only the two animation names are replaced. The entry object stays the same one, so
            // its offsets survive the update.
            entry.set("loop_name", loopInputText->text);
            entry.set("idle_name", idleInputText->text);
            break;
        }
        reloadAll();
        // The reload rebuilt the ghosts' animations, so the ghosts are shown again if they belong
        // to the changed expression. The drop-down needs no rebuild here, as no name was added or
        // removed.
        if (curSelectedAnim.isString() && curSelectedAnim.str() == name) showGhosts(name);
        return;
    }
    auto entry = newAnon();
    entry->set("anim", name);
    entry->set("loop_name", loopInputText->text);
    // Each offset gets its own new list; sharing one between loop and idle would make moving one
    // ghost's offset move the other's too.
    entry->set("loop_offsets", Dynamic(newDynArray({Dynamic(0), Dynamic(0)})));
    entry->set("idle_name", idleInputText->text);
    entry->set("idle_offsets", Dynamic(newDynArray({Dynamic(0), Dynamic(0)})));
    list.asArray()->pushDyn(Dynamic(entry));
    // The label is read before reloadAnimationsDropDown replaces the entries and set again
    // afterwards, so adding an expression does not change what the drop-down shows.
    Dynamic remembered = animationDropDown->get_selectedLabel();
    reloadAll();
    reloadAnimationsDropDown();
    animationDropDown->set_selectedLabel(remembered);
}

// Removes the first entry whose trimmed name equals the one in the name field, which need not be
// the one chosen in the drop-down. Without a match nothing changes and the fields keep their text.
void DialogueCharacterEditorState::removeExpression() {
    const std::string name = StringTools::trim(animationInputText->text);
    Dynamic list = expressions();
    if (!list.isArray()) return;
    // The count can be read once, although the loop removes an entry, because the method returns
    // in the same pass as the removal.
    const int count = list.length();
    for (int i = 0; i < count; ++i) {
        if (StringTools::trim(textOr(list.at(i).get("anim"))) != name) continue;
        Dynamic remembered = animationDropDown->get_selectedLabel();
        list.asArray()->removeAtDyn(i);
        for (const auto& portrait : {character, ghostLoop, ghostIdle}) portrait->reloadAnimations();
        reloadAnimationsDropDown();
        // Ghosts of a removed expression have nothing left to show, so they move to the first one
        // remaining: removing "happy" from happy, sad shows "sad". With the list now empty this is
        // skipped, as there is no entry 0.
        if (list.length() > 0 && textOr(remembered) == name) showGhosts(expressionName(0));
        animationDropDown->set_selectedLabel(remembered);
        animationInputText->set_text("");
        loopInputText->set_text("");
        idleInputText->set_text("");
        return;
    }
}

void DialogueCharacterEditorState::getEvent(const std::string& id, const Dynamic& sender, const Dynamic&,
                                            const Dynamic&) {
    // Every branch below writes to the portrait's record, so an event that arrives while there is
    // no portrait is dropped.
    if (!character) return;
    if (id == FlxUIInputText::CHANGE_EVENT) {
        // The other text fields send this event as well, so the sender is compared by pointer and
        // only the image field reaches the record.
        if (sender.as<FlxUIInputText>() == imageInputText.get()) character->jsonFile.set("image", imageInputText->text);
    } else if (id == FlxUINumericStepper::CHANGE_EVENT) {
        auto* stepper = sender.as<FlxUINumericStepper>();
        if (!stepper) return;
        if (stepper == scaleStepper.get()) {
            character->jsonFile.set("scale", scaleStepper->value);
        } else if (stepper == xStepper.get()) {
            // Only one coordinate is written and the other is kept: moving y to 40 on [10, 0]
            // gives [10, 40].
            editorrules::setNumberAt(pairOf(character->jsonFile, "position"), 0, Dynamic(xStepper->value));
        } else if (stepper == yStepper.get()) {
            editorrules::setNumberAt(pairOf(character->jsonFile, "position"), 1, Dynamic(yStepper->value));
        } else {
            // A stepper that is none of the ones above changed nothing in the record, so it
            // returns before the reload.
            return;
        }
        reloadCharacter();
    }
}

// ---- files -------------------------------------------------------------------

void DialogueCharacterEditorState::checkRecord(const std::string& source) {
    // Only reads the record and reports; it never fills in what is missing. The names are gathered
    // into one text, so a record without image and scale is reported as "image, scale".
    const Dynamic record = character->jsonFile;
    std::string missing;
    auto note = [&](const char* key) { missing += (missing.empty() ? "" : ", ") + std::string(key); };
    if (!record.get("image").isString()) note("image");
    if (!record.get("position").isArray()) note("position");
    if (!record.get("scale").isNumber()) note("scale");
    if (!record.get("animations").isArray()) note("animations");
    else if (record.get("animations").length() == 0) note("expressions");
    if (!missing.empty()) TRACE(source, " lacks ", missing, "; the editor shows defaults for what is missing");
    Dynamic list = record.get("animations");
    for (int i = 0; i < (list.isArray() ? list.length() : 0); ++i)
        if (!list.at(i).isAnon()) TRACE(source, ": expression ", i + 1, " is not a record; the portrait skips it");
}

void DialogueCharacterEditorState::refreshWidgets() {
    const Dynamic record = character->jsonFile;
    imageInputText->set_text(textOr(record.get("image")));
    scaleStepper->set_value(editorrules::numberOr(record.get("scale"), 1));
    xStepper->set_value(editorrules::numberAt(record.get("position"), 0));
    yStepper->set_value(editorrules::numberAt(record.get("position"), 1));
    bool noSmoothing = record.get("no_antialiasing").asBool();
    noAntialiasingCheckbox->set_checked(noSmoothing);
    // Smoothing needs both the player's global setting and the record's consent; either one can
    // turn it off.
    character->antialiasing = ClientPrefs::globalAntialiasing && !noSmoothing;
}

void DialogueCharacterEditorState::saveCharacter() {
    if (!character) return;
    // The record is written as it stands, indented with tabs, including any fields the editor has
    // no widget for. The file name is built from the image field's text, not from the name of the
    // file that was loaded.
    EditorFileDialog::save(*this, _file, Json::stringify(character->jsonFile, "\t"),
                           editorrules::imageFileName(imageInputText->text, true), "portrait.json");
}

void DialogueCharacterEditorState::loadCharacter() { EditorFileDialog::browse(*this, _file); }

void DialogueCharacterEditorState::onLoadComplete(const Dynamic&) {
    // Only a record with a "dialogue_pos" field is accepted, which is why checkRecord does not
    // look for that field. If nothing usable was picked, the method returns with the current
    // portrait untouched.
    auto picked = EditorFileDialog::readPicked(
        *this, _file, kTracePlace, [](const Dynamic& r) { return r.isAnon() && !r.get("dialogue_pos").isNull(); });
    if (!picked || !character) return;
    // The record is swapped before anything else because all the steps after it work from
    // character->jsonFile; run earlier, they would show the old portrait's values.
    character->jsonFile = picked->record;
    checkRecord(picked->shortName + ".json");
    reloadCharacter();
    reloadAnimationsDropDown();
    updateCharTypeBox();
    updateTextBox();
    reloadText();
    // Runs after reloadCharacter so that the smoothing it sets from the new record is the last
    // word.
    refreshWidgets();
}

void DialogueCharacterEditorState::onLoadCancel(const Dynamic&) {
    EditorFileDialog::loadCancelled(*this, _file, kTracePlace);
}
void DialogueCharacterEditorState::onLoadError(const Dynamic&) {
    EditorFileDialog::loadFailed(*this, _file, kTracePlace);
}
// Success, cancel and error all end in the same call, so the event passed along is what tells the
// outcomes apart.
void DialogueCharacterEditorState::onSaveComplete(const Dynamic& e) { EditorFileDialog::saveFinished(*this, _file, e); }
void DialogueCharacterEditorState::onSaveCancel(const Dynamic& e) { EditorFileDialog::saveFinished(*this, _file, e); }
void DialogueCharacterEditorState::onSaveError(const Dynamic& e) { EditorFileDialog::saveFinished(*this, _file, e); }

std::string DialogueCharacterEditorState::ClipboardAdd(const Dynamic& prefix) {
    return editorrules::clipboardAdd(prefix);
}
