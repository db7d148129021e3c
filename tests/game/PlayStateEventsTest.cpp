// The chart events of the play state: preparation while the chart is read
// (preloaded characters, the spotlight and glow objects built once), early
// firing, firing in time order, and a table firing each built-in event with
// its values on a stage it works on.
#include "PlayStageFixture.h"

#include "Achievements.h"
#include "core/Anon.h"
#include "flixel/FlxCamera.h"
#include "flixel/animation/FlxAnimationController.h"

#include <cmath>
#include <functional>
#include <vector>

namespace {

// One extra row for a song's event list. The time is in milliseconds, the unit of the strumTime
// values the tests read back, and both values stay text because the events parse them themselves.
struct ChartEvent {
    double time;
    const char* name;
    const char* value1;
    const char* value2;
};

// The chart of a song with extra events in its own list.
Dynamic withEvents(Dynamic song, std::initializer_list<ChartEvent> events) {
    // A chart may come without a list of its own, so an empty one is created first. The song is
    // changed in place and the same object is returned.
    Dynamic list = song.get("events");
    if (list.isNull()) {
        list = Dynamic(newDynArray());
        song.set("events", list);
    }
    // Each event gets its own entry of the form [time, [[name, value1, value2]]], so {0, "Set GF
    // Speed", "2", ""} becomes [0, [["Set GF Speed", "2", ""]]]. Two events at the same time stay
    // separate entries in the order given, which the ordering test depends on.
    for (const ChartEvent& e : events)
        list.asArray()->pushDyn(Dynamic(newDynArray(
            {Dynamic(e.time), Dynamic(newDynArray({Dynamic(Dynamic(newDynArray({e.name, e.value1, e.value2})))}))})));
    return song;
}

// A missing sprite or animation controller gives an empty name, so a comparison fails with a
// readable message instead of a crash.
std::string anim(const FlxSprite* s) { return s && s->animation ? s->animation->get_name() : std::string(); }

// Runs the whole game at the fixed 60 frames a second. Checks on one-second tweens use 62 frames,
// about 1.03 s, so that rounding in the summed time cannot leave the tween unfinished.
void frames(int n) {
    for (int i = 0; i < n; ++i) FlxG::game->step(1.0 / 60);
}

// Whether the camera shakes over the next frames.
bool shakes(const Ref<FlxCamera>& cam) {
    // The camera is updated directly, without stepping the game. Ten frames are about 0.17 s,
    // shorter than the 0.3 s and 0.5 s shakes in the table, and one non-zero offset in any of them
    // is enough because a single frame may happen to land on zero.
    bool moved = false;
    for (int i = 0; i < 10; ++i) {
        cam->update(1.0 / 60);
        moved |= cam->shakeOffsetX() != 0 || cam->shakeOffsetY() != 0;
    }
    return moved;
}

class Events : public PlayStageTest {
protected:
    Ref<PlayState> play(const std::string& song, std::initializer_list<ChartEvent> events = {}) {
        // The seed must be set before the state is created, so that values drawn from FlxG::random
        // while the stage is built repeat from run to run.
        FlxG::random->set_initialSeed(99);
        return start(withEvents(chart(song), events));
    }
    // Compares the exact class path, so subclasses do not count, and looks only at direct members
    // of the state, not inside its groups. Empty slots in the member list are skipped.
    static int countOf(PlayState& ps, const char* cls) {
        int n = 0;
        for (const Ref<FlxBasic>& b : ps.members->items)
            if (b && b->getClass()->path() == cls) ++n;
        return n;
    }
};

// ---- preparation and timing

TEST_F(Events, AChangeCharacterEventPreloadsIntoTheSlotItsTriggerUses) {
    // The events lie five to seven seconds ahead, so none of them fires here: what the maps hold
    // comes from preparation alone. The three rows cover the opponent as "1", the player as "0"
    // and the girlfriend by name.
    Ref<PlayState> ps = play("bopeebo", {{5000, "Change Character", "1", "pico"},
                                         {6000, "Change Character", "0", "bf-car"},
                                         {7000, "Change Character", "girlfriend", "gf-car"}});
    EXPECT_TRUE(ps->singers.dadMap->exists("pico"));
    // Guards against reading "1" as the girlfriend's slot: a character preloaded there would be
    // missing when the trigger looks for it among the opponents.
    EXPECT_FALSE(ps->singers.gfMap->exists("pico"));
    EXPECT_TRUE(ps->singers.boyfriendMap->exists("bf-car"));
    EXPECT_TRUE(ps->singers.gfMap->exists("gf-car"));
    // Taken before the trigger. The same length afterwards shows that the switch added no second
    // "pico" to the group.
    int dads = ps->singers.dadGroup->get_length();
    Ref<Character> preloaded = ps->singers.dadMap->get("pico");
    // The preloaded character already sits in the group, so it has to be practically invisible.
    // The bound leaves room for a tiny alpha above zero.
    EXPECT_LT(preloaded->alpha, 0.001);

    ps->triggerEventNote("Change Character", "1", "pico");
    // Compares pointers rather than names, since a freshly built "pico" would carry the same name.
    EXPECT_EQ(ps->singers.dad.get(), preloaded.get()) << "the switch uses the preloaded character";
    EXPECT_EQ(ps->singers.dadGroup->get_length(), dads);
    EXPECT_DOUBLE_EQ(ps->singers.dad->alpha, 1);
    EXPECT_EQ(ps->hud.iconP2->getCharacter(), ps->singers.dad->healthIcon.toString());
}

TEST_F(Events, ObjectBuildingEventsPrepareOncePerName) {
    // The events file of "dad-battle" holds four spotlight events.
    Ref<PlayState> ps = play("dad-battle");
    // Stops the test here when the light is missing, because the lines below use the stage parts
    // without checking them.
    ASSERT_TRUE(ps->stageParts().dadbattleLight);
    EXPECT_EQ(ps->stageParts().dadbattleSmokes->get_length(), 2);
    // Members are drawn in list order, so an index one higher puts the smoke directly in front of
    // the light.
    EXPECT_EQ(ps->members->indexOf(ps->stageParts().dadbattleSmokes),
              ps->members->indexOf(ps->stageParts().dadbattleLight) + 1);
    // The light has no class of its own to count, so it is recognised by its additive blend
    // together with its alpha of 0.375. Building once per event would give four matches instead of
    // one.
    int lights = 0;
    for (const Ref<FlxBasic>& b : ps->members->items)
        if (auto* s = dynamic_cast<BGSprite*>(b.get()); s && s->blend == BlendMode::ADD && s->alpha == 0.375) ++lights;
    EXPECT_EQ(lights, 1);
    for (const Ref<FlxBasic>& b : ps->stageParts().dadbattleSmokes->get_members()->items) {
        auto* smoke = static_cast<BGSprite*>(b.get());
        EXPECT_DOUBLE_EQ(smoke->scrollFactor->x, 1.2);
        EXPECT_DOUBLE_EQ(smoke->scrollFactor->y, 1.05);
        // The height may vary by 20 pixels either way around 660, so only the band is checked.
        EXPECT_GE(smoke->y, 640);
        EXPECT_LE(smoke->y, 680);
        EXPECT_TRUE(smoke->active);
    }
    auto* left = static_cast<BGSprite*>(ps->stageParts().dadbattleSmokes->memberAt(0).get());
    auto* right = static_cast<BGSprite*>(ps->stageParts().dadbattleSmokes->memberAt(1).get());
    // At no more than 22 pixels a second a smoke moves about 0.37 pixels a frame, so a tolerance
    // of 5 covers some 13 frames of drift.
    EXPECT_NEAR(left->x, -1350, 5) << "drifting since the build";
    EXPECT_NEAR(right->x, 1750, 5);
    // The two smokes drift towards each other at 15 to 22 pixels a second: the left one has a
    // positive speed, the right one the same range negated.
    EXPECT_GE(left->velocity->x, 15);
    EXPECT_LE(left->velocity->x, 22);
    EXPECT_LE(right->velocity->x, -15);
    EXPECT_GE(right->velocity->x, -22);
    EXPECT_TRUE(right->flipX);
    // The cover is built ahead but stays hidden until an event shows it.
    EXPECT_FALSE(ps->stageParts().dadbattleBlack->visible);
    EXPECT_DOUBLE_EQ(ps->stageParts().dadbattleBlack->alpha, 0.25);

    // "blammed" holds seven glow events.
    ps = play("blammed");
    EXPECT_EQ(countOf(*ps, "PhillyGlowGradient"), 1);
    // The four glow objects must lie directly behind the street in this order: cover, gradient,
    // specks, lit window. Positions are taken relative to the street, so sprites added further
    // back do not disturb the check.
    int street = ps->members->indexOf(ps->stageParts().phillyStreet);
    EXPECT_EQ(ps->members->indexOf(ps->stageParts().blammedLightsBlack), street - 4);
    EXPECT_EQ(ps->members->indexOf(ps->stageParts().phillyGlowGradient), street - 3);
    EXPECT_EQ(ps->members->indexOf(ps->stageParts().phillyGlowParticles), street - 2);
    EXPECT_EQ(ps->members->indexOf(ps->stageParts().phillyWindowEvent), street - 1);
    EXPECT_TRUE(ps->precacheList->exists("philly/particle"));
    // The lit window is laid over the ordinary one, so a different x would show as a double image.
    EXPECT_DOUBLE_EQ(ps->stageParts().phillyWindowEvent->x, ps->stageParts().phillyWindow->x);

    // Off their stages they build nothing and do nothing.
    ps = play("bopeebo", {{100, "Philly Glow", "1", ""}});
    EXPECT_FALSE(ps->stageParts().phillyGlowGradient);
    // Nothing is asserted after this call; the test passes when the trigger returns although the
    // glow objects were never built.
    ps->triggerEventNote("Philly Glow", "1", "");
    ps = play("pico", {{100, "Dadbattle Spotlight", "1", ""}});
    EXPECT_FALSE(ps->stageParts().dadbattleLight);
    ps->triggerEventNote("Dadbattle Spotlight", "1", "");
}

TEST_F(Events, EventsFireInTimeOrderAndKillHenchmenEarly) {
    // The two speed events at 0 show that equal times keep their chart order: the result is 3 only
    // if "2" fires first. The pair at 3000 shows that the early lead belongs to the kill event and
    // not to everything at that time.
    Ref<PlayState> ps = play("satin-panties", {{0, "Set GF Speed", "2", ""},
                                               {0, "Set GF Speed", "3", ""},
                                               {3000, "Kill Henchmen", "", ""},
                                               {3000, "Set GF Speed", "5", ""}});
    // The times are read from the prepared event list, where the lead is already subtracted: 3000
    // - 280 = 2720 for the kill, while the speed event keeps 3000.
    std::vector<double> kills, speeds;
    for (const Dynamic& e : ps->lanes.eventNotes->items)
        if (e.get("event").asString() == "Kill Henchmen") kills.push_back(e.get("strumTime").asFloat());
        else if (e.get("event").asString() == "Set GF Speed") speeds.push_back(e.get("strumTime").asFloat());
    ASSERT_FALSE(kills.empty());
    EXPECT_DOUBLE_EQ(kills[0], 2720) << "280 ms early";
    EXPECT_EQ(speeds, (std::vector<double>{0, 0, 3000}));

    stepTo(-20);
    // A step is about 16.7 ms, so the position can end up past the requested time. Were it already
    // at 0 or later, the next check would no longer show the speed from before the events.
    ASSERT_LT(Conductor::songPosition, 0);
    EXPECT_EQ(ps->gfSpeed, 1);
    stepTo(0);
    EXPECT_EQ(ps->gfSpeed, 3) << "both fired in chart order on the first frame at 0";
    // Stopping at 2700 leaves room for one step of overshoot, to about 2717, and still stays short
    // of 2720.
    stepTo(2700);
    ASSERT_LT(Conductor::songPosition, 2720);
    EXPECT_EQ(ps->stageParts().limoKillingState, 0);
    stepTo(2720);
    // One more frame gives the event time to fire and the stage time to react. The state may have
    // moved on from 1 by then, hence the check for at least 1.
    step();
    EXPECT_GE(ps->stageParts().limoKillingState, 1);
    // Still 3 after the kill has fired, so the speed event with the same chart time was not pulled
    // forward with it.
    EXPECT_EQ(ps->gfSpeed, 3);
    stepTo(3001);
    EXPECT_EQ(ps->gfSpeed, 5);
}

// ---- one table of every built-in event

struct EventCase {
    // Becomes part of the test's name, so it must be unique in the table, not empty, and made of
    // letters and digits only; gtest rejects a duplicate.
    const char* label;
    const char* song;
    const char* event;
    const char* value1;
    const char* value2;
    // Optional, null when there is nothing to set up. It runs after the song has started and just
    // before the trigger.
    std::function<void(PlayState&)> before;
    // Required, since calling an empty std::function throws. It runs straight after the trigger
    // with no frame in between, so timers still hold their full value and a case that needs time
    // to pass steps the game itself.
    std::function<void(PlayState&)> check;
};

// gtest finds this by its name and the parameter's namespace. Without it a failing case would be
// printed as raw bytes.
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.event << " (" << c.value1 << ", " << c.value2 << ")"; }

// The fixture already derives from ::testing::Test, so the parameter is mixed in through the
// interface; TestWithParam would bring in a second Test base.
class EveryEvent : public Events, public ::testing::WithParamInterface<EventCase> {};

TEST_P(EveryEvent, HasItsEffect) {
    const EventCase& c = GetParam();
    // Putting the event in the chart makes its preparation run, such as preloading a character or
    // building the spotlight. At 999999 ms, more than 16 minutes in, it cannot fire by itself
    // during a case.
    Ref<PlayState> ps = play(c.song, {{999999, c.event, c.value1, c.value2}});
    stepTo(10);
    if (c.before) c.before(*ps);
    ps->triggerEventNote(c.event, c.value1, c.value2);
    c.check(*ps);
}

// Puts the singers into a pose that is neither "hey" nor "cheer", so a later check on those names
// can only be met by the event itself.
void noDance(PlayState& ps) {
    // The first entry is converted explicitly because a braced list in a range loop needs one
    // common type. A song without one of the singers is covered by the null check below.
    for (const Ref<Character>& ch : {Ref<Character>(ps.singers.boyfriend), ps.singers.gf, ps.singers.dad})
        if (ch) ch->playAnim("singDOWN", true);
}

// The rows are built when gtest registers the tests, before a fixture is set up, so game state may
// be touched only inside the lambdas, through the play state they receive.
std::vector<EventCase> eventCases() {
    return {
        {"HeyPlayerOnly", "bopeebo", "Hey!", "BF", "-1", noDance,
         [](PlayState& ps) {
             EXPECT_EQ(anim(ps.singers.boyfriend.get()), "hey");
             EXPECT_TRUE(ps.singers.boyfriend->specialAnim);
             // A time of "-1" is not usable, so the default of 0.6 s applies. The comparison can
             // be exact because no frame has run since the trigger.
             EXPECT_DOUBLE_EQ(ps.singers.boyfriend->heyTimer, 0.6);
             EXPECT_NE(anim(ps.singers.gf.get()), "cheer");
         }},
        {"HeyGirlfriendOnly", "bopeebo", "Hey!", "GF ", "2", noDance,
         [](PlayState& ps) {
             // The value is written "GF " with a trailing space, so this also checks that spaces
             // around the name are ignored.
             EXPECT_EQ(anim(ps.singers.gf.get()), "cheer");
             EXPECT_DOUBLE_EQ(ps.singers.gf->heyTimer, 2);
             EXPECT_NE(anim(ps.singers.boyfriend.get()), "hey");
         }},
        {"HeyBothOnTheMall", "cocoa", "Hey!", "", "", noDance,
         [](PlayState& ps) {
             EXPECT_EQ(anim(ps.singers.gf.get()), "cheer");
             EXPECT_EQ(anim(ps.singers.boyfriend.get()), "hey");
             // With no name given both singers react, and on this stage the crowd joins in with a
             // timer of its own.
             EXPECT_EQ(anim(ps.stageParts().bottomBoppers.get()), "hey");
             EXPECT_DOUBLE_EQ(ps.stageParts().heyTimer, 0.6);
         }},
        {"HeyAGirlfriendOpponentCheers", "tutorial", "Hey!", "1", "", noDance,
         [](PlayState& ps) { EXPECT_EQ(anim(ps.singers.dad.get()), "cheer"); }},
        {"SetGFSpeedZero", "bopeebo", "Set GF Speed", "0", "", nullptr,
         [](PlayState& ps) { EXPECT_EQ(ps.gfSpeed, 1); }},
        {"SetGFSpeedNegative", "bopeebo", "Set GF Speed", "-3", "", nullptr,
         [](PlayState& ps) { EXPECT_EQ(ps.gfSpeed, 1); }},
        {"SetGFSpeedWord", "bopeebo", "Set GF Speed", "fast", "", [](PlayState& ps) { ps.gfSpeed = 4; },
         [](PlayState& ps) { EXPECT_EQ(ps.gfSpeed, 1); }},
        {"SetGFSpeedDigitsThenLetters", "bopeebo", "Set GF Speed", "3abc", "", nullptr,
         [](PlayState& ps) { EXPECT_EQ(ps.gfSpeed, 3); }},
        {"AddCameraZoomDefaults", "bopeebo", "Add Camera Zoom", "", "",
         [](PlayState& ps) {
             // Both zooms start at 1 so that the default steps can be read off directly: 1 + 0.015
             // for the game camera and 1 + 0.03 for the HUD.
             FlxG::camera->set_zoom(1);
             ps.cams.camHUD->set_zoom(1);
         },
         [](PlayState& ps) {
             EXPECT_NEAR(FlxG::camera->zoom, 1.015, 1e-12);
             EXPECT_NEAR(ps.cams.camHUD->zoom, 1.03, 1e-12);
         }},
        {"AddCameraZoomValues", "bopeebo", "Add Camera Zoom", "0.1", "0.2",
         [](PlayState& ps) {
             FlxG::camera->set_zoom(1);
             ps.cams.camHUD->set_zoom(1);
         },
         [](PlayState& ps) {
             // The first value belongs to the game camera and the second to the HUD; swapped
             // values would give 1.2 and 1.1.
             EXPECT_NEAR(FlxG::camera->zoom, 1.1, 1e-12);
             EXPECT_NEAR(ps.cams.camHUD->zoom, 1.2, 1e-12);
         }},
        {"AddCameraZoomCapped", "bopeebo", "Add Camera Zoom", "", "", [](PlayState&) { FlxG::camera->set_zoom(1.35); },
         [](PlayState&) { EXPECT_DOUBLE_EQ(FlxG::camera->zoom, 1.35); }},
        {"AddCameraZoomSettingOff", "bopeebo", "Add Camera Zoom", "", "",
         [](PlayState&) {
             // This setting is static and outlives the play state, so it has to be put back before
             // another test relies on zooming.
             ClientPrefs::camZooms = false;
             FlxG::camera->set_zoom(1);
         },
         [](PlayState&) { EXPECT_DOUBLE_EQ(FlxG::camera->zoom, 1); }},
        {"PlayAnimationOnThePlayer", "bopeebo", "Play Animation", "singUP", "bf", nullptr,
         [](PlayState& ps) {
             EXPECT_EQ(anim(ps.singers.boyfriend.get()), "singUP");
             EXPECT_TRUE(ps.singers.boyfriend->specialAnim);
         }},
        {"PlayAnimationOnTheGirlfriendByNumber", "bopeebo", "Play Animation", "cheer", "2", nullptr,
         [](PlayState& ps) { EXPECT_EQ(anim(ps.singers.gf.get()), "cheer"); }},
        {"PlayAnimationOnTheOpponent", "ugh", "Play Animation", "ugh", "dad", nullptr,
         [](PlayState& ps) {
             EXPECT_EQ(anim(ps.singers.dad.get()), "ugh");
             EXPECT_TRUE(ps.singers.dad->specialAnim);
         }},
        {"CameraFollowPosHolds", "bopeebo", "Camera Follow Pos", "100", "", nullptr,
         [](PlayState& ps) {
             EXPECT_TRUE(ps.cams.isCameraOnForcedPos);
             EXPECT_DOUBLE_EQ(ps.cams.camFollow->x, 100);
             // One coordinate is enough to hold the camera. The empty one counts as 0 and does not
             // keep the previous y.
             EXPECT_DOUBLE_EQ(ps.cams.camFollow->y, 0);
         }},
        {"CameraFollowPosReleases", "bopeebo", "Camera Follow Pos", "", "",
         [](PlayState& ps) { ps.cams.isCameraOnForcedPos = true; },
         [](PlayState& ps) { EXPECT_FALSE(ps.cams.isCameraOnForcedPos); }},
        {"AltIdleAnimation", "bopeebo", "Alt Idle Animation", "girlfriend", "-alt", nullptr,
         [](PlayState& ps) { EXPECT_EQ(ps.singers.gf->idleSuffix, "-alt"); }},
        {"AltIdleAnimationOpponent", "bopeebo", "Alt Idle Animation", "", "-alt", nullptr,
         [](PlayState& ps) {
             EXPECT_EQ(ps.singers.dad->idleSuffix, "-alt");
             // An empty target means the opponent for this event, so the player must keep an empty
             // suffix.
             EXPECT_EQ(ps.singers.boyfriend->idleSuffix, "");
         }},
        {"ScreenShakeGameCamera", "bopeebo", "Screen Shake", "0.5, 0.01", "", nullptr,
         [](PlayState& ps) {
             // Each value reads "duration, intensity", here 0.5 s at 0.01, and the space after the
             // comma is accepted. The first value drives the game camera, the second the HUD.
             EXPECT_TRUE(shakes(ps.cams.camGame));
             EXPECT_FALSE(shakes(ps.cams.camHUD));
         }},
        {"ScreenShakeWithoutIntensity", "bopeebo", "Screen Shake", "0.5", "0.5,", nullptr,
         [](PlayState& ps) {
             // Neither "0.5" nor "0.5," gives an intensity, so both cameras stay still instead of
             // falling back to a default strength.
             EXPECT_FALSE(shakes(ps.cams.camGame));
             EXPECT_FALSE(shakes(ps.cams.camHUD));
         }},
        {"ScreenShakeHud", "bopeebo", "Screen Shake", "", "0.3,0.02", nullptr,
         [](PlayState& ps) { EXPECT_TRUE(shakes(ps.cams.camHUD)); }},
        {"ChangeCharacterOpponent", "bopeebo", "Change Character", "dad", "spooky", nullptr,
         [](PlayState& ps) {
             EXPECT_EQ(ps.singers.dad->curCharacter, "spooky");
             EXPECT_EQ(ps.hud.iconP2->getCharacter(), ps.singers.dad->healthIcon.toString());
         }},
        {"ChangeCharacterOpponentToGirlfriendHidesHer", "bopeebo", "Change Character", "1", "gf-car", nullptr,
         [](PlayState& ps) {
             EXPECT_EQ(ps.singers.dad->curCharacter, "gf-car");
             // With a girlfriend character as the opponent, the one at the speakers is hidden so
             // that she does not appear twice.
             EXPECT_FALSE(ps.singers.gf->visible);
         }},
        {"ChangeCharacterPlayer", "bopeebo", "Change Character", "", "bf-car", nullptr,
         [](PlayState& ps) {
             // An empty slot means the player here, unlike Alt Idle Animation, where it means the
             // opponent.
             EXPECT_EQ(ps.singers.boyfriend->curCharacter, "bf-car");
             EXPECT_EQ(ps.hud.iconP1->getCharacter(), ps.singers.boyfriend->healthIcon.toString());
         }},
        {"ChangeCharacterGirlfriend", "bopeebo", "Change Character", "2", "gf-christmas", nullptr,
         [](PlayState& ps) { EXPECT_EQ(ps.singers.gf->curCharacter, "gf-christmas"); }},
        {"ChangeCharacterOtherSlot", "bopeebo", "Change Character", "7", "pico", nullptr,
         [](PlayState& ps) {
             // "7" names none of the slots, so the song's own singers stay.
             EXPECT_EQ(ps.singers.dad->curCharacter, "dad");
             EXPECT_EQ(ps.singers.boyfriend->curCharacter, "bf");
         }},
        {"BGFreaksExpression", "senpai", "BG Freaks Expression", "", "", nullptr,
         [](PlayState& ps) { EXPECT_TRUE(ps.stageParts().bgGirls->isPissed); }},
        {"BGFreaksExpressionElsewhere", "bopeebo", "BG Freaks Expression", "", "", nullptr,
         [](PlayState& ps) { EXPECT_FALSE(ps.stageParts().bgGirls); }},
        {"ChangeScrollSpeedAtOnce", "bopeebo", "Change Scroll Speed", "2", "", nullptr,
         [](PlayState& ps) {
             // The value multiplies the chart's speed and does not replace it. Without a duration
             // the change applies at once, with no tween.
             EXPECT_DOUBLE_EQ(ps.songSpeed, PlayState::SONG.get("speed").asFloat() * 2);
             // The offset has to follow the speed, as it is a distance of 350 turned into time: at
             // speed 2 it is 175, at speed 1 it is 350.
             EXPECT_DOUBLE_EQ(ps.noteKillOffset, 350 / ps.songSpeed);
         }},
        {"ChangeScrollSpeedOverTime", "bopeebo", "Change Scroll Speed", "0.5", "1", nullptr,
         [](PlayState& ps) {
             ASSERT_TRUE(ps.songSpeedTween);
             frames(62);
             // The finished tween must also clear its reference. 62 frames last just over the one
             // second asked for, so the speed is exactly at its target.
             EXPECT_FALSE(ps.songSpeedTween);
             EXPECT_DOUBLE_EQ(ps.songSpeed, PlayState::SONG.get("speed").asFloat() * 0.5);
         }},
        {"ChangeScrollSpeedConstant", "bopeebo", "Change Scroll Speed", "3", "",
         [](PlayState& ps) { ps.songSpeedType = "constant"; },
         [](PlayState& ps) { EXPECT_DOUBLE_EQ(ps.songSpeed, PlayState::SONG.get("speed").asFloat()); }},
        {"SetPropertyOfTheState", "bopeebo", "Set Property", "camZooming", "true",
         [](PlayState& ps) { ps.cams.camZooming = false; }, [](PlayState& ps) { EXPECT_TRUE(ps.cams.camZooming); }},
        {"SetPropertyANumber", "bopeebo", "Set Property", "health", "1.5", nullptr,
         [](PlayState& ps) { EXPECT_DOUBLE_EQ(ps.health, 1.5); }},
        {"SetPropertyAlongAPath", "bopeebo", "Set Property", "boyfriend.alpha", "0.5", nullptr,
         [](PlayState& ps) { EXPECT_DOUBLE_EQ(ps.singers.boyfriend->alpha, 0.5); }},
        {"SetPropertyText", "bopeebo", "Set Property", "boyfriend.idleSuffix", "-alt", nullptr,
         [](PlayState& ps) { EXPECT_EQ(ps.singers.boyfriend->idleSuffix, "-alt"); }},
        // A text member keeps the text as written; a number member takes the number.
        {"SetPropertyTextKeepsItsDigits", "bopeebo", "Set Property", "boyfriend.idleSuffix", "007", nullptr,
         [](PlayState& ps) { EXPECT_EQ(ps.singers.boyfriend->idleSuffix, "007"); }},
        {"SetPropertyTextOfTheState", "bopeebo", "Set Property", "curSong", "1.50", nullptr,
         [](PlayState& ps) { EXPECT_EQ(ps.curSong, "1.50"); }},
        {"SetPropertyTextVariable", "bopeebo", "Set Property", "label", "12",
         [](PlayState& ps) { ps.hub().variables->set("label", Dynamic("x")); },
         [](PlayState& ps) { EXPECT_TRUE(ps.hub().variables->get("label") == Dynamic("12")); }},
        {"SetPropertyIntFromDigits", "bopeebo", "Set Property", "combo", "007", nullptr,
         [](PlayState& ps) { EXPECT_EQ(ps.score.combo, 7); }},
        {"SetPropertyBoolFromANumber", "bopeebo", "Set Property", "camZooming", "1",
         [](PlayState& ps) { ps.cams.camZooming = false; }, [](PlayState& ps) { EXPECT_TRUE(ps.cams.camZooming); }},
        {"SetPropertyMissingMember", "bopeebo", "Set Property", "noSuchMember", "1", nullptr,
         [](PlayState& ps) {
             EXPECT_FALSE(ps.flow.endingSong);
             frames(5);
             // A failed assignment must neither end the song nor switch the screen, so the same
             // state has to be running a few frames later.
             EXPECT_EQ(FlxG::state.get(), &ps) << "the song goes on";
         }},
        {"SetPropertyMissingObject", "bopeebo", "Set Property", "nobody.alpha", "0", nullptr,
         [](PlayState& ps) { EXPECT_DOUBLE_EQ(ps.singers.boyfriend->alpha, 1); }},
        {"DadbattleSpotlightOnTheOpponent", "dad-battle", "Dadbattle Spotlight", "1", "", nullptr,
         [](PlayState& ps) {
             EXPECT_TRUE(ps.stageParts().dadbattleBlack->visible);
             EXPECT_TRUE(ps.stageParts().dadbattleLight->visible);
             EXPECT_TRUE(ps.stageParts().dadbattleSmokes->visible);
             // The light is made visible with alpha 0 and comes up only after a short delay; nine
             // frames, 0.15 s, are enough for it to reach 0.375 below.
             EXPECT_DOUBLE_EQ(ps.stageParts().dadbattleLight->alpha, 0);
             EXPECT_NEAR(ps.stageParts().dadbattleLight->x,
                         ps.singers.dad->getGraphicMidpoint()->x - ps.stageParts().dadbattleLight->width / 2, 1e-9);
             // Rearranged, the lower edge of the light lies 50 pixels below the lower edge of the
             // opponent.
             EXPECT_NEAR(ps.stageParts().dadbattleLight->y,
                         ps.singers.dad->y + ps.singers.dad->height - ps.stageParts().dadbattleLight->height + 50,
                         1e-9);
             frames(9);
             EXPECT_DOUBLE_EQ(ps.stageParts().dadbattleLight->alpha, 0.375);
         }},
        {"DadbattleSpotlightOnThePlayer", "dad-battle", "Dadbattle Spotlight", "3", "", nullptr,
         [](PlayState& ps) {
             EXPECT_FALSE(ps.stageParts().dadbattleBlack->visible) << "only mode 1 shows the cover";
             EXPECT_NEAR(ps.stageParts().dadbattleLight->x,
                         ps.singers.boyfriend->getGraphicMidpoint()->x - ps.stageParts().dadbattleLight->width / 2,
                         1e-9);
         }},
        {"DadbattleSpotlightOffTwice", "dad-battle", "Dadbattle Spotlight", "0", "",
         [](PlayState& ps) {
             // A known zoom makes the effect of switching off measurable. This call is the first
             // of the two; the table's own trigger follows as the second.
             ps.cams.defaultCamZoom = 1;
             ps.triggerEventNote("Dadbattle Spotlight", "0", "");
         },
         [](PlayState& ps) {
             // Each switch-off takes 0.12 from the zoom, even when the spotlight is already off: 1
             // - 0.12 - 0.12 = 0.76.
             EXPECT_NEAR(ps.cams.defaultCamZoom, 0.76, 1e-12);
             EXPECT_FALSE(ps.stageParts().dadbattleLight->visible);
             frames(62);
             EXPECT_NEAR(ps.stageParts().dadbattleSmokes->alpha, 0, 1e-9);
             // The smoke fades out within a second and is hidden only once the fade has ended, so
             // both values are checked after 62 frames.
             EXPECT_FALSE(ps.stageParts().dadbattleSmokes->visible);
         }},
        {"PhillyGlowOn", "blammed", "Philly Glow", "1", "", nullptr,
         [](PlayState& ps) {
             EXPECT_TRUE(ps.stageParts().phillyGlowGradient->visible);
             EXPECT_TRUE(ps.stageParts().blammedLightsBlack->visible);
             EXPECT_TRUE(ps.stageParts().phillyWindowEvent->visible);
             EXPECT_TRUE(ps.stageParts().phillyGlowParticles->visible);
             // The index is -1 while no glow is on, which would be out of range in the colour list
             // read next.
             ASSERT_GE(ps.stageParts().curLightEvent, 0);
             FlxColor c(static_cast<uint32_t>(ps.stageParts().phillyLightsColors->at(ps.stageParts().curLightEvent)));
             EXPECT_EQ(ps.stageParts().phillyGlowGradient->color.value, c.value);
             EXPECT_EQ(ps.stageParts().phillyWindowEvent->color.value, c.value);
             // The street takes the glow colour at half its brightness and the singers take it at
             // three quarters of its saturation. The expected values go through the same FlxColor
             // functions, so rounding to whole channels agrees.
             EXPECT_EQ(ps.stageParts().phillyStreet->color.value, c.withBrightness(c.brightness() * 0.5).value);
             EXPECT_EQ(ps.singers.boyfriend->color.value, c.withSaturation(c.saturation() * 0.75).value);
             EXPECT_TRUE(FlxG::camera->flashActive());
             // Never the colour in use.
             for (int i = 0; i < 20; ++i) {
                 // A single repeat could differ by luck, so the index before and after is compared
                 // over twenty triggers.
                 int last = ps.stageParts().curLightEvent;
                 ps.triggerEventNote("Philly Glow", "1", "");
                 EXPECT_NE(ps.stageParts().curLightEvent, last);
             }
         }},
        {"PhillyGlowSpecks", "blammed", "Philly Glow", "2", "",
         [](PlayState& ps) { ps.triggerEventNote("Philly Glow", "1", ""); },
         [](PlayState& ps) {
             // The specks come as three equal batches of 8 to 12, so the total is a multiple of 3
             // between 3 * 8 = 24 and 3 * 12 = 36.
             int n = ps.stageParts().phillyGlowParticles->get_length();
             EXPECT_TRUE(n % 3 == 0 && n >= 24 && n <= 36) << n;
             FlxColor c(static_cast<uint32_t>(ps.stageParts().phillyLightsColors->at(ps.stageParts().curLightEvent)));
             for (const Ref<FlxBasic>& b : ps.stageParts().phillyGlowParticles->members->items) {
                 auto* p = static_cast<PhillyGlowParticle*>(b.get());
                 // No frame has run since the trigger, so the specks are still at their starting
                 // height, 200 to 405 pixels below the gradient's original y.
                 EXPECT_GE(p->y, ps.stageParts().phillyGlowGradient->originalY + 200);
                 EXPECT_LE(p->y, ps.stageParts().phillyGlowGradient->originalY + 200 + 125 + 80);
                 // The furthest left a speck can start is -400 - 50 = -450. The 50 is a fifth of
                 // the spacing 2000 / 8 = 250, the widest one, which occurs with the smallest
                 // batch of 8.
                 EXPECT_GE(p->x, -400 - 2000.0 / 8 / 5);
             }
             (void)c;
             // The specks fade and leave the group.
             frames(60 * 8);
             // The specks must really be removed and not just turn transparent, or every further
             // event would make the group longer.
             EXPECT_EQ(ps.stageParts().phillyGlowParticles->get_length(), 0);
         }},
        {"PhillyGlowOff", "blammed", "Philly Glow", "0", "",
         [](PlayState& ps) { ps.triggerEventNote("Philly Glow", "1", ""); },
         [](PlayState& ps) {
             EXPECT_FALSE(ps.stageParts().phillyGlowGradient->visible);
             EXPECT_FALSE(ps.stageParts().blammedLightsBlack->visible);
             // Back to the value for no glow, so the next event may pick any colour. White on the
             // singers and the street means that no tint is left.
             EXPECT_EQ(ps.stageParts().curLightEvent, -1);
             EXPECT_EQ(ps.singers.boyfriend->color.value, FlxColor::WHITE);
             EXPECT_EQ(ps.stageParts().phillyStreet->color.value, FlxColor::WHITE);
         }},
        {"KillHenchmen", "satin-panties", "Kill Henchmen", "", "", nullptr,
         [](PlayState& ps) {
             EXPECT_EQ(ps.stageParts().limoKillingState, 1);
             // The kill is counted in a static that outlives the play state, so the case takes its
             // own one back.
             Achievements::henchmenDeath -= 1;
         }},
        {"TriggerBGGhouls", "thorns", "Trigger BG Ghouls", "", "", nullptr,
         [](PlayState& ps) {
             EXPECT_TRUE(ps.stageParts().bgGhouls->visible);
             // Being visible is not enough: the animation has to have started afresh, so it cannot
             // be finished right after the trigger.
             EXPECT_FALSE(ps.stageParts().bgGhouls->animation->curAnim->finished);
         }},
        {"UnknownEvent", "bopeebo", "No Such Event", "1", "2", nullptr,
         [](PlayState& ps) { EXPECT_FALSE(ps.flow.endingSong); }},
        {"NamesAreCaseSensitive", "bopeebo", "set gf speed", "4", "", nullptr,
         [](PlayState& ps) { EXPECT_EQ(ps.gfSpeed, 1); }},
    };
}

// The label replaces gtest's running number, giving names such as
// Table/EveryEvent.HasItsEffect/KillHenchmen, which can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Table, EveryEvent, ::testing::ValuesIn(eventCases()),
                         [](const auto& info) { return std::string(info.param.label); });

// Covers two different failures: the object exists but lacks the member, or the path breaks before
// its last part. Each leaves its own message quoting the path, so a mistake in a chart can be
// found from the trace.
TEST_F(Events, SetPropertyOnAMissingMemberIsTraced) {
    Ref<PlayState> ps = play("bopeebo");
    ps->triggerEventNote("Set Property", "noSuchMember", "1");
    EXPECT_TRUE(traced("Set Property \"noSuchMember\""));
    ps->triggerEventNote("Set Property", "nobody.alpha", "1");
    EXPECT_TRUE(traced("Set Property: nothing at \"nobody.alpha\""));
}

}  // namespace
