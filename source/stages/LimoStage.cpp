// The "limo" stage: scenery, the dancers, the passing car and the kill.
#include "stages/LimoStage.h"

#include "Achievements.h"
#include "ClientPrefs.h"
#include "Paths.h"
#include "PlayState.h"
#include "stages/StageKit.h"

#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/util/FlxSave.h"

#include <algorithm>
#include <cmath>

using namespace stagekit;

namespace {

// Lays out the limousine scene and runs a car that passes at random and a sweep that kills the
// dancers. build() fills the StageParts that the other methods share; at low quality it makes
// neither dancers nor kill sprites, so update() and killHenchmen() return early. The kill is a
// state machine in limoKillingState: killHenchmen() sets 1, and killStep(), run from update(),
// takes it through 2, 3 and 4 back to 0. The car goes from beatHit() through fastCarDrive() to a
// timer that calls resetFastCar().
bool onLimoStage() { return PlaySession::curStage == "limo"; }

}  // namespace

void LimoStage::files(StageFiles& out, const StageFiles::For&) {
    out.images = {"limo/limoSunset"};
    // Follows the same quality setting as build(), so a low quality song lists three pictures and
    // no sound.
    if (!ClientPrefs::lowQuality) {
        out.images.insert(out.images.end(), {"gore/metalPole", "limo/bgLimo", "gore/noooooo", "limo/limoDancer",
                                             "gore/coldHeartKiller", "gore/stupidBlood"});
        out.sounds = {"dancerdeath"};
    }
    out.images.insert(out.images.end(), {"limo/fastCarLol", "limo/limoDrive"});
}

void LimoStage::build() {
    game.add(piece("limo/limoSunset", -120, -50, 0.1, 0.1));
    if (!ClientPrefs::lowQuality) {
        parts.limoMetalPole = piece("gore/metalPole", -500, 220, 0.4, 0.4);
        game.add(parts.limoMetalPole);
        parts.bgLimo = animated("limo/bgLimo", -150, 480, 0.4, 0.4, {"background limo pink"}, true);
        game.add(parts.bgLimo);
        double poleY = parts.limoMetalPole->y;
        parts.limoCorpse = animated("gore/noooooo", -500, poleY - 130, 0.4, 0.4, {"Henchmen on rail"}, true);
        game.add(parts.limoCorpse);
        parts.limoCorpseTwo = animated("gore/noooooo", -500, poleY, 0.4, 0.4, {"henchmen death"}, true);
        game.add(parts.limoCorpseTwo);

        parts.grpLimoDancers = make<FlxTypedGroup<BackgroundDancer>>();
        game.add(parts.grpLimoDancers);
        for (int i = 0; i < 5; ++i) {
            // The dancers start at x 130, 500, 870, 1240 and 1610. killStep() and update() repeat
            // these numbers, so change them together.
            auto dancer = make<BackgroundDancer>(130 + 370 * i, parts.bgLimo->y - 400);
            dancer->scrollFactor->set(0.4, 0.4);
            parts.grpLimoDancers->add(dancer);
        }

        parts.limoLight = piece("gore/coldHeartKiller", parts.limoMetalPole->x - 180, poleY - 80, 0.4, 0.4);
        game.add(parts.limoLight);

        parts.grpLimoParticles = make<FlxTypedGroup<BGSprite>>();
        game.add(parts.grpLimoParticles);
        Ref<BGSprite> blood = animated("gore/stupidBlood", -400, -400, 0.4, 0.4, {"blood"});
        // Almost invisible but still drawn, as Flixel skips a sprite whose alpha is 0. update()
        // drops it when its animation is done.
        blood->set_alpha(0.01);
        parts.grpLimoParticles->add(blood);

        // Parks and hides the pole, light and both corpses. It does nothing unless curStage is
        // already "limo".
        resetLimoKill(game);
        game.precacheList->set("dancerdeath", "sound");
    }
    // The passing car drives behind the singers, in front of the rest of the scenery.
    // It waits off screen, where resetFastCar leaves it, until its first drive.
    parts.fastCar = piece("limo/fastCarLol", -300, 160);
    // Flixel applies velocity in a sprite's update, which an inactive sprite does not get, so the
    // car would never move.
    parts.fastCar->active = true;
    parts.fastCar->x = -12600;
    game.add(parts.fastCar);
    // Created here but added in addBehindOpponent(), which gives it a later place in the drawing
    // order than the scenery.
    parts.limo = animated("limo/limoDrive", -120, 550, 1, 1, {"Limo stage"}, true);
    parts.limoKillingState = 0;
}

void LimoStage::addBehindOpponent() {
    if (parts.limo) game.add(parts.limo);
}

void LimoStage::update(double elapsed) {
    if (ClientPrefs::lowQuality) return;
    for (const Ref<BGSprite>& gore : livingMembers(parts.grpLimoParticles))
        if (animDone(*gore)) dropMember(parts.grpLimoParticles, gore);
    killStep(elapsed);
    // Runs after killStep() so the dancers take the limousine's position of this same frame. With
    // the limousine at -150, dancer 2 gets 740 - 150 + 280 = 870, its place in build().
    if (parts.limoKillingState >= 3 && parts.grpLimoDancers && parts.bgLimo) {
        int i = 0;
        for (const Ref<FlxBasic>& b : parts.grpLimoDancers->members->items) {
            if (auto* dancer = dynamic_cast<BackgroundDancer*>(b.get())) dancer->x = 370 * i + parts.bgLimo->x + 280;
            ++i;
        }
    }
}

// Pole sweep (1), limousine leaving (2), coming back (3) and settling (4).
void LimoStage::killStep(double elapsed) {
    BGSprite* pole = parts.limoMetalPole.get();
    BGSprite* light = parts.limoLight.get();
    BGSprite* bgLimo = parts.bgLimo.get();
    if (!pole || !light || !parts.limoCorpse || !parts.limoCorpseTwo || !bgLimo || !parts.grpLimoDancers) return;
    int W = FlxG::width;
    switch (parts.limoKillingState) {
    case 1: {
        // The pole leads and the rest hang from it: the light 180 to its left, the corpses at
        // offsets from the light. The order matters, since each line reads the x set just before.
        pole->x += 5000 * elapsed;
        light->x = pole->x - 180;
        parts.limoCorpse->x = light->x - 50;
        parts.limoCorpseTwo->x = light->x + 35;
        Array<Ref<FlxBasic>> dancers = parts.grpLimoDancers->members;
        for (int i = 0; i < dancers->length(); ++i) {
            auto* dancer = dynamic_cast<BackgroundDancer*>(dancers->at(i).get());
            // A dancer is hit once the light passes its starting x. The push of two screen widths
            // below also marks it as hit: at a width of 1280, dancer 0 goes from 130 to 2690,
            // beyond the limit of 1920, and is skipped from then on.
            if (!dancer || dancer->x >= W * 1.5 || light->x <= 370 * i + 130) continue;
            if (i == 0 || i == 3) {
                if (i == 0) FlxG::sound->play(Dynamic(Paths::sound("dancerdeath")), 0.5);
                // Gives "hench leg spin PINK" for dancer 0 and "hench leg spin 2 PINK" for dancer
                // 3. Dancers 1 and 2 reveal a corpse instead, and dancer 4 is just moved away.
                std::string infix = i == 3 ? " 2 " : " ";
                spawnGore("gore/noooooo", dancer->x + 200, dancer->y, "hench leg spin" + infix + "PINK");
                spawnGore("gore/noooooo", dancer->x + 160, dancer->y + 200, "hench arm spin" + infix + "PINK");
                spawnGore("gore/noooooo", dancer->x, dancer->y + 50, "hench head spin" + infix + "PINK");
                Ref<BGSprite> blood = spawnGore("gore/stupidBlood", dancer->x - 110, dancer->y + 20, "blood");
                blood->set_flipX(true);
                blood->set_angle(-57.5);
            } else if (i == 1) {
                parts.limoCorpse->set_visible(true);
            } else if (i == 2) {
                parts.limoCorpseTwo->set_visible(true);
            }
            dancer->x += W * 2;
        }
        if (pole->x > W * 2) {
            resetLimoKill(game);
            parts.limoSpeed = 800;
            parts.limoKillingState = 2;
        }
        break;
    }
    case 2:
        // The speed counts leftward and falls below zero, so the limousine first drifts left,
        // stops after about 0.2 seconds (800 / 4000), then speeds off to the right.
        parts.limoSpeed -= 4000 * elapsed;
        bgLimo->x -= parts.limoSpeed * elapsed;
        if (bgLimo->x > W * 1.5) {
            parts.limoSpeed = 3000;
            parts.limoKillingState = 3;
        }
        break;
    case 3:
        // Coming back from the right, it brakes from 3000 to no less than 1000. Without that floor
        // it would stop after 2250 pixels and turn round, which on a wide screen is short of -275.
        parts.limoSpeed = std::max(1000.0, parts.limoSpeed - 2000 * elapsed);
        bgLimo->x -= parts.limoSpeed * elapsed;
        if (bgLimo->x < -275) {
            parts.limoKillingState = 4;
            parts.limoSpeed = 800;
        }
        break;
    case 4:
        // Eases back from the overshoot by a share of the remaining distance: at 1/60 second the
        // share is 0.15, so -275 becomes -256.25. The clamp keeps a long frame from passing -150.
        bgLimo->x += (-150 - bgLimo->x) * std::clamp(elapsed * 9, 0.0, 1.0);
        // Easing only creeps closer to the target, so the position snaps once it rounds to -150.
        // State 0 then lets a new kill start.
        if (std::floor(bgLimo->x + 0.5) == -150) {
            bgLimo->x = -150;
            parts.limoKillingState = 0;
        }
        break;
    default: break;
    }
}

Ref<BGSprite> LimoStage::spawnGore(const char* image, double x, double y, const std::string& anim) {
    Ref<BGSprite> gore = animated(image, x, y, 0.4, 0.4, {anim});
    parts.grpLimoParticles->add(gore);
    return gore;
}

void LimoStage::beatHit() {
    if (!ClientPrefs::lowQuality)
        for (const Ref<BackgroundDancer>& d : livingMembers(parts.grpLimoDancers)) d->dance();
    // A 10 percent chance per beat, ignored while the car is still on its way.
    if (FlxG::random->bool_(10) && parts.fastCarCanDrive) fastCarDrive(game);
}

void LimoStage::triggerEvent(const std::string& name, int) {
    if (name == "Kill Henchmen") killHenchmen(game);
}

// ---- the passing car

void LimoStage::fastCarDrive(PlayState& game) {
    StageParts& parts = game.stageParts();
    if (!parts.fastCar) return;
    FlxG::sound->play(Dynamic(Paths::soundRandom("carPass", 0, 1)), 0.7);
    // The speed is per frame; a frame of no time counts as one at the update rate.
    double frame = FlxG::elapsed > 0 ? FlxG::elapsed : 1.0 / std::max(1, FlxG::updateFramerate);
    // At 60 frames a second a draw of 200 gives 200 * 60 * 3 = 36000 pixels a second, so the car
    // covers the 12600 pixels to x 0 in 0.35 seconds.
    parts.fastCar->velocity->x = (FlxG::random->int_(170, 220) / frame) * 3;
    parts.fastCarCanDrive = false;
    Ref<PlayState> self(&game);
    parts.carTimer = make<FlxTimer>();
    parts.carTimer->start(2, [self](const Ref<FlxTimer>&) {
        // The timer can end after the song was left; the captured reference still points at the
        // play state, so its destroyed flag is checked.
        if (self->isDestroyed()) return;
        resetFastCar(*self);
        self->stageParts().carTimer = nullptr;
    });
}

void LimoStage::resetFastCar(PlayState& game) {
    StageParts& parts = game.stageParts();
    if (!parts.fastCar) return;
    parts.fastCar->x = -12600;
    parts.fastCar->y = FlxG::random->int_(140, 250);
    parts.fastCar->velocity->x = 0;
    parts.fastCarCanDrive = true;
}

// ---- the kill

void LimoStage::killHenchmen(PlayState& game) {
    StageParts& parts = game.stageParts();
    // A state of 1 or more means a kill is running, and a second one is refused until killStep()
    // is back at 0.
    if (ClientPrefs::lowQuality || !ClientPrefs::violence || !onLimoStage() || parts.limoKillingState >= 1) return;
    if (!parts.limoMetalPole || !parts.limoLight || !parts.limoCorpse || !parts.limoCorpseTwo) return;
    parts.limoMetalPole->x = -400;
    parts.limoMetalPole->set_visible(true);
    parts.limoLight->set_visible(true);
    parts.limoCorpse->set_visible(false);
    parts.limoCorpseTwo->set_visible(false);
    parts.limoKillingState = 1;

    // Raised before the achievement check, so the check sees this kill counted. The save is
    // flushed here only when no achievement comes back.
    Achievements::henchmenDeath += 1;
    if (FlxG::save && FlxG::save->data.isObject()) FlxG::save->data.set("henchmenDeath", Achievements::henchmenDeath);
    std::string got = game.checkForAchievement(newArray<std::string>({"roadkill_enthusiast"}));
    if (!got.empty()) game.startAchievement(got);
    else if (FlxG::save && !FlxG::save->flush()) TRACE("Could not save the henchmen count");
}

void LimoStage::resetLimoKill(PlayState& game) {
    if (!onLimoStage()) return;
    StageParts& parts = game.stageParts();
    for (BGSprite* s :
         {parts.limoMetalPole.get(), parts.limoLight.get(), parts.limoCorpse.get(), parts.limoCorpseTwo.get()}) {
        // Parts that build() did not make are null. limoKillingState is left alone, so the caller
        // sets the next state.
        if (!s) continue;
        s->x = -500;
        s->set_visible(false);
    }
}
