// The chart and events files through the (scripted) save dialog, read back
// through the game's chart loader, and the autosave with "Load Autosave".
#include "ChartEditorFixture.h"

#include "Prompt.h"
#include "editors/EditorNotice.h"

#include "haxe/Json.h"
#include "StringTools.h"
#include "sys/io/File.h"

namespace {

class ChartOutputTest : public ChartEditorTest {
protected:
    // Saves through the dialog into dir/name and returns the written text.
    std::string saveAs(const std::string& button, const std::string& dir, const std::string& name) {
        std::string path = dir + "/" + name;
        dialogs->pick(path);
        press("Song", button);
        step(3);
        auto text = File::tryGetContent(path);
        return text ? *text : std::string();
    }
    Ref<Prompt> prompt() const { return Ref<Prompt>(dynamic_cast<Prompt*>(editor->subState.get())); }
    bool noticeShows(const std::string& part) const {
        Ref<FlxState> s = editor;
        for (const auto& m : s->members->items)
            if (auto* t = dynamic_cast<EditorNotice*>(m.get()); t && t->text.find(part) != std::string::npos)
                return true;
        return false;
    }
    // The same record, field by field, as the printer writes it.
    static std::string text(const Dynamic& v) { return Json::stringify(v); }
};

TEST_F(ChartOutputTest, AnEditedChartSavesAndLoadsBackAsEdited) {
    enterScratch();
    Dynamic song = chart("test");
    song.set("someToolField", "kept");
    open(song);
    // Edit with the mouse and the tools: a note, a sustain, an event, a section flag.
    editor->changeSection(1);
    clickGrid(4, 120);
    key(FlxKey::E);
    tick("Section", "Must hit section");
    clickGrid(0, 40);
    editor->addNote(1600.0 + 3000, -1);
    events()->insertDyn(0, newDynArray({9000.0, newDynArray({newDynArray({"Late", "a", "b"})})}));

    std::filesystem::create_directories("mods/data/test");
    std::string written = saveAs("Save", "mods/data/test", "test.json");
    ASSERT_FALSE(written.empty());
    ASSERT_EQ(dialogs->requests.size(), 1u);
    EXPECT_EQ(dialogs->requests[0].defaultName, "test.json");
    EXPECT_EQ(written, StringTools::trim(written));
    EXPECT_NE(written.find("\n\t\t\"song\": \"Test\""), std::string::npos);  // tab indented
    // The events went into time order, in the chart too.
    std::vector<double> times;
    for (int i = 0; i < events()->length(); ++i) times.push_back(events()->getDyn(i).at(0).asFloat());
    EXPECT_EQ(times, (std::vector<double>{1700, 4600, 9000}));

    // The game's loader reads back exactly what was edited.
    Dynamic loaded = Song::loadFromJson("test", "test");
    Dynamic edited = editor->_song;
    loaded.set("validScore", edited.get("validScore"));
    EXPECT_EQ(text(loaded), text(edited));
    EXPECT_EQ(loaded.get("someToolField").asString(), "kept");
    EXPECT_EQ(loaded.get("notes").at(1).get("sectionNotes").length(), 6);
    EXPECT_TRUE(loaded.get("notes").at(1).get("mustHitSection").asBool());  // false in the shipped chart
    EXPECT_TRUE(noticeShows("Saved test.json"));
}

TEST_F(ChartOutputTest, TheEventsFileHoldsOnlyTheEventsSorted) {
    enterScratch();
    Dynamic song = blankChart(3, 100, "My Song");
    open(song);
    std::string written = saveAs("Save Events", scratchDir("events"), "events.json");
    EXPECT_EQ(dialogs->requests.back().defaultName, "events.json");
    Dynamic root = Json::parse(written);
    ASSERT_TRUE(root.get("song").get("events").asArray());
    EXPECT_EQ(root.get("song").get("events").length(), 0);
    EXPECT_TRUE(root.get("song").get("notes").isNull());

    for (double t : {2000.0, 500.0, 1000.0})
        events()->pushDyn(newDynArray({t, newDynArray({newDynArray({"Hey!", "", ""})})}));
    written = saveAs("Save Events", scratchDir("events"), "events.json");
    root = Json::parse(written);
    EXPECT_EQ(root.get("song").get("events").at(0).at(0).asFloat(), 500);
    EXPECT_EQ(root.get("song").get("events").at(2).at(0).asFloat(), 2000);
    // Loaded the way the play state and "Load Events" read it.
    write("mods/data/my-song/events.json", written);
    Dynamic loaded = Song::loadFromJson("events", "my-song");
    EXPECT_EQ(text(loaded.get("events")), text(events()));

    // The chart of a song named My Song is proposed as my-song.json.
    saveAs("Save", scratchDir("events"), "x.json");
    EXPECT_EQ(dialogs->requests.back().defaultName, "my-song.json");
}

TEST_F(ChartOutputTest, AFailedSaveIsShownAndTracedAndACancelIsQuiet) {
    open(blankChart(2, 100));
    dialogs->fail("disk full");
    press("Song", "Save");
    step(3);
    EXPECT_TRUE(traced("Could not save the file: disk full"));
    EXPECT_TRUE(noticeShows("Could not save the file: disk full"));
    EXPECT_FALSE(editor->_file);
    traces.clear();
    dialogs->cancel();
    press("Song", "Save Events");
    step(3);
    EXPECT_FALSE(editor->_file);
    EXPECT_FALSE(traced("save"));
}

TEST_F(ChartOutputTest, TheAutosaveRestoresTheChartAfterAskingWhichSongItHolds) {
    Dynamic song = blankChart(3, 100, "Autosaved");
    open(song);
    // Nothing stored yet: the button does nothing.
    press("Song", "Load Autosave");
    EXPECT_FALSE(editor->subState);
    notesFrom(song, 1)->pushDyn(newDynArray({2500.0, 5, 0}));
    key(FlxKey::ESCAPE);  // writes the autosave on the way to the test play
    Dynamic saved = FlxG::save->data.get("autosave");
    ASSERT_TRUE(saved.isString());
    EXPECT_EQ(saved.str().find('\n'), std::string::npos);
    EXPECT_EQ(saved.str().find("\t"), std::string::npos);
    // The flush put it on disk.
    auto fresh = make<FlxSave>();
    ASSERT_TRUE(fresh->bind("jivvin", "marblefox77"));
    EXPECT_EQ(fresh->data.get("autosave").asString(), saved.str());

    // Another chart in the editor; the autosave brings the first one back.
    open(blankChart(2, 150, "Other"));
    press("Song", "Load Autosave");
    ASSERT_TRUE(prompt());
    EXPECT_NE(prompt()->theText.find("\"Autosaved\""), std::string::npos);
    step(2);
    skipWipes();
    click(prompt()->buttonAccept->x + 10, prompt()->buttonAccept->y + 10);
    step(3);
    auto* now = dynamic_cast<ChartingState*>(FlxG::state.get());
    ASSERT_TRUE(now);
    EXPECT_EQ(PlayState::SONG.get("song").asString(), "Autosaved");
    EXPECT_TRUE(PlayState::SONG.get("validScore").asBool());
    EXPECT_EQ(PlayState::SONG.get("notes").at(1).get("sectionNotes").length(), 1);
    EXPECT_EQ(now->_song, PlayState::SONG);

    // A corrupt autosave is reported and the chart stays.
    editor = Ref<ChartingState>(now);
    Dynamic before = editor->_song;
    FlxG::save->data.set("autosave", "{\"song\": {\"notes\": [");
    traces.clear();
    press("Song", "Load Autosave");
    EXPECT_FALSE(editor->subState);
    EXPECT_TRUE(traced("The autosave could not be loaded"));
    EXPECT_TRUE(noticeShows("The autosave could not be loaded"));
    EXPECT_EQ(PlayState::SONG, before);
    FlxG::save->data.set("autosave", "{\"song\": {\"song\": \"x\"}}");
    press("Song", "Load Autosave");
    EXPECT_FALSE(editor->subState);
    EXPECT_EQ(PlayState::SONG, before);

    // Ignoring warnings, the same box runs at once.
    FlxG::save->data.set("autosave", saved);
    editor->ignoreWarnings = true;
    skipWipes();
    press("Song", "Load Autosave");
    step(3);
    EXPECT_EQ(PlayState::SONG.get("song").asString(), "Autosaved");
}

TEST_F(ChartOutputTest, ReloadJsonAsksAndReadsTheChartFileAgain) {
    open(chart("test"));
    notesOf(1)->pushDyn(newDynArray({1700.0, 1, 0}));
    press("Song", "Reload JSON");
    ASSERT_TRUE(prompt());
    step(2);
    skipWipes();
    click(prompt()->buttonAccept->x + 10, prompt()->buttonAccept->y + 10);
    step(3);
    EXPECT_EQ(PlayState::SONG.get("notes").at(1).get("sectionNotes").length(), 5);
}

// As in the running game: the prompt's OK wipes out to a new editor on the
// new chart, which wipes in; nothing is skipped.
TEST_F(ChartOutputTest, ReloadJsonAndLoadAutosaveRebuildTheEditorThroughTheWipes) {
    auto wipesOn = [] {
        FlxTransitionableState::skipNextTransIn = false;
        FlxTransitionableState::skipNextTransOut = false;
    };
    auto current = [] { return Ref<ChartingState>(dynamic_cast<ChartingState*>(FlxG::state.get())); };
    // Clicks OK, then lets both wipes run out.
    auto accept = [&] {
        ASSERT_TRUE(prompt());
        step(2);
        click(prompt()->buttonAccept->x + 10, prompt()->buttonAccept->y + 10);
        step(120);
    };

    open(chart("test"));
    wipesOn();
    notesOf(1)->pushDyn(newDynArray({1700.0, 1, 0}));
    ChartingState* old = editor.get();
    press("Song", "Reload JSON");
    accept();
    Ref<ChartingState> now = current();
    ASSERT_TRUE(now);
    EXPECT_NE(now.get(), old);
    EXPECT_EQ(now->_song, PlayState::SONG);
    EXPECT_EQ(now->_song.get("notes").at(1).get("sectionNotes").length(), 5);
    EXPECT_FALSE(now->subState);
    editor = now;

    // The autosave of another chart of the song.
    FlxG::save->data.set("autosave", "{\"song\": " + Json::stringify(blankChart(3, 120, "Test")) + "}");
    old = editor.get();
    press("Song", "Load Autosave");
    accept();
    now = current();
    ASSERT_TRUE(now);
    EXPECT_NE(now.get(), old);
    EXPECT_EQ(now->_song, PlayState::SONG);
    EXPECT_EQ(now->_song.get("bpm").asFloat(), 120);
    EXPECT_EQ(now->_song.get("notes").length(), 3);
    EXPECT_FALSE(now->subState);
    editor = now;

    // Ignoring warnings: the prompt accepts from its create, through the wipes too.
    editor->ignoreWarnings = true;
    old = editor.get();
    press("Song", "Reload JSON");
    step(120);
    now = current();
    ASSERT_TRUE(now);
    EXPECT_NE(now.get(), old);
    EXPECT_EQ(now->_song, PlayState::SONG);
    EXPECT_EQ(now->_song.get("bpm").asFloat(), chart("test").get("bpm").asFloat());
    EXPECT_FALSE(now->subState);
    editor = now;

    // The rebuilt editor takes keys: D shows the next section.
    int sec = ChartingState::curSec;
    key(FlxKey::D);
    EXPECT_EQ(ChartingState::curSec, sec + 1);
}

}  // namespace
