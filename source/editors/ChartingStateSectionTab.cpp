// The Section tab: the shown section's flags, tempo and length, and the
// section tools (copy, paste, clear, swap, copy an earlier section, duet,
// mirror).
#include "editors/ChartingState.h"

#include "Conductor.h"
#include "editors/ChartingRules.h"

#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxButton.h"

#include <cmath>

using chartrules::rows;

namespace {

// Fresh [name, value 1, value 2] copies of an event's items.
DynArray copyItems(const Dynamic& items) {
    DynArray out = newDynArray();
    // Anything that is not a list gives an empty list, so callers can store the result without
    // testing it.
    int n = items.asArray() ? items.length() : 0;
    for (int i = 0; i < n; ++i) {
        Dynamic item = items.at(i);
        // New inner lists keep a later edit of the copy from changing the event it came from.
        // Values after the third are not carried over.
        out->push(newDynArray({item.at(0), item.at(1), item.at(2)}));
    }
    return out;
}

// A lane written back in the kind it was read in.
Dynamic laneValue(const Dynamic& old, double lane) {
    // The lane sums run in double. Without this step an integer lane 1 would come back from a swap
    // as the floating-point value 5.0.
    if (old.isInt()) return Dynamic(toInt(lane));
    return Dynamic(lane);
}

}  // namespace

// Fills the widgets from the shown section, then adds them to the tab. Many positions are taken
// from widgets made earlier, so creation order matters, and moving one shifts those placed after
// it.
void ChartingState::addSectionUI() {
    auto tab = make<FlxUI>(Dynamic(), UI_box.get());
    tab->name = "Section";
    Dynamic sec = shownSection();

    check_mustHitSection = make<FlxUICheckBox>(10, 15, Dynamic(), Dynamic(), "Must hit section", 100);
    check_mustHitSection->name = "check_mustHit";
    check_mustHitSection->set_checked(sec.get("mustHitSection").asBool());

    check_gfSection = make<FlxUICheckBox>(10, check_mustHitSection->y + 22, Dynamic(), Dynamic(), "GF section", 100);
    check_gfSection->name = "check_gf";
    check_gfSection->set_checked(sec.get("gfSection").asBool());

    check_altAnim = make<FlxUICheckBox>(check_gfSection->x + 120, check_gfSection->y, Dynamic(), Dynamic(),
                                        "Alt Animation", 100);
    check_altAnim->set_checked(sec.get("altAnim").asBool());
    check_altAnim->name = "check_altAnim";

    // Steps by 1 from a minimum of 1 to a maximum of 6, with two decimals, so a typed length such
    // as 3.5 beats is kept.
    stepperBeats = make<FlxUINumericStepper>(10, 100, 1, 4, 1, 6, 2);
    stepperBeats->set_value(getSectionBeats().asFloat());
    stepperBeats->name = "section_beats";
    blockPressWhileTypingOnStepper->push(stepperBeats);

    check_changeBPM = make<FlxUICheckBox>(10, stepperBeats->y + 30, Dynamic(), Dynamic(), "Change BPM", 100);
    check_changeBPM->set_checked(sec.get("changeBPM").asBool());
    check_changeBPM->name = "check_changeBPM";

    stepperSectionBPM = make<FlxUINumericStepper>(10, check_changeBPM->y + 20, 1, Conductor::bpm, 0, 999, 1);
    // A section without a tempo change shows the conductor's tempo, not whatever bpm the section
    // happens to store.
    if (check_changeBPM->checked) stepperSectionBPM->set_value(sec.get("bpm").asFloat());
    else stepperSectionBPM->set_value(Conductor::bpm);
    stepperSectionBPM->name = "section_bpm";
    blockPressWhileTypingOnStepper->push(stepperSectionBPM);

    auto copyButton = make<FlxButton>(10, 190, "Copy Section", [this] { copySection(); });
    auto pasteButton = make<FlxButton>(copyButton->x + 100, copyButton->y, "Paste Section", [this] { pasteSection(); });
    auto clearSectionButton = make<FlxButton>(pasteButton->x + 100, pasteButton->y, "Clear",
                                              [this] { clearSection(); });
    clearSectionButton->set_color(FlxColor::RED);
    clearSectionButton->label->set_color(FlxColor::WHITE);

    // This box and the next are read when Paste or Clear is pressed. copySection ignores them and
    // takes both notes and events, so the choice can still be made after copying.
    checkNotes_ = make<FlxUICheckBox>(10, clearSectionButton->y + 25, Dynamic(), Dynamic(), "Notes", 100);
    checkNotes_->set_checked(true);
    checkEvents_ = make<FlxUICheckBox>(checkNotes_->x + 100, checkNotes_->y, Dynamic(), Dynamic(), "Events", 100);
    checkEvents_->set_checked(true);

    auto swapSectionButton = make<FlxButton>(10, checkNotes_->y + 40, "Swap section", [this] { swapSection(); });

    stepperCopy_ = make<FlxUINumericStepper>(110, 0, 1, 1, -999, 999, 0);
    blockPressWhileTypingOnStepper->push(stepperCopy_);

    auto copyLastButton = make<FlxButton>(10, swapSectionButton->y + 30, "Copy last section",
                                          [this] { copyLastSection(); });
    copyLastButton->setGraphicSize(80, 30);
    copyLastButton->updateHitbox();
    // The stepper is created before the button it stands beside, so it gets its final position
    // here.
    stepperCopy_->set_x(copyLastButton->x + 100);
    stepperCopy_->set_y(copyLastButton->y);

    auto duetButton = make<FlxButton>(10, copyLastButton->y + 45, "Duet Notes", [this] { duetNotes(); });
    auto mirrorButton = make<FlxButton>(duetButton->x + 100, duetButton->y, "Mirror Notes", [this] { mirrorNotes(); });

    tab->add(make<FlxText>(stepperBeats->x, stepperBeats->y - 15, 0, "Beats per Section:"));
    tab->add(stepperBeats);
    tab->add(stepperSectionBPM);
    tab->add(check_mustHitSection);
    tab->add(check_gfSection);
    tab->add(check_altAnim);
    tab->add(check_changeBPM);
    tab->add(copyButton);
    tab->add(pasteButton);
    tab->add(clearSectionButton);
    tab->add(checkNotes_);
    tab->add(checkEvents_);
    tab->add(swapSectionButton);
    tab->add(stepperCopy_);
    tab->add(copyLastButton);
    tab->add(duetButton);
    tab->add(mirrorButton);

    UI_box->addGroup(tab);
}

// Brings the tab in line with the section now shown. The null tests let it run before the tab is
// built; updateHeads runs either way.
void ChartingState::updateSectionUI() {
    Dynamic sec = shownSection();
    if (stepperBeats) stepperBeats->set_value(getSectionBeats().asFloat());
    if (check_mustHitSection) check_mustHitSection->set_checked(sec.get("mustHitSection").asBool());
    if (check_gfSection) check_gfSection->set_checked(sec.get("gfSection").asBool());
    if (check_altAnim) check_altAnim->set_checked(sec.get("altAnim").asBool());
    if (check_changeBPM) check_changeBPM->set_checked(sec.get("changeBPM").asBool());
    if (stepperSectionBPM) stepperSectionBPM->set_value(sec.get("bpm").asFloat());
    updateHeads();
}

// Starts a new buffer on each call and notes the source section, from which pasteSection works out
// the time shift.
void ChartingState::copySection() {
    notesCopied = newDynArray();
    sectionToCopy = curSec;
    if (ArrayBase* list = rows(shownSection().get("sectionNotes")))
        for (int i = 0; i < list->length(); ++i) notesCopied->push(list->getDyn(i));
    // The range includes its start and excludes its end. With a section from 2000 to 4000, an
    // event at 2000 is taken, while one at 4000 belongs to the next section.
    double start = sectionStartTime(), end = sectionStartTime(1);
    if (ArrayBase* events = rows(_song.get("events"))) {
        for (int i = 0; i < events->length(); ++i) {
            Dynamic event = events->getDyn(i);
            double t = event.at(0).asFloat();
            // Note rows carry a lane of 0 or more, so -1 marks this row as an event.
            if (start <= t && t < end) notesCopied->push(newDynArray({event.at(0), -1, copyItems(event.at(1))}));
        }
    }
}

void ChartingState::pasteSection() {
    if (!notesCopied || notesCopied->length() == 0) return;
    // Four steps to a beat. With 4 beats, a step of 125 and a copy from section 2 into section 5,
    // the shift is 125 * 16 * 3 = 6000. Pasting into an earlier section makes it negative.
    double shift = Conductor::stepCrochet * (getSectionBeats().asFloat() * 4) * (curSec - sectionToCopy);
    ArrayBase* target = rows(shownSection().get("sectionNotes"));
    ArrayBase* events = rows(_song.get("events"));
    // A box that does not exist yet counts as ticked, so pasting by other means works without the
    // tab.
    bool pasteNotes = !checkNotes_ || checkNotes_->checked;
    bool pasteEvents = !checkEvents_ || checkEvents_->checked;
    // The buffer may hold rows of the shown section itself: walk a snapshot.
    std::vector<Dynamic> entries(notesCopied->items.begin(), notesCopied->items.end());
    for (const Dynamic& note : entries) {
        if (!note.asArray()) continue;
        double t = note.at(0).asFloat() + shift;
        if (note.at(1).isNumber() && note.at(1).asFloat() < 0) {
            // The items are copied again on each paste, so pasting one event twice gives two that
            // can be edited apart.
            if (pasteEvents && events && note.at(2).asArray()) events->pushDyn(newDynArray({t, copyItems(note.at(2))}));
        } else if (pasteNotes && target) {
            DynArray row = newDynArray({t, note.at(1), note.at(2), note.at(3)});
            // The fifth value is optional. It is added when present, so rows of four do not grow a
            // trailing null.
            if (!note.at(4).isNull()) row->push(note.at(4));
            target->pushDyn(row);
        }
    }
    updateGrid();
}

void ChartingState::clearSection() {
    // The section gets a new empty list. Rows already copied stay in notesCopied and can still be
    // pasted.
    if (!checkNotes_ || checkNotes_->checked) chartrules::put(shownSection(), "sectionNotes", newDynArray());
    if (!checkEvents_ || checkEvents_->checked) {
        double start = sectionStartTime(), end = sectionStartTime(1);
        if (ArrayBase* events = rows(_song.get("events"))) {
            // Runs backwards because a removal moves later events down by one. After event 3 is
            // removed, the old event 4 sits at index 3 but has already been visited; a forward
            // loop would skip it.
            for (int i = events->length() - 1; i >= 0; --i) {
                Dynamic event = events->getDyn(i);
                if (event.isNull()) continue;
                double t = event.at(0).asFloat();
                if (start <= t && t < end) events->removeAtDyn(i);
            }
        }
    }
    updateGrid();
    updateNoteUI();
}

void ChartingState::swapSection() {
    if (ArrayBase* list = rows(shownSection().get("sectionNotes"))) {
        for (int i = 0; i < list->length(); ++i) {
            Dynamic row = list->getDyn(i);
            ArrayBase* note = row.asArray();
            if (!note) continue;
            // Moves a note to the same lane on the other side: 1 becomes 5, and 6 becomes 10,
            // which wraps to 2. A second swap restores the first state.
            note->setDyn(1, laneValue(row.at(1), std::fmod(row.at(1).asFloat() + 4, 8)));
        }
    }
    updateGrid();
}

void ChartingState::copyLastSection() {
    int value = stepperCopy_ ? toInt(stepperCopy_->value) : 0;
    // Zero would copy the section onto itself and double its notes.
    if (value == 0) return;
    // Raising the target to at least the distance keeps a positive distance from reaching below
    // section 0. At section 6 with 2, section 4 is copied into 6; at section 2 with 5, section 0
    // is copied into 5, not into the shown one. A negative distance copies from a later section.
    int target = std::max(curSec, value);
    int source = target - value;
    // With 4 beats, a step of 125 and a distance of 2, rows move by 125 * 16 * 2 = 4000.
    double shift = Conductor::stepCrochet * (getSectionBeats(target).asFloat() * 4 * value);
    Dynamic notes = _song.get("notes");
    ArrayBase* from = rows(notes.at(source).get("sectionNotes"));
    ArrayBase* to = rows(notes.at(target).get("sectionNotes"));
    if (from && to) {
        int n = from->length();
        for (int i = 0; i < n; ++i) {
            Dynamic row = from->getDyn(i);
            if (!row.asArray()) continue;
            to->pushDyn(newDynArray({row.at(0).asFloat() + shift, row.at(1), row.at(2), row.at(3)}));
        }
    }
    // The events of the source section's time span go with its notes.
    double start = chartrules::sectionStart(_song, source, Conductor::bpm);
    // Works from section indexes because the source is not the shown section, which
    // sectionStartTime counts from. The next section's start is again an excluded end.
    double end = chartrules::sectionStart(_song, source + 1, Conductor::bpm);
    if (ArrayBase* events = rows(_song.get("events"))) {
        // The events present before the copy, each copied once.
        std::vector<Dynamic> before;
        for (int i = 0; i < events->length(); ++i) before.push_back(events->getDyn(i));
        for (const Dynamic& event : before) {
            double t = event.at(0).asFloat();
            if (start <= t && t < end) events->pushDyn(newDynArray({t + shift, copyItems(event.at(1))}));
        }
    }
    updateGrid();
}

void ChartingState::duetNotes() {
    ArrayBase* list = rows(shownSection().get("sectionNotes"));
    if (list) {
        // The new rows are gathered first and added after the loop. Adding them inside it would
        // lengthen the list being walked, and each duplicate would be duplicated in turn.
        std::vector<Dynamic> duets;
        for (int i = 0; i < list->length(); ++i) {
            Dynamic row = list->getDyn(i);
            if (!row.asArray()) continue;
            double lane = row.at(1).asFloat();
            // Lanes 0 to 3 and 4 to 7 are the two sides, so lane 2 gains a partner in 6, and lane
            // 6 one in 2.
            double other = lane > 3 ? lane - 4 : lane + 4;
            duets.push_back(newDynArray({row.at(0), laneValue(row.at(1), other), row.at(2), row.at(3)}));
        }
        for (const Dynamic& d : duets) list->pushDyn(d);
    }
    updateGrid();
}

void ChartingState::mirrorNotes() {
    if (ArrayBase* list = rows(shownSection().get("sectionNotes"))) {
        for (int i = 0; i < list->length(); ++i) {
            Dynamic row = list->getDyn(i);
            ArrayBase* note = row.asArray();
            if (!note) continue;
            double lane = row.at(1).asFloat();
            // Reverses the lane within its own side of four. Lane 1 becomes 3 - 1 = 2; lane 5 is 1
            // within its side, becomes 2, and the next line adds 4 to give 6. Mirroring twice
            // restores the notes.
            double mirrored = 3 - std::fmod(lane, 4);
            if (lane > 3) mirrored += 4;
            note->setDyn(1, laneValue(row.at(1), mirrored));
        }
    }
    updateGrid();
}
