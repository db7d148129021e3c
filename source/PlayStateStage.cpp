// The built-in stages: their scenery, what moves on every frame and on every
// beat (dancers, crowds, the train and window lights, the passing car, the
// limousine kill, the ghouls, the rolling tank, lightning), and the two story
// intros drawn with the stage (thunder, lights).
#include "PlayState.h"

#include "Achievements.h"
#include "ClientPrefs.h"
#include "Conductor.h"
#include "CoolUtil.h"
#include "GameOverSubstate.h"
#include "Paths.h"
#include "PlayStateHelpers.h"

#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/misc/VarTween.h"
#include "flixel/util/FlxSave.h"

#include <algorithm>
#include <cmath>
#include <vector>

using playstate::record;

namespace {

using Names = std::initializer_list<std::string>;

// A still picture. The last two numbers are scroll factors: 1 moves with the world, smaller values
// lag behind the camera and look farther away.
Ref<BGSprite> piece(const char* image, double x, double y, double sx = 1, double sy = 1) {
    return make<BGSprite>(Dynamic(image), x, y, sx, sy);
}

Ref<BGSprite> animated(const std::string& image, double x, double y, double sx, double sy, Names prefixes,
                       bool loop = false) {
    return make<BGSprite>(Dynamic(image), x, y, sx, sy, newArray<std::string>(prefixes), loop);
}

// Width times k (truncated), height in proportion, hitbox to match.
template <class S>
const Ref<S>& widthTimes(const Ref<S>& s, double k) {
    // The factor applies to the current width, not to that of the image file, so a second call
    // compounds the first. A sprite 1001 wide with k = 0.85 becomes 850. The result is the very
    // reference passed in, so when the argument is a temporary it must be used or copied within
    // the same statement.
    s->setGraphicSize(static_cast<int>(s->width * k));
    s->updateHitbox();
    return s;
}

template <class S>
const Ref<S>& pixelArt(const Ref<S>& s) {
    s->antialiasing = false;
    return s;
}

// Members of a group that are alive now; the stage steps below may remove
// members while walking, so each living one is visited once.
template <class T>
std::vector<Ref<T>> livingMembers(const Ref<FlxTypedGroup<T>>& group) {
    // The vector holds its own references, so the group's array can shrink during the caller's
    // loop without upsetting the iteration or freeing a sprite still to be visited. A null group
    // gives an empty list, which lets callers skip their own check.
    std::vector<Ref<T>> out;
    if (!group) return out;
    for (const Ref<FlxBasic>& b : group->members->items)
        if (b && b->alive && b->exists) out.emplace_back(static_cast<T*>(b.get()));
    return out;
}

// Passing true to remove closes the gap in the array instead of leaving a null slot. Destroying
// comes last, once the group can no longer update or draw the member. The caller must hold its own
// reference, as the vector from livingMembers does, because the group gives up its one here.
template <class T>
void dropMember(const Ref<FlxTypedGroup<T>>& group, const Ref<T>& member) {
    member->kill();
    group->remove(member, true);
    member->destroy();
}

// A sprite with no animation, or with none playing, counts as not finished, so the cleanup in
// stageUpdate leaves it alone.
bool animDone(const FlxSprite& s) { return s.animation && s.animation->curAnim && s.animation->curAnim->finished; }

}  // namespace

// ---- scenery

void PlayState::buildStage() {
    // Within each builder the order of the add calls is the drawing order, back to front, so
    // moving a call changes what covers what. A stage name that matches nothing here adds no
    // scenery.
    if (curStage == "stage")
        buildStageStage();
    else if (curStage == "spooky")
        buildSpookyStage();
    else if (curStage == "philly")
        buildPhillyStage();
    else if (curStage == "limo")
        buildLimoStage();
    else if (curStage == "mall")
        buildMallStage();
    else if (curStage == "mallEvil")
        buildMallEvilStage();
    else if (curStage == "school")
        buildSchoolStage();
    else if (curStage == "schoolEvil")
        buildSchoolEvilStage();
    else if (curStage == "tank")
        buildTankStage();
    else if (curStage == "stageGrumb")
        buildGrumbStage();
    else if (curStage == "stageWho")
        add(piece("stages/stageWho/who", -600, -200));
}

void PlayState::buildStageStage() {
    add(piece("stageback", -600, -200, 0.9, 0.9));
    add(widthTimes(piece("stagefront", -650, 600, 0.9, 0.9), 1.1));
    if (!ClientPrefs::lowQuality) {
        add(widthTimes(piece("stage_light", -125, -100, 0.9, 0.9), 1.1));
        Ref<BGSprite> right = widthTimes(piece("stage_light", 1225, -100, 0.9, 0.9), 1.1);
        // The right lamp is the left one's image mirrored.
        right->set_flipX(true);
        add(right);
        add(widthTimes(piece("stagecurtains", -500, -300, 1.3, 1.3), 0.9));
    }
    // Made at either quality setting, but not added to the state here.
    dadbattleSmokes = make<FlxSpriteGroup>();
}

void PlayState::buildSpookyStage() {
    // The low-quality picture is a still without a strike animation, which is why
    // lightningStrikeShit plays one only at full quality.
    if (ClientPrefs::lowQuality)
        halloweenBG = piece("halloween_bg_low", -200, -100);
    else
        halloweenBG = animated("halloween_bg", -200, -100, 1, 1, {"halloweem bg0", "halloweem bg lightning strike"});
    add(halloweenBG);

    // The flash cover: fixed to the screen by its zero scroll factors, twice the screen's size,
    // and blended additively so it brightens what lies under it. It stays at alpha 0 until
    // lightningStrikeShit raises it.
    halloweenWhite = make<BGSprite>(Dynamic(), -800, -400, 0, 0);
    halloweenWhite->makeGraphic(FlxG::width * 2, FlxG::height * 2, FlxColor::WHITE);
    halloweenWhite->set_alpha(0);
    halloweenWhite->set_blend(BlendMode::ADD);

    precacheList->set("thunder_1", "sound");
    precacheList->set("thunder_2", "sound");
}

void PlayState::buildPhillyStage() {
    if (!ClientPrefs::lowQuality) add(piece("philly/sky", -100, 0, 0.1, 0.1));
    Ref<BGSprite> city = widthTimes(piece("philly/city", -10, 0, 0.3, 0.3), 0.85);
    add(city);

    // Colours are ARGB with full alpha, too large for a signed int as written, hence the casts;
    // phillyBeat casts each one back to unsigned before use.
    phillyLightsColors = newArray<int>({static_cast<int>(0xFF31A2FDu), static_cast<int>(0xFF31FD8Cu),
                                        static_cast<int>(0xFFFB33F5u), static_cast<int>(0xFFFD4531u),
                                        static_cast<int>(0xFFFBA633u)});
    // Takes the city's position, scroll and scale so that the lit windows stay exactly over the
    // buildings. It starts at alpha 0; phillyBeat lights it and stageUpdate fades it.
    phillyWindow = widthTimes(make<BGSprite>(Dynamic("philly/window"), city->x, city->y, 0.3, 0.3), 0.85);
    add(phillyWindow);
    phillyWindow->set_alpha(0);

    if (!ClientPrefs::lowQuality) add(piece("philly/behindTrain", -40, 50));
    // Waits beyond the right edge. The street is added afterwards, so the train passes behind it.
    phillyTrain = piece("philly/train", 2000, 360);
    add(phillyTrain);

    // The playing position of this sound also serves as the clock that tells updateTrainPos when
    // the train may appear.
    trainSound = make<FlxSound>();
    trainSound->loadEmbedded(Dynamic(Paths::sound("train_passes")));
    if (FlxG::sound) FlxG::sound->list->add(trainSound);

    phillyStreet = piece("philly/street", -40, 50);
    add(phillyStreet);
}

void PlayState::buildLimoStage() {
    add(piece("limo/limoSunset", -120, -50, 0.1, 0.1));
    // The pole, lamp, corpses, dancers and gore group exist only at full quality. At low quality
    // their fields are not filled here, so code that uses them has to check the setting or test
    // for null.
    if (!ClientPrefs::lowQuality) {
        limoMetalPole = piece("gore/metalPole", -500, 220, 0.4, 0.4);
        add(limoMetalPole);
        bgLimo = animated("limo/bgLimo", -150, 480, 0.4, 0.4, {"background limo pink"}, true);
        add(bgLimo);
        limoCorpse = animated("gore/noooooo", -500, limoMetalPole->y - 130, 0.4, 0.4, {"Henchmen on rail"}, true);
        add(limoCorpse);
        limoCorpseTwo = animated("gore/noooooo", -500, limoMetalPole->y, 0.4, 0.4, {"henchmen death"}, true);
        add(limoCorpseTwo);

        grpLimoDancers = make<FlxTypedGroup<BackgroundDancer>>();
        add(grpLimoDancers);
        // Dancers stand 370 apart from x = 130: 130, 500, 870, 1240 and 1610. limoKillStep and
        // stageUpdate repeat these numbers, so a change in spacing has to be made in all three
        // places.
        for (int i = 0; i < 5; ++i) {
            auto dancer = make<BackgroundDancer>(130 + 370 * i, bgLimo->y - 400);
            dancer->scrollFactor->set(0.4, 0.4);
            grpLimoDancers->add(dancer);
        }

        limoLight = piece("gore/coldHeartKiller", limoMetalPole->x - 180, limoMetalPole->y - 80, 0.4, 0.4);
        add(limoLight);

        grpLimoParticles = make<FlxTypedGroup<BGSprite>>();
        add(grpLimoParticles);
        // A nearly transparent splash that puts the image to use before the first kill. It does
        // not loop, so stageUpdate drops it like other gore once its animation has finished.
        Ref<BGSprite> blood = animated("gore/stupidBlood", -400, -400, 0.4, 0.4, {"blood"});
        blood->set_alpha(0.01);
        grpLimoParticles->add(blood);

        // Has to follow the creation of the pole, lamp and corpses, since it hides and parks just
        // those that already exist.
        resetLimoKill();
        precacheList->set("dancerdeath", "sound");
    }
    // The passing car drives behind the singers, in front of the rest of the scenery.
    fastCar = piece("limo/fastCarLol", -300, 160);
    // Flixel does not update an inactive object, so without this the velocity set in fastCarDrive
    // would not move the car.
    fastCar->active = true;
    add(fastCar);
    // Created but not added here, unlike the scenery above.
    limo = animated("limo/limoDrive", -120, 550, 1, 1, {"Limo stage"}, true);
    limoKillingState = 0;
}

void PlayState::buildMallStage() {
    add(widthTimes(piece("christmas/bgWalls", -1000, -500, 0.2, 0.2), 0.8));
    if (!ClientPrefs::lowQuality) {
        upperBoppers = widthTimes(animated("christmas/upperBop", -240, -90, 0.33, 0.33, {"Upper Crowd Bob"}), 0.85);
        add(upperBoppers);
        add(widthTimes(piece("christmas/bgEscalator", -1100, -600, 0.3, 0.3), 0.9));
    }
    add(piece("christmas/christmasTree", 370, -250, 0.4, 0.4));
    bottomBoppers = animated("christmas/bottomBop", -300, 140, 0.9, 0.9, {"Bottom Level Boppers Idle"});
    // An extra one-shot animation beside the idle one. While heyTimer runs, stageBeatHit leaves
    // this crowd alone so that the beat does not cut the cheer short.
    bottomBoppers->animation->addByPrefix("hey", "Bottom Level Boppers HEY", 24, false);
    // A factor of 1 keeps the size and just refreshes the hitbox.
    add(widthTimes(bottomBoppers, 1));
    add(piece("christmas/fgSnow", -600, 700));
    santa = animated("christmas/santa", -840, 150, 1, 1, {"santa idle in fear"});
    add(santa);
    precacheList->set("Lights_Shut_off", "sound");
}

void PlayState::buildMallEvilStage() {
    add(widthTimes(piece("christmas/evilBG", -400, -500, 0.2, 0.2), 0.8));
    add(piece("christmas/evilTree", 300, -300, 0.2, 0.2));
    add(piece("christmas/evilSnow", -200, 700));
}

// These are static fields, so the pixel settings outlast this play state until something assigns
// them again.
void PlayState::pixelDeathScreen() {
    GameOverSubstate::deathSoundName = "snj_loss_sfx-pixel";
    GameOverSubstate::loopSoundName = "gameOver-pixel";
    GameOverSubstate::endSoundName = "gameOverEnd-pixel";
    GameOverSubstate::characterName = "bf-pixel-dead";
}

void PlayState::buildSchoolStage() {
    pixelDeathScreen();
    Ref<BGSprite> sky = pixelArt(piece("weeb/weebSky", 0, 0, 0.1, 0.1));
    add(sky);
    Ref<BGSprite> school = pixelArt(piece("weeb/weebSchool", -200, 0, 0.6, 0.9));
    add(school);
    Ref<BGSprite> street = pixelArt(piece("weeb/weebStreet", -200, 0, 0.95, 0.95));
    add(street);
    // Measured before the sky is enlarged below; taken later it would be multiplied twice. If the
    // sky image were 300 wide, the layers would become 1800, the back trees 1440 and the front
    // trees 2520.
    int treeWidth = static_cast<int>(sky->width * 6);

    if (!ClientPrefs::lowQuality) {
        Ref<BGSprite> front = pixelArt(piece("weeb/weebTreesBack", -30, 130, 0.9, 0.9));
        front->setGraphicSize(static_cast<int>(treeWidth * 0.8));
        front->updateHitbox();
        add(front);
    }

    auto trees = make<FlxSprite>(-580, -800);
    if (Ref<FlxAtlasFrames> f = Paths::getPackerAtlas("weeb/weebTrees")) trees->set_frames(f);
    trees->animation->add("treeLoop", CoolUtil::numberArray(19), 12);
    trees->animation->play("treeLoop");
    trees->scrollFactor->set(0.85, 0.85);
    pixelArt(trees);
    add(trees);

    if (!ClientPrefs::lowQuality) {
        Ref<BGSprite> petals = pixelArt(animated("weeb/petals", -200, -40, 0.85, 0.85, {"PETALS ALL"}, true));
        petals->setGraphicSize(treeWidth);
        petals->updateHitbox();
        add(petals);
    }

    for (FlxSprite* s : std::initializer_list<FlxSprite*>{sky.get(), school.get(), street.get()})
        s->setGraphicSize(treeWidth);
    trees->setGraphicSize(static_cast<int>(treeWidth * 1.4));
    // The hitboxes are refreshed only after the sizes are final, because updateHitbox derives
    // width, height and offset from the current scale.
    for (FlxSprite* s : std::initializer_list<FlxSprite*>{sky.get(), school.get(), street.get(), trees.get()})
        s->updateHitbox();

    if (!ClientPrefs::lowQuality) {
        bgGirls = make<BackgroundGirls>(-100, 190);
        bgGirls->scrollFactor->set(0.9, 0.9);
        bgGirls->setGraphicSize(static_cast<int>(bgGirls->width * daPixelZoom));
        bgGirls->updateHitbox();
        add(bgGirls);
    }
}

void PlayState::buildSchoolEvilStage() {
    pixelDeathScreen();
    Ref<BGSprite> school = ClientPrefs::lowQuality
                               ? piece("weeb/animatedEvilSchool_low", 400, 200, 0.8, 0.9)
                               : animated("weeb/animatedEvilSchool", 400, 200, 0.8, 0.9, {"background 2"}, true);
    // The scale is set directly and the hitbox is left as it was, so the picture grows around its
    // centre. A call to updateHitbox here would shift it on screen.
    school->scale->set(6, 6);
    add(pixelArt(school));
    if (!ClientPrefs::lowQuality) {
        bgGhouls = animated("weeb/bgGhouls", -100, 190, 0.9, 0.9, {"BG freaks glitch instance"});
        bgGhouls->setGraphicSize(static_cast<int>(bgGhouls->width * daPixelZoom));
        bgGhouls->updateHitbox();
        // Hidden at first, and hidden again by stageUpdate whenever their animation has run out.
        bgGhouls->set_visible(false);
        add(pixelArt(bgGhouls));
    }
}

void PlayState::buildTankStage() {
    add(piece("tankSky", -400, -400, 0, 0));
    if (!ClientPrefs::lowQuality) {
        // Each visit starts the clouds at another spot and gives them a drift of 5 to 15 pixels a
        // second, for which the sprite must be active.
        int x = FlxG::random->int_(-700, -100);
        int y = FlxG::random->int_(-20, 20);
        Ref<BGSprite> drift = piece("tankClouds", x, y, 0.1, 0.1);
        drift->active = true;
        drift->velocity->x = FlxG::random->float_(5, 15);
        add(drift);
        add(widthTimes(piece("tankMountains", -300, -20, 0.2, 0.2), 1.2));
        add(widthTimes(piece("tankBuildings", -200, 0, 0.3, 0.3), 1.1));
    }
    add(widthTimes(piece("tankRuins", -200, 0, 0.35, 0.35), 1.1));
    if (!ClientPrefs::lowQuality) {
        add(animated("smokeLeft", -200, -100, 0.4, 0.4, {"SmokeBlurLeft"}, true));
        add(animated("smokeRight", 1100, -100, 0.4, 0.4, {"SmokeRight"}, true));
        tankWatchtower = animated("tankWatchtower", 100, 50, 0.5, 0.5, {"watchtower gradient color"});
        add(tankWatchtower);
    }
    tankGround = animated("tankRolling", 300, 300, 0.5, 0.5, {"BG tank w lighting"}, true);
    add(tankGround);
    tankmanRun = make<FlxTypedGroup<TankmenBG>>();
    add(tankmanRun);
    add(widthTimes(piece("tankGround", -420, -150), 1.15));
    // Puts the tank on its arc right away instead of leaving it at 300, 300 until the first
    // update. During a cutscene the call has no effect.
    moveTank();

    foregroundSprites = make<FlxTypedGroup<BGSprite>>();
    struct Front {
        const char* image;
        double x, y, sx, sy;
        const char* prefix;
        bool decorative;
    };
    // Array order is drawing order, so tank3 comes out on top. At low quality the decorative
    // entries are left out, which leaves tank0, tank2 and tank5. The group itself is not added to
    // the state here.
    static const Front fronts[] = {
        {"tank0", -500, 650, 1.7, 1.5, "fg", false},         {"tank1", -300, 750, 2, 0.2, "fg", true},
        {"tank2", 450, 940, 1.5, 1.5, "foreground", false}, {"tank4", 1300, 900, 1.5, 1.5, "fg", true},
        {"tank5", 1620, 700, 1.5, 1.5, "fg", false},        {"tank3", 1300, 1200, 3.5, 2.5, "fg", true},
    };
    for (const Front& f : fronts)
        if (!f.decorative || !ClientPrefs::lowQuality)
            foregroundSprites->add(animated(f.image, f.x, f.y, f.sx, f.sy, {f.prefix}));
}

void PlayState::buildGrumbStage() {
    // Builds one layer at y = 0, enlarged 1.5 times, with its own horizontal scroll factor. The
    // hitbox update after scaling keeps the top left corner at the given position.
    auto layer = [](const char* image, double x, double sx) {
        Ref<BGSprite> s = make<BGSprite>(Dynamic(std::string("stages/stageGrumb/") + image), x, 0, sx, 1);
        s->antialiasing = ClientPrefs::globalAntialiasing;
        s->scale->set(1.5, 1.5);
        s->updateHitbox();
        return s;
    };
    sky = layer("sky", 130, 1.25);
    clouds = layer("clouds", 103, 1.2);
    cityLeft = layer("cityLeft", 83, 1.15);
    cityRight = layer("cityRight", 48, 1.15);
    shrubbery = layer("shrubbery", 53, 1.1);
    park = layer("park", 0, 1);
    chair = layer("chair", 0, 1);
    for (const Ref<BGSprite>& s : {sky, clouds, cityLeft, cityRight, shrubbery, park, chair}) add(s);
    // Kept out of the loop above, so it is created here but not added with the other layers.
    frontShrubbery = layer("frontShrubbery", -51, 0.9);
}

// ---- every frame

void PlayState::stageUpdate(double elapsed) {
    if (curStage == "limo") {
        // Nothing on this stage needs a step at low quality, because the objects of the kill
        // sequence were not built.
        if (ClientPrefs::lowQuality) return;
        for (const Ref<BGSprite>& gore : livingMembers(grpLimoParticles))
            if (animDone(*gore)) dropMember(grpLimoParticles, gore);
        limoKillStep(elapsed);
        // While the limousine returns (states 3 and 4) the dancers ride along, 280 + 370 * i to
        // the right of it. With the limousine at rest at -150 this gives 130, 500, 870 and so on,
        // the places from buildLimoStage. The index also counts slots that hold no dancer, so the
        // spacing does not slip.
        if (limoKillingState >= 3 && grpLimoDancers && bgLimo) {
            int i = 0;
            for (const Ref<FlxBasic>& b : grpLimoDancers->members->items) {
                if (auto* dancer = dynamic_cast<BackgroundDancer*>(b.get())) dancer->x = 370 * i + bgLimo->x + 280;
                ++i;
            }
        }
    } else if (curStage == "mall") {
        // Counts the cheer down. When it runs out the crowd is forced back to its idle dance, and
        // the timer is set to exactly 0 so that stageBeatHit takes over again.
        if (heyTimer > 0) {
            heyTimer -= elapsed;
            if (heyTimer <= 0) {
                if (bottomBoppers) bottomBoppers->dance(true);
                heyTimer = 0;
            }
        }
    } else if (curStage == "philly") {
        if (trainMoving) {
            trainFrameTiming += elapsed;
            // Moves the train in jerky steps, at most 24 a second. The surplus time is thrown
            // away: at 60 frames a second two frames (0.033) are too few, so a step falls on every
            // third frame, 20 a second.
            if (trainFrameTiming >= 1.0 / 24.0) {
                updateTrainPos();
                trainFrameTiming = 0;
            }
        }
        // The fade depends on the song's tempo: with a crochet of 500 ms the windows lose 0.75
        // alpha a second, so slower songs fade faster.
        if (phillyWindow) phillyWindow->set_alpha(phillyWindow->alpha - Conductor::crochet / 1000 * FlxG::elapsed * 1.5);
        if (phillyGlowParticles) {
            std::vector<Ref<PhillyGlowParticle>> specks = livingMembers(phillyGlowParticles);
            // Walks backwards through a copy of the list, so removing a faded speck does not
            // disturb those still to be checked.
            for (auto it = specks.rbegin(); it != specks.rend(); ++it)
                if ((*it)->alpha <= 0) dropMember(phillyGlowParticles, *it);
        }
    } else if (curStage == "schoolEvil") {
        if (!ClientPrefs::lowQuality && bgGhouls && animDone(*bgGhouls)) bgGhouls->set_visible(false);
    } else if (curStage == "tank") {
        moveTank(elapsed);
    }
}

// Pole sweep (1), limousine leaving (2), coming back (3) and settling (4).
void PlayState::limoKillStep(double elapsed) {
    if (!limoMetalPole || !limoLight || !limoCorpse || !limoCorpseTwo || !bgLimo || !grpLimoDancers) return;
    int W = FlxG::width;
    switch (limoKillingState) {
    case 1: {
        // The pole leads the sweep at 5000 pixels a second. The lamp and both corpses are placed
        // relative to it each frame, so only the pole's x needs to be set to start a run.
        limoMetalPole->x += 5000 * elapsed;
        limoLight->x = limoMetalPole->x - 180;
        limoCorpse->x = limoLight->x - 50;
        limoCorpseTwo->x = limoLight->x + 35;
        Array<Ref<FlxBasic>> dancers = grpLimoDancers->members;
        for (int i = 0; i < dancers->length(); ++i) {
            auto* dancer = dynamic_cast<BackgroundDancer*>(dancers->at(i).get());
            // A dancer is hit when the lamp passes its starting place, 370 * i + 130. Each one hit
            // is moved two screen widths to the right, beyond the 1.5 width limit, and so is not
            // hit again. With a width of 1280, dancer 0 goes from 130 to 2690, past the limit of
            // 1920, while the last one at 1610 still lies under it.
            if (!dancer || dancer->x >= W * 1.5 || limoLight->x <= 370 * i + 130) continue;
            if (i == 0 || i == 3) {
                if (i == 0) FlxG::sound->play(Dynamic(Paths::sound("dancerdeath")), 0.5);
                // Dancer 3 uses the second set of animations: "hench leg spin 2 PINK" instead of
                // "hench leg spin PINK". The single spaces around the infix are part of the name.
                std::string infix = i == 3 ? " 2 " : " ";
                spawnGore("gore/noooooo", dancer->x + 200, dancer->y, "hench leg spin" + infix + "PINK");
                spawnGore("gore/noooooo", dancer->x + 160, dancer->y + 200, "hench arm spin" + infix + "PINK");
                spawnGore("gore/noooooo", dancer->x, dancer->y + 50, "hench head spin" + infix + "PINK");
                Ref<BGSprite> blood = spawnGore("gore/stupidBlood", dancer->x - 110, dancer->y + 20, "blood");
                blood->set_flipX(true);
                blood->set_angle(-57.5);
            } else if (i == 1) {
                // Dancers 1 and 2 leave no flying parts; instead a corpse carried along with the
                // pole becomes visible. Dancer 4 is merely moved away.
                limoCorpse->set_visible(true);
            } else if (i == 2) {
                limoCorpseTwo->set_visible(true);
            }
            dancer->x += W * 2;
        }
        // By the time the pole is two widths out, the lamp 180 behind it has passed every dancer.
        // The props must be parked before the next state, since only state 1 moves them.
        if (limoMetalPole->x > W * 2) {
            resetLimoKill();
            limoSpeed = 800;
            limoKillingState = 2;
        }
        break;
    }
    case 2:
        // A positive speed means leftwards. From 800 it drops by 4000 a second, so the limousine
        // first rolls back about 80 pixels in 0.2 seconds, then turns and speeds off to the right.
        limoSpeed -= 4000 * elapsed;
        bgLimo->x -= limoSpeed * elapsed;
        if (bgLimo->x > W * 1.5) {
            limoSpeed = 3000;
            limoKillingState = 3;
        }
        break;
    case 3:
        // Comes back in from the right at 3000, slowing to no less than 1000, and runs past its
        // resting place of -150 as far as -275 before state 4 takes over.
        limoSpeed = std::max(1000.0, limoSpeed - 2000 * elapsed);
        bgLimo->x -= limoSpeed * elapsed;
        if (bgLimo->x < -275) {
            limoKillingState = 4;
            limoSpeed = 800;
        }
        break;
    case 4:
        // Closes a share of the remaining gap each frame: at 60 frames a second 15 percent, so a
        // gap of 125 shrinks by about 19 in the first frame. The clamp stops a long frame from
        // overshooting. Such easing does not land exactly, hence the snap once x rounds to -150;
        // state 0 then permits the next kill.
        bgLimo->x += (-150 - bgLimo->x) * std::clamp(elapsed * 9, 0.0, 1.0);
        if (std::floor(bgLimo->x + 0.5) == -150) {
            bgLimo->x = -150;
            limoKillingState = 0;
        }
        break;
    default: break;
    }
}

// The animation does not loop, so it finishes and stageUpdate can remove the piece. The gore group
// must exist, which holds only at full quality. The caller gets the sprite back to adjust it
// further.
Ref<BGSprite> PlayState::spawnGore(const char* image, double x, double y, const std::string& anim) {
    Ref<BGSprite> gore = animated(image, x, y, 0.4, 0.4, {anim});
    grpLimoParticles->add(gore);
    return gore;
}

// ---- every beat

void PlayState::stageBeatHit() {
    bool full = !ClientPrefs::lowQuality;
    if (curStage == "tank") {
        if (full && tankWatchtower) tankWatchtower->dance();
        for (const Ref<BGSprite>& s : livingMembers(foregroundSprites)) s->dance();
    } else if (curStage == "school") {
        if (full && bgGirls) bgGirls->dance();
    } else if (curStage == "mall") {
        if (full && upperBoppers) upperBoppers->dance(true);
        // Skipped during a cheer; the upper crowd and santa dance on regardless.
        if (heyTimer <= 0 && bottomBoppers) bottomBoppers->dance(true);
        if (santa) santa->dance(true);
    } else if (curStage == "limo") {
        if (full)
            for (const Ref<BackgroundDancer>& d : livingMembers(grpLimoDancers)) d->dance();
        // One chance in ten per beat, and only while the car is parked; resetFastCar makes it
        // available again.
        if (FlxG::random->bool_(10) && fastCarCanDrive) fastCarDrive();
    } else if (curStage == "philly") {
        phillyBeat();
    }
    // The strict comparison keeps strikes apart: after one on beat 40 with an offset of 12, the
    // earliest next one is on beat 53.
    if (curStage == "spooky" && FlxG::random->bool_(10) && curBeat > lightningStrikeBeat + lightningOffset)
        lightningStrikeShit();
}

// The mall crowds keep time with the countdown.
void PlayState::stageCountdownTick() {
    if (curStage != "mall") return;
    if (!ClientPrefs::lowQuality && upperBoppers) upperBoppers->dance(true);
    if (bottomBoppers) bottomBoppers->dance(true);
    if (santa) santa->dance(true);
}

// The tank's props start moving with the music.
void PlayState::stageSongStart() {
    if (curStage != "tank") return;
    if (!ClientPrefs::lowQuality && tankWatchtower) tankWatchtower->dance();
    for (const Ref<BGSprite>& s : livingMembers(foregroundSprites)) s->dance();
}

void PlayState::phillyBeat() {
    // Beats count only while no train is running. A start sets the counter to between -4 and 0,
    // and more than 8 is needed, so 9 to 13 beats must pass after a train has gone before another
    // can come. Even then it takes the fifth beat of a group of eight and a 30 percent draw.
    if (!trainMoving) trainCooldown += 1;
    int colours = phillyLightsColors ? phillyLightsColors->length() : 0;
    if (curBeat % 4 == 0 && colours > 0 && phillyWindow) {
        // The current colour is excluded from the draw, so every change is visible.
        curLight = FlxG::random->int_(0, colours - 1, newArray<int>({curLight}));
        phillyWindow->set_color(FlxColor(static_cast<uint32_t>(phillyLightsColors->at(curLight))));
        phillyWindow->set_alpha(1);
    }
    if (curBeat % 8 == 4 && FlxG::random->bool_(30) && !trainMoving && trainCooldown > 8) {
        trainCooldown = FlxG::random->int_(-4, 0);
        trainStart();
    }
}

// ---- the passing car

void PlayState::fastCarDrive() {
    if (!fastCar) return;
    FlxG::sound->play(Dynamic(Paths::soundRandom("carPass", 0, 1)), 0.7);
    // The speed is per frame; a frame of no time counts as one at the update rate.
    double frame = FlxG::elapsed > 0 ? FlxG::elapsed : 1.0 / std::max(1, FlxG::updateFramerate);
    fastCar->velocity->x = (FlxG::random->int_(170, 220) / frame) * 3;
    // Blocks another start until resetFastCar runs two seconds later.
    fastCarCanDrive = false;
    Ref<PlayState> self(this);
    carTimer = make<FlxTimer>();
    carTimer->start(2, [self](const Ref<FlxTimer>&) {
        // The captured reference keeps the object's memory alive, but the state may already have
        // been torn down when the timer fires, so its members must not be touched then.
        if (self->destroyed_) return;
        self->resetFastCar();
        // The timer's callback holds the play state and the play state holds the timer; letting go
        // here breaks that circle.
        self->carTimer = nullptr;
    });
}

void PlayState::resetFastCar() {
    if (!fastCar) return;
    // Parked far to the left, since the car drives to the right, at a new random height for the
    // next pass.
    fastCar->x = -12600;
    fastCar->y = FlxG::random->int_(140, 250);
    fastCar->velocity->x = 0;
    fastCarCanDrive = true;
}

// ---- the train

void PlayState::trainStart() {
    // Only the sound starts now. The flag lets stageUpdate call updateTrainPos, which keeps the
    // train waiting until the sound is far enough along.
    trainMoving = true;
    if (trainSound && !trainSound->get_playing()) trainSound->play(true);
}

void PlayState::updateTrainPos() {
    // The train enters 4.7 seconds into its sound. startedMoving then stays set until trainReset,
    // so the train keeps going even when the sound has ended.
    if (trainSound && trainSound->get_time() >= 4700) {
        startedMoving = true;
        if (gf) {
            gf->playAnim("hairBlow");
            gf->specialAnim = true;
        }
    }
    if (!startedMoving || !phillyTrain) return;
    phillyTrain->x -= 400;
    // One sprite stands in for a long train: past -2000 it jumps back to -1150 and one car is
    // counted off. Three steps of 400 lead from -1150 to -2350 and the next jump. When the count
    // reaches 0 the jumps stop and the train runs out beyond -4000, where trainReset ends it.
    if (phillyTrain->x < -2000 && !trainFinishing) {
        phillyTrain->x = -1150;
        trainCars -= 1;
        if (trainCars <= 0) trainFinishing = true;
    }
    if (phillyTrain->x < -4000 && trainFinishing) trainReset();
}

void PlayState::trainReset() {
    if (gf) {
        gf->danced = false;
        gf->playAnim("hairFall");
        gf->specialAnim = true;
    }
    // Back beyond the right edge, with the car count and flags restored, so that the next
    // trainStart begins from the same conditions.
    if (phillyTrain) phillyTrain->x = FlxG::width + 200;
    trainMoving = false;
    trainCars = 8;
    trainFinishing = false;
    startedMoving = false;
}

// ---- the limousine kill

void PlayState::killHenchmen() {
    // A state of 1 or more means a sequence is still running. Returning then keeps a second call
    // from restarting it and from counting the same kill twice.
    if (ClientPrefs::lowQuality || !ClientPrefs::violence || curStage != "limo" || limoKillingState >= 1) return;
    if (!limoMetalPole || !limoLight || !limoCorpse || !limoCorpseTwo) return;
    // Just the pole gets a starting place; limoKillStep puts the lamp and corpses next to it. The
    // corpses stay hidden until the lamp reaches dancers 1 and 2.
    limoMetalPole->x = -400;
    limoMetalPole->set_visible(true);
    limoLight->set_visible(true);
    limoCorpse->set_visible(false);
    limoCorpseTwo->set_visible(false);
    limoKillingState = 1;

    Achievements::henchmenDeath += 1;
    if (FlxG::save && FlxG::save->data.isObject()) FlxG::save->data.set("henchmenDeath", Achievements::henchmenDeath);
    std::string got = checkForAchievement(newArray<std::string>({"roadkill_enthusiast"}));
    // The count is written to disk here only when no achievement was earned; otherwise
    // startAchievement is called instead.
    if (!got.empty())
        startAchievement(got);
    else if (FlxG::save && !FlxG::save->flush())
        TRACE("Could not save the henchmen count");
}

void PlayState::resetLimoKill() {
    if (curStage != "limo") return;
    // Runs both while the stage is being built and at the end of each sweep, and passes over
    // pieces that do not exist.
    for (BGSprite* s : {limoMetalPole.get(), limoLight.get(), limoCorpse.get(), limoCorpseTwo.get()}) {
        if (!s) continue;
        s->x = -500;
        s->set_visible(false);
    }
}

// ---- lightning

void PlayState::lightningStrikeShit() {
    FlxG::sound->play(Dynamic(Paths::soundRandom("thunder_", 1, 2)));
    if (!ClientPrefs::lowQuality && halloweenBG) halloweenBG->animation->play("halloweem bg lightning strike");
    lightningStrikeBeat = curBeat;
    // Read by stageBeatHit: the next strike must wait until more than this many beats have gone
    // by.
    lightningOffset = FlxG::random->int_(8, 24);

    // Not every character has a scared animation, so the offsets are checked before playing it.
    if (boyfriend && boyfriend->animOffsets && boyfriend->animOffsets->exists("scared")) boyfriend->playAnim("scared", true);
    if (gf && gf->animOffsets && gf->animOffsets->exists("scared")) gf->playAnim("scared", true);

    if (ClientPrefs::camZooms) {
        FlxG::camera->set_zoom(FlxG::camera->zoom + 0.015);
        if (camHUD) camHUD->set_zoom(camHUD->zoom + 0.03);
        // With camZooming off the kick is undone here by tweens of half a second; with it on, no
        // return is started, so two zoom changes do not compete.
        if (!camZooming) {
            FlxTween::tween(Dynamic(FlxG::camera), record({{"zoom", defaultCamZoom}}), 0.5);
            if (camHUD) FlxTween::tween(Dynamic(camHUD), record({{"zoom", 1}}), 0.5);
        }
    }
    // The flash jumps to 0.4, climbs to 0.5 within 0.075 seconds, holds, and fades from 0.15 to
    // 0.4 seconds. The delay keeps the two alpha tweens from overlapping.
    if (ClientPrefs::flashing && halloweenWhite) {
        halloweenWhite->set_alpha(0.4);
        FlxTween::tween(Dynamic(halloweenWhite), record({{"alpha", 0.5}}), 0.075);
        TweenOptions later;
        later.startDelay = 0.15;
        FlxTween::tween(Dynamic(halloweenWhite), record({{"alpha", 0}}), 0.25, later);
    }
}

// ---- the rolling tank

void PlayState::moveTank(double elapsed) {
    if (inCutscene || !tankGround) return;
    tankAngle += elapsed * tankSpeed;
    tankGround->set_angle(tankAngle - 90 + 15);
    // The tank travels on an ellipse around (tankX, 1300), 1500 wide and 1100 high to each side.
    // At tankAngle 90 the position angle is 270 degrees, which gives x = tankX and y = 200, the
    // top of the arc, with the sprite tilted by 15. At tankAngle 0 it is level with the centre,
    // 1500 to the left.
    double a = (tankAngle + 180) * M_PI / 180;
    tankGround->x = tankX + 1500 * std::cos(a);
    tankGround->y = 1300 + 1100 * std::sin(a);
}

// ---- story intros drawn over the stage

// Thunder: a white flash fades over the scared singers, then the countdown.
void PlayState::thunderIntro() {
    int W = FlxG::width, H = FlxG::height;
    auto white = make<FlxSprite>(0, 0);
    white->makeGraphic(W * 2, H * 2, FlxColor::WHITE);
    white->scrollFactor->set(0, 0);
    white->set_blend(BlendMode::ADD);
    add(white);
    camHUD->set_visible(false);
    if (dad) {
        Ref<FlxPoint> mid = dad->getMidpoint();
        snapCamFollowToPos(mid->x + 150, mid->y - 100);
    }
    // Among other things this holds the rolling tank still, as moveTank returns early while it is
    // set.
    inCutscene = true;

    Ref<PlayState> self(this);
    TweenOptions o;
    o.startDelay = 0.1;
    // Runs 1.1 seconds after the start, delay included. The HUD comes back and the cover goes
    // before the countdown begins. The closure keeps the cover alive until then.
    o.onComplete = [self, white](const Ref<FlxTween>&) {
        if (self->destroyed_) return;
        self->camHUD->set_visible(true);
        self->remove(white);
        self->startCountdown();
    };
    FlxTween::tween(Dynamic(white), record({{"alpha", 0}}), 1, o);
    FlxG::sound->play(Dynamic(Paths::soundRandom("thunder_", 1, 2)));
    if (gf) gf->playAnim("scared", true);
    if (boyfriend) boyfriend->playAnim("scared", true);
}

// Lights: a black cover lifts, the camera starts close on the tree and zooms
// out, then the countdown.
void PlayState::lightsIntro() {
    int W = FlxG::width, H = FlxG::height;
    auto black = make<FlxSprite>(0, 0);
    black->makeGraphic(W * 2, H * 2, FlxColor::BLACK);
    black->scrollFactor->set(0, 0);
    add(black);
    camHUD->set_visible(false);
    inCutscene = true;

    Ref<PlayState> self(this);
    TweenOptions fade;
    fade.onComplete = [self, black](const Ref<FlxTween>&) {
        if (!self->destroyed_) self->remove(black);
    };
    FlxTween::tween(Dynamic(black), record({{"alpha", 0}}), 0.7, fade);
    FlxG::sound->play(Dynamic(Paths::sound("Lights_Turn_On")));
    snapCamFollowToPos(400, -2050);
    // Centres the camera at once, so the close view of the tree is there from the first frame
    // instead of being scrolled to.
    FlxG::camera->focusOn(camFollow);
    FlxG::camera->set_zoom(1.5);

    // At 0.8 seconds the fade of 0.7 is over. The zoom then takes 2.5 seconds, and only its end
    // starts the countdown, about 3.3 seconds after the intro began. This timer is not stored in a
    // field, so stopStageAndCamera cannot cancel it and the callbacks rely on the destroyed_
    // check.
    make<FlxTimer>()->start(0.8, [self, black](const Ref<FlxTimer>&) {
        if (self->destroyed_) return;
        self->camHUD->set_visible(true);
        self->remove(black);
        TweenOptions zoom;
        zoom.ease = FlxEase::quadInOut;
        zoom.onComplete = [self](const Ref<FlxTween>&) {
            if (!self->destroyed_) self->startCountdown();
        };
        FlxTween::tween(Dynamic(FlxG::camera), record({{"zoom", self->defaultCamZoom}}), 2.5, zoom);
    });
}

// Timers and tweens of the stage, the camera and the speed event hold the play state.
void PlayState::stopStageAndCamera() {
    // Cancelling must come before the field is cleared. Flixel's managers keep running timers and
    // tweens on their own, so dropping the reference alone would let them go on and later call
    // into this play state. Each field may be null when nothing is under way.
    if (carTimer) carTimer->cancel();
    carTimer = nullptr;
    if (cameraTwn) cameraTwn->cancel();
    cameraTwn = nullptr;
    if (songSpeedTween) songSpeedTween->cancel();
    songSpeedTween = nullptr;
    if (trainSound) trainSound->stop();
}
