// Placing, selecting and removing notes and events, sustains, and moving
// between sections.
#include "editors/ChartingState.h"

#include "Conductor.h"
#include "Note.h"
#include "StrumNote.h"
#include "editors/ChartingRules.h"

#include "core/Anon.h"
#include "flixel/FlxG.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "FlxUIDropDownMenuCustom.h"
#include "Std.h"

#include <cmath>

using chartrules::isNoteRow;
using chartrules::rows;

namespace {
// Slot 1 of an event row holds a list of items, not a number, so an event row cannot match here.
// The comparison is in floating point, so a lane stored as 5.0 matches 5.
bool sameLane(const Dynamic& row, int lane) { return row.at(1).isNumber() && row.at(1).asFloat() == lane; }
}  // namespace

// Each argument may be null: the time then comes from the cursor sprite, the lane from the mouse
// and the type from currentType. The new row ends up selected.
void ChartingState::addNote(const Dynamic& strum, const Dynamic& data, const Dynamic& type) {
    double time;
    if (!strum.isNull()) {
        time = strum.asFloat();
    } else {
        double h = gridBG ? gridBG->height : 0;
        // The cursor's share of the grid height becomes steps, then milliseconds. Halfway down a
        // 4-beat section is 0.5 * 4 * 4 = 8 steps, or 1000 ms when a step lasts 125 ms. Zoom
        // cancels out because the height already contains it.
        double offset = h > 0 && dummyArrow
                            ? (dummyArrow->y - gridBG->y) / h * getSectionBeats().asFloat() * 4 * Conductor::stepCrochet
                            : 0;
        time = sectionStartTime() + offset;
    }
    // The first column is for events, so it has to come out as -1. Floor matters here: half a cell
    // from the left gives -0.5, which truncation would turn into note lane 0.
    int lane = !data.isNull() ? data.asInt()
                              : toInt(std::floor(((FlxG::mouse ? FlxG::mouse->x : 0) - GRID_SIZE) / GRID_SIZE));
    int typeIndex = !type.isNull() ? type.asInt() : currentType;

    if (lane < 0) {
        int pick = 0;
        if (eventDropDown) pick = Std::parseInt(eventDropDown->get_selectedId().asString()).value_or(0);
        std::string name;
        if (eventStuff && pick >= 0 && pick < eventStuff->length() && eventStuff->at(pick))
            name = eventStuff->at(pick)->at(0);
        std::string v1 = value1InputText ? value1InputText->text : std::string();
        std::string v2 = value2InputText ? value2InputText->text : std::string();
        // An event row has two slots, the time and a list of {name, value 1, value 2} items. Slot
        // 2 stays null, which is how the rest of the editor tells an event from a note.
        DynArray event = newDynArray({time, newDynArray({newDynArray({name, v1, v2})})});
        if (ArrayBase* events = rows(_song.get("events"))) events->pushDyn(event);
        // The selection is the very row just put into the chart, so later edits through
        // curSelectedNote change the song itself.
        curSelectedNote = event;
        curEventSelected = 0;
        changeEventSelected();
    } else {
        const std::string* name = noteTypeIntMap->find(typeIndex);
        Dynamic typeName = name ? Dynamic(*name) : Dynamic();
        ArrayBase* list = rows(shownSection().get("sectionNotes"));
        // The sustain is 0 and not null; a null in slot 2 would make setupNoteData draw the row as
        // an event.
        DynArray row = newDynArray({time, lane, 0, typeName});
        if (list) list->pushDyn(row);
        curSelectedNote = row;
        // With Control held, a second row goes to the same direction on the other side: lane 1
        // gives 5, lane 6 gives 2. The first row stays the selected one.
        if (list && FlxG::keys && FlxG::keys->checkStatus(FlxKey::CONTROL, FlxInputState::PRESSED))
            list->pushDyn(newDynArray({time, (lane + 4) % 8, 0, typeName}));
    }

    if (strumTimeInputText) strumTimeInputText->set_text(curSelectedNote.at(0).toString());
    updateGrid();
    updateNoteUI();
}

void ChartingState::deleteNote(const Ref<Note>& note) {
    if (!note) return;
    // setupNoteData gives event markers a noteData of -1, so this test picks the list to search.
    if (note->noteData > -1) {
        Dynamic sec = shownSection();
        // The drawn note carries a direction of lane % 4 and a side in mustPress. The row's full
        // lane has to be rebuilt from these before rows can be compared.
        int lane = chartrules::gridLane(note->noteData, note->mustPress, sec.get("mustHitSection").asBool());
        if (ArrayBase* list = rows(sec.get("sectionNotes"))) {
            for (int i = 0; i < list->length(); ++i) {
                Dynamic row = list->getDyn(i);
                if (row.at(0).asFloat() == note->strumTime && sameLane(row, lane)) {
                    // Let go of the row before it leaves the list, or the tabs would go on editing
                    // a row the chart no longer holds.
                    if (row == curSelectedNote) curSelectedNote = Dynamic();
                    list->removeAtDyn(i);
                    // Stop at the first match: the removal shifts the later rows down, and one
                    // call should take one of several stacked rows.
                    break;
                }
            }
        }
    } else if (ArrayBase* events = rows(_song.get("events"))) {
        for (int i = 0; i < events->length(); ++i) {
            Dynamic event = events->getDyn(i);
            // Events have no lane, so the time alone identifies them; of two events at the same
            // time the earlier one in the list goes.
            if (event.at(0).asFloat() == note->strumTime) {
                if (event == curSelectedNote) {
                    curSelectedNote = Dynamic();
                    // Runs after the selection is cleared, so it takes the branch that resets the
                    // item index and shows "None".
                    changeEventSelected();
                }
                events->removeAtDyn(i);
                break;
            }
        }
    }
    updateGrid();
}

void ChartingState::selectNote(const Ref<Note>& note) {
    if (!note) return;
    if (note->noteData > -1) {
        Dynamic sec = shownSection();
        int lane = chartrules::gridLane(note->noteData, note->mustPress, sec.get("mustHitSection").asBool());
        if (ArrayBase* list = rows(sec.get("sectionNotes"))) {
            for (int i = 0; i < list->length(); ++i) {
                Dynamic row = list->getDyn(i);
                // Skipping the row already selected lets repeated calls alternate between two
                // notes stacked on the same time and lane: with A selected the search finds B, and
                // the next time A.
                if (row != curSelectedNote && row.length() > 2 && row.at(0).asFloat() == note->strumTime &&
                    sameLane(row, lane)) {
                    curSelectedNote = row;
                    break;
                }
            }
        }
    } else if (ArrayBase* events = rows(_song.get("events"))) {
        for (int i = 0; i < events->length(); ++i) {
            Dynamic event = events->getDyn(i);
            if (event != curSelectedNote && event.at(0).asFloat() == note->strumTime) {
                curSelectedNote = event;
                // Starts on the event's last item. The max covers an empty list, where length - 1
                // would be -1.
                curEventSelected = std::max(0, event.at(1).length() - 1);
                changeEventSelected();
                break;
            }
        }
    }
    updateGrid();
    updateNoteUI();
}

// Toggles a note at the strum line: one found under the receptor of lane d is deleted, otherwise a
// new one is added at time cs with the type in style.
void ChartingState::doANoteThing(double cs, int d, const Dynamic& style) {
    bool deleted = false;
    Ref<StrumNote> receptor = strumLineNotes && d >= 0 ? strumLineNotes->memberAt(d) : Ref<StrumNote>();
    if (receptor && curRenderedNotes && FlxG::overlap(receptor, curRenderedNotes)) {
        // The probe point lies one pixel inside the receptor's left edge and the strum line, so a
        // note that merely touches the edge of the lane is not hit.
        Ref<FlxPoint> point = newPoint(receptor->x + 1, strumLine->y + 1);
        curRenderedNotes->forEachAliveT([&](const Ref<Note>& note) {
            // Drawn notes store a direction from 0 to 3, so lane d is reduced the same way: lane 6
            // looks for 2. The point settles which side is meant.
            if (note->overlapsPoint(point) && note->noteData == d % 4) {
                // The flag limits a call to one deletion, even when several notes lie under the
                // point.
                if (!deleted) deleteNote(note);
                deleted = true;
            }
        });
    }
    if (!deleted) addNote(cs, d, style);
}

void ChartingState::changeNoteSustain(double value) {
    if (isNoteRow(curSelectedNote)) {
        // A sustain cannot go below zero: 100 ms changed by -150 gives 0. Event rows never get
        // here, as their slot 2 must stay null.
        double sustain = std::max(0.0, curSelectedNote.at(2).asFloat() + value);
        curSelectedNote.asArray()->setDyn(2, sustain);
    }
    updateNoteUI();
    updateGrid();
}

// Appends a section at the end of the chart, wherever curSec is, and leaves the shown section
// alone. It starts with an empty note list so that notes can be pushed at once.
void ChartingState::addSection(double sectionBeats) {
    auto sec = newAnon();
    sec->set("sectionBeats", sectionBeats);
    sec->set("bpm", _song.get("bpm"));
    sec->set("changeBPM", false);
    sec->set("mustHitSection", true);
    sec->set("gfSection", false);
    sec->set("sectionNotes", newDynArray());
    sec->set("typeOfSection", 0);
    sec->set("altAnim", false);
    if (ArrayBase* notes = rows(_song.get("notes"))) notes->pushDyn(Dynamic(sec));
}

void ChartingState::changeSection(int sec, bool updateMusic) {
    Dynamic notes = _song.get("notes");
    if (notes.at(sec).isObject()) {
        // Set before anything below, because sectionStartTime and getSectionBeats both count from
        // curSec.
        curSec = sec;
        if (updateMusic) {
            // Pause first, then seek, then bring the vocals to the new time; the step is worked
            // out last because it reads the song time.
            pauseSong();
            setSongTime(sectionStartTime());
            syncVocals();
            updateCurStep();
        }
        double b1 = getSectionBeats().asFloat();
        double b2 = getSectionBeats(curSec + 1).asFloat();
        Ref<FlxSound> m = SoundFrontEnd::currentMusic();
        // A next section that starts after the music ends counts as 0 beats. reloadGridLayer
        // stores lastSecBeatsNext by the same rule, and the two must agree or the grid would be
        // rebuilt on every move.
        if (sectionStartTime(1) > (m ? m->get_length() : 0)) b2 = 0;
        // The grid height depends on the beats of both sections, so a rebuild is needed just when
        // one of them differs. Going from 4 and 4 beats to 4 and 3 rebuilds. reloadGridLayer calls
        // updateGrid itself, so notes are redrawn either way.
        if (b1 != lastSecBeats || b2 != lastSecBeatsNext) reloadGridLayer();
        else updateGrid();
        updateSectionUI();
    } else {
        // Section 0 is the fallback; a chart left without any gets one.
        if (sec != 0) {
            // The nested call does the whole job, including the waveform, so return without
            // repeating the tail.
            changeSection(0, true);
            return;
        }
        addSection();
        // Without this check a "notes" field that cannot take the new section would make the
        // function call itself for ever.
        if (!notes.at(0).isObject()) return;
        changeSection(0, updateMusic);
        return;
    }
    if (SoundFrontEnd::currentMusic() || silentSong_) Conductor::songPosition = songTime();
    updateWaveform();
}

void ChartingState::resetSection(bool songBeginning) {
    updateGrid();
    Ref<FlxSound> m = SoundFrontEnd::currentMusic();
    pauseSong();
    setSongTime(sectionStartTime());
    // Both the time and curSec must go back to the start before the step, the beats and the grid
    // are worked out below.
    if (songBeginning) {
        setSongTime(0);
        curSec = 0;
    }
    if (m || silentSong_) syncVocals();
    updateCurStep();
    // Back at the start the grid may need another height.
    double b2 = sectionStartTime(1) > (m ? m->get_length() : 0) ? 0 : getSectionBeats(curSec + 1).asFloat();
    if (getSectionBeats().asFloat() != lastSecBeats || b2 != lastSecBeatsNext) reloadGridLayer();
    else updateGrid();
    updateSectionUI();
    updateWaveform();
}

void ChartingState::clearSong() {
    Dynamic notes = _song.get("notes");
    int n = notes.length();
    // Every section gets an array of its own; a shared one would make a note added to one section
    // show up in all. Events, beats and tempos stay as they are.
    for (int i = 0; i < n; ++i) chartrules::put(notes.at(i), "sectionNotes", newDynArray());
    updateGrid();
}

void ChartingState::clearEvents() {
    chartrules::put(_song, "events", newDynArray());
    updateGrid();
}

DynArray ChartingState::getNotes() {
    DynArray out = newDynArray();
    Dynamic notes = _song.get("notes");
    int n = notes.length();
    // Pushed even when a section has no list, so that index i of the result is still section i.
    for (int i = 0; i < n; ++i) out->push(notes.at(i).get("sectionNotes"));
    return out;
}
