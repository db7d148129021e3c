// The "schoolEvil" stage: scenery and the ghouls.
#include "stages/SchoolEvilStage.h"

#include "ClientPrefs.h"
#include "PlayState.h"
#include "stages/SchoolStage.h"
#include "stages/StageKit.h"

using namespace stagekit;

// Shows the glitching school and, on an event, one run of the ghouls' animation. build leaves the
// ghouls hidden in the stage record, triggerEvent restarts and shows them, and update hides them
// again once the animation is done. Low quality uses a still school and has no ghouls.
void SchoolEvilStage::files(StageFiles& out, const StageFiles::For&) {
    if (ClientPrefs::lowQuality) out.images = {"weeb/animatedEvilSchool_low"};
    else out.images = {"weeb/animatedEvilSchool", "weeb/bgGhouls"};
}

void SchoolEvilStage::build() {
    SchoolStage::pixelDeathScreen();
    Ref<BGSprite> school = ClientPrefs::lowQuality
                               ? piece("weeb/animatedEvilSchool_low", 400, 200, 0.8, 0.9)
                               : animated("weeb/animatedEvilSchool", 400, 200, 0.8, 0.9, {"background 2"}, true);
    school->scale->set(6, 6);
    game.add(pixelArt(school));
    if (!ClientPrefs::lowQuality) {
        Ref<BGSprite> ghouls = animated("weeb/bgGhouls", -100, 190, 0.9, 0.9, {"BG freaks glitch instance"});
        parts.bgGhouls = ghouls;
        ghouls->setGraphicSize(static_cast<int>(ghouls->width * PlaySession::daPixelZoom));
        ghouls->updateHitbox();
        ghouls->set_visible(false);
        game.add(pixelArt(ghouls));
    }
}

void SchoolEvilStage::update(double) {
    if (!ClientPrefs::lowQuality && parts.bgGhouls && animDone(*parts.bgGhouls)) parts.bgGhouls->set_visible(false);
}

void SchoolEvilStage::triggerEvent(const std::string& name, int) {
    if (name != "Trigger BG Ghouls" || ClientPrefs::lowQuality || !parts.bgGhouls) return;
    // The restart matters as much as the visibility: with the last run still marked as finished,
    // update would hide the ghouls again on the next frame.
    parts.bgGhouls->dance(true);
    parts.bgGhouls->set_visible(true);
}
