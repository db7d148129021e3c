// Chart records turned into notes and timed events.
#include "PlayStateFixture.h"

#include "PlayStateRules.h"
#include "core/ClassInfo.h"
#include "play/NoteTypes.h"
#include "core/Anon.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

#include <cmath>

namespace {

// A chart at 100 BPM (150 ms steps) from sections of note rows.
struct Section {
    bool mustHit = false;
    bool gf = false;
    // A row holds the time in ms, the lane number, the hold length in ms and, if given, the note
    // type as a name or as an index into the type list.
    std::vector<std::vector<Dynamic>> rows;
};

// A step is a quarter of a beat: 60000 / 100 / 4 = 150 ms, the figure behind the piece times
// expected below. The song name belongs to no real song; its data folder would be no-such-song,
// which the events file test creates for itself.
Dynamic makeChart(const std::vector<Section>& sections, double speed = 1, const std::vector<Dynamic>& events = {}) {
    auto song = newAnon();
    song->set("song", "No Such Song");
    song->set("bpm", 100);
    song->set("speed", speed);
    song->set("needsVoices", false);
    auto list = newDynArray();
    for (const Section& s : sections) {
        auto sec = newAnon();
        sec->set("mustHitSection", s.mustHit);
        sec->set("gfSection", s.gf);
        auto rows = newDynArray();
        for (const auto& r : s.rows) rows->push(Dynamic(make<ArrayOf<Dynamic>>(r)));
        sec->set("sectionNotes", Dynamic(rows));
        list->push(Dynamic(sec));
    }
    song->set("notes", Dynamic(list));
    song->set("events", Dynamic(make<ArrayOf<Dynamic>>(events)));
    return Dynamic(song);
}

// One row carries a time and a list of events, so several events can share that time. Each item is
// a name followed by up to two values.
Dynamic eventRow(double time, std::vector<std::vector<Dynamic>> items) {
    auto list = newDynArray();
    for (auto& i : items) list->push(Dynamic(make<ArrayOf<Dynamic>>(i)));
    return Dynamic(newDynArray({time, Dynamic(list)}));
}

class ChartTest : public PlayStateTest {
protected:
    // Calls generateSong directly on a play state that never becomes the game's screen, so no
    // update or countdown touches the result. The chart comes from PlayState::SONG, not from the
    // argument. The song position must be set first, because events earlier than it fire during
    // generation. The caller destroys the state.
    Ref<PlayState> generate(const Dynamic& song) {
        PlayState::SONG = song;
        Conductor::songPosition = -5000;
        auto p = make<PlayState>();
        p->generateSong("ignored");
        return p;
    }
};

}  // namespace

// The lane is the number cut to an integer, modulo 4, and a number above 3 switches the section's
// side. So 5 gives lane 1 on the other side. The side is judged before the cut: 3.7 switches and 3
// does not, though both land in lane 3. In C++ -1 % 4 is -1, so that lane stays negative.
TEST_F(ChartTest, LanesAndSidesComeFromNoteDataAndTheSection) {
    struct Case {
        bool mustHit;
        double data;
        int lane;
        bool player;
    };
    const Case cases[] = {{true, 1, 1, true},  {true, 5, 1, false},  {false, 5, 1, true},   {false, 2, 2, false},
                          {true, 8, 0, false}, {true, -1, -1, true}, {false, 3.7, 3, true}, {false, 3, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        auto p = generate(makeChart({{c.mustHit, false, {{1000, c.data, 0}}}}));
        ASSERT_EQ(p->lanes.unspawnNotes->length(), 1);
        Ref<Note> n = p->lanes.unspawnNotes->at(0);
        EXPECT_EQ(n->noteData, c.lane);
        EXPECT_EQ(n->mustPress, c.player);
        EXPECT_EQ(n->scrollFactor->x, 0);
        p->destroy();
    }
}

TEST_F(ChartTest, SustainPiecesFollowTheirHead) {
    struct Case {
        double speed, sustain;
        int noteOffset;
        std::vector<double> pieces;
    };
    // The expected times divide by the rounded speed: 150 / 1.23 is about 121.95, while 150 /
    // 1.234 would be about 121.56, far outside the tolerance of 1e-9.
    const double r = 1.23;  // 1.234 to two decimals
    // A hold of at least one whole step gets one piece more than its whole steps: 600 / 150 = 4
    // gives 5, and 149 gives none. Piece k, counted from 0, sits at head + k * 150 + 150 / speed,
    // so only the first gap depends on the speed.
    const Case cases[] = {
        {1, 600, 0, {1150, 1300, 1450, 1600, 1750}},
        {1, 150, 0, {1150, 1300}},
        {1, 149, 0, {}},
        {1, 0, 0, {}},
        {1, -300, 0, {}},
        {1, 300, 20, {1170, 1320, 1470}},
        {1.234, 300, 0, {1000 + 150 / r, 1150 + 150 / r, 1300 + 150 / r}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sustain) + " at speed " + std::to_string(c.speed));
        // The offset is a static shared by all tests, so it is set back to 0 after the loop. It
        // moves the head and its pieces alike: with 20 the head is at 1020 and the first piece at
        // 1170.
        ClientPrefs::noteOffset = c.noteOffset;
        auto p = generate(makeChart({{true, false, {{1000, 2, c.sustain}}}}, c.speed));
        ASSERT_EQ(p->lanes.unspawnNotes->length(), static_cast<int>(c.pieces.size()) + 1);
        Ref<Note> head = p->lanes.unspawnNotes->at(0);
        EXPECT_FALSE(head->isSustainNote);
        EXPECT_DOUBLE_EQ(head->strumTime, 1000 + c.noteOffset);
        // A head without pieces may have no tail array at all, so null counts as length 0.
        EXPECT_EQ(head->tail ? head->tail->length() : 0, static_cast<int>(c.pieces.size()));
        for (size_t k = 0; k < c.pieces.size(); ++k) {
            Ref<Note> piece = p->lanes.unspawnNotes->at(static_cast<int>(k) + 1);
            EXPECT_TRUE(piece->isSustainNote);
            EXPECT_NEAR(piece->strumTime, c.pieces[k], 1e-9);
            EXPECT_EQ(piece->parent, head.get());
            EXPECT_EQ(piece->mustPress, true);
            EXPECT_EQ(piece->noteData, 2);
            // The link must hold both ways: the piece names its head as parent, and the head's
            // tail lists the pieces in time order.
            EXPECT_EQ(head->tail->at(static_cast<int>(k)).get(), piece.get());
        }
        p->destroy();
    }
    ClientPrefs::noteOffset = 0;
}

TEST_F(ChartTest, NoteTypesGirlfriendNotesAndOrder) {
    // The fourth entry takes four forms here: 3 is looked up in the type list and gives "Hurt
    // Note", a string is used as it is, a missing entry gives an empty name, and 99 lies past the
    // list and gives null.
    auto p = generate(makeChart({
        {false, true, {{900, 1, 0, 3}, {500, 6, 0, "Custom Kind"}, {500, 2, 0}, {400, 0, 0, 99}}},
        {true, false, {{500, 5, 0}}},
    }));
    ASSERT_EQ(p->lanes.unspawnNotes->length(), 5);
    // Sorted by time; the three notes at 500 keep chart order.
    std::vector<double> times;
    for (auto& n : p->lanes.unspawnNotes->items) times.push_back(n->strumTime);
    EXPECT_EQ(times, (std::vector<double>{400, 500, 500, 500, 900}));
    // custom and plain are both in lane 2, since 6 % 4 = 2, but on opposite sides. Their x
    // positions can therefore differ only by the shift between the sides, which is checked at the
    // end.
    Ref<Note> at400 = p->lanes.unspawnNotes->at(0), custom = p->lanes.unspawnNotes->at(1),
              plain = p->lanes.unspawnNotes->at(2), flipped = p->lanes.unspawnNotes->at(3),
              hurt = p->lanes.unspawnNotes->at(4);
    EXPECT_TRUE(at400->noteType.isNull());
    EXPECT_EQ(custom->noteType.toString(), "Custom Kind");
    EXPECT_EQ(plain->noteType.toString(), "");
    EXPECT_EQ(hurt->noteType.toString(), "Hurt Note");
    // Girlfriend notes: a gf section, entry 1 below 4 only.
    EXPECT_TRUE(plain->gfNote);
    EXPECT_TRUE(hurt->gfNote);
    EXPECT_FALSE(custom->gfNote);
    EXPECT_FALSE(flipped->gfNote);
    EXPECT_FALSE(flipped->mustPress);
    EXPECT_TRUE(custom->mustPress);
    ASSERT_TRUE(p->noteTypeMap);
    // The map collects the type names the chart uses, the empty name of plain notes included.
    EXPECT_TRUE(p->noteTypeMap->exists("Hurt Note"));
    EXPECT_TRUE(p->noteTypeMap->exists("Custom Kind"));
    EXPECT_TRUE(p->noteTypeMap->exists(""));
    // Player notes sit half a screen to the right.
    EXPECT_NEAR(custom->x - plain->x, FlxG::width / 2.0, 1e-9);
    p->destroy();
}

// A numeric note type counts in the one list scripts see as the chart editor's "noteTypeList".
TEST_F(ChartTest, NumericTypesCountInTheListTheEditorShowsByName) {
    const ClassInfo* editor = Classes::find("editors.ChartingState");
    ASSERT_TRUE(editor);
    Dynamic builtIn = editor->getStatic("noteTypeList");
    // Both must be the same object, not equal copies; otherwise the replacement below would not
    // reach the list that note creation reads.
    ASSERT_EQ(builtIn.asRef<Object>().get(), NoteTypes::list.get());
    editor->setStatic("noteTypeList", Dynamic(newArray<std::string>({"", "Mine"})));
    auto p = generate(makeChart({{true, false, {{500, 1, 0, 1}, {600, 1, 0, 3}}}}));
    // Put back before the first assertion, because a failed ASSERT leaves the test at once and
    // would hand the two-entry list to later tests. In that short list index 1 is "Mine" and index
    // 3 is out of range.
    editor->setStatic("noteTypeList", builtIn);
    ASSERT_EQ(p->lanes.unspawnNotes->length(), 2);
    EXPECT_EQ(p->lanes.unspawnNotes->at(0)->noteType.toString(), "Mine");
    EXPECT_TRUE(p->lanes.unspawnNotes->at(1)->noteType.isNull());
    EXPECT_EQ(NoteTypes::list->at(3), "Hurt Note");
    p->destroy();
}

TEST_F(ChartTest, EventsBecomeTimedEventsInTimeOrder) {
    ClientPrefs::noteOffset = 5;
    auto p = generate(
        makeChart({{}}, 1,
                  {eventRow(3000, {{"Hey!", 2, "x"}, {"Only Name"}}), eventRow(1000, {{"Late", "a", "b"}}),
                   eventRow(2000, {}), eventRow(-6000, {{"Very Early", "", ""}})}));
    // The event before the starting position fires at once and leaves the list.
    ASSERT_EQ(p->lanes.eventNotes->length(), 3);
    // The rows are given out of order, so this order comes from sorting: 1000 + 5 = 1005 first,
    // then the two events of the row at 3000 in the order they were listed. The row at 2000 has no
    // items and adds nothing.
    Dynamic e0 = p->lanes.eventNotes->at(0), e1 = p->lanes.eventNotes->at(1), e2 = p->lanes.eventNotes->at(2);
    EXPECT_EQ(e0.get("event").toString(), "Late");
    EXPECT_DOUBLE_EQ(e0.get("strumTime").asFloat(), 1005);
    EXPECT_EQ(e1.get("event").toString(), "Hey!");
    // A number in the chart reaches the event as text, while a value left out stays null and does
    // not become an empty string.
    EXPECT_TRUE(e1.get("value1").isString());
    EXPECT_EQ(e1.get("value1").toString(), "2");
    EXPECT_EQ(e1.get("value2").toString(), "x");
    EXPECT_EQ(e2.get("event").toString(), "Only Name");
    EXPECT_TRUE(e2.get("value1").isNull());
    EXPECT_TRUE(e2.get("value2").isNull());
    // The name is recorded even though this event has already fired and left the list: -6000 + 5
    // lies before the song position of -5000.
    EXPECT_TRUE(p->eventPushedMap->exists("Very Early"));
    EXPECT_TRUE(p->eventPushedMap->exists("Hey!"));
    EXPECT_TRUE(p->flow.generatedMusic);
    p->destroy();
    ClientPrefs::noteOffset = 0;
}

TEST_F(ChartTest, ScrollTypeSetsTheSpeed) {
    struct Case {
        const char* type;
        double setting, speed;
    };
    // The chart's own speed is 1.3. "multiplicative" gives 1.3 * 2 = 2.6, "constant" takes the
    // setting alone, and an unknown type uses neither number and leaves 1.
    const Case cases[] = {{"multiplicative", 2, 2.6}, {"constant", 2, 2}, {"other", 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        setting("scrolltype", c.type);
        setting("scrollspeed", c.setting);
        auto p = generate(makeChart({{}}, 1.3));
        EXPECT_NEAR(p->songSpeed, c.speed, 1e-9);
        // A faster scroll shortens the offset: 350 / 2 = 175 at speed 2, and about 134.6 at 2.6.
        EXPECT_NEAR(p->noteKillOffset, 350 / c.speed, 1e-9);
        EXPECT_EQ(p->songSpeedType, c.type);
        p->destroy();
    }
}

TEST_F(ChartTest, ZeroSpeedAddsNoPiecesAndKeepsTheKillOffset) {
    setting("scrolltype", "constant");
    setting("scrollspeed", 0);
    auto p = generate(makeChart({{true, false, {{1000, 0, 600}}}}));
    // The same hold of 600 ms gets 5 pieces at speed 1. Piece times and the kill offset both
    // divide by the speed, so 0 needs its own path: no pieces, and the offset stays at 350.
    EXPECT_EQ(p->songSpeed, 0);
    EXPECT_DOUBLE_EQ(p->noteKillOffset, 350);
    EXPECT_EQ(p->lanes.unspawnNotes->length(), 1);
    p->destroy();
}

TEST_F(ChartTest, HugeAndUnusableChartNumbersStayBounded) {
    // Tutorial's instrumental sets the song's end; every hold stops there.
    Dynamic song = makeChart({{true,
                               false,
                               {{1000, 0, 1e9},
                                {2000, 1, 1e300},
                                {3000, 2, std::nan("")},
                                {4000, 3, -INFINITY},
                                {5000, 0, 300, 1e20},
                                {5500, 1, 0, -1e20},
                                {std::nan(""), 2, 0},
                                {6000, INFINITY, 0},
                                {INFINITY, 3, 0}}}});
    // Replaces the made-up name with a song that has audio, because the length of its instrumental
    // is what limits the holds.
    song.set("song", "Tutorial");
    traces.clear();
    auto p = generate(song);
    double songEnd = Paths::inst("Tutorial")->get_length();
    ASSERT_GT(songEnd, 10000);
    // Heads are found by start time. Looking up a missing time in a map would insert a null entry,
    // so the count is asserted before any head is used.
    std::map<double, Ref<Note>> heads;
    int pieces = 0;
    for (const auto& n : p->lanes.unspawnNotes->items) {
        if (n->isSustainNote) ++pieces;
        else heads[n->strumTime] = n;
    }
    ASSERT_EQ(heads.size(), 6u);  // the rows without a usable time or lane are skipped
    EXPECT_DOUBLE_EQ(heads[1000]->sustainLength, songEnd - 1000);
    EXPECT_DOUBLE_EQ(heads[2000]->sustainLength, songEnd - 2000);
    ASSERT_TRUE(heads[1000]->tail);
    // Whole steps up to the song's end plus one, the same count as for short holds. An end at
    // 61000, for example, would give 60000 / 150 + 1 = 401 pieces.
    EXPECT_EQ(heads[1000]->tail->length(), static_cast<int>((songEnd - 1000) / 150) + 1);
    EXPECT_EQ(heads[3000]->sustainLength, 0);
    EXPECT_FALSE(heads[3000]->tail);  // no pieces: made when reached by name
    EXPECT_FALSE(heads[4000]->tail);
    EXPECT_TRUE(heads[5000]->noteType.isNull());  // a type index past the list
    EXPECT_TRUE(heads[5500]->noteType.isNull());
    // Only the holds at 1000 and 2000 run to the song's end. The one of 300 ms at 5000 adds 3
    // pieces, which the spare 10 covers.
    EXPECT_LT(pieces, 2 * static_cast<int>(songEnd / 150) + 10);
    bool skippedTraced = false;
    for (const auto& l : traces)
        skippedTraced |= l.find("Skipped 3 notes without a usable time or lane") != std::string::npos;
    // The three are the row with a NaN time, the one with an infinite lane and the one with an
    // infinite time.
    EXPECT_TRUE(skippedTraced);
    p->destroy();
}

TEST(ChartRules, HoldLengthsPiecesAndIndexes) {
    using namespace playrules;
    // The number is cut toward zero before it is held against the bounds, so -0.5 becomes a valid
    // 0. Outside the bounds the result is empty, which differs from index 0.
    EXPECT_EQ(chartIndex(2.9, 0, 3), 2);
    EXPECT_EQ(chartIndex(-0.5, 0, 3), 0);
    EXPECT_FALSE(chartIndex(4, 0, 3));
    EXPECT_FALSE(chartIndex(1e20, 0, 3));
    EXPECT_FALSE(chartIndex(std::nan(""), 0, 3));
    // The arguments are the length, the start and the song's end. A finite length is cut to what
    // is left, 60000 - 1000 = 59000, and a start past the end leaves 0, not a negative length. An
    // infinite length is dropped to 0 and not cut.
    EXPECT_DOUBLE_EQ(holdLength(1e300, 1000, 60000), 59000);
    EXPECT_DOUBLE_EQ(holdLength(500, 1000, 60000), 500);
    EXPECT_DOUBLE_EQ(holdLength(500, 70000, 60000), 0);
    EXPECT_DOUBLE_EQ(holdLength(INFINITY, 0, 60000), 0);
    EXPECT_DOUBLE_EQ(holdLength(500, std::nan(""), 60000), 0);
    // Counts whole steps only, 600 / 150 = 4; the chart test above expects one piece more for the
    // same hold. A step length of 0 or NaN gives none.
    EXPECT_EQ(holdPieces(600, 150, 1000), 4);
    EXPECT_EQ(holdPieces(600, 0, 1000), 0);
    EXPECT_EQ(holdPieces(600, std::nan(""), 1000), 0);
    // A tempo so fast that a step lasts next to nothing: the budget bounds the pieces.
    EXPECT_EQ(holdPieces(1000, 1.5e-298, MAX_HOLD_PIECES), MAX_HOLD_PIECES);
    EXPECT_EQ(holdPieces(1000, 150, 0), 0);
}

TEST_F(ChartTest, ACutShortEventsFileCostsOnlyItsEvents) {
    namespace fs = std::filesystem;
    fs::path project = fs::current_path();
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    fs::path scratch = fs::temp_directory_path() / ("jivvin-events-" + std::to_string(::getpid()));
    fs::create_directories(scratch / "mods/data/no-such-song");
    // The game looks for mods/ relative to the working directory, so moving there makes it find
    // the events file written below.
    fs::current_path(scratch);
    for (const char* text : {R"({"song": {"events": [[1000, [["Hey!", "", ""]]], [2000, [[)", "", "[]"}) {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before generate reads it. Opening it again replaces the previous text.
        std::ofstream(scratch / "mods/data/no-such-song/events.json") << text;
        traces.clear();
        Ref<PlayState> p;
        EXPECT_NO_THROW(p = generate(makeChart({{}}, 1, {eventRow(3000, {{"Chart Event", "", ""}})}))) << text;
        ASSERT_TRUE(p);
        // The first text holds a complete "Hey!" event before it breaks off, and even that one is
        // not taken. Only the chart's own event remains.
        ASSERT_EQ(p->lanes.eventNotes->length(), 1) << text;
        EXPECT_EQ(p->lanes.eventNotes->at(0).get("event").toString(), "Chart Event");
        bool traced = false;
        for (const auto& l : traces) traced |= l.find("without its events file") != std::string::npos;
        EXPECT_TRUE(traced) << text;
        p->destroy();
    }
    // Leaves the scratch folder before deleting it; later tests load their files relative to the
    // project folder.
    fs::current_path(project);
    fs::remove_all(scratch);
}
