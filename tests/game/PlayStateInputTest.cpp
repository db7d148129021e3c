// Lane keys judged against the music: grades, score, combo, health, accuracy,
// rating text, ghost tapping, several notes under one press, hurt notes,
// sustains, receptor animations, controller mode, and the opponent's notes.
#include "PlayStateInputFixture.h"

#include "Character.h"
#include "flixel/text/FlxText.h"

#include <cmath>

namespace {

TEST_F(PlayLaneTest, EachPressGradedByItsTimingAndTallied) {
    ClientPrefs::ghostTapping = false;
    begin();
    struct Press {
        double offset;  // note time minus the music's time at the press
        const char* grade;
        int score;
        double mod;
    };
    const Press presses[] = {{0, "sick", 350, 1},     {45, "sick", 350, 1},    {-45, "sick", 350, 1},
                             {46, "good", 200, 0.7},  {-90, "good", 200, 0.7}, {120, "bad", 100, 0.4},
                             {-135, "bad", 100, 0.4}, {136, "shit", 50, 0},    {-150, "shit", 50, 0}};
    int score = 0, combo = 0, counted = 0;
    double health = play->health, modSum = 0;
    for (const Press& p : presses) {
        SCOPED_TRACE(p.offset);
        Ref<Note> n = put(p.offset, 2);
        tap(2);
        score += p.score;
        combo += 1;
        counted += 1;
        modSum += p.mod;
        health = std::min(2.0, health + 0.023);
        EXPECT_EQ(n->rating, p.grade);
        EXPECT_TRUE(n->wasGoodHit);
        EXPECT_TRUE(n->destroyed);
        EXPECT_EQ(play->score.songScore, score);
        EXPECT_EQ(play->score.combo, combo);
        EXPECT_EQ(play->score.totalPlayed, counted);
        EXPECT_NEAR(play->health, health, 1e-9);
        EXPECT_NEAR(play->score.ratingPercent, modSum / counted, 1e-9);
    }
    EXPECT_EQ(play->score.sicks, 3);
    EXPECT_EQ(play->score.goods, 2);
    EXPECT_EQ(play->score.bads, 2);
    EXPECT_EQ(play->score.shits, 2);
    EXPECT_EQ(play->score.ratingFC.asString(), "FC");
    // 5.2 / 9: the first threshold above it is "Bruh" (0.6).
    EXPECT_EQ(play->score.ratingName, "Bruh");
    EXPECT_EQ(play->hud.scoreTxt->text, "Score: 1750 | Misses: 0 | Rating: Bruh (57.77%) - FC");

    // An empty lane with ghost tapping off: a miss press.
    tap(0);
    EXPECT_EQ(play->score.songMisses, 1);
    EXPECT_EQ(play->score.combo, 0);
    EXPECT_EQ(play->score.songScore, 1740);
    EXPECT_NEAR(play->health, health - 0.05, 1e-9);
    EXPECT_EQ(play->score.ratingFC.asString(), "SDCB");
    EXPECT_EQ(play->hud.scoreTxt->text, "Score: 1740 | Misses: 1 | Rating: Bruh (52%) - SDCB");
}

TEST_F(PlayLaneTest, FullComboLabelsFromTheGrades) {
    begin();
    for (int i = 0; i < 3; ++i) {
        put(0, 1);
        tap(1);
    }
    EXPECT_EQ(play->score.ratingFC.asString(), "SFC");
    EXPECT_EQ(play->score.ratingName, "Perfect!!");
    put(60, 1);
    tap(1);
    EXPECT_EQ(play->score.ratingFC.asString(), "GFC");
    EXPECT_EQ(play->hud.scoreTxt->text, "Score: 1250 | Misses: 0 | Rating: Sick! (92.5%) - GFC");
}

TEST_F(PlayLaneTest, GhostTappingOnIgnoresEveryEmptyPress) {
    ClientPrefs::ghostTapping = true;
    begin();
    EXPECT_EQ(play->hud.scoreTxt->text, "Score: 0 | Misses: 0 | Rating: ?");
    tap(0);
    put(0, 3);  // a hittable note on another lane changes nothing
    tap(0);
    EXPECT_EQ(play->score.songMisses, 0);
    EXPECT_EQ(play->score.totalPlayed, 0);
    EXPECT_DOUBLE_EQ(play->health, 1);
    EXPECT_EQ(play->score.ratingName, "?");
    EXPECT_TRUE((*play->keys.keysPressed)[0]);
    EXPECT_FALSE((*play->keys.keysPressed)[1]);
}

TEST_F(PlayLaneTest, OnePressHitsNotesWithinAMillisecondOnly) {
    begin();
    Ref<Note> a = put(10, 0), b = put(10.5, 0);
    tap(0);
    EXPECT_TRUE(a->wasGoodHit && b->wasGoodHit);
    EXPECT_TRUE(a->destroyed && b->destroyed);
    EXPECT_EQ(play->score.combo, 2);

    Ref<Note> c = put(10, 0), d = put(30, 0);
    tap(0);
    EXPECT_TRUE(c->wasGoodHit);
    EXPECT_FALSE(d->wasGoodHit);
    EXPECT_FALSE(d->destroyed);

    // A low-priority note yields to a normal one, even an earlier one.
    d->canBeHit = false;
    Ref<Note> low = put(-20, 0), normal = put(30, 0);
    low->lowPriority = true;
    tap(0);
    EXPECT_TRUE(normal->wasGoodHit);
    EXPECT_FALSE(low->wasGoodHit);
}

TEST_F(PlayLaneTest, HurtNotesAndPracticeMode) {
    begin();
    Ref<Note> hurt = put(0, 1);
    hurt->hitCausesMiss = true;
    hurt->lowPriority = true;
    put(0, 2);
    tap(2);
    int comboBefore = play->score.combo;
    ASSERT_EQ(comboBefore, 1);
    tap(1);
    EXPECT_TRUE(hurt->destroyed);
    EXPECT_EQ(play->score.songMisses, 1);
    EXPECT_EQ(play->score.combo, 0);
    EXPECT_EQ(play->score.songScore, 350 - 10);
    EXPECT_NEAR(play->health, 1 + 0.023 - 0.0475, 1e-9);

    play->changers.practiceMode = true;
    put(0, 3);
    tap(3);
    EXPECT_EQ(play->score.combo, 1);
    EXPECT_EQ(play->score.songScore, 340);
    EXPECT_EQ(play->score.totalPlayed, 2);  // one hit and the hurt note
    EXPECT_EQ(play->score.sicks, 2);
    EXPECT_NEAR(play->score.totalNotesHit, 2, 1e-9);
    Ref<Note> hurt2 = put(0, 0);
    hurt2->hitCausesMiss = true;
    tap(0);
    EXPECT_EQ(play->score.songScore, 340);  // practice: a miss costs no score
    EXPECT_EQ(play->score.songMisses, 2);
    EXPECT_EQ(play->score.totalPlayed, 3);
}

TEST_F(PlayLaneTest, SustainsNeedTheKeyHeld) {
    begin();
    Ref<Note> head = put(0, 0);
    press(0);
    EXPECT_TRUE(head->wasGoodHit);
    Ref<Note> piece = put(30, 0, true);
    step();  // the held pass hits it
    EXPECT_TRUE(piece->wasGoodHit);
    EXPECT_FALSE(piece->destroyed);
    EXPECT_EQ(play->score.combo, 1);  // sustain pieces add no combo
    EXPECT_NEAR(play->health, 1 + 0.023 * 2, 1e-9);
    release(0);
    step();
    Ref<Note> late = put(30, 0, true);
    step();
    EXPECT_FALSE(late->wasGoodHit);  // released early: the piece stays unhit

    // A key-down never hits a sustain piece.
    late->canBeHit = true;
    press(0);
    EXPECT_FALSE(late->wasGoodHit);
    release(0);
}

TEST_F(PlayLaneTest, ReceptorAnimationsAndGates) {
    begin();
    press(1);
    EXPECT_EQ(strumAnim(1), "pressed");
    release(1);
    EXPECT_EQ(strumAnim(1), "static");
    put(0, 1);
    press(1);
    EXPECT_EQ(strumAnim(1), "confirm");
    release(1);
    step();

    // Paused, or before the countdown: nothing, not even the receptor.
    for (bool* gate : {&play->flow.paused, &play->countdown.startedCountdown}) {
        bool was = *gate;
        *gate = !was;
        Ref<Note> n = put(0, 2);
        press(2);
        EXPECT_EQ(strumAnim(2), "static");
        EXPECT_FALSE(n->wasGoodHit);
        release(2);
        *gate = was;
        n->kill();
        step();
    }
    EXPECT_EQ(play->score.combo, 1);

    // A stunned player: the receptor moves but nothing is judged.
    ClientPrefs::ghostTapping = false;
    Ref<Character> bf = refCast<Character>(play->singers.boyfriend);
    ASSERT_TRUE(bf);
    bf->stunned = true;
    press(3);
    EXPECT_EQ(strumAnim(3), "pressed");
    EXPECT_EQ(play->score.songMisses, 0);
    release(3);
    bf->stunned = false;

    // A repeated key-down of a held key is not a press.
    press(0);
    step(2);  // the press's tick, then held
    int misses = play->score.songMisses;
    InputInjector::keyDown(key(0), true);
    EXPECT_EQ(play->score.songMisses, misses);
    release(0);
}

TEST_F(PlayLaneTest, PressJudgedAtTheMusicTimeOfThatMoment) {
    begin();
    double music = musicTime();
    Conductor::songPosition = music - 500;  // a frame clock far behind the audio
    Ref<Note> n = put(0, 3);
    press(3);
    EXPECT_DOUBLE_EQ(play->lastPressSongPosition, music);
    EXPECT_EQ(n->rating, "sick");
    EXPECT_DOUBLE_EQ(Conductor::songPosition, music - 500);  // restored afterwards
    release(3);
}

TEST_F(PlayLaneTest, PressThatHappenedEarlierIsJudgedAtItsOwnMoment) {
    begin();
    double music = musicTime();
    // A note 30 ms behind the music: 30 ms late now, on time for a key that
    // went down 30 ms before its dispatch.
    Ref<Note> late = put(-30, 1);
    InputInjector::keyDownAgo(key(1), 0.030);
    EXPECT_NEAR(play->lastPressSongPosition, music - 30, 1e-9);
    EXPECT_EQ(late->rating, "sick");
    release(1);
    step();
    // While the music is not playing its time stands still: nothing is taken off.
    FlxG::sound->music->pause();
    music = musicTime();
    InputInjector::keyDownAgo(key(2), 0.5);
    EXPECT_DOUBLE_EQ(play->lastPressSongPosition, music);
    release(2);
}

// The grade comes from this play state's own table, whatever play state the
// game last made (the one scripts reach), and the press leaves the song clock.
TEST_F(PlayLaneTest, APressIsGradedByItsOwnTable) {
    begin();
    auto other = make<PlayState>();  // no grades of its own yet
    PlayState::instance = other;
    double clock = Conductor::songPosition;
    Ref<Note> n = put(0, 2);
    press(2);
    PlayState::instance = play;
    EXPECT_EQ(n->rating, "sick");  // the counters are the running instance's, by name
    EXPECT_DOUBLE_EQ(Conductor::songPosition, clock);
    release(2);
}

TEST_F(PlayLaneTest, ControllerModeReadsTheActionsEachFrame) {
    ClientPrefs::controllerMode = true;
    begin();
    Ref<Note> n = put(0, 2);
    press(2);  // no raw listener: nothing yet
    EXPECT_FALSE(n->wasGoodHit);
    step();  // the frame's pass sends the press
    EXPECT_TRUE(n->wasGoodHit);
    release(2);
    step();
    EXPECT_EQ(strumAnim(2), "static");
}

TEST_F(PlayLaneTest, OpponentNotes) {
    begin();
    auto opp = [this](int lane, bool sustain) {
        auto n = make<Note>(musicTime(), lane, nullptr, sustain);
        play->lanes.notes->add(n);
        return n;
    };
    play->cams.camZooming = false;
    play->vocals->set_volume(0);
    Ref<Note> n = opp(1, false);
    play->opponentNoteHit(n);
    EXPECT_FALSE(play->cams.camZooming);  // never in "tutorial"
    EXPECT_TRUE(n->hitByOpponent);
    EXPECT_TRUE(n->destroyed);
    Ref<StrumNote> strum = play->lanes.strumLineNotes->memberAt(1);
    EXPECT_EQ(strum->animation->curAnim->name, "confirm");
    EXPECT_DOUBLE_EQ(strum->resetAnim, 0.15);
    if (PlayState::SONG.get("needsVoices").asBool()) {
        EXPECT_DOUBLE_EQ(play->vocals->volume, 1);
    }

    PlayState::SONG.set("song", "Bopeebo");
    Ref<Note> hold = opp(2, true);
    play->opponentNoteHit(hold);
    EXPECT_TRUE(play->cams.camZooming);
    EXPECT_FALSE(hold->destroyed);  // sustain pieces scroll out
    EXPECT_DOUBLE_EQ(play->lanes.strumLineNotes->memberAt(2)->resetAnim, 0.3);

    Ref<Character> dad = refCast<Character>(play->singers.dad);
    ASSERT_TRUE(dad);
    Ref<Note> plain = opp(3, false);
    play->opponentNoteHit(plain);
    EXPECT_EQ(dad->animation->curAnim->name, "singRIGHT");
    EXPECT_DOUBLE_EQ(dad->holdTimer, 0);
}

TEST_F(PlayLaneTest, OpponentAnimationBySectionAndNoteType) {
    begin();
    Ref<Character> dad = refCast<Character>(play->singers.dad);
    ASSERT_TRUE(dad);
    for (const char* name : {"singUP-alt", "singUP-x", "hey"}) dad->animation->add(name, newArray<int>({0}));
    struct Case {
        bool altAnim, gfSection;
        const char* noteType;
        const char* suffix;
        bool heyOffset;  // the opponent has an offset entry "hey"
        const char* anim;
    } cases[] = {
        {false, false, "", "", false, "singUP"},
        {true, false, "", "", false, "singUP-alt"},
        {true, false, "", "-x", false, "singUP-alt"},  // the section's suffix replaces the note's
        {true, true, "", "-x", false, "singUP-x"},     // not in a girlfriend section
        {false, false, "Hey!", "", true, "hey"},
        {false, false, "Hey!", "", false, "singUP"},  // no "hey" entry: the lane's animation
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anim + std::string(" ") + c.suffix);
        Dynamic sec = PlayState::SONG.get("notes").at(play->curSection);
        sec.set("altAnim", c.altAnim);
        sec.set("gfSection", c.gfSection);
        if (c.heyOffset) dad->addOffset("hey");
        else dad->animOffsets->remove("hey");
        dad->playAnim("idle", true);
        auto n = make<Note>(musicTime(), 2);
        n->set_noteType(c.noteType);
        n->animSuffix = c.suffix;
        play->lanes.notes->add(n);
        play->opponentNoteHit(n);
        EXPECT_EQ(dad->animation->curAnim->name, c.anim);
        EXPECT_EQ(dad->specialAnim, std::string(c.anim) == "hey");
    }
}

}  // namespace
