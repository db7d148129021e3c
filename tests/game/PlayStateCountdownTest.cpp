// The countdown, the song start, and the song position and note list controls.
#include "PlayStateFixture.h"

#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/sound/FlxSound.h"

#include <cmath>
#include <set>

namespace {

// One thing noticed during the countdown. Frame is the number of steps runCountdown had taken when
// it saw the item, so differences between frames are times in sixtieths of a second.
struct Tick {
    int frame;
    std::string what;  // a sound file name or a picture key
};

// Steps until the song starts, noting each new one-shot sound and picture.
std::vector<Tick> runCountdown(PlayState& p, int maxFrames = 400) {
    // Entries are in the order of discovery. Each pass looks at the sounds before the pictures, so
    // a tick that brings both gives its sound first, and the caller may index the list by
    // position.
    std::vector<Tick> out;
    // Held, so that no new object takes the address of a finished one.
    std::vector<Ref<FlxBasic>> held;
    // Identity is by address, which is only reliable because held keeps each noted object alive. A
    // freed sound whose address was reused would otherwise count as already seen and its tick
    // would go missing.
    std::set<FlxBasic*> seen;
    // Looks first and steps afterwards, so frame 0 is the state as start() left it. The loop ends
    // when the song starts or after maxFrames steps; in the second case startingSong is still
    // true, which callers must check for themselves.
    for (int f = 0; f < maxFrames && p.flow.startingSong; ++f) {
        for (const auto& b : FlxG::sound->list->members->items) {
            auto* s = static_cast<FlxSound*>(b.get());
            // A sound without loaded data is passed over without being marked, so it can still be
            // noted on a later frame once _sound is there.
            if (s && s->_sound && !seen.count(s)) {
                seen.insert(s);
                held.push_back(b);
                std::string url = s->_sound->url;
                // Sounds from other folders are marked as seen above but not reported, which keeps
                // them out of the tick list. Only the part after the last slash is kept.
                if (url.find("sounds/") != std::string::npos) out.push_back({f, url.substr(url.rfind('/') + 1)});
            }
        }
        // The three pointers are read afresh on each frame, because a picture exists only from its
        // own tick onwards; null ones are skipped.
        for (FlxSprite* pic :
             {p.countdown.countdownReady.get(), p.countdown.countdownSet.get(), p.countdown.countdownGo.get()}) {
            if (pic && !seen.count(pic)) {
                seen.insert(pic);
                held.push_back(Ref<FlxBasic>(pic));
                out.push_back({f, pic->graphic ? pic->graphic->key : std::string("?")});
                // The picture must sit directly before the notes group in the member list: if the
                // notes are at index 12, the picture is at 11. Members draw in list order, so the
                // notes stay in front of it.
                EXPECT_EQ(p.members->indexOf(Ref<FlxBasic>(pic)) + 1, p.members->indexOf(p.lanes.notes));
            }
        }
        FlxG::game->step(1.0 / 60);
    }
    return out;
}

bool has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

}  // namespace

// Runs the whole countdown once with the normal assets and once with the pixel ones, then checks
// that music, voices and clock have all started together. The stage name in the chart is what
// selects the asset set.
TEST_F(PlayStateTest, CountdownTicksOneBeatApartThenTheSongStarts) {
    struct Case {
        const char* stage;
        const char* suffix;
        const char* ready;
    };
    const Case cases[] = {{"stage", "", "images/ready.png"}, {"school", "-pixel", "pixelUI/ready-pixel"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        Dynamic song = chart("tutorial");
        song.set("stage", c.stage);
        Ref<PlayState> p = start(song);
        EXPECT_EQ(PlayState::curStage, c.stage);
        EXPECT_EQ(p->countdown.introSoundsSuffix, c.suffix);
        // A beat at 100 BPM is 60000 / 100 = 600 ms, so five beats are 3000 ms. The tolerance of
        // 17 ms allows for one frame (16.7 ms) already run by start().
        EXPECT_NEAR(Conductor::songPosition, -3000, 17);  // five beats at 100 BPM
        ASSERT_TRUE(p->countdown.startTimer);
        std::vector<Tick> ticks = runCountdown(*p);
        std::string sfx = c.suffix;
        // Sound of tick 0, then sound and picture of ticks 1 to 3, 36 frames (0.6 s) apart.
        std::vector<std::string> want = {"intro3" + sfx + ".ogg",
                                         "intro2" + sfx + ".ogg",
                                         "ready",
                                         "intro1" + sfx + ".ogg",
                                         "set",
                                         "introGo" + sfx + ".ogg",
                                         "go"};
        // The pixel set breaks the naming pattern here: its last picture has another base name, so
        // the suffix rule can't produce it.
        if (sfx == "-pixel") want[6] = "date-pixel";
        // Has to be fatal, since the checks below index ticks by fixed positions up to 6.
        ASSERT_EQ(ticks.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) EXPECT_TRUE(has(ticks[i].what, want[i])) << ticks[i].what;
        EXPECT_TRUE(has(ticks[2].what, c.ready)) << ticks[2].what;
        EXPECT_EQ(ticks[2].frame, ticks[1].frame);
        // Entries 0 and 1 are the sounds of ticks 0 and 1. Entries 3 and 5 are the sounds of ticks
        // 2 and 3, with the picture of tick 2 between them. One frame of slack covers rounding of
        // 0.6 s to whole steps.
        EXPECT_NEAR(ticks[1].frame - ticks[0].frame, 36, 1);
        EXPECT_NEAR(ticks[5].frame - ticks[3].frame, 36, 1);
        EXPECT_FALSE(p->flow.startingSong);
        EXPECT_GE(Conductor::songPosition, 0);
        // The clock is past zero by at most about one 16.7 ms frame, as runCountdown stops
        // stepping as soon as startingSong drops.
        EXPECT_LT(Conductor::songPosition, 20);
        ASSERT_TRUE(FlxG::sound->music);
        EXPECT_TRUE(FlxG::sound->music->get_playing());
        EXPECT_TRUE(p->vocals->get_playing());
        EXPECT_GT(p->progress.songLength, 0);
        // The next pass builds another play state with start(), so this one is destroyed and both
        // globals are cleared first.
        FlxG::game->_state->destroy();
        FlxG::game = nullptr;
        FlxG::state = nullptr;
    }
}

// Checks where the receptors stand and how visible they are right after start. Alpha 0 on the
// player's side means the fade-in has yet to run; story mode and a skipped countdown show them at
// once.
TEST_F(PlayStateTest, StrumsByScrollModeAndStart) {
    const double W = 1280, sw = Note::swagWidth;
    struct Case {
        const char* name;
        bool middle, story, skip, opponentStrums;
        double opp0x, opp2x, oppAlpha, playerAlpha0;
    };
    // Lane 2 normally stands two note widths right of lane 0. Middle scroll splits the opponent's
    // four: lane 0 is at -278 + 310 + 50 = 82, while lane 2 also moves by half the screen plus 25,
    // to 747 plus two note widths. They are dimmed to 0.35 there. Hidden opponent receptors still
    // exist and keep their places, with alpha 0.
    const Case cases[] = {
        {"plain, fading in", false, false, false, true, 42 + 50, 42 + 2 * sw + 50, 0, 0},
        {"story: at once", false, true, false, true, 42 + 50, 42 + 2 * sw + 50, 1, 1},
        {"skip countdown: at once", false, false, true, true, 42 + 50, 42 + 2 * sw + 50, 1, 1},
        {"middle scroll", true, true, false, true, -278 + 310 + 50, -278 + 310 + W / 2 + 25 + 2 * sw + 50, 0.35, 1},
        {"hidden opponent", false, true, false, false, 42 + 50, 42 + 2 * sw + 50, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClientPrefs::middleScroll = c.middle;
        ClientPrefs::opponentStrums = c.opponentStrums;
        PlayState::isStoryMode = c.story;
        PlayState::seenCutscene = true;
        bool skip = c.skip;
        // The callback receives the play state so that skipCountdown can be set as part of
        // start(); setting it after start() returns would be too late, as the countdown has begun
        // by then.
        Ref<PlayState> p = start<PlayState>(chart("tutorial"),
                                            [skip](PlayState& s) { s.countdown.skipCountdown = skip; });
        ASSERT_EQ(p->lanes.opponentStrums->get_length(), 4);
        ASSERT_EQ(p->lanes.playerStrums->get_length(), 4);
        // The shared list holds the same objects as the two side lists, opponent first, and not
        // copies of them.
        EXPECT_EQ(p->lanes.strumLineNotes->memberAt(0).get(), p->lanes.opponentStrums->memberAt(0).get());
        EXPECT_NEAR(p->lanes.opponentStrums->memberAt(0)->x, c.opp0x, 1e-9);
        EXPECT_NEAR(p->lanes.opponentStrums->memberAt(2)->x, c.opp2x, 1e-9);
        EXPECT_NEAR(p->lanes.opponentStrums->memberAt(1)->alpha, c.oppAlpha, 1e-9);
        EXPECT_NEAR(p->lanes.playerStrums->memberAt(0)->alpha, c.playerAlpha0, 1e-9);
        // The timer exists exactly when the countdown is not skipped, so its absence is the sign
        // of a skip.
        EXPECT_EQ(!p->countdown.startTimer, c.skip);
        if (c.skip) {
            EXPECT_FALSE(p->flow.startingSong);  // the song started from 0 in the first frame
        }
        // Starting again only asks the scripts.
        p->startCountdown();
        // Four receptors a side give 8. A second call that built them again would leave more in
        // the list.
        EXPECT_EQ(p->lanes.strumLineNotes->get_length(), 8);
        FlxG::game->_state->destroy();
        FlxG::game = nullptr;
        FlxG::state = nullptr;
        // Preferences and the story flag are static and outlive the play state, so they are put
        // back before the next row and the next test.
        ClientPrefs::resetToDefaults();
        PlayState::isStoryMode = false;
    }
}

// Starting partway through a song drops the countdown and the notes that lie too early. With 10000
// as the start, a note must have a strum time of at least 10350 to stay.
TEST_F(PlayStateTest, StartOnTimeSkipsTicksAndEarlierNotes) {
    PlayState::startOnTime = 10000;
    Ref<PlayState> p = start(chart("tutorial"));
    EXPECT_FALSE(p->countdown.startTimer);
    for (auto& n : p->lanes.unspawnNotes->items) EXPECT_GE(n->strumTime - 350, 10000);
    // The first frame started the song and moved it to startOnTime - 500.
    EXPECT_FALSE(p->flow.startingSong);
    EXPECT_NEAR(Conductor::songPosition, 9500, 20);
    // The start time is used up by the first start, so a later play state begins from the top
    // unless it is set again.
    EXPECT_EQ(PlayState::startOnTime, 0);
    // Thirty steps are 0.5 s, which carries the clock from about 9500 to about 10000. The music
    // must have moved with it, hence the second comparison.
    step(30);
    EXPECT_NEAR(Conductor::songPosition, 10000, 25);
    EXPECT_NEAR(FlxG::sound->music->get_time(), Conductor::songPosition, 25);
}

// The frames behind the time and health bars ride on their bars: place, and
// alpha (the time bar's fades in when the song starts).
TEST_F(PlayStateTest, BarFramesFollowTheirBars) {
    // A value other than 1 shows that the health bar's frame copies its bar's alpha; at 1 a frame
    // that ignored the bar would pass as well.
    ClientPrefs::healthBarAlpha = 0.5;
    Ref<PlayState> p = start(chart("tutorial"));
    // The limit of 600 steps (10 s) stops the test from hanging if the song never starts; the
    // countdown itself needs about 180.
    for (int f = 0; f < 600 && p->flow.startingSong; ++f) step();
    step(40);  // the bars' fade-in takes 0.5 s
    struct Case {
        const char* name;
        AttachedSprite* frame;
        FlxSprite* bar;
        double alpha;
    };
    const Case cases[] = {{"time", p->hud.timeBarBG.get(), p->hud.timeBar.get(), 1},
                          {"health", p->hud.healthBarBG.get(), p->hud.healthBar.get(), 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.frame && c.bar);
        EXPECT_EQ(c.frame->sprTracker.get(), c.bar);
        EXPECT_DOUBLE_EQ(c.bar->alpha, c.alpha);
        EXPECT_DOUBLE_EQ(c.frame->alpha, c.alpha);
        // The bar is moved by different amounts on each axis, and the frame is only compared after
        // a step, because it takes over the bar's place during its own update. It then sits 4
        // pixels left of and above the bar.
        c.bar->x += 30;
        c.bar->y -= 20;
        step();
        EXPECT_DOUBLE_EQ(c.frame->x, c.bar->x - 4);
        EXPECT_DOUBLE_EQ(c.frame->y, c.bar->y - 4);
    }
}

TEST_F(PlayStateTest, SongPositionAndNoteListControl) {
    Ref<PlayState> p = start(chart("tutorial"));
    while (p->flow.startingSong) step();
    step(10);

    // A negative time is clamped to 0 for the clock, for songTime and for the music alike.
    p->setSongTime(-20);
    EXPECT_EQ(Conductor::songPosition, 0);
    EXPECT_EQ(p->progress.songTime, 0);
    EXPECT_NEAR(FlxG::sound->music->get_time(), 0, 1);

    // The voices follow unless the clock stood past their end.
    double voicesLength = p->vocals->get_length();
    // The voices must be long enough for the times used below, 2000 and 4000, to lie well inside
    // them.
    ASSERT_GT(voicesLength, 6000);
    // The clock's old value decides, not the target. Here it is 1000 ms before the end of the
    // voices, so they follow the seek to 500 ms before their end.
    Conductor::songPosition = voicesLength - 1000;
    p->setSongTime(voicesLength - 500);
    EXPECT_NEAR(p->vocals->get_time(), voicesLength - 500, 1);
    p->setSongTime(2000);
    // Now the old clock is 500 ms past the voices' end. The seek to 4000 moves the music, but the
    // voices stay near the 2000 set by the call before, although 4000 lies within them.
    Conductor::songPosition = voicesLength + 500;
    p->setSongTime(4000);
    EXPECT_NEAR(p->vocals->get_time(), 2000, 20);
    EXPECT_NEAR(FlxG::sound->music->get_time(), 4000, 1);

    // resync puts the clock on the music; not while the song finishes.
    Conductor::songPosition = 1234;
    p->resyncVocals();
    EXPECT_NEAR(Conductor::songPosition, 4000, 1);
    // A finish timer that merely exists marks the song as finishing; it need not be running. The
    // clock then keeps the 1234 set by hand.
    p->progress.finishTimer = make<FlxTimer>();
    Conductor::songPosition = 1234;
    p->resyncVocals();
    EXPECT_EQ(Conductor::songPosition, 1234);
    p->progress.finishTimer = nullptr;

    // clearNotesBefore keeps notes 350 ms or more after the time, live and unspawned.
    p->setSongTime(0);
    step();
    ASSERT_GT(p->lanes.notes->get_length() + p->lanes.unspawnNotes->length(), 0);
    // Puts the middle unspawned note 1 ms inside the range to be dropped. If its strum time is
    // 5000, the cut is 4651, and 5000 - 350 = 4650 falls below it.
    double cut = p->lanes.unspawnNotes->at(p->lanes.unspawnNotes->length() / 2)->strumTime - 349;
    int liveBefore = p->lanes.notes->get_length();
    p->clearNotesBefore(cut);
    for (auto& n : p->lanes.unspawnNotes->items) EXPECT_GE(n->strumTime - 350, cut);
    // The live list is checked by the same rule, as clearNotesBefore has to work through both
    // lists.
    for (auto& b : p->lanes.notes->members->items) EXPECT_GE(static_cast<Note*>(b.get())->strumTime - 350, cut);
    EXPECT_LE(p->lanes.notes->get_length(), liveBefore);

    // Speed changes stretch hold pieces once the chart is built.
    Ref<Note> piece;
    // Hold ends are left out because the check is about the body pieces, whose height follows the
    // speed. The last match is kept, and with no match the block below is skipped.
    for (auto& n : p->lanes.unspawnNotes->items)
        if (n->isSustainNote && n->animation && n->animation->curAnim && !has(n->animation->curAnim->name, "end"))
            piece = n;
    double oldSpeed = p->songSpeed;
    if (piece) {
        double h = piece->scale->y;
        // Set by name with property access, so that the work tied to a speed change runs too.
        // Doubling the speed doubles the piece's vertical scale and halves the kill offset: from
        // speed 1, 350 becomes 175.
        Dynamic(p).set("songSpeed", oldSpeed * 2, Access::Property);
        EXPECT_NEAR(piece->scale->y, h * 2, 1e-9);
        EXPECT_NEAR(p->noteKillOffset, 350 / (oldSpeed * 2), 1e-9);
    }

    // KillNotes empties every list; the frame update finds nothing.
    step();
    p->KillNotes();
    EXPECT_EQ(p->lanes.notes->get_length(), 0);
    EXPECT_TRUE(p->lanes.unspawnNotes->empty());
    EXPECT_TRUE(p->lanes.eventNotes->empty());
    step(5);
    EXPECT_EQ(p->lastNoteStepCount, 0);
}

// Covers a stage name that tries to leave its folder, then calls on a play state whose screen is
// gone. The name is traced and replaced by the song's fallback stage, so the song still loads.
TEST_F(PlayStateTest, RefusedNamesAndADestroyedPlayState) {
    Dynamic song = chart("tutorial");
    song.set("stage", "../../etc");
    Ref<PlayState> p = start(song);
    EXPECT_EQ(PlayState::curStage, "stage");  // the fallback for "tutorial"
    bool traced = false;
    for (auto& l : traces) traced |= has(l, "../../etc");
    EXPECT_TRUE(traced);

    // The instance outlives its screen; calls reaching it do nothing.
    Ref<PlayState> held = PlayState::instance;
    FlxG::game->_state->destroy();
    FlxG::game = nullptr;
    FlxG::state = nullptr;
    double pos = Conductor::songPosition;
    held->update(1.0);
    held->startSong();
    held->setSongTime(5000);
    held->KillNotes();
    // Neither the one-second update nor the seek to 5000 may move the shared clock, which may
    // belong to another screen by now. That startingSong is still true shows startSong did
    // nothing.
    EXPECT_EQ(Conductor::songPosition, pos);
    EXPECT_TRUE(held->flow.startingSong);
}

TEST_F(PlayStateTest, SingersKeepTimeOnTheTicks) {
    // "tutorial" has the girlfriend as its opponent: she stands at the
    // girlfriend's place, dances every second tick, and hides the girlfriend.
    struct Case {
        int gfSpeed;
        int gfDances, dadDances;
    };
    // The countdown has five ticks, 0 to 4. At gfSpeed 1 the girlfriend dances on each, giving 5;
    // at 2 she dances on ticks 0, 2 and 4, giving 3. The opponent dances on every second tick in
    // both rows, so the count of 3 is not affected by gfSpeed.
    const Case cases[] = {{1, 5, 3}, {2, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gfSpeed);
        int speed = c.gfSpeed;
        Ref<PlayState> p = start<PlayState>(chart("tutorial"), [speed](PlayState& s) { s.gfSpeed = speed; });
        ASSERT_TRUE(p->singers.gf);
        ASSERT_TRUE(p->singers.dad);
        EXPECT_FALSE(p->singers.gf->visible);
        EXPECT_EQ(p->singers.dad->danceEveryNumBeats, 2);
        // The opponent's place is the girlfriend's stage position plus the character's own offset
        // from positionArray.
        EXPECT_NEAR(p->singers.dad->x, p->singers.GF_X + p->singers.dad->positionArray->at(0), 1e-9);
        EXPECT_EQ(p->hud.iconP2->getCharacter(), p->singers.dad->healthIcon.toString());
        int gfDances = 0, dadDances = 0;
        // Each dance flips danced, so a change between two steps counts as one dance. The starting
        // values are taken first, so that a flip made before the countdown isn't counted.
        bool gfWas = p->singers.gf->danced, dadWas = p->singers.dad->danced;
        while (p->flow.startingSong) {
            step();
            gfDances += p->singers.gf->danced != gfWas;
            dadDances += p->singers.dad->danced != dadWas;
            gfWas = p->singers.gf->danced;
            dadWas = p->singers.dad->danced;
        }
        EXPECT_EQ(gfDances, c.gfDances);
        EXPECT_EQ(dadDances, c.dadDances);
        FlxG::game->_state->destroy();
        FlxG::game = nullptr;
        FlxG::state = nullptr;
    }
}

// This girlfriend normally goes with another stage, so the parts made for that stage are absent.
// Ten steps check that she updates without them. Player2 is changed because the chart's usual
// opponent would hide her.
TEST_F(PlayStateTest, SpeakerGirlfriendOffTheTankStage) {
    Dynamic song = chart("tutorial");
    song.set("gfVersion", "pico-speaker");
    song.set("player2", "dad");
    Ref<PlayState> p = start(song);
    ASSERT_TRUE(p->singers.gf);
    EXPECT_EQ(p->singers.gf->curCharacter, "pico-speaker");
    EXPECT_TRUE(p->singers.gf->visible);
    EXPECT_FALSE(p->stageParts().tankmanRun);
    step(10);
    EXPECT_TRUE(p->countdown.startedCountdown);
}

TEST_F(PlayStateTest, FrameUpdateSpawnLeadIconsAndTimeText) {
    Ref<PlayState> p = start(chart("tutorial"));
    while (p->flow.startingSong) step();
    step(5);
    // Clears the chart's own notes, so that only the notes made by hand below can spawn.
    p->KillNotes();
    FlxG::elapsed = 0;  // updates below keep the clock where it is

    // A note enters play once it is less than the lead away (strictly).
    struct Lead {
        double speed, multSpeed, lead;
    };
    // The base lead is 2000 ms, divided by each of the two speeds that is below 1. So 0.5 gives
    // 4000, both at 0.5 give 2000 / 0.5 / 0.5 = 8000, and speed 2 still gives 2000.
    const Lead leads[] = {{1, 1, 2000}, {0.5, 1, 4000}, {2, 1, 2000}, {1, 0.5, 4000}, {0.5, 0.5, 8000}};
    for (const Lead& c : leads) {
        SCOPED_TRACE(std::to_string(c.speed) + " x " + std::to_string(c.multSpeed));
        p->songSpeed = c.speed;
        // Tries both sides of the limit: with a lead of 2000, a note 2000 ms ahead must wait and
        // one 1999 ms ahead must spawn.
        for (double ahead : {c.lead, c.lead - 1}) {
            auto n = make<Note>(Conductor::songPosition + ahead, 0);
            n->multSpeed = c.multSpeed;
            p->lanes.unspawnNotes->push(n);
            p->update(0);
            EXPECT_EQ(n->spawned, ahead < c.lead) << ahead;
            p->KillNotes();
        }
    }
    p->songSpeed = 1;

    // Icon frames switch strictly past 20 and 80 per cent; health is capped at 2.
    struct Icons {
        double health;
        int p1, p2;
    };
    // Full health is 2, so 0.4 is exactly 20 per cent and 1.6 exactly 80, and neither switches. At
    // 0.38 (19 per cent) the player's icon changes to frame 1, and at 1.62 (81 per cent) the
    // opponent's does.
    const Icons icons[] = {{0.4, 0, 0}, {0.38, 1, 0}, {1.6, 0, 0}, {1.62, 0, 1}};
    for (const Icons& c : icons) {
        SCOPED_TRACE(c.health);
        p->health = c.health;
        p->update(0);
        p->update(0);
        EXPECT_EQ(p->hud.iconP1->animation->curAnim->curFrame, c.p1);
        EXPECT_EQ(p->hud.iconP2->animation->curAnim->curFrame, c.p2);
    }
    p->health = 2.3;
    p->update(0);
    EXPECT_EQ(p->health, 2);

    // The time text counts down by default, up in "Time Elapsed", never below 0:00.
    struct Time {
        const char* type;
        double position;
        std::string text;
    };
    double len = p->progress.songLength;
    p->flow.endingSong = true;  // no resync onto the music while the clock is set by hand
    // Partial seconds are cut off: 21500 ms shows as 0:21. Past the end, the time left would be
    // -5000 ms, and before the start the elapsed time is -300 ms; both are held at 0:00.
    const Time times[] = {{"Time Left", len - 21500, "0:21"},
                          {"Time Elapsed", 21500, "0:21"},
                          {"Time Left", len + 5000, "0:00"},
                          {"Time Elapsed", -300, "0:00"}};
    for (const Time& c : times) {
        SCOPED_TRACE(c.type);
        ClientPrefs::timeBarType = c.type;
        Conductor::songPosition = c.position;
        p->update(0);
        EXPECT_EQ(p->hud.timeTxt->text, c.text);
    }
    // With the song name on the bar, the update must leave the text alone instead of writing a
    // time over it.
    ClientPrefs::timeBarType = "Song Name";
    p->hud.timeTxt->set_text("Tutorial");
    p->update(0);
    EXPECT_EQ(p->hud.timeTxt->text, "Tutorial");
}

TEST_F(PlayStateTest, NotesOutsideTheLanesPassWithoutReceptors) {
    setting("botplay", true);
    Dynamic song = chart("tutorial");
    // The rows are shared with the song and not copied, so what is pushed here is part of the
    // chart when start() reads it. A row holds the time, the lane and the hold length in ms.
    Dynamic rows = song.get("notes").at(1).get("sectionNotes");
    rows.asRef<ArrayOf<Dynamic>>()->push(Dynamic(newDynArray({2600.0, -1, 300.0})));
    rows.asRef<ArrayOf<Dynamic>>()->push(Dynamic(newDynArray({2700.0, -6, 0})));
    Ref<PlayState> p = start(song);
    std::vector<Ref<Note>> odd;
    for (auto& n : p->lanes.unspawnNotes->items)
        if (n->noteData < 0) odd.push_back(n);
    // The first added note has a 300 ms hold and so brings at least one piece, the second has
    // none: two heads and one piece make 3.
    ASSERT_GE(odd.size(), 3u);  // two heads and the hold pieces of one
    while (Conductor::songPosition < 4000) step();
    // The hold ends at 2900 ms, so by 4000 these notes have had time to spawn and be removed.
    // There is no receptor for a negative lane, so they must go by without one and without
    // counting as misses.
    for (auto& n : odd) {
        EXPECT_TRUE(n->spawned);
        EXPECT_TRUE(n->destroyed);
    }
    EXPECT_EQ(p->score.songMisses, 0);
}
