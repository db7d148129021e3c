// The "philly" stage: scenery, window lights, the train and the glow event.
#include "stages/PhillyStage.h"

#include "ClientPrefs.h"
#include "Conductor.h"
#include "Paths.h"
#include "PlayState.h"
#include "stages/StageKit.h"

#include "flixel/FlxG.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"

#include <initializer_list>

using namespace stagekit;

// Builds the city and runs three effects over it from the stage record: window lights, a passing
// train and the glow event. beatHit picks a window colour and may start the train; update fades
// the window, steps the train and drops faded specks. The train functions are static and fetch the
// record from the play state, so they don't depend on this object. The glow's sprites exist only
// after prepareEvent has seen the event's name, and until then triggerEvent does nothing.
void PhillyStage::files(StageFiles& out, const StageFiles::For& song) {
    bool full = !ClientPrefs::lowQuality;
    if (full) out.images.push_back("philly/sky");
    out.images.insert(out.images.end(), {"philly/city", "philly/window"});
    if (full) out.images.push_back("philly/behindTrain");
    out.images.insert(out.images.end(), {"philly/train", "philly/street"});
    out.sounds = {"train_passes"};
    if (song.has("Philly Glow")) out.images.insert(out.images.end(), {"philly/gradient", "philly/particle"});
}

void PhillyStage::build() {
    if (!ClientPrefs::lowQuality) game.add(piece("philly/sky", -100, 0, 0.1, 0.1));
    Ref<BGSprite> city = widthTimes(piece("philly/city", -10, 0, 0.3, 0.3), 0.85);
    game.add(city);

    // Colours are stored as int because the array holds int; with the alpha byte at FF they come
    // out negative, so readers cast back to uint32_t before making a FlxColor.
    parts.phillyLightsColors = newArray<int>({static_cast<int>(0xFF31A2FDu), static_cast<int>(0xFF31FD8Cu),
                                              static_cast<int>(0xFFFB33F5u), static_cast<int>(0xFFFD4531u),
                                              static_cast<int>(0xFFFBA633u)});
    // Takes the city's position, scroll factor and scale so the lit windows stay lined up with the
    // buildings; a change to one has to be made to the other, and to the glow's copy in
    // prepareGlow.
    parts.phillyWindow = widthTimes(make<BGSprite>(Dynamic("philly/window"), city->x, city->y, 0.3, 0.3), 0.85);
    game.add(parts.phillyWindow);
    parts.phillyWindow->set_alpha(0);

    if (!ClientPrefs::lowQuality) game.add(piece("philly/behindTrain", -40, 50));
    parts.phillyTrain = piece("philly/train", 2000, 360);
    game.add(parts.phillyTrain);

    parts.trainSound = make<FlxSound>();
    parts.trainSound->loadEmbedded(Dynamic(Paths::sound("train_passes")));
    // Sounds in FlxG.sound's list are updated, paused and resumed with the game; one made by hand
    // has to be added to it.
    if (FlxG::sound) FlxG::sound->list->add(parts.trainSound);

    parts.phillyStreet = piece("philly/street", -40, 50);
    game.add(parts.phillyStreet);
}

void PhillyStage::update(double elapsed) {
    if (parts.trainMoving) {
        parts.trainFrameTiming += elapsed;
        if (parts.trainFrameTiming >= 1.0 / 24.0) {
            updateTrainPos(game);
            parts.trainFrameTiming = 0;
        }
    }
    // The fade depends on the beat length: at a crochet of 600 ms alpha falls by 0.6 * 1.5 = 0.9 a
    // second, so a window lit at 1 is dark after about 1.1 seconds.
    if (parts.phillyWindow)
        parts.phillyWindow->set_alpha(parts.phillyWindow->alpha - Conductor::crochet / 1000 * FlxG::elapsed * 1.5);
    if (parts.phillyGlowParticles) {
        Ref<FlxTypedGroup<PhillyGlowParticle>> group = parts.phillyGlowParticles;
        // The loop walks a separate list of the members, so dropping a speck from the group does
        // not disturb it.
        std::vector<Ref<PhillyGlowParticle>> specks = livingMembers(group);
        for (auto it = specks.rbegin(); it != specks.rend(); ++it)
            if ((*it)->alpha <= 0) dropMember(group, *it);
    }
}

void PhillyStage::beatHit() {
    // Counts the beats the train has been idle. A start sets it between -4 and 0 and the next
    // start needs more than 8, so at least 9 to 13 idle beats lie between two trains.
    if (!parts.trainMoving) parts.trainCooldown += 1;
    int colours = parts.phillyLightsColors ? parts.phillyLightsColors->length() : 0;
    if (game.curBeat % 4 == 0 && colours > 0 && parts.phillyWindow) {
        // The current light is excluded from the draw, so the colour changes every time.
        parts.curLight = FlxG::random->int_(0, colours - 1, newArray<int>({parts.curLight}));
        parts.phillyWindow->set_color(FlxColor(static_cast<uint32_t>(parts.phillyLightsColors->at(parts.curLight))));
        parts.phillyWindow->set_alpha(1);
    }
    // Can pass only on beats 4, 12, 20 and so on, and then with a 30% chance.
    if (game.curBeat % 8 == 4 && FlxG::random->bool_(30) && !parts.trainMoving && parts.trainCooldown > 8) {
        parts.trainCooldown = FlxG::random->int_(-4, 0);
        trainStart(game);
    }
}

// ---- the train

void PhillyStage::trainStart(PlayState& game) {
    // Starts the sound and marks the train as moving, but the sprite stays where it is:
    // updateTrainPos waits for the sound to reach 4700 ms.
    StageParts& parts = game.stageParts();
    parts.trainMoving = true;
    if (parts.trainSound && !parts.trainSound->get_playing()) parts.trainSound->play(true);
}

// One step of the train, 400 pixels to the left once the sound is far enough. Passing -2000 puts
// the sprite back at -1150 and uses up a car, so one sprite looks like a long train: -1150, -1550,
// -1950, then -2350 wraps again. When the cars run out it is no longer put back and runs on past
// -4000, where trainReset ends the pass.
void PhillyStage::updateTrainPos(PlayState& game) {
    StageParts& parts = game.stageParts();
    if (parts.trainSound && parts.trainSound->get_time() >= 4700) {
        parts.startedMoving = true;
        if (game.singers.gf) {
            game.singers.gf->playAnim("hairBlow");
            game.singers.gf->specialAnim = true;
        }
    }
    if (!parts.startedMoving || !parts.phillyTrain) return;
    parts.phillyTrain->x -= 400;
    if (parts.phillyTrain->x < -2000 && !parts.trainFinishing) {
        parts.phillyTrain->x = -1150;
        parts.trainCars -= 1;
        if (parts.trainCars <= 0) parts.trainFinishing = true;
    }
    if (parts.phillyTrain->x < -4000 && parts.trainFinishing) trainReset(game);
}

// Restores what the next pass relies on: the train off the right edge, the full count of cars and
// both flags cleared. Without clearing startedMoving the next train would move before its sound
// got to 4700 ms.
void PhillyStage::trainReset(PlayState& game) {
    StageParts& parts = game.stageParts();
    if (game.singers.gf) {
        game.singers.gf->danced = false;
        game.singers.gf->playAnim("hairFall");
        game.singers.gf->specialAnim = true;
    }
    if (parts.phillyTrain) parts.phillyTrain->x = FlxG::width + 200;
    parts.trainMoving = false;
    parts.trainCars = 8;
    parts.trainFinishing = false;
    parts.startedMoving = false;
}

// ---- the glow event

void PhillyStage::prepareEvent(const std::string& name) {
    if (name == "Philly Glow") prepareGlow();
}

void PhillyStage::triggerEvent(const std::string& name, int mode) {
    if (name == "Philly Glow") glow(mode);
}

// The glow's cover, window, gradient and specks, inserted behind the street once.
void PhillyStage::prepareGlow() {
    // The gradient doubles as the mark that the glow is built, so a chart with many glow events
    // makes the sprites once. The street and window must exist first, as they give the layer and
    // the position.
    if (!parts.phillyStreet || !parts.phillyWindow || parts.phillyGlowGradient) return;
    int W = FlxG::width, H = FlxG::height;
    auto& members = game.members;
    // Twice the screen in each direction and shifted by half a screen, so it still covers the view
    // when the camera moves or zooms out somewhat.
    parts.blammedLightsBlack = make<FlxSprite>(W * -0.5, H * -0.5);
    parts.blammedLightsBlack->makeGraphic(W * 2, H * 2, FlxColor::BLACK);
    parts.blammedLightsBlack->set_visible(false);
    game.insert(members->indexOf(parts.phillyStreet), parts.blammedLightsBlack);

    parts.phillyWindowEvent = make<BGSprite>(Dynamic("philly/window"), parts.phillyWindow->x, parts.phillyWindow->y,
                                             0.3, 0.3);
    parts.phillyWindowEvent->setGraphicSize(static_cast<int>(parts.phillyWindowEvent->width * 0.85));
    parts.phillyWindowEvent->updateHitbox();
    parts.phillyWindowEvent->set_visible(false);
    game.insert(members->indexOf(parts.blammedLightsBlack) + 1, parts.phillyWindowEvent);

    parts.phillyGlowGradient = make<PhillyGlowGradient>(-400, 225);
    parts.phillyGlowGradient->set_visible(false);
    // Goes in at the same index as the window before it and pushes the window up. With the street
    // at index 5 the result is cover 5, gradient 6, specks 7, window 8, street 9.
    game.insert(members->indexOf(parts.blammedLightsBlack) + 1, parts.phillyGlowGradient);
    if (!ClientPrefs::flashing) parts.phillyGlowGradient->intendedAlpha = 0.7;

    game.precacheList->set("philly/particle", "image");
    parts.phillyGlowParticles = make<FlxTypedGroup<PhillyGlowParticle>>();
    parts.phillyGlowParticles->visible = false;
    game.insert(members->indexOf(parts.phillyGlowGradient) + 1, parts.phillyGlowParticles);
}

void PhillyStage::flash() {
    FlxColor white = FlxColor::WHITE;
    if (!ClientPrefs::flashing) white = white.withAlpha(128);
    FlxG::camera->flash(white, 0.15, {}, true);
}

// Mode 0 turns the glow off, 1 turns it on or changes its colour, 2 sends up specks and bops the
// gradient; other values do nothing. The gradient's visible flag tells whether the glow is on, so
// turning it off twice has no second flash.
void PhillyStage::glow(int mode) {
    Ref<PhillyGlowGradient> gradient = parts.phillyGlowGradient;
    Ref<FlxSprite> black = parts.blammedLightsBlack;
    Ref<BGSprite> window = parts.phillyWindowEvent;
    Ref<FlxTypedGroup<PhillyGlowParticle>> specks = parts.phillyGlowParticles;
    Ref<BGSprite> street = parts.phillyStreet;
    if (!gradient || !black || !window || !specks || !street) return;
    const Array<int>& lights = parts.phillyLightsColors;
    int colours = lights ? lights->length() : 0;
    std::initializer_list<Character*> singers{game.singers.boyfriend.get(), game.singers.gf.get(),
                                              game.singers.dad.get()};
    auto zoomStep = [this] {
        if (!ClientPrefs::camZooms) return;
        FlxG::camera->set_zoom(FlxG::camera->zoom + 0.5);
        if (game.cams.camHUD) game.cams.camHUD->set_zoom(game.cams.camHUD->zoom + 0.1);
    };
    switch (mode) {
    case 0:
        if (!gradient->visible) break;
        flash();
        zoomStep();
        black->set_visible(false);
        window->set_visible(false);
        gradient->set_visible(false);
        specks->visible = false;
        // Clears the light, so the next draw in mode 1 excludes none of the colours.
        parts.curLightEvent = -1;
        for (Character* c : singers)
            if (c) c->set_color(FlxColor::WHITE);
        street->set_color(FlxColor::WHITE);
        break;
    case 1: {
        if (colours == 0) break;
        parts.curLightEvent = FlxG::random->int_(0, colours - 1, newArray<int>({parts.curLightEvent}));
        FlxColor colour(static_cast<uint32_t>(lights->at(parts.curLightEvent)));
        if (!gradient->visible) {
            flash();
            zoomStep();
            black->set_visible(true);
            black->set_alpha(1);
            window->set_visible(true);
            gradient->set_visible(true);
            specks->visible = true;
        } else if (ClientPrefs::flashing) {
            FlxG::camera->flash(colour.withAlpha(64), 0.5, {}, true);
        }
        FlxColor singer = colour.withSaturation(colour.saturation() * (ClientPrefs::flashing ? 0.75 : 0.5));
        for (Character* c : singers)
            if (c) c->set_color(singer);
        specks->forEachAlive([colour](const Ref<FlxBasic>& b) {
            if (auto* p = dynamic_cast<FlxSprite*>(b.get())) p->set_color(colour);
        });
        gradient->set_color(colour);
        window->set_color(colour);
        street->set_color(colour.withBrightness(colour.brightness() * 0.5));
        break;
    }
    case 2: {
        if (!ClientPrefs::lowQuality) {
            int n = FlxG::random->int_(8, 12);
            double w = 2000.0 / n;
            int light = parts.curLightEvent;
            // With no light chosen the index is -1, and the range check gives colour 0 instead of
            // reading outside the array.
            FlxColor colour(light >= 0 && light < colours ? static_cast<uint32_t>(lights->at(light)) : 0u);
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < n; ++i) {
                    // Spreads three rows of n specks over 2000 pixels from -400. With n = 10 the
                    // spacing is 200 and each speck strays up to 40 either way, so neighbours keep
                    // their order.
                    double x = i * w - 400 + FlxG::random->float_(-w / 5, w / 5);
                    double y = gradient->originalY + 200 + FlxG::random->float_(0, 125) + 40 * j;
                    specks->add(make<PhillyGlowParticle>(x, y, static_cast<int>(colour.value)));
                }
        }
        gradient->bop();
        break;
    }
    default: break;
    }
}
