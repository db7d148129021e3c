/*
 * Edits the record of a week-menu character and previews it live in one of three slots.
 * characterFile is the shared state: widgets and arrow keys write into it, reloadSelectedCharacter
 * and updateOffset draw from it, and saveCharacter writes it out. Display code mostly reads
 * through shown, which replaces unusable values without touching the record. Picking a type goes
 * through updateCharTypeBox, updateCharacters and reloadSelectedCharacter, in that order. Saving
 * and loading go through EditorFileDialog, and the onSave and onLoad handlers finish the job.
 */
#include "editors/MenuCharacterEditorState.h"

#include "ClientPrefs.h"
#include "Discord.h"
#include "MenuCharacter.h"
#include "Paths.h"
#include "editors/EditorFileDialog.h"
#include "editors/EditorKit.h"
#include "editors/EditorRules.h"

#include "core/Anon.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/addons/ui/FlxUITypedButton.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxButton.h"
#include "haxe/Json.h"
#include "openfl/net/FileReference.h"

using editorkit::justPressed;
using editorrules::numberAt;

REFLECT_CLASS(MenuCharacterEditorState, MusicBeatState, "editors.MenuCharacterEditorState") {
    using C = MenuCharacterEditorState;
    c.field("grpWeekCharacters", &C::grpWeekCharacters);
    c.field("characterFile", &C::characterFile);
    c.field("txtOffsets", &C::txtOffsets);
    c.field("defaultCharacters", &C::defaultCharacters);
    c.field("UI_typebox", &C::UI_typebox);
    c.field("UI_mainbox", &C::UI_mainbox);
    c.field("blockPressWhileTypingOn", &C::blockPressWhileTypingOn);
    c.field("opponentCheckbox", &C::opponentCheckbox);
    c.field("boyfriendCheckbox", &C::boyfriendCheckbox);
    c.field("girlfriendCheckbox", &C::girlfriendCheckbox);
    c.field("curTypeSelected", &C::curTypeSelected);
    c.field("imageInputText", &C::imageInputText);
    c.field("idleInputText", &C::idleInputText);
    c.field("confirmInputText", &C::confirmInputText);
    c.field("confirmDescText", &C::confirmDescText);
    c.field("scaleStepper", &C::scaleStepper);
    c.field("flipXCheckbox", &C::flipXCheckbox);
    c.field("_file", &C::_file);
    c.method("addEditorBox", &C::addEditorBox);
    c.method("addTypeUI", &C::addTypeUI);
    c.method("addCharacterUI", &C::addCharacterUI);
    c.method("updateCharTypeBox", &C::updateCharTypeBox);
    c.method("updateCharacters", &C::updateCharacters);
    c.method("reloadSelectedCharacter", &C::reloadSelectedCharacter);
    c.method("updateOffset", &C::updateOffset);
    c.method("saveCharacter", &C::saveCharacter);
    c.method("loadCharacter", &C::loadCharacter);
    c.method("onSaveComplete", &C::onSaveComplete);
    c.method("onSaveCancel", &C::onSaveCancel);
    c.method("onSaveError", &C::onSaveError);
    c.method("onLoadComplete", &C::onLoadComplete);
    c.method("onLoadCancel", &C::onLoadCancel);
    c.method("onLoadError", &C::onLoadError);
    c.notForScripts("saveCharacter", Reach::Programs);  // the file chooser
    c.notForScripts("loadCharacter", Reach::Programs);
}

namespace {

// Shared by the three load handlers, which hand it to EditorFileDialog along with the file.
const EditorFileDialog::TracePlace kTracePlace{"source/editors/MenuCharacterEditorState", 364, 392, 404};

// Keeps asString from being called on a null value; a missing field reads as empty text.
std::string text(const Dynamic& v) { return v.isNull() ? std::string() : v.asString(); }

}  // namespace

MenuCharacterEditorState::MenuCharacterEditorState() = default;
MenuCharacterEditorState::~MenuCharacterEditorState() = default;

// Builds a new record with its own position list on each call. That matters because shiftOffset
// edits the position list in place, and a shared one would carry those edits into later defaults.
Dynamic MenuCharacterEditorState::defaultRecord() {
    auto r = newAnon();
    r->set("image", "Menu_Dad");
    r->set("scale", 1);
    r->set("position", Dynamic(newDynArray({Dynamic(0), Dynamic(0)})));
    r->set("idle_anim", "M Dad Idle");
    r->set("confirm_anim", "M Dad Idle");
    r->set("flipX", false);
    return Dynamic(r);
}

namespace {
// Tells whether a field has the type the preview needs. A position counts only when its first two
// elements are both numbers, so [10,"x"] is refused as a whole. Keys not named here just have to
// be non-null.
bool usable(const Dynamic& record, const char* key) {
    Dynamic v = record.get(key);
    std::string_view k(key);
    if (k == "image" || k == "idle_anim" || k == "confirm_anim") return v.isString();
    if (k == "scale") return v.isNumber();
    if (k == "flipX") return v.isBool();
    if (k == "position") return v.isArray() && v.at(0).isNumber() && v.at(1).isNumber();
    return !v.isNull();
}
}  // namespace

// Only reports: the record is not repaired, so a later save still writes the fields as they were
// loaded. A file lacking scale and flipX is traced with "scale, flipX".
void MenuCharacterEditorState::checkRecord(const Dynamic& record, const std::string& source) {
    std::string missing;
    for (const char* key : {"image", "scale", "position", "idle_anim", "confirm_anim", "flipX"})
        if (!usable(record, key)) missing += (missing.empty() ? "" : ", ") + std::string(key);
    if (!missing.empty()) TRACE(source, " has no usable ", missing, "; the editor shows its defaults in their place");
}

// Gives the value to display for a field, never changing the record. A usable value is returned as
// it is; an animation name of another type becomes its text, so 42 shows as "42"; other fields
// take the value from defaultRecord.
Dynamic MenuCharacterEditorState::shown(const char* key) const {
    if (usable(characterFile, key)) return characterFile.get(key);
    // The animation names are required by a load: shown as the text they read as.
    if (std::string_view(key) == "idle_anim" || std::string_view(key) == "confirm_anim")
        return Dynamic(text(characterFile.get(key)));
    return defaultRecord().get(key);
}

// Gives a null reference while the group does not exist yet, so callers test the result before
// using it.
Ref<MenuCharacter> MenuCharacterEditorState::selectedSlot() const {
    return grpWeekCharacters ? grpWeekCharacters->memberAt(curTypeSelected) : Ref<MenuCharacter>();
}

void MenuCharacterEditorState::create() {
    // Set before any widget is built, because addCharacterUI fills its text fields from this
    // record.
    characterFile = defaultRecord();
    DiscordClient::changePresence("Menu Character Editor", "Editting: " + text(characterFile.get("image")));

    grpWeekCharacters = make<FlxTypedGroup<MenuCharacter>>();
    for (int i = 0; i < 3; ++i) {
        // Spaces the slots a quarter of the screen apart: at a width of 1280 the x values passed
        // are 170, 490 and 810.
        auto slot = make<MenuCharacter>(FlxG::width * 0.25 * (1 + i) - 150, Dynamic(defaultCharacters->at(i)));
        slot->set_y(slot->y + 70);
        slot->set_alpha(0.2);
        grpWeekCharacters->add(slot);
    }

    auto band = make<FlxSprite>(0, 56);
    band->makeGraphic(FlxG::width, 386, FlxColor(0xFFF9CF51));
    add(band);
    // The slots were made earlier but are added after the band, and adding order is drawing order,
    // so the characters stand in front of it.
    add(grpWeekCharacters);

    txtOffsets = make<FlxText>(20, 10, 0, "[0, 0]", 32);
    txtOffsets->setFormat(Paths::font("grumb.ttf"), 32, FlxColor::WHITE, "center", FlxTextBorderStyle::NONE);
    txtOffsets->set_alpha(0.7);
    add(txtOffsets);

    auto tipText = make<FlxText>(0, 540, FlxG::width,
                                 "Arrow Keys - Change Offset (Hold shift for 10x speed)\n\t\t\t\n"
                                 "Space - Play \"Start Press\" animation (Boyfriend Character Type)",
                                 16);
    tipText->setFormat(Paths::font("grumb.ttf"), 16, FlxColor::WHITE, "center", FlxTextBorderStyle::NONE);
    tipText->scrollFactor->set(0, 0);
    add(tipText);

    addEditorBox();
    if (FlxG::mouse) FlxG::mouse->set_visible(true);
    // Must follow addEditorBox: the call chain ends in reloadSelectedCharacter, which uses the
    // confirm text and its field without a null check. It also checks the right box, loads the
    // preview and writes the offset text.
    updateCharTypeBox();
    MusicBeatState::create();
}

void MenuCharacterEditorState::addEditorBox() {
    UI_typebox = make<FlxUITabMenu>(nullptr, std::vector<FlxUITabMenu::Tab>{{"Character Type", "Character Type"}},
                                    true);
    // Resized before it is placed, since the y position is worked out from the box's height. The
    // second box does the same with its width as well.
    UI_typebox->resize(120, 180);
    UI_typebox->set_x(100);
    UI_typebox->set_y(FlxG::height - UI_typebox->get_height() - 50);
    UI_typebox->scrollFactor->set(0, 0);
    addTypeUI();
    add(UI_typebox);

    UI_mainbox = make<FlxUITabMenu>(nullptr, std::vector<FlxUITabMenu::Tab>{{"Character", "Character"}}, true);
    UI_mainbox->resize(240, 180);
    UI_mainbox->set_x(FlxG::width - UI_mainbox->get_width() - 100);
    UI_mainbox->set_y(FlxG::height - UI_mainbox->get_height() - 50);
    UI_mainbox->scrollFactor->set(0, 0);
    addCharacterUI();
    add(UI_mainbox);

    auto loadButton = make<FlxButton>(0, 480, "Load Character", [this] { loadCharacter(); });
    loadButton->screenCenter(FlxAxes::X);
    // Both buttons are centred first and then moved 60 pixels to opposite sides, which puts them
    // 120 pixels apart.
    loadButton->set_x(loadButton->x - 60);
    add(loadButton);

    auto saveButton = make<FlxButton>(0, 480, "Save Character", [this] { saveCharacter(); });
    saveButton->screenCenter(FlxAxes::X);
    saveButton->set_x(saveButton->x + 60);
    add(saveButton);
}

void MenuCharacterEditorState::addTypeUI() {
    auto tab = make<FlxUI>(Dynamic(), UI_typebox.get());
    // The name has to equal the tab's name given in addEditorBox, as the tab menu uses it to pair
    // the group with its tab.
    tab->name = "Character Type";

    // Makes a click handler for one slot, with the slot number captured by value so each box keeps
    // its own. The handler then redraws all the boxes, which makes them act as radio buttons:
    // clicking the box that is already checked leaves it checked.
    auto pick = [this](int slot) {
        return [this, slot] {
            curTypeSelected = slot;
            updateCharTypeBox();
        };
    };
    opponentCheckbox = make<FlxUICheckBox>(10, 20, Dynamic(), Dynamic(), "Opponent", 100);
    opponentCheckbox->callback = pick(0);
    boyfriendCheckbox = make<FlxUICheckBox>(opponentCheckbox->x, opponentCheckbox->y + 40, Dynamic(), Dynamic(),
                                            "Boyfriend", 100);
    boyfriendCheckbox->callback = pick(1);
    girlfriendCheckbox = make<FlxUICheckBox>(boyfriendCheckbox->x, boyfriendCheckbox->y + 40, Dynamic(), Dynamic(),
                                             "Girlfriend", 100);
    girlfriendCheckbox->callback = pick(2);

    tab->add(opponentCheckbox);
    tab->add(boyfriendCheckbox);
    tab->add(girlfriendCheckbox);
    UI_typebox->addGroup(tab);
}

// Builds the fields for the record's values. Each position is derived from the widget above it, so
// moving imageInputText shifts the rest: the three inputs sit at y 20, 55 and 90, and the flip box
// at 120.
void MenuCharacterEditorState::addCharacterUI() {
    auto tab = make<FlxUI>(Dynamic(), UI_mainbox.get());
    tab->name = "Character";

    imageInputText = make<FlxUIInputText>(10, 20, 80, text(characterFile.get("image")), 8);
    // Each text field goes into this list, which update hands to typingGuard. A field left out
    // would let Space and the arrow keys act on the preview while someone types in it.
    blockPressWhileTypingOn->push(imageInputText);
    idleInputText = make<FlxUIInputText>(10, imageInputText->y + 35, 100, text(characterFile.get("idle_anim")), 8);
    blockPressWhileTypingOn->push(idleInputText);
    confirmInputText = make<FlxUIInputText>(10, idleInputText->y + 35, 100, text(characterFile.get("confirm_anim")), 8);
    blockPressWhileTypingOn->push(confirmInputText);

    flipXCheckbox = make<FlxUICheckBox>(10, confirmInputText->y + 30, Dynamic(), Dynamic(), "Flip X", 100);
    // Writes the flip to both the sprite and the record, so no reload is needed. The record is
    // updated even when there is no slot to show it.
    flipXCheckbox->callback = [this] {
        bool flip = flipXCheckbox->checked;
        if (Ref<MenuCharacter> slot = selectedSlot()) slot->set_flipX(flip);
        characterFile.set("flipX", flip);
    };

    auto reloadImageButton = make<FlxButton>(140, confirmInputText->y + 30, "Reload Char",
                                             [this] { reloadSelectedCharacter(); });

    // Steps by 0.05 between 0.1 and 30 with two decimals, starting at 1 like the default record.
    scaleStepper = make<FlxUINumericStepper>(140, imageInputText->y, 0.05, 1, 0.1, 30, 2);

    // Kept as a member, unlike the other labels, because reloadSelectedCharacter hides it together
    // with its field.
    confirmDescText = make<FlxText>(10, confirmInputText->y - 18, 0, "Start Press animation on the .XML:");
    tab->add(editorkit::label(10, imageInputText->y - 18, "Image file name:"));
    tab->add(editorkit::label(10, idleInputText->y - 18, "Idle animation on the .XML:"));
    tab->add(editorkit::label(scaleStepper->x, scaleStepper->y - 18, "Scale:"));
    tab->add(flipXCheckbox);
    tab->add(reloadImageButton);
    tab->add(confirmDescText);
    tab->add(imageInputText);
    tab->add(idleInputText);
    tab->add(confirmInputText);
    tab->add(scaleStepper);
    UI_mainbox->addGroup(tab);
}

// Copies widget changes into the record, telling widgets apart by identity and ignoring unknown
// senders. Typed text is only stored, and shows in the preview at the next reload, for example
// through the Reload Char button; a half-typed image name is therefore not looked up on each key.
// A scale change reloads at once.
void MenuCharacterEditorState::getEvent(const std::string& id, const Dynamic& sender, const Dynamic&, const Dynamic&) {
    if (id == FlxUIInputText::CHANGE_EVENT) {
        auto* field = sender.as<FlxUIInputText>();
        if (!field) return;
        if (field == imageInputText.get()) characterFile.set("image", field->text);
        else if (field == idleInputText.get()) characterFile.set("idle_anim", field->text);
        else if (field == confirmInputText.get()) characterFile.set("confirm_anim", field->text);
    } else if (id == FlxUINumericStepper::CHANGE_EVENT) {
        auto* stepper = sender.as<FlxUINumericStepper>();
        if (stepper && stepper == scaleStepper.get()) {
            characterFile.set("scale", stepper->value);
            reloadSelectedCharacter();
        }
    }
}

// Clears the three boxes and checks the one for curTypeSelected; an index outside 0 to 2 leaves
// them unchecked. It then refreshes the slots, so this is the call to make after changing
// curTypeSelected.
void MenuCharacterEditorState::updateCharTypeBox() {
    if (opponentCheckbox) opponentCheckbox->set_checked(false);
    if (boyfriendCheckbox) boyfriendCheckbox->set_checked(false);
    if (girlfriendCheckbox) girlfriendCheckbox->set_checked(false);
    Ref<FlxUICheckBox> boxes[] = {opponentCheckbox, boyfriendCheckbox, girlfriendCheckbox};
    if (curTypeSelected >= 0 && curTypeSelected < 3 && boxes[curTypeSelected])
        boxes[curTypeSelected]->set_checked(true);
    updateCharacters();
}

// Puts the three slots back to their dimmed default characters, then lays the edited record over
// the selected one. Without the reset, the slot selected before would go on showing the edited
// character.
void MenuCharacterEditorState::updateCharacters() {
    for (int i = 0; i < 3; ++i) {
        Ref<MenuCharacter> slot = grpWeekCharacters ? grpWeekCharacters->memberAt(i) : Ref<MenuCharacter>();
        if (!slot) continue;
        slot->set_alpha(0.2);
        // reloadSelectedCharacter swaps a slot's frames without updating this name, so it may not
        // match what the slot shows. It is emptied before the default is set again.
        slot->character = "";
        slot->changeCharacter(Dynamic(defaultCharacters->at(i)));
    }
    reloadSelectedCharacter();
}

// Rebuilds the selected slot from the record: frames, animations, flip, scale, then offset.
// Several steps depend on this order. Without a slot it returns before touching anything.
void MenuCharacterEditorState::reloadSelectedCharacter() {
    Ref<MenuCharacter> slot = selectedSlot();
    if (!slot) return;
    std::string image = text(shown("image"));
    slot->set_alpha(1);
    std::string key = "menucharacters/" + image;
    // A key that checkedKey refuses gives the slot null frames instead of asking for an atlas.
    slot->set_frames(editorkit::checkedKey("images/" + key) ? Ref<FlxFramesCollection>(Paths::getSparrowAtlas(key))
                                                            : Ref<FlxFramesCollection>());
    // Added after set_frames, because assigning frames drops a sprite's existing animations. Idle
    // loops, while confirm plays once so that it can finish and let update return to idle.
    slot->animation->addByPrefix("idle", text(shown("idle_anim")), 24, true);
    if (curTypeSelected == 1) slot->animation->addByPrefix("confirm", text(shown("confirm_anim")), 24, false);

    slot->set_flipX(shown("flipX").asBool());
    double s = shown("scale").asFloat();
    slot->scale->set(s, s);
    // Recomputes the sprite's offset as well as its hitbox for the new scale, so updateOffset has
    // to come later or the record's position would be lost.
    slot->updateHitbox();
    // A prefix that matches no frame adds no animation, hence the test before playing.
    if (slot->animation->exists("idle")) slot->animation->play("idle");

    confirmDescText->set_visible(curTypeSelected == 1);
    confirmInputText->set_visible(curTypeSelected == 1);
    updateOffset();
    DiscordClient::changePresence("Menu Character Editor", "Editting: " + image);
}

// Applies the record's position to the selected slot and the text at the top. It reads a position
// list directly instead of through shown, so one bad element does not discard the other: [12,"x"]
// is used as 12 and 0. Only a position that is not a list falls back to the default.
void MenuCharacterEditorState::updateOffset() {
    Dynamic position = characterFile.get("position");
    if (!position.isArray()) position = shown("position");
    double x = numberAt(position, 0), y = numberAt(position, 1);
    if (Ref<MenuCharacter> slot = selectedSlot()) slot->offset->set(x, y);
    if (txtOffsets) txtOffsets->set_text("[" + Dynamic(x).toString() + "," + Dynamic(y).toString() + "]");
}

// Moves one component of the position, 0 for x and 1 for y. From [10,-5], Right with Shift calls
// it with 0 and -10 and gives [0,-5]. The old value is made whole before the amount is added, and
// a list that is too short is extended by setNumberAt.
void MenuCharacterEditorState::shiftOffset(int component, int amount) {
    Dynamic position = characterFile.get("position");
    if (!position.isArray()) {
        position = Dynamic(newDynArray({Dynamic(0), Dynamic(0)}));
        // The new list is stored in the record before it is changed; otherwise the shift would be
        // made on a temporary list and lost.
        characterFile.set("position", position);
    }
    int v = toInt(numberAt(position, component)) + amount;
    editorrules::setNumberAt(position, component, Dynamic(v));
    updateOffset();
}

void MenuCharacterEditorState::update(double elapsed) {
    // Holds a reference until the method returns, so that leaving through backToHub cannot free
    // this object while the lines below still use its members.
    Ref<MenuCharacterEditorState> keep(this);
    if (!editorkit::typingGuard(blockPressWhileTypingOn)) {
        int step = editorkit::shiftHeld() ? 10 : 1;
        if (justPressed(FlxKey::ESCAPE)) editorkit::backToHub();
        // A sprite's offset is subtracted from its drawing position, so adding to x moves the
        // picture left and adding to y moves it up. That is why Left and Up pass a positive step.
        // Each press moves one step; holding a key does not repeat.
        if (justPressed(FlxKey::LEFT)) shiftOffset(0, step);
        if (justPressed(FlxKey::RIGHT)) shiftOffset(0, -step);
        if (justPressed(FlxKey::UP)) shiftOffset(1, step);
        if (justPressed(FlxKey::DOWN)) shiftOffset(1, -step);
        if (justPressed(FlxKey::SPACE) && curTypeSelected == 1)
            if (Ref<MenuCharacter> slot = selectedSlot(); slot && slot->animation->exists("confirm"))
                slot->animation->play("confirm", true);
    }

    // Returns the Boyfriend slot to idle once confirm has run out. It stands outside the typing
    // guard, so clicking into a text field in the middle of the animation does not leave the slot
    // on its last frame.
    Ref<MenuCharacter> boyfriend = grpWeekCharacters ? grpWeekCharacters->memberAt(1) : Ref<MenuCharacter>();
    if (boyfriend && boyfriend->animation->curAnim && boyfriend->animation->curAnim->name == "confirm" &&
        boyfriend->animation->curAnim->finished && boyfriend->animation->exists("idle"))
        boyfriend->animation->play("idle", true);

    MusicBeatState::update(elapsed);
}

// Brings the widgets in line with the record after a load. Values come through shown, so a field
// the file lacks displays the same fallback as the preview.
void MenuCharacterEditorState::refreshWidgets() {
    if (imageInputText) imageInputText->set_text(text(shown("image")));
    if (idleInputText) idleInputText->set_text(text(shown("idle_anim")));
    if (confirmInputText) confirmInputText->set_text(text(shown("confirm_anim")));
    if (scaleStepper) scaleStepper->set_value(shown("scale").asFloat());
    if (flipXCheckbox) flipXCheckbox->set_checked(shown("flipX").asBool());
}

// Writes the record itself, not the values from shown, so fallbacks seen on screen are not added
// to the file. The proposed name uses the last piece of the image name: "Menu_Dad" proposes
// "dad.json".
void MenuCharacterEditorState::saveCharacter() {
    std::string data = Json::stringify(characterFile, "\t");
    EditorFileDialog::save(*this, _file, data, editorrules::imageFileName(text(shown("image")), false),
                           "character.json");
}

// Only starts the choice; the record changes later, in onLoadComplete.
void MenuCharacterEditorState::loadCharacter() { EditorFileDialog::browse(*this, _file); }

// The three outcomes of a save share one ending, and the event passed along is what can tell them
// apart.
void MenuCharacterEditorState::onSaveComplete(const Dynamic& e) { EditorFileDialog::saveFinished(*this, _file, e); }
void MenuCharacterEditorState::onSaveCancel(const Dynamic& e) { EditorFileDialog::saveFinished(*this, _file, e); }
void MenuCharacterEditorState::onSaveError(const Dynamic& e) { EditorFileDialog::saveFinished(*this, _file, e); }

// Replaces the record only when a file was read and accepted; otherwise the current one stays as
// it is. The record is assigned first, because the check, the preview and the widgets below all
// read from it.
void MenuCharacterEditorState::onLoadComplete(const Dynamic&) {
    // Both animation names must be present for a file to count as a menu character. The remaining
    // fields may be missing, since shown fills in for them.
    auto picked = EditorFileDialog::readPicked(*this, _file, kTracePlace, [](const Dynamic& r) {
        return !r.get("idle_anim").isNull() && !r.get("confirm_anim").isNull();
    });
    if (!picked) return;
    characterFile = picked->record;
    checkRecord(characterFile, picked->shortName + ".json");
    reloadSelectedCharacter();
    refreshWidgets();
    updateOffset();
}

void MenuCharacterEditorState::onLoadCancel(const Dynamic&) {
    EditorFileDialog::loadCancelled(*this, _file, kTracePlace);
}
void MenuCharacterEditorState::onLoadError(const Dynamic&) { EditorFileDialog::loadFailed(*this, _file, kTracePlace); }

void MenuCharacterEditorState::destroy() {
    // Gives up this state's hold on the file object before the base class tears the rest down.
    _file = nullptr;
    MusicBeatState::destroy();
}
