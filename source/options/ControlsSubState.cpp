/*
 * Shows the key bindings as rows with two key texts each and rebinds the selected one. The
 * constructor builds the row table and labels, changeSelection and changeAlt move the static row
 * and column, and update either browses or, while rebindingKey is set, hands the frame to
 * waitForKey. A caught key goes into the list held by ClientPrefs::keyBinds, and reloadKeys then
 * rebuilds the texts from that map. Rows share one index in optionShit and grpOptions, but
 * grpInputs and grpInputsAlt hold binding rows alone, so getInputTextNum converts.
 */
#include "options/ControlsSubState.h"

#include "Alphabet.h"
#include "AttachedText.h"
#include "ClientPrefs.h"
#include "Controls.h"
#include "InputFormatter.h"
#include "Paths.h"
#include "options/OptionsLook.h"

#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"

// Row 0 is the "NOTES" header, so the first visit starts on row 1, "note_left".
int ControlsSubState::curSelected = 1;
bool ControlsSubState::curAlt = false;
// Serves as both the label and the mark of the reset row, which is recognised by comparing text,
// so no other row may carry the same label.
std::string ControlsSubState::defaultKey = "Reset to Default Keys";

namespace {

Array<std::string> row(std::initializer_list<const char*> entries) {
    auto r = newArray<std::string>();
    for (const char* e : entries) r->push(e);
    return r;
}

// Every action's list copied, so the copy shares no list with `from`.
ClientPrefs::KeyMap deepCopy(const ClientPrefs::KeyMap& from) {
    auto m = newMap<std::string, ClientPrefs::KeyList>();
    // waitForKey writes into these lists with setAt, so copying the map alone would not be enough.
    // A null list becomes two empty slots, -1 meaning no key.
    for (const auto& [action, keys] : *from) m->set(action, keys ? keys->copy() : newArray<int>({-1, -1}));
    return m;
}

}  // namespace

ControlsSubState::ControlsSubState() {
    optionShit = newArray<Array<std::string>>({
        row({"NOTES"}),
        row({"Left", "note_left"}),
        row({"Down", "note_down"}),
        row({"Up", "note_up"}),
        row({"Right", "note_right"}),
        row({""}),
        row({"UI"}),
        row({"Left", "ui_left"}),
        row({"Down", "ui_down"}),
        row({"Up", "ui_up"}),
        row({"Right", "ui_right"}),
        row({""}),
        row({"Reset", "reset"}),
        row({"Accept", "accept"}),
        row({"Back", "back"}),
        row({"Pause", "pause"}),
        row({""}),
        row({"VOLUME"}),
        row({"Mute", "volume_mute"}),
        row({"Up", "volume_up"}),
        row({"Down", "volume_down"}),
        row({""}),
        row({"DEBUG"}),
        row({"Key 1", "debug_1"}),
        row({"Key 2", "debug_2"}),
    });

    add(optionslook::background());

    grpOptions = make<FlxTypedGroup<Alphabet>>();
    add(grpOptions);

    // These two rows bring the table to 27, indices 0 to 26.
    optionShit->push(row({""}));
    optionShit->push(newArray<std::string>({defaultKey}));

    for (int i = 0; i < optionShit->length(); ++i) {
        const Array<std::string>& entry = optionShit->at(i);
        const std::string label = entry && !entry->empty() ? entry->at(0) : std::string();
        // Passing true counts the reset row among those without keys, so it is centred and gets no
        // key texts.
        bool centred = unselectableCheck(i, true);
        bool bold = !centred || label == defaultKey;
        auto text = make<Alphabet>(200, 300, label, bold);
        text->isMenuItem = true;
        if (centred) {
            text->screenCenter(FlxAxes::X);
            text->set_y(text->y - 55);
            text->startPosition->y -= 55;
        }
        text->changeX = false;
        text->distancePerItem->y = 60;
        // Signed distance from the selection in rows: with curSelected at 7, row 4 gets -3 and row
        // 9 gets 2.
        text->targetY = i - curSelected;
        text->snapToPosition();
        grpOptions->add(text);

        if (!centred) {
            addBindTexts(text, i);
            bindLength++;
            if (curSelected < 0) curSelected = i;
        }
    }
    changeSelection();
}

// The flag matters for the reset row alone: false asks whether the selection may rest there, true
// whether the row lacks a binding. An index outside the table, a null entry or a one-entry row
// gives true either way, so a false result with the flag set means at(1) holds an action.
bool ControlsSubState::unselectableCheck(int num, bool checkDefaultKey) const {
    if (!optionShit || num < 0 || num >= optionShit->length()) return true;
    const Array<std::string>& entry = optionShit->at(num);
    if (entry && !entry->empty() && entry->at(0) == defaultKey) return checkDefaultKey;
    return !entry || entry->length() < 2;
}

// Counts the binding rows above the selection to get an index into grpInputs or grpInputsAlt. On
// row 7, "ui_left", rows 1 to 4 count and the result is 4. On the reset row it is 17, one past the
// last text, so callers test it against the column's length.
int ControlsSubState::getInputTextNum() const {
    int num = 0;
    for (int i = 0; i < curSelected && i < optionShit->length(); ++i)
        if (optionShit->at(i) && optionShit->at(i)->length() > 1) ++num;
    return num;
}

// Appends one text to each column, so calls must come in row order for getInputTextNum to point at
// the right one. A missing map, action or key is shown as code -1.
void ControlsSubState::addBindTexts(const Ref<Alphabet>& optionText, int num) {
    Array<int> keys;
    if (num >= 0 && num < optionShit->length() && optionShit->at(num)->length() > 1 && ClientPrefs::keyBinds)
        if (const auto* found = ClientPrefs::keyBinds->find(optionShit->at(num)->at(1))) keys = *found;
    auto keyAt = [&](int i) { return keys && i < keys->length() ? keys->at(i) : -1; };

    auto primary = make<AttachedText>(InputFormatter::getKeyName(keyAt(0)), 400, -55, false, 1);
    primary->setPosition(optionText->x + 400, optionText->y - 55);
    // The tracked label is also the link back to the row: refreshHighlights and changeAlt find key
    // texts by comparing it.
    primary->sprTracker = optionText;
    grpInputs->push(primary);
    add(primary);

    auto alternate = make<AttachedText>(InputFormatter::getKeyName(keyAt(1)), 650, -55, false, 1);
    alternate->setPosition(optionText->x + 650, optionText->y - 55);
    alternate->sprTracker = optionText;
    grpInputsAlt->push(alternate);
    add(alternate);
}

void ControlsSubState::refreshHighlights() {
    for (const auto& t : grpInputs->items) t->set_alpha(0.6);
    for (const auto& t : grpInputsAlt->items) t->set_alpha(0.6);
    const auto& column = curAlt ? grpInputsAlt : grpInputs;
    int j = 0;
    grpOptions->forEachT([&](const Ref<Alphabet>& text) {
        text->targetY = j - curSelected;
        if (!unselectableCheck(j)) {
            text->set_alpha(0.6);
            if (text->targetY == 0) {
                text->set_alpha(1);
                for (const auto& t : column->items)
                    if (t->sprTracker.get() == text.get()) {
                        t->set_alpha(1);
                        break;
                    }
            }
        }
        // Counts headers and blanks too, because j has to stay equal to the row index.
        ++j;
    });
}

void ControlsSubState::changeSelection(int change) {
    const int count = optionShit->length();
    // Passing either end lands on the opposite one: -1 gives 26 and 27 gives 0.
    auto wrap = [count](int i) { return i < 0 ? count - 1 : (i >= count ? 0 : i); };
    // A selection left on a row that cannot be selected (or outside the
    // table) moves down to the next one that can.
    const int dir = change != 0 ? change : 1;
    curSelected = wrap(curSelected + change);
    // Keeps going in the direction of travel: down from row 4 skips 5 and 6 and stops at 7, while
    // up from row 1 meets the header at 0 and wraps to 26. The guard ends the search if no row
    // qualifies.
    for (int guard = 0; unselectableCheck(curSelected) && guard < count; ++guard) curSelected = wrap(curSelected + dir);
    refreshHighlights();
    optionslook::playSound("scrollMenu");
}

// Only the selected row's two texts change, since the other rows are dim in both columns. On the
// reset row no text matches, but curAlt still flips and applies to the next binding row.
void ControlsSubState::changeAlt() {
    curAlt = !curAlt;
    Ref<Alphabet> selected = curSelected >= 0 && curSelected < grpOptions->get_length()
                                 ? grpOptions->memberAt(curSelected)
                                 : nullptr;
    for (const auto& t : grpInputs->items)
        if (selected && t->sprTracker.get() == selected.get()) {
            t->set_alpha(curAlt ? 0.6 : 1);
            break;
        }
    for (const auto& t : grpInputsAlt->items)
        if (selected && t->sprTracker.get() == selected.get()) {
            t->set_alpha(curAlt ? 1 : 0.6);
            break;
        }
    optionslook::playSound("scrollMenu");
}

void ControlsSubState::reloadKeys() {
    for (auto* list : {&grpInputs, &grpInputsAlt}) {
        while (!(*list)->empty()) {
            // This reference keeps the text alive once splice drops it from the list, until remove
            // and destroy are done with it.
            Ref<AttachedText> text = (*list)->at(0);
            text->kill();
            (*list)->splice(0, 1);
            remove(text, true);
            text->destroy();
        }
    }
    TRACE("Reloaded keys: ", Dynamic(ClientPrefs::keyBinds));

    for (int i = 0; i < grpOptions->get_length(); ++i)
        if (!unselectableCheck(i, true)) addBindTexts(grpOptions->memberAt(i), i);
    // The rebuilt texts have not been dimmed or lit yet.
    refreshHighlights();
}

// Returns the list stored in the map rather than a copy, so writing to it changes the binding.
Array<int> ControlsSubState::selectedKeys() const {
    if (unselectableCheck(curSelected, true) || !ClientPrefs::keyBinds) return nullptr;
    const std::string& action = optionShit->at(curSelected)->at(1);
    if (const auto* keys = ClientPrefs::keyBinds->find(action)) return *keys;
    return nullptr;
}

// Runs instead of browsing, so the key caught here cannot also move the selection or close the
// screen in the same update.
void ControlsSubState::waitForKey(double elapsed) {
    int key = FlxG::keys ? FlxG::keys->firstJustPressed() : -1;
    if (key >= 0) {
        Array<int> keys = selectedKeys();
        if (!keys) {
            // A binding the map lacks gets a list of its own.
            keys = newArray<int>({-1, -1});
            if (ClientPrefs::keyBinds && !unselectableCheck(curSelected, true))
                ClientPrefs::keyBinds->set(optionShit->at(curSelected)->at(1), keys);
        }
        while (keys->length() < 2) keys->push(-1);
        int n = curAlt ? 1 : 0;
        keys->setAt(n, key);
        int other = 1 - n;
        // One action may not hold the same key twice: with codes 65 and 68, setting the alternate
        // to 65 leaves -1 and 65. Other actions are not searched.
        if (keys->at(other) == keys->at(n)) keys->setAt(other, -1);
        if (ClientPrefs::keyBinds && !unselectableCheck(curSelected, true))
            ClientPrefs::keyBinds->set(optionShit->at(curSelected)->at(1), keys);
        reloadKeys();
        optionslook::playSound("confirmMenu");
        rebindingKey = false;
    }

    bindingTime += elapsed;
    // A timeout has only to show the hidden text again, as the list was not touched.
    if (bindingTime > 5) {
        const auto& column = curAlt ? grpInputsAlt : grpInputs;
        int at = getInputTextNum();
        if (at >= 0 && at < column->length()) column->at(at)->set_alpha(1);
        optionslook::playSound("scrollMenu");
        rebindingKey = false;
        bindingTime = 0;
    }
}

void ControlsSubState::update(double elapsed) {
    if (rebindingKey) {
        waitForKey(elapsed);
    } else if (Ref<Controls> controls = get_controls()) {
        if (controls->get_UI_UP_P()) changeSelection(-1);
        if (controls->get_UI_DOWN_P()) changeSelection(1);
        if (controls->get_UI_LEFT_P() || controls->get_UI_RIGHT_P()) changeAlt();

        if (controls->get_BACK()) {
            ClientPrefs::reloadControls();
            close();
            optionslook::playSound("cancelMenu");
        }

        // The counter drops at the end of each update, so ACCEPT first works in the sixth.
        if (controls->get_ACCEPT() && nextAccept <= 0) {
            const Array<std::string>& entry = optionShit->at(curSelected);
            if (entry && !entry->empty() && entry->at(0) == defaultKey) {
                ClientPrefs::keyBinds = deepCopy(ClientPrefs::defaultKeys ? ClientPrefs::defaultKeys
                                                                          : ClientPrefs::makeDefaultKeyBinds());
                // keyBinds now points to a different map, so the texts have to be built again from
                // it.
                reloadKeys();
                changeSelection();
                optionslook::playSound("confirmMenu");
            } else if (!unselectableCheck(curSelected)) {
                bindingTime = 0;
                rebindingKey = true;
                const auto& column = curAlt ? grpInputsAlt : grpInputs;
                int at = getInputTextNum();
                // Hides the old key during the wait; reloadKeys replaces the text after a key
                // press, and a timeout sets its alpha back to 1.
                if (at >= 0 && at < column->length()) column->at(at)->set_alpha(0);
                optionslook::playSound("scrollMenu");
            }
        }
    }

    if (nextAccept > 0) nextAccept -= 1;
    MusicBeatSubstate::update(elapsed);
}

// Makes the members reachable by name. The {0} and {false} lists repeat the default arguments,
// which a C++ member pointer does not carry.
REFLECT_CLASS(ControlsSubState, MusicBeatSubstate, "options.ControlsSubState") {
    c.staticField("curSelected", &ControlsSubState::curSelected);
    c.staticField("curAlt", &ControlsSubState::curAlt);
    c.staticField("defaultKey", &ControlsSubState::defaultKey);
    c.field("bindLength", &ControlsSubState::bindLength);
    c.field("optionShit", &ControlsSubState::optionShit);
    c.field("grpOptions", &ControlsSubState::grpOptions);
    c.field("grpInputs", &ControlsSubState::grpInputs);
    c.field("grpInputsAlt", &ControlsSubState::grpInputsAlt);
    c.field("rebindingKey", &ControlsSubState::rebindingKey);
    c.field("nextAccept", &ControlsSubState::nextAccept);
    c.field("leaving", &ControlsSubState::leaving);
    c.field("bindingTime", &ControlsSubState::bindingTime);
    c.method("update", &ControlsSubState::update);
    c.method("addBindTexts", &ControlsSubState::addBindTexts);
    c.method("changeAlt", &ControlsSubState::changeAlt);
    c.method("changeSelection", &ControlsSubState::changeSelection, {0});
    c.method("getInputTextNum", &ControlsSubState::getInputTextNum);
    c.method("reloadKeys", &ControlsSubState::reloadKeys);
    c.method("unselectableCheck", &ControlsSubState::unselectableCheck, {false});
}
