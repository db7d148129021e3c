// The test play's keys, judgement, counters, pop-ups, receptors and splashes.
#include "EditorPlayFixture.h"

namespace {

TEST_F(EditorPlayTest, GradesAreFractionsOfTheSafeZone) {
    Ref<EditorPlayState> p = build(chartWith({}), 0);
    ASSERT_TRUE(p);
    ASSERT_NEAR(Conductor::safeZoneOffset, 166.667, 0.001);
    struct Case {
        double d;
        const char* grade;
        bool splash;
    };
    for (const Case& c :
         {Case{0, "sick", true}, Case{41.6, "sick", true}, Case{41.7, "good", false}, Case{83.3, "good", false},
          Case{83.4, "bad", false}, Case{125, "bad", false}, Case{125.1, "shit", false}, Case{400, "shit", false}}) {
        Ref<Rating> r = p->judge(c.d);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->name, c.grade) << c.d;
        EXPECT_EQ(r->image, c.grade) << c.d;
        EXPECT_EQ(r->noteSplash, c.splash) << c.d;
    }
    // The play state's own windows are not these.
    EXPECT_EQ(Conductor::judgeAmong(Array<Ref<Rating>>(), 0), nullptr);

    // The rating offset shifts the moment that counts as exact.
    ClientPrefs::ratingOffset = 60;
    struct Press {
        double late;
        const char* grade;
    };
    for (const Press& c : {Press{60, "sick"}, Press{0, "good"}, Press{-30, "bad"}}) {
        auto n = make<Note>(5000, 0);
        p->popUpScore(n, n->strumTime + c.late);
        EXPECT_EQ(lastRating(*p), c.grade) << c.late;
    }
}

TEST_F(EditorPlayTest, APressHitsTheEarliestNoteAndWhatIsStackedOnIt) {
    Ref<EditorPlayState> p = begin(
        chartWith({newDynArray({1000.0, 0, 0.0}), newDynArray({1000.5, 0, 0.0}), newDynArray({1500.0, 1, 0.0}),
                   newDynArray({1505.0, 1, 0.0}), newDynArray({2000.0, 2, 0.0}), newDynArray({2040.0, 2, 0.0})}));
    ASSERT_TRUE(p);
    runTo(1000);
    tap(0);
    EXPECT_EQ(p->songHits, 2);
    EXPECT_EQ(p->combo, 2);
    runTo(1500);
    tap(1);
    EXPECT_EQ(p->songHits, 3);
    EXPECT_EQ(p->combo, 3);
    // A low-priority note waits behind a normal one, even an earlier one.
    for (const auto& b : p->notes->members->items)
        if (auto* n = static_cast<Note*>(b.get()); n && n->strumTime == 2000) n->lowPriority = true;
    runTo(2010);
    tap(2);
    EXPECT_EQ(p->songHits, 4);
    bool earlierLeft = false, laterLeft = false;
    for (const auto& b : p->notes->members->items) {
        auto* n = static_cast<Note*>(b.get());
        if (!n || n->destroyed) continue;
        earlierLeft |= n->strumTime == 2000;
        laterLeft |= n->strumTime == 2040;
    }
    EXPECT_TRUE(earlierLeft);
    EXPECT_FALSE(laterLeft);
    // The 1505 note is still there to miss.
    runTo(1505 + 400);
    EXPECT_EQ(p->songMisses, 1);
}

// A key that went down before its event was handled is judged at the
// instrumental's time of its own moment, and the song clock stays.
TEST_F(EditorPlayTest, APressIsJudgedAtTheMomentItsKeyWentDown) {
    Ref<EditorPlayState> p = begin(chartWith({newDynArray({1000.0, 0, 0.0}), newDynArray({1500.0, 1, 0.0})}));
    ASSERT_TRUE(p);
    runTo(1030);  // 30 ms late now, on time for a key that went down 30 ms ago
    double music = musicTime(), clock = Conductor::songPosition;
    InputInjector::keyDownAgo(laneKey(0), 0.030);
    EXPECT_NEAR(p->lastPressSongPosition, music - 30, 1e-9);
    EXPECT_DOUBLE_EQ(Conductor::songPosition, clock);
    EXPECT_EQ(lastRating(*p), "sick");
    EXPECT_EQ(p->songHits, 1);
    up(0);
    // While the music stands still its time is taken as it is.
    runTo(1480);
    FlxG::sound->music->pause();
    music = musicTime();
    InputInjector::keyDownAgo(laneKey(1), 0.5);
    EXPECT_DOUBLE_EQ(p->lastPressSongPosition, music);
    EXPECT_EQ(p->songHits, 2);
    InputInjector::keyUp(laneKey(1));
}

TEST_F(EditorPlayTest, PressesThatFindNothingFollowGhostTapping) {
    struct Case {
        bool ghost;
        int misses;
    };
    for (const Case& c : {Case{true, 0}, Case{false, 1}}) {
        ClientPrefs::ghostTapping = c.ghost;
        Ref<EditorPlayState> p = begin(chartWith({newDynArray({3000.0, 0, 0.0})}));
        ASSERT_TRUE(p);
        p->combo = 7;
        runTo(500);
        tap(1);
        EXPECT_EQ(p->songMisses, c.misses) << c.ghost;
        EXPECT_EQ(p->combo, c.ghost ? 7 : 0);
        // A key of no lane, and the repeat of a held key, are ignored.
        InputInjector::keyDown(FlxKey::Q);
        step();
        InputInjector::keyUp(FlxKey::Q);
        down(1);
        step();  // held now
        InputInjector::keyDown(laneKey(1), true);
        step();
        up(1);
        EXPECT_EQ(p->songMisses, c.ghost ? 0 : 2);
    }
}

TEST_F(EditorPlayTest, AHurtNoteBreaksTheComboWithoutCountingAMiss) {
    for (bool splashes : {true, false}) {
        ClientPrefs::noteSplashes = splashes;
        Ref<EditorPlayState> p = begin(chartWith({newDynArray({1000.0, 0, 0.0, "Hurt Note"})}));
        ASSERT_TRUE(p);
        p->combo = 12;
        runTo(900);  // a hurt note is hittable only close to its time
        int before = livingSplashes(*p);
        runTo(995);
        down(0);
        EXPECT_EQ(p->combo, 0);
        EXPECT_EQ(p->songMisses, 0);
        EXPECT_EQ(p->songHits, 0);
        EXPECT_EQ(p->vocals->volume, 0);
        EXPECT_EQ(livingSplashes(*p), before + (splashes ? 1 : 0));
        EXPECT_EQ(lastRating(*p), "");
        up(0);
    }
}

TEST_F(EditorPlayTest, TheComboShowsAtLeastThreeDigitsAndStopsAt9999) {
    struct Case {
        int combo;
        const char* digits;
    };
    for (const Case& c : {Case{4, "005"}, Case{1233, "1234"}, Case{9998, "9999"}, Case{9999, "9999"}}) {
        Ref<EditorPlayState> p = begin(chartWith({newDynArray({1000.0, 3, 0.0})}));
        ASSERT_TRUE(p);
        p->combo = c.combo;
        runTo(1000);
        tap(3);
        EXPECT_EQ(shownDigits(*p), c.digits);
        EXPECT_EQ(p->combo, std::min(c.combo + 1, 9999));
        EXPECT_EQ(p->songHits, 1);
        // The pop-ups leave once faded: the rating after one beat and 0.2 s, the digits after two.
        runTo(1000 + 600 + 250);
        EXPECT_EQ(lastRating(*p), "");
        EXPECT_EQ(shownDigits(*p).size(), std::string(c.digits).size());
        runTo(1000 + 1200 + 250);
        EXPECT_EQ(shownDigits(*p), "");
        EXPECT_EQ(p->comboGroup->get_length(), 0);
    }
}

TEST_F(EditorPlayTest, ReceptorsShowPressesHitsAndReleases) {
    Ref<EditorPlayState> p = begin(chartWith({newDynArray({1000.0, 2, 0.0})}));
    ASSERT_TRUE(p);
    runTo(500);
    down(2);
    EXPECT_EQ(strumAnim(p->playerStrums, 2), "pressed");
    up(2);
    EXPECT_EQ(strumAnim(p->playerStrums, 2), "static");
    runTo(1000);
    int before = livingSplashes(*p);
    down(2);
    EXPECT_EQ(strumAnim(p->playerStrums, 2), "confirm");
    EXPECT_EQ(lastRating(*p), "sick");
    EXPECT_EQ(livingSplashes(*p), before + 1);
    EXPECT_EQ(p->vocals->volume, 1);
    up(2);
    EXPECT_EQ(strumAnim(p->playerStrums, 2), "static");
    // Not shown when the setting is off.
    ClientPrefs::noteSplashes = false;
    p = begin(chartWith({newDynArray({1000.0, 2, 0.0})}));
    runTo(1000);
    before = livingSplashes(*p);
    tap(2);
    EXPECT_EQ(p->songHits, 1);
    EXPECT_EQ(livingSplashes(*p), before);
}

TEST_F(EditorPlayTest, HeldKeysPlayHoldPiecesAndEachDroppedPieceIsAMiss) {
    Ref<EditorPlayState> p = begin(chartWith({newDynArray({1000.0, 1, 600.0})}));
    ASSERT_TRUE(p);
    runTo(1000);
    down(1);
    EXPECT_EQ(p->songHits, 1);
    runTo(1000 + 150 * 2 + 100);  // pieces at 1150, 1300, ... 1750
    up(1);
    int hitPieces = 0;
    for (const auto& b : p->notes->members->items)
        if (auto* n = static_cast<Note*>(b.get()); n && !n->destroyed && n->isSustainNote && n->wasGoodHit) ++hitPieces;
    EXPECT_EQ(hitPieces, 3);  // 1150, 1300 and 1450 (hittable half a zone early)
    runTo(1750 + 400);
    EXPECT_EQ(p->songHits, 1);    // pieces add nothing to the counters
    EXPECT_EQ(p->songMisses, 2);  // 1600 and 1750 went by unplayed
    EXPECT_EQ(p->combo, 1);       // a dropped piece does not break the combo
}

TEST_F(EditorPlayTest, ControllerModeReadsTheControlsInsteadOfKeyEvents) {
    ClientPrefs::controllerMode = true;
    Ref<EditorPlayState> p = begin(chartWith({newDynArray({1000.0, 0, 0.0})}));
    ASSERT_TRUE(p);
    runTo(1000);
    InputInjector::keyDown(laneKey(0));
    step();
    EXPECT_EQ(p->songHits, 1);
    EXPECT_EQ(strumAnim(p->playerStrums, 0), "confirm");
    InputInjector::keyUp(laneKey(0));
    step(2);
    EXPECT_EQ(strumAnim(p->playerStrums, 0), "static");
}

TEST_F(EditorPlayTest, SplashesTakeTheChartSkinAndTheNotesOwnLook) {
    Dynamic song = chartWith({});
    song.set("splashSkin", "noteSplashes");
    Ref<EditorPlayState> p = build(song, 0);
    ASSERT_TRUE(p);
    ClientPrefs::arrowHSV = newArray<Array<int>>(
        {newArray<int>({0, 0, 0}), newArray<int>({90, 50, -20}), newArray<int>({0, 0, 0}), newArray<int>({0, 0, 0})});
    auto newest = [&p] {
        Ref<NoteSplash> s;
        for (const auto& b : p->grpNoteSplashes->members->items)
            if (b && b->alive && b->exists) s = Ref<NoteSplash>(static_cast<NoteSplash*>(b.get()));
        return s;
    };
    p->spawnNoteSplash(300, 200, 1);
    Ref<NoteSplash> s = newest();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->textureLoaded.asString(), "noteSplashes");
    EXPECT_DOUBLE_EQ(s->colorSwap->hue, 0.25);
    EXPECT_DOUBLE_EQ(s->colorSwap->saturation, 0.5);
    EXPECT_DOUBLE_EQ(s->colorSwap->brightness, -0.2);
    // A note's splash settings replace all four.
    auto n = make<Note>(0, 1);
    n->noteSplashHue = 0.5;
    n->noteSplashSat = 0;
    n->noteSplashBrt = 0;
    p->spawnNoteSplash(300, 200, 1, n);
    s = newest();
    EXPECT_DOUBLE_EQ(s->colorSwap->hue, 0.5);
    EXPECT_DOUBLE_EQ(s->colorSwap->saturation, 0);
    EXPECT_DOUBLE_EQ(s->colorSwap->brightness, 0);
    // Finished splashes are used again.
    int pool = p->grpNoteSplashes->get_length();
    step(60);
    p->spawnNoteSplash(300, 200, 2);
    EXPECT_EQ(p->grpNoteSplashes->get_length(), pool);
}

}  // namespace
