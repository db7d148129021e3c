// Camera targets and the step, beat and section hooks of the play state:
// singer and section aims with the stage offsets, the tutorial zoom, the beat
// zoom bump and its modulo, the icon bop, the beat dances and the camera hold
// they release, the song card's slide, the zoom steps of "Videogames" and the
// section's tempo change.
#include "PlayStageFixture.h"

#include "core/Anon.h"
#include "flixel/FlxCamera.h"
#include "flixel/animation/FlxAnimationController.h"

#include <cmath>

namespace {

using CameraHooks = PlayStageTest;

// A section list entry of the running chart.
Dynamic sectionOf(int i) { return PlayState::SONG.get("notes").at(i); }

// Gives an empty string for a sprite without an animation controller, so the callers below can
// compare or search the result without a null check.
std::string anim(const FlxSprite* s) { return s->animation ? s->animation->get_name() : std::string(); }

// Each offset has a value of its own, so a term that is dropped, doubled or taken from the wrong
// singer changes the sum. The opponent's aim, for example, lies 150 + 1 + 10 = 161 to the right of
// the singer's midpoint and 100 - 2 - 20 = 78 above it.
TEST_F(CameraHooks, SingerAndSectionAimsAddTheirOffsets) {
    Ref<PlayState> ps = startSong("bopeebo");
    ps->cams.opponentCameraOffset = newArray<double>({10, 20});
    ps->cams.boyfriendCameraOffset = newArray<double>({30, 40});
    ps->cams.girlfriendCameraOffset = newArray<double>({-5, -6});
    ps->singers.dad->cameraPosition = newArray<double>({1, 2});
    ps->singers.boyfriend->cameraPosition = newArray<double>({3, 4});
    ps->singers.gf->cameraPosition = newArray<double>({7, 8});

    ps->moveCamera(true);
    Ref<FlxPoint> m = ps->singers.dad->getMidpoint();
    EXPECT_DOUBLE_EQ(ps->cams.camFollow->x, m->x + 150 + 1 + 10);
    EXPECT_DOUBLE_EQ(ps->cams.camFollow->y, m->y - 100 + 2 + 20);

    ps->moveCamera(false);
    m = ps->singers.boyfriend->getMidpoint();
    // The player's own camera position is subtracted on x but added on y, while the stage offset
    // is added on both: x moves by -100 - 3 + 30 = -73 and y by -100 + 4 + 40 = -56.
    EXPECT_DOUBLE_EQ(ps->cams.camFollow->x, m->x - 100 - 3 + 30) << "the stage's player offset is added";
    EXPECT_DOUBLE_EQ(ps->cams.camFollow->y, m->y - 100 + 4 + 40);

    // A girlfriend section aims at her; without her the section's side decides.
    ps->curSection = 0;
    // The entry shares its object with PlayState::SONG, so these writes reach the chart that
    // moveCameraSection reads. Both flags are set on purpose: gfSection has to win over
    // mustHitSection while there is a girlfriend.
    Dynamic sec = sectionOf(0);
    sec.set("gfSection", true);
    sec.set("mustHitSection", true);
    ps->moveCameraSection();
    m = ps->singers.gf->getMidpoint();
    // This aim has no fixed shift such as the 150 or 100 of the other two, only the character's
    // position and the stage offset: 7 - 5 = 2 on x and 8 - 6 = 2 on y.
    EXPECT_DOUBLE_EQ(ps->cams.camFollow->x, m->x + 7 - 5);
    EXPECT_DOUBLE_EQ(ps->cams.camFollow->y, m->y + 8 - 6);
    // Holds a reference while the field is null, so the character outlives the check and can be
    // put back afterwards.
    Ref<Character> girl = ps->singers.gf;
    ps->singers.gf = nullptr;
    ps->moveCameraSection();
    m = ps->singers.boyfriend->getMidpoint();
    EXPECT_DOUBLE_EQ(ps->cams.camFollow->x, m->x - 100 - 3 + 30);
    ps->singers.gf = girl;

    // No section under curSection: nothing moves.
    ps->curSection = 100000;
    // A marker position; an aim at any singer would overwrite it.
    ps->cams.camFollow->set(1, 2);
    ps->moveCameraSection();
    EXPECT_DOUBLE_EQ(ps->cams.camFollow->x, 1);

    // A missing offset element reads as 0.
    ps->cams.opponentCameraOffset = newArray<double>({10});
    // Two kinds of gap at once: the stage offset has an x but no y, and the character has no
    // position array at all. The y aim is then the midpoint minus 100 with nothing added.
    ps->singers.dad->cameraPosition = nullptr;
    ps->moveCamera(true);
    m = ps->singers.dad->getMidpoint();
    EXPECT_DOUBLE_EQ(ps->cams.camFollow->y, m->y - 100);
}

TEST_F(CameraHooks, TutorialZoomsInOnTheOpponentAndOutOnThePlayer) {
    Ref<PlayState> ps = startSong("tutorial");
    // Clears the field first, so the tween found after moveCamera(true) must come from that call.
    // Starting the zoom at 1 leaves a real distance to the expected 1.3.
    ps->cams.cameraTwn = nullptr;
    FlxG::camera->set_zoom(1);
    ps->moveCamera(true);
    ASSERT_TRUE(ps->cams.cameraTwn);
    Ref<FlxTween> first = ps->cams.cameraTwn;
    ps->moveCamera(false);
    EXPECT_EQ(ps->cams.cameraTwn.get(), first.get()) << "a zoom already running is kept";
    // Four steps turned into updates at 60 a second. At 100 BPM a step lasts 150 ms, so this is
    // 600 ms or 36 updates; the 3 extra make up for the cut fraction and let the finished tween
    // clear its field.
    step(static_cast<int>(Conductor::stepCrochet * 4 / 1000 * 60) + 3);
    EXPECT_FALSE(ps->cams.cameraTwn);
    ps->cams.camZooming = false;
    EXPECT_NEAR(FlxG::camera->zoom, 1.3, 1e-9);
    ps->moveCamera(false);
    ASSERT_TRUE(ps->cams.cameraTwn);
    step(static_cast<int>(Conductor::stepCrochet * 4 / 1000 * 60) + 3);
    EXPECT_NEAR(FlxG::camera->zoom, 1, 1e-9);

    // Other songs never zoom this way.
    ps = startSong("bopeebo");
    ps->moveCamera(true);
    EXPECT_FALSE(ps->cams.cameraTwn);
}

// The bump depends on curStep, not curBeat: it comes when curStep % camModulo is 0, as with 396 %
// 99, but not with 20 % 16 = 4. It also needs the setting on and a zoom below the 1.35 of the
// fourth case. A modulo of 0 means no bump, and a negative one works like its positive value.
TEST_F(CameraHooks, BeatZoomBumpFollowsTheModuloAndTheSetting) {
    Ref<PlayState> ps = startSong("bopeebo");
    ps->cams.camZooming = true;
    struct Case {
        int modulo;
        int step;
        bool camZooms;
        double zoom;
        bool bumps;
    };
    const Case cases[] = {
        {16, 16, true, 1.0, true},   {16, 20, true, 1.0, false}, {16, 32, false, 1.0, false},
        {16, 48, true, 1.35, false}, {99, 396, true, 1.0, true}, {99, 16, true, 1.0, false},
        {0, 16, true, 1.0, false},   {-4, 16, true, 1.0, true},
    };
    // beatHit ignores a beat it has already handled, so each case takes a new number, starting far
    // above what the song has reached.
    int beat = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE("modulo " + std::to_string(c.modulo) + " step " + std::to_string(c.step));
        ps->cams.camModulo = c.modulo;
        ClientPrefs::camZooms = c.camZooms;
        FlxG::camera->set_zoom(c.zoom);
        ps->cams.camHUD->set_zoom(1);
        ps->curStep = c.step;
        ps->curBeat = ++beat;
        ps->beatHit();
        // The HUD camera bumps by 0.03, twice as much as the game camera. The icons grow to 1.2 on
        // each of these beats, whether the cameras bump or not.
        EXPECT_NEAR(FlxG::camera->zoom, c.zoom + (c.bumps ? 0.015 : 0), 1e-12);
        EXPECT_NEAR(ps->cams.camHUD->zoom, c.bumps ? 1.03 : 1, 1e-12);
        EXPECT_DOUBLE_EQ(ps->hud.iconP1->scale->x, 1.2);
        EXPECT_DOUBLE_EQ(ps->hud.iconP2->scale->y, 1.2);
    }
    // A beat already handled does nothing again.
    ps->cams.camModulo = 16;
    ps->curStep = 16;
    // curBeat still holds the last case's number. Step and modulo would allow a bump here, so
    // icons staying at 1 show that beatHit returned before doing its work.
    ps->hud.iconP1->scale->set(1, 1);
    ps->beatHit();
    EXPECT_DOUBLE_EQ(ps->hud.iconP1->scale->x, 1);
}

TEST_F(CameraHooks, SingersDanceOnTheirBeatsUnlessSingingOrStunned) {
    Ref<PlayState> ps = startSong("bopeebo");
    // rfind with position 0 only matches at the start of the name, so this is a test for the
    // prefix "sing".
    auto idle = [](const Ref<Character>& c) { return anim(c.get()).rfind("sing", 0) != 0; };
    auto sing = [](const Ref<Character>& c) { c->playAnim("singUP", true); };
    ps->gfSpeed = 2;
    int beat = 2000;
    for (int i = 0; i < 8; ++i) {
        ps->curBeat = ++beat;
        // Each dance of hers flips danced, so comparing it before and after beatHit tells whether
        // she danced on this beat. With gfSpeed 2 and a divisor of 1 that is every second beat.
        bool before = ps->singers.gf->danced;
        ps->beatHit();
        // gf dances every gfSpeed * danceEveryNumBeats beats.
        bool due = ps->curBeat % (2 * ps->singers.gf->danceEveryNumBeats) == 0;
        EXPECT_EQ(ps->singers.gf->danced != before, due) << "beat " << ps->curBeat;
    }

    sing(ps->singers.boyfriend);
    // The beats from here on are even, so a singer who dances every beat or every second one is
    // due on each of them, and only the singing, the stun or the zero divisor can hold the dance
    // back.
    ps->curBeat = 3000;
    ps->beatHit();
    EXPECT_EQ(anim(ps->singers.boyfriend.get()), "singUP") << "a singing player keeps singing";

    ps->singers.boyfriend->playAnim("hey", true);
    ps->singers.boyfriend->stunned = true;
    ps->curBeat = 3002;
    ps->beatHit();
    EXPECT_EQ(anim(ps->singers.boyfriend.get()), "hey") << "a stunned player does not dance";
    ps->singers.boyfriend->stunned = false;
    ps->curBeat = 3004;
    ps->beatHit();
    EXPECT_TRUE(idle(ps->singers.boyfriend));
    EXPECT_NE(anim(ps->singers.boyfriend.get()), "hey");

    // A divisor of 0 (a script's write) skips the dance instead of dividing by it.
    ps->singers.dad->playAnim("hey", true);
    ps->singers.dad->danceEveryNumBeats = 0;
    ps->curBeat = 3006;
    ps->beatHit();
    EXPECT_EQ(anim(ps->singers.dad.get()), "hey");
    // This makes the girlfriend's divisor, gfSpeed * danceEveryNumBeats, 0 as well. An integer
    // remainder by 0 is undefined in C++, so getting past beatHit is the check here.
    ps->gfSpeed = 0;
    ps->curBeat = 3008;
    ps->beatHit();
}

TEST_F(CameraHooks, ADanceReleasesTheCameraHoldInItsOwnSection) {
    Ref<PlayState> ps = startSong("bopeebo");
    ClientPrefs::cameraMovement = true;
    Dynamic sections = PlayState::SONG.get("notes");
    int playerSection = -1, opponentSection = -1;
    for (int i = 0; i < sections.length(); ++i) {
        if (sections.at(i).get("mustHitSection").asBool() && playerSection < 0) playerSection = i;
        if (!sections.at(i).get("mustHitSection").asBool() && opponentSection < 0) opponentSection = i;
    }
    // The case table uses both indexes, and -1 would place a case before the song instead of in a
    // section.
    ASSERT_GE(playerSection, 0);
    ASSERT_GE(opponentSection, 0);

    struct Case {
        int section;
        const char* who;  // the one singer allowed to dance
        bool released;
    };
    // In a player section only the player's dance lets go of the camera; in an opponent section
    // the opponent's or the girlfriend's does. Under a section past the end of the chart, no dance
    // does.
    const Case cases[] = {{playerSection, "bf", true},    {playerSection, "dad", false}, {playerSection, "gf", false},
                          {opponentSection, "dad", true}, {opponentSection, "gf", true}, {opponentSection, "bf", false},
                          {100000, "bf", false}};
    int beat = 4000;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.who) + " in section " + std::to_string(c.section));
        for (const Ref<Character>& ch : {ps->singers.gf, ps->singers.dad, Ref<Character>(ps->singers.boyfriend)}) {
            // A divisor of 1 makes a dance due on every beat, and the singing pose stops it. Only
            // the dancer, moved to "hey" below, is then free to dance.
            ch->danceEveryNumBeats = 1;
            ch->playAnim("singLEFT", true);
        }
        Ref<Character> dancer = std::string(c.who) == "bf"    ? Ref<Character>(ps->singers.boyfriend)
                                : std::string(c.who) == "dad" ? ps->singers.dad
                                                              : ps->singers.gf;
        dancer->playAnim("hey", true);
        ps->cams.isCameraOnForcedPos = true;
        // The section is found from curStep at 16 steps each, so step 2 * 16 + 4 = 36 lies in
        // section 2. The 4 keeps the step inside the section and on a beat.
        ps->curStep = c.section * 16 + 4;
        ps->curBeat = ++beat;
        ps->beatHit();
        EXPECT_EQ(!ps->cams.isCameraOnForcedPos, c.released);
    }
    // Steps before the song (the countdown's) lie under no section, not the
    // first one: the first section's singer dancing there keeps the hold.
    for (int step : {-1, -12, -16, -17}) {
        SCOPED_TRACE(step);
        Ref<Character> owner = sections.at(0).get("mustHitSection").asBool() ? Ref<Character>(ps->singers.boyfriend)
                                                                             : ps->singers.dad;
        for (const Ref<Character>& ch : {ps->singers.gf, ps->singers.dad, Ref<Character>(ps->singers.boyfriend)})
            ch->playAnim("singLEFT", true);
        owner->playAnim("hey", true);
        ps->cams.isCameraOnForcedPos = true;
        // C++ integer division rounds toward zero, so -1 / 16 and -12 / 16 both give 0 and would
        // name the first section, while -16 and -17 give -1. Steps below 0 therefore need a check
        // of their own.
        ps->curStep = step;
        ps->curBeat = ++beat;
        ps->beatHit();
        EXPECT_TRUE(ps->cams.isCameraOnForcedPos);
    }
    // Camera movement off: dances never release.
    ClientPrefs::cameraMovement = false;
    ps->cams.isCameraOnForcedPos = true;
    ps->singers.boyfriend->playAnim("hey", true);
    ps->curStep = playerSection * 16;
    ps->curBeat = ++beat;
    ps->beatHit();
    EXPECT_TRUE(ps->cams.isCameraOnForcedPos);
}

TEST_F(CameraHooks, TheSongCardSlidesInAtStepOneAndOutAtStep32) {
    Ref<PlayState> ps = startSong("bopeebo");
    EXPECT_DOUBLE_EQ(ps->hud.songInfo->x, -900);
    double stepMs = Conductor::stepCrochet;
    // By 2700 ms after step 1 the slide in has ended. At 100 BPM that is 2850 ms into the song,
    // well before step 32 at 4800 ms starts the slide out.
    stepTo(stepMs * 1 + 2700);
    EXPECT_NEAR(ps->hud.songInfo->x, -435, 1e-6);
    EXPECT_DOUBLE_EQ(ps->hud.songInfo->alpha, 1);
    stepTo(stepMs * 32 + 200);
    EXPECT_GT(ps->hud.songInfo->x, -600) << "expoIn leaves slowly";
    stepTo(stepMs * 32 + 2700);
    EXPECT_NEAR(ps->hud.songInfo->x, -900, 1e-6);
    EXPECT_DOUBLE_EQ(ps->hud.songInfo->alpha, 0);
}

TEST_F(CameraHooks, VideogamesZoomSteps) {
    Ref<PlayState> ps = startSong("videogames");
    EXPECT_EQ(ps->curSong, "Videogames");
    EXPECT_TRUE(ps->cams.camZooming);
    EXPECT_EQ(ps->cams.camModulo, 99);
    double zoom = ps->cams.defaultCamZoom;
    int ups = 0, downs = 0;
    // Drives stepHit by hand, one call a step, over a range that reaches past both ends of the
    // zoom passage. Changes of 0.05 or less count as none.
    for (int s = 1000; s <= 1300; ++s) {
        double before = ps->cams.defaultCamZoom;
        ps->curStep = s;
        ps->stepHit();
        double d = ps->cams.defaultCamZoom - before;
        if (d > 0.05) {
            ++ups;
            EXPECT_TRUE(s >= 1024 && s <= 1264 && s % 16 == 0) << s;
        } else if (d < -0.05) {
            ++downs;
            EXPECT_TRUE(s == 1085 || s == 1149 || s == 1213 || s == 1277) << s;
        }
    }
    // Steps 1024 to 1264 in sixteens make 16 rises. Four of them come before each drop, such as
    // 1024, 1040, 1056 and 1072 before 1085, and the four drops together take back all the rises,
    // so the zoom ends where it began.
    EXPECT_EQ(ups, 16);
    EXPECT_EQ(downs, 4);
    EXPECT_NEAR(ps->cams.defaultCamZoom, zoom, 1e-9);
    // The last handled step is not handled again.
    ps->stepHit();
    EXPECT_NEAR(ps->cams.defaultCamZoom, zoom, 1e-9);
}

TEST_F(CameraHooks, ASectionChangesTheTempo) {
    setting("botplay", true);
    Ref<PlayState> ps = startSong("fresh");
    Dynamic sections = PlayState::SONG.get("notes");
    int change = -1;
    for (int i = 0; i < sections.length() && change < 0; ++i)
        if (sections.at(i).get("changeBPM").asBool()) change = i;
    // Index 0 would not do either: a tempo set by the first section could already hold when the
    // song starts, and nothing would be seen to change.
    ASSERT_GT(change, 0) << "the chart changes its tempo";
    double newBpm = sections.at(change).get("bpm").asFloat();
    EXPECT_NE(Conductor::bpm, newBpm);
    // At most 12000 updates, or 200 seconds of play, so a song that never reaches the section
    // fails the tempo check below instead of looping forever.
    int limit = 60 * 200;
    while (ps->curSection < change && limit-- > 0) step();
    EXPECT_DOUBLE_EQ(Conductor::bpm, newBpm);
    EXPECT_NEAR(Conductor::crochet, 60000 / newBpm, 1e-9);
}

TEST_F(CameraHooks, SectionsMoveTheCameraUnlessItIsHeld) {
    Ref<PlayState> ps = startSong("bopeebo");
    stepTo(0);
    step();
    ps->cams.isCameraOnForcedPos = true;
    // A marker that shows whether sectionHit moved the aim. The second call runs with the same
    // curSection and must still move it, so sectionHit does not skip a repeat as beatHit does.
    ps->cams.camFollow->set(-1, -1);
    ps->sectionHit();
    EXPECT_DOUBLE_EQ(ps->cams.camFollow->x, -1);
    ps->cams.isCameraOnForcedPos = false;
    ps->sectionHit();
    EXPECT_NE(ps->cams.camFollow->x, -1);
}

}  // namespace
