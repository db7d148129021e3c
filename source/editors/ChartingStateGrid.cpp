// The grid: its sprites for the shown and next sections, the zoom, the time
// and position mappings, and the notes, sustains and event markers on it.
#include "editors/ChartingState.h"

#include "Conductor.h"
#include "Note.h"
#include "Paths.h"
#include "editors/AttachedFlxText.h"
#include "editors/ChartingRules.h"

#include "flixel/FlxG.h"
#include "flixel/addons/display/FlxGridOverlay.h"
#include "flixel/math/FlxMath.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/BitmapFrontEnd.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/util/FlxSave.h"

#include <cmath>

using chartrules::rows;

namespace {

// Without music the length is 0, so a next section that starts later than 0 counts as past the end
// and gets no grid.
double musicLength() {
    Ref<FlxSound> m = SoundFrontEnd::currentMusic();
    return m ? m->get_length() : 0;
}

// A solid rectangle of any size: one pixel stretched, so sizes never add
// graphics to the cache.
Ref<FlxSprite> solid(double x, double y, double w, double h, FlxColor colour) {
    auto s = make<FlxSprite>(x, y);
    s->makeGraphic(1, 1, colour);
    // Widths and heights below one pixel are raised to 1, so an empty or negative length still
    // gives a visible sprite.
    s->scale->set(std::max(w, 1.0), std::max(h, 1.0));
    // Scaling alone stretches about the centre and keeps the 1 by 1 hitbox. This call makes width
    // and height follow the scale and puts the top left corner at x, y.
    s->updateHitbox();
    return s;
}

int truncInt(double v) { return toInt(std::trunc(v)); }

// Destroys every member and empties the group.
template <class G>
void emptyGroup(const Ref<G>& group) {
    if (!group) return;
    // A copy of the list, taken before clear() empties the group. Clearing a group does not
    // destroy its members, so they are destroyed one by one afterwards.
    auto list = group->members->items;
    group->clear();
    for (auto& m : list)
        if (m) m->destroy();
}

}  // namespace

void ChartingState::clearRendered() {
    emptyGroup(curRenderedNotes);
    emptyGroup(curRenderedSustains);
    emptyGroup(curRenderedNoteType);
    emptyGroup(nextRenderedNotes);
    emptyGroup(nextRenderedSustains);
}

// A null section means the shown one; otherwise the argument is an absolute index, not an offset
// from curSec.
Dynamic ChartingState::getSectionBeats(const Dynamic& section) {
    int index = section.isNull() ? curSec : section.asInt();
    return chartrules::sectionBeats(_song, index);
}

// Here the argument is an offset: 0 is the shown section, 1 the next, and the end of a section is
// the start of the one after it.
double ChartingState::sectionStartTime(int add) {
    return chartrules::sectionStart(_song, curSec + add, Conductor::bpm);
}

double ChartingState::getYfromStrum(double strumTime, bool doZoomCalc) {
    double h = gridBG ? gridBG->height : 0, y0 = gridBG ? gridBG->y : 0;
    double f = doZoomCalc ? zoomList->at(curZoom) : 1;
    // The full grid height stands for 16 steps. With 125 ms steps the window is 2000 ms, so 500 ms
    // lands a quarter of the way down.
    double window = 16 * Conductor::stepCrochet;
    // No tempo yet means a window of 0; the top of the grid is returned instead of dividing by it.
    if (window == 0) return y0;
    return y0 + strumTime / window * h * f;
}

double ChartingState::getStrumTime(double yPos, bool doZoomCalc) {
    double h = gridBG ? gridBG->height : 0, y0 = gridBG ? gridBG->y : 0;
    double f = doZoomCalc ? zoomList->at(curZoom) : 1;
    if (h * f == 0) return 0;
    // The inverse of getYfromStrum for the same zoom flag: a quarter of the height with 125 ms
    // steps gives 0.25 * 16 * 125 = 500 ms. Both work relative to the top of the grid, so callers
    // deal with the section start.
    return (yPos - y0) / (h * f) * 16 * Conductor::stepCrochet;
}

double ChartingState::getYfromStrumNotes(double strumTime, double) {
    double y0 = gridBG ? gridBG->y : 0;
    if (Conductor::stepCrochet == 0) return y0;
    // One step is one cell times the zoom, whatever the grid height, so sections of other lengths
    // than 4 beats keep their spacing. Three steps in at zoom 2 is six cells down. The second
    // argument is not used.
    return y0 + GRID_SIZE * zoomList->at(curZoom) * strumTime / Conductor::stepCrochet;
}

int ChartingState::recalculateSteps(double add) {
    double time = songTime();
    // An all-zero mark stands for the time before the first tempo change.
    Ref<BpmChangeMark> lastChange = make<BpmChangeMark>(0, 0.0, 0.0, 0.0);
    if (Conductor::bpmChangeMap)
        for (const auto& mark : Conductor::bpmChangeMap->items)
            if (mark && time > mark->songTime) lastChange = mark;
    // Steps since the last tempo change are added to the step where it happened. At 5000 ms, with
    // a mark at 4000 ms and step 32 and steps of 125 ms, that is 32 + 8 = 40.
    double steps = Conductor::stepCrochet > 0 ? std::floor((time - lastChange->songTime + add) / Conductor::stepCrochet)
                                              : 0;
    curStep = toInt(lastChange->stepTime + steps);
    updateBeat();
    return curStep;
}

void ChartingState::reloadGridLayer() {
    if (!gridLayer) return;
    double z = zoomList->at(curZoom);
    // The old checkerboards are unique pictures: they leave the cache with their sprites.
    for (const Ref<FlxSprite>& old : {gridBG, nextGridBG})
        if (old && old->graphic && old->graphic->unique && FlxG::bitmap) FlxG::bitmap->remove(old->graphic);
    emptyGroup(gridLayer);

    double beats = getSectionBeats().asFloat();
    // Nine columns: one for events and eight for note lanes. The height is four cells a beat times
    // the zoom, so 4 beats are 16 cells at zoom 1 and 32 at zoom 2; it never drops below one
    // pixel.
    gridBG = FlxGridOverlay::create(GRID_SIZE, GRID_SIZE, GRID_SIZE * 9,
                                    std::max(1, truncInt(GRID_SIZE * beats * 4 * z)));

    Dynamic data = FlxG::save ? FlxG::save->data : Dynamic();
    if (data.get("chart_waveformInst").asBool() || data.get("chart_waveformVoices").asBool()) updateWaveform();

    int total = truncInt(gridBG->height);
    bool hasNext = sectionStartTime(1) <= musicLength();
    if (hasNext) {
        double nextBeats = getSectionBeats(curSec + 1).asFloat();
        nextGridBG = FlxGridOverlay::create(GRID_SIZE, GRID_SIZE, GRID_SIZE * 9,
                                            std::max(1, truncInt(GRID_SIZE * nextBeats * 4 * z)));
        total = truncInt(gridBG->height + nextGridBG->height);
    } else {
        // An invisible pixel takes the place of the next grid, so the lines below can position and
        // add nextGridBG without a special case.
        nextGridBG = solid(0, 0, 1, 1, FlxColor(0x00000000u));
    }
    // The next section hangs directly below the shown one, which is where setupNoteData puts its
    // notes.
    nextGridBG->set_y(gridBG->height);
    gridLayer->add(nextGridBG);
    gridLayer->add(gridBG);

    if (hasNext) {
        // Darkens the next section to set it apart. It is added after both grids and before the
        // lines, since later members are drawn on top.
        auto shade = solid(0, gridBG->height, GRID_SIZE * 9, truncInt(nextGridBG->height), FlxColor(0xFF000000u));
        shade->set_alpha(0.4);
        gridLayer->add(shade);
    }
    // Four cells from the right edge is the border between lanes 3 and 4, the two sides of the
    // chart.
    gridLayer->add(solid(gridBG->x + gridBG->width - GRID_SIZE * 4, 0, 2, total, FlxColor(0xFF000000u)));
    for (int i = 1; i < 4; ++i) {
        // A beat is four cells tall before zoom, so the lines sit 4, 8 and 12 cells down at zoom
        // 1. They are shown in vortex mode.
        auto beatLine = solid(gridBG->x, GRID_SIZE * 4 * z * i, truncInt(gridBG->width), 1, FlxColor(0x44FF0000u));
        if (vortex) gridLayer->add(beatLine);
    }
    gridLayer->add(solid(gridBG->x + GRID_SIZE, 0, 2, total, FlxColor(0xFF000000u)));

    // Called once the new gridBG is in place, because note positions are measured from its top.
    updateGrid();

    // changeSection and resetSection compare against these two values to decide whether the grid
    // must be rebuilt, so they describe the grid just made.
    lastSecBeats = getSectionBeats().asFloat();
    lastSecBeatsNext = sectionStartTime(1) > musicLength() ? 0 : getSectionBeats(curSec + 1).asFloat();
}

void ChartingState::updateZoom() {
    double z = zoomList->at(curZoom);
    if (zoomTxt) zoomTxt->set_text("Zoom: " + chartrules::zoomLabel(z));
    // The zoom is part of the grid's height, so the whole layer is rebuilt; that also redraws the
    // notes at the new spacing.
    reloadGridLayer();
}

void ChartingState::updateGrid() {
    // The groups may not exist yet when this is called early; there is nothing to fill then.
    if (!curRenderedNotes) return;
    clearRendered();

    // Must come before anything is placed: note positions and sustain lengths are computed from
    // the step length, which follows the section's tempo.
    Conductor::changeBPM(chartrules::sectionTempo(_song, curSec, Conductor::bpm));

    if (labelFont_.empty()) labelFont_ = Paths::font("grumb.ttf");
    const std::string& font = labelFont_;
    Dynamic sec = shownSection();
    if (ArrayBase* list = rows(sec.get("sectionNotes"))) {
        bool mustHit = sec.get("mustHitSection").asBool();
        for (int i = 0; i < list->length(); ++i) {
            Dynamic row = list->getDyn(i);
            // A row that cannot be drawn is skipped here but stays in the chart.
            if (!chartrules::drawableRow(row)) continue;
            Ref<Note> note = setupNoteData(row, false);
            curRenderedNotes->add(note);
            if (note->sustainLength > 0) curRenderedSustains->add(setupSusNote(note));

            // Read after setupNoteData, which may have rewritten slot 3 of this row from a number
            // to a name or removed it.
            Dynamic type = row.at(3);
            if (!type.isNull() && note->noteType.isString() && !note->noteType.str().empty()) {
                const int* index = noteTypeMap->find(type.asString());
                // A type name missing from the table still gets a label, "?", so that the note
                // does not look like a plain one.
                std::string label = index ? std::to_string(*index) : std::string("?");
                auto typeText = make<AttachedFlxText>(0, 0, 100, Dynamic(label), 24);
                typeText->setFormat(font, 24, FlxColor::WHITE, "center", FlxTextBorderStyle::OUTLINE,
                                    FlxColor(0xFF000000u));
                typeText->xAdd = -32;
                typeText->yAdd = 6;
                typeText->set_borderSize(1);
                curRenderedNoteType->add(typeText);
                // The label follows the note it tracks, with xAdd and yAdd as its offset from it.
                typeText->sprTracker = note;
            }
            // Lanes 0 to 3 belong to the side that mustHitSection names and lanes above 3 to the
            // other: lane 5 in a must-hit section gives false. deleteNote and selectNote need this
            // to get back from a drawn note to its row.
            note->mustPress = row.at(1).asInt() > 3 ? !mustHit : mustHit;
        }
    }

    double start = sectionStartTime(), end = sectionStartTime(1);
    ArrayBase* events = rows(_song.get("events"));
    if (events) {
        for (int i = 0; i < events->length(); ++i) {
            Dynamic event = events->getDyn(i);
            if (!event.asArray()) continue;
            double t = event.at(0).asFloat();
            // The start belongs to the section and the end does not. With a section from 2000 to
            // 4000 ms, an event at exactly 4000 goes to the next one and is not drawn twice.
            if (!(start <= t && t < end)) continue;
            Ref<Note> marker = setupNoteData(event, false);
            curRenderedNotes->add(marker);
            std::string label = "Event: " + marker->eventName + " (" + formatFloat(std::floor(marker->strumTime)) +
                                " ms)\nValue 1: " + marker->eventVal1 + "\nValue 2: " + marker->eventVal2;
            // With several items the label gives the count and the names; the values are left out
            // because setupNoteData fills them in for a single item.
            if (marker->eventLength > 1) label = std::to_string(marker->eventLength) + " Events:\n" + marker->eventName;
            auto eventText = make<AttachedFlxText>(0, 0, 400, Dynamic(label), 12);
            eventText->setFormat(font, 12, FlxColor::WHITE, "right", FlxTextBorderStyle::OUTLINE_FAST,
                                 FlxColor(0xFF000000u));
            eventText->xAdd = -410;
            eventText->set_borderSize(1);
            if (marker->eventLength > 1) eventText->yAdd += 8;
            curRenderedNoteType->add(eventText);
            eventText->sprTracker = marker;
        }
    }

    int sections = _song.get("notes").length();
    // The last section has no successor to preview.
    if (curSec < sections - 1) {
        Dynamic next = _song.get("notes").at(curSec + 1);
        if (ArrayBase* list = rows(next.get("sectionNotes"))) {
            for (int i = 0; i < list->length(); ++i) {
                Dynamic row = list->getDyn(i);
                if (!chartrules::drawableRow(row)) continue;
                Ref<Note> note = setupNoteData(row, true);
                // The paler look marks the preview of the next section, for its notes here and its
                // event markers below.
                note->set_alpha(0.6);
                nextRenderedNotes->add(note);
                if (note->sustainLength > 0) nextRenderedSustains->add(setupSusNote(note));
            }
        }
    }

    double nextStart = sectionStartTime(1), nextEnd = sectionStartTime(2);
    if (events) {
        for (int i = 0; i < events->length(); ++i) {
            Dynamic event = events->getDyn(i);
            if (!event.asArray()) continue;
            double t = event.at(0).asFloat();
            // Same half-open range one section further on, so an event falls into the shown range,
            // this one or neither.
            if (!(nextStart <= t && t < nextEnd)) continue;
            Ref<Note> marker = setupNoteData(event, true);
            marker->set_alpha(0.6);
            nextRenderedNotes->add(marker);
        }
    }
}

// Builds the sprite for a chart row. A null slot 2 makes it an event marker, anything else a note.
// It may also tidy the type slot of the row, so drawing can change the chart data.
Ref<Note> ChartingState::setupNoteData(const Dynamic& row, bool isNextSection) {
    int lane = row.at(1).asInt();
    double time = row.at(0).asFloat();
    Dynamic sustain = row.at(2);
    auto note = make<Note>(time, lane % 4, nullptr, false, true);
    ArrayBase* list = row.asArray();
    if (!sustain.isNull()) {
        // A type stored as a number is replaced in the row by its name from the table, or by null
        // when the number is unknown. Later code can then rely on a name.
        if (list && !row.at(3).isString()) {
            const std::string* name = noteTypeIntMap->find(row.at(3).asInt());
            list->setDyn(3, name ? Dynamic(*name) : Dynamic());
        }
        // An empty type at the end of the row goes (a fifth element keeps its place).
        if (list && list->length() == 4 && (row.at(3).isNull() || row.at(3).str().empty())) list->removeAtDyn(3);
        note->sustainLength = sustain.asFloat();
        // Fetched again because the lines above may have changed or removed the slot.
        Dynamic type = row.at(3);
        note->set_noteType(type.isString() ? type : Dynamic());
    } else {
        note->loadGraphic(Dynamic(Paths::image("eventArrow")));
        Dynamic items = row.at(1);
        note->eventName = getEventName(items);
        note->eventLength = items.asArray() ? items.length() : 0;
        // Values make sense for a single item; an event with two or more shows its names instead.
        if (note->eventLength < 2) {
            note->eventVal1 = items.at(0).at(1).asString();
            note->eventVal2 = items.at(0).at(2).asString();
        }
        // The -1 marks the sprite as an event for deleteNote and selectNote. The same value as
        // lane puts it at -1 + 1 = 0 cells, the first column.
        note->noteData = -1;
        lane = -1;
    }
    // Size first, then hitbox, then position: the hitbox update shifts the drawing offset so that
    // x and y mean the corner of the one-cell sprite.
    note->setGraphicSize(GRID_SIZE, GRID_SIZE);
    note->updateHitbox();
    // In floating point: a lane read as Int may be near the Int limit.
    note->set_x(std::floor(static_cast<double>(lane) * GRID_SIZE) + GRID_SIZE);
    if (isNextSection) {
        Dynamic notes = _song.get("notes");
        bool here = notes.at(curSec).get("mustHitSection").asBool();
        bool after = notes.at(curSec + 1).get("mustHitSection").asBool();
        // The shown section decides which side each half of the grid stands for. When the next
        // section has the opposite mustHitSection, its notes swap halves so that they line up:
        // lane 5 is drawn in lane 1's column and lane 1 in lane 5's. Event markers stay put.
        if (here != after) {
            if (lane > 3) note->set_x(note->x - GRID_SIZE * 4);
            else if (lane > -1) note->set_x(note->x + GRID_SIZE * 4);
        }
    }
    double beats = getSectionBeats().asFloat();
    // Measured from the start of the shown section even for the next one, so its notes fall below
    // the shown grid: after 4 beats of unchanged tempo, its first step is 16 cells down at zoom 1.
    double y = getYfromStrumNotes(time - sectionStartTime(), beats);
    // A note timed before its section would sit above the grid; it is held at -150 at most.
    note->set_y(y < -150 ? -150 : y);
    return note;
}

Ref<FlxSprite> ChartingState::setupSusNote(const Ref<Note>& note) {
    double z = zoomList->at(curZoom);
    // Sixteen steps of sustain map to sixteen cells times the zoom, so 500 ms with 125 ms steps is
    // four cells at zoom 1.
    double length = FlxMath::remapToRange(note->sustainLength, 0, Conductor::stepCrochet * 16, 0, GRID_SIZE * 16 * z);
    // A step length of 0 makes the mapping divide by zero; the bar then falls back to its shortest
    // form.
    if (!std::isfinite(length)) length = 0;
    // The bar starts in the middle of the note's cell, hence the half cell taken off. At zoom 1 a
    // four-step sustain gives 1 + 4 - 0.5 = 4.5 cells and ends at the bottom of the fourth cell
    // below the note.
    double height = std::floor(GRID_SIZE * z + length - GRID_SIZE * 0.5);
    double minimum = std::trunc(GRID_SIZE * z * 0.5 + GRID_SIZE * 0.5);
    // At low zoom the formula can go negative: with zoom 0.25 and hardly any sustain it gives
    // about -0.25 cells. The minimum, 0.625 cells there, keeps the bar visible.
    height = std::max({height, minimum, 1.0});
    return solid(note->x + GRID_SIZE * 0.5 - 4, note->y + GRID_SIZE * 0.5, 8, height, FlxColor::WHITE);
}

std::string ChartingState::getEventName(const Dynamic& names) {
    std::string out;
    // Anything but a list of items gives an empty name. Two items named A and B give "A, B".
    int n = names.asArray() ? names.length() : 0;
    for (int i = 0; i < n; ++i) {
        if (i > 0) out += ", ";
        out += names.at(i).at(0).toString();
    }
    return out;
}
