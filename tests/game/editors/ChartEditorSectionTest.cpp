// The Section tab: its widgets follow the shown section, its changes reach the
// chart, and every section tool (copy, paste, clear, swap, copy last, duet,
// mirror) clicked through its button.
#include "ChartEditorFixture.h"

namespace {

// Helpers that reduce note and event rows to plain vectors, so that one comparison checks count,
// order and values together. A note row holds its time at index 0 and its lane at index 1; an
// event row holds its time at index 0 and a list of sub-events at index 1. The charts here open at
// 100 BPM, where a beat lasts 600 ms and a section of 4 beats 2400 ms. Section n therefore starts
// at n * 2400, and the literal times in the tests follow from that.
class ChartSectionTest : public ChartEditorTest {
protected:
    std::vector<int> lanes(int sec) const {
        std::vector<int> out;
        ArrayBase* rows = notesOf(sec);
        // A null row list ends the loop at once and gives an empty vector, so it compares equal to
        // a section with no notes.
        for (int i = 0; rows && i < rows->length(); ++i) out.push_back(rows->getDyn(i).at(1).asInt());
        return out;
    }
    std::vector<double> times(int sec) const {
        std::vector<double> out;
        ArrayBase* rows = notesOf(sec);
        for (int i = 0; rows && i < rows->length(); ++i) out.push_back(rows->getDyn(i).at(0).asFloat());
        return out;
    }
    std::vector<double> eventTimes() const {
        std::vector<double> out;
        for (int i = 0; i < events()->length(); ++i) out.push_back(events()->getDyn(i).at(0).asFloat());
        return out;
    }
    static DynArray event(double t, const std::string& name) {
        // Index 1 is a list of sub-events, and each of those is an array of its own, so the name
        // sits at at(1).at(0).at(0).
        return newDynArray({t, newDynArray({newDynArray({name, "1", "2"})})});
    }
};

TEST_F(ChartSectionTest, ItsWidgetsShowTheSectionAndWriteItBack) {
    Dynamic song = blankChart(4, 100);
    Dynamic s2 = song.get("notes").at(2);
    s2.set("changeBPM", false);
    s2.set("bpm", 120);
    s2.set("sectionBeats", 8);
    s2.set("gfSection", true);
    // Taking the field out again leaves a section with no bpm at all, the case behind the stepper
    // value of 0 below.
    s2.asAnon()->remove("bpm");
    open(song);
    editor->changeSection(2);
    // Shown as they are, without events; a section of 8 beats shows the stepper's 6.
    EXPECT_EQ(editor->stepperBeats->value, 6);
    // The cap belongs to the display: showing the section must not write 6 back over the stored 8.
    EXPECT_EQ(section(2).get("sectionBeats").asFloat(), 8);
    EXPECT_EQ(editor->stepperSectionBPM->value, 0);  // no bpm: the minimum
    EXPECT_TRUE(editor->check_gfSection->checked);
    EXPECT_TRUE(editor->check_mustHitSection->checked);
    // Both flags are set on this section, and the GF one decides the left icon.
    EXPECT_EQ(editor->leftIcon->getCharacter(), "gf");
    section(1).set("bpm", 90);
    editor->changeSection(1);
    EXPECT_EQ(editor->stepperSectionBPM->value, 90);  // shown even without Change BPM

    tick("Section", "Must hit section");
    EXPECT_FALSE(section(1).get("mustHitSection").asBool());
    EXPECT_EQ(editor->leftIcon->getCharacter(), "dad");
    tick("Section", "GF section");
    EXPECT_TRUE(section(1).get("gfSection").asBool());
    tick("Section", "Alt Animation");
    EXPECT_TRUE(section(1).get("altAnim").asBool());
    tick("Section", "Change BPM");
    EXPECT_TRUE(section(1).get("changeBPM").asBool());
    // Ticking the box is what brings the section into the tempo map, with the 90 that was stored
    // while the box was still off.
    ASSERT_EQ(Conductor::bpmChangeMap->length(), 1);
    EXPECT_EQ(Conductor::bpmChangeMap->at(0)->bpm, 90);
    // The beats stepper: 3 beats, the grid rebuilt at once.
    click(editor->stepperBeats->button_minus->x + 2, editor->stepperBeats->button_minus->y + 2);
    EXPECT_EQ(section(1).get("sectionBeats").asFloat(), 3);
    // The height follows the beats at 160 pixels a beat: 3 * 160 = 480, where 4 beats would give
    // 640.
    EXPECT_EQ(editor->gridBG->height, 480);
    click(editor->stepperSectionBPM->button_plus->x + 2, editor->stepperSectionBPM->button_plus->y + 2);
    // One click takes 90 to 91, which has to reach the section, the tempo map and the running
    // clock, since this section is the one shown.
    EXPECT_EQ(section(1).get("bpm").asFloat(), 91);
    EXPECT_EQ(Conductor::bpmChangeMap->at(0)->bpm, 91);
    EXPECT_EQ(Conductor::bpm, 91);
    // Other sections are untouched.
    EXPECT_TRUE(section(0).get("mustHitSection").asBool());
    EXPECT_FALSE(section(0).get("altAnim").asBool());
}

TEST_F(ChartSectionTest, SwapMirrorAndDuetMoveNotesBetweenAndWithinTheHalves) {
    Dynamic song = blankChart(2, 100);
    open(song);
    auto reset = [&] {
        // Fresh rows for each tool, because the tools change the section's notes. One note lies in
        // each half of the eight lanes, and the second has a fifth element to show what a copy
        // carries over.
        section(0).set("sectionNotes", newDynArray({newDynArray({0.0, 1, 0}), newDynArray({150.0, 6, 0, "Hey!", 7})}));
    };
    reset();
    press("Section", "Swap section");
    // Swapping moves a lane by 4, wrapping at 8: 1 becomes 5, and 6 becomes 10 - 8 = 2.
    EXPECT_EQ(lanes(0), (std::vector<int>{5, 2}));
    reset();
    press("Section", "Mirror Notes");
    // Mirroring flips a lane within its own half: 1 becomes 3 - 1 = 2, and 6, which is lane 2 of
    // the upper half, becomes 4 + (3 - 2) = 5.
    EXPECT_EQ(lanes(0), (std::vector<int>{2, 5}));
    reset();
    press("Section", "Duet Notes");
    // Duet keeps the originals and appends their swapped copies in the same order, so row 3 is the
    // copy of the "Hey!" note.
    EXPECT_EQ(lanes(0), (std::vector<int>{1, 6, 5, 2}));
    EXPECT_EQ(notesOf(0)->getDyn(3).length(), 4);  // no fifth element
    EXPECT_EQ(notesOf(0)->getDyn(3).at(3).asString(), "Hey!");
    press("Section", "Duet Notes");
    // Duet does not look for notes already in place: a second press copies all four rows and
    // leaves two notes on every lane used.
    EXPECT_EQ(lanes(0), (std::vector<int>{1, 6, 5, 2, 5, 2, 1, 6}));
    EXPECT_EQ(editor->curRenderedNotes->get_length(), 8);
}

TEST_F(ChartSectionTest, ClearTakesNotesEventsOrBothOfTheShownSection) {
    Dynamic song = blankChart(3, 100);
    open(song);
    auto fill = [&] {
        // Section 1 covers 2400 up to 4800. The events sit on its start, inside it and on its end,
        // to show that the start counts as part of the section and the end does not.
        section(1).set("sectionNotes", newDynArray({newDynArray({2400.0, 1, 0})}));
        song.set("events", newDynArray({event(2400, "start"), event(3000, "in"), event(4800, "next start")}));
    };
    editor->changeSection(1);
    fill();
    // The boxes start ticked, so this first click turns Notes off. Later clicks flip the state
    // left by the earlier ones, so their order matters.
    tick("Section", "Notes");  // only events
    press("Section", "Clear");
    EXPECT_EQ(notesOf(1)->length(), 1);
    EXPECT_EQ(eventTimes(), std::vector<double>{4800});
    fill();
    tick("Section", "Notes");
    tick("Section", "Events");  // only notes
    ASSERT_TRUE(editor->pasteNotesBox()->checked);
    ASSERT_FALSE(editor->pasteEventsBox()->checked);
    press("Section", "Clear");
    EXPECT_EQ(notesOf(1)->length(), 0);
    EXPECT_EQ(events()->length(), 3);
    tick("Section", "Events");
    fill();
    press("Section", "Clear");
    EXPECT_EQ(notesOf(1)->length(), 0);
    EXPECT_EQ(eventTimes(), std::vector<double>{4800});
}

TEST_F(ChartSectionTest, CopyAndPasteShiftByTheDistanceAndKeepTheBuffer) {
    Dynamic song = blankChart(7, 100);
    open(song);
    section(2).set("sectionNotes",
                   newDynArray({newDynArray({4800.0, 0, 0}), newDynArray({5100.0, 3, 300.0, "", "extra"})}));
    song.set("events", newDynArray({event(4950, "Hey!"), event(7200, "outside")}));
    // Nothing copied yet: paste does nothing.
    editor->changeSection(5);
    press("Section", "Paste Section");
    EXPECT_TRUE(notesOf(5)->length() == 0);

    editor->changeSection(2);
    press("Section", "Copy Section");
    // Two note rows plus the event at 4950. The event at 7200 lies on the end of section 2 and
    // belongs to the next one.
    ASSERT_EQ(editor->notesCopied->length(), 3);
    EXPECT_EQ(editor->notesCopied->at(0), notesOf(2)->getDyn(0));  // the rows themselves
    // Notes and events share one buffer; a lane of -1 marks an event row.
    EXPECT_EQ(editor->notesCopied->at(2).at(1).asInt(), -1);
    EXPECT_EQ(editor->sectionToCopy, 2);
    // An edit after the copy is pasted as edited; a deleted note is still pasted.
    notesOf(2)->getDyn(0).asArray()->setDyn(1, 2);
    notesOf(2)->removeAtDyn(1);

    editor->changeSection(5);
    press("Section", "Paste Section");
    // The shift is the distance from the copied section to the shown one: (5 - 2) * 2400 = 7200.
    EXPECT_EQ(times(5), (std::vector<double>{4800 + 7200, 5100 + 7200}));
    EXPECT_EQ(lanes(5), (std::vector<int>{2, 3}));
    // Unlike Duet, a paste keeps the fifth element.
    EXPECT_EQ(notesOf(5)->getDyn(1).at(4).asString(), "extra");
    EXPECT_EQ(eventTimes(), (std::vector<double>{4950, 7200, 4950 + 7200}));
    // The events are copies: changing the pasted one leaves the source.
    events()->getDyn(2).at(1).at(0).asArray()->setDyn(0, "Changed");
    EXPECT_EQ(events()->getDyn(0).at(1).at(0).at(0).asString(), "Hey!");
    // Pasted again elsewhere, and into the copied section itself (doubling it).
    editor->changeSection(6);
    press("Section", "Paste Section");
    EXPECT_EQ(notesOf(6)->length(), 2);
    editor->changeSection(2);
    press("Section", "Paste Section");
    // The distance is 0 here, so the pasted rows land on their old times: the remaining 4800 is
    // doubled, and the deleted 5100 comes back.
    EXPECT_EQ(times(2), (std::vector<double>{4800, 4800, 5100}));
    // Two events at the start plus one from each of the three pastes.
    EXPECT_EQ(events()->length(), 5);
}

TEST_F(ChartSectionTest, CopyLastSectionRepeatsAnEarlierSectionOnceWithoutAFifthElement) {
    Dynamic song = blankChart(4, 100);
    open(song);
    section(0).set("sectionNotes", newDynArray({newDynArray({300.0, 1, 0, "Hey!", "x"})}));
    song.set("events", newDynArray({event(600, "Hey!")}));
    // Value 1 on section 0: the target is section 1.
    press("Section", "Copy last section");
    // The note moves one section on: 300 + 2400 = 2700.
    EXPECT_EQ(times(1), std::vector<double>{2700});
    EXPECT_EQ(notesOf(1)->getDyn(0).length(), 4);
    EXPECT_EQ(eventTimes(), (std::vector<double>{600, 3000}));

    // Two back from section 3.
    editor->changeSection(3);
    editor->copyDistanceStepper()->set_value(2);
    press("Section", "Copy last section");
    // The source is section 3 - 2 = 1, which holds the copy made above; two sections of 4 beats
    // add 2 * 2400 = 4800.
    EXPECT_EQ(times(3), std::vector<double>{2700 + 4800});
    EXPECT_EQ(eventTimes(), (std::vector<double>{600, 3000, 3000 + 4800}));

    // A target of 0 beats shifts by nothing: each event of the window is
    // copied once, and the copy stops.
    section(3).set("sectionBeats", 0);
    editor->copyDistanceStepper()->set_value(1);
    events()->resizeDyn(0);
    events()->pushDyn(event(4900, "a"));
    events()->pushDyn(event(5000, "b"));
    editor->changeSection(3);
    press("Section", "Copy last section");
    EXPECT_EQ(eventTimes(), (std::vector<double>{4900, 5000, 4900, 5000}));
    // 0 does nothing; a distance past the chart copies no notes.
    editor->copyDistanceStepper()->set_value(0);
    press("Section", "Copy last section");
    EXPECT_EQ(events()->length(), 4);
    editor->copyDistanceStepper()->set_value(9);
    press("Section", "Copy last section");
    // The one note is the copy made from two sections back.
    EXPECT_EQ(notesOf(3)->length(), 1);
}

TEST_F(ChartSectionTest, TheToolsStartAfreshWithEveryEditorScreen) {
    Dynamic song = blankChart(2, 100);
    open(song);
    press("Section", "Copy Section");
    tick("Section", "Notes");
    editor->copyDistanceStepper()->set_value(5);
    // Opening the same chart again shows that the buffer, the boxes and the distance belong to the
    // screen and not to the song.
    open(song);
    EXPECT_FALSE(editor->notesCopied);
    EXPECT_TRUE(editor->pasteNotesBox()->checked);
    EXPECT_TRUE(editor->pasteEventsBox()->checked);
    EXPECT_EQ(editor->copyDistanceStepper()->value, 1);
}

}  // namespace
