// The "tank" stage: scenery, the rolling tank, the props and the soldiers.
#include "stages/TankStage.h"

#include "ClientPrefs.h"
#include "PlayState.h"
#include "stages/StageKit.h"

#include "flixel/FlxG.h"
#include "flixel/math/FlxRandom.h"

#include <cmath>

using namespace stagekit;

// Pieces that build() skips at low quality are skipped here too, including the front props marked
// decorative there (tank1, tank4 and tank3). Keep the two in step.
void TankStage::files(StageFiles& out, const StageFiles::For& song) {
    bool full = !ClientPrefs::lowQuality;
    out.images = {"tankSky"};
    if (full) out.images.insert(out.images.end(), {"tankClouds", "tankMountains", "tankBuildings"});
    out.images.push_back("tankRuins");
    if (full) out.images.insert(out.images.end(), {"smokeLeft", "smokeRight", "tankWatchtower"});
    out.images.insert(out.images.end(), {"tankRolling", "tankGround", "tank0"});
    if (full) out.images.push_back("tank1");
    out.images.push_back("tank2");
    if (full) out.images.push_back("tank4");
    out.images.push_back("tank5");
    if (full) out.images.push_back("tank3");
    // The soldiers the speaker girlfriend brings.
    if (full && song.girlfriend == "pico-speaker") out.images.push_back("tankmanKilled1");
}

void TankStage::build() {
    game.add(piece("tankSky", -400, -400, 0, 0));
    if (!ClientPrefs::lowQuality) {
        int x = FlxG::random->int_(-700, -100);
        int y = FlxG::random->int_(-20, 20);
        Ref<BGSprite> drift = piece("tankClouds", x, y, 0.1, 0.1);
        // Flixel updates only active sprites, so without this the velocity below would not move
        // the clouds.
        drift->active = true;
        drift->velocity->x = FlxG::random->float_(5, 15);
        game.add(drift);
        game.add(widthTimes(piece("tankMountains", -300, -20, 0.2, 0.2), 1.2));
        game.add(widthTimes(piece("tankBuildings", -200, 0, 0.3, 0.3), 1.1));
    }
    game.add(widthTimes(piece("tankRuins", -200, 0, 0.35, 0.35), 1.1));
    if (!ClientPrefs::lowQuality) {
        game.add(animated("smokeLeft", -200, -100, 0.4, 0.4, {"SmokeBlurLeft"}, true));
        game.add(animated("smokeRight", 1100, -100, 0.4, 0.4, {"SmokeRight"}, true));
        parts.tankWatchtower = animated("tankWatchtower", 100, 50, 0.5, 0.5, {"watchtower gradient color"});
        game.add(parts.tankWatchtower);
    }
    // Mind the names: this member is the rolling tank, while the picture called "tankGround" a few
    // lines down is the floor.
    parts.tankGround = animated("tankRolling", 300, 300, 0.5, 0.5, {"BG tank w lighting"}, true);
    game.add(parts.tankGround);
    // Added between the tank and the floor, so the soldiers run in front of the one and behind the
    // other. It starts empty; addSoldiers() fills it.
    parts.tankmanRun = make<FlxTypedGroup<TankmenBG>>();
    game.add(parts.tankmanRun);
    game.add(widthTimes(piece("tankGround", -420, -150), 1.15));
    // A step of zero time puts the tank at its first place on the arc before any frame is drawn.
    // It needs tankGround to be set already.
    moveTank(game);

    parts.foregroundSprites = make<FlxTypedGroup<BGSprite>>();
    // One prop in front of the singers: picture, position, scroll factors and animation prefix.
    // Low quality drops the decorative ones.
    struct Front {
        const char* image;
        double x, y, sx, sy;
        const char* prefix;
        bool decorative;
    };
    static const Front fronts[] = {
        {"tank0", -500, 650, 1.7, 1.5, "fg", false},        {"tank1", -300, 750, 2, 0.2, "fg", true},
        {"tank2", 450, 940, 1.5, 1.5, "foreground", false}, {"tank4", 1300, 900, 1.5, 1.5, "fg", true},
        {"tank5", 1620, 700, 1.5, 1.5, "fg", false},        {"tank3", 1300, 1200, 3.5, 2.5, "fg", true},
    };
    for (const Front& f : fronts)
        if (!f.decorative || !ClientPrefs::lowQuality)
            parts.foregroundSprites->add(animated(f.image, f.x, f.y, f.sx, f.sy, {f.prefix}));
}

// The props are made in build() but join the state here, so that they are drawn over what was
// added in between.
void TankStage::addInFront() {
    if (parts.foregroundSprites) game.add(parts.foregroundSprites);
}

void TankStage::update(double elapsed) { moveTank(game, elapsed); }

void TankStage::beatHit() { propsDance(); }

// The props start moving with the music.
void TankStage::songStart() { propsDance(); }

// The watchtower is null at low quality, and livingMembers() passes over props that have been
// killed.
void TankStage::propsDance() {
    if (!ClientPrefs::lowQuality && parts.tankWatchtower) parts.tankWatchtower->dance();
    for (const Ref<BGSprite>& s : livingMembers(parts.foregroundSprites)) s->dance();
}

// On other stages tankGround is null and nothing happens. A cutscene leaves the angle untouched,
// so the tank goes on from where it stopped.
void TankStage::moveTank(PlayState& game, double elapsed) {
    StageParts& parts = game.stageParts();
    if (game.flow.inCutscene || !parts.tankGround) return;
    parts.tankAngle += elapsed * parts.tankSpeed;
    parts.tankGround->set_angle(parts.tankAngle - 90 + 15);
    // The half turn starts the tank at the left. With tankX at 400, angle 0 gives x -1100, y 1300;
    // angle 90 gives the top of the arc, x 400, y 200, with the sprite turned to 15 degrees; angle
    // 180 gives x 1900, y 1300.
    double a = (parts.tankAngle + 180) * M_PI / 180;
    parts.tankGround->x = parts.tankX + 1500 * std::cos(a);
    parts.tankGround->y = 1300 + 1100 * std::sin(a);
}

void TankStage::addSoldiers(PlayState& game) {
    const Ref<FlxTypedGroup<TankmenBG>> crowd = game.stageParts().tankmanRun;
    // This soldier is added whatever the notes hold; with no note rows it is the only one.
    auto first = make<TankmenBG>(20, 500, true);
    first->strumTime = 10;
    first->resetShit(20, 600, true);
    crowd->add(first);
    DynArray rows = TankmenBG::animationNotes;
    for (int i = 0; rows && i < rows->length(); ++i) {
        // About 16 in 100 notes get a soldier, so the crowd differs from run to run.
        if (!FlxG::random->bool_(16)) continue;
        Dynamic row = rows->at(i);
        Ref<TankmenBG> man = crowd->recycleT([] { return make<TankmenBG>(); });
        man->strumTime = row.at(0).asFloat();
        // A row holds the note's time first and its direction second; directions 0 and 1 pass
        // true, the rest false. The height falls between 250 and 300.
        man->resetShit(500, 200 + FlxG::random->int_(50, 100), row.at(1).asFloat() < 2);
        // Flixel's add ignores a sprite that is already a member, so a recycled soldier is not
        // listed twice.
        crowd->add(man);
    }
}
