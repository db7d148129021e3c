// What the built-in stages do on frames and beats, on the shipped content:
// limousine dancers, the passing car and the kill of the dancers; the mall
// crowds and their cheer; the train and the window lights; the school crowd
// and the ghouls; the tank's props; the lightning.
#include "PlayStageFixture.h"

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

std::string anim(const FlxSprite* s) { return s && s->animation ? s->animation->get_name() : std::string(); }

// Runs the beat hook for one more beat than any handled so far.
void nextBeat(PlayState& ps, int beat) {
    ps.curBeat = beat;
    ps.curStep = beat * 4;
    ps.beatHit();
}

BackgroundDancer* dancer(PlayState& ps, int i) {
    return static_cast<BackgroundDancer*>(ps.grpLimoDancers->members->at(i).get());
}

TEST_F(StageMotion, LimoDancersSwapSidesOnEveryBeat) {
    Ref<PlayState> ps = startSong("satin-panties");
    setting("botplay", true);
    for (int b = 1; b <= 5; ++b) {
        nextBeat(*ps, 100 + b);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(dancer(*ps, i)->danceDir, b % 2 == 1);
            EXPECT_EQ(anim(dancer(*ps, i)), b % 2 == 1 ? "danceRight" : "danceLeft");
        }
    }
    // Played for real, every beat is handled once.
    ps = startSong("satin-panties");
    stepTo(Conductor::crochet * 6 + 10);
    EXPECT_EQ(ps->lastBeatHit, 6);
    EXPECT_FALSE(dancer(*ps, 0)->danceDir) << "six dances since the start";

    ClientPrefs::lowQuality = true;
    ps = startSong("satin-panties");
    nextBeat(*ps, 7);  // no dancers to touch, the car may still pass
    EXPECT_FALSE(ps->grpLimoDancers);
}

TEST_F(StageMotion, ThePassingCarsSpeedFollowsTheFrameTime) {
    Ref<PlayState> ps = startSong("satin-panties");
    struct Case {
        double elapsed, lo, hi;
    };
    for (const Case& c : {Case{1.0 / 60, 30600, 39600}, Case{1.0 / 240, 4 * 30600, 4 * 39600},
                          Case{0, 30600, 39600}}) {
        SCOPED_TRACE(c.elapsed);
        ps->resetFastCar();
        FlxG::elapsed = c.elapsed;
        FlxG::updateFramerate = 60;
        ps->fastCarDrive();
        EXPECT_TRUE(std::isfinite(ps->fastCar->velocity->x));
        EXPECT_GE(ps->fastCar->velocity->x, c.lo);
        EXPECT_LE(ps->fastCar->velocity->x, c.hi);
        EXPECT_FALSE(ps->fastCarCanDrive);
        ASSERT_TRUE(ps->carTimer);
    }
    step(60 * 2 + 2);
    EXPECT_FALSE(ps->carTimer);
    EXPECT_TRUE(ps->fastCarCanDrive);
    EXPECT_DOUBLE_EQ(ps->fastCar->x, -12600);
    EXPECT_GE(ps->fastCar->y, 140);
    EXPECT_LE(ps->fastCar->y, 250);
    EXPECT_DOUBLE_EQ(ps->fastCar->velocity->x, 0);

    // On beats the car comes now and then; never while it drives.
    int drives = 0;
    for (int b = 1; b <= 200; ++b) {
        bool could = ps->fastCarCanDrive;
        nextBeat(*ps, 200 + b);
        if (!ps->fastCarCanDrive) {
            EXPECT_TRUE(could);
            ++drives;
            ps->resetFastCar();
        }
    }
    EXPECT_GT(drives, 5);
    EXPECT_LT(drives, 50);
}

TEST_F(StageMotion, TheKillRunsItsPhasesAndCountsOnce) {
    Ref<PlayState> ps = startSong("satin-panties");
    int count = Achievements::henchmenDeath;
    ps->killHenchmen();
    EXPECT_EQ(ps->limoKillingState, 1);
    EXPECT_DOUBLE_EQ(ps->limoMetalPole->x, -400);
    EXPECT_TRUE(ps->limoMetalPole->visible);
    EXPECT_TRUE(ps->limoLight->visible);
    EXPECT_FALSE(ps->limoCorpse->visible);
    EXPECT_EQ(Achievements::henchmenDeath, count + 1);
    EXPECT_EQ(FlxG::save->data.get("henchmenDeath").asInt(), count + 1);
    ps->killHenchmen();
    EXPECT_EQ(Achievements::henchmenDeath, count + 1) << "a second kill while one runs does nothing";

    std::vector<int> phases{1};
    std::vector<Ref<FlxBasic>> held;  // keeps every piece, so no address is reused
    std::set<FlxBasic*> gore;
    bool corpseShown = false, corpseTwoShown = false;
    for (int f = 0; f < 60 * 10 && !(phases.size() > 1 && ps->limoKillingState == 0); ++f) {
        step();
        if (ps->limoKillingState != phases.back()) phases.push_back(ps->limoKillingState);
        for (const Ref<FlxBasic>& g : ps->grpLimoParticles->members->items)
            if (gore.insert(g.get()).second) held.push_back(g);
        corpseShown |= ps->limoCorpse->visible;
        corpseTwoShown |= ps->limoCorpseTwo->visible;
        if (ps->limoKillingState >= 3) {
            for (int i = 0; i < 5; ++i) EXPECT_NEAR(dancer(*ps, i)->x, 370 * i + ps->bgLimo->x + 280, 1e-9);
        }
    }
    EXPECT_EQ(phases, (std::vector<int>{1, 2, 3, 4, 0}));
    EXPECT_DOUBLE_EQ(ps->bgLimo->x, -150);
    EXPECT_GE(gore.size(), 8u) << "two dancers of gore, four pieces each";
    EXPECT_TRUE(corpseShown);
    EXPECT_TRUE(corpseTwoShown);
    EXPECT_EQ(ps->grpLimoParticles->get_length(), 0) << "finished gore is destroyed";
    EXPECT_FALSE(ps->limoMetalPole->visible);
    EXPECT_DOUBLE_EQ(ps->limoMetalPole->x, -500);

    // Violence off or low quality: nothing moves and nothing counts.
    ClientPrefs::violence = false;
    ps->killHenchmen();
    EXPECT_EQ(ps->limoKillingState, 0);
    ClientPrefs::violence = true;
    ClientPrefs::lowQuality = true;
    ps = startSong("satin-panties");
    ps->killHenchmen();
    ps->resetLimoKill();
    step(10);
    EXPECT_EQ(ps->limoKillingState, 0);
    EXPECT_EQ(Achievements::henchmenDeath, count + 1);
    // Off the limo stage the routines leave everything alone.
    ClientPrefs::lowQuality = false;
    ps = startSong("bopeebo");
    ps->killHenchmen();
    ps->resetLimoKill();
    EXPECT_EQ(ps->limoKillingState, 0);
    Achievements::henchmenDeath = count;
}

TEST_F(StageMotion, GoreLeavesTheGroupOnceWhileTheGroupIsWalked) {
    Ref<PlayState> ps = startSong("satin-panties");
    for (int i = 0; i < 6; ++i) {
        auto g = make<BGSprite>(Dynamic("gore/noooooo"), 0, 0, 0.4, 0.4,
                                newArray<std::string>({"hench leg spin PINK"}), false);
        ps->grpLimoParticles->add(g);
        if (i % 2 == 0) g->animation->finish();
    }
    int before = ps->grpLimoParticles->get_length(), finished = 0;
    for (const Ref<FlxBasic>& b : ps->grpLimoParticles->members->items)
        if (static_cast<BGSprite*>(b.get())->animation->curAnim->finished) ++finished;
    ASSERT_GE(finished, 3);
    step();
    EXPECT_EQ(ps->grpLimoParticles->get_length(), before - finished);
    for (const Ref<FlxBasic>& b : ps->grpLimoParticles->members->items) EXPECT_TRUE(b && b->alive);
}

TEST_F(StageMotion, MallCrowdsBopAndTheLowerOneCheersForItsTime) {
    Ref<PlayState> ps = startSong("cocoa");
    auto frame = [](const Ref<BGSprite>& s) { return s->animation->curAnim->curFrame; };
    step(10);
    ASSERT_GT(frame(ps->santa), 0);
    nextBeat(*ps, 9);
    EXPECT_EQ(frame(ps->santa), 0) << "forced restart";
    EXPECT_EQ(frame(ps->upperBoppers), 0);
    EXPECT_EQ(frame(ps->bottomBoppers), 0);

    ps->bottomBoppers->animation->play("hey", true);
    ps->heyTimer = 0.5;
    step(6);
    nextBeat(*ps, 10);
    EXPECT_EQ(anim(ps->bottomBoppers.get()), "hey") << "the cheer holds through beats";
    step(30);
    EXPECT_DOUBLE_EQ(ps->heyTimer, 0);
    EXPECT_EQ(anim(ps->bottomBoppers.get()), "Bottom Level Boppers Idle");
}

// Before the first beat only the countdown's ticks and the song's start move
// the crowds and the props: each is parked finished and must be played again.
TEST_F(StageMotion, MallCrowdsBopOnCountdownTicksAndTankPropsOnTheSongStart) {
    auto finished = [](const Ref<BGSprite>& s) { return s->animation->curAnim->finished; };
    Ref<PlayState> ps = startSong("cocoa");
    std::vector<Ref<BGSprite>> crowd = {ps->upperBoppers, ps->bottomBoppers, ps->santa};
    for (const Ref<BGSprite>& s : crowd) s->animation->finish();
    step(5);
    for (const Ref<BGSprite>& s : crowd) ASSERT_TRUE(finished(s)) << "no tick yet";
    stepTo(-Conductor::crochet * 4 + 20);
    for (const Ref<BGSprite>& s : crowd) EXPECT_FALSE(finished(s)) << "tick 0 bops the crowds";

    ps = startSong("ugh");
    std::vector<Ref<BGSprite>> props = {ps->tankWatchtower};
    for (const Ref<FlxBasic>& b : ps->foregroundSprites->members->items) props.emplace_back(static_cast<BGSprite*>(b.get()));
    ASSERT_GT(props.size(), 1u);
    stepTo(-20);
    for (const Ref<BGSprite>& s : props) {
        s->animation->finish();
        ASSERT_TRUE(finished(s));
    }
    while (ps->startingSong) step();
    EXPECT_LT(ps->lastBeatHit, 0) << "no beat has been played yet";
    for (const Ref<BGSprite>& s : props) EXPECT_FALSE(finished(s)) << "the song's start bops the props";
}

TEST_F(StageMotion, WindowLightsChangeEveryFourBeatsAndFade) {
    Ref<PlayState> ps = startSong("pico");
    int last = ps->curLight;
    std::set<int> seen;
    for (int b = 100; b < 160; ++b) {
        ps->phillyWindow->set_alpha(0.3);
        nextBeat(*ps, b);
        if (b % 4 == 0) {
            EXPECT_NE(ps->curLight, last) << "never the colour in use";
            EXPECT_EQ(ps->phillyWindow->color.value, static_cast<uint32_t>(ps->phillyLightsColors->at(ps->curLight)));
            EXPECT_DOUBLE_EQ(ps->phillyWindow->alpha, 1);
            last = ps->curLight;
            seen.insert(last);
        } else {
            EXPECT_EQ(ps->curLight, last);
        }
        ps->trainMoving = false;
    }
    EXPECT_EQ(seen.size(), 5u);
    ps->phillyWindow->set_alpha(1);
    step();
    EXPECT_NEAR(ps->phillyWindow->alpha, 1 - Conductor::crochet / 1000 * (1.0 / 60) * 1.5, 1e-9);
}

TEST_F(StageMotion, TrainsStartOnlyOnTheirBeatsAndPassTheScreen) {
    Ref<PlayState> ps = startSong("pico");
    ps->trainCooldown = 0;
    int started = -1;
    for (int b = 1; b <= 400 && started < 0; ++b) {
        int cooldown = ps->trainCooldown;
        nextBeat(*ps, b);
        if (ps->trainMoving) {
            started = b;
            EXPECT_EQ(b % 8, 4);
            EXPECT_GT(cooldown + 1, 8);
            EXPECT_GE(ps->trainCooldown, -4);
            EXPECT_LE(ps->trainCooldown, 0);
        } else {
            EXPECT_EQ(ps->trainCooldown, cooldown + 1);
        }
    }
    ASSERT_GE(started, 12) << "the first chance is beat 12";
    EXPECT_TRUE(ps->trainSound->get_playing());
    int cooldown = ps->trainCooldown;
    nextBeat(*ps, 1000);
    EXPECT_EQ(ps->trainCooldown, cooldown) << "no counting while a train moves";

    // Waiting for the sound, then crossing in 400-pixel steps, eight cars, then gone.
    bool blew = false, wrapped = false;
    int frames = 0;
    while (ps->trainMoving && frames < 60 * 20) {
        step();
        ++frames;
        if (ps->startedMoving && !blew) {
            EXPECT_GE(ps->trainSound->get_time(), 4700 - 1000.0 / 60);
            blew = anim(ps->gf.get()) == "hairBlow";
        }
        wrapped |= ps->phillyTrain->x == -1150;
    }
    EXPECT_FALSE(ps->trainMoving) << "the train has passed";
    EXPECT_TRUE(blew);
    EXPECT_TRUE(wrapped);
    EXPECT_GT(frames, 60 * 4.7);
    EXPECT_DOUBLE_EQ(ps->phillyTrain->x, FlxG::width + 200);
    EXPECT_EQ(ps->trainCars, 8);
    EXPECT_FALSE(ps->startedMoving);
    EXPECT_EQ(anim(ps->gf.get()), "hairFall");
}

TEST_F(StageMotion, SchoolCrowdAndGhouls) {
    Ref<PlayState> ps = startSong("senpai");
    bool dir = ps->bgGirls->danceDir;
    nextBeat(*ps, 50);
    EXPECT_NE(ps->bgGirls->danceDir, dir);

    ps = startSong("thorns");
    ps->bgGhouls->dance(true);
    ps->bgGhouls->set_visible(true);
    EXPECT_TRUE(ps->bgGhouls->visible);
    int frames = 0;
    while (ps->bgGhouls->visible && frames++ < 600) step();
    EXPECT_FALSE(ps->bgGhouls->visible) << "hidden once its animation ends";
    EXPECT_LT(frames, 600);
}

TEST_F(StageMotion, TankPropsBopOnBeats) {
    Ref<PlayState> ps = startSong("ugh");
    step(120);
    // Parked finished (the song's start has bopped them once already).
    for (const Ref<FlxBasic>& b : ps->foregroundSprites->members->items)
        static_cast<BGSprite*>(b.get())->animation->finish();
    ps->tankWatchtower->animation->finish();
    nextBeat(*ps, 77);
    for (const Ref<FlxBasic>& b : ps->foregroundSprites->members->items)
        EXPECT_FALSE(static_cast<BGSprite*>(b.get())->animation->curAnim->finished);
    EXPECT_FALSE(ps->tankWatchtower->animation->curAnim->finished);

    double angle = ps->tankAngle;
    step(60);
    EXPECT_NEAR(ps->tankAngle, angle + ps->tankSpeed, 1e-6) << "one second of arc per second of play";
}

TEST_F(StageMotion, TheSpeakerSeedsSoldiersThatRunAndFall) {
    Ref<PlayState> ps = startSong("stress");
    ASSERT_EQ(ps->gf->curCharacter, "pico-speaker");
    int rows = TankmenBG::animationNotes ? TankmenBG::animationNotes->length() : 0;
    ASSERT_GT(rows, 10);
    int soldiers = ps->tankmanRun->get_length();
    EXPECT_GE(soldiers, 2) << "the first soldier and some of the speaker's shots";
    EXPECT_LT(soldiers, rows / 2);
    auto* first = static_cast<TankmenBG*>(ps->tankmanRun->members->at(0).get());
    EXPECT_DOUBLE_EQ(first->strumTime, 10);
    stepTo(3000);
    EXPECT_FALSE(first->alive) << "shot at its time, gone when the shot ends";

    ClientPrefs::lowQuality = true;
    ps = startSong("stress");
    EXPECT_EQ(ps->tankmanRun->get_length(), 0);
}

TEST_F(StageMotion, LightningStrikesFlashAndWaitItsOffset) {
    Ref<PlayState> ps = startSong("spookeez");
    ps->camZooming = false;
    FlxG::camera->set_zoom(ps->defaultCamZoom);
    ps->camHUD->set_zoom(1);
    ps->curBeat = 40;
    ps->lightningStrikeShit();
    EXPECT_EQ(anim(ps->halloweenBG.get()), "halloweem bg lightning strike");
    EXPECT_EQ(ps->lightningStrikeBeat, 40);
    EXPECT_GE(ps->lightningOffset, 8);
    EXPECT_LE(ps->lightningOffset, 24);
    EXPECT_NEAR(FlxG::camera->zoom, ps->defaultCamZoom + 0.015, 1e-9);
    EXPECT_NEAR(ps->camHUD->zoom, 1.03, 1e-9);
    EXPECT_DOUBLE_EQ(ps->halloweenWhite->alpha, 0.4);
    if (ps->boyfriend->animOffsets->exists("scared")) {
        EXPECT_EQ(anim(ps->boyfriend.get()), "scared");
    }
    step(3);
    EXPECT_GT(ps->halloweenWhite->alpha, 0.4);
    step(30);
    EXPECT_NEAR(ps->halloweenWhite->alpha, 0, 1e-9);
    EXPECT_NEAR(FlxG::camera->zoom, ps->defaultCamZoom, 1e-9) << "zoomed back before the beat zoom starts";
    EXPECT_NEAR(ps->camHUD->zoom, 1, 1e-9);

    // Flashing lights off: no white; camera zoom off: no zoom.
    ClientPrefs::flashing = false;
    ClientPrefs::camZooms = false;
    double z = FlxG::camera->zoom;
    ps->lightningStrikeShit();
    EXPECT_NEAR(ps->halloweenWhite->alpha, 0, 1e-9);
    EXPECT_DOUBLE_EQ(FlxG::camera->zoom, z);

    // On beats: strikes now and then, never within the offset of the last one.
    ClientPrefs::flashing = true;
    ps->lightningStrikeBeat = 0;
    ps->lightningOffset = 8;
    int strikes = 0;
    for (int b = 100; b < 600; ++b) {
        int lastBeat = ps->lightningStrikeBeat, offset = ps->lightningOffset;
        nextBeat(*ps, b);
        if (ps->lightningStrikeBeat == b) {
            ++strikes;
            EXPECT_GT(b, lastBeat + offset);
        }
    }
    EXPECT_GT(strikes, 5);
}

}  // namespace
