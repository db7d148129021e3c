// The Note and Events tabs: the selected note's sustain, time and type, the
// selected event's items, and the note-type and event tables.
#include "editors/ChartingState.h"

#include "Conductor.h"
#include "FlxUIDropDownMenuCustom.h"
#include "Paths.h"
#include "Std.h"
#include "StringTools.h"
#include "editors/ChartingRules.h"
#include "play/NoteTypes.h"

#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUIButton.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxButton.h"
#include "sys/FileSystem.h"
#include "sys/io/File.h"

#include <cmath>
#include <unordered_set>

using chartrules::isNoteRow;
using chartrules::rows;

namespace {

// "mods/<sub>/", the current mod's and the global mods' folders of that name.
std::vector<std::string> modFolders(const std::string& sub) {
    // The order of the folders matters: addNoteTypes and addEventsUI keep the first entry of a
    // name, so a file here wins over one of the same name in the folders that follow.
    std::vector<std::string> out{Paths::mods(sub + "/")};
    if (Paths::currentModDirectory.empty() || Paths::isSafeName(Paths::currentModDirectory, false))
        out.push_back(Paths::mods(Paths::currentModDirectory + "/" + sub + "/"));
    // The list of global mods may be null, which adds no folders. Names that fail isSafeName are
    // left out before a path is built from them.
    if (Array<std::string> mods = Paths::getGlobalMods())
        for (const std::string& m : mods->items)
            if (Paths::isSafeName(m, false)) out.push_back(Paths::mods(m + "/" + sub + "/"));
    return out;
}

// The files of a folder with that extension, the extension cut off.
std::vector<std::string> filesIn(const std::string& folder, const std::string& ext) {
    std::vector<std::string> out;
    // A mod need not have the folder; a missing one gives an empty list, not an error.
    if (!FileSystem::exists(folder) || !FileSystem::isDirectory(folder)) return out;
    Array<std::string> entries = FileSystem::readDirectory(folder);
    for (const std::string& entry : entries->items) {
        // The folder and entry are joined without a separator, so the folder must end in a slash,
        // as the paths from modFolders do.
        if (FileSystem::isDirectory(folder + entry) || !StringTools::endsWith(entry, ext)) continue;
        // The name goes out whole, extension included; addNoteTypes and addEventsUI cut off the
        // last four characters themselves.
        out.push_back(entry);
    }
    return out;
}

// Drop-down ids are list positions written as text. An id that is not a number counts as 0, the
// first entry.
int pickedIndex(const std::string& id) { return Std::parseInt(id).value_or(0); }

// The absence of a sustain is what makes a row an event. A null selection is no array, so it gives
// false and callers need no check of their own.
bool isEventRow(const Dynamic& row) { return row.asArray() && row.at(2).isNull(); }

}  // namespace

// Fills two tables that mirror each other, name to number and number to name. They must stay in
// step: the drop-down and drawing look up by number, the labels by name.
void ChartingState::addNoteTypes() {
    noteTypeMap = newMap<std::string, int>();
    noteTypeIntMap = newMap<int, std::string>();
    int key = 0;
    // The built-in types come first, so their numbers do not depend on which mods are installed.
    for (const std::string& name : NoteTypes::list->items) {
        noteTypeMap->set(name, key);
        noteTypeIntMap->set(key, name);
        ++key;
    }
    for (const std::string& folder : modFolders("custom_notetypes")) {
        for (const std::string& file : filesIn(folder, ".lua")) {
            std::string name = file.substr(0, file.size() - 4);
            // A name already known keeps its first number. The key is not advanced either, so the
            // numbers run without gaps, which the loop in addNoteUI counts on.
            if (noteTypeMap->exists(name)) continue;
            noteTypeMap->set(name, key);
            noteTypeIntMap->set(key, name);
            ++key;
        }
    }
}

void ChartingState::addNoteUI() {
    auto tab = make<FlxUI>(Dynamic(), UI_box.get());
    tab->name = "Note";

    // Sustain moves in half steps from 0 up to 64 steps. With 125 ms steps that is 62.5 ms a click
    // and 8000 ms at most, fixed by the tempo at the time the tab is built.
    stepperSusLength = make<FlxUINumericStepper>(10, 25, Conductor::stepCrochet / 2, 0, 0, Conductor::stepCrochet * 64,
                                                 0);
    stepperSusLength->set_value(0);
    stepperSusLength->name = "note_susLength";
    blockPressWhileTypingOnStepper->push(stepperSusLength);

    strumTimeInputText = make<FlxUIInputText>(10, 65, 180, "0");
    tab->add(strumTimeInputText);
    blockPressWhileTypingOn->push(strumTimeInputText);

    // The type tables have to be filled before the drop-down labels are read from them.
    addNoteTypes();
    auto display = newArray<std::string>();
    for (int k = 0; k < noteTypeIntMap->size(); ++k) {
        std::string name = noteTypeIntMap->get(k);
        // Labels read "3. name", except entry 0, which has no number. updateNoteUI builds the same
        // text to select an entry, so change both together.
        display->push(k > 0 ? std::to_string(k) + ". " + name : name);
    }
    noteTypeDropDown = make<FlxUIDropDownMenuCustom>(
        10, 105, FlxUIDropDownMenuCustom::makeStrIdLabelArray(display, true), [this](const std::string& id) {
            // Kept even when no note is selected, because addNote uses it as the type of new
            // notes.
            currentType = pickedIndex(id);
            // With a note selected, the choice is also written to slot 3 of its row. An event row
            // is left alone.
            if (isNoteRow(curSelectedNote)) {
                const std::string* name = noteTypeIntMap->find(currentType);
                curSelectedNote.asArray()->setDyn(3, name ? Dynamic(*name) : Dynamic());
                updateGrid();
            }
        });
    blockPressWhileScrolling->push(noteTypeDropDown);

    tab->add(make<FlxText>(10, 10, 0, "Sustain length:"));
    tab->add(make<FlxText>(10, 50, 0, "Strum time (in miliseconds):"));
    tab->add(make<FlxText>(10, 90, 0, "Note type:"));
    tab->add(stepperSusLength);
    // Added after the other widgets so that its open list is drawn over them.
    tab->add(noteTypeDropDown);
    UI_box->addGroup(tab);
}

void ChartingState::addEventsUI() {
    auto tab = make<FlxUI>(Dynamic(), UI_box.get());
    tab->name = "Events";

    std::unordered_set<std::string> seen;
    for (const std::string& folder : modFolders("custom_events")) {
        for (const std::string& file : filesIn(folder, ".txt")) {
            if (file == "readme.txt") continue;
            std::string name = file.substr(0, file.size() - 4);
            // The first readable file of a name wins, following the folder order of modFolders.
            if (seen.count(name)) continue;
            // A file that cannot be read is no event.
            auto description = Paths::readContent(folder + file);
            if (!description) continue;
            // Recorded after the read has succeeded, so that a later folder can still supply an
            // event whose first file could not be read.
            seen.insert(name);
            // Entry 0 is the name and entry 1 the description; the drop-down callback and
            // updateNoteUI rely on these places.
            eventStuff->push(newArray<std::string>({name, *description}));
        }
    }

    std::string first = eventStuff->length() > 0 && eventStuff->at(0) ? eventStuff->at(0)->at(0) : std::string();
    descText = make<FlxText>(20, 200, 0, first);

    auto names = newArray<std::string>();
    // A null entry still gets an empty label, so that a drop-down id and an index into eventStuff
    // stay the same number.
    for (const auto& e : eventStuff->items) names->push(e ? e->at(0) : std::string());
    eventDropDown = make<FlxUIDropDownMenuCustom>(20, 50, FlxUIDropDownMenuCustom::makeStrIdLabelArray(names, true),
                                                  [this](const std::string& id) {
                                                      int s = pickedIndex(id);
                                                      if (s < 0 || s >= eventStuff->length() || !eventStuff->at(s))
                                                          return;
                                                      descText->set_text(eventStuff->at(s)->at(1));
                                                      if (!curSelectedNote.isNull()) {
                                                          // Picking an event renames the item shown on the tab
                                                          // and keeps its two values. With a note selected
                                                          // nothing is written.
                                                          if (isEventRow(curSelectedNote)) {
                                                              Dynamic item = curSelectedNote.at(1).at(curEventSelected);
                                                              if (ArrayBase* it = item.asArray())
                                                                  it->setDyn(0, eventStuff->at(s)->at(0));
                                                          }
                                                          updateGrid();
                                                      }
                                                  });
    blockPressWhileScrolling->push(eventDropDown);

    value1InputText = make<FlxUIInputText>(20, 110, 100, "");
    blockPressWhileTypingOn->push(value1InputText);
    value2InputText = make<FlxUIInputText>(20, 150, 100, "");
    blockPressWhileTypingOn->push(value2InputText);

    auto removeButton = make<FlxButton>(eventDropDown->x + eventDropDown->get_width() + 10, eventDropDown->y, "-",
                                        [this] { removeShownEvent(); });
    // Both sides take the button's height, which makes it square. Each button below is placed and
    // sized from the one before it, so size and hitbox must be settled before the next is made.
    removeButton->setGraphicSize(std::trunc(removeButton->height), std::trunc(removeButton->height));
    removeButton->updateHitbox();
    removeButton->set_color(FlxColor::RED);
    removeButton->label->set_color(FlxColor::WHITE);
    if (auto t = removeButton->textLabel()) t->set_size(12);
    // The label is still centred for the stock button width of 80. On a button 20 wide it has to
    // move (80 - 20) / 2 = 30 pixels to the left.
    setAllLabelsOffset(removeButton, -30, 0);

    auto addButton = make<FlxButton>(removeButton->x + removeButton->width + 10, removeButton->y, "+",
                                     [this] { addEventItem(); });
    addButton->setGraphicSize(std::trunc(removeButton->width), std::trunc(removeButton->height));
    addButton->updateHitbox();
    addButton->set_color(FlxColor(0xFF008000u));
    addButton->label->set_color(FlxColor::WHITE);
    if (auto t = addButton->textLabel()) t->set_size(12);
    setAllLabelsOffset(addButton, -30, 0);

    auto moveLeftButton = make<FlxButton>(addButton->x + addButton->width + 20, addButton->y, "<",
                                          [this] { changeEventSelected(-1); });
    moveLeftButton->setGraphicSize(std::trunc(addButton->width), std::trunc(addButton->height));
    moveLeftButton->updateHitbox();
    if (auto t = moveLeftButton->textLabel()) t->set_size(12);
    setAllLabelsOffset(moveLeftButton, -30, 0);

    auto moveRightButton = make<FlxButton>(moveLeftButton->x + moveLeftButton->width + 10, moveLeftButton->y, ">",
                                           [this] { changeEventSelected(1); });
    moveRightButton->setGraphicSize(std::trunc(moveLeftButton->width), std::trunc(moveLeftButton->height));
    moveRightButton->updateHitbox();
    if (auto t = moveRightButton->textLabel()) t->set_size(12);
    setAllLabelsOffset(moveRightButton, -30, 0);

    selectedEventText = make<FlxText>(addButton->x - 100, addButton->y + addButton->height + 6,
                                      (moveRightButton->x - addButton->x) + 186, "Selected Event: None");
    selectedEventText->set_alignment("center");

    tab->add(make<FlxText>(20, 30, 0, "Event:"));
    tab->add(make<FlxText>(20, 90, 0, "Value 1:"));
    tab->add(make<FlxText>(20, 130, 0, "Value 2:"));
    tab->add(removeButton);
    tab->add(addButton);
    tab->add(moveLeftButton);
    tab->add(moveRightButton);
    tab->add(selectedEventText);
    tab->add(descText);
    tab->add(value1InputText);
    tab->add(value2InputText);
    // Goes in last so that the open list covers the text, inputs and buttons below it.
    tab->add(eventDropDown);
    UI_box->addGroup(tab);
}

void ChartingState::setAllLabelsOffset(const Ref<FlxButton>& button, double x, double y) {
    if (!button || !button->labelOffsets) return;
    // A button keeps one offset for each of its states, so all are set alike; otherwise the label
    // would jump when the mouse passes over. The call after the loop applies the change at once.
    for (const auto& point : button->labelOffsets->items)
        if (point) point->set(x, y);
    button->updateLabelPosition();
}

// Moves the item index by change and refreshes the tab. Without a step it just brings the index
// back into range after the selection has changed.
void ChartingState::changeEventSelected(int change) {
    if (isEventRow(curSelectedNote)) {
        int count = curSelectedNote.at(1).asArray() ? curSelectedNote.at(1).length() : 0;
        curEventSelected += change;
        // The index wraps at both ends: with three items, -1 becomes 2 and 3 becomes 0. An empty
        // list gives 0.
        if (curEventSelected < 0) curEventSelected = std::max(0, count - 1);
        else if (curEventSelected >= count) curEventSelected = 0;
        if (selectedEventText)
            selectedEventText->set_text("Selected Event: " + std::to_string(curEventSelected + 1) + " / " +
                                        std::to_string(count));
    } else {
        // A note or no selection has no items, so the index is reset for the next event that gets
        // selected.
        curEventSelected = 0;
        if (selectedEventText) selectedEventText->set_text("Selected Event: None");
    }
    updateNoteUI();
}

void ChartingState::updateNoteUI() {
    // With nothing selected the fields keep their last contents.
    if (curSelectedNote.isNull()) return;
    if (isNoteRow(curSelectedNote)) {
        if (stepperSusLength) stepperSusLength->set_value(curSelectedNote.at(2).asFloat());
        Dynamic type = curSelectedNote.at(3);
        // A note without a type leaves currentType as it was, so new notes go on using the type
        // picked last.
        if (!type.isNull()) {
            const int* index = noteTypeMap->find(type.asString());
            currentType = index ? *index : 0;
            if (noteTypeDropDown)
                noteTypeDropDown->set_selectedLabel(
                    currentType <= 0 ? std::string() : std::to_string(currentType) + ". " + type.asString());
        }
    } else {
        Dynamic item = curSelectedNote.at(1).at(curEventSelected);
        if (eventDropDown) {
            eventDropDown->set_selectedLabel(item.at(0));
            // Read after the label is set, since the selected id is what leads to the matching
            // description.
            int s = pickedIndex(eventDropDown->get_selectedId().asString());
            // Position 0 is also what pickedIndex returns for an unreadable id, so the description
            // changes just for the later entries.
            if (s > 0 && s < eventStuff->length() && eventStuff->at(s) && descText)
                descText->set_text(eventStuff->at(s)->at(1));
        }
        if (value1InputText) value1InputText->set_text(item.at(1).asString());
        if (value2InputText) value2InputText->set_text(item.at(2).asString());
    }
    if (strumTimeInputText) strumTimeInputText->set_text(curSelectedNote.at(0).toString());
}

void ChartingState::removeShownEvent() {
    if (!isEventRow(curSelectedNote)) return;
    Dynamic items = curSelectedNote.at(1);
    // With one item or none left the whole event goes, so no empty event stays in the chart; the
    // selection is dropped with it.
    if (!items.asArray() || items.length() < 2) {
        if (ArrayBase* events = rows(_song.get("events"))) events->removeDyn(curSelectedNote);
        curSelectedNote = Dynamic();
    } else {
        items.asArray()->removeAtDyn(curEventSelected);
    }
    // The selection steps back to the item before the removed one: taking index 1 out of three
    // leaves index 0. From index 0 it would be -1, which the lines below lift to 0.
    --curEventSelected;
    if (curEventSelected < 0) {
        curEventSelected = 0;
    } else if (!curSelectedNote.isNull() && curEventSelected >= curSelectedNote.at(1).length()) {
        curEventSelected = curSelectedNote.at(1).length() - 1;
    }
    // Called after the index is settled, so that the counter and the input fields show the
    // remaining item, or "None" when the event is gone.
    changeEventSelected();
    updateGrid();
}

void ChartingState::addEventItem() {
    if (!isEventRow(curSelectedNote)) return;
    ArrayBase* items = curSelectedNote.at(1).asArray();
    if (!items) return;
    // An item needs its three places, name, value 1 and value 2, because the tab and the marker
    // label read them by position.
    items->pushDyn(newDynArray({"", "", ""}));
    // Moves one item on. From the last item that is the new one: an event with one item goes from
    // index 0 to 1 and shows "2 / 2".
    changeEventSelected(1);
    updateGrid();
}
