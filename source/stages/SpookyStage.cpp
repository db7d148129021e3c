// The "spooky" stage: scenery, lightning and the thunder intro.
#include "stages/SpookyStage.h"

#include "ClientPrefs.h"
#include "Paths.h"
#include "PlayState.h"
#include "PlayStateHelpers.h"
#include "stages/StageKit.h"

#include "flixel/FlxG.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/tweens/misc/VarTween.h"

using namespace stagekit;
using playstate::record;

// Builds the haunted house, strikes lightning at random on the beat and plays the thunder intro.
// The white sheet is made in build but added by addInFront, which puts it above the singers. Each
// strike writes its beat and a new random gap to the stage record, and beatHit reads both before
// the next one. The strike and the intro are static and take the play state, so they need no stage
// object.
void SpookyStage::files(StageFiles& out, const StageFiles::For&) {
    out.images = {ClientPrefs::lowQuality ? "halloween_bg_low" : "halloween_bg"};
    out.sounds = {"thunder_1", "thunder_2"};
}

void SpookyStage::build() {
    if (ClientPrefs::lowQuality) parts.halloweenBG = piece("halloween_bg_low", -200, -100);
    else
        parts.halloweenBG = animated("halloween_bg", -200, -100, 1, 1,
                                     {"halloweem bg0", "halloweem bg lightning strike"});
    game.add(parts.halloweenBG);

    parts.halloweenWhite = make<BGSprite>(Dynamic(), -800, -400, 0, 0);
    parts.halloweenWhite->makeGraphic(FlxG::width * 2, FlxG::height * 2, FlxColor::WHITE);
    parts.halloweenWhite->set_alpha(0);
    parts.halloweenWhite->set_blend(BlendMode::ADD);

    game.precacheList->set("thunder_1", "sound");
    game.precacheList->set("thunder_2", "sound");
}

void SpookyStage::addInFront() {
    if (parts.halloweenWhite) game.add(parts.halloweenWhite);
}

// A 10% chance per beat once the gap has passed. After a strike on beat 40 with an offset of 12,
// beat 53 is the first that can strike again.
void SpookyStage::beatHit() {
    if (FlxG::random->bool_(10) && game.curBeat > parts.lightningStrikeBeat + parts.lightningOffset)
        lightningStrikeShit(game);
}

// The background and the white sheet may be null when this is called on another stage, so both are
// checked. The beat is recorded here, so a strike from outside beatHit also delays the next random
// one.
void SpookyStage::lightningStrikeShit(PlayState& game) {
    StageParts& parts = game.stageParts();
    FlxG::sound->play(Dynamic(Paths::soundRandom("thunder_", 1, 2)));
    if (!ClientPrefs::lowQuality && parts.halloweenBG)
        parts.halloweenBG->animation->play("halloweem bg lightning strike");
    parts.lightningStrikeBeat = game.curBeat;
    parts.lightningOffset = FlxG::random->int_(8, 24);

    const Ref<Boyfriend>& bf = game.singers.boyfriend;
    const Ref<Character>& gf = game.singers.gf;
    // Singers without a "scared" animation keep the one they are playing.
    if (bf && bf->animOffsets && bf->animOffsets->exists("scared")) bf->playAnim("scared", true);
    if (gf && gf->animOffsets && gf->animOffsets->exists("scared")) gf->playAnim("scared", true);

    if (ClientPrefs::camZooms) {
        FlxG::camera->set_zoom(FlxG::camera->zoom + 0.015);
        if (game.cams.camHUD) game.cams.camHUD->set_zoom(game.cams.camHUD->zoom + 0.03);
        // With camZooming off, the bump is undone here by half-second tweens.
        if (!game.cams.camZooming) {
            FlxTween::tween(Dynamic(FlxG::camera), record({{"zoom", game.cams.defaultCamZoom}}), 0.5);
            if (game.cams.camHUD) FlxTween::tween(Dynamic(game.cams.camHUD), record({{"zoom", 1}}), 0.5);
        }
    }
    if (ClientPrefs::flashing && parts.halloweenWhite) {
        // The flash jumps to 0.4, reaches 0.5 at 0.075 seconds, holds until 0.15 and is gone at
        // 0.4. The second tween's delay must stay longer than the first tween, or both would drive
        // alpha at once.
        parts.halloweenWhite->set_alpha(0.4);
        FlxTween::tween(Dynamic(parts.halloweenWhite), record({{"alpha", 0.5}}), 0.075);
        TweenOptions later;
        later.startDelay = 0.15;
        FlxTween::tween(Dynamic(parts.halloweenWhite), record({{"alpha", 0}}), 0.25, later);
    }
}

void SpookyStage::thunderIntro(PlayState& game) {
    int W = FlxG::width, H = FlxG::height;
    auto white = make<FlxSprite>(0, 0);
    white->makeGraphic(W * 2, H * 2, FlxColor::WHITE);
    white->scrollFactor->set(0, 0);
    white->set_blend(BlendMode::ADD);
    game.add(white);
    game.cams.camHUD->set_visible(false);
    if (game.singers.dad) {
        Ref<FlxPoint> mid = game.singers.dad->getMidpoint();
        game.snapCamFollowToPos(mid->x + 150, mid->y - 100);
    }
    game.flow.inCutscene = true;

    // The callback runs about 1.1 seconds later. Its reference keeps the play state's memory alive
    // until then, and the isDestroyed check stops it from starting a countdown in a state that has
    // already been left.
    Ref<PlayState> self(&game);
    TweenOptions o;
    o.startDelay = 0.1;
    o.onComplete = [self, white](const Ref<FlxTween>&) {
        if (self->isDestroyed()) return;
        self->cams.camHUD->set_visible(true);
        self->remove(white);
        self->startCountdown();
    };
    FlxTween::tween(Dynamic(white), record({{"alpha", 0}}), 1, o);
    FlxG::sound->play(Dynamic(Paths::soundRandom("thunder_", 1, 2)));
    if (game.singers.gf) game.singers.gf->playAnim("scared", true);
    if (game.singers.boyfriend) game.singers.boyfriend->playAnim("scared", true);
}
