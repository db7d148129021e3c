/*
 * Tests the sprites that dress the stages: props, dancers, running soldiers and the glow effect.
 * Each test writes the pictures its sprites need, makes the sprites, and drives them by calling
 * dance(), bop() or update() itself. No game loop runs, so nothing moves between calls, and the
 * soldiers' place depends on Conductor::songPosition, which the test sets before an update. Where
 * values are drawn at random, the generator is seeded and the checks use ranges or a twin.
 */
#include "BGSprite.h"
#include "BackgroundDancer.h"
#include "BackgroundGirls.h"
#include "PhillyGlowGradient.h"
#include "PhillyGlowParticle.h"
#include "StageSpriteFixture.h"
#include "TankmenBG.h"
#include "flixel/animation/FlxAnimationController.h"

namespace {

using StageSpritesTest = StageSpriteFixture;

std::string name(FlxSprite& s) { return s.animation->get_name(); }

TEST_F(StageSpritesTest, BGSpriteIsAStillPictureOrAnIdleAnimation) {
    sparrow("stage/prop", {{"idle", 3}, {"other", 2}});
    png("mods/images/stage/still.png", 30, 12, 0);
    auto still = make<BGSprite>("stage/still", 5, 6, 0.5, 0.25);
    EXPECT_FALSE(still->active);
    EXPECT_DOUBLE_EQ(still->width, 30);
    EXPECT_DOUBLE_EQ(still->scrollFactor->x, 0.5);
    EXPECT_DOUBLE_EQ(still->scrollFactor->y, 0.25);
    EXPECT_TRUE(still->antialiasing);
    EXPECT_TRUE(still->idleAnim.isNull());
    // Without an idle animation even a forced dance does nothing.
    still->dance(true);
    EXPECT_FALSE(still->animation->curAnim);
    // A null picture name gives a sprite without a graphic, not an error.
    EXPECT_FALSE(make<BGSprite>(nullptr)->graphic);

    auto prop = make<BGSprite>("stage/prop", 0, 0, 1, 1, newArray<std::string>({"idle", "other"}));
    EXPECT_TRUE(prop->active);
    // The first name in the list becomes the idle animation and plays at once; the other is added
    // but waits.
    EXPECT_EQ(prop->idleAnim.asString(), "idle");
    EXPECT_EQ(name(*prop), "idle");
    EXPECT_FALSE(prop->animation->curAnim->looped);
    EXPECT_TRUE(prop->animation->exists("other"));
    // One animation frame lasts 1/24 s. The extra microsecond keeps rounding from leaving the step
    // just short of it.
    prop->update(1.0 / 24 + 1e-6);
    EXPECT_EQ(prop->animation->curAnim->curFrame, 1);
    prop->dance();  // still running: not restarted
    EXPECT_EQ(prop->animation->curAnim->curFrame, 1);
    prop->dance(true);
    EXPECT_EQ(prop->animation->curAnim->curFrame, 0);
    // Created by name with its defaults.
    Dynamic made = BGSprite::staticClass().create(Args({Dynamic("stage/still")}));
    ASSERT_TRUE(made.as<BGSprite>());
    EXPECT_FALSE(made.as<BGSprite>()->active);
}

TEST_F(StageSpritesTest, DancersAlternateTheirTwoDances) {
    sparrow("limo/limoDancer", {{"bg dancer sketch PINK", 30}});
    auto d = make<BackgroundDancer>(1, 2);
    EXPECT_EQ(name(*d), "danceLeft");
    // The 30 atlas frames are split in half, so danceRight begins at index 15.
    EXPECT_EQ(d->animation->getByName("danceLeft")->frames->length(), 15);
    EXPECT_EQ(d->animation->getByName("danceRight")->frames->at(0), 15);
    // The constructor has already played danceLeft, so the first call here gives danceRight.
    for (const char* expected : {"danceRight", "danceLeft", "danceRight"}) {
        d->dance();
        EXPECT_EQ(name(*d), expected);
        EXPECT_EQ(d->animation->curAnim->curFrame, 0);
    }

    sparrow("weeb/bgFreaks", {{"BG girls group", 30}, {"BG fangirls dissuaded", 30}});
    // Switched on so that the false checked below cannot come from the preference.
    ClientPrefs::globalAntialiasing = true;
    auto g = make<BackgroundGirls>(0, 0);
    EXPECT_FALSE(g->isPissed);
    EXPECT_TRUE(g->danceDir);
    EXPECT_EQ(name(*g), "danceLeft");
    EXPECT_FALSE(g->antialiasing);  // pixel art keeps the default smoothing
    EXPECT_EQ(g->animation->getByName("danceLeft")->frames->length(), 14);
    // The flag flips before the dance is chosen, so the first call plays danceLeft again.
    g->dance();
    EXPECT_EQ(name(*g), "danceLeft");  // danceDir true -> false
    // Swapping also dances: the flag flips back to true, which gives danceRight at once.
    g->swapDanceType();
    EXPECT_TRUE(g->isPissed);
    EXPECT_EQ(name(*g), "danceRight");
    // The upset set's frames follow the normal set's 30 in the atlas.
    EXPECT_EQ(g->animation->getByName("danceRight")->frames->at(0), 30 + 15);
}

TEST_F(StageSpritesTest, TankSoldierRunsToItsMarkAndIsShot) {
    sparrow("tankmanKilled1", {{"tankman running", 4}, {"Dorvin Shot 1", 3}, {"Dorvin Shot 2", 3}});
    FlxG::random->set_initialSeed(3);
    auto t = make<TankmenBG>(20, 500, true);
    // The constructor sets fixed values and leaves the sprite unflipped, though its third argument
    // is true. The random draws and the flip come with resetShit().
    EXPECT_DOUBLE_EQ(t->tankSpeed, 0.7);
    EXPECT_DOUBLE_EQ(t->endingOffset, 0);
    EXPECT_FALSE(t->flipX);
    EXPECT_EQ(name(*t), "run");
    EXPECT_DOUBLE_EQ(t->width, static_cast<int>(cellW * 0.8));
    t->resetShit(20, 600, true);
    EXPECT_TRUE(t->flipX);
    EXPECT_GE(t->endingOffset, 50);
    EXPECT_LE(t->endingOffset, 200);
    EXPECT_GE(t->tankSpeed, 0.6);
    EXPECT_LE(t->tankSpeed, 1);

    // Round values replace the random ones so that the positions below can be worked out.
    t->strumTime = 10000;
    t->tankSpeed = 1;
    t->endingOffset = 100;
    Conductor::songPosition = 9000;
    t->update(1.0 / 60);
    // The mark 25.6, less the ending offset 100, less the 1000 ms still to go at speed 1, gives
    // -1074.4.
    EXPECT_NEAR(t->x, 25.6 - 100 - 1000, 1e-9);
    // Visibility is judged from x as the update begins, so it takes a second call for -1074.4 to
    // hide the soldier.
    t->update(1.0 / 60);
    EXPECT_FALSE(t->visible);  // left of -640
    Conductor::songPosition = 10000;
    t->update(1.0 / 60);
    EXPECT_NEAR(t->x, 25.6 - 100, 1e-9);
    EXPECT_FALSE(t->visible);  // judged before the move
    // One millisecond past strumTime sets off the shot. This update starts from x = -74.4, which
    // is inside the limit, so the soldier shows again.
    Conductor::songPosition = 10001;
    t->update(1.0 / 60);
    EXPECT_TRUE(t->visible);
    EXPECT_EQ(name(*t), "shot");
    EXPECT_DOUBLE_EQ(t->offset->x, 300);
    EXPECT_DOUBLE_EQ(t->offset->y, 200);
    double stoppedAt = t->x;
    // Half a second at most lets the three-frame shot run out, which must end the soldier's life
    // without moving it.
    for (int i = 0; i < 30 && t->alive; ++i) t->update(1.0 / 60);
    EXPECT_DOUBLE_EQ(t->x, stoppedAt);
    EXPECT_FALSE(t->alive);

    // A left-runner comes from the right and gets no offset.
    auto l = make<TankmenBG>(0, 0, false);
    // The hitbox may already have set an offset, so it is saved for comparison and not taken to be
    // 0.
    double hitboxOffset = l->offset->x;
    l->strumTime = 500;
    l->tankSpeed = 1;
    Conductor::songPosition = 0;
    l->update(1.0 / 60);
    // The mark is 0.74 * 1280 = 947.2, and the 500 ms to go are added this time, giving 1447.2.
    EXPECT_NEAR(l->x, 0.74 * 1280 + 500, 1e-9);
    Conductor::songPosition = 600;
    l->update(1.0 / 60);
    EXPECT_EQ(name(*l), "shot");
    EXPECT_DOUBLE_EQ(l->offset->x, hitboxOffset);
}

TEST_F(StageSpritesTest, GlowGradientSinksAndHides) {
    png("mods/images/philly/gradient.png", 10, 40, 0);
    auto g = make<PhillyGlowGradient>(-400, 225);
    EXPECT_DOUBLE_EQ(g->width, 2000);
    EXPECT_DOUBLE_EQ(g->height, 400);
    EXPECT_DOUBLE_EQ(g->scrollFactor->x, 0);
    EXPECT_DOUBLE_EQ(g->scrollFactor->y, 0.75);
    g->intendedAlpha = 0.5;
    g->bop();
    EXPECT_DOUBLE_EQ(g->alpha, 0.5);
    // In 0.016 s the height loses 16 and y gains 16, so the lower edge stays at 625: 225 + 400
    // before, 241 + 384 after.
    g->update(0.016);
    EXPECT_DOUBLE_EQ(g->height, 384);
    EXPECT_DOUBLE_EQ(g->y, 225 + 16);
    EXPECT_DOUBLE_EQ(g->alpha, 0.5);
    // Thirty more steps would take off 480, more than the 384 left. Once the height is spent the
    // sprite is hidden by alpha 0 and parked at y = -5000.
    for (int i = 0; i < 30; ++i) g->update(0.016);
    EXPECT_DOUBLE_EQ(g->y, -5000);
    EXPECT_DOUBLE_EQ(g->alpha, 0);
    // A bop undoes the hiding: full height, and the y it was made with.
    g->bop();
    EXPECT_DOUBLE_EQ(g->height, 400);
    EXPECT_DOUBLE_EQ(g->y, 225);
}

TEST_F(StageSpritesTest, GlowParticlesGlowThenFadeWithASeededGenerator) {
    png("mods/images/philly/particle.png", 8, 8, 0);
    struct Case {
        bool flashing;
        double alpha, decayMin, decayMax;
    };
    // Without flashing both the starting alpha and the decay range are halved, so a fade takes as
    // long either way.
    for (auto k : {Case{true, 1, 0.8, 1}, Case{false, 0.5, 0.4, 0.5}}) {
        ClientPrefs::flashing = k.flashing;
        FlxG::random->set_initialSeed(42);
        auto p = make<PhillyGlowParticle>(10, 20, static_cast<int>(0xFF31A2FDu));
        EXPECT_EQ(p->color.value & 0xFFFFFF, 0x31A2FDu);
        EXPECT_DOUBLE_EQ(p->alpha, k.alpha);
        EXPECT_GE(p->decay, k.decayMin);
        EXPECT_LE(p->decay, k.decayMax);
        EXPECT_GE(p->lifeTime, 0.6);
        EXPECT_LE(p->lifeTime, 0.9);
        EXPECT_DOUBLE_EQ(p->scale->x, p->originalScale);
        EXPECT_LE(p->velocity->y, -175);
        EXPECT_GE(p->velocity->y, -250);
        EXPECT_DOUBLE_EQ(p->acceleration->y, 25);
        // The same seed gives the same particle.
        FlxG::random->set_initialSeed(42);
        // The twin has another colour, which must not change the values drawn.
        auto twin = make<PhillyGlowParticle>(10, 20, 0);
        EXPECT_DOUBLE_EQ(twin->lifeTime, p->lifeTime);
        EXPECT_DOUBLE_EQ(twin->velocity->x, p->velocity->x);
        EXPECT_DOUBLE_EQ(twin->scrollFactor->y, p->scrollFactor->y);
    }
    ClientPrefs::flashing = true;
    auto p = make<PhillyGlowParticle>(0, 0, -1);
    p->lifeTime = 0.7;
    p->decay = 1;
    p->originalScale = 0.8;
    // Seven steps of 0.1 use up the 0.7 s of life, and alpha has not begun to fall.
    for (int i = 0; i < 7; ++i) p->update(0.1);
    EXPECT_DOUBLE_EQ(p->alpha, 1);
    p->update(0.2);  // the whole frame counts once the life is over
    // With decay 1, alpha is 1 - 0.2 = 0.8. The scale is originalScale times alpha: 0.8 * 0.8 =
    // 0.64.
    EXPECT_NEAR(p->alpha, 0.8, 1e-9);
    EXPECT_NEAR(p->scale->x, 0.64, 1e-9);
    double y = p->y;
    // From 0.8, five steps of 0.15 leave alpha at 0.05 and the scale at 0.04. The sixth brings
    // alpha to 0, after which the scale is no longer updated.
    for (int i = 0; i < 20; ++i) p->update(0.15);
    EXPECT_DOUBLE_EQ(p->alpha, 0);
    EXPECT_NEAR(p->scale->x, 0.8 * 0.05, 1e-6);  // the last scale before alpha reached 0
    EXPECT_NE(p->y, y);                          // still moving
}

}  // namespace
