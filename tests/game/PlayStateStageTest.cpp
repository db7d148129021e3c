// The built-in stages on the shipped content: the scenery each one builds
// (pictures, places, scroll factors, sizes, animations, low-quality rules,
// drawing order around the singers) and what moves on frames and beats
// (dancers, crowds, train and window lights, passing car, limousine kill,
// ghouls, rolling tank, lightning).
#include "PlayStageFixture.h"
#include "stages/TankStage.h"

#include "Achievements.h"
#include "GameOverSubstate.h"
#include "StringTools.h"

#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/util/FlxSave.h"

#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace {

// NaN compares unequal to every number, itself included, so a row using it must be recognised with
// std::isnan and cannot go through a plain equality check. Only x is tested, so a NaN there leaves
// y unchecked too.
constexpr double kAny = std::numeric_limits<double>::quiet_NaN();

// One scenery layer: picture (or "#group" with its member count), place,
// scroll factor, the width factor applied to the picture (0: not resized
// through its width), the animation it registers, and its quality rule.
struct Layer {
    // A leading '#' changes how the row is read: the digits after it are the group's member count,
    // and the row's place, scroll factor, width and animation are ignored.
    const char* image;
    double x, y, sx, sy;
    // The width check multiplies the frame's own width by this. A factor of 1 is still checked,
    // while 0 skips the check, so a layer resized in some other way needs its own expectation
    // elsewhere.
    double widthFactor;
    const char* anim;
    int quality;  // 0 always, 1 low quality off only, 2 low quality on only
};

// Rows stand in drawing order and are compared by index, so moving a row changes what the test
// demands. The stage name is looked up with at(), which throws for a stage that has no entry; a
// newly built-in stage therefore needs one here.
const std::map<std::string, std::vector<Layer>>& sceneryTable() {
    static const std::map<std::string, std::vector<Layer>> table = {
        {"stage",
         {{"stageback", -600, -200, 0.9, 0.9, 0, "", 0},
          {"stagefront", -650, 600, 0.9, 0.9, 1.1, "", 0},
          {"stage_light", -125, -100, 0.9, 0.9, 1.1, "", 1},
          {"stage_light", 1225, -100, 0.9, 0.9, 1.1, "", 1},
          {"stagecurtains", -500, -300, 1.3, 1.3, 0.9, "", 1}}},
        {"spooky",
         {{"halloween_bg_low", -200, -100, 1, 1, 0, "", 2},
          {"halloween_bg", -200, -100, 1, 1, 0, "halloweem bg lightning strike", 1}}},
        {"philly",
         {{"philly/sky", -100, 0, 0.1, 0.1, 0, "", 1},
          {"philly/city", -10, 0, 0.3, 0.3, 0.85, "", 0},
          {"philly/window", -10, 0, 0.3, 0.3, 0.85, "", 0},
          {"philly/behindTrain", -40, 50, 1, 1, 0, "", 1},
          {"philly/train", 2000, 360, 1, 1, 0, "", 0},
          {"philly/street", -40, 50, 1, 1, 0, "", 0}}},
        {"limo",
         {{"limo/limoSunset", -120, -50, 0.1, 0.1, 0, "", 0},
          {"gore/metalPole", -500, 220, 0.4, 0.4, 0, "", 1},
          {"limo/bgLimo", -150, 480, 0.4, 0.4, 0, "background limo pink", 1},
          {"gore/noooooo", -500, 90, 0.4, 0.4, 0, "Henchmen on rail", 1},
          {"gore/noooooo", -500, 220, 0.4, 0.4, 0, "henchmen death", 1},
          {"#5", 0, 0, 0, 0, 0, "", 1},
          {"gore/coldHeartKiller", -500, 140, 0.4, 0.4, 0, "", 1},
          {"#1", 0, 0, 0, 0, 0, "", 1},
          {"limo/fastCarLol", -12600, 160, 1, 1, 0, "", 0}}},
        {"mall",
         {{"christmas/bgWalls", -1000, -500, 0.2, 0.2, 0.8, "", 0},
          {"christmas/upperBop", -240, -90, 0.33, 0.33, 0.85, "Upper Crowd Bob", 1},
          {"christmas/bgEscalator", -1100, -600, 0.3, 0.3, 0.9, "", 1},
          {"christmas/christmasTree", 370, -250, 0.4, 0.4, 0, "", 0},
          {"christmas/bottomBop", -300, 140, 0.9, 0.9, 1, "hey", 0},
          {"christmas/fgSnow", -600, 700, 1, 1, 0, "", 0},
          {"christmas/santa", -840, 150, 1, 1, 0, "santa idle in fear", 0}}},
        {"mallEvil",
         {{"christmas/evilBG", -400, -500, 0.2, 0.2, 0.8, "", 0},
          {"christmas/evilTree", 300, -300, 0.2, 0.2, 0, "", 0},
          {"christmas/evilSnow", -200, 700, 1, 1, 0, "", 0}}},
        {"school",
         {{"weeb/weebSky", 0, 0, 0.1, 0.1, 0, "", 0},
          {"weeb/weebSchool", -200, 0, 0.6, 0.9, 0, "", 0},
          {"weeb/weebStreet", -200, 0, 0.95, 0.95, 0, "", 0},
          {"weeb/weebTreesBack", -30, 130, 0.9, 0.9, 0, "", 1},
          {"weeb/weebTrees", -580, -800, 0.85, 0.85, 0, "treeLoop", 0},
          {"weeb/petals", -200, -40, 0.85, 0.85, 0, "PETALS ALL", 1},
          {"weeb/bgFreaks", -100, 190, 0.9, 0.9, 0, "danceLeft", 1}}},
        {"schoolEvil",
         {{"weeb/animatedEvilSchool_low", 400, 200, 0.8, 0.9, 0, "", 2},
          {"weeb/animatedEvilSchool", 400, 200, 0.8, 0.9, 0, "background 2", 1},
          {"weeb/bgGhouls", -100, 190, 0.9, 0.9, 0, "BG freaks glitch instance", 1}}},
        {"tank",
         {{"tankSky", -400, -400, 0, 0, 0, "", 0},
          {"tankClouds", kAny, kAny, 0.1, 0.1, 0, "", 1},
          {"tankMountains", -300, -20, 0.2, 0.2, 1.2, "", 1},
          {"tankBuildings", -200, 0, 0.3, 0.3, 1.1, "", 1},
          {"tankRuins", -200, 0, 0.35, 0.35, 1.1, "", 0},
          {"smokeLeft", -200, -100, 0.4, 0.4, 0, "SmokeBlurLeft", 1},
          {"smokeRight", 1100, -100, 0.4, 0.4, 0, "SmokeRight", 1},
          {"tankWatchtower", 100, 50, 0.5, 0.5, 0, "watchtower gradient color", 1},
          {"tankRolling", kAny, kAny, 0.5, 0.5, 0, "BG tank w lighting", 0},
          {"#0", 0, 0, 0, 0, 0, "", 0},
          {"tankGround", -420, -150, 1, 1, 1.15, "", 0}}},
        {"stageGrumb",
         {{"stages/stageGrumb/sky", 130, 0, 1.25, 1, 1.5, "", 0},
          {"stages/stageGrumb/clouds", 103, 0, 1.2, 1, 1.5, "", 0},
          {"stages/stageGrumb/cityLeft", 83, 0, 1.15, 1, 1.5, "", 0},
          {"stages/stageGrumb/cityRight", 48, 0, 1.15, 1, 1.5, "", 0},
          {"stages/stageGrumb/shrubbery", 53, 0, 1.1, 1, 1.5, "", 0},
          {"stages/stageGrumb/park", 0, 0, 1, 1, 1.5, "", 0},
          {"stages/stageGrumb/chair", 0, 0, 1, 1, 1.5, "", 0}}},
        {"stageWho", {{"stages/stageWho/who", -600, -200, 1, 1, 0, "", 0}}},
    };
    return table;
}

// Compares the end of the picture's key, slash and extension included, so a longer or shorter name
// cannot pass by accident: "weeb/weebTrees" does not match a key ending in
// "weeb/weebTreesBack.png". A key that equals the bare name is accepted as well.
bool showsImage(const FlxBasic* b, const std::string& image) {
    auto* s = dynamic_cast<const FlxSprite*>(b);
    // Objects that are not sprites, and sprites without frames, count as not showing the picture;
    // the lines below could not read a first frame from them.
    if (!s || !s->frames || s->get_numFrames() == 0) return false;
    std::string key = s->graphic ? s->graphic->key : std::string();
    // The graphic behind the first frame takes precedence over the sprite's own graphic, which is
    // only the fallback when the frame has no parent.
    if (s->frames->numFrames() > 0 && s->frames->frames->at(0) && s->frames->frames->at(0)->parent)
        key = s->frames->frames->at(0)->parent->key;
    return StringTools::endsWith(key, "/" + image + ".png") || key == image;
}

// The frame's width does not change with the sprite's scale, so it still gives the size before
// resizing when the built sprite is examined.
double naturalWidth(const FlxSprite& s) { return s.frameWidth; }

class StageScenery : public PlayStageTest, public ::testing::WithParamInterface<std::tuple<BuiltInStage, bool>> {};

// Filters the table by quality, then walks the built layers and the expected rows side by side.
// The size assertion comes before the loop because the loop indexes both lists with the same i.
TEST_P(StageScenery, BuildsItsLayersInOrderWithTheirPlacesAndQualityRules) {
    const auto& [s, lowQuality] = GetParam();
    // Must be set before the song starts: the layers are chosen while the state is built, and they
    // are read right after that.
    ClientPrefs::lowQuality = lowQuality;
    Ref<PlayState> ps = startSong(s.song);
    ASSERT_TRUE(ps);
    ASSERT_EQ(PlayState::curStage, s.stage);

    std::vector<Layer> want;
    // Low quality keeps rules 0 and 2, full quality keeps 0 and 1. The tank stage thus expects 11
    // layers at full quality and 5 in low: sky, ruins, rolling tank, the empty group and the
    // ground.
    for (const Layer& l : sceneryTable().at(s.stage))
        if (l.quality == 0 || l.quality == (lowQuality ? 2 : 1)) want.push_back(l);
    std::vector<Ref<FlxBasic>> got = layersBehindSingers(*ps);
    ASSERT_EQ(got.size(), want.size());
    // The stage list carries its own layer counts, so adding or removing a layer means updating
    // both that list and the table.
    EXPECT_EQ(static_cast<int>(got.size()), lowQuality ? s.lowQualityLayers : s.layers);
    for (size_t i = 0; i < want.size(); ++i) {
        const Layer& l = want[i];
        SCOPED_TRACE(std::string(s.stage) + " layer " + std::to_string(i) + " " + l.image);
        if (l.image[0] == '#') {
            auto* g = dynamic_cast<FlxGroup*>(got[i].get());
            ASSERT_NE(g, nullptr);
            // Skipping the '#' leaves the number: "#5" demands five members, "#0" a group that
            // exists but is still empty.
            EXPECT_EQ(g->members->length(), std::atoi(l.image + 1));
            continue;
        }
        auto* sp = dynamic_cast<FlxSprite*>(got[i].get());
        ASSERT_NE(sp, nullptr);
        EXPECT_TRUE(showsImage(sp, l.image)) << imageOf(sp);
        if (!std::isnan(l.x)) {
            EXPECT_DOUBLE_EQ(sp->x, l.x);
            EXPECT_DOUBLE_EQ(sp->y, l.y);
        }
        EXPECT_DOUBLE_EQ(sp->scrollFactor->x, l.sx);
        EXPECT_DOUBLE_EQ(sp->scrollFactor->y, l.sy);
        if (l.widthFactor > 0) {
            // The expected width is cut to a whole number, not rounded: a frame 101 wide with
            // factor 1.1 gives 111.1 and must end up 111 wide.
            EXPECT_NEAR(sp->width, std::trunc(naturalWidth(*sp) * l.widthFactor), 0.01);
        }
        if (*l.anim) {
            ASSERT_TRUE(sp->animation->exists(l.anim)) << l.anim;
            // A registered name is not enough; it must also have frames to play.
            EXPECT_GT(sp->animation->getByName(l.anim)->get_numFrames(), 0) << l.anim;
        }
    }
    EXPECT_FALSE(traced("returning null")) << "a stage picture is missing";

    // A few seconds of the song: the stage keeps its layers and beats are handled.
    setting("botplay", true);
    // The state already exists when the setting changes, so bot play is switched on in the running
    // state as well.
    ps->changers.cpuControlled = true;
    stepTo(3000);
    EXPECT_GE(ps->lastBeatHit, 3);
    // Beat effects may move, show or hide scenery, but the number of layers behind the singers has
    // to stay the same.
    EXPECT_EQ(layersBehindSingers(*ps).size(), want.size());
    EXPECT_FALSE(traced("returning null"));
    EXPECT_FALSE(traced("not found"));
}

// Each built-in stage runs twice, once per quality level.
INSTANTIATE_TEST_SUITE_P(EveryStage, StageScenery,
                         ::testing::Combine(::testing::ValuesIn(builtInStages()), ::testing::Bool()),
                         [](const auto& info) {
                             // Test names must be unique within the suite, so the suffix keeps the
                             // two runs of a stage apart, as in "tank" and "tank_lowQuality".
                             return std::string(std::get<0>(info.param).stage) +
                                    (std::get<1>(info.param) ? "_lowQuality" : "");
                         });

// Where the layers in front of the characters go, and the members stages keep.
TEST_F(PlayStageTest, FrontLayersAndStageMembers) {
    // Members are drawn in list order, so a larger index means further to the front. An object
    // that is not a member gives -1.
    auto indexOf = [](PlayState& ps, const Ref<FlxBasic>& b) { return ps.members->indexOf(b); };

    Ref<PlayState> ps = startSong("satin-panties");
    // The limousine is drawn between the singers: over the gf group, under the dad group.
    EXPECT_GT(indexOf(*ps, ps->stageParts().limo), indexOf(*ps, ps->singers.gfGroup));
    EXPECT_LT(indexOf(*ps, ps->stageParts().limo), indexOf(*ps, ps->singers.dadGroup));
    // The passing car is drawn: behind the singers, in front of the rest of the scenery.
    EXPECT_EQ(indexOf(*ps, ps->stageParts().fastCar) + 1, indexOf(*ps, ps->singers.gfGroup));
    EXPECT_TRUE(ps->stageParts().fastCar->active);
    EXPECT_EQ(ps->stageParts().grpLimoDancers->members->length(), 5);
    for (int i = 0; i < 5; ++i) {
        auto* d = static_cast<BackgroundDancer*>(ps->stageParts().grpLimoDancers->members->at(i).get());
        // The dancers stand 370 apart, at x 130, 500, 870, 1240 and 1610.
        EXPECT_DOUBLE_EQ(d->x, 130 + 370 * i);
        EXPECT_DOUBLE_EQ(d->y, 80);
        EXPECT_DOUBLE_EQ(d->scrollFactor->x, 0.4);
    }
    EXPECT_DOUBLE_EQ(ps->stageParts().grpLimoParticles->members->at(0).get()->visible ? 1 : 0, 1);
    EXPECT_FALSE(ps->stageParts().limoMetalPole->visible);
    EXPECT_DOUBLE_EQ(ps->stageParts().limoLight->x, -500);
    EXPECT_TRUE(ps->precacheList->exists("dancerdeath"));

    // In low quality the background limousine, its dancers and the kill props are not built and
    // their members stay null, so code that uses them has to check first. The front limousine and
    // the passing car remain.
    ClientPrefs::lowQuality = true;
    ps = startSong("satin-panties");
    EXPECT_FALSE(ps->stageParts().limoMetalPole);
    EXPECT_FALSE(ps->stageParts().bgLimo);
    EXPECT_FALSE(ps->stageParts().grpLimoDancers);
    EXPECT_FALSE(ps->stageParts().grpLimoParticles);
    EXPECT_FALSE(ps->precacheList->exists("dancerdeath"));
    EXPECT_TRUE(ps->stageParts().limo);
    EXPECT_EQ(indexOf(*ps, ps->stageParts().fastCar) + 1, indexOf(*ps, ps->singers.gfGroup));
    // The setting is static and outlives the state; the songs below expect full quality.
    ClientPrefs::lowQuality = false;

    ps = startSong("spookeez");
    // The white sheet lies in front of all singers from the start. Blended additively at alpha 0
    // it adds nothing to the picture, so a flash only has to raise its alpha.
    EXPECT_GT(indexOf(*ps, ps->stageParts().halloweenWhite), indexOf(*ps, ps->singers.boyfriendGroup));
    EXPECT_DOUBLE_EQ(ps->stageParts().halloweenWhite->alpha, 0);
    EXPECT_EQ(ps->stageParts().halloweenWhite->blend, BlendMode::ADD);
    EXPECT_DOUBLE_EQ(ps->stageParts().halloweenWhite->x, -800);
    // From x -800 this reaches to 1760, and with scroll factor 0 the sheet stays put on screen
    // while the camera moves.
    EXPECT_DOUBLE_EQ(ps->stageParts().halloweenWhite->width, 2560);
    EXPECT_DOUBLE_EQ(ps->stageParts().halloweenWhite->scrollFactor->x, 0);
    EXPECT_TRUE(ps->precacheList->exists("thunder_1"));
    EXPECT_TRUE(ps->precacheList->exists("thunder_2"));

    ps = startSong("pico");
    EXPECT_DOUBLE_EQ(ps->stageParts().phillyWindow->alpha, 0);
    ASSERT_TRUE(ps->stageParts().trainSound);
    // The sound must be in the global list, since that is what the sound system goes through to
    // update, pause and resume sounds.
    EXPECT_TRUE(FlxG::sound->list->members->indexOf(ps->stageParts().trainSound) >= 0);
    ASSERT_EQ(ps->stageParts().phillyLightsColors->length(), 5);
    // The top byte FF means opaque. It would make the colour negative as a signed 32-bit number,
    // hence the unsigned cast on the one side and the unsigned literal on the other.
    EXPECT_EQ(static_cast<uint32_t>(ps->stageParts().phillyLightsColors->at(0)), 0xFF31A2FDu);
    EXPECT_EQ(static_cast<uint32_t>(ps->stageParts().phillyLightsColors->at(4)), 0xFFFBA633u);

    ps = startSong("cocoa");
    EXPECT_TRUE(ps->precacheList->exists("Lights_Shut_off"));
    ASSERT_TRUE(ps->stageParts().bottomBoppers->animation->exists("hey"));
    // A looping cheer would never finish by itself.
    EXPECT_FALSE(ps->stageParts().bottomBoppers->animation->getByName("hey")->looped);

    ps = startSong("senpai");
    // These names are static, so starting a song on this stage replaces them for the whole game
    // over screen.
    EXPECT_EQ(GameOverSubstate::characterName, "bf-pixel-dead");
    EXPECT_EQ(GameOverSubstate::deathSoundName, "snj_loss_sfx-pixel");
    EXPECT_EQ(GameOverSubstate::loopSoundName, "gameOver-pixel");
    EXPECT_EQ(GameOverSubstate::endSoundName, "gameOverEnd-pixel");
    // The school pictures are sized from one common width, 256 * 6 = 1536. The back trees get 0.8
    // of it, 1228 after truncation, and the front trees 1.4, which is 2150. The table has factor 0
    // for them because these widths do not derive from their own frames.
    int treeWidth = static_cast<int>(256 * 6);
    std::vector<Ref<FlxBasic>> school = layersBehindSingers(*ps);
    for (int i : {0, 1, 2}) EXPECT_NEAR(static_cast<FlxSprite*>(school[i].get())->width, treeWidth, 0.01);
    EXPECT_NEAR(static_cast<FlxSprite*>(school[3].get())->width, static_cast<int>(treeWidth * 0.8), 0.01);
    EXPECT_NEAR(static_cast<FlxSprite*>(school[4].get())->width, static_cast<int>(treeWidth * 1.4), 0.01);
    EXPECT_NEAR(static_cast<FlxSprite*>(school[5].get())->width, treeWidth, 0.01);
    // Smoothing would blur the enlarged pixel art.
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(static_cast<FlxSprite*>(school[i].get())->antialiasing) << i;
    EXPECT_NEAR(ps->stageParts().bgGirls->width, static_cast<int>(ps->stageParts().bgGirls->frameWidth * 6), 0.01);

    ClientPrefs::lowQuality = true;
    ps = startSong("senpai");
    EXPECT_FALSE(ps->stageParts().bgGirls);
    school = layersBehindSingers(*ps);
    // The first three school layers appear at both quality levels, so their indexes still hold;
    // those after them shift.
    for (int i : {0, 1, 2}) EXPECT_NEAR(static_cast<FlxSprite*>(school[i].get())->width, treeWidth, 0.01);
    ps = startSong("thorns");
    EXPECT_FALSE(ps->stageParts().bgGhouls);
    ps = startSong("ugh");
    EXPECT_TRUE(ps->stageParts().tankmanRun) << "the soldiers' group exists in low quality";
    // Low quality keeps three of the six foreground sprites.
    EXPECT_EQ(ps->stageParts().foregroundSprites->members->length(), 3);
    ClientPrefs::lowQuality = false;

    ps = startSong("thorns");
    // The ghouls are built with the stage but start hidden.
    EXPECT_FALSE(ps->stageParts().bgGhouls->visible);
    EXPECT_DOUBLE_EQ(
        layersBehindSingers(*ps)[0].get() ? static_cast<FlxSprite*>(layersBehindSingers(*ps)[0].get())->scale->x : 0,
        6);

    ps = startSong("ugh");
    EXPECT_GT(indexOf(*ps, ps->stageParts().foregroundSprites), indexOf(*ps, ps->singers.boyfriendGroup));
    // Listed in drawing order, not by number: tank3 comes last and so lies in front of the others.
    const char* fronts[] = {"tank0", "tank1", "tank2", "tank4", "tank5", "tank3"};
    ASSERT_EQ(ps->stageParts().foregroundSprites->members->length(), 6);
    for (int i = 0; i < 6; ++i) {
        auto* f = static_cast<BGSprite*>(ps->stageParts().foregroundSprites->members->at(i).get());
        EXPECT_TRUE(showsImage(f, fronts[i])) << fronts[i];
        EXPECT_FALSE(f->animation->curAnim->looped);
    }

    ps = startSong("whos-the-best");
    EXPECT_GT(indexOf(*ps, ps->stageParts().frontShrubbery), indexOf(*ps, ps->singers.boyfriendGroup));
    EXPECT_DOUBLE_EQ(ps->stageParts().frontShrubbery->x, -51);
    EXPECT_DOUBLE_EQ(ps->stageParts().frontShrubbery->scrollFactor->x, 0.9);
    EXPECT_DOUBLE_EQ(ps->stageParts().frontShrubbery->scale->x, 1.5);
    // A sprite that is kept as a stage member but was never added to the state would give -1 here.
    for (const Ref<BGSprite>& m :
         {ps->stageParts().sky, ps->stageParts().clouds, ps->stageParts().cityLeft, ps->stageParts().cityRight,
          ps->stageParts().shrubbery, ps->stageParts().park, ps->stageParts().chair})
        EXPECT_GE(indexOf(*ps, m), 0);

    ps = startSong("bopeebo");
    ASSERT_TRUE(ps->stageParts().dadbattleSmokes);
    // The smoke is created with the stage but not added to the state, so it is not drawn yet.
    EXPECT_EQ(indexOf(*ps, ps->stageParts().dadbattleSmokes), -1);
    // Index 3 is the second stage_light row of the table, the one at x 1225; it exists at full
    // quality only.
    EXPECT_TRUE(static_cast<FlxSprite*>(layersBehindSingers(*ps)[3].get())->flipX) << "the right light is mirrored";
}

// A stage the build does not know builds nothing and keeps no stage member.
TEST_F(PlayStageTest, AnUnknownStageBuildsNothing) {
    Dynamic song = chart("bopeebo");
    song.get("song").isString();
    // The chart's own stage field decides the stage, even for a song that normally has a built-in
    // one.
    song.set("stage", "someModStage");
    FlxG::random->set_initialSeed(7);
    Ref<PlayState> ps = start(song);
    EXPECT_EQ(PlayState::curStage, "someModStage");
    EXPECT_TRUE(layersBehindSingers(*ps).empty());
    // One member from each of several stages is checked, so a builder that ran by mistake would
    // show up.
    EXPECT_FALSE(ps->stageParts().dadbattleSmokes);
    EXPECT_FALSE(ps->stageParts().halloweenWhite);
    EXPECT_FALSE(ps->stageParts().phillyTrain);
    EXPECT_FALSE(ps->stageParts().limo);
    EXPECT_FALSE(ps->stageParts().tankGround);
}

// The tank's clouds drift from a random place; the rolling tank starts on its arc.
TEST_F(PlayStageTest, TankCloudsAndArc) {
    // Gathers the starting places across the seeds. A fixed place inside the allowed range would
    // pass every check in the loop and fail only at the final count.
    std::set<double> cloudX;
    for (int seed : {3, 99, 12345}) {
        FlxG::random->set_initialSeed(seed);
        Ref<PlayState> ps = start(chart("ugh"));
        // The clouds are layer 1 at full quality only; in low quality the ruins take that index.
        auto* c = static_cast<BGSprite*>(layersBehindSingers(*ps)[1].get());
        EXPECT_GE(c->x, -700);
        EXPECT_LE(c->x, -100);
        EXPECT_GE(c->y, -20);
        EXPECT_LE(c->y, 20);
        // An inactive object is not updated, so its velocity would never move it.
        EXPECT_TRUE(c->active);
        EXPECT_GE(c->velocity->x, 5);
        EXPECT_LE(c->velocity->x, 15);
        cloudX.insert(c->x);

        // The angle is kept in degrees and turned by 180 before use. At tankAngle 90 this is 270
        // degrees, where the cosine is 0 and the sine -1: the tank is at the top of its arc, at x
        // tankX and y 200, tilted by 15.
        double a = (ps->stageParts().tankAngle + 180) * M_PI / 180;
        EXPECT_NEAR(ps->stageParts().tankGround->x, ps->stageParts().tankX + 1500 * std::cos(a), 1e-9);
        EXPECT_NEAR(ps->stageParts().tankGround->y, 1300 + 1100 * std::sin(a), 1e-9);
        EXPECT_NEAR(ps->stageParts().tankGround->angle, ps->stageParts().tankAngle - 75, 1e-9);

        // One second along the arc at the tank's speed.
        double before = ps->stageParts().tankAngle;
        // Called directly with a whole second, so the angle must grow by exactly one tankSpeed.
        TankStage::moveTank(*ps, 1.0);
        EXPECT_NEAR(ps->stageParts().tankAngle, before + ps->stageParts().tankSpeed, 1e-9);
        a = (ps->stageParts().tankAngle + 180) * M_PI / 180;
        // Writing 400 instead of tankX also pins down the arc's centre.
        EXPECT_NEAR(ps->stageParts().tankGround->x, 400 + 1500 * std::cos(a), 1e-9);
        ps->flow.inCutscene = true;
        TankStage::moveTank(*ps, 1.0);
        // The expected angle still holds a single step, because the second call must change
        // nothing.
        EXPECT_NEAR(ps->stageParts().tankAngle, before + ps->stageParts().tankSpeed, 1e-9) << "no move in a cutscene";
        ps->flow.inCutscene = false;
    }
    EXPECT_GT(cloudX.size(), 1u);
}

}  // namespace
