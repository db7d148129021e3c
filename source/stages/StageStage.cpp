// The "stage" stage: its scenery and the spotlight event.
#include "stages/StageStage.h"

#include "ClientPrefs.h"
#include "PlayState.h"
#include "PlayStateHelpers.h"
#include "stages/StageKit.h"

#include "flixel/FlxG.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/tweens/misc/VarTween.h"

using namespace stagekit;
using playstate::record;

// The list follows the same conditions as the drawing code: low quality leaves out the lights and
// curtains, and the spotlight images are listed only for a song that has the event. An image added
// to build() or prepareSpotlight() needs its name here under the same condition.
void StageStage::files(StageFiles& out, const StageFiles::For& song) {
    out.images = {"stageback", "stagefront"};
    if (!ClientPrefs::lowQuality) out.images.insert(out.images.end(), {"stage_light", "stagecurtains"});
    if (song.has("Dadbattle Spotlight")) out.images.insert(out.images.end(), {"spotlight", "smoke"});
}

void StageStage::build() {
    game.add(piece("stageback", -600, -200, 0.9, 0.9));
    game.add(widthTimes(piece("stagefront", -650, 600, 0.9, 0.9), 1.1));
    if (!ClientPrefs::lowQuality) {
        game.add(widthTimes(piece("stage_light", -125, -100, 0.9, 0.9), 1.1));
        // The right-hand light is the left one's picture mirrored, so both share a single image.
        Ref<BGSprite> right = widthTimes(piece("stage_light", 1225, -100, 0.9, 0.9), 1.1);
        right->set_flipX(true);
        game.add(right);
        game.add(widthTimes(piece("stagecurtains", -500, -300, 1.3, 1.3), 0.9));
    }
    // The group stays empty and undrawn for now. That it exists tells prepareSpotlight() that this
    // stage has been built.
    parts.dadbattleSmokes = make<FlxSpriteGroup>();
}

void StageStage::prepareEvent(const std::string& name) {
    if (name == "Dadbattle Spotlight") prepareSpotlight();
}

void StageStage::triggerEvent(const std::string& name, int mode) {
    if (name == "Dadbattle Spotlight") spotlight(mode);
}

// The spotlight's cover, light and smoke, built once however many events use them.
void StageStage::prepareSpotlight() {
    // A null group means build() has not run; a light already made means an earlier event did this
    // work, and a second pass would add everything twice.
    if (!parts.dadbattleSmokes || parts.dadbattleLight) return;
    int W = FlxG::width, H = FlxG::height;
    parts.dadbattleBlack = make<BGSprite>(Dynamic(), -800, -400, 0, 0);
    // Twice the screen each way, so the edges stay out of view when the camera zooms out. On a
    // 1280 by 720 screen it spans -800 to 1760 across and -400 to 1040 down.
    parts.dadbattleBlack->makeGraphic(W * 2, H * 2, FlxColor::BLACK);
    parts.dadbattleBlack->set_alpha(0.25);
    parts.dadbattleBlack->set_visible(false);
    game.add(parts.dadbattleBlack);

    parts.dadbattleLight = make<BGSprite>(Dynamic("spotlight"), 400, -400);
    parts.dadbattleLight->set_alpha(0.375);
    parts.dadbattleLight->set_blend(BlendMode::ADD);
    parts.dadbattleLight->set_visible(false);

    Ref<FlxSpriteGroup> smokes = parts.dadbattleSmokes;
    smokes->set_alpha(0.7);
    smokes->set_blend(BlendMode::ADD);
    smokes->set_visible(false);
    // The order of adding is the order of drawing: cover, then light, then smoke on top.
    game.add(parts.dadbattleLight);
    game.add(smokes);

    // Two clouds start far out on either side and drift inwards, the left one rightwards and the
    // mirrored right one leftwards.
    for (int side = 0; side < 2; ++side) {
        double x = side == 0 ? -1350 : 1750;
        auto smoke = make<BGSprite>(Dynamic("smoke"), x, 660 + FlxG::random->float_(-20, 20), 1.2, 1.05);
        smoke->setGraphicSize(static_cast<int>(smoke->width * FlxG::random->float_(1.1, 1.22)));
        smoke->updateHitbox();
        smoke->active = true;
        smoke->velocity->x = side == 0 ? FlxG::random->float_(15, 22) : FlxG::random->float_(-15, -22);
        if (side == 1) smoke->set_flipX(true);
        smokes->add(smoke);
        // The group would give it its own scroll factor; the smoke keeps its depth and the group's blend.
        smoke->scrollFactor->set(1.2, 1.05);
        smoke->set_blend(BlendMode::ADD);
    }
}

// Mode 1 switches the effect on and lights dad, 2 moves the light to dad, 3 moves it to boyfriend;
// any other mode switches it off.
void StageStage::spotlight(int mode) {
    if (!parts.dadbattleBlack || !parts.dadbattleLight || !parts.dadbattleSmokes) return;
    if (mode >= 1 && mode <= 3) {
        if (mode == 1) {
            parts.dadbattleBlack->set_visible(true);
            parts.dadbattleLight->set_visible(true);
            parts.dadbattleSmokes->set_visible(true);
            game.cams.defaultCamZoom += 0.12;
        }
        Ref<Character> who = mode > 2 ? Ref<Character>(game.singers.boyfriend) : game.singers.dad;
        Ref<BGSprite> light = parts.dadbattleLight;
        light->set_alpha(0);
        // The light blinks out for 0.12 seconds at each change of target, then returns to the
        // alpha prepareSpotlight() gave it. The callback holds its own reference to the sprite.
        make<FlxTimer>()->start(0.12, [light](const Ref<FlxTimer>&) { light->set_alpha(0.375); });
        if (who) {
            // Centred on the singer, with the light's bottom edge 50 pixels below theirs: a singer
            // at y 100 and 400 tall with a light 600 tall gives y -50, so the light ends at 550.
            light->x = who->getGraphicMidpoint()->x - light->width / 2;
            light->y = who->y + who->height - light->height + 50;
        }
        return;
    }
    parts.dadbattleBlack->set_visible(false);
    parts.dadbattleLight->set_visible(false);
    game.cams.defaultCamZoom -= 0.12;
    Ref<FlxSpriteGroup> smokes = parts.dadbattleSmokes;
    TweenOptions o;
    // The smoke is hidden only once the fade ends; hiding it along with the cover would make the
    // fade invisible.
    o.onComplete = [smokes](const Ref<FlxTween>&) { smokes->set_visible(false); };
    FlxTween::tween(Dynamic(smokes), record({{"alpha", 0}}), 1, o);
}
