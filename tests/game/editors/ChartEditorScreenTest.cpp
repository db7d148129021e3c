// The chart editor as it opens: its members and tables, the chart it edits,
// the section it resumes at, the two tracks, reloading the chart, the icons,
// and the ways in from the play state and freeplay.
#include "ChartEditorFixture.h"

#include "FreeplayState.h"
#include "HealthIcon.h"
#include "editors/ChartingRules.h"
#include "play/NoteTypes.h"

#include "core/ClassInfo.h"
#include "flixel/text/FlxText.h"

namespace {

// The editor is only constructed here, never opened, so what is checked is the state before create
// has run. That is why the chart and the tab box are still null at the end.
TEST_F(ChartEditorTest, ANewEditorHoldsItsDefaultsAndTables) {
    auto e = make<ChartingState>();
    EXPECT_EQ(e->curZoom, 2);
    // curZoom and curQuant are positions in their lists, not values: position 2 of zoomList is the
    // factor 1. Inserting an entry ahead of the default would change the opening zoom or snap
    // without touching the index.
    EXPECT_EQ(e->zoomList->at(e->curZoom), 1);
    EXPECT_EQ(e->quantizations->at(ChartingState::curQuant), ChartingState::quantization);
    EXPECT_EQ(e->quantizations->items, (std::vector<int>{4, 8, 12, 16, 20, 24, 32, 48, 64, 96, 192}));
    EXPECT_EQ(e->zoomList->items, (std::vector<double>{0.25, 0.5, 1, 2, 3, 4, 6, 8, 12, 16, 24}));
    // Sixteen built-in events, 0 to 15. Events from mod folders are appended behind them, so the
    // first of those lands at 16.
    ASSERT_EQ(e->eventStuff->length(), 16);
    EXPECT_EQ(e->eventStuff->at(0)->at(0), "");
    EXPECT_EQ(e->eventStuff->at(0)->at(1), "Nothing. Yep, that's right.");
    EXPECT_EQ(e->eventStuff->at(2)->at(0), "Hey!");
    EXPECT_NE(e->eventStuff->at(2)->at(1).find("\"Hey!\""), std::string::npos);
    EXPECT_EQ(e->eventStuff->at(15)->at(0), "Set Property");
    EXPECT_EQ(NoteTypes::list->at(0), "");
    EXPECT_EQ(NoteTypes::list->at(2), "Hey!");
    EXPECT_EQ(e->CAM_OFFSET, 360);
    EXPECT_EQ(e->curSong, "Test");
    EXPECT_TRUE(e->waveformPrinted);
    // Four one-element lists holding 0.
    for (int side = 0; side < 2; ++side)
        for (int which = 0; which < 2; ++which)
            EXPECT_EQ(e->wavData->at(side)->at(which)->items, std::vector<double>{0});
    // Both calls must cope with an empty history and no chart, and must leave the undo list empty.
    e->undo();
    e->redo();
    EXPECT_EQ(e->undos->length(), 0);
    EXPECT_TRUE(e->_song.isNull());
    EXPECT_FALSE(e->UI_box);
}

// Reads and writes go through a Dynamic that wraps the same object, so a value set by name must
// show up in the typed member, and an unknown name must be looked up in the base class.
TEST_F(ChartEditorTest, MembersStaticsAndOperationsAreReachableByName) {
    auto e = make<ChartingState>();
    Dynamic d(e);
    const ClassInfo& cls = ChartingState::staticClass();
    EXPECT_EQ(cls.path(), "editors.ChartingState");
    for (const char* name : {"noteTypeIntMap", "eventStuff", "_file", "UI_box", "curRenderedNotes", "wavData",
                             "curSelectedNote", "blockPressWhileScrolling", "lastSecBeatsNext", "waveformPrinted"})
        EXPECT_TRUE(d.has(name)) << name;
    EXPECT_EQ(d.get("curZoom").asInt(), 2);
    d.set("curZoom", 4);
    EXPECT_EQ(e->curZoom, 4);
    // An object of another class stores null.
    d.set("bpmTxt", Dynamic(make<FlxSprite>()));
    // bpmTxt is a typed reference, so a sprite stored by name cannot be kept in it. The member
    // ends up null, and the write does not throw.
    EXPECT_FALSE(e->bpmTxt);
    EXPECT_EQ(cls.getStatic("lastSection").asInt(), 0);
    EXPECT_EQ(cls.getStatic("goToPlayState").asBool(), false);
    EXPECT_EQ(cls.getStatic("GRID_SIZE").asInt(), 40);
    for (const char* name : {"create", "update", "getEvent", "addNote", "changeSection", "sectionStartTime",
                             "getYfromStrum", "waveformData", "sortByTime", "updateZoom", "setupNoteData"})
        EXPECT_TRUE(d.get(name).isFunction()) << name;
    // Anything else falls through to the screen base.
    EXPECT_TRUE(d.has("curStep"));
}

// A null chart makes the editor build its own and publish it as PlayState::SONG. The difficulty
// list is set to three names first, so the check below can see the editor replace it.
TEST_F(ChartEditorTest, WithNoChartItOpensTheDefaultChartAndDoesNotGrowItOnReturn) {
    CoolUtil::difficulties = newArray<std::string>({"Easy", "Normal", "Hard"});
    open(Dynamic());
    ASSERT_TRUE(editor);
    Dynamic song = PlayState::SONG;
    EXPECT_EQ(song, editor->_song);
    EXPECT_EQ(song.get("song").asString(), "Test");
    EXPECT_EQ(song.get("bpm").asFloat(), 150);
    EXPECT_EQ(song.get("player1").asString(), "bf");
    EXPECT_EQ(song.get("player2").asString(), "dad");
    EXPECT_EQ(song.get("splashSkin").asString(), "noteSplashes");
    EXPECT_FALSE(song.get("validScore").asBool());
    EXPECT_EQ(CoolUtil::difficulties->items, CoolUtil::defaultDifficulties->items);
    // Equal contents but a different array: the editor takes a copy, so later changes to the
    // current list cannot alter the defaults.
    EXPECT_NE(CoolUtil::difficulties, CoolUtil::defaultDifficulties);
    // One empty section to write into; coming back adds none.
    EXPECT_EQ(song.get("notes").length(), 1);
    // The chart from the first opening goes in again. Its only section is still empty, so there is
    // already room to write and no second one is appended.
    open(song);
    EXPECT_EQ(song.get("notes").length(), 1);
    Dynamic sec = section(0);
    EXPECT_EQ(sec.get("sectionBeats").asFloat(), 4);
    EXPECT_EQ(sec.get("bpm").asFloat(), 150);
    EXPECT_FALSE(sec.get("changeBPM").asBool());
    EXPECT_TRUE(sec.get("mustHitSection").asBool());
}

// The remembered section is used only when lastSong matches the chart's song path; any other song
// starts at 0. Opening also stores the new path, which the next opening will compare against.
TEST_F(ChartEditorTest, ItResumesAtTheLastSectionOfTheSameSongAndStartsOtherSongsAtZero) {
    struct Case {
        const char* lastSong;
        bool lastHasNotes;
        int shown;
        int sections;
    };
    // Section 10 is past the end of five sections, so it is clamped to 4. In the third case the
    // last section holds a note, so an empty sixth is appended, yet the editor still shows 4: the
    // clamp goes by the sections the chart came with.
    for (const Case& c : {Case{"test", false, 4, 5}, Case{"other", false, 0, 5}, Case{"test", true, 4, 6}}) {
        Dynamic song = blankChart(5);
        if (c.lastHasNotes) notesFrom(song, 4)->pushDyn(newDynArray({1000.0, 1, 0}));
        ChartingState::curSec = 10;
        ChartingState::lastSong = c.lastSong;
        open(song);
        EXPECT_EQ(ChartingState::curSec, c.shown) << c.lastSong;
        EXPECT_EQ(song.get("notes").length(), c.sections) << c.lastSong;
        EXPECT_EQ(ChartingState::lastSong, "test");
    }
}

// With no sections there is nothing to clamp to, so one has to be created before the grid is
// built. The remembered 3 then falls to 0.
TEST_F(ChartEditorTest, AChartWithoutSectionsStartsOnANewSectionZero) {
    Dynamic song = blankChart(0);
    ChartingState::curSec = 3;
    ChartingState::lastSong = "test";
    open(song);
    ASSERT_EQ(song.get("notes").length(), 1);
    EXPECT_EQ(ChartingState::curSec, 0);
    EXPECT_TRUE(editor->gridBG);
    // Four beats of four steps make 16 rows, and 16 rows of 40 px make 640 at zoom 1.
    EXPECT_EQ(editor->gridBG->height, 640);
}

TEST_F(ChartEditorTest, TheSongNameNamesItsTracksAsASongPath) {
    open(blankChart(2, 150, "My Song!"));
    // The path is the title in lower case, with the space turned into a hyphen and the exclamation
    // mark dropped.
    EXPECT_EQ(editor->currentSongName, "my-song");
    // No such tracks: an empty instrumental and an empty vocal track, nothing reported.
    ASSERT_TRUE(editor->vocals);
    EXPECT_EQ(editor->vocals->get_length(), 0);
    open(chart("test"));
    EXPECT_EQ(editor->currentSongName, "test");
    EXPECT_GT(FlxG::sound->music->get_length(), 15000);
    EXPECT_GT(editor->vocals->get_length(), 15000);
    // Opening loads the instrumental but leaves it stopped, at the editor's own volume of 0.6.
    EXPECT_FALSE(FlxG::sound->music->get_playing());
    EXPECT_NEAR(FlxG::sound->music->volume, 0.6, 1e-9);
}

TEST_F(ChartEditorTest, ReloadingTheChartUsesTheDifficultyAndKeepsTheChartWhenTheFileIsBad) {
    CoolUtil::difficulties = newArray<std::string>({"Easy", "Normal", "Hard"});
    struct Case {
        int difficulty;
        const char* file;
    };
    // Difficulty 0 must read the easy file. Index 2 and index 7, which lies outside the list of
    // three, must both end at the chart without a suffix.
    for (const Case& c : {Case{2, ""}, Case{0, "-easy"}, Case{7, ""}}) {
        PlayState::storyDifficulty = c.difficulty;
        open(chart("test"));
        Dynamic before = editor->_song;
        // The old address is only compared, never followed. The fixture's editor keeps its
        // reference until the comparison is done, so the new state cannot be sitting at the same
        // address.
        ChartingState* old = editor.get();
        // Loading switches to a new editor. With the wipes left on, two steps would not be enough
        // to reach it.
        skipWipes();
        editor->loadJson("Test");
        step(2);
        Ref<ChartingState> now(dynamic_cast<ChartingState*>(FlxG::state.get()));
        ASSERT_TRUE(now);
        EXPECT_NE(now.get(), old) << c.file;
        Dynamic expected = chart("test", c.file);
        EXPECT_EQ(PlayState::SONG.get("notes").at(1).get("sectionNotes").length(),
                  expected.get("notes").at(1).get("sectionNotes").length())
            << c.file;
        // Even when the same file is read again, the result must be a new record and not the one
        // that was being edited.
        EXPECT_NE(PlayState::SONG, before);
        editor = now;
    }
    // A chart file that is missing: reported on screen, the chart stays.
    PlayState::storyDifficulty = 2;
    open(chart("test"));
    Dynamic before = editor->_song;
    traces.clear();
    editor->loadJson("No Such Song");
    step(2);
    // On a failed load neither the state nor the chart may be replaced, so unsaved edits survive a
    // mistyped song name.
    EXPECT_EQ(FlxG::state, Ref<FlxState>(editor));
    EXPECT_EQ(PlayState::SONG, before);
    EXPECT_TRUE(traced("Could not load the chart"));
}

// Three character files cover the cases: one that names an icon, one that parses but names none,
// and one that is not valid JSON. The scratch directory has to be entered before they are written,
// as their paths are relative.
TEST_F(ChartEditorTest, IconsFollowTheSectionAndTheCharacterFiles) {
    enterScratch();
    write("mods/characters/noicon.json", "{\"image\": \"characters/BOYFRIEND\"}");
    write("mods/characters/broken.json", "{not json");
    write("mods/characters/picoish.json", "{\"healthicon\": \"pico\"}");
    open(blankChart(3));
    EXPECT_EQ(editor->loadHealthIconFromCharacter("picoish"), "pico");
    EXPECT_EQ(editor->loadHealthIconFromCharacter("dad"), "dad");
    // No file anywhere: the default character's icon.
    EXPECT_EQ(editor->loadHealthIconFromCharacter("nobody"), "bf");
    EXPECT_EQ(editor->loadHealthIconFromCharacter("../../etc/passwd"), "bf");
    // A file without an icon, or one that does not parse: the character's name.
    EXPECT_EQ(editor->loadHealthIconFromCharacter("noicon"), "noicon");
    EXPECT_EQ(editor->loadHealthIconFromCharacter("broken"), "broken");

    // The left icon belongs to the side that must hit. With the flag true that is player1, shown
    // through its file's icon as pico; with it false the two swap. gfSection then replaces only
    // the left icon, and the right one stays dad.
    editor->_song.set("player1", "picoish");
    section(0).set("mustHitSection", true);
    // The flags are set straight on the chart record, so updateHeads is called after each change
    // to read them again.
    editor->updateHeads();
    EXPECT_EQ(editor->leftIcon->getCharacter(), "pico");
    EXPECT_EQ(editor->rightIcon->getCharacter(), "dad");
    section(0).set("mustHitSection", false);
    editor->updateHeads();
    EXPECT_EQ(editor->leftIcon->getCharacter(), "dad");
    EXPECT_EQ(editor->rightIcon->getCharacter(), "pico");
    section(0).set("mustHitSection", true);
    section(0).set("gfSection", true);
    editor->updateHeads();
    EXPECT_EQ(editor->leftIcon->getCharacter(), "gf");
    EXPECT_EQ(editor->rightIcon->getCharacter(), "dad");
}

TEST_F(ChartEditorTest, TheEndOfTheInstrumentalGoesBackToSectionZeroWithBothTracks) {
    open(chart("test"));
    editor->changeSection(8);
    EXPECT_EQ(ChartingState::curSec, 8);
    Ref<FlxSound> music = FlxG::sound->music;
    // Playback starts 60 ms before the end. Twenty frames at 60 per second last about 333 ms, so
    // the track wraps and is then roughly 270 ms into the song, under the 400 checked below.
    music->set_time(music->get_length() - 60);
    key(FlxKey::SPACE);
    ASSERT_TRUE(music->get_playing());
    step(20);
    EXPECT_EQ(ChartingState::curSec, 0);
    EXPECT_TRUE(music->get_playing());
    EXPECT_LT(music->get_time(), 400);
    EXPECT_TRUE(editor->vocals->get_playing());
    // The vocals must restart together with the instrumental; the 50 ms leave room for the two
    // tracks being started and read separately.
    EXPECT_LT(std::abs(editor->vocals->get_time() - music->get_time()), 50);
}

// Without a playable instrumental the song position is the editor's own,
// moved by the keys and by playback on the frame clock.
TEST_F(ChartEditorTest, WithoutAnInstrumentalTheEditorRunsOnTheFrameClock) {
    open(blankChart(4, 100, "No Such Song"));
    // The music object exists even without a file, so it is the zero length, not a null, that
    // tells the missing instrumental apart.
    EXPECT_EQ(FlxG::sound->music->get_length(), 0);
    EXPECT_TRUE(traced("No playable instrumental for no-such-song; the editor runs on the frame clock"));
    step();
    EXPECT_NE(editor->bpmTxt->text.find("\n\nNo instrumental"), std::string::npos);
    // D shows section 1 and stays there.
    key(FlxKey::D);
    step(5);
    EXPECT_EQ(ChartingState::curSec, 1);
    // At 100 BPM a beat lasts 600 ms and a section of four beats 2400 ms, so section 1 starts at
    // 2400. Five idle frames must not pull the position back.
    EXPECT_DOUBLE_EQ(Conductor::songPosition, 2400);
    // S moves the position on.
    InputInjector::keyDown(FlxKey::S);
    // S is held rather than tapped, since the position moves on with each frame the key is down.
    // The step after the release lets the editor see it before the position is read.
    step(6);
    InputInjector::keyUp(FlxKey::S);
    step();
    EXPECT_GT(Conductor::songPosition, 2400 + 50);
    // Space plays on the frame clock, across the section's end; Space again stops.
    double before = Conductor::songPosition;
    key(FlxKey::SPACE);
    step(148);
    // The frame of the key press counts too: 1 + 148 frames at 1000 / 60 ms are about 2483 ms.
    // Starting beyond 2450, that passes 4800, the start of section 2.
    EXPECT_NEAR(Conductor::songPosition - before, 149 * 1000.0 / 60, 20);
    EXPECT_EQ(ChartingState::curSec, 2);
    key(FlxKey::SPACE);
    double stopped = Conductor::songPosition;
    step(10);
    EXPECT_DOUBLE_EQ(Conductor::songPosition, stopped);
    // Down moves by the snap; R goes back to the section's start.
    key(FlxKey::R);
    EXPECT_DOUBLE_EQ(Conductor::songPosition, 4800);
    key(FlxKey::DOWN);
    // The default snap is a 16th, a quarter of the 600 ms beat, so one press moves 150 ms.
    EXPECT_DOUBLE_EQ(Conductor::songPosition, 4800 + 150);
    // In vortex mode Down glides to the next snap.
    ChartingState::vortex = true;
    key(FlxKey::DOWN);
    // The glide spreads over several frames, so the position is read only once it has had time to
    // settle on 5100.
    step(10);
    EXPECT_NEAR(Conductor::songPosition, 4800 + 300, 1e-6);
    // vortex is static and would outlive this editor, so it is put back before the next one opens.
    ChartingState::vortex = false;

    // A mistyped name before "Reload Audio", then the right one.
    open(chart("test"));
    EXPECT_EQ(editor->bpmTxt->text.find("No instrumental"), std::string::npos);
    // Setting the text alone loads nothing; reloadAudio reads the title field and looks for tracks
    // under that name.
    editor->UI_songTitle->set_text("Tset");
    editor->reloadAudio();
    key(FlxKey::D);
    step(5);
    // The song before had another path, so this chart opened at section 0 and one press of D
    // reaches 1, even with the instrumental now gone.
    EXPECT_EQ(ChartingState::curSec, 1);
    EXPECT_NE(editor->bpmTxt->text.find("No instrumental"), std::string::npos);
    editor->UI_songTitle->set_text("Test");
    editor->reloadAudio();
    step();
    EXPECT_GT(FlxG::sound->music->get_length(), 15000);
    EXPECT_EQ(editor->bpmTxt->text.find("No instrumental"), std::string::npos);
    key(FlxKey::D);
    EXPECT_EQ(ChartingState::curSec, 2);
    // With a track loaded again, the song position and the track's time have to agree instead of
    // the position running on its own.
    EXPECT_DOUBLE_EQ(FlxG::sound->music->get_time(), Conductor::songPosition);
}

TEST_F(ChartEditorTest, ThePlayStateChartKeyOpensTheEditorAndTheSongEndComesBack) {
    // The chart has to be in place before the game creates its first state, because the play state
    // starts from PlayState::SONG.
    PlayState::SONG = chart("test");
    FlxG::game = make<FlxGame>(1280, 720, [] { return Ref<FlxState>(make<PlayState>()); });
    step(2);
    auto* play = dynamic_cast<PlayState*>(FlxG::state.get());
    ASSERT_TRUE(play);
    // The wipes are skipped anew before each of the three state switches, so that a few steps are
    // enough for the next state to be current.
    skipWipes();
    play->openChartEditor();
    EXPECT_TRUE(PlayState::chartingMode);
    step(3);
    ASSERT_TRUE(dynamic_cast<ChartingState*>(FlxG::state.get()));
    // Enter plays the chart; in charting mode the song end opens the editor again.
    skipWipes();
    key(FlxKey::ENTER);
    step(3);
    auto* again = dynamic_cast<PlayState*>(FlxG::state.get());
    ASSERT_TRUE(again);
    skipWipes();
    // The end of the song is called directly instead of playing the chart through. chartingMode,
    // set when the editor was opened, is what sends it back to the editor.
    again->endSong();
    step(3);
    EXPECT_TRUE(dynamic_cast<ChartingState*>(FlxG::state.get()));
}

}  // namespace

namespace {

// Opening converts the rows in place, so the array fetched before the opening shows the results
// afterwards.
TEST_F(ChartEditorTest, OlderChartsKeepTheirIndexedNoteTypesAndFifthElements) {
    Dynamic song = blankChart(2, 100);
    ArrayBase* rows = notesFrom(song, 0);
    rows->pushDyn(newDynArray({0.0, 1, 0, 3}));             // an index: "Hurt Note"
    rows->pushDyn(newDynArray({150.0, 2, 0, 99}));          // no such index: no type
    rows->pushDyn(newDynArray({300.0, 3, 0, "", "keep"}));  // an empty type before a fifth element
    open(song);
    EXPECT_EQ(rows->getDyn(0).at(3).asString(), "Hurt Note");
    // Index 99 names no type, so the fourth element is removed and the row is left with time, lane
    // and sustain.
    EXPECT_EQ(rows->getDyn(1).length(), 3);
    // Here the empty type has to stay, because removing it would move the fifth element into the
    // type's place.
    ASSERT_EQ(rows->getDyn(2).length(), 5);
    EXPECT_EQ(rows->getDyn(2).at(4).asString(), "keep");
    EXPECT_EQ(rows->getDyn(2).at(3).asString(), "");
}

TEST_F(ChartEditorTest, TheInformationTextAndTheHelpLines) {
    // Times are given in milliseconds and shown in seconds. Decimals are cut off, not rounded:
    // beat 2.34567 shows as 2.34, where rounding would give 2.35. The snap always gets "th", hence
    // 192th.
    EXPECT_EQ(chartrules::infoText(1234.5, 15400, 2, 2.34567, 9, 16),
              "1.23 / 15.4\nSection: 2\n\nBeat: 2.34\n\nStep: 9\n\nBeat Snap: 16th");
    EXPECT_EQ(chartrules::infoText(0, 0, 0, 0, 0, 192), "0 / 0\nSection: 0\n\nBeat: 0\n\nStep: 0\n\nBeat Snap: 192th");
    open(chart("test"));
    step();
    EXPECT_EQ(editor->bpmTxt->text, "0 / 15.4\nSection: 0\n\nBeat: 0\n\nStep: 0\n\nBeat Snap: 16th");
    EXPECT_EQ(editor->text, ChartingState::HELP_TEXT);
    // 23 lines, 12 px apart, under the tab menu.
    std::vector<Ref<FlxText>> lines;
    // The help lines are found by their container: every text inside a text group among the
    // editor's direct members is collected. Adding another such group to the editor would change
    // the count below.
    for (const auto& m : editor->members->items)
        if (auto* g = dynamic_cast<FlxTypedGroup<FlxText>*>(m.get()))
            for (const auto& t : g->members->items)
                if (auto* text = dynamic_cast<FlxText*>(t.get())) lines.push_back(Ref<FlxText>(text));
    ASSERT_EQ(lines.size(), 23u);
    EXPECT_EQ(lines[0]->text, "W/S or Mouse Wheel - Change Conductor's strum time");
    EXPECT_EQ(lines[0]->y, 25 + 400 + 8);
    EXPECT_EQ(lines[14]->text, "");
    EXPECT_EQ(lines[16]->text, "Esc - Test your chart inside Chart Editor");
    // Four lines at 12 px each. An empty line such as number 14 still takes its 12 px.
    EXPECT_EQ(lines[16]->y - lines[12]->y, 48);
    EXPECT_EQ(lines[22]->text, "Space - Stop/Resume song");
    EXPECT_EQ(editor->UI_box->x, 660);
    EXPECT_EQ(editor->camPos->x, 360);
}

TEST_F(ChartEditorTest, BackToTheSongStartRebuildsTheGridForItsBeats) {
    Dynamic song = blankChart(4, 100);
    open(song);
    // The beats are changed after opening, when the grid already stands at four beats. Moving to
    // section 2 has to rebuild it at 2 x 4 x 40 = 320 px.
    section(2).set("sectionBeats", 2);
    editor->changeSection(2);
    EXPECT_EQ(editor->gridBG->height, 320);
    // Shift gets a frame of its own before R, so it is already held when R arrives. R alone would
    // only return to the start of section 2.
    InputInjector::keyDown(FlxKey::SHIFT);
    step();
    InputInjector::keyDown(FlxKey::R);
    step();
    InputInjector::keyUp(FlxKey::R);
    InputInjector::keyUp(FlxKey::SHIFT);
    step();
    EXPECT_EQ(ChartingState::curSec, 0);
    // Section 0 still has four beats, so both the grid and the beats stepper must follow the jump;
    // keeping section 2's values would show half the section.
    EXPECT_EQ(editor->gridBG->height, 640);
    EXPECT_EQ(editor->stepperBeats->value, 4);
}

}  // namespace
