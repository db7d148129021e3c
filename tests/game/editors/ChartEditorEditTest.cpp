// Editing with injected mouse clicks and keys: placing, selecting, retyping
// and deleting notes and events, sustains, sections, the keyboard guard, the
// playback keys, vortex mode, the note pass and the metronome.
#include "ChartEditorFixture.h"

#include "StrumNote.h"
#include "TitleState.h"
#include "editors/MasterEditorMenu.h"
#include "FlxUIDropDownHeader.h"
#include "flixel/addons/ui/FlxUISpriteButton.h"
#include "editors/ChartingRules.h"

#include "flixel/animation/FlxAnimationController.h"

#include <functional>
#include <set>

namespace {

class ChartEditTest : public ChartEditorTest {
protected:
    // A click on a drawn note sprite (its middle), keys held through it.
    void clickNote(const Ref<Note>& note, std::vector<int> held = {}) {
        for (int k : held) InputInjector::keyDown(k);
        step();
        auto [sx, sy] = screenOf(note->x + 20, note->y + 20);
        click(sx, sy);
        for (int k : held) InputInjector::keyUp(k);
        step();
    }
    Ref<Note> drawn(int i) const { return editor->curRenderedNotes->memberAt(i); }
    // The n-th event marker drawn.
    Ref<Note> markerAt(int n) const {
        for (const auto& m : editor->curRenderedNotes->members->items)
            if (auto* note = dynamic_cast<Note*>(m.get()); note && note->noteData < 0 && n-- == 0)
                return Ref<Note>(note);
        return nullptr;
    }
    // Steps until `done`, counting the one-shot sounds named `part` that start.
    int stepCountingSounds(const std::string& part, const std::function<bool()>& done) {
        // Held, so a finished sound's memory is not reused by the next one.
        std::vector<Ref<FlxBasic>> held;
        std::set<FlxBasic*> seen;
        for (const auto& b : FlxG::sound->list->members->items) {
            held.push_back(b);
            seen.insert(b.get());
        }
        int n = 0;
        for (int guard = 0; guard < 2000 && !done(); ++guard) {
            step();
            for (const auto& b : FlxG::sound->list->members->items) {
                if (!b || !seen.insert(b.get()).second) continue;
                held.push_back(b);
                auto* s = dynamic_cast<FlxSound*>(b.get());
                if (s && s->_sound && s->_sound->url.find(part) != std::string::npos) ++n;
            }
        }
        return n;
    }
    static std::vector<double> row(const Dynamic& r) {
        std::vector<double> out;
        for (int i = 0; i < r.length(); ++i) out.push_back(r.at(i).asFloat());
        return out;
    }
    // One-shot sounds started whose file name contains `part`.
    static int soundsNamed(const std::string& part) {
        int n = 0;
        for (const auto& b : FlxG::sound->list->members->items)
            if (auto* s = dynamic_cast<FlxSound*>(b.get());
                s && s->_sound && s->_sound->url.find(part) != std::string::npos)
                ++n;
        return n;
    }
};

TEST_F(ChartEditTest, ClicksPlaceSelectAndDeleteNotes) {
    Dynamic song = blankChart(3, 100);
    open(song);
    // Column 3 is lane 2; 80 px down is step 2 (150 ms a step).
    clickGrid(3, 80);
    ArrayBase* rows = notesOf(0);
    ASSERT_EQ(rows->length(), 1);
    EXPECT_EQ(row(rows->getDyn(0)), (std::vector<double>{300, 2, 0}));  // the empty type went
    EXPECT_EQ(editor->curSelectedNote, rows->getDyn(0));
    EXPECT_EQ(editor->strumTimeInputText->text, "300");
    ASSERT_EQ(editor->curRenderedNotes->get_length(), 1);
    EXPECT_EQ(drawn(0)->x, 120);
    EXPECT_EQ(drawn(0)->y, 80);

    // A second note on the same cell (not replaced), then Ctrl-clicks alternate
    // between the two identical rows and a plain click removes one of them.
    clickGrid(2, 120);
    editor->addNote(300.0, 2);
    ASSERT_EQ(rows->length(), 3);
    Dynamic first = rows->getDyn(0), twin = rows->getDyn(2);
    clickNote(drawn(0), {FlxKey::CONTROL});
    EXPECT_EQ(editor->curSelectedNote, first);
    clickNote(drawn(0), {FlxKey::CONTROL});
    EXPECT_EQ(editor->curSelectedNote, twin);
    clickNote(drawn(0));
    EXPECT_EQ(rows->length(), 2);
    EXPECT_EQ(rows->getDyn(1), twin);
    EXPECT_EQ(editor->curSelectedNote, twin);
    clickNote(drawn(1));  // the note of lane 2 left
    EXPECT_EQ(rows->length(), 1);
    EXPECT_TRUE(editor->curSelectedNote.isNull());
}

TEST_F(ChartEditTest, CtrlOnAnEmptyCellAddsTheOtherSidesTwinAndNotInTheEventColumn) {
    Dynamic song = blankChart(2, 100);
    open(song);
    clickGrid(3, 0, {FlxKey::CONTROL});
    ASSERT_EQ(notesOf(0)->length(), 2);
    EXPECT_EQ(row(notesOf(0)->getDyn(0)), (std::vector<double>{0, 2, 0}));
    EXPECT_EQ(row(notesOf(0)->getDyn(1)), (std::vector<double>{0, 6, 0}));
    EXPECT_EQ(editor->curSelectedNote, notesOf(0)->getDyn(0));
    clickGrid(0, 200, {FlxKey::CONTROL});
    EXPECT_EQ(notesOf(0)->length(), 2);
    EXPECT_EQ(events()->length(), 1);
}

TEST_F(ChartEditTest, TheEventColumnPlacesSelectsAndRemovesEvents) {
    Dynamic song = blankChart(2, 100);
    open(song);
    showTab("Events");
    editor->eventDropDown->set_selectedLabel("Hey!");
    editor->value1InputText->set_text("BF");
    editor->value2InputText->set_text("0.4");
    clickGrid(0, 160);
    ASSERT_EQ(events()->length(), 1);
    Dynamic event = events()->getDyn(0);
    EXPECT_EQ(event.at(0).asFloat(), 600);
    EXPECT_EQ(event.at(1).at(0).at(0).asString(), "Hey!");
    EXPECT_EQ(event.at(1).at(0).at(1).asString(), "BF");
    EXPECT_EQ(event.at(1).at(0).at(2).asString(), "0.4");
    EXPECT_EQ(editor->curSelectedNote, event);
    EXPECT_EQ(editor->selectedEventText->text, "Selected Event: 1 / 1");

    // A second event at the same time is a row of its own; a click on the
    // marker removes the first of the two.
    editor->addNote(600.0, -1);
    ASSERT_EQ(events()->length(), 2);
    Dynamic second = events()->getDyn(1);
    Ref<Note> marker;
    for (const auto& m : editor->curRenderedNotes->members->items)
        if (auto* n = dynamic_cast<Note*>(m.get()); n && n->noteData < 0) marker = Ref<Note>(n);
    ASSERT_TRUE(marker);
    EXPECT_EQ(editor->curSelectedNote, second);
    clickNote(marker);
    ASSERT_EQ(events()->length(), 1);
    EXPECT_EQ(events()->getDyn(0), second);
    EXPECT_EQ(editor->curSelectedNote, second);
    // Removing the selected one clears the selection.
    clickNote(markerAt(0));
    EXPECT_EQ(events()->length(), 0);
    EXPECT_TRUE(editor->curSelectedNote.isNull());
    EXPECT_EQ(editor->selectedEventText->text, "Selected Event: None");
    // Ctrl-click selects an event and shows its last item.
    events()->pushDyn(second);
    ArrayBase* items = second.at(1).asArray();
    items->pushDyn(newDynArray({"Set GF Speed", "2", ""}));
    editor->updateGrid();
    clickNote(markerAt(0), {FlxKey::CONTROL});
    EXPECT_EQ(editor->curSelectedNote, second);
    EXPECT_EQ(editor->curEventSelected, 1);
    EXPECT_EQ(editor->selectedEventText->text, "Selected Event: 2 / 2");
    EXPECT_EQ(editor->value1InputText->text, "2");
    EXPECT_EQ(editor->eventDropDown->get_selectedLabel().asString(), "Set GF Speed");
}

TEST_F(ChartEditTest, AltClickGivesANoteTheCurrentType) {
    Dynamic song = blankChart(2, 100);
    open(song);
    clickGrid(5, 0);
    editor->currentType = 3;
    clickNote(drawn(0), {FlxKey::ALT});
    EXPECT_EQ(notesOf(0)->getDyn(0).at(3).asString(), "Hurt Note");
    ASSERT_EQ(editor->curRenderedNoteType->get_length(), 1);
    // New notes take the type too.
    clickGrid(6, 40);
    EXPECT_EQ(notesOf(0)->getDyn(1).at(3).asString(), "Hurt Note");
}

TEST_F(ChartEditTest, SustainsGrowWithEAndShrinkWithQNeverBelowZero) {
    Dynamic song = blankChart(2, 100);
    open(song);
    clickGrid(1, 0);
    key(FlxKey::E);
    key(FlxKey::E);
    EXPECT_EQ(notesOf(0)->getDyn(0).at(2).asFloat(), 300);
    EXPECT_EQ(editor->stepperSusLength->value, 300);
    ASSERT_EQ(editor->curRenderedSustains->get_length(), 1);
    key(FlxKey::Q);
    EXPECT_EQ(notesOf(0)->getDyn(0).at(2).asFloat(), 150);
    editor->changeNoteSustain(-1000);
    EXPECT_EQ(notesOf(0)->getDyn(0).at(2).asFloat(), 0);
    EXPECT_EQ(editor->curRenderedSustains->get_length(), 0);
    // An event takes no sustain.
    editor->addNote(0.0, -1);
    Dynamic event = editor->curSelectedNote;
    editor->changeNoteSustain(500);
    EXPECT_EQ(event.length(), 2);
}

TEST_F(ChartEditTest, SectionKeysWrapAndAddSectionTakesTheSongTempo) {
    Dynamic song = blankChart(6, 150);
    open(song);
    key(FlxKey::D);
    EXPECT_EQ(ChartingState::curSec, 1);
    InputInjector::keyDown(FlxKey::SHIFT);
    key(FlxKey::D);
    InputInjector::keyUp(FlxKey::SHIFT);
    EXPECT_EQ(ChartingState::curSec, 5);
    key(FlxKey::D);  // past the end: section 0
    EXPECT_EQ(ChartingState::curSec, 0);
    key(FlxKey::A);  // at 0: the last one
    EXPECT_EQ(ChartingState::curSec, 5);
    InputInjector::keyDown(FlxKey::SHIFT);
    key(FlxKey::A);
    key(FlxKey::A);  // 1 - 4 does not exist: section 0
    InputInjector::keyUp(FlxKey::SHIFT);
    EXPECT_EQ(ChartingState::curSec, 0);
    editor->addSection();
    Dynamic added = section(6);
    EXPECT_EQ(added.get("bpm").asFloat(), 150);
    EXPECT_FALSE(added.get("changeBPM").asBool());
    EXPECT_EQ(added.get("sectionBeats").asFloat(), 4);
    EXPECT_EQ(added.get("typeOfSection").asInt(), 0);
}

TEST_F(ChartEditTest, PlaybackKeysMoveAndPauseTheTracksTogether) {
    open(chart("test"));
    Ref<FlxSound> music = FlxG::sound->music;
    key(FlxKey::SPACE);
    EXPECT_TRUE(music->get_playing());
    EXPECT_TRUE(editor->vocals->get_playing());
    step(30);
    key(FlxKey::SPACE);
    EXPECT_FALSE(music->get_playing());
    EXPECT_FALSE(editor->vocals->get_playing());
    double t = music->get_time();
    EXPECT_GT(t, 400);
    // S moves forward 700 ms a second (4x with Shift), W back.
    InputInjector::keyDown(FlxKey::S);
    step(30);
    InputInjector::keyUp(FlxKey::S);
    step();
    EXPECT_NEAR(music->get_time(), t + 700 * 31 / 60.0, 15);
    t = music->get_time();
    InputInjector::mouseWheel(1);
    step();
    EXPECT_NEAR(music->get_time(), t - Conductor::stepCrochet * 0.8, 1);
    EXPECT_NEAR(editor->vocals->get_time(), music->get_time(), 1);
    // R: back to the section's start; Shift+R: to the song's start.
    editor->changeSection(2, false);
    music->set_time(3500);
    key(FlxKey::R);
    EXPECT_EQ(music->get_time(), 3200);
    InputInjector::keyDown(FlxKey::SHIFT);
    key(FlxKey::R);
    InputInjector::keyUp(FlxKey::SHIFT);
    EXPECT_EQ(music->get_time(), 0);
    EXPECT_EQ(ChartingState::curSec, 0);
}

TEST_F(ChartEditTest, TheStrumLineFollowsTheMusicIntoANewSectionAtTheEnd) {
    Dynamic song = blankChart(2, 150);
    open(song);
    Ref<FlxSound> music = FlxG::sound->music;
    music->set_time(1600 * 2 + 10);  // past the last section
    step();
    EXPECT_EQ(song.get("notes").length(), 2);
    EXPECT_EQ(ChartingState::curSec, 1);
    step();
    EXPECT_EQ(song.get("notes").length(), 3);
    EXPECT_EQ(ChartingState::curSec, 2);
    EXPECT_NEAR(music->get_time(), 3210, 1);  // not moved
    EXPECT_EQ(section(2).get("sectionBeats").asFloat(), 4);
    // Back above the top of the grid: the section before.
    music->set_time(1500);
    step();
    EXPECT_EQ(ChartingState::curSec, 1);
}

TEST_F(ChartEditTest, TypingInAFieldBlocksTheKeysButNotTheMouse) {
    Dynamic song = blankChart(2, 100);
    open(song);
    // Volume keys are the player's while nothing has the focus.
    step();
    EXPECT_EQ(FlxG::sound->volumeUpKeys->items,
              TitleState::volumeUpKeys ? TitleState::volumeUpKeys->items : std::vector<int>{});
    clickWidget(editor->UI_songTitle, 60, 4);
    ASSERT_TRUE(editor->UI_songTitle->hasFocus);
    key(FlxKey::SPACE);
    key(FlxKey::D);
    InputInjector::keyDown(FlxKey::S);
    step(5);
    InputInjector::keyUp(FlxKey::S);
    EXPECT_FALSE(FlxG::sound->music->get_playing());
    EXPECT_EQ(ChartingState::curSec, 0);
    EXPECT_EQ(FlxG::sound->music->get_time(), 0);
    EXPECT_TRUE(FlxG::sound->volumeUpKeys->items.empty());
    EXPECT_TRUE(FlxG::sound->muteKeys->items.empty());
    // Typing renames the song every frame.
    type("x");
    step();
    EXPECT_EQ(song.get("song").asString(), "Testx");
    // The mouse still places notes; Enter takes the focus away.
    clickGrid(2, 0);
    EXPECT_EQ(notesOf(0)->length(), 1);
    ASSERT_FALSE(editor->UI_songTitle->hasFocus);  // the grid click took it
    clickWidget(editor->UI_songTitle, 60, 4);
    key(FlxKey::ENTER);
    EXPECT_FALSE(editor->UI_songTitle->hasFocus);
    EXPECT_EQ(FlxG::state, Ref<FlxState>(editor));  // Enter did not start the song

    // An open drop-down blocks the editor's keys but not the volume keys.
    showTab("Note");
    clickWidget(Ref<FlxObject>(editor->noteTypeDropDown->header->button.get()), 4, 4);
    ASSERT_TRUE(editor->noteTypeDropDown->dropPanel->visible);
    key(FlxKey::D);
    EXPECT_EQ(ChartingState::curSec, 0);
    EXPECT_EQ(FlxG::sound->volumeUpKeys->items,
              TitleState::volumeUpKeys ? TitleState::volumeUpKeys->items : std::vector<int>{});
}

TEST_F(ChartEditTest, TabCyclesTheFirstThreeTabs) {
    open(blankChart(2, 100));
    struct Case {
        int from;
        bool shift;
        int to;
    };
    for (const Case& c :
         {Case{2, false, 0}, Case{0, true, 2}, Case{4, true, 3}, Case{3, false, 0}, Case{0, false, 1}}) {
        editor->UI_box->set_selected_tab(c.from);
        if (c.shift) InputInjector::keyDown(FlxKey::SHIFT);
        key(FlxKey::TAB);
        if (c.shift) InputInjector::keyUp(FlxKey::SHIFT);
        EXPECT_EQ(editor->UI_box->selected_tab, c.to) << c.from << c.shift;
    }
}

TEST_F(ChartEditTest, VortexKeysToggleNotesUnderTheStrumLine) {
    Dynamic song = blankChart(2, 100);
    open(song);
    ChartingState::vortex = true;
    FlxG::sound->music->set_time(450);
    step(2);
    key(FlxKey::THREE);
    ASSERT_EQ(notesOf(0)->length(), 1);
    EXPECT_EQ(row(notesOf(0)->getDyn(0)), (std::vector<double>{450, 2, 0}));
    key(FlxKey::THREE);
    EXPECT_EQ(notesOf(0)->length(), 0);
    // Shift places type 3.
    InputInjector::keyDown(FlxKey::SHIFT);
    key(FlxKey::FIVE);
    InputInjector::keyUp(FlxKey::SHIFT);
    ASSERT_EQ(notesOf(0)->length(), 1);
    EXPECT_EQ(notesOf(0)->getDyn(0).at(3).asString(), "Hurt Note");
    EXPECT_TRUE(editor->strumLineNotes->visible);
    EXPECT_TRUE(editor->quant->visible);
    // Pressing a lane's key places its note (selected); held, every snapped
    // move sets the note's sustain to end one step before the new position,
    // never below 0.
    ChartingState::quantization = 16;
    auto glide = [&](int key) {
        this->key(key);
        step(10);  // the music's tween
    };
    InputInjector::keyDown(FlxKey::SEVEN);
    step();
    ASSERT_EQ(notesOf(0)->length(), 2);
    Dynamic held = editor->curSelectedNote;
    ASSERT_EQ(row(held), (std::vector<double>{450, 6, 0, 0}));  // the type now chosen, "Hurt Note"
    EXPECT_EQ(held.at(3).asString(), "Hurt Note");
    glide(FlxKey::UP);  // to 300: 300 - 450 - 150 is below 0
    EXPECT_NEAR(FlxG::sound->music->get_time(), 300, 1);
    EXPECT_EQ(held.at(2).asFloat(), 0);
    glide(FlxKey::DOWN);  // 450
    glide(FlxKey::DOWN);  // 600: ends where it starts
    EXPECT_EQ(held.at(2).asFloat(), 0);
    glide(FlxKey::DOWN);  // 750
    EXPECT_NEAR(held.at(2).asFloat(), 150, 1e-6);
    glide(FlxKey::DOWN);  // 900
    EXPECT_NEAR(FlxG::sound->music->get_time(), 900, 1);
    EXPECT_NEAR(held.at(2).asFloat(), 300, 1e-6);
    // Back up while held: it shrinks again.
    glide(FlxKey::UP);  // 750
    EXPECT_NEAR(held.at(2).asFloat(), 150, 1e-6);
    InputInjector::keyUp(FlxKey::SEVEN);
    step();
    // Moves without the key leave the sustain; the note is still in the chart.
    glide(FlxKey::DOWN);
    glide(FlxKey::DOWN);
    EXPECT_NEAR(FlxG::sound->music->get_time(), 1050, 1);
    EXPECT_NEAR(held.at(2).asFloat(), 150, 1e-6);
    ASSERT_EQ(notesOf(0)->length(), 2);
    EXPECT_EQ(notesOf(0)->getDyn(1), held);
}

TEST_F(ChartEditTest, TheNotePassLightsReceptorsAndPlaysOneHitSoundPerLaneNumber) {
    Dynamic song = blankChart(2, 100);
    open(song);
    ArrayBase* rows = notesFrom(song, 0);
    rows->pushDyn(newDynArray({300.0, 0, 150.0}));
    rows->pushDyn(newDynArray({300.0, 4, 0}));
    rows->pushDyn(newDynArray({600.0, 2, 0}));
    editor->updateGrid();
    showTab("Charting");
    clickWidget(editor->playSoundBf);
    clickWidget(editor->playSoundDad);
    ASSERT_TRUE(editor->playSoundBf->checked && editor->playSoundDad->checked);
    Ref<FlxSound> music = FlxG::sound->music;
    music->set_time(250);
    step();
    key(FlxKey::SPACE);
    int before = soundsNamed("hitsound");
    while (music->get_time() < 320) step();
    EXPECT_EQ(soundsNamed("hitsound") - before, 1);
    EXPECT_EQ(editor->strumLineNotes->memberAt(0)->curAnimName(), "confirm");
    EXPECT_EQ(editor->strumLineNotes->memberAt(4)->curAnimName(), "confirm");
    EXPECT_NEAR(editor->strumLineNotes->memberAt(0)->resetAnim, 0.3, 0.05);
    EXPECT_EQ(editor->strumLineNotes->memberAt(0)->alpha, 1);
    EXPECT_EQ(drawn(0)->alpha, 0.4);
    EXPECT_EQ(drawn(2)->alpha, 1);
    key(FlxKey::SPACE);
    EXPECT_EQ(editor->strumLineNotes->memberAt(0)->alpha, 0.35);

    // With "gf" as the player, lane number 2 plays GF_3.
    song.set("player1", "gf");
    key(FlxKey::SPACE);
    while (music->get_time() < 620) step();
    EXPECT_GE(soundsNamed("GF_3"), 1);
    key(FlxKey::SPACE);

    // A note exactly at the paused position is dimmed but neither lights nor sounds.
    rows->pushDyn(newDynArray({900.0, 3, 0}));
    editor->updateGrid();
    music->set_time(900);
    int sounds = soundsNamed("GF_");
    step(2);
    EXPECT_EQ(drawn(3)->alpha, 0.4);
    EXPECT_EQ(soundsNamed("GF_"), sounds);
    EXPECT_NE(editor->strumLineNotes->memberAt(3)->curAnimName(), "confirm");
}

TEST_F(ChartEditTest, TheSelectedNotePulsesGrey) {
    Dynamic song = blankChart(2, 100);
    open(song);
    clickGrid(2, 400);
    double sine = editor->colorSine;
    step();
    EXPECT_GT(editor->colorSine, sine);
    uint32_t c = drawn(0)->color.value;
    EXPECT_EQ((c >> 16) & 255, c & 255);
    EXPECT_EQ((c >> 8) & 255, c & 255);
    EXPECT_EQ(chartrules::pulseColor(0.4), 0xFF666666u);
    EXPECT_EQ(chartrules::pulseColor(1.0), 0xFFFFFFFFu);
}

TEST_F(ChartEditTest, TheMetronomeTicksOncePerBeatCrossed) {
    EXPECT_TRUE(chartrules::metronomeTicks(610, 590, 100, 0));
    EXPECT_FALSE(chartrules::metronomeTicks(590, 10, 100, 0));
    EXPECT_TRUE(chartrules::metronomeTicks(590, 610, 100, 0));   // backwards too
    EXPECT_TRUE(chartrules::metronomeTicks(560, 540, 100, 50));  // shifted by the offset
    Dynamic song = blankChart(2, 100);
    open(song);
    showTab("Charting");
    clickWidget(editor->metronome);
    ASSERT_TRUE(editor->metronome->checked);
    FlxG::sound->music->set_time(0);
    step();
    key(FlxKey::SPACE);
    int ticks = stepCountingSounds("Metronome_Tick", [] { return FlxG::sound->music->get_time() >= 1300; });
    key(FlxKey::SPACE);
    EXPECT_EQ(ticks, 2);
}

TEST_F(ChartEditTest, EscTestsEnterPlaysAndBackspaceOpensTheHub) {
    Dynamic song = blankChart(2, 100);
    open(song);
    skipWipes();
    key(FlxKey::ESCAPE);
    step(2);
    EXPECT_EQ(FlxG::state->getClass()->path(), "editors.EditorPlayState");
    EXPECT_TRUE(FlxG::save->data.get("autosave").isString());

    open(song);
    skipWipes();
    clickGrid(2, 0);
    key(FlxKey::ENTER);
    step(3);
    auto* play = dynamic_cast<PlayState*>(FlxG::state.get());
    ASSERT_TRUE(play);
    EXPECT_EQ(PlayState::SONG, song);
    EXPECT_FALSE(FlxG::mouse->visible);

    open(blankChart(2, 100));
    skipWipes();
    key(FlxKey::BACKSPACE);
    step(2);
    EXPECT_EQ(FlxG::state->getClass()->path(), "editors.MasterEditorMenu");
}

}  // namespace
