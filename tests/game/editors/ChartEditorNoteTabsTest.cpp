// The Note and Events tabs: the note-type and event tables with the mods'
// additions, the selected row's fields, the event item buttons, and the
// Charting tab's options kept in the main save.
#include "ChartEditorFixture.h"

#include "flixel/addons/ui/FlxUIButton.h"
#include "flixel/addons/ui/FlxUIText.h"
#include "flixel/text/FlxText.h"

namespace {

class ChartNoteTabsTest : public ChartEditorTest {
protected:
    static std::vector<std::string> labels(const Ref<FlxUIDropDownMenuCustom>& list) {
        std::vector<std::string> out;
        for (const auto& b : list->list->items) out.push_back(b && b->getLabel() ? b->getLabel()->text : "");
        return out;
    }
    void select(const Dynamic& row) {
        editor->curSelectedNote = row;
        editor->curEventSelected = 0;
        editor->changeEventSelected();
    }
    static DynArray items(std::initializer_list<const char*> names) {
        DynArray out = newDynArray();
        for (const char* n : names) out->push(newDynArray({n, std::string(n) + "1", std::string(n) + "2"}));
        return out;
    }
};

TEST_F(ChartNoteTabsTest, ModNoteTypesAndEventsJoinTheTables) {
    enterScratch();
    write("mods/mymod/custom_notetypes/Stun.lua", "");
    write("mods/custom_notetypes/Hey!.lua", "");    // a built-in name: once
    write("mods/custom_notetypes/readme.lua", "");  // a note type like any other
    write("mods/custom_notetypes/notes.txt", "");
    write("mods/custom_events/readme.txt", "not an event");
    write("mods/custom_events/Flash.txt", "Flashes the screen.\nValue 1: colour");
    write("mods/custom_events/Hey!.txt", "Another hey");
    write("mods/mymod/custom_events/Flash.txt", "a second Flash");
    Paths::currentModDirectory = "mymod";
    open(blankChart(2));
    std::vector<std::string> types = labels(editor->noteTypeDropDown);
    EXPECT_EQ(types, (std::vector<std::string>{"", "1. Alt Animation", "2. Hey!", "3. Hurt Note", "4. GF Sing",
                                               "5. No Animation", "6. readme", "7. Stun"}));
    EXPECT_EQ(editor->noteTypeIntMap->get(7), "Stun");
    EXPECT_EQ(editor->noteTypeMap->get("Stun"), 7);
    ASSERT_EQ(editor->eventStuff->length(), 18);
    EXPECT_EQ(editor->eventStuff->at(16)->at(0), "Flash");
    EXPECT_EQ(editor->eventStuff->at(16)->at(1), "Flashes the screen.\nValue 1: colour");
    EXPECT_EQ(editor->eventStuff->at(17)->at(0), "Hey!");
    EXPECT_EQ(editor->eventStuff->at(17)->at(1), "Another hey");
    EXPECT_EQ(labels(editor->eventDropDown).size(), 18u);
    EXPECT_EQ(editor->descText->text, "");
}

TEST_F(ChartNoteTabsTest, TheNoteTabShowsAndRetypesTheSelectedNote) {
    Dynamic song = blankChart(2, 100);
    open(song);
    // Step and maximum follow the tempo the tab was built at.
    EXPECT_EQ(editor->stepperSusLength->stepSize, 75);
    EXPECT_EQ(editor->stepperSusLength->max, 150 * 64);
    clickGrid(2, 0);
    Dynamic row = editor->curSelectedNote;
    // A type picked from the list retypes the selected note.
    editor->noteTypeDropDown->callback("3");
    EXPECT_EQ(row.at(3).asString(), "Hurt Note");
    EXPECT_EQ(editor->currentType, 3);
    editor->selectNote(editor->curRenderedNotes->memberAt(0));  // the same row stays selected
    EXPECT_EQ(editor->noteTypeDropDown->get_selectedLabel().asString(), "3. Hurt Note");
    // The sustain stepper writes the sustain.
    showTab("Note");
    click(editor->stepperSusLength->button_plus->x + 2, editor->stepperSusLength->button_plus->y + 2);
    EXPECT_EQ(row.at(2).asFloat(), 75);
    // The time field: the number it begins with, 0 otherwise.
    showTab("Note");
    clickWidget(editor->strumTimeInputText, 170, 4);
    type("5");
    EXPECT_EQ(row.at(0).asFloat(), 5);
    type("a");
    EXPECT_EQ(row.at(0).asFloat(), 5);
    editor->strumTimeInputText->set_text("12x");
    editor->getEvent("change_input_text", Dynamic(editor->strumTimeInputText), "12x");
    EXPECT_EQ(row.at(0).asFloat(), 12);
    editor->strumTimeInputText->set_text("");
    editor->getEvent("change_input_text", Dynamic(editor->strumTimeInputText), "");
    EXPECT_EQ(row.at(0).asFloat(), 0);
    editor->strumTimeInputText->set_hasFocus(false);

    // With an event selected the type list only sets the type of new notes,
    // and the sustain stepper goes back to 0.
    editor->addNote(300.0, -1);
    Dynamic event = editor->curSelectedNote;
    editor->noteTypeDropDown->callback("2");
    EXPECT_EQ(editor->currentType, 2);
    EXPECT_EQ(event.length(), 2);
    editor->stepperSusLength->set_value(75);
    editor->getEvent("change_numeric_stepper", Dynamic(editor->stepperSusLength), 75.0);
    EXPECT_EQ(editor->stepperSusLength->value, 0);
    EXPECT_EQ(event.length(), 2);
    editor->addNote(600.0, 1);
    EXPECT_EQ(editor->curSelectedNote.at(3).asString(), "Hey!");
}

TEST_F(ChartNoteTabsTest, TheEventsTabStepsAddsAndRemovesItems) {
    Dynamic song = blankChart(2, 100);
    open(song);
    showTab("Events");
    // "<" and ">" with nothing selected: none.
    press("Events", "<");
    EXPECT_EQ(editor->selectedEventText->text, "Selected Event: None");

    DynArray three = newDynArray({100.0, items({"Hey!", "Set GF Speed", "Philly Glow"})});
    events()->pushDyn(three);
    select(three);
    EXPECT_EQ(editor->selectedEventText->text, "Selected Event: 1 / 3");
    EXPECT_EQ(editor->value1InputText->text, "Hey!1");
    EXPECT_EQ(editor->eventDropDown->get_selectedLabel().asString(), "Hey!");
    EXPECT_NE(editor->descText->text.find("Bopeebo"), std::string::npos);
    press("Events", "<");
    EXPECT_EQ(editor->selectedEventText->text, "Selected Event: 3 / 3");
    press("Events", ">");
    EXPECT_EQ(editor->selectedEventText->text, "Selected Event: 1 / 3");
    press("Events", "<");
    // The value fields and the event list write the shown item.
    clickWidget(editor->value2InputText, 90, 4);
    type("!");
    EXPECT_EQ(three->at(1).at(2).at(2).asString(), "Philly Glow2!");
    editor->value2InputText->set_hasFocus(false);
    editor->eventDropDown->callback("5");
    EXPECT_EQ(three->at(1).at(2).at(0).asString(), "Kill Henchmen");
    EXPECT_EQ(editor->descText->text, editor->eventStuff->at(5)->at(1));
    // "-" on the last of three leaves the second shown as 2 of 2.
    press("Events", "-");
    EXPECT_EQ(three->at(1).length(), 2);
    EXPECT_EQ(editor->selectedEventText->text, "Selected Event: 2 / 2");
    // "+" adds an empty item and shows it.
    DynArray one = newDynArray({700.0, items({"Hey!"})});
    events()->pushDyn(one);
    select(one);
    press("Events", "+");
    ASSERT_EQ(one->at(1).length(), 2);
    EXPECT_EQ(one->at(1).at(1).at(0).asString(), "");
    EXPECT_EQ(editor->selectedEventText->text, "Selected Event: 2 / 2");
    // "-" on an event of one item removes the whole event.
    press("Events", "-");
    press("Events", "-");
    EXPECT_EQ(events()->indexOfDyn(one), -1);
    EXPECT_TRUE(editor->curSelectedNote.isNull());
    EXPECT_EQ(editor->selectedEventText->text, "Selected Event: None");
    // With a note selected, "+" and "-" do nothing.
    editor->addNote(0.0, 2);
    press("Events", "+");
    press("Events", "-");
    EXPECT_EQ(events()->length(), 1);
}

TEST_F(ChartNoteTabsTest, ChartingOptionsAreKeptInTheSaveAtOnce) {
    FlxG::save->data.set("chart_waveformInst", true);
    FlxG::save->data.set("chart_waveformVoices", true);
    FlxG::save->data.set("mouseScrollingQuant", true);
    open(blankChart(3, 100));
    // Both waveform keys true by hand: both boxes show it.
    EXPECT_TRUE(editor->waveformUseInstrumental->checked);
    EXPECT_TRUE(editor->waveformUseVoices->checked);
    // Absent keys are written false.
    for (const char* k : {"chart_vortex", "ignoreWarnings", "chart_playSoundBf", "chart_playSoundDad",
                          "chart_metronome", "chart_noAutoScroll"})
        EXPECT_TRUE(FlxG::save->data.get(k).isBool()) << k;
    EXPECT_TRUE(editor->mouseQuant);
    // The wheel snaps from the start: one snap back from beat 2.
    FlxG::sound->music->set_time(1200);
    step();
    InputInjector::mouseWheel(1);
    step();
    EXPECT_NEAR(FlxG::sound->music->get_time(), 1200 - 150, 0.5);

    tick("Charting", "Waveform for Voices");
    EXPECT_FALSE(editor->waveformUseVoices->checked);
    EXPECT_FALSE(editor->waveformUseInstrumental->checked);
    EXPECT_FALSE(FlxG::save->data.get("chart_waveformInst").asBool());
    EXPECT_FALSE(FlxG::save->data.get("chart_waveformVoices").asBool());
    tick("Charting", "Waveform for Instrumental");
    tick("Charting", "Waveform for Voices");
    EXPECT_FALSE(FlxG::save->data.get("chart_waveformInst").asBool());
    EXPECT_TRUE(FlxG::save->data.get("chart_waveformVoices").asBool());
    tick("Charting", "Vortex Editor (BETA)");
    EXPECT_TRUE(ChartingState::vortex);
    EXPECT_EQ(editor->gridLayer->get_length(), 8);  // with the three beat lines
    tick("Charting", "Disable Autoscroll (Not Recommended)");
    tick("Charting", "Play Sound (Opponent notes)");
    tick("Charting", "Mouse Scrolling Quantization");
    EXPECT_FALSE(editor->mouseQuant);

    // Each toggle reached the disk: a fresh read of the save file sees them.
    auto fresh = make<FlxSave>();
    ASSERT_TRUE(fresh->bind("jivvin", "marblefox77"));
    EXPECT_TRUE(fresh->data.get("chart_vortex").asBool());
    EXPECT_TRUE(fresh->data.get("chart_noAutoScroll").asBool());
    EXPECT_TRUE(fresh->data.get("chart_playSoundDad").asBool());
    EXPECT_FALSE(fresh->data.get("chart_playSoundBf").asBool());
    EXPECT_FALSE(fresh->data.get("mouseScrollingQuant").asBool());
    EXPECT_TRUE(fresh->data.get("chart_waveformVoices").asBool());
    // Autoscroll off: the strum line may leave the section.
    FlxG::sound->music->set_time(3000);
    step(2);
    EXPECT_EQ(ChartingState::curSec, 0);
}

TEST_F(ChartNoteTabsTest, MuteAndVolumeControlsSetTheTracks) {
    open(chart("test"));
    Ref<FlxSound> music = FlxG::sound->music;
    EXPECT_NEAR(editor->instVolume->value, 0.6, 1e-9);
    showTab("Charting");
    click(editor->instVolume->button_minus->x + 2, editor->instVolume->button_minus->y + 2);
    click(editor->instVolume->button_minus->x + 2, editor->instVolume->button_minus->y + 2);
    click(editor->instVolume->button_minus->x + 2, editor->instVolume->button_minus->y + 2);
    EXPECT_NEAR(music->volume, 0.3, 1e-9);
    tick("Charting", "Mute Instrumental (in editor)");
    EXPECT_EQ(music->volume, 0);
    tick("Charting", "Mute Instrumental (in editor)");
    EXPECT_EQ(music->volume, 1);
    EXPECT_NEAR(editor->instVolume->value, 0.3, 1e-9);
    click(editor->voicesVolume->button_minus->x + 2, editor->voicesVolume->button_minus->y + 2);
    EXPECT_NEAR(editor->vocals->volume, 0.9, 1e-9);
    tick("Charting", "Mute Vocals (in editor)");
    EXPECT_EQ(editor->vocals->volume, 0);
    // Reloading the audio keeps the muted instrumental silent.
    tick("Charting", "Mute Instrumental (in editor)");
    press("Song", "Reload Audio");
    EXPECT_EQ(FlxG::sound->music->volume, 0);
}

}  // namespace
