/*
 * Edits a grid of numbers, one row per lane and three columns, and shows each change at once on
 * that lane's note. update browses or, while changingNote is set, passes input to edit; both work
 * on the cell chosen by curSelected and typeSelected. curValue is the working copy of that cell
 * with its fraction, and updateValue clamps it, stores it through store and redraws the number.
 * Whenever the cell changes, curValue must be reloaded before updateValue runs. The numbers lie in
 * a flat group at index lane * 3 + type, which several methods rely on.
 */
#include "options/NotesSubState.h"

#include "Alphabet.h"
#include "ClientPrefs.h"
#include "ColorSwap.h"
#include "Controls.h"
#include "Paths.h"
#include "options/OptionsLook.h"

#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"

#include <cmath>

int NotesSubState::curSelected = 0;
int NotesSubState::typeSelected = 0;

namespace {

constexpr int kLanes = 4;
// addByPrefix takes the frames whose names begin with this text. The 0 is part of the match: the
// bare colour would also accept longer names starting with it.
const char* const kLanePrefix[kLanes] = {"purple0", "blue0", "green0", "red0"};

// The bound applies on both sides of zero: type 0 runs from -180 to 180, types 1 and 2 from -100
// to 100.
int limitOf(int type) { return type == 0 ? 180 : 100; }

int roundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// The lane's colour-swap holder takes a stored value.
void applyTo(ColorSwap& swap, int type, int value) {
    // Hue is passed as a fraction of a full turn, so 180 becomes 0.5 and -90 becomes -0.25. The
    // other two are fractions of 100.
    if (type == 0) swap.set_hue(value / 360.0);
    else if (type == 1) swap.set_saturation(value / 100.0);
    else swap.set_brightness(value / 100.0);
}

}  // namespace

NotesSubState::NotesSubState() {
    add(optionslook::background());

    blackBG = make<FlxSprite>(posX - 25, 0);
    blackBG->makeGraphic(870, 200, FlxColor(0xFF000000));
    blackBG->set_alpha(0.4);
    add(blackBG);

    grpNotes = make<FlxTypedGroup<FlxSprite>>();
    add(grpNotes);
    grpNumbers = make<FlxTypedGroup<Alphabet>>();
    add(grpNumbers);

    // Rows are built for the stored lanes, four at most; without the setting there are none.
    const int lanes = ClientPrefs::arrowHSV ? std::min(ClientPrefs::arrowHSV->length(), kLanes) : 0;
    for (int i = 0; i < lanes; ++i) {
        double yPos = 165 * i + 35;
        for (int j = 0; j < 3; ++j) {
            // Adding lane by lane and type by type creates the lane * 3 + type order. With posX at
            // 230 the columns start at x 480, 705 and 930, and the rows are 165 apart.
            grpNumbers->add(make<Alphabet>(posX + 250 + 225 * j, yPos + 60, std::to_string(storedValue(i, j)), true));
        }

        auto note = make<FlxSprite>(posX, yPos);
        note->set_frames(Paths::getSparrowAtlas("NOTE_assets"));
        note->animation->addByPrefix("idle", kLanePrefix[i]);
        note->animation->play("idle");
        note->set_antialiasing(ClientPrefs::globalAntialiasing);
        grpNotes->add(note);

        // Each note gets its own ColorSwap, so recolouring one lane leaves the others alone. The
        // position in shaderArray is the lane number, which store uses.
        auto swap = make<ColorSwap>();
        note->set_shader(swap->shader);
        for (int j = 0; j < 3; ++j) applyTo(*swap, j, storedValue(i, j));
        shaderArray->push(swap);
    }

    hsbText = make<Alphabet>(posX + 560, 0, "Hue    Saturation  Brightness", false);
    hsbText->set_scaleX(0.6);
    hsbText->set_scaleY(0.6);
    add(hsbText);

    // Comes last because it moves hsbText and blackBG to the selected note. The selection is
    // static, so this may be any lane left from an earlier visit.
    changeSelection();
}

int NotesSubState::storedValue(int lane, int type) const {
    if (!ClientPrefs::arrowHSV) return 0;
    Array<int> triple = ClientPrefs::arrowHSV->at(lane);
    return triple ? triple->at(type) : 0;
}

// Writes one value and recolours the note with it. A lane outside the setting is ignored; a
// missing triple is created and a short one padded with zeros first. The value isn't clamped here:
// updateValue does that.
void NotesSubState::store(int lane, int type, int value) {
    if (!ClientPrefs::arrowHSV || lane < 0 || lane >= ClientPrefs::arrowHSV->length()) return;
    Array<int> triple = ClientPrefs::arrowHSV->at(lane);
    if (!triple) {
        triple = newArray<int>({0, 0, 0});
        ClientPrefs::arrowHSV->setAt(lane, triple);
    }
    while (triple->length() < 3) triple->push(0);
    triple->setAt(type, value);
    if (lane < shaderArray->length()) applyTo(*shaderArray->at(lane), type, value);
}

void NotesSubState::highlightNumbers() {
    int k = 0;
    grpNumbers->forEachT([&](const Ref<Alphabet>& number) {
        // For lane 2 and type 1 the bright number is index 7.
        number->set_alpha(k == curSelected * 3 + typeSelected ? 1 : 0.6);
        ++k;
    });
}

void NotesSubState::changeSelection(int change) {
    curSelected += change;
    // Passing either end lands on the opposite one: up from lane 0 gives 3, down from lane 3 gives
    // 0.
    if (curSelected < 0) curSelected = kLanes - 1;
    if (curSelected >= kLanes) curSelected = 0;

    // Must precede updateValue, which stores curValue in the selected cell. Otherwise the previous
    // lane's value would overwrite this one.
    curValue = storedValue(curSelected, typeSelected);
    updateValue();
    highlightNumbers();

    int k = 0;
    grpNotes->forEachT([&](const Ref<FlxSprite>& note) {
        bool selected = k == curSelected;
        note->set_alpha(selected ? 1 : 0.6);
        note->scale->set(selected ? 1 : 0.75, selected ? 1 : 0.75);
        if (selected) {
            hsbText->set_y(note->y - 70);
            blackBG->set_y(note->y - 20);
        }
        ++k;
    });
    optionslook::playSound("scrollMenu");
}

void NotesSubState::changeType(int change) {
    typeSelected += change;
    if (typeSelected < 0) typeSelected = 2;
    if (typeSelected > 2) typeSelected = 0;

    // Reloaded before updateValue for the same reason as in changeSelection: the old column's
    // value would end up in the new one.
    curValue = storedValue(curSelected, typeSelected);
    updateValue();
    highlightNumbers();
}

void NotesSubState::resetValue(int selected, int type) {
    if (type < 0 || type > 2) return;
    // Keeps the working copy in step, so the next edit starts from 0 and not from the old value.
    curValue = 0;
    store(selected, type, 0);
    if (Ref<Alphabet> number = grpNumbers->memberAt(selected * 3 + type)) number->set_text("0");
}

void NotesSubState::updateValue(double change) {
    if (typeSelected < 0 || typeSelected > 2) typeSelected = 0;
    curValue += change;
    const int max = limitOf(typeSelected);
    int r = roundHalfUp(curValue);
    // curValue itself is clamped, so holding a key at the limit builds up no surplus to undo. Hue
    // 179 plus 1.5 is 180.5, which rounds to 181 and is set back to 180.
    if (r < -max) curValue = -max;
    else if (r > max) curValue = max;

    // Rounded again because the clamp may have changed curValue. The fraction stays in curValue,
    // so steps below 1 add up over several updates.
    r = roundHalfUp(curValue);
    store(curSelected, typeSelected, r);

    if (Ref<Alphabet> number = grpNumbers->memberAt(curSelected * 3 + typeSelected)) {
        number->set_text(std::to_string(r));
        // Shifts the letters left by half of 40 px for each one after the first, and 10 more for a
        // negative value. "-45" moves by 50, "7" by 0. The text is set first so that the new
        // letters are counted.
        double shift = (40.0 * (number->letters->length() - 1)) / 2 + (r < 0 ? 10 : 0);
        for (const auto& letter : number->letters->items) letter->offset->x += shift;
    }
}

void NotesSubState::edit(double elapsed) {
    Ref<Controls> controls = get_controls();
    if (!controls) return;
    // The first half second of a hold changes nothing beyond the press itself. After that the else
    // branch runs until a key is released; RESET isn't read there.
    if (holdTime < 0.5) {
        if (controls->get_UI_LEFT_P()) {
            updateValue(-1);
            optionslook::playSound("scrollMenu");
        } else if (controls->get_UI_RIGHT_P()) {
            updateValue(1);
            optionslook::playSound("scrollMenu");
        } else if (controls->get_RESET()) {
            resetValue(curSelected, typeSelected);
            optionslook::playSound("scrollMenu");
        }
        if (controls->get_UI_LEFT_R() || controls->get_UI_RIGHT_R()) holdTime = 0;
        else if (controls->get_UI_LEFT() || controls->get_UI_RIGHT()) holdTime += elapsed;
    } else {
        // Units per second. At 60 updates per second that is 1.5 for hue and about 0.83 for the
        // others.
        double speed = typeSelected == 0 ? 90 : 50;
        if (controls->get_UI_LEFT()) updateValue(-speed * elapsed);
        else if (controls->get_UI_RIGHT()) updateValue(speed * elapsed);
        if (controls->get_UI_LEFT_R() || controls->get_UI_RIGHT_R()) {
            // One sound at the end of a fast change, instead of one in every update.
            optionslook::playSound("scrollMenu");
            holdTime = 0;
        }
    }
}

void NotesSubState::update(double elapsed) {
    Ref<Controls> controls = get_controls();
    if (changingNote) {
        edit(elapsed);
    } else if (controls) {
        if (controls->get_UI_UP_P()) {
            changeSelection(-1);
            optionslook::playSound("scrollMenu");
        }
        if (controls->get_UI_DOWN_P()) {
            changeSelection(1);
            optionslook::playSound("scrollMenu");
        }
        if (controls->get_UI_LEFT_P()) {
            changeType(-1);
            optionslook::playSound("scrollMenu");
        }
        if (controls->get_UI_RIGHT_P()) {
            changeType(1);
            optionslook::playSound("scrollMenu");
        }
        if (controls->get_RESET()) {
            for (int j = 0; j < 3; ++j) resetValue(curSelected, j);
            optionslook::playSound("scrollMenu");
        }
        // nextAccept starts at 5 and drops by 1 per update, so ACCEPT first works in the sixth.
        if (controls->get_ACCEPT() && nextAccept <= 0) {
            optionslook::playSound("scrollMenu");
            changingNote = true;
            holdTime = 0;
            int k = 0;
            grpNumbers->forEachT([&](const Ref<Alphabet>& number) {
                // Hides all but the edited number, and below all but its note. The changeSelection
                // call on leaving makes them visible again.
                number->set_alpha(k == curSelected * 3 + typeSelected ? 1 : 0);
                ++k;
            });
            k = 0;
            grpNotes->forEachT([&](const Ref<FlxSprite>& note) {
                note->set_alpha(k == curSelected ? 1 : 0);
                ++k;
            });
            MusicBeatSubstate::update(elapsed);
            // Returning here keeps the same ACCEPT press from reaching the check below, which
            // would end the editing at once.
            return;
        }
    }

    if (controls && (controls->get_BACK() || (changingNote && controls->get_ACCEPT()))) {
        if (changingNote) changeSelection();
        else close();
        changingNote = false;
        optionslook::playSound("cancelMenu");
    }

    if (nextAccept > 0) nextAccept -= 1;
    MusicBeatSubstate::update(elapsed);
}

// The {0} lists repeat the default arguments from the header for calls made by name.
REFLECT_CLASS(NotesSubState, MusicBeatSubstate, "options.NotesSubState") {
    c.staticField("curSelected", &NotesSubState::curSelected);
    c.staticField("typeSelected", &NotesSubState::typeSelected);
    c.field("grpNumbers", &NotesSubState::grpNumbers);
    c.field("grpNotes", &NotesSubState::grpNotes);
    c.field("shaderArray", &NotesSubState::shaderArray);
    c.field("curValue", &NotesSubState::curValue);
    c.field("holdTime", &NotesSubState::holdTime);
    c.field("nextAccept", &NotesSubState::nextAccept);
    c.field("blackBG", &NotesSubState::blackBG);
    c.field("hsbText", &NotesSubState::hsbText);
    c.field("posX", &NotesSubState::posX);
    c.field("changingNote", &NotesSubState::changingNote);
    c.method("update", &NotesSubState::update);
    c.method("changeSelection", &NotesSubState::changeSelection, {0});
    c.method("changeType", &NotesSubState::changeType, {0});
    c.method("resetValue", &NotesSubState::resetValue);
    c.method("updateValue", &NotesSubState::updateValue, {0});
}
