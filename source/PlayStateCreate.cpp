// Building the play screen: settings, cameras, song and stage values, the
// singers, the time and health bars, the texts and the caches.
#include "PlayState.h"

#include "ClientPrefs.h"
#include "Conductor.h"
#include "CoolUtil.h"
#include "CustomFadeTransition.h"
#include "DebugLuaText.h"
#include "Discord.h"
#include "GameOverSubstate.h"
#include "PauseSubState.h"
#include "Paths.h"
#include "PlayStateHelpers.h"
#include "PlayStateRules.h"
#include "play/ScriptHub.h"
#include "Song.h"
#include "StageData.h"
#include "WeekData.h"
#include "stages/MallEvilStage.h"
#include "stages/SpookyStage.h"
#include "stages/TankStage.h"

#include "flixel/FlxG.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"

#include <algorithm>
#include <climits>

namespace {

// Builds the play screen in a fixed order and leaves it at the intro or countdown. create sets up
// settings, cameras, song and stage values, singers and the time bar, then makes notes within a
// budget; buildStep carries on over later frames while building_ keeps what finishCreate will
// need. finishCreate sorts the notes, starts scripts, adds the camera follow and the health bar,
// and loads the caches. The helpers read what earlier ones stored in the PlayState or wrote back
// into SONG, so their order cannot be changed freely.
std::string grumbFont() {
    std::string mod = Paths::modFolders("fonts/grumb.ttf");
    if (Paths::onDisk(mod)) return mod;
    return "assets/fonts/grumb.ttf";
}

// An [x, y] pair of a stage file; the fallback when it is missing or short.
Array<double> pairOf(const Dynamic& v, double a, double b) {
    // A short pair is replaced as a whole, not filled up: [5] with the fallback (770, 100) gives
    // (770, 100).
    if (v.isNull() || v.length() < 2) return newArray<double>({a, b});
    return newArray<double>({v.at(0).asFloat(), v.at(1).asFloat()});
}

Ref<FlxText> hudText(double x, double y, double width, const std::string& text, int size, double borderSize) {
    auto t = make<FlxText>(x, y, width, text, size);
    t->setFormat(grumbFont(), size, FlxColor::WHITE, "center", FlxTextBorderStyle::OUTLINE, FlxColor(0xFF000000));
    // A zero scroll factor keeps the text in place on screen when its camera scrolls.
    t->scrollFactor->set(0, 0);
    t->set_borderSize(borderSize);
    return t;
}

// The score line and the bot-play mark at height y.
Ref<FlxText> scoreText(double y) { return hudText(0, y, FlxG::width, "", 20, 1.25); }
// Leaves 400 pixels free on each side: on a screen 1280 wide the centred text spans 400 to 880.
Ref<FlxText> botplayText(double y) { return hudText(400, y, FlxG::width - 800, "BOTPLAY", 32, 1.25); }


// Key lists, the four grades, the gameplay modifiers; the menu music stops.
void captureSettings(PlayState& ps) {
    auto keyOf = [](const char* action) {
        // A missing bind list or action is passed on as an empty list instead of null.
        ClientPrefs::KeyList keys = ClientPrefs::keyBinds ? ClientPrefs::keyBinds->get(action) : ClientPrefs::KeyList();
        return ClientPrefs::copyKey(keys ? keys : newArray<int>());
    };
    ps.keys.debugKeysChart = keyOf("debug_1");
    ps.keys.debugKeysCharacter = keyOf("debug_2");
    // Forgets the pause song of an earlier run; listPrecaches falls back to the user's pause music
    // unless something names a song before then.
    PauseSubState::songName = nullptr;
    // Lane order is left, down, up, right. controlArray below uses the same order, so one index
    // means the same lane in both.
    ps.keys.keysArray = newArray<Array<int>>(
        {keyOf("note_left"), keyOf("note_down"), keyOf("note_up"), keyOf("note_right")});
    ps.keys.controlArray = newArray<std::string>({"NOTE_LEFT", "NOTE_DOWN", "NOTE_UP", "NOTE_RIGHT"});

    auto grade = [](const char* name, double mod, int score, bool splash) {
        auto r = make<Rating>(name);
        r->ratingMod = mod;
        r->score = score;
        r->noteSplash = splash;
        return r;
    };
    // The top grade keeps the values its constructor gives it; the other three set their share,
    // score and splash here, from best to worst.
    ps.score.ratingsData->push(make<Rating>("sick"));
    ps.score.ratingsData->push(grade("good", 0.7, 200, false));
    ps.score.ratingsData->push(grade("bad", 0.4, 100, false));
    ps.score.ratingsData->push(grade("shit", 0, 50, false));
    // One pressed flag per lane, so keysPressed always has to match keysArray in length.
    for (int i = 0; i < ps.keys.keysArray->length(); ++i) ps.keys.keysPressed->push(false);

    if (Ref<FlxSound> m = SoundFrontEnd::currentMusic()) m->stop();

    ps.changers.healthGain = ClientPrefs::getGameplaySetting("healthgain", 1).asFloat();
    ps.changers.healthLoss = ClientPrefs::getGameplaySetting("healthloss", 1).asFloat();
    ps.changers.instakillOnMiss = ClientPrefs::getGameplaySetting("instakill", false).asBool();
    ps.changers.practiceMode = ClientPrefs::getGameplaySetting("practice", false).asBool();
    ps.changers.cpuControlled = ClientPrefs::getGameplaySetting("botplay", false).asBool();
}

// The world, HUD and overlay cameras; the world camera is the default target.
void createCameras(PlayState& ps) {
    ps.cams.camGame = make<FlxCamera>();
    ps.cams.camHUD = make<FlxCamera>();
    ps.cams.camOther = make<FlxCamera>();
    // The mask clears the alpha byte and keeps the colour: 0xFF000000 becomes 0. With an opaque
    // background this camera would cover the world drawn below it.
    ps.cams.camHUD->bgColor = FlxColor(ps.cams.camHUD->bgColor.value & 0x00FFFFFF);
    ps.cams.camOther->bgColor = FlxColor(ps.cams.camOther->bgColor.value & 0x00FFFFFF);
    // reset drops the old cameras, so it has to come before the adds. The order is also the
    // drawing order: world, HUD, then camOther on top. The false keeps the later two from becoming
    // default targets.
    FlxG::cameras->reset(ps.cams.camGame);
    FlxG::cameras->add(ps.cams.camHUD, false);
    FlxG::cameras->add(ps.cams.camOther, false);
    ps.lanes.grpNoteSplashes = make<FlxTypedGroup<NoteSplash>>();
    FlxG::cameras->setDefaultDrawTarget(ps.cams.camGame, true);
    CustomFadeTransition::nextCamera = ps.cams.camOther;
    ps.persistentUpdate = true;
    ps.persistentDraw = true;
}

// The chart (Tutorial when none is set), its tempo and the presence texts.
void loadSongValues(PlayState& ps) {
    if (PlayState::SONG.isNull()) PlayState::SONG = Song::loadFromJson("tutorial", "tutorial");
    // The chart's tempo changes are mapped first; the next line then sets the tempo the song opens
    // with.
    Conductor::mapBPMChanges(PlayState::SONG);
    Conductor::changeBPM(PlayState::SONG.get("bpm").asFloat());

    Array<std::string> diffs = CoolUtil::difficulties;
    // A missing list or an index outside it leaves the difficulty text null instead of reading
    // past the end.
    ps.presence.storyDifficultyText = diffs && PlayState::storyDifficulty >= 0 &&
                                              PlayState::storyDifficulty < diffs->length()
                                          ? Dynamic(diffs->at(PlayState::storyDifficulty))
                                          : Dynamic();
    if (PlayState::isStoryMode) {
        Ref<WeekData> week = WeekData::getCurrentWeek();
        ps.presence.detailsText = "Story Mode: " + (week ? week->weekName : std::string());
    } else {
        ps.presence.detailsText = "Freeplay";
    }
    // Built from detailsText, so it has to follow the branch above.
    ps.presence.detailsPausedText = "Paused - " + ps.presence.detailsText;
}

// The stage name and the stage file's zoom, positions and camera offsets;
// answers whether the file hides the girlfriend.
bool readStageValues(PlayState& ps) {
    std::string songName = Paths::formatToSongPath(PlayState::SONG.get("song").asString());
    PlayState::curStage = PlayState::SONG.get("stage").asString();
    // The name goes into file and script paths, so one that isSafeKey refuses is emptied here and
    // then replaced by the stage chosen for the song.
    if (!PlayState::curStage.empty() && !Paths::isSafeKey(PlayState::curStage)) PlayState::curStage.clear();
    if (PlayState::curStage.empty()) PlayState::curStage = StageData::stageForSong(songName);
    // Written back so that later readers of the chart see the stage really used.
    PlayState::SONG.set("stage", PlayState::curStage);

    Dynamic stageData = StageData::getStageFile(PlayState::curStage);
    // Without a stage file the same positions apply as the pairOf fallbacks below; a change to one
    // set needs the same change in the other.
    if (stageData.isNull()) {
        ps.cams.defaultCamZoom = 0.9;
        PlayState::isPixelStage = false;
        ps.singers.BF_X = 770, ps.singers.BF_Y = 100, ps.singers.GF_X = 400, ps.singers.GF_Y = 130,
        ps.singers.DAD_X = 100, ps.singers.DAD_Y = 100;
        ps.cams.boyfriendCameraOffset = newArray<double>({0, 0});
        ps.cams.opponentCameraOffset = newArray<double>({0, 0});
        ps.cams.girlfriendCameraOffset = newArray<double>({0, 0});
        return false;
    }
    ps.cams.defaultCamZoom = stageData.get("defaultZoom").asFloat();
    PlayState::isPixelStage = stageData.get("isPixelStage").asBool();
    Array<double> bf = pairOf(stageData.get("boyfriend"), 770, 100);
    Array<double> gfp = pairOf(stageData.get("girlfriend"), 400, 130);
    Array<double> op = pairOf(stageData.get("opponent"), 100, 100);
    ps.singers.BF_X = bf->at(0), ps.singers.BF_Y = bf->at(1), ps.singers.GF_X = gfp->at(0),
    ps.singers.GF_Y = gfp->at(1), ps.singers.DAD_X = op->at(0), ps.singers.DAD_Y = op->at(1);
    // A stage file without a numeric speed leaves cameraSpeed at the value it had.
    if (stageData.get("camera_speed").isNumber()) ps.cams.cameraSpeed = stageData.get("camera_speed").asFloat();
    ps.cams.boyfriendCameraOffset = pairOf(stageData.get("camera_boyfriend"), 0, 0);
    ps.cams.opponentCameraOffset = pairOf(stageData.get("camera_opponent"), 0, 0);
    ps.cams.girlfriendCameraOffset = pairOf(stageData.get("camera_girlfriend"), 0, 0);
    return stageData.get("hide_girlfriend").asBool();
}

// The chart's girlfriend, or the one of the stage (and song) when it names none.
std::string girlfriendVersion(StageBase& stage) {
    std::string gfVersion = PlayState::SONG.get("gfVersion").asString();
    if (!gfVersion.empty()) return gfVersion;
    gfVersion = stage.girlfriend();
    // "stress" overrides the stage's choice, but only when the chart names no girlfriend, since a
    // named one has already returned above.
    if (Paths::formatToSongPath(PlayState::SONG.get("song").asString()) == "stress") gfVersion = "pico-speaker";
    PlayState::SONG.set("gfVersion", gfVersion);
    return gfVersion;
}

// The three singer groups, the girlfriend (unless hidden), the opponent and
// the player; answers the camera's first target.
Ref<FlxPoint> createSingers(PlayState& ps, StageBase& stage, bool hideGirlfriend) {
    // The groups exist before the stage is built but join the screen after it, so the stage can
    // already refer to them.
    ps.singers.boyfriendGroup = make<FlxSpriteGroup>(ps.singers.BF_X, ps.singers.BF_Y);
    ps.singers.dadGroup = make<FlxSpriteGroup>(ps.singers.DAD_X, ps.singers.DAD_Y);
    ps.singers.gfGroup = make<FlxSpriteGroup>(ps.singers.GF_X, ps.singers.GF_Y);

    stage.build();
    if (Paths::formatToSongPath(PlayState::SONG.get("song").asString()) == "stress")
        GameOverSubstate::characterName = "bf-holding-gf-dead";
    if (PlayState::isPixelStage) ps.countdown.introSoundsSuffix = "-pixel";

    // The order of adding is the depth: girlfriend at the back, then the pieces behind the
    // opponent, the opponent, the player, and the stage's front pieces.
    ps.add(ps.singers.gfGroup);
    stage.addBehindOpponent();
    ps.add(ps.singers.dadGroup);
    ps.add(ps.singers.boyfriendGroup);
    stage.addInFront();
    ScriptHub& scripts = ps.hub();
    scripts.luaDebugGroup = make<FlxTypedGroup<DebugLuaText>>();
    scripts.luaDebugGroup->set_cameras(newArray<Ref<FlxCamera>>({ps.cams.camOther}));
    ps.add(scripts.luaDebugGroup);

    // The general and stage scripts start before any singer is made, so gf, dad and boyfriend are
    // still unset when they load.
    scripts.startLuasInFolders("scripts/");
    scripts.startLuaFor("stages/" + PlayState::curStage + ".lua");

    std::string gfVersion = girlfriendVersion(stage);
    if (!hideGirlfriend) {
        ps.singers.gf = make<Character>(0, 0, gfVersion);
        // Placed before joining the group, because the group adds its own position to a new
        // member: an offset of 10 in a group at 400 ends at 410.
        ps.startCharacterPos(ps.singers.gf);
        ps.singers.gf->scrollFactor->set(0.95, 0.95);
        ps.singers.gfGroup->add(ps.singers.gf);
        ps.hub().startCharacterLua(ps.singers.gf->curCharacter);
        // Needs the girlfriend in place, a stage that has a tankmanRun group, and the low quality
        // setting off.
        if (gfVersion == "pico-speaker" && !ClientPrefs::lowQuality && ps.stageParts().tankmanRun)
            TankStage::addSoldiers(ps);
    }
    ps.singers.dad = make<Character>(0, 0, PlayState::SONG.get("player2").asString());
    ps.startCharacterPos(ps.singers.dad, true);
    ps.singers.dadGroup->add(ps.singers.dad);
    ps.hub().startCharacterLua(ps.singers.dad->curCharacter);
    ps.singers.boyfriend = make<Boyfriend>(0, 0, PlayState::SONG.get("player1").asString());
    ps.startCharacterPos(ps.singers.boyfriend);
    ps.singers.boyfriendGroup->add(ps.singers.boyfriend);
    ps.hub().startCharacterLua(ps.singers.boyfriend->curCharacter);

    // Starts from the stage's offset alone; with no girlfriend that offset is the whole first
    // target. With her midpoint at 600 and a cameraPosition of 20, an offset of 0 gives 620.
    auto camPos = newPoint(ps.cams.girlfriendCameraOffset->at(0), ps.cams.girlfriendCameraOffset->at(1));
    if (ps.singers.gf) {
        Ref<FlxPoint> mid = ps.singers.gf->getGraphicMidpoint();
        camPos->x += mid->x + (ps.singers.gf->cameraPosition && ps.singers.gf->cameraPosition->length() > 0
                                   ? ps.singers.gf->cameraPosition->at(0)
                                   : 0);
        camPos->y += mid->y + (ps.singers.gf->cameraPosition && ps.singers.gf->cameraPosition->length() > 1
                                   ? ps.singers.gf->cameraPosition->at(1)
                                   : 0);
    }
    // An opponent whose name starts with "gf" takes the girlfriend's place. The position is set
    // again here because joining dadGroup has shifted it, and the real girlfriend is hidden so the
    // two do not overlap.
    if (ps.singers.dad->curCharacter.rfind("gf", 0) == 0) {
        ps.singers.dad->setPosition(ps.singers.GF_X, ps.singers.GF_Y);
        if (ps.singers.gf) ps.singers.gf->set_visible(false);
    }
    stage.addOnTop();
    return camPos;
}

// The strum line, the time text and bar, the receptor and splash groups.
void createStrumLineAndTimeBar(PlayState& ps) {
    int W = FlxG::width, H = FlxG::height;
    ps.lanes.strumLine = make<FlxSprite>(
        ClientPrefs::middleScroll ? PlayState::STRUM_X_MIDDLESCROLL : PlayState::STRUM_X, 50);
    ps.lanes.strumLine->makeGraphic(W, 10);
    // Measured from the bottom edge: on a screen 720 high the line lies at 570 instead of 50.
    if (ClientPrefs::downScroll) ps.lanes.strumLine->y = H - 150;
    ps.lanes.strumLine->scrollFactor->set(0, 0);

    bool showTime = ClientPrefs::timeBarType != "Disabled";
    ps.hud.timeTxt = hudText(PlayState::STRUM_X + W / 2.0 - 248, 19, 400, "", 32, 2);
    // The time text and bar start transparent; startSong fades both in over half a second.
    ps.hud.timeTxt->set_alpha(0);
    ps.hud.timeTxt->set_visible(showTime);
    if (ClientPrefs::downScroll) ps.hud.timeTxt->y = H - 44;
    if (ClientPrefs::timeBarType == "Song Name") ps.hud.timeTxt->set_text(PlayState::SONG.get("song").asString());
    ps.progress.updateTime = showTime;

    ps.hud.timeBarBG = make<AttachedSprite>(Dynamic("timeBar"));
    ps.hud.timeBarBG->x = ps.hud.timeTxt->x;
    // The background hangs a quarter of the text's height below its top, so the text's final y,
    // downscroll included, has to be set first.
    ps.hud.timeBarBG->y = ps.hud.timeTxt->y + ps.hud.timeTxt->height / 4;
    ps.hud.timeBarBG->xAdd = -4;
    ps.hud.timeBarBG->yAdd = -4;
    ps.hud.timeBarBG->set_alpha(0);
    ps.hud.timeBarBG->set_visible(showTime);
    ps.hud.timeBarBG->set_color(FlxColor(0xFF000000));
    ps.add(ps.hud.timeBarBG);

    // The bar reads songPercent from the state, in the range 0 to 1. It sits 4 pixels inside the
    // background on each side, hence the width and height less 8, and never gets smaller than 1
    // pixel.
    ps.hud.timeBar = make<FlxBar>(ps.hud.timeBarBG->x + 4, ps.hud.timeBarBG->y + 4, FlxBarFillDirection::LEFT_TO_RIGHT,
                                  std::max(1, static_cast<int>(ps.hud.timeBarBG->width - 8)),
                                  std::max(1, static_cast<int>(ps.hud.timeBarBG->height - 8)), Ref<Object>(&ps),
                                  "songPercent", 0, 1);
    ps.hud.timeBar->scrollFactor->set(0, 0);
    ps.hud.timeBar->set_numDivisions(800);
    ps.hud.timeBar->set_alpha(0);
    ps.hud.timeBar->set_visible(showTime);
    ps.add(ps.hud.timeBar);
    ps.add(ps.hud.timeTxt);
    // From here on the background follows the bar; its xAdd and yAdd of -4 match the 4 pixels by
    // which the bar was set in.
    ps.hud.timeBarBG->sprTracker = ps.hud.timeBar;

    ps.lanes.strumLineNotes = make<FlxTypedGroup<StrumNote>>();
    ps.add(ps.lanes.strumLineNotes);
    // Added after the receptors, so splashes are drawn over them.
    ps.add(ps.lanes.grpNoteSplashes);

    // The smaller text is moved down 3 pixels only now, after the bar took its place from the
    // text's y, so the bar does not move with it.
    if (ClientPrefs::timeBarType == "Song Name") {
        ps.hud.timeTxt->set_size(24);
        ps.hud.timeTxt->y += 3;
    }

    // One invisible splash is made ahead of time, so the group is not empty when the first hit
    // comes.
    auto splash = make<NoteSplash>(100, 100, 0);
    ps.lanes.grpNoteSplashes->add(splash);
    splash->set_alpha(0);

    // These two groups sort the receptors by side and are not added to the screen here;
    // strumLineNotes is the group that is.
    ps.lanes.opponentStrums = make<FlxTypedGroup<StrumNote>>();
    ps.lanes.playerStrums = make<FlxTypedGroup<StrumNote>>();
}

// The camera target (or the one the previous song of the week handed on),
// the world camera's follow, zoom and bounds.
void createCameraFollow(PlayState& ps, const Ref<FlxPoint>& camPos) {
    ps.cams.camFollow = newPoint();
    ps.cams.camFollowPos = make<FlxObject>(0, 0, 1, 1);
    // Both objects must exist by now, since snapCamFollowToPos returns without doing anything when
    // either is missing.
    ps.snapCamFollowToPos(camPos->x, camPos->y);
    // The handed-on target replaces the girlfriend's and is then cleared, so it serves one song
    // only.
    if (PlayState::prevCamFollow) {
        ps.cams.camFollow = newPoint(PlayState::prevCamFollow->x, PlayState::prevCamFollow->y);
        PlayState::prevCamFollow = nullptr;
    }
    if (PlayState::prevCamFollowPos) {
        ps.cams.camFollowPos->setPosition(PlayState::prevCamFollowPos->x, PlayState::prevCamFollowPos->y);
        PlayState::prevCamFollowPos = nullptr;
    }
    ps.add(ps.cams.camFollowPos);
    // The camera locks onto camFollowPos, not onto the target point camFollow, and a lerp of 1
    // adds no lag of its own.
    FlxG::camera->follow(ps.cams.camFollowPos, FlxCameraFollowStyle::LOCKON, 1);
    FlxG::camera->set_zoom(ps.cams.defaultCamZoom);
    FlxG::camera->focusOn(ps.cams.camFollow);
    FlxG::worldBounds->set(0, 0, FlxG::width, FlxG::height);
    FlxG::fixedTimestep = false;
    // Comes last, so the first section's singer replaces the target chosen above. Only camFollow
    // moves; camFollowPos stays where it was put.
    ps.moveCameraSection();
}

// The health bar, the song card, the icons, the score and botplay texts;
// every HUD piece draws on camHUD.
void createHealthBarAndTexts(PlayState& ps) {
    int H = FlxG::height;
    ps.hud.healthBarBG = make<AttachedSprite>(Dynamic("healthBar"));
    ps.hud.healthBarBG->y = H * 0.89;
    ps.hud.healthBarBG->screenCenter(FlxAxes::X);
    ps.hud.healthBarBG->xAdd = -4;
    ps.hud.healthBarBG->yAdd = -4;
    ps.hud.healthBarBG->set_visible(!ClientPrefs::hideHud);
    ps.add(ps.hud.healthBarBG);
    // Has to precede the bar, which takes its y from the background. On a screen 720 high the
    // background lies at 640.8, or at 79.2 with downscroll.
    if (ClientPrefs::downScroll) ps.hud.healthBarBG->y = 0.11 * H;

    // Health runs from 0 to 2 and fills from the right, so a health of 1 puts the border in the
    // middle.
    ps.hud.healthBar = make<FlxBar>(
        ps.hud.healthBarBG->x + 4, ps.hud.healthBarBG->y + 4, FlxBarFillDirection::RIGHT_TO_LEFT,
        std::max(1, static_cast<int>(ps.hud.healthBarBG->width - 8)),
        std::max(1, static_cast<int>(ps.hud.healthBarBG->height - 8)), Ref<Object>(&ps), "health", 0, 2);
    ps.hud.healthBar->scrollFactor->set(0, 0);
    ps.hud.healthBar->set_visible(!ClientPrefs::hideHud);
    ps.hud.healthBar->set_alpha(ClientPrefs::healthBarAlpha);
    ps.add(ps.hud.healthBar);
    ps.hud.healthBarBG->sprTracker = ps.hud.healthBar;

    // curSong is set in beginSongNotes, which has to have run before this. A name that cannot
    // serve as a key gives a card without a picture.
    bool cardKey = !ps.curSong.empty() && Paths::isSafeKey(ps.curSong);
    ps.hud.songInfo = make<AttachedSprite>(cardKey ? Dynamic("cardSong/song-" + ps.curSong) : Dynamic());
    // Parked at the x that slideSongCard returns it to; at step 1 it slides from here to -435.
    ps.hud.songInfo->x = -900;
    ps.hud.songInfo->scale->set(0.55, 0.55);
    ps.hud.songInfo->scrollFactor->set(0, 0);
    // The card draws on camOther, which is why it is missing from the camera list at the end.
    ps.hud.songInfo->set_cameras(newArray<Ref<FlxCamera>>({ps.cams.camOther}));
    ps.hud.songInfo->set_visible(!ClientPrefs::hideHud);
    ps.add(ps.hud.songInfo);

    // A character without an icon name gets the icon's default one.
    auto iconOf = [](const Character* c) {
        return c->healthIcon.isNull() ? std::string("bf") : c->healthIcon.toString();
    };
    ps.hud.iconP1 = make<HealthIcon>(iconOf(ps.singers.boyfriend.get()), true);
    ps.hud.iconP2 = make<HealthIcon>(iconOf(ps.singers.dad.get()), false);
    for (HealthIcon* icon : {ps.hud.iconP1.get(), ps.hud.iconP2.get()}) {
        icon->y = ps.hud.healthBar->y - 75;
        icon->set_visible(!ClientPrefs::hideHud);
        icon->set_alpha(ClientPrefs::healthBarAlpha);
        ps.add(Ref<FlxBasic>(icon));
    }
    // Needs both singers for their colours and both bars to paint, so it cannot move further up.
    ps.reloadHealthBarColors();

    ps.hud.scoreTxt = scoreText(ps.hud.healthBarBG->y + 36);
    ps.hud.scoreTxt->set_visible(!ClientPrefs::hideHud);
    ps.add(ps.hud.scoreTxt);

    ps.hud.botplayTxt = botplayText(ps.hud.timeBarBG->y + 55);
    ps.hud.botplayTxt->set_visible(ps.changers.cpuControlled);
    ps.add(ps.hud.botplayTxt);
    // In downscroll the time bar is near the bottom edge, so the mark goes 78 pixels above it
    // instead of 55 below.
    if (ClientPrefs::downScroll) ps.hud.botplayTxt->y = ps.hud.timeBarBG->y - 78;

    auto hudCameras = newArray<Ref<FlxCamera>>({ps.cams.camHUD});
    // The list is dereferenced without a test: each piece must have been made by now, including
    // the notes group from beginSongNotes.
    for (FlxBasic* b : std::initializer_list<FlxBasic*>{
             ps.lanes.strumLineNotes.get(), ps.lanes.grpNoteSplashes.get(), ps.lanes.notes.get(),
             ps.hud.healthBar.get(), ps.hud.healthBarBG.get(), ps.hud.iconP1.get(), ps.hud.iconP2.get(),
             ps.hud.scoreTxt.get(), ps.hud.botplayTxt.get(), ps.hud.timeBar.get(), ps.hud.timeBarBG.get(),
             ps.hud.timeTxt.get()})
        b->set_cameras(hudCameras);
}

// Story songs open with their intro once; replays go straight to the countdown.
void startIntro(PlayState& ps, const Ref<DialogueBox>& pixelBox) {
    if (!PlayState::isStoryMode || PlayState::seenCutscene) {
        ps.startCountdown();
        return;
    }
    // The comparisons use the path form of the name, lower case with hyphens, rather than the
    // title shown to the player.
    std::string song = Paths::formatToSongPath(ps.curSong);
    if (song == "monster") {
        SpookyStage::thunderIntro(ps);
    } else if (song == "winter-horrorland") {
        MallEvilStage::lightsIntro(ps);
    } else if (song == "senpai" || song == "roses" || song == "thorns") {
        if (song == "roses") FlxG::sound->play(Dynamic(Paths::sound("ANGRY")));
        ps.schoolIntro(pixelBox);
    } else if (song == "ugh" || song == "guns" || song == "stress") {
        ps.tankIntro();
    } else {
        ps.startCountdown();
    }
    // Set for every story song that gets here, even one without an intro of its own. The flag is
    // static, so it outlives this screen and a restart takes the early return above.
    PlayState::seenCutscene = true;
}

// Only fills the list; precacheListed loads it later. The list maps a key to its kind, so setting
// a key again replaces the kind instead of loading it twice.
void listPrecaches(PlayState& ps) {
    if (ClientPrefs::hitsoundVolume > 0) ps.precacheList->set("hitsound", "sound");
    ps.precacheList->set("missnote1", "sound");
    ps.precacheList->set("missnote2", "sound");
    ps.precacheList->set("missnote3", "sound");
    // A pause song named since captureSettings goes before the user's choice, and "None" lists no
    // music at all.
    if (!PauseSubState::songName.isNull()) ps.precacheList->set(PauseSubState::songName.toString(), "music");
    else if (ClientPrefs::pauseMusic != "None")
        ps.precacheList->set(Paths::formatToSongPath(ClientPrefs::pauseMusic), "music");
    ps.precacheList->set("alphabet", "image");
}

void precacheListed(PlayState& ps) {
    // The results are dropped, as the calls are made for the loading itself. An entry of another
    // kind is passed over.
    for (const auto& [key, kind] : ps.precacheList->entries()) {
        if (kind == "image") Paths::image(key);
        else if (kind == "sound") Paths::sound(key);
        else if (kind == "music") Paths::music(key);
    }
}

}  // namespace

void PlayState::create() {
    Paths::clearStoredMemory();
    // Set before the helpers run, so code they call can already reach the state through instance.
    instance = Ref<PlayState>(this);

    captureSettings(*this);
    createCameras(*this);
    loadSongValues(*this);
    // Has to come before createSingers, which may choose another characterName for "stress" that a
    // later reset could undo.
    GameOverSubstate::resetVariables();
    bool hideGirlfriend = readStageValues(*this);
    Ref<FlxPoint> camPos = createSingers(*this, stage(), hideGirlfriend);
    Ref<DialogueBox> pixelBox = readDialogue();

    // Holds the clock well before zero until startCountdown sets it.
    Conductor::songPosition = -5000;
    createStrumLineAndTimeBar(*this);

    // A chart of many notes goes on building over the next frames (buildStep).
    building_.camPos = camPos;
    building_.pixelBox = pixelBox;
    building_.notes = beginSongNotes();
    // A chart that fits the first budget is finished in this same call; otherwise building_.notes
    // stays set and buildStep goes on with it.
    if (buildSongNotes(*building_.notes, buildNotesPerStep())) finishCreate();
}

// buildNotesPerFrame at 240 updates a second or more; at fewer, as many more
// as the frame is longer (at most 8 times).
int PlayState::buildNotesPerStep() {
    // At 60 updates a second the budget is 4 times as large; at 20 the ratio of 12 is cut to 8.
    // The inner max keeps a rate of 0 from dividing by zero.
    double scale = std::clamp(240.0 / std::max(1, FlxG::updateFramerate), 1.0, 8.0);
    // The limit is applied while the value is still a double, since converting one beyond the int
    // range is undefined.
    return static_cast<int>(std::min(buildNotesPerFrame * scale, static_cast<double>(INT_MAX)));
}

// The frame that makes the last notes leaves the rest (the sorts, the scripts,
// the caches) to the next one.
void PlayState::buildStep() {
    // Null notes mean that no build is running: either it has not begun or finishCreate has
    // emptied building_.
    if (!building_.notes) return;
    if (building_.notesMade) finishCreate();
    else building_.notesMade = buildSongNotes(*building_.notes, buildNotesPerStep());
}

// Everything after the notes: the scripts' onCreatePost sees them all, sorted.
void PlayState::finishCreate() {
    Ref<FlxPoint> camPos = building_.camPos;
    Ref<DialogueBox> pixelBox = building_.pixelBox;
    // Frees the build data and stops buildStep from finishing a second time. The two references
    // above had to be taken out first.
    building_ = PlayBuild();
    endSongNotes();
    // Runs after endSongNotes, when the note types and events of the whole chart are known. The
    // two maps have then served their purpose and are released.
    startNoteTypeAndEventLuas();
    noteTypeMap->clear();
    noteTypeMap = nullptr;
    eventPushedMap->clear();
    eventPushedMap = nullptr;

    createCameraFollow(*this, camPos);
    createHealthBarAndTexts(*this);
    pixelBox->set_cameras(newArray<Ref<FlxCamera>>({cams.camHUD}));

    // Must be set before startIntro, which may begin the countdown at once.
    flow.startingSong = true;
    // The song's own scripts start before the intro, so they can answer onStartCountdown and hold
    // the countdown back.
    hub().startLuasInFolders("data/" + Paths::formatToSongPath(SONG.get("song").asString()) + "/");
    startIntro(*this, pixelBox);
    RecalculateRating();

    listPrecaches(*this);
    sendPresence(presence.detailsText, false);
    if (!ClientPrefs::controllerMode) addKeyListeners();

    // Converts frames at 60 a second to milliseconds, the unit of the song clock.
    Conductor::safeZoneOffset = (ClientPrefs::safeFrames / 60) * 1000;
    callOnLuas("onCreatePost", newDynArray());

    MusicBeatState::create();
    cacheCountdown();
    cachePopUpScore();
    // Comes after onCreatePost, so whatever the scripts have added to the list by then is loaded
    // too.
    precacheListed(*this);
    // Follows the caching calls, so what they have just loaded is there when unused assets are
    // sorted out.
    Paths::clearUnusedMemory();

    // These songs have zoom bumps enabled from the start, but beatHit then wants a step divisible
    // by 99, so they are rare: step 396 qualifies, step 400 does not.
    if (curSong == "Videogames" || curSong == "Who's the Best") {
        cams.camZooming = true;
        cams.camModulo = 99;
    }
    CustomFadeTransition::nextCamera = cams.camOther;
}


// Renders the score and bot-play texts once per program run and throws them away, so the first
// real ones find their font and letters already prepared. It uses the same helpers as
// createHealthBarAndTexts, which keeps font, size and border the same.
void PlayState::warmHudTexts() {
    static bool warmed = false;
    if (warmed) return;
    warmed = true;
    Ref<FlxText> score = scoreText(0);
    score->set_text(playrules::scoreLine(0, 0, "?", 0, playrules::fullComboLabel(0, 0, 0, 0, 0)));
    for (const Ref<FlxText>& t : {score, botplayText(0)}) {
        t->regenerate();
        t->destroy();
    }
}

void PlayState::reloadHealthBarColors() {
    if (!hud.healthBar) return;
    // Opaque, each channel clamped to 0..255, a missing channel 0.
    auto colour = [](const Ref<Character>& c, FlxColor fallback) {
        if (!c || !c->healthColorArray) return fallback;
        const auto& rgb = c->healthColorArray;
        // A colour of [300, -5] becomes (255, 0, 0): too large and negative values are clamped,
        // and the absent third channel counts as 0.
        auto channel = [&](int i) { return i < rgb->length() ? std::clamp(rgb->at(i), 0, 255) : 0; };
        return FlxColor::fromRGB(channel(0), channel(1), channel(2));
    };
    FlxColor opponent = colour(singers.dad, FlxColor::fromRGB(255, 0, 0));
    // The empty part shows the opponent's colour and the filled part the player's, so the bar is
    // coloured along its whole length.
    hud.healthBar->createFilledBar(opponent, colour(singers.boyfriend, FlxColor::fromRGB(102, 255, 51)));
    hud.healthBar->updateBar();
    if (hud.timeBar) {
        // The time bar's filled part takes the opponent's colour as well, so a change of opponent
        // recolours both bars.
        hud.timeBar->createFilledBar(FlxColor(0xFF000000), opponent);
        hud.timeBar->updateBar();
    }
}

// Adds the character's own offsets to its present position, so a second call on a character that
// was not put back first would shift it twice. With gfCheck, a name starting with "gf" is first
// moved to the girlfriend's spot and given her scroll factor and a dance every second beat.
void PlayState::startCharacterPos(const Ref<Character>& character, bool gfCheck) {
    if (!character) return;
    if (gfCheck && character->curCharacter.rfind("gf", 0) == 0) {
        character->setPosition(singers.GF_X, singers.GF_Y);
        character->scrollFactor->set(0.95, 0.95);
        character->danceEveryNumBeats = 2;
    }
    // An offset the character's file leaves out counts as 0.
    const Array<double>& offsets = character->positionArray;
    if (offsets && offsets->length() > 0) character->x += offsets->at(0);
    if (offsets && offsets->length() > 1) character->y += offsets->at(1);
}
