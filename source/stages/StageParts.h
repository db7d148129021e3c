#pragma once
// The play state's stage members: the sprites of the built-in stages and the
// state of their motion. Every play state has all of them, null or at their
// defaults when their stage is not the one running, and by name they are the
// play state's own members (PlayStateReflect.cpp), so a script may read or
// write any of them on any stage.
#include "BGSprite.h"
#include "BackgroundDancer.h"
#include "BackgroundGirls.h"
#include "PhillyGlowGradient.h"
#include "PhillyGlowParticle.h"
#include "TankmenBG.h"
#include "WiggleEffect.h"
#include "core/Array.h"
#include "flixel/FlxSprite.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/util/FlxTimer.h"

struct StageParts {
    StageParts();  // the wiggle effect, the tank's speed and first angle

    // "stage": the spotlight event's cover, light and smoke
    Ref<BGSprite> dadbattleBlack;
    Ref<BGSprite> dadbattleLight;
    Ref<FlxSpriteGroup> dadbattleSmokes;

    // "spooky": the background, its flash, the last strike and the beats to wait after it
    Ref<BGSprite> halloweenBG;
    Ref<BGSprite> halloweenWhite;
    int lightningStrikeBeat = 0;
    int lightningOffset = 8;

    // "philly": window lights, the train, the glow event's objects
    Array<int> phillyLightsColors;
    Ref<BGSprite> phillyWindow;
    Ref<BGSprite> phillyStreet;
    Ref<BGSprite> phillyTrain;
    Ref<FlxSprite> blammedLightsBlack;
    Ref<BGSprite> phillyWindowEvent;
    Ref<FlxSound> trainSound;
    Ref<PhillyGlowGradient> phillyGlowGradient;
    Ref<FlxTypedGroup<PhillyGlowParticle>> phillyGlowParticles;
    bool trainMoving = false;
    double trainFrameTiming = 0;
    int trainCars = 8;
    bool trainFinishing = false;
    int trainCooldown = 0;
    bool startedMoving = false;
    int curLight = -1;
    int curLightEvent = -1;

    // "limo": the limousines, the kill and its gore, the passing car
    int limoKillingState = 0;
    Ref<BGSprite> limo;
    Ref<BGSprite> limoMetalPole;
    Ref<BGSprite> limoLight;
    Ref<BGSprite> limoCorpse;
    Ref<BGSprite> limoCorpseTwo;
    Ref<BGSprite> bgLimo;
    Ref<FlxTypedGroup<BGSprite>> grpLimoParticles;
    Ref<FlxTypedGroup<BackgroundDancer>> grpLimoDancers;
    Ref<BGSprite> fastCar;
    double limoSpeed = 0;
    bool fastCarCanDrive = true;
    Ref<FlxTimer> carTimer;

    // "mall": the crowds, the santa and the lower crowd's cheer
    Ref<BGSprite> upperBoppers;
    Ref<BGSprite> bottomBoppers;
    Ref<BGSprite> santa;
    double heyTimer = 0;

    // "school" and "schoolEvil"
    Ref<BackgroundGirls> bgGirls;
    Ref<WiggleEffect> wiggleShit;
    Ref<BGSprite> bgGhouls;

    // "tank": the props, the rolling tank and its arc, the soldiers
    Ref<BGSprite> tankWatchtower;
    Ref<BGSprite> tankGround;
    Ref<FlxTypedGroup<TankmenBG>> tankmanRun;
    Ref<FlxTypedGroup<BGSprite>> foregroundSprites;
    double tankX = 400;
    double tankSpeed = 0;
    double tankAngle = 0;

    // "stageGrumb"
    Ref<BGSprite> sky;
    Ref<BGSprite> clouds;
    Ref<BGSprite> cityLeft;
    Ref<BGSprite> cityRight;
    Ref<BGSprite> shrubbery;
    Ref<BGSprite> park;
    Ref<BGSprite> chair;
    Ref<BGSprite> frontShrubbery;
};
