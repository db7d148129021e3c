// What the built-in stages do on frames and beats, on the shipped content:
// limousine dancers, the passing car and the kill of the dancers; the mall
// crowds and their cheer; the train and the window lights; the school crowd
// and the ghouls; the tank's props; the lightning.
#include "PlayStageFixture.h"
#include "stages/LimoStage.h"
#include "stages/SpookyStage.h"

#include "Achievements.h"

#include "flixel/FlxCamera.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/util/FlxSave.h"

#include <cmath>
#include <set>
#include <vector>

namespace {

using StageMotion = PlayStageTest;

// Starts songs on the built-in stages and checks how their scenery moves. The tests reach sprites,
// timers and flags through PlayState's stageParts() and advance either by frames, with step and
// stepTo, or by single beats, with nextBeat, which bypasses the song's clock. Beat numbers passed
// to nextBeat rise within a song to stay ahead of the beats already handled. Starting values are
// often set by hand so that a change can be seen, and random outcomes are checked by range or over
// many beats.
std::string anim(const FlxSprite* s) { return s && s->animation ? s->animation->get_name() : std::string(); }

// Runs the beat hook for one more beat than any handled so far.
void nextBeat(PlayState& ps, int beat) {
    // Four steps make a beat, so beat 9 goes with step 36. Both are set first because beatHit
    // takes no argument.
    ps.curBeat = beat;
    ps.curStep = beat * 4;
    ps.beatHit();
}

// Valid indices are 0 to 4. The group holds plain FlxBasic references, so the cast relies on it
// containing only dancers. In low quality the group is null and this must not be called.
BackgroundDancer* dancer(PlayState& ps, int i) {
    return static_cast<BackgroundDancer*>(ps.stageParts().grpLimoDancers->members->at(i).get());
}

TEST_F(StageMotion, LimoDancersSwapSidesOnEveryBeat) {
    Ref<PlayState> ps = startSong("satin-panties");
    setting("botplay", true);
    for (int b = 1; b <= 5; ++b) {
        nextBeat(*ps, 100 + b);
        for (int i = 0; i < 5; ++i) {
            // A beat flips danceDir, which starts false: beat 101 sets it and shows danceRight,
            // beat 102 clears it and shows danceLeft.
            EXPECT_EQ(dancer(*ps, i)->danceDir, b % 2 == 1);
            EXPECT_EQ(anim(dancer(*ps, i)), b % 2 == 1 ? "danceRight" : "danceLeft");
        }
    }
    // Played for real, every beat is handled once.
    ps = startSong("satin-panties");
    // Here the song's own clock brings beats 1 to 6, and ten extra milliseconds take it past the
    // sixth. An even number of flips leaves danceDir false again.
    stepTo(Conductor::crochet * 6 + 10);
    EXPECT_EQ(ps->lastBeatHit, 6);
    EXPECT_FALSE(dancer(*ps, 0)->danceDir) << "six dances since the start";

    ClientPrefs::lowQuality = true;
    ps = startSong("satin-panties");
    nextBeat(*ps, 7);  // no dancers to touch, the car may still pass
    EXPECT_FALSE(ps->stageParts().grpLimoDancers);
}

TEST_F(StageMotion, ThePassingCarsSpeedFollowsTheFrameTime) {
    Ref<PlayState> ps = startSong("satin-panties");
    struct Case {
        double elapsed, lo, hi;
    };
    // At 60 frames a second the bounds come to 510 to 660 pixels a frame. A frame time of 1/240
    // gives four times the speed, and 0, which would divide to infinity, must give the range for
    // the updateFramerate of 60.
    for (const Case& c : {Case{1.0 / 60, 30600, 39600}, Case{1.0 / 240, 4 * 30600, 4 * 39600}, Case{0, 30600, 39600}}) {
        SCOPED_TRACE(c.elapsed);
        LimoStage::resetFastCar(*ps);
        FlxG::elapsed = c.elapsed;
        FlxG::updateFramerate = 60;
        LimoStage::fastCarDrive(*ps);
        EXPECT_TRUE(std::isfinite(ps->stageParts().fastCar->velocity->x));
        EXPECT_GE(ps->stageParts().fastCar->velocity->x, c.lo);
        EXPECT_LE(ps->stageParts().fastCar->velocity->x, c.hi);
        EXPECT_FALSE(ps->stageParts().fastCarCanDrive);
        ASSERT_TRUE(ps->stageParts().carTimer);
    }
    // 122 frames are just over two seconds, by which time the timer has run out and the car is
    // parked again, at a y between 140 and 250.
    step(60 * 2 + 2);
    EXPECT_FALSE(ps->stageParts().carTimer);
    EXPECT_TRUE(ps->stageParts().fastCarCanDrive);
    EXPECT_DOUBLE_EQ(ps->stageParts().fastCar->x, -12600);
    EXPECT_GE(ps->stageParts().fastCar->y, 140);
    EXPECT_LE(ps->stageParts().fastCar->y, 250);
    EXPECT_DOUBLE_EQ(ps->stageParts().fastCar->velocity->x, 0);

    // On beats the car comes now and then; never while it drives.
    int drives = 0;
    for (int b = 1; b <= 200; ++b) {
        bool could = ps->stageParts().fastCarCanDrive;
        nextBeat(*ps, 200 + b);
        if (!ps->stageParts().fastCarCanDrive) {
            EXPECT_TRUE(could);
            ++drives;
            // Ends the drive at once; otherwise the flag could stay false and later beats would be
            // counted as new drives.
            LimoStage::resetFastCar(*ps);
        }
    }
    EXPECT_GT(drives, 5);
    EXPECT_LT(drives, 50);
}

// The car is drawn with the scenery but waits off screen, where every drive
// starts, until it first drives; in either quality mode.
TEST_F(StageMotion, ThePassingCarWaitsOffScreenUntilItDrives) {
    for (bool low : {false, true}) {
        SCOPED_TRACE(low);
        ClientPrefs::lowQuality = low;
        Ref<PlayState> ps = startSong("satin-panties");
        const Ref<BGSprite>& car = ps->stageParts().fastCar;
        ASSERT_TRUE(car);
        EXPECT_TRUE(car->visible);
        EXPECT_DOUBLE_EQ(car->x, -12600);
        EXPECT_DOUBLE_EQ(car->y, 160);
        bool drove = false;
        for (int i = 0; i < 60 * 8 && !drove; ++i) {
            step();
            drove = !ps->stageParts().fastCarCanDrive;
            if (!drove && car->isOnScreen(ps->cams.camGame)) {
                ADD_FAILURE() << "parked in view at frame " << i;
                break;
            }
        }
        // The loop may have ended in the middle of a drive, so the car is parked again to start
        // the next one from x -12600.
        LimoStage::resetFastCar(*ps);
        LimoStage::fastCarDrive(*ps);
        bool seen = false;
        // At 510 pixels a frame or more the car covers the 12600 pixels to x 0 in under 25 frames,
        // so 60 leave ample room.
        for (int i = 0; i < 60 && !seen; ++i) {
            step();
            seen = car->isOnScreen(ps->cams.camGame);
        }
        EXPECT_TRUE(seen) << "a drive crosses the view";
    }
    ClientPrefs::lowQuality = false;
}

TEST_F(StageMotion, TheKillRunsItsPhasesAndCountsOnce) {
    Ref<PlayState> ps = startSong("satin-panties");
    // The counter is static and outlives the song, so the checks are relative to this value and
    // the end of the test puts it back.
    int count = Achievements::henchmenDeath;
    LimoStage::killHenchmen(*ps);
    EXPECT_EQ(ps->stageParts().limoKillingState, 1);
    EXPECT_DOUBLE_EQ(ps->stageParts().limoMetalPole->x, -400);
    EXPECT_TRUE(ps->stageParts().limoMetalPole->visible);
    EXPECT_TRUE(ps->stageParts().limoLight->visible);
    EXPECT_FALSE(ps->stageParts().limoCorpse->visible);
    EXPECT_EQ(Achievements::henchmenDeath, count + 1);
    EXPECT_EQ(FlxG::save->data.get("henchmenDeath").asInt(), count + 1);
    LimoStage::killHenchmen(*ps);
    EXPECT_EQ(Achievements::henchmenDeath, count + 1) << "a second kill while one runs does nothing";

    // Collects each change of state. Phase 1 is already set by the first kill, and the size check
    // lets the loop end only after the state has moved on and come back to 0.
    std::vector<int> phases{1};
    std::vector<Ref<FlxBasic>> held;  // keeps every piece, so no address is reused
    std::set<FlxBasic*> gore;
    bool corpseShown = false, corpseTwoShown = false;
    for (int f = 0; f < 60 * 10 && !(phases.size() > 1 && ps->stageParts().limoKillingState == 0); ++f) {
        step();
        if (ps->stageParts().limoKillingState != phases.back()) phases.push_back(ps->stageParts().limoKillingState);
        for (const Ref<FlxBasic>& g : ps->stageParts().grpLimoParticles->members->items)
            if (gore.insert(g.get()).second) held.push_back(g);
        corpseShown |= ps->stageParts().limoCorpse->visible;
        corpseTwoShown |= ps->stageParts().limoCorpseTwo->visible;
        if (ps->stageParts().limoKillingState >= 3) {
            // From phase 3 on the dancers ride with the limousine, 370 pixels apart: with bgLimo
            // at -150, dancer 2 stands at 740 - 150 + 280 = 870.
            for (int i = 0; i < 5; ++i)
                EXPECT_NEAR(dancer(*ps, i)->x, 370 * i + ps->stageParts().bgLimo->x + 280, 1e-9);
        }
    }
    EXPECT_EQ(phases, (std::vector<int>{1, 2, 3, 4, 0}));
    EXPECT_DOUBLE_EQ(ps->stageParts().bgLimo->x, -150);
    EXPECT_GE(gore.size(), 8u) << "two dancers of gore, four pieces each";
    EXPECT_TRUE(corpseShown);
    EXPECT_TRUE(corpseTwoShown);
    EXPECT_EQ(ps->stageParts().grpLimoParticles->get_length(), 0) << "finished gore is destroyed";
    EXPECT_FALSE(ps->stageParts().limoMetalPole->visible);
    EXPECT_DOUBLE_EQ(ps->stageParts().limoMetalPole->x, -500);

    // Violence off or low quality: nothing moves and nothing counts.
    ClientPrefs::violence = false;
    LimoStage::killHenchmen(*ps);
    EXPECT_EQ(ps->stageParts().limoKillingState, 0);
    ClientPrefs::violence = true;
    // The option affects what the stage creates, so the song is started again after it is set.
    // Both limo routines must then cope with the reduced stage.
    ClientPrefs::lowQuality = true;
    ps = startSong("satin-panties");
    LimoStage::killHenchmen(*ps);
    LimoStage::resetLimoKill(*ps);
    step(10);
    EXPECT_EQ(ps->stageParts().limoKillingState, 0);
    EXPECT_EQ(Achievements::henchmenDeath, count + 1);
    // Off the limo stage the routines leave everything alone.
    ClientPrefs::lowQuality = false;
    ps = startSong("bopeebo");
    LimoStage::killHenchmen(*ps);
    LimoStage::resetLimoKill(*ps);
    EXPECT_EQ(ps->stageParts().limoKillingState, 0);
    Achievements::henchmenDeath = count;
}

TEST_F(StageMotion, GoreLeavesTheGroupOnceWhileTheGroupIsWalked) {
    Ref<PlayState> ps = startSong("satin-panties");
    for (int i = 0; i < 6; ++i) {
        auto g = make<BGSprite>(Dynamic("gore/noooooo"), 0, 0, 0.4, 0.4, newArray<std::string>({"hench leg spin PINK"}),
                                false);
        ps->stageParts().grpLimoParticles->add(g);
        // Pieces 0, 2 and 4 are finished by hand, so finished and running ones alternate while the
        // group is updated.
        if (i % 2 == 0) g->animation->finish();
    }
    // Counted before the step, which removes pieces during the group's own update. Six pieces with
    // three finished must leave three; one removed twice or left behind would break the sum.
    int before = ps->stageParts().grpLimoParticles->get_length(), finished = 0;
    for (const Ref<FlxBasic>& b : ps->stageParts().grpLimoParticles->members->items)
        if (static_cast<BGSprite*>(b.get())->animation->curAnim->finished) ++finished;
    ASSERT_GE(finished, 3);
    step();
    EXPECT_EQ(ps->stageParts().grpLimoParticles->get_length(), before - finished);
    for (const Ref<FlxBasic>& b : ps->stageParts().grpLimoParticles->members->items) EXPECT_TRUE(b && b->alive);
}

TEST_F(StageMotion, MallCrowdsBopAndTheLowerOneCheersForItsTime) {
    Ref<PlayState> ps = startSong("cocoa");
    auto frame = [](const Ref<BGSprite>& s) { return s->animation->curAnim->curFrame; };
    step(10);
    // Santa must have moved past frame 0, or the restart checked after the beat would prove
    // nothing.
    ASSERT_GT(frame(ps->stageParts().santa), 0);
    nextBeat(*ps, 9);
    EXPECT_EQ(frame(ps->stageParts().santa), 0) << "forced restart";
    EXPECT_EQ(frame(ps->stageParts().upperBoppers), 0);
    EXPECT_EQ(frame(ps->stageParts().bottomBoppers), 0);

    ps->stageParts().bottomBoppers->animation->play("hey", true);
    // The cheer is given half a second, or 30 frames. Six frames use up 0.1 s, so beat 10 falls
    // inside it. Thirty more outlast the remaining 0.4 s, after which the timer rests at exactly 0
    // and the idle animation is back.
    ps->stageParts().heyTimer = 0.5;
    step(6);
    nextBeat(*ps, 10);
    EXPECT_EQ(anim(ps->stageParts().bottomBoppers.get()), "hey") << "the cheer holds through beats";
    step(30);
    EXPECT_DOUBLE_EQ(ps->stageParts().heyTimer, 0);
    EXPECT_EQ(anim(ps->stageParts().bottomBoppers.get()), "Bottom Level Boppers Idle");
}

// Before the first beat only the countdown's ticks and the song's start move
// the crowds and the props: each is parked finished and must be played again.
TEST_F(StageMotion, MallCrowdsBopOnCountdownTicksAndTankPropsOnTheSongStart) {
    auto finished = [](const Ref<BGSprite>& s) { return s->animation->curAnim->finished; };
    Ref<PlayState> ps = startSong("cocoa");
    std::vector<Ref<BGSprite>> crowd = {ps->stageParts().upperBoppers, ps->stageParts().bottomBoppers,
                                        ps->stageParts().santa};
    for (const Ref<BGSprite>& s : crowd) s->animation->finish();
    step(5);
    for (const Ref<BGSprite>& s : crowd) ASSERT_TRUE(finished(s)) << "no tick yet";
    // Tick 0 falls four beats before the song's start, and 20 ms more take the clock past it.
    stepTo(-Conductor::crochet * 4 + 20);
    for (const Ref<BGSprite>& s : crowd) EXPECT_FALSE(finished(s)) << "tick 0 bops the crowds";

    ps = startSong("ugh");
    std::vector<Ref<BGSprite>> props = {ps->stageParts().tankWatchtower};
    for (const Ref<FlxBasic>& b : ps->stageParts().foregroundSprites->members->items)
        props.emplace_back(static_cast<BGSprite*>(b.get()));
    ASSERT_GT(props.size(), 1u);
    // Stops 20 ms short of the start, when the countdown's earlier ticks are over, so that the
    // animations finished here are not played again by one of those.
    stepTo(-20);
    for (const Ref<BGSprite>& s : props) {
        s->animation->finish();
        ASSERT_TRUE(finished(s));
    }
    while (ps->flow.startingSong) step();
    EXPECT_LT(ps->lastBeatHit, 0) << "no beat has been played yet";
    for (const Ref<BGSprite>& s : props) EXPECT_FALSE(finished(s)) << "the song's start bops the props";
}

TEST_F(StageMotion, WindowLightsChangeEveryFourBeatsAndFade) {
    Ref<PlayState> ps = startSong("pico");
    int last = ps->stageParts().curLight;
    std::set<int> seen;
    for (int b = 100; b < 160; ++b) {
        // Dimmed first, so that the return to full alpha on every fourth beat can be told from no
        // change at all.
        ps->stageParts().phillyWindow->set_alpha(0.3);
        nextBeat(*ps, b);
        if (b % 4 == 0) {
            EXPECT_NE(ps->stageParts().curLight, last) << "never the colour in use";
            EXPECT_EQ(ps->stageParts().phillyWindow->color.value,
                      static_cast<uint32_t>(ps->stageParts().phillyLightsColors->at(ps->stageParts().curLight)));
            EXPECT_DOUBLE_EQ(ps->stageParts().phillyWindow->alpha, 1);
            last = ps->stageParts().curLight;
            seen.insert(last);
        } else {
            EXPECT_EQ(ps->stageParts().curLight, last);
        }
        // The beat may have started a train; clearing the flag keeps it from running on through
        // this test.
        ps->stageParts().trainMoving = false;
    }
    EXPECT_EQ(seen.size(), 5u);
    ps->stageParts().phillyWindow->set_alpha(1);
    step();
    // The fade scales with the beat's length: a 400 ms beat would take 0.4 / 60 * 1.5 = 0.01 off
    // the alpha in one frame.
    EXPECT_NEAR(ps->stageParts().phillyWindow->alpha, 1 - Conductor::crochet / 1000 * (1.0 / 60) * 1.5, 1e-9);
}

TEST_F(StageMotion, TrainsStartOnlyOnTheirBeatsAndPassTheScreen) {
    Ref<PlayState> ps = startSong("pico");
    // Counted up from 0, the cooldown equals the beat number until a train starts. A start needs b
    // % 8 == 4 and a count above 8, so beat 4 comes too early and beat 12, with a count of 12, is
    // the first that fits.
    ps->stageParts().trainCooldown = 0;
    int started = -1;
    for (int b = 1; b <= 400 && started < 0; ++b) {
        int cooldown = ps->stageParts().trainCooldown;
        nextBeat(*ps, b);
        if (ps->stageParts().trainMoving) {
            started = b;
            EXPECT_EQ(b % 8, 4);
            EXPECT_GT(cooldown + 1, 8);
            // A start puts the cooldown back to a value from -4 to 0, so the wait before the next
            // train varies.
            EXPECT_GE(ps->stageParts().trainCooldown, -4);
            EXPECT_LE(ps->stageParts().trainCooldown, 0);
        } else {
            EXPECT_EQ(ps->stageParts().trainCooldown, cooldown + 1);
        }
    }
    ASSERT_GE(started, 12) << "the first chance is beat 12";
    EXPECT_TRUE(ps->stageParts().trainSound->get_playing());
    int cooldown = ps->stageParts().trainCooldown;
    nextBeat(*ps, 1000);
    EXPECT_EQ(ps->stageParts().trainCooldown, cooldown) << "no counting while a train moves";

    // Waiting for the sound, then crossing in 400-pixel steps, eight cars, then gone.
    bool blew = false, wrapped = false;
    int frames = 0;
    while (ps->stageParts().trainMoving && frames < 60 * 20) {
        step();
        ++frames;
        if (ps->stageParts().startedMoving && !blew) {
            // The train moves once its sound has reached 4700 ms. One frame of slack, about 16.7
            // ms, allows for a reading slightly behind.
            EXPECT_GE(ps->stageParts().trainSound->get_time(), 4700 - 1000.0 / 60);
            blew = anim(ps->singers.gf.get()) == "hairBlow";
        }
        // The jump back to x -1150 is looked for in each frame, because the train moves on from
        // there and the end position no longer shows it.
        wrapped |= ps->stageParts().phillyTrain->x == -1150;
    }
    EXPECT_FALSE(ps->stageParts().trainMoving) << "the train has passed";
    EXPECT_TRUE(blew);
    EXPECT_TRUE(wrapped);
    // The wait for the sound alone takes 4.7 * 60 = 282 frames, so the whole passage must take
    // longer.
    EXPECT_GT(frames, 60 * 4.7);
    EXPECT_DOUBLE_EQ(ps->stageParts().phillyTrain->x, FlxG::width + 200);
    EXPECT_EQ(ps->stageParts().trainCars, 8);
    EXPECT_FALSE(ps->stageParts().startedMoving);
    EXPECT_EQ(anim(ps->singers.gf.get()), "hairFall");
}

TEST_F(StageMotion, SchoolCrowdAndGhouls) {
    Ref<PlayState> ps = startSong("senpai");
    bool dir = ps->stageParts().bgGirls->danceDir;
    nextBeat(*ps, 50);
    EXPECT_NE(ps->stageParts().bgGirls->danceDir, dir);

    ps = startSong("thorns");
    // The ghouls are started and shown by hand, so that their hiding at the end of the animation
    // can be watched without waiting for the song to show them.
    ps->stageParts().bgGhouls->dance(true);
    ps->stageParts().bgGhouls->set_visible(true);
    EXPECT_TRUE(ps->stageParts().bgGhouls->visible);
    int frames = 0;
    while (ps->stageParts().bgGhouls->visible && frames++ < 600) step();
    EXPECT_FALSE(ps->stageParts().bgGhouls->visible) << "hidden once its animation ends";
    // After a timeout frames stands at 601, since the loop's last, failing comparison still adds
    // one.
    EXPECT_LT(frames, 600);
}

TEST_F(StageMotion, TankPropsBopOnBeats) {
    Ref<PlayState> ps = startSong("ugh");
    step(120);
    // Parked finished (the song's start has bopped them once already).
    for (const Ref<FlxBasic>& b : ps->stageParts().foregroundSprites->members->items)
        static_cast<BGSprite*>(b.get())->animation->finish();
    ps->stageParts().tankWatchtower->animation->finish();
    nextBeat(*ps, 77);
    for (const Ref<FlxBasic>& b : ps->stageParts().foregroundSprites->members->items)
        EXPECT_FALSE(static_cast<BGSprite*>(b.get())->animation->curAnim->finished);
    EXPECT_FALSE(ps->stageParts().tankWatchtower->animation->curAnim->finished);

    double angle = ps->stageParts().tankAngle;
    step(60);
    EXPECT_NEAR(ps->stageParts().tankAngle, angle + ps->stageParts().tankSpeed, 1e-6)
        << "one second of arc per second of play";
}

TEST_F(StageMotion, TheSpeakerSeedsSoldiersThatRunAndFall) {
    Ref<PlayState> ps = startSong("stress");
    ASSERT_EQ(ps->singers.gf->curCharacter, "pico-speaker");
    // The list is static and can be null, which counts as 0 rows here and makes the next check
    // fail instead of crashing.
    int rows = TankmenBG::animationNotes ? TankmenBG::animationNotes->length() : 0;
    ASSERT_GT(rows, 10);
    int soldiers = ps->stageParts().tankmanRun->get_length();
    EXPECT_GE(soldiers, 2) << "the first soldier and some of the speaker's shots";
    EXPECT_LT(soldiers, rows / 2);
    auto* first = static_cast<TankmenBG*>(ps->stageParts().tankmanRun->members->at(0).get());
    EXPECT_DOUBLE_EQ(first->strumTime, 10);
    stepTo(3000);
    EXPECT_FALSE(first->alive) << "shot at its time, gone when the shot ends";

    ClientPrefs::lowQuality = true;
    ps = startSong("stress");
    // Low quality keeps this group but leaves it empty, whereas the limousine's dancer group is
    // null in that mode.
    EXPECT_EQ(ps->stageParts().tankmanRun->get_length(), 0);
}

TEST_F(StageMotion, LightningStrikesFlashAndWaitItsOffset) {
    Ref<PlayState> ps = startSong("spookeez");
    ps->cams.camZooming = false;
    // Both cameras are put at their resting zoom, so the strike's push, 0.015 on the game camera
    // and 0.03 on the HUD, can be measured.
    FlxG::camera->set_zoom(ps->cams.defaultCamZoom);
    ps->cams.camHUD->set_zoom(1);
    // The strike stores curBeat as its own beat. Calling it directly avoids waiting for a beat
    // that happens to bring one.
    ps->curBeat = 40;
    SpookyStage::lightningStrikeShit(*ps);
    EXPECT_EQ(anim(ps->stageParts().halloweenBG.get()), "halloweem bg lightning strike");
    EXPECT_EQ(ps->stageParts().lightningStrikeBeat, 40);
    EXPECT_GE(ps->stageParts().lightningOffset, 8);
    EXPECT_LE(ps->stageParts().lightningOffset, 24);
    EXPECT_NEAR(FlxG::camera->zoom, ps->cams.defaultCamZoom + 0.015, 1e-9);
    EXPECT_NEAR(ps->cams.camHUD->zoom, 1.03, 1e-9);
    EXPECT_DOUBLE_EQ(ps->stageParts().halloweenWhite->alpha, 0.4);
    if (ps->singers.boyfriend->animOffsets->exists("scared")) {
        EXPECT_EQ(anim(ps->singers.boyfriend.get()), "scared");
    }
    // The white starts at 0.4 and is still brightening after three frames; after 33 it is gone and
    // both zooms are back at rest.
    step(3);
    EXPECT_GT(ps->stageParts().halloweenWhite->alpha, 0.4);
    step(30);
    EXPECT_NEAR(ps->stageParts().halloweenWhite->alpha, 0, 1e-9);
    EXPECT_NEAR(FlxG::camera->zoom, ps->cams.defaultCamZoom, 1e-9) << "zoomed back before the beat zoom starts";
    EXPECT_NEAR(ps->cams.camHUD->zoom, 1, 1e-9);

    // Flashing lights off: no white; camera zoom off: no zoom.
    ClientPrefs::flashing = false;
    ClientPrefs::camZooms = false;
    double z = FlxG::camera->zoom;
    SpookyStage::lightningStrikeShit(*ps);
    EXPECT_NEAR(ps->stageParts().halloweenWhite->alpha, 0, 1e-9);
    EXPECT_DOUBLE_EQ(FlxG::camera->zoom, z);

    // On beats: strikes now and then, never within the offset of the last one.
    ClientPrefs::flashing = true;
    ps->stageParts().lightningStrikeBeat = 0;
    ps->stageParts().lightningOffset = 8;
    int strikes = 0;
    for (int b = 100; b < 600; ++b) {
        // A strike overwrites both fields, so the old values are read before the beat. After a
        // strike at beat 100 with an offset of 8, the next can come at beat 109 at the earliest.
        int lastBeat = ps->stageParts().lightningStrikeBeat, offset = ps->stageParts().lightningOffset;
        nextBeat(*ps, b);
        if (ps->stageParts().lightningStrikeBeat == b) {
            ++strikes;
            EXPECT_GT(b, lastBeat + offset);
        }
    }
    EXPECT_GT(strikes, 5);
}


// The stage that acts is the one PlayState.curStage names at the time, as a
// script may change it mid-song; the stage members stay whatever acts.
TEST_F(StageMotion, TheActingStageFollowsTheStageName) {
    Ref<PlayState> ps = startSong("pico");
    // The cooldown rises by one on a philly beat, so from -50 it stays far below the count above 8
    // that a train needs.
    ps->stageParts().trainCooldown = -50;  // no train in this test
    nextBeat(*ps, 101);
    EXPECT_EQ(ps->stageParts().trainCooldown, -49) << "the train's cooldown counts on philly beats";

    int beat = 101;
    for (const char* other : {"someModStage", "limo", "spooky"}) {
        SCOPED_TRACE(other);
        // Only the name changes. The sprites are still those of philly, so the limo and spooky
        // code runs without its own sprites and must cope with that.
        PlayState::curStage = other;
        ps->stageParts().lightningOffset = 1000;  // no strike on "spooky"
        nextBeat(*ps, ++beat);
        EXPECT_EQ(ps->lastBeatHit, beat);
        step();
        EXPECT_EQ(ps->stageParts().trainCooldown, -49);
        EXPECT_TRUE(ps->stageParts().phillyWindow) << "the record keeps the philly sprites";
    }
    PlayState::curStage = "philly";
    // Beats 102 to 104 went to the other names, so beat 105 is only the second one counted and
    // brings -49 to -48.
    nextBeat(*ps, ++beat);
    EXPECT_EQ(ps->stageParts().trainCooldown, -48) << "back on philly, counting goes on from where it was";

    // "Hey!" reaches the mall crowd only while the name is "mall".
    ps = startSong("cocoa");
    PlayState::curStage = "stage";
    // The last argument is the cheer's length, "1" giving a heyTimer of 1. Under another stage
    // name the event must leave the timer at 0.
    ps->triggerEventNote("Hey!", "gf", "1");
    EXPECT_DOUBLE_EQ(ps->stageParts().heyTimer, 0);
    PlayState::curStage = "mall";
    ps->triggerEventNote("Hey!", "gf", "1");
    EXPECT_DOUBLE_EQ(ps->stageParts().heyTimer, 1);
    EXPECT_EQ(anim(ps->stageParts().bottomBoppers.get()), "hey");
}

}  // namespace
