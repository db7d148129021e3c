// The "mall" stage: scenery, the crowds and their cheer.
#include "stages/MallStage.h"

#include "ClientPrefs.h"
#include "PlayState.h"
#include "stages/StageKit.h"

using namespace stagekit;

// Builds the mall from back to front and keeps its crowds moving through the stage record. build
// stores the moving sprites in parts, where the beat, the countdown and a cheer restart their
// animations. A cheer sets heyTimer, which update runs down and which makes beatHit leave the
// lower crowd alone meanwhile. With low quality on, the upper crowd and the escalator are neither
// listed nor built, so files and build must branch on the same setting.
void MallStage::files(StageFiles& out, const StageFiles::For&) {
    out.images = {"christmas/bgWalls"};
    if (!ClientPrefs::lowQuality) out.images.insert(out.images.end(), {"christmas/upperBop", "christmas/bgEscalator"});
    out.images.insert(out.images.end(),
                      {"christmas/christmasTree", "christmas/bottomBop", "christmas/fgSnow", "christmas/santa"});
    out.sounds = {"Lights_Shut_off"};
}

void MallStage::build() {
    game.add(widthTimes(piece("christmas/bgWalls", -1000, -500, 0.2, 0.2), 0.8));
    if (!ClientPrefs::lowQuality) {
        parts.upperBoppers = widthTimes(animated("christmas/upperBop", -240, -90, 0.33, 0.33, {"Upper Crowd Bob"}),
                                        0.85);
        game.add(parts.upperBoppers);
        game.add(widthTimes(piece("christmas/bgEscalator", -1100, -600, 0.3, 0.3), 0.9));
    }
    game.add(piece("christmas/christmasTree", 370, -250, 0.4, 0.4));
    parts.bottomBoppers = animated("christmas/bottomBop", -300, 140, 0.9, 0.9, {"Bottom Level Boppers Idle"});
    parts.bottomBoppers->animation->addByPrefix("hey", "Bottom Level Boppers HEY", 24, false);
    game.add(widthTimes(parts.bottomBoppers, 1));
    game.add(piece("christmas/fgSnow", -600, 700));
    parts.santa = animated("christmas/santa", -840, 150, 1, 1, {"santa idle in fear"});
    game.add(parts.santa);
    game.precacheList->set("Lights_Shut_off", "sound");
}

// Ends a cheer as soon as its time is up instead of on the next beat. With cheer(0.6) and a beat
// every 0.5 seconds, the lower crowd sits out the beat at 0.5 and is back to its idle at 0.6.
void MallStage::update(double elapsed) {
    if (parts.heyTimer > 0) {
        parts.heyTimer -= elapsed;
        if (parts.heyTimer <= 0) {
            if (parts.bottomBoppers) parts.bottomBoppers->dance(true);
            parts.heyTimer = 0;
        }
    }
}

void MallStage::beatHit() {
    if (!ClientPrefs::lowQuality && parts.upperBoppers) parts.upperBoppers->dance(true);
    if (parts.heyTimer <= 0 && parts.bottomBoppers) parts.bottomBoppers->dance(true);
    if (parts.santa) parts.santa->dance(true);
}

// The crowds keep time with the countdown.
void MallStage::countdownTick() {
    if (!ClientPrefs::lowQuality && parts.upperBoppers) parts.upperBoppers->dance(true);
    if (parts.bottomBoppers) parts.bottomBoppers->dance(true);
    if (parts.santa) parts.santa->dance(true);
}

// A second cheer during the first restarts the animation and replaces the time left; it does not
// add to it.
void MallStage::cheer(double seconds) {
    if (!parts.bottomBoppers) return;
    parts.bottomBoppers->animation->play("hey", true);
    parts.heyTimer = seconds;
}
