// The test play's set-up, notes, song clock, spawning, removal and leaving.
#include "EditorPlayFixture.h"
#include "game/OwnMembers.h"

#include "core/ClassInfo.h"

#include <map>
#include <sstream>

namespace {

// Builds the screen once and checks it two ways: through a Dynamic, as by-name callers see it, and
// through the typed pointer. The later tests lean on what is fixed here, namely the kill offset,
// the spawn time, the group order and the lane numbers.
TEST_F(EditorPlayTest, BuildsItsScreenFromTheChartWithTheSpecifiedMembers) {
    Conductor::changeBPM(150);  // the tempo in force when it is made sets the count-in
    Dynamic song = chartWith({newDynArray({1200.0, 1, 0.0})});
    Ref<EditorPlayState> p = build(song, 0);
    ASSERT_TRUE(p);
    Dynamic d(p);
    // The count-in lasts one beat of the tempo that was current at construction: 60000 / 150 = 400
    // ms. The chart's own 100 BPM, where a beat is 600 ms, takes over during the build, as the
    // next line shows, so reading the tempo any later would give 600.
    EXPECT_EQ(d.get("startOffset").asFloat(), 400);
    EXPECT_EQ(Conductor::bpm, 100);
    EXPECT_EQ(d.get("noteKillOffset").asFloat(), 350);
    EXPECT_EQ(d.get("spawnTime").asFloat(), 2000);
    EXPECT_EQ(d.get("COMBO_X").asFloat(), 400);
    EXPECT_EQ(d.get("COMBO_Y").asFloat(), 340);
    EXPECT_EQ(d.get("combo").asInt(), 0);
    EXPECT_TRUE(d.get("startingSong").asBool());
    EXPECT_TRUE(d.get("generatedMusic").asBool());
    // The map exists on a fresh test play and is gone once the screen is built, so code that runs
    // after create must not expect to find the note types in it.
    EXPECT_TRUE(d.get("noteTypeMap").isNull());
    EXPECT_EQ(EditorPlayState::instance, p);
    for (const char* name :
         {"strumLine", "comboGroup", "strumLineNotes", "opponentStrums", "playerStrums", "grpNoteSplashes", "notes",
          "unspawnNotes", "vocals", "scoreTxt", "stepTxt", "beatTxt", "sectionTxt", "keysArray"})
        EXPECT_FALSE(d.get(name).isNull()) << name;
    // Operations have to resolve to callable values by name; a null or a plain value here would
    // mean the member is missing from the by-name table.
    for (const char* op :
         {"generateSong", "generateStaticArrows", "startSong", "resyncVocals", "endSong", "sayGo", "sortByShit",
          "getKeyFromEvent", "onKeyPress", "onKeyRelease", "keyShit", "goodNoteHit", "noteMiss", "popUpScore",
          "spawnNoteSplashOnNote", "spawnNoteSplash", "StrumPlayAnim", "sortHitNotes"})
        EXPECT_TRUE(d.get(op).isFunction()) << op;

    // Back to front: background, pop-ups, receptors, splashes, notes, the four lines, the hint.
    const auto& m = p->members->items;
    // The exact count guards the fixed indices below: one background, one pop-up group, one
    // receptor group, one splash group, one note group, four text lines and the hint make ten,
    // which puts the hint at index 9.
    ASSERT_EQ(m.size(), 10u);
    EXPECT_EQ(m[1], Ref<FlxBasic>(p->comboGroup));
    EXPECT_EQ(m[2], Ref<FlxBasic>(p->strumLineNotes));
    EXPECT_EQ(m[3], Ref<FlxBasic>(p->grpNoteSplashes));
    EXPECT_EQ(m[4], Ref<FlxBasic>(p->notes));
    EXPECT_EQ(m[5], Ref<FlxBasic>(p->scoreTxt));
    EXPECT_EQ(m[6], Ref<FlxBasic>(p->sectionTxt));
    // The strum line only lends its position to receptors and notes. It is held as a field but not
    // added to the screen, so it is not among the drawn members.
    EXPECT_FALSE(p->members->contains(p->strumLine));
    auto* hint = dynamic_cast<FlxText*>(m[9].get());
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->text, "Press ESC to Go Back to Chart Editor");
    EXPECT_EQ(hint->y, 720 - 24);
    EXPECT_EQ(p->scoreTxt->text, "Hits: 0 | Misses: 0");
    EXPECT_EQ(p->scoreTxt->y, 720 - 50);
    EXPECT_EQ(p->sectionTxt->text, "Section: 0");
    EXPECT_EQ(p->sectionTxt->y, 580);
    EXPECT_EQ(p->beatTxt->y, 610);
    EXPECT_EQ(p->stepTxt->y, 640);
    // One splash already sits in the group before any note is hit. It has to be fully transparent,
    // or it would show on the opening frame.
    ASSERT_EQ(p->grpNoteSplashes->get_length(), 1);
    EXPECT_EQ(p->grpNoteSplashes->memberAt(0)->alpha, 0);
    EXPECT_FALSE(FlxG::mouse->visible);
    EXPECT_EQ(p->keysArray->length(), 4);
    // A key code turns into a lane from 0 to 3, here S into 1 and RIGHT into 3. A key without a
    // lane gives -1, and so does the code -1 itself, so callers must test for a negative result
    // before using it as an index.
    EXPECT_EQ(p->getKeyFromEvent(FlxKey::S), 1);
    EXPECT_EQ(p->getKeyFromEvent(FlxKey::RIGHT), 3);
    EXPECT_EQ(p->getKeyFromEvent(FlxKey::Q), -1);
    EXPECT_EQ(p->getKeyFromEvent(-1), -1);
}

// Runs the same opponent note through four combinations of the scroll settings. Each pass works
// out the receptor positions by arithmetic and then follows the note to its end, so the receptors
// and the notes riding them are checked against the same numbers.
TEST_F(EditorPlayTest, PlacesTheReceptorsByTheScrollSettings) {
    struct Case {
        bool middle, opponent, down;
        double opponentAlpha;
    };
    // The opponent's receptors are opaque in the normal layout, 0.35 with middle scroll, and 0
    // when they are switched off, whichever layout is used.
    for (const Case& c : {Case{false, true, false, 1}, Case{true, true, false, 0.35}, Case{false, false, true, 0},
                          Case{true, false, false, 0}}) {
        SCOPED_TRACE(testing::Message() << c.middle << c.opponent << c.down);
        ClientPrefs::middleScroll = c.middle;
        ClientPrefs::opponentStrums = c.opponent;
        ClientPrefs::downScroll = c.down;
        // Lane 4 is the first lane of the other side in a must-hit section, which makes this an
        // opponent note for receptor 0.
        Ref<EditorPlayState> p = begin(chartWith({newDynArray({800.0, 4, 0.0})}));
        ASSERT_TRUE(p);
        // With middle scroll the player's lane 0 stands at -278 + 50 + 640 = 412, otherwise at 42
        // + 50 + 640 = 732. Each further lane adds 112.
        double origin = c.middle ? -278 : 42;
        EXPECT_EQ(p->strumLine->y, c.down ? 720 - 150 : 50);
        for (int i = 0; i < 4; ++i) {
            Ref<StrumNote> mine = p->playerStrums->memberAt(i), theirs = p->opponentStrums->memberAt(i);
            EXPECT_EQ(mine->x, origin + 112 * i + 50 + 640);
            EXPECT_EQ(mine->y, p->strumLine->y);
            EXPECT_EQ(mine->ID, i);
            // Middle scroll splits the opponent's four receptors around the player's. Lanes 0 and
            // 1 land at -278 + 50 + 310 = 82 and 194; lanes 2 and 3 get a further 665 and land at
            // 971 and 1083.
            double ox = origin + 112 * i + 50 + (c.middle ? 310 + (i > 1 ? 665 : 0) : 0);
            EXPECT_EQ(theirs->x, ox);
            EXPECT_DOUBLE_EQ(theirs->alpha, c.opponentAlpha);
            // The shared group holds the opponent's four receptors first and the player's after
            // them, so a player lane is found at 4 + lane.
            EXPECT_EQ(p->strumLineNotes->memberAt(i), theirs);
            EXPECT_EQ(p->strumLineNotes->memberAt(4 + i), mine);
        }
        // The opponent's note rides its receptor and is sung even when unseen.
        clockTo(700);
        // The next line reads the first note, so an empty group has to stop the test here. At 700
        // the note at 800 is well inside the 2000 ms spawn distance.
        ASSERT_GT(p->notes->get_length(), 0);
        Ref<Note> n = p->notes->memberAt(0);
        EXPECT_FALSE(n->mustPress);
        step();
        EXPECT_EQ(n->x, p->opponentStrums->memberAt(0)->x + n->offsetX);
        EXPECT_DOUBLE_EQ(n->alpha, c.opponentAlpha * n->multAlpha);
        // At speed 1 a note moves 0.45 pixels per ms. With 100 ms to go it stands 45 pixels from
        // its resting place: below it when scrolling up, above it when scrolling down.
        double expectY = p->strumLine->y + n->offsetY +
                         (c.down ? 0.45 : -0.45) * (Conductor::songPosition - n->strumTime);
        EXPECT_NEAR(n->y, expectY, 10);
        clockTo(820);
        // The opponent's note plays itself once its time has passed: it is destroyed and its
        // receptor shows the confirm animation, while neither the hits nor the misses change.
        EXPECT_TRUE(n->destroyed);
        EXPECT_EQ(strumAnim(p->opponentStrums, 0), "confirm");
        EXPECT_EQ(p->songHits + p->songMisses, 0);
        ClientPrefs::resetToDefaults();
    }
}

// Feeds one row of each awkward kind through note creation. At 100 BPM a step lasts 60000 / 100 /
// 4 = 150 ms, which decides how many hold pieces a length gives. The song starts at 1000, so the
// first row is already past.
TEST_F(EditorPlayTest, MakesNotesOnlyFromTheStartOnWithTheirSidesTypesAndHolds) {
    // (Far enough ahead that nothing is on screen yet.)
    Dynamic song = chartWith({newDynArray({500.0, 0, 0.0}),             // before the start: absent
                              newDynArray({3000.0, 1, 150.0}),          // one step of hold: two pieces
                              newDynArray({3100.0, 2, 149.0, "Hey!"}),  // under a step: none
                              newDynArray({3200.0, 5, 0.0, 4}),         // the other side; type by index
                              newDynArray({3300.0, 3, 0.0, 99}),        // index outside the list
                              newDynArray({3400.0, -1, 0.0}),           // not a note
                              newDynArray({std::nan(""), 1, 0.0}),      // no usable time
                              newDynArray({2900.0, 6, 0.0, "Custom"})});
    Ref<EditorPlayState> p = build(song, 1000);
    ASSERT_TRUE(p);
    std::vector<Ref<Note>> n(p->unspawnNotes->items.begin(), p->unspawnNotes->items.end());
    // Five rows survive as heads and the 150 ms hold adds two pieces, making seven. The rows at
    // 500, in lane -1 and without a time give nothing. The indices below depend on this count and
    // on the sort by time.
    ASSERT_EQ(n.size(), 7u);
    for (size_t i = 1; i < n.size(); ++i) EXPECT_LE(n[i - 1]->strumTime, n[i]->strumTime);
    EXPECT_EQ(n[0]->strumTime, 2900);
    // Lanes 4 to 7 belong to the side the section does not favour. The stored lane is the
    // remainder by four, so lane 6 becomes 2 and lane 5, further down, becomes 1.
    EXPECT_FALSE(n[0]->mustPress);  // lane 6 of a must-hit section
    EXPECT_EQ(n[0]->noteData, 2);
    EXPECT_EQ(n[0]->noteType.asString(), "Custom");
    EXPECT_TRUE(n[1]->mustPress);
    // A row without a fourth entry gets an empty type, while an index outside the type list, as on
    // the last note, leaves the type null. Index 4 is looked up and becomes its name.
    EXPECT_EQ(n[1]->noteType.asString(), "");
    EXPECT_EQ(n[2]->strumTime, 3100);
    EXPECT_FALSE(n[2]->isSustainNote);
    EXPECT_EQ(n[2]->noteType.asString(), "Hey!");
    EXPECT_TRUE(n[3]->isSustainNote);
    // The first hold piece comes one step after its head, at 3150, and so sorts behind the
    // separate note at 3100. The second piece follows at 3300.
    EXPECT_DOUBLE_EQ(n[3]->strumTime, 3000 + 150);
    EXPECT_TRUE(n[3]->mustPress);
    EXPECT_EQ(n[4]->strumTime, 3200);
    EXPECT_FALSE(n[4]->mustPress);
    EXPECT_EQ(n[4]->noteData, 1);
    EXPECT_EQ(n[4]->noteType.asString(), "GF Sing");
    EXPECT_TRUE(n[5]->isSustainNote);
    EXPECT_DOUBLE_EQ(n[5]->strumTime, 3000 + 150 + 150);
    // A hold piece and a head share the time 3300. The piece belongs to the earlier row and is
    // expected to stay in front, so the sort must not swap equal times.
    EXPECT_EQ(n[6]->strumTime, 3300);
    EXPECT_FALSE(n[6]->isSustainNote);
    EXPECT_TRUE(n[6]->noteType.isNull());
    // Player notes sit on the right half.
    EXPECT_EQ(n[1]->x, 42 + 50 + 112 * 1 + 640);
    // Three rows gave no note, yet the message counts one: a row before the start is left out
    // without being reported, and so is one of the two unusable rows.
    EXPECT_TRUE(traced("Skipped 1 notes without a usable time or lane"));

    // The count-in: one beat before the start, music paused at volume 0.
    EXPECT_TRUE(p->startingSong);
    EXPECT_FALSE(FlxG::sound->music->get_playing());
    clockTo(1000);
    EXPECT_FALSE(p->startingSong);
    EXPECT_TRUE(FlxG::sound->music->get_playing());
    EXPECT_EQ(FlxG::sound->music->volume, 1);
    // The music is moved to the start position instead of playing from its beginning; 20 ms are
    // allowed for the frames that pass.
    EXPECT_NEAR(musicTime(), 1000, 20);
}

// Both distances are divided by the chart speed, because a slower note needs more time to cross
// the same stretch of screen. The second note is there to show the moment of spawning and to
// outlive the first.
TEST_F(EditorPlayTest, SlowChartsSpawnEarlierAndDropLater) {
    Dynamic song = chartWith({newDynArray({3000.0, 0, 0.0}), newDynArray({4500.0, 1, 0.0})});
    song.set("speed", 0.5);
    Ref<EditorPlayState> p = begin(song);
    ASSERT_TRUE(p);
    // 2000 ms ahead at speed 1; 4000 at 0.5.
    EXPECT_EQ(p->notes->get_length(), 1);
    // The note at 4500 comes into reach at 4500 - 4000 = 500, so a clock at 520 is just past it.
    runTo(520);
    EXPECT_EQ(p->notes->get_length(), 2);
    // 350 ms after its time at speed 1; 700 at 0.5. An unplayed note is one miss.
    runTo(3000 + 690);
    EXPECT_EQ(p->songMisses, 0);
    runTo(3000 + 710);
    EXPECT_EQ(p->songMisses, 1);
    EXPECT_EQ(p->notes->get_length(), 1);
}

// Misses in the same lane are merged when the notes lie very close in time. By 1400 the last one
// has also run out, at 1030 + 350 = 1380, so nothing is left in flight to blur the count.
TEST_F(EditorPlayTest, StackedNotesMissedTogetherCountOnce) {
    Ref<EditorPlayState> p = begin(
        chartWith({newDynArray({1000.0, 2, 0.0}), newDynArray({1005.0, 2, 0.0}), newDynArray({1030.0, 2, 0.0})}));
    ASSERT_TRUE(p);
    runTo(1400);
    EXPECT_EQ(p->songMisses, 2);  // 1000 and 1005 went together; 1030 is too far
    EXPECT_EQ(p->notes->get_length(), 0);
}

// The length of a hold piece has to come from the chart being tested. With no PlayState alive
// there is no other running song to take a speed from, and building the slow chart first would
// expose a value carried over from it.
TEST_F(EditorPlayTest, HoldPiecesFollowTheChartSpeedWhateverPlayedBefore) {
    ASSERT_FALSE(PlayState::instance);
    auto pieceScale = [this](double speed) {
        Dynamic song = chartWith({newDynArray({3000.0, 0, 600.0})});
        song.set("speed", speed);
        Ref<EditorPlayState> p = build(song, 0);
        // The 600 ms hold gives a head at index 0 and its pieces behind it, since the list is
        // sorted by time; index 1 is therefore the first piece. Twice the speed must stretch it to
        // twice the height.
        return p->unspawnNotes->at(1)->scale->y;
    };
    double one = pieceScale(1), two = pieceScale(2);
    EXPECT_NEAR(two / one, 2, 1e-9);
}

TEST_F(EditorPlayTest, EscAndTheEndOfTheMusicGoBackToTheEditor) {
    Dynamic song = chartWith({newDynArray({1000.0, 0, 0.0})});
    // Esc during the count-in: the music stays paused.
    build(song, 0);
    skipWipes();
    InputInjector::keyDown(FlxKey::ESCAPE);
    step();
    InputInjector::keyUp(FlxKey::ESCAPE);
    // Leaving is checked in two stages: right after the key the music must still be silent, and
    // two frames later the chart editor is the current screen.
    EXPECT_FALSE(FlxG::sound->music->get_playing());
    step(2);
    ASSERT_TRUE(dynamic_cast<ChartingState*>(FlxG::state.get()));

    // The end of the instrumental.
    Ref<EditorPlayState> p = begin(song);
    ASSERT_TRUE(p);
    double length = FlxG::sound->music->get_length();
    // The track must be long enough for the jump near its end to be a real jump, well away from
    // where the song has just begun.
    ASSERT_GT(length, 10000);
    skipWipes();
    p->resyncVocals();
    // Forty ms remain, so the music runs out by itself during the steps that follow and the screen
    // has to notice it without any key.
    FlxG::sound->music->set_time(length - 40);
    step(6);
    EXPECT_TRUE(dynamic_cast<ChartingState*>(FlxG::state.get()));

    // A start at or past the instrumental's end: over after the count-in.
    p = build(song, length + 500);
    skipWipes();
    // The count-in still runs in full for a start 500 ms beyond the track. The song then starts
    // with nothing to play and must end, not wait for a track that can never finish.
    clockTo(length + 500);
    step(2);
    EXPECT_TRUE(dynamic_cast<ChartingState*>(FlxG::state.get()));
}

// The chart names a song that has no audio. The clock must then advance with the frames alone, and
// a press must be judged against that clock, not against the position of a silent track.
TEST_F(EditorPlayTest, WithoutAnInstrumentalTheClockRunsOnTheFrames) {
    Dynamic song = blankChart(2, 100, "No Such Song");
    notesFrom(song, 0)->pushDyn(Dynamic(newDynArray({1500.0, 0, 0.0})));
    Ref<EditorPlayState> p = begin(song);
    ASSERT_TRUE(p);
    EXPECT_TRUE(traced("No playable instrumental for No Such Song"));
    clockTo(1500);
    EXPECT_GE(Conductor::songPosition, 1500);  // no resync to the silent track's 0
    tap(0);
    // Handling the press must not pull the clock back either. The recorded position stays within 5
    // ms of the note, which is why the tap counts as a hit.
    EXPECT_NEAR(p->lastPressSongPosition, 1500, 5);
    EXPECT_EQ(p->songHits, 1);
}

// The by-name table: every field and operation in its order, with its kind,
// its number of parameters and, on a test play not yet created, its value.
TEST_F(EditorPlayTest, EveryListedMemberIsReachableByName) {
    // The order matters: 27 fields come first and 25 operations after them, 52 names in all. A new
    // member has to be added here at its own place in the table as well as in the counts below.
    const std::string listed =
        "strumLine comboGroup strumLineNotes opponentStrums playerStrums grpNoteSplashes notes unspawnNotes "
        "generatedMusic vocals startOffset startPos scoreTxt stepTxt beatTxt sectionTxt timerToStart noteTypeMap "
        "keysArray songHits songMisses startingSong noteKillOffset spawnTime combo COMBO_X COMBO_Y "
        "create update stepHit beatHit destroy onFocus onFocusLost generateSong generateStaticArrows startSong "
        "resyncVocals endSong sayGo sortByShit getKeyFromEvent onKeyPress onKeyRelease keyShit goodNoteHit "
        "noteMiss popUpScore spawnNoteSplashOnNote spawnNoteSplash StrumPlayAnim sortHitNotes";
    std::istringstream in(listed);
    std::vector<std::string> names;
    for (std::string n; in >> n;) names.push_back(n);
    ASSERT_EQ(names.size(), 52u);
    // The operations by their number of parameters (-1: registered without a count).
    const std::map<int, const char*> byArity = {
        {-1, "sortByShit sortHitNotes"},
        {0, "create stepHit beatHit destroy onFocus onFocusLost startSong resyncVocals endSong sayGo keyShit noteMiss"},
        {1,
         "update generateSong generateStaticArrows getKeyFromEvent onKeyPress onKeyRelease goodNoteHit popUpScore "
         "spawnNoteSplashOnNote"},
        {3, "StrumPlayAnim"},
        {4, "spawnNoteSplash"},
    };
    // Turns the groups around into a lookup from operation to parameter count. Names missing from
    // it are the fields, and a name listed twice would collapse into one entry and fail the count
    // that follows.
    std::map<std::string, int> arity;
    for (const auto& [n, list] : byArity) {
        std::istringstream ops(list);
        for (std::string m; ops >> m;) arity[m] = n;
    }
    ASSERT_EQ(arity.size(), 25u);

    // Construction reads the tempo, so it is set first: 60000 / 120 = 500 ms, the value expected
    // below for both startOffset and timerToStart.
    Conductor::changeBPM(120);
    auto p = make<EditorPlayState>(250);
    Dynamic d(p);
    const ClassInfo& cls = EditorPlayState::staticClass();
    EXPECT_EQ(cls.path(), "editors.EditorPlayState");
    const int fields = gametest::checkOwnMembers(cls, d, names, arity, true);
    EXPECT_EQ(fields, 27);
    EXPECT_TRUE(cls.hasStatic("instance"));

    // What a test play holds before create: numbers, flags, and which objects exist.
    struct Value {
        const char* name;
        Dynamic value;
    };
    for (const Value& v : {Value{"startOffset", 500.0}, Value{"startPos", 250.0}, Value{"timerToStart", 500.0},
                           Value{"songHits", 0}, Value{"songMisses", 0}, Value{"combo", 0},
                           Value{"noteKillOffset", 350.0}, Value{"spawnTime", 2000.0}, Value{"COMBO_X", 400.0},
                           Value{"COMBO_Y", 340.0}, Value{"generatedMusic", false}, Value{"startingSong", true}}) {
        SCOPED_TRACE(v.name);
        // Compared as text, so that integers, floats and flags can share one table.
        EXPECT_EQ(d.get(v.name).toString(), v.value.toString());
    }
    // These two exist from construction on. The objects in the next list are missing until create
    // makes them, so code that reaches a test play early must expect nulls there.
    for (const char* held : {"unspawnNotes", "noteTypeMap"}) EXPECT_TRUE(d.get(held).isObject()) << held;
    EXPECT_EQ(p->unspawnNotes->length(), 0);
    for (const char* unset :
         {"strumLine", "comboGroup", "strumLineNotes", "opponentStrums", "playerStrums", "grpNoteSplashes", "notes",
          "vocals", "scoreTxt", "stepTxt", "beatTxt", "sectionTxt", "keysArray"})
        EXPECT_TRUE(d.get(unset).isNull()) << unset;

    // Written by name, members keep their own kinds.
    d.set("combo", 2.9, Access::Property);
    // An integer field cuts off the fraction, so 2.9 becomes 2. A number field given text that is
    // no number becomes 0 instead of keeping its old 2000.
    EXPECT_EQ(p->combo, 2);
    d.set("spawnTime", "x", Access::Property);
    EXPECT_EQ(p->spawnTime, 0);
    d.set("noteKillOffset", 700, Access::Property);
    EXPECT_EQ(d.get("noteKillOffset").asFloat(), 700);
    d.set("playerStrums", Dynamic(make<FlxSprite>()), Access::Property);
    // A value of the wrong class leaves the field null instead of raising an error or storing a
    // sprite where a group is expected. A group of the right type is stored as the same object,
    // not as a copy.
    EXPECT_FALSE(p->playerStrums);
    auto group = make<FlxTypedGroup<StrumNote>>();
    d.set("playerStrums", Dynamic(group), Access::Property);
    EXPECT_EQ(p->playerStrums.get(), group.get());
    auto waiting = newArray<Ref<Note>>({make<Note>(0, 1)});
    d.set("unspawnNotes", Dynamic(waiting), Access::Property);
    EXPECT_EQ(p->unspawnNotes.get(), waiting.get());
    // The comparison answers -1 when the first note is earlier, here 10 against 20, which sorts
    // the waiting notes by rising time.
    EXPECT_EQ(d.get("sortByShit").call(Args{Dynamic(make<Note>(10, 0)), Dynamic(make<Note>(20, 0))}).asInt(), -1);
    EXPECT_EQ(d.get("getKeyFromEvent").call(Args{Dynamic(-1)}).asInt(), -1);
    // The test made these notes itself and the test play was never created, so it destroys them
    // here.
    for (const auto& n : waiting->items) n->destroy();
}

}  // namespace
