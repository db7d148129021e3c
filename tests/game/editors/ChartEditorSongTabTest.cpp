// The Song tab: the character and stage lists, the drop-downs, skins, tempo
// and speed, the voice box, and the file and clearing buttons with their
// confirmation box.
#include "ChartEditorFixture.h"

#include "Prompt.h"
#include "editors/EditorNotice.h"

#include "flixel/ui/FlxButton.h"

namespace {

// Helpers for reaching what the Song tab leaves behind: entries in its lists, the confirmation box
// opened as a substate, and notices added to the state. Drop-downs and steppers are fetched by
// their position in the editor's two blocking lists, so the tests depend on the order in which
// those are filled.
class ChartSongTabTest : public ChartEditorTest {
protected:
    static int indexOf(const Array<std::string>& list, const std::string& name) {
        // Returns the first match, so comparing two results compares the order of the entries; -1
        // means the name is absent.
        for (int i = 0; i < list->length(); ++i)
            if (list->at(i) == name) return i;
        return -1;
    }
    // Picks an entry of a drop-down by its index, as a click in the open list does.
    static void pick(const Ref<FlxUIDropDownMenuCustom>& list, int index) {
        // A failed ASSERT leaves this helper only. The calling test goes on, and its next checks
        // fail as well.
        ASSERT_TRUE(list->callback);
        list->callback(std::to_string(index));
    }
    // The cast gives null when no substate is open or when it is of another type, so the result
    // can be tested directly.
    Ref<Prompt> prompt() const { return Ref<Prompt>(dynamic_cast<Prompt*>(editor->subState.get())); }
    bool noticeShows(const std::string& part) const {
        Ref<FlxState> s = editor;
        // Looks at the state's direct members only and matches any part of the text.
        for (const auto& m : s->members->items)
            if (auto* t = dynamic_cast<EditorNotice*>(m.get()); t && t->text.find(part) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(ChartSongTabTest, TheListsTakeTheListFilesThenTheFolders) {
    // Must come before the first write: the paths are relative, and the files have to land in the
    // scratch folder.
    enterScratch();
    write("mods/characters/zed.json", "{}");
    write("mods/characters/zed-dead.json", "{}");
    write("mods/characters/dad.json", "{}");
    write("mods/mymod/characters/mine.json", "{}");
    // Creates a directory whose own name ends in .json; the list must take files and pass over
    // this one.
    write("mods/mymod/characters/folder.json/x.json", "{}");
    write("mods/stages/arena.json", "{}");
    write("mods/data/characterList.txt", "");
    Paths::currentModDirectory = "mymod";
    open(blankChart(2));
    Array<std::string> chars = editor->characterList();
    EXPECT_GE(indexOf(chars, "zed"), 0);
    EXPECT_EQ(indexOf(chars, "zed-dead"), -1);
    // The -dead characters are left out when they come from a folder scan; further down, a list
    // file that names one still gets it in.
    EXPECT_EQ(indexOf(chars, "bf-dead"), -1);
    EXPECT_GE(indexOf(chars, "mine"), 0);
    EXPECT_EQ(indexOf(chars, "folder"), -1);
    // The mods folder supplies a dad as well, yet the name must appear once.
    int dads = 0;
    for (const auto& c : chars->items) dads += c == "dad";
    EXPECT_EQ(dads, 1);
    EXPECT_GE(indexOf(chars, "bf"), 0);
    Array<std::string> stages = editor->stageList();
    EXPECT_GE(indexOf(stages, "arena"), 0);
    EXPECT_GE(indexOf(stages, "stage"), 0);
    EXPECT_LT(indexOf(chars, "zed"), indexOf(chars, "bf"));  // the mods root comes first

    // A list file's lines come first, repeats kept for characters and dropped for stages.
    Paths::currentModDirectory = "";
    // This removes a single entry, not a tree: a link goes while its target stays. A real
    // directory takes its place, with the large folders linked back in. The data and characters
    // folders are not linked, so the writes below cannot reach the project's own assets.
    std::filesystem::remove("assets");
    std::filesystem::create_directories("assets");
    for (const char* dir : {"images", "sounds", "music", "songs", "fonts", "flixel", "shared"})
        std::filesystem::create_directory_symlink(projectRoot / "assets" / dir, std::filesystem::path("assets") / dir);
    write("assets/data/characterList.txt", "bf-dead\nzed\nzed\n");
    write("assets/data/stageList.txt", "hall\nhall\n");
    write("assets/characters/bf.json", "{\"healthicon\": \"bf\"}");
    open(blankChart(2));
    chars = editor->characterList();
    EXPECT_EQ(chars->at(0), "bf-dead");
    EXPECT_EQ(chars->at(1), "zed");
    EXPECT_EQ(chars->at(2), "zed");
    stages = editor->stageList();
    EXPECT_EQ(stages->at(0), "hall");
    // The two hall lines collapse into one at index 0, so the first stage found in a folder
    // follows at index 1.
    EXPECT_EQ(indexOf(stages, "arena"), 1);
}

TEST_F(ChartSongTabTest, PicksSkinsTempoAndSpeedWriteTheChart) {
    Dynamic song = blankChart(2, 100);
    open(song);
    Array<std::string> chars = editor->characterList();
    int pico = indexOf(chars, "pico");
    ASSERT_GE(pico, 0);
    // Positions 0 to 3 are boyfriend, girlfriend, opponent and stage.
    Ref<FlxUIDropDownMenuCustom> boyfriend = editor->blockPressWhileScrolling->at(0);
    Ref<FlxUIDropDownMenuCustom> girlfriend = editor->blockPressWhileScrolling->at(1);
    Ref<FlxUIDropDownMenuCustom> opponent = editor->blockPressWhileScrolling->at(2);
    EXPECT_EQ(editor->blockPressWhileScrolling->at(3), editor->stageDropDown);
    EXPECT_EQ(boyfriend->get_selectedLabel().asString(), "bf");
    EXPECT_EQ(opponent->get_selectedLabel().asString(), "dad");
    pick(boyfriend, pico);
    EXPECT_EQ(song.get("player1").asString(), "pico");
    EXPECT_EQ(editor->leftIcon->getCharacter(), "pico");  // must-hit: the player on the left
    // Picking the entry that is already chosen must leave the chart as it was.
    pick(boyfriend, pico);
    EXPECT_EQ(song.get("player1").asString(), "pico");
    pick(girlfriend, indexOf(chars, "gf-pixel"));
    EXPECT_EQ(song.get("gfVersion").asString(), "gf-pixel");
    // The girlfriend goes into gfVersion; player3 has to stay unset.
    EXPECT_TRUE(song.get("player3").isNull());
    pick(opponent, indexOf(chars, "spooky"));
    EXPECT_EQ(song.get("player2").asString(), "spooky");
    EXPECT_EQ(editor->rightIcon->getCharacter(), "spooky");
    pick(editor->stageDropDown, indexOf(editor->stageList(), "limo"));
    EXPECT_EQ(song.get("stage").asString(), "limo");
    pick(editor->stageDropDown, 9999);  // no such entry: nothing
    EXPECT_EQ(song.get("stage").asString(), "limo");

    // The note skin waits for "Change Notes"; the splash skin follows each key.
    clickWidget(editor->noteSkinInputText);
    type("NOTE_x");
    // The chart may have no arrowSkin yet, so the key is tested before its value is read.
    EXPECT_FALSE(song.has("arrowSkin") && song.get("arrowSkin").asString() == "NOTE_x");
    clickWidget(editor->noteSplashesInputText, 140, 4);
    type("Q");
    EXPECT_EQ(song.get("splashSkin").asString(), "Q");
    press("Song", "Change Notes");
    EXPECT_EQ(song.get("arrowSkin").asString(), "NOTE_x");
    editor->noteSkinInputText->set_text("");
    press("Song", "Change Notes");
    EXPECT_EQ(song.get("arrowSkin").asString(), "");

    // Tempo: the clock at once, the chart and its tempo map with it.
    Ref<FlxUINumericStepper> bpm = editor->blockPressWhileTypingOnStepper->at(0);
    Ref<FlxUINumericStepper> speed = editor->blockPressWhileTypingOnStepper->at(1);
    EXPECT_EQ(bpm->name, "song_bpm");
    EXPECT_EQ(bpm->value, 100);
    bpm->set_value(200);
    // The test passes the change on itself, in the form the interface uses: event name, sender and
    // new value.
    editor->getEvent("change_numeric_stepper", Dynamic(bpm), 200.0);
    EXPECT_EQ(Conductor::bpm, 200);
    EXPECT_EQ(editor->tempBpm, 200);
    EXPECT_EQ(song.get("bpm").asFloat(), 200);
    // A further frame must not put the old tempo back into the chart.
    step();
    EXPECT_EQ(song.get("bpm").asFloat(), 200);
    click(speed->button_plus->x + 2, speed->button_plus->y + 2);
    // Compared with a tolerance because steps of 0.1 have no exact binary form.
    EXPECT_NEAR(song.get("speed").asFloat(), 1.1, 1e-9);

    // The first click turns the box off, the second turns it on again.
    tick("Song", "Has voice track");
    EXPECT_FALSE(song.get("needsVoices").asBool());
    tick("Song", "Has voice track");
    EXPECT_TRUE(song.get("needsVoices").asBool());
}

TEST_F(ChartSongTabTest, ClearingAsksFirstUnlessWarningsAreIgnored) {
    Dynamic song = blankChart(3, 100);
    open(song);
    // The row goes straight into the chart's data; 2400 is the start of section 1 at 100 BPM.
    notesFrom(song, 1)->pushDyn(newDynArray({2400.0, 1, 0}));
    song.get("events").asArray()->pushDyn(newDynArray({100.0, newDynArray({newDynArray({"Hey!", "", ""})})}));
    press("Song", "Clear notes");
    ASSERT_TRUE(prompt());
    EXPECT_EQ(prompt()->theText, "This action will clear current progress.\n\nProceed?");
    // The box gets two frames before its button is clicked, and two more after the click to close.
    step(2);
    // CANCEL: nothing changes.
    click(prompt()->buttonNo->x + 10, prompt()->buttonNo->y + 10);
    step(2);
    EXPECT_FALSE(editor->subState);
    EXPECT_EQ(notesOf(1)->length(), 1);
    press("Song", "Clear notes");
    step(2);
    click(prompt()->buttonAccept->x + 10, prompt()->buttonAccept->y + 10);
    step(2);
    EXPECT_EQ(notesOf(1)->length(), 0);
    // Clearing empties the note lists but keeps the sections themselves, their flags and the
    // events.
    EXPECT_EQ(song.get("notes").length(), 3);
    EXPECT_EQ(events()->length(), 1);
    EXPECT_TRUE(section(1).get("mustHitSection").asBool());

    // Ignoring warnings: at once.
    tick("Charting", "Ignore Progress Warnings");
    ASSERT_TRUE(editor->ignoreWarnings);
    notesFrom(song, 1)->pushDyn(newDynArray({2400.0, 1, 0}));
    press("Song", "Clear events");
    // The frames give a box the chance to appear, so finding no substate afterwards means that
    // none was opened.
    step(2);
    EXPECT_FALSE(editor->subState);
    EXPECT_EQ(events()->length(), 0);
    // The counterpart of the check above: clearing events leaves the notes alone.
    EXPECT_EQ(notesOf(1)->length(), 1);
}

TEST_F(ChartSongTabTest, LoadEventsTakesTheSongsEventsFile) {
    enterScratch();
    open(blankChart(3, 100, "Test"));
    // An event that is not in the file, to tell replacing from merging: two events after loading
    // mean this one is gone.
    events()->pushDyn(newDynArray({5.0, newDynArray({newDynArray({"Old", "", ""})})}));
    // No events file: nothing.
    press("Song", "Load Events");
    EXPECT_EQ(events()->length(), 1);
    // The folder is the song name in lower case. The events are written out of time order on
    // purpose.
    write("mods/data/test/events.json",
          "{\"song\": {\"events\": [[900, [[\"Hey!\", \"BF\", \"\"]]], [100, [[\"Add Camera Zoom\", \"\", \"\"]]]]}}");
    editor->changeSection(1);
    press("Song", "Load Events");
    ASSERT_EQ(events()->length(), 2);
    // The file's order is kept, with 900 before 100; loading does not sort.
    EXPECT_EQ(events()->getDyn(0).at(0).asFloat(), 900);
    // The editor stays on the section that was shown before loading.
    EXPECT_EQ(ChartingState::curSec, 1);
    // A broken events file is reported and changes nothing.
    write("mods/data/test/events.json", "{\"song\": {\"events\": [[9");
    // Emptied first, so that a match below can only come from this press.
    traces.clear();
    press("Song", "Load Events");
    EXPECT_EQ(events()->length(), 2);
    EXPECT_TRUE(traced("Could not load the events"));
    EXPECT_TRUE(noticeShows("Could not load the events"));
}

TEST_F(ChartSongTabTest, ReloadAudioUsesTheNameInTheField) {
    open(blankChart(2, 100, "Nothing"));
    // A song without audio still has a music object, with a length of 0.
    EXPECT_EQ(FlxG::sound->music->get_length(), 0);
    editor->UI_songTitle->set_text("Test");
    press("Song", "Reload Audio");
    // The name typed in the field is turned to lower case before it is used.
    EXPECT_EQ(editor->currentSongName, "test");
    EXPECT_GT(FlxG::sound->music->get_length(), 15000);
    EXPECT_GT(editor->vocals->get_length(), 15000);
    // This reference keeps the old sound alive after the editor drops it, so its state can still
    // be read below.
    Ref<FlxSound> first = editor->vocals;
    press("Song", "Reload Audio");
    // The old voices are gone, not left playing.
    EXPECT_NE(editor->vocals, first);
    EXPECT_FALSE(first->get_playing());
    // Stopping is not enough: the old sound must also leave the global list, or repeated reloads
    // would pile up sounds there.
    EXPECT_FALSE(FlxG::sound->list->contains(first));
}

}  // namespace
