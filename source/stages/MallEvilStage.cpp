// The "mallEvil" stage: scenery and the lights intro.
#include "stages/MallEvilStage.h"

#include "Paths.h"
#include "PlayState.h"
#include "PlayStateHelpers.h"
#include "stages/StageKit.h"

#include "flixel/FlxG.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/misc/VarTween.h"

using namespace stagekit;
using playstate::record;

// Places three still pictures of the scene and plays an opening in which the lights come on.
// lightsIntro() is a chain of callbacks: black fades out over 0.7 seconds, at 0.8 seconds the HUD
// returns and the camera starts to zoom, and the end of that 2.5 second zoom starts the countdown,
// about 3.3 seconds in. Its callbacks hold the play state and do nothing once it is destroyed.
void MallEvilStage::files(StageFiles& out, const StageFiles::For&) {
    out.images = {"christmas/evilBG", "christmas/evilTree", "christmas/evilSnow"};
}

void MallEvilStage::build() {
    game.add(widthTimes(piece("christmas/evilBG", -400, -500, 0.2, 0.2), 0.8));
    game.add(piece("christmas/evilTree", 300, -300, 0.2, 0.2));
    game.add(piece("christmas/evilSnow", -200, 700));
}

void MallEvilStage::lightsIntro(PlayState& game) {
    int W = FlxG::width, H = FlxG::height;
    auto black = make<FlxSprite>(0, 0);
    black->makeGraphic(W * 2, H * 2, FlxColor::BLACK);
    // Scroll factor 0 keeps the black fixed to the view while the camera jumps below.
    black->scrollFactor->set(0, 0);
    game.add(black);
    game.cams.camHUD->set_visible(false);
    game.flow.inCutscene = true;

    Ref<PlayState> self(&game);
    TweenOptions fade;
    fade.onComplete = [self, black](const Ref<FlxTween>&) {
        if (!self->isDestroyed()) self->remove(black);
    };
    FlxTween::tween(Dynamic(black), record({{"alpha", 0}}), 0.7, fade);
    FlxG::sound->play(Dynamic(Paths::sound("Lights_Turn_On")));
    // Must come before focusOn(), which reads the camFollow position set here.
    game.snapCamFollowToPos(400, -2050);
    FlxG::camera->focusOn(game.cams.camFollow);
    FlxG::camera->set_zoom(1.5);

    make<FlxTimer>()->start(0.8, [self, black](const Ref<FlxTimer>&) {
        if (self->isDestroyed()) return;
        self->cams.camHUD->set_visible(true);
        self->remove(black);
        TweenOptions zoom;
        zoom.ease = FlxEase::quadInOut;
        zoom.onComplete = [self](const Ref<FlxTween>&) {
            if (!self->isDestroyed()) self->startCountdown();
        };
        FlxTween::tween(Dynamic(FlxG::camera), record({{"zoom", self->cams.defaultCamZoom}}), 2.5, zoom);
    });
}
