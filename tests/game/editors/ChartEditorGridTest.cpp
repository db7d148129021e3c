// The grid: section lengths and start times with tempo changes, the time and
// position mappings at every zoom, the grid sprites, the strum line, the snap
// and zoom keys, and what the grid draws from the chart.
#include "ChartEditorFixture.h"

#include "editors/ChartingRules.h"

#include "flixel/text/FlxText.h"
#include "sys/io/File.h"

#include <cmath>
#include <limits>

namespace {

class ChartGridTest : public ChartEditorTest {
protected:
    void zoom(int index) {
        editor->curZoom = index;
        editor->updateZoom();
    }
    std::vector<std::string> labels() const {
        std::vector<std::string> out;
        for (const auto& m : editor->curRenderedNoteType->members->items)
            if (auto* t = dynamic_cast<FlxText*>(m.get())) out.push_back(t->text);
        return out;
    }
    Ref<Note> drawn(int i) const { return editor->curRenderedNotes->memberAt(i); }
};

TEST_F(ChartGridTest, SectionLengthsAndStartsFollowTheTempoInForce) {
    Dynamic song = blankChart(5, 100);
    open(song);
    section(0).asAnon()->remove("sectionBeats");
    EXPECT_EQ(editor->getSectionBeats().asFloat(), 4);
    EXPECT_EQ(editor->getSectionBeats(40).asFloat(), 4);
    EXPECT_EQ(editor->sectionStartTime(), 0);
    EXPECT_EQ(editor->sectionStartTime(1), 2400);
    // Section 1 changes to 200 BPM and lasts 2 beats: its own length uses its own tempo.
    section(1).set("changeBPM", true);
    section(1).set("bpm", 200);
    section(1).set("sectionBeats", 2);
    EXPECT_EQ(editor->sectionStartTime(2), 2400 + 600);
    EXPECT_EQ(editor->sectionStartTime(3), 2400 + 600 + 1200);
    // Counted from the shown section.
    editor->changeSection(2);
    EXPECT_EQ(editor->sectionStartTime(), 3000);
    EXPECT_EQ(editor->sectionStartTime(-1), 2400);
    // An unusable section tempo keeps the tempo in force; a missing section adds nothing.
    section(1).set("bpm", 0);
    EXPECT_EQ(editor->sectionStartTime(), 2400 + 1200);
    editor->_song.get("notes").asArray()->setDyn(1, Dynamic());
    EXPECT_EQ(editor->sectionStartTime(), 2400);
}

TEST_F(ChartGridTest, TimeAndPositionMapBothWaysAtEveryZoom) {
    open(blankChart(3, 100));
    for (int z = 0; z < editor->zoomList->length(); ++z) {
        zoom(z);
        double factor = editor->zoomList->at(z);
        EXPECT_EQ(editor->gridBG->height, std::trunc(40 * 16 * factor)) << factor;
        for (double t : {0.0, 150.0, 777.5, 2399.0})
            for (bool flag : {true, false})
                EXPECT_NEAR(editor->getStrumTime(editor->getYfromStrum(t, flag), flag), t, 1e-6) << factor;
        // Notes: one step (150 ms at 100 BPM) per 40 x zoom pixels.
        EXPECT_NEAR(editor->getYfromStrumNotes(450, 4), 3 * 40 * factor, 1e-9);
    }
    zoom(1);
    EXPECT_EQ(editor->gridBG->height, 320);
    zoom(3);
    EXPECT_EQ(editor->gridBG->height, 1280);
    zoom(2);
    section(0).set("sectionBeats", 8);
    editor->reloadGridLayer();
    EXPECT_EQ(editor->gridBG->height, 1280);
    EXPECT_EQ(editor->lastSecBeats, 8);
}

TEST_F(ChartGridTest, TheLayerHoldsBothGridsTheLinesAndInVortexModeThreeBeatLines) {
    open(blankChart(3, 100));
    auto sizes = [this] {
        std::vector<std::pair<double, double>> out;
        for (const auto& m : editor->gridLayer->members->items)
            if (auto* s = dynamic_cast<FlxSprite*>(m.get())) out.push_back({s->width, s->height});
        return out;
    };
    // Next grid, grid, shade, split, event column line.
    EXPECT_EQ(sizes(),
              (std::vector<std::pair<double, double>>{{360, 640}, {360, 640}, {360, 640}, {2, 1280}, {2, 1280}}));
    EXPECT_EQ(editor->nextGridBG->y, 640);
    EXPECT_EQ(editor->gridLayer->memberAt(3)->x, 200);
    EXPECT_EQ(editor->gridLayer->memberAt(4)->x, 40);
    ChartingState::vortex = true;
    section(0).set("sectionBeats", 8);
    editor->reloadGridLayer();
    auto got = sizes();
    ASSERT_EQ(got.size(), 8u);
    for (int i = 4; i < 7; ++i) {
        EXPECT_EQ(got[static_cast<size_t>(i)], (std::pair<double, double>{360, 1}));
        EXPECT_EQ(editor->gridLayer->memberAt(i)->y, 160 * (i - 3));
    }
}

TEST_F(ChartGridTest, NoPreviewWhenTheNextSectionStartsAfterTheInstrumental) {
    // 2400 ms sections; the instrumental is a little over 15 s long.
    open(blankChart(8, 100));
    editor->changeSection(6);
    EXPECT_EQ(editor->nextGridBG->width, 1);
    EXPECT_EQ(editor->nextGridBG->height, 1);
    EXPECT_EQ(editor->lastSecBeatsNext, 0);
    EXPECT_EQ(editor->gridLayer->get_length(), 4);  // placeholder, grid, split, event line
    EXPECT_EQ(editor->gridLayer->memberAt(2)->height, 640);
    editor->changeSection(5);
    EXPECT_EQ(editor->lastSecBeatsNext, 4);
    EXPECT_EQ(editor->nextGridBG->height, 640);
}

TEST_F(ChartGridTest, ChangingSectionRebuildsTheGridOnlyWhenABeatCountChanges) {
    open(blankChart(5, 100));
    Ref<FlxSprite> grid = editor->gridBG;
    editor->changeSection(1);
    EXPECT_EQ(editor->gridBG, grid);
    section(3).set("sectionBeats", 2);
    editor->changeSection(2);
    EXPECT_NE(editor->gridBG, grid);
    EXPECT_EQ(editor->lastSecBeatsNext, 2);
    grid = editor->gridBG;
    editor->changeSection(3);
    EXPECT_NE(editor->gridBG, grid);
    EXPECT_EQ(editor->gridBG->height, 320);
    // A section past the end shows section 0 with the music there.
    editor->changeSection(40);
    EXPECT_EQ(ChartingState::curSec, 0);
    EXPECT_EQ(FlxG::sound->music->get_time(), 0);
}

TEST_F(ChartGridTest, StepsCountFromTheTempoMarkInForceStrictlyBeforeTheMusic) {
    Dynamic song = blankChart(4, 100);
    open(song);
    section(1).set("changeBPM", true);
    section(1).set("bpm", 200);
    Conductor::mapBPMChanges(song);
    Conductor::changeBPM(100);
    FlxG::sound->music->set_time(2400);
    // At the mark's own time the mark before it (none: step 0 at 0 ms) still counts.
    EXPECT_EQ(editor->recalculateSteps(), 16);
    Conductor::changeBPM(200);
    FlxG::sound->music->set_time(2475);
    EXPECT_EQ(editor->recalculateSteps(), 17);
    EXPECT_EQ(editor->curBeat, 4);
}

TEST_F(ChartGridTest, TheStrumLineStandsAtTheSongPositionAtEveryZoom) {
    open(blankChart(4, 100));
    editor->changeSection(1);
    for (int z : {0, 2, 5, 10}) {
        zoom(z);
        FlxG::sound->music->set_time(2400 + 5 * 150);
        step();
        EXPECT_NEAR(editor->strumLine->y, 5 * 40 * editor->zoomList->at(z), 1e-6) << z;
        EXPECT_EQ(editor->camPos->y, editor->strumLine->y);
    }
}

TEST_F(ChartGridTest, ZoomKeysWalkTheTableWithTheirLabels) {
    open(blankChart(2, 100));
    const char* expected[] = {"Zoom: 4 / 1",  "Zoom: 2 / 1",  "Zoom: 1 / 1", "Zoom: 1 / 2",
                              "Zoom: 1 / 3",  "Zoom: 1 / 4",  "Zoom: 1 / 6", "Zoom: 1 / 8",
                              "Zoom: 1 / 12", "Zoom: 1 / 16", "Zoom: 1 / 24"};
    key(FlxKey::Z);
    key(FlxKey::Z);
    key(FlxKey::Z);  // stays at the first
    EXPECT_EQ(editor->curZoom, 0);
    EXPECT_EQ(editor->zoomTxt->text, expected[0]);
    for (int i = 1; i < 11; ++i) {
        key(FlxKey::X);
        EXPECT_EQ(editor->zoomTxt->text, expected[i]);
    }
    key(FlxKey::X);
    EXPECT_EQ(editor->curZoom, 10);
    InputInjector::keyDown(FlxKey::CONTROL);
    key(FlxKey::Z);  // Ctrl+Z: undo, no zoom
    InputInjector::keyUp(FlxKey::CONTROL);
    EXPECT_EQ(editor->curZoom, 10);
}

TEST_F(ChartGridTest, SnapKeysWrapAndSnappedMovesUseTheCurrentTempo) {
    Dynamic song = blankChart(4, 100);
    open(song);
    ChartingState::curQuant = 10;
    ChartingState::quantization = 192;
    key(FlxKey::RIGHT);
    EXPECT_EQ(ChartingState::quantization, 4);
    key(FlxKey::LEFT);
    EXPECT_EQ(ChartingState::quantization, 192);
    ChartingState::curQuant = 3;
    ChartingState::quantization = 16;
    // Beat 2.3 at 100 BPM: Down to 2.5, Up to 2.0.
    FlxG::sound->music->set_time(2.3 * 600);
    step();
    key(FlxKey::DOWN);
    EXPECT_NEAR(FlxG::sound->music->get_time(), 2.5 * 600, 0.5);
    FlxG::sound->music->set_time(2.3 * 600);
    step();
    key(FlxKey::UP);
    EXPECT_NEAR(FlxG::sound->music->get_time(), 2.0 * 600, 0.5);
    EXPECT_TRUE(traced("4"));  // the snap divisions, traced by the quantize step

    // Section 1 switches to 200 BPM through its check box and stepper: the next
    // snapped move already runs on the new tempo map.
    editor->changeSection(1);
    showTab("Section");
    editor->stepperSectionBPM->set_value(200);
    editor->getEvent("change_numeric_stepper", Dynamic(editor->stepperSectionBPM), 200.0);
    clickWidget(editor->check_changeBPM);
    ASSERT_TRUE(section(1).get("changeBPM").asBool());
    ASSERT_EQ(Conductor::bpmChangeMap->length(), 1);
    // Beat 8.6 lies in section 2 (beats 4 to 8 take 300 ms each): Down lands on 8.75.
    FlxG::sound->music->set_time(2400 + 1200 + 0.6 * 300);
    step();
    key(FlxKey::DOWN);
    EXPECT_NEAR(FlxG::sound->music->get_time(), 2400 + 1200 + 0.75 * 300, 0.5);
}

TEST_F(ChartGridTest, TheCellUnderTheMouseSnapsToTheRowsOfTheSnap) {
    open(blankChart(2, 100));
    auto [sx, sy] = screenOf(130, 333);
    moveTo(sx, sy);
    step();
    EXPECT_TRUE(editor->dummyArrow->visible);
    EXPECT_EQ(editor->dummyArrow->x, 120);
    EXPECT_EQ(editor->dummyArrow->y, 320);
    ChartingState::quantization = 64;
    step();
    EXPECT_EQ(editor->dummyArrow->y, 330);
    InputInjector::keyDown(FlxKey::SHIFT);
    step();
    EXPECT_EQ(editor->dummyArrow->y, std::floor(FlxG::mouse->y));
    InputInjector::keyUp(FlxKey::SHIFT);
    auto [ox, oy] = screenOf(400, 100);  // right of the grid
    moveTo(ox, oy);
    step();
    EXPECT_FALSE(editor->dummyArrow->visible);
}

TEST_F(ChartGridTest, NotesSustainsTypesAndEventsAreDrawnFromTheChart) {
    Dynamic song = blankChart(3, 100);
    open(song);
    ArrayBase* rows = notesFrom(song, 0);
    rows->pushDyn(newDynArray({0.0, 1, 0}));                        // no sustain
    rows->pushDyn(newDynArray({300.0, 2, 1.0, "Hurt Note"}));       // short sustain, a type
    rows->pushDyn(newDynArray({600.0, 6, 600.0, "Unknown Kind"}));  // a type not in the table
    rows->pushDyn(newDynArray({900.0, 3, 0, ""}));                  // an empty type goes
    rows->pushDyn(newDynArray({-9000.0, 0, 0}));                    // far before the section
    events()->pushDyn(newDynArray({150.0, newDynArray({newDynArray({"Hey!", "BF", "0.5"})})}));
    events()->pushDyn(newDynArray(
        {450.0, newDynArray({newDynArray({"A", "", ""}), newDynArray({"B", "", ""}), newDynArray({"C", "", ""})})}));
    events()->pushDyn(newDynArray({2400.0, newDynArray({newDynArray({"Next", "", ""})})}));
    editor->updateGrid();

    ASSERT_EQ(editor->curRenderedNotes->get_length(), 7);
    EXPECT_EQ(editor->curRenderedSustains->get_length(), 2);
    // The short sustain: at least half a cell plus half a step long.
    auto bar = editor->curRenderedSustains->memberAt(0);
    EXPECT_EQ(bar->width, 8);
    EXPECT_EQ(bar->height, 40);
    EXPECT_EQ(bar->x, drawn(1)->x + 16);
    EXPECT_EQ(bar->y, drawn(1)->y + 20);
    // 600 ms = 4 steps: 40 + 160 - 20.
    EXPECT_EQ(editor->curRenderedSustains->memberAt(1)->height, 180);
    EXPECT_EQ(drawn(1)->x, 120);
    EXPECT_EQ(drawn(1)->y, 80);
    EXPECT_EQ(drawn(2)->x, 280);
    EXPECT_EQ(drawn(4)->y, -150);
    EXPECT_EQ(rows->getDyn(3).length(), 3);
    // Events sit in column 0.
    EXPECT_EQ(drawn(5)->x, 0);
    EXPECT_EQ(drawn(5)->noteData, -1);
    EXPECT_EQ(labels(), (std::vector<std::string>{"3", "?", "Event: Hey! (150 ms)\nValue 1: BF\nValue 2: 0.5",
                                                  "3 Events:\nA, B, C"}));
    // The event at the next section's start is previewed, dimmed, without a label.
    ASSERT_EQ(editor->nextRenderedNotes->get_length(), 1);
    EXPECT_EQ(editor->nextRenderedNotes->memberAt(0)->alpha, 0.6);
    EXPECT_EQ(editor->nextRenderedNotes->memberAt(0)->y, 640);
}

TEST_F(ChartGridTest, ThePreviewShowsEachSidesNotesWhereTheShownSectionHasThem) {
    Dynamic song = blankChart(3, 100);
    open(song);
    section(1).set("mustHitSection", false);
    notesFrom(song, 1)->pushDyn(newDynArray({2400.0, 6, 0}));
    notesFrom(song, 1)->pushDyn(newDynArray({2550.0, 1, 300.0}));
    editor->updateGrid();
    ASSERT_EQ(editor->nextRenderedNotes->get_length(), 2);
    EXPECT_EQ(editor->nextRenderedNotes->memberAt(0)->x, 3 * 40);
    EXPECT_EQ(editor->nextRenderedNotes->memberAt(1)->x, 6 * 40);
    EXPECT_EQ(editor->nextRenderedSustains->get_length(), 1);
    EXPECT_EQ(editor->nextRenderedSustains->memberAt(0)->alpha, 1);
    // The last section has no preview.
    editor->changeSection(2);
    EXPECT_EQ(editor->nextRenderedNotes->get_length(), 0);
}

TEST_F(ChartGridTest, UpdateGridSetsTheShownSectionsTempo) {
    Dynamic song = blankChart(4, 100);
    open(song);
    section(1).set("changeBPM", true);
    section(1).set("bpm", 240);
    editor->changeSection(2);
    EXPECT_EQ(Conductor::bpm, 240);
    editor->changeSection(0);
    EXPECT_EQ(Conductor::bpm, 100);
    section(1).set("bpm", -5);  // unusable: the song's tempo stays in force
    editor->changeSection(1);
    EXPECT_EQ(Conductor::bpm, 100);
}

// The fuzz seed's huge numbers: every row stays in the chart; a huge lane is
// drawn far right of the grid, never wrapped into it; rows whose time or lane
// is not a finite number are not drawn (as the play state skips them).
TEST_F(ChartGridTest, HugeLanesStayOffTheGridAndUnusableRowsAreNotDrawn) {
    auto seed = File::tryGetContent(JIVVIN_SOURCE_DIR "/tests/fuzz/seeds/chart/huge-holds-and-types.json");
    ASSERT_TRUE(seed);
    open(Song::parseJSONshit(*seed));
    ASSERT_EQ(notesOf(0)->length(), 5);
    auto at = [&](double time) {
        for (const auto& m : editor->curRenderedNotes->members->items)
            if (auto* n = dynamic_cast<Note*>(m.get()); n && n->strumTime == time) return Ref<Note>(n);
        return Ref<Note>();
    };
    ASSERT_TRUE(at(3000));
    EXPECT_DOUBLE_EQ(at(3000)->x, 2147483647.0 * 40 + 40);  // lane 1e300, read as the Int limit
    EXPECT_EQ(at(3000)->noteData, 3);
    EXPECT_EQ(at(4000)->x, 7 * 40 + 40);
    EXPECT_EQ(at(-1e308)->y, -150);
    EXPECT_EQ(editor->curRenderedNotes->get_length(), 5);

    ArrayBase* rows = notesOf(0);
    rows->pushDyn(newDynArray({std::numeric_limits<double>::infinity(), 1, 0}));
    rows->pushDyn(newDynArray({500.0, -std::numeric_limits<double>::infinity(), 0}));
    rows->pushDyn(newDynArray({std::nan(""), 2, 0}));
    rows->pushDyn(newDynArray({600.0, std::nan(""), 0}));
    rows->pushDyn(newDynArray({700.0, 2, 0}));
    editor->updateGrid();
    EXPECT_EQ(editor->curRenderedNotes->get_length(), 6);
    ASSERT_TRUE(at(700));
    EXPECT_EQ(rows->length(), 10);
}

}  // namespace
