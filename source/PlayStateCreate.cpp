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

namespace {

std::string grumbFont() {
    std::string mod = Paths::modFolders("fonts/grumb.ttf");
    if (Paths::onDisk(mod)) return mod;
    return "assets/fonts/grumb.ttf";
}

// An [x, y] pair of a stage file; the fallback when it is missing or short.
Array<double> pairOf(const Dynamic& v, double a, double b) {
    if (v.isNull() || v.length() < 2) return newArray<double>({a, b});
    return newArray<double>({v.at(0).asFloat(), v.at(1).asFloat()});
}

Ref<FlxText> hudText(double x, double y, double width, const std::string& text, int size, double borderSize) {
    auto t = make<FlxText>(x, y, width, text, size);
    t->setFormat(grumbFont(), size, FlxColor::WHITE, "center", FlxTextBorderStyle::OUTLINE, FlxColor(0xFF000000));
    t->scrollFactor->set(0, 0);
    t->set_borderSize(borderSize);
    return t;
}

}  // namespace

void PlayState::create() {
    Paths::clearStoredMemory();
    instance = Ref<PlayState>(this);

    captureSettings();
    createCameras();
    loadSongValues();
    GameOverSubstate::resetVariables();
    bool hideGirlfriend = readStageValues();
    Ref<FlxPoint> camPos = createSingers(hideGirlfriend);
    Ref<DialogueBox> pixelBox = readDialogue();

    Conductor::songPosition = -5000;
    createStrumLineAndTimeBar();

    // A chart of many notes goes on building over the next frames (buildStep).
    building_.camPos = camPos;
    building_.pixelBox = pixelBox;
    building_.notes = beginSongNotes();
    if (buildSongNotes(*building_.notes, buildNotesPerFrame)) finishCreate();
}

void PlayState::buildStep() {
    if (building_.notes && buildSongNotes(*building_.notes, buildNotesPerFrame)) finishCreate();
}

// Everything after the notes: the scripts' onCreatePost sees them all, sorted.
void PlayState::finishCreate() {
    Ref<FlxPoint> camPos = building_.camPos;
    Ref<DialogueBox> pixelBox = building_.pixelBox;
    building_ = Building();
    endSongNotes();
    startNoteTypeAndEventLuas();
    noteTypeMap->clear();
    noteTypeMap = nullptr;
    eventPushedMap->clear();
    eventPushedMap = nullptr;

    createCameraFollow(camPos);
    createHealthBarAndTexts();
    pixelBox->set_cameras(newArray<Ref<FlxCamera>>({cams.camHUD}));

    flow.startingSong = true;
    hub().startLuasInFolders("data/" + Paths::formatToSongPath(SONG.get("song").asString()) + "/");
    startIntro(pixelBox);
    RecalculateRating();

    listPrecaches();
    sendPresence(presence.detailsText, false);
    if (!ClientPrefs::controllerMode) addKeyListeners();

    Conductor::safeZoneOffset = (ClientPrefs::safeFrames / 60) * 1000;
    callOnLuas("onCreatePost", newDynArray());

    MusicBeatState::create();
    cacheCountdown();
    cachePopUpScore();
    precacheListed();
    Paths::clearUnusedMemory();

    if (curSong == "Videogames" || curSong == "Who's the Best") {
        cams.camZooming = true;
        cams.camModulo = 99;
    }
    CustomFadeTransition::nextCamera = cams.camOther;
}

// Key lists, the four grades, the gameplay modifiers; the menu music stops.
void PlayState::captureSettings() {
    auto keyOf = [](const char* action) {
        ClientPrefs::KeyList keys = ClientPrefs::keyBinds ? ClientPrefs::keyBinds->get(action) : ClientPrefs::KeyList();
        return ClientPrefs::copyKey(keys ? keys : newArray<int>());
    };
    keys.debugKeysChart = keyOf("debug_1");
    keys.debugKeysCharacter = keyOf("debug_2");
    PauseSubState::songName = nullptr;
    keys.keysArray = newArray<Array<int>>(
        {keyOf("note_left"), keyOf("note_down"), keyOf("note_up"), keyOf("note_right")});
    keys.controlArray = newArray<std::string>({"NOTE_LEFT", "NOTE_DOWN", "NOTE_UP", "NOTE_RIGHT"});

    auto grade = [](const char* name, double mod, int score, bool splash) {
        auto r = make<Rating>(name);
        r->ratingMod = mod;
        r->score = score;
        r->noteSplash = splash;
        return r;
    };
    score.ratingsData->push(make<Rating>("sick"));
    score.ratingsData->push(grade("good", 0.7, 200, false));
    score.ratingsData->push(grade("bad", 0.4, 100, false));
    score.ratingsData->push(grade("shit", 0, 50, false));
    for (int i = 0; i < keys.keysArray->length(); ++i) keys.keysPressed->push(false);

    if (Ref<FlxSound> m = SoundFrontEnd::currentMusic()) m->stop();

    changers.healthGain = ClientPrefs::getGameplaySetting("healthgain", 1).asFloat();
    changers.healthLoss = ClientPrefs::getGameplaySetting("healthloss", 1).asFloat();
    changers.instakillOnMiss = ClientPrefs::getGameplaySetting("instakill", false).asBool();
    changers.practiceMode = ClientPrefs::getGameplaySetting("practice", false).asBool();
    changers.cpuControlled = ClientPrefs::getGameplaySetting("botplay", false).asBool();
}

// The world, HUD and overlay cameras; the world camera is the default target.
void PlayState::createCameras() {
    cams.camGame = make<FlxCamera>();
    cams.camHUD = make<FlxCamera>();
    cams.camOther = make<FlxCamera>();
    cams.camHUD->bgColor = FlxColor(cams.camHUD->bgColor.value & 0x00FFFFFF);
    cams.camOther->bgColor = FlxColor(cams.camOther->bgColor.value & 0x00FFFFFF);
    FlxG::cameras->reset(cams.camGame);
    FlxG::cameras->add(cams.camHUD, false);
    FlxG::cameras->add(cams.camOther, false);
    lanes.grpNoteSplashes = make<FlxTypedGroup<NoteSplash>>();
    FlxG::cameras->setDefaultDrawTarget(cams.camGame, true);
    CustomFadeTransition::nextCamera = cams.camOther;
    persistentUpdate = true;
    persistentDraw = true;
}

// The chart (Tutorial when none is set), its tempo and the presence texts.
void PlayState::loadSongValues() {
    if (SONG.isNull()) SONG = Song::loadFromJson("tutorial", "tutorial");
    Conductor::mapBPMChanges(SONG);
    Conductor::changeBPM(SONG.get("bpm").asFloat());

    Array<std::string> diffs = CoolUtil::difficulties;
    presence.storyDifficultyText = diffs && storyDifficulty >= 0 && storyDifficulty < diffs->length()
                                       ? Dynamic(diffs->at(storyDifficulty))
                                       : Dynamic();
    if (isStoryMode) {
        Ref<WeekData> week = WeekData::getCurrentWeek();
        presence.detailsText = "Story Mode: " + (week ? week->weekName : std::string());
    } else {
        presence.detailsText = "Freeplay";
    }
    presence.detailsPausedText = "Paused - " + presence.detailsText;
}

// The stage name and the stage file's zoom, positions and camera offsets;
// answers whether the file hides the girlfriend.
bool PlayState::readStageValues() {
    std::string songName = Paths::formatToSongPath(SONG.get("song").asString());
    curStage = SONG.get("stage").asString();
    if (!curStage.empty() && !Paths::isSafeKey(curStage)) curStage.clear();
    if (curStage.empty()) curStage = StageData::stageForSong(songName);
    SONG.set("stage", curStage);

    Dynamic stageData = StageData::getStageFile(curStage);
    if (stageData.isNull()) {
        cams.defaultCamZoom = 0.9;
        isPixelStage = false;
        singers.BF_X = 770, singers.BF_Y = 100, singers.GF_X = 400, singers.GF_Y = 130, singers.DAD_X = 100,
        singers.DAD_Y = 100;
        cams.boyfriendCameraOffset = newArray<double>({0, 0});
        cams.opponentCameraOffset = newArray<double>({0, 0});
        cams.girlfriendCameraOffset = newArray<double>({0, 0});
        return false;
    }
    cams.defaultCamZoom = stageData.get("defaultZoom").asFloat();
    isPixelStage = stageData.get("isPixelStage").asBool();
    Array<double> bf = pairOf(stageData.get("boyfriend"), 770, 100);
    Array<double> gfp = pairOf(stageData.get("girlfriend"), 400, 130);
    Array<double> op = pairOf(stageData.get("opponent"), 100, 100);
    singers.BF_X = bf->at(0), singers.BF_Y = bf->at(1), singers.GF_X = gfp->at(0), singers.GF_Y = gfp->at(1),
    singers.DAD_X = op->at(0), singers.DAD_Y = op->at(1);
    if (stageData.get("camera_speed").isNumber()) cams.cameraSpeed = stageData.get("camera_speed").asFloat();
    cams.boyfriendCameraOffset = pairOf(stageData.get("camera_boyfriend"), 0, 0);
    cams.opponentCameraOffset = pairOf(stageData.get("camera_opponent"), 0, 0);
    cams.girlfriendCameraOffset = pairOf(stageData.get("camera_girlfriend"), 0, 0);
    return stageData.get("hide_girlfriend").asBool();
}

// The chart's girlfriend, or the one of the stage (and song) when it names none.
std::string PlayState::girlfriendVersion() {
    std::string gfVersion = SONG.get("gfVersion").asString();
    if (!gfVersion.empty()) return gfVersion;
    gfVersion = stage().girlfriend();
    if (Paths::formatToSongPath(SONG.get("song").asString()) == "stress") gfVersion = "pico-speaker";
    SONG.set("gfVersion", gfVersion);
    return gfVersion;
}

// The three singer groups, the girlfriend (unless hidden), the opponent and
// the player; answers the camera's first target.
Ref<FlxPoint> PlayState::createSingers(bool hideGirlfriend) {
    singers.boyfriendGroup = make<FlxSpriteGroup>(singers.BF_X, singers.BF_Y);
    singers.dadGroup = make<FlxSpriteGroup>(singers.DAD_X, singers.DAD_Y);
    singers.gfGroup = make<FlxSpriteGroup>(singers.GF_X, singers.GF_Y);

    stage().build();
    if (Paths::formatToSongPath(SONG.get("song").asString()) == "stress")
        GameOverSubstate::characterName = "bf-holding-gf-dead";
    if (isPixelStage) countdown.introSoundsSuffix = "-pixel";

    add(singers.gfGroup);
    stage().addBehindOpponent();
    add(singers.dadGroup);
    add(singers.boyfriendGroup);
    stage().addInFront();
    ScriptHub& scripts = hub();
    scripts.luaDebugGroup = make<FlxTypedGroup<DebugLuaText>>();
    scripts.luaDebugGroup->set_cameras(newArray<Ref<FlxCamera>>({cams.camOther}));
    add(scripts.luaDebugGroup);

    scripts.startLuasInFolders("scripts/");
    scripts.startLuaFor("stages/" + curStage + ".lua");

    std::string gfVersion = girlfriendVersion();
    if (!hideGirlfriend) {
        singers.gf = make<Character>(0, 0, gfVersion);
        startCharacterPos(singers.gf);
        singers.gf->scrollFactor->set(0.95, 0.95);
        singers.gfGroup->add(singers.gf);
        hub().startCharacterLua(singers.gf->curCharacter);
        if (gfVersion == "pico-speaker" && !ClientPrefs::lowQuality && stageParts().tankmanRun)
            TankStage::addSoldiers(*this);
    }
    singers.dad = make<Character>(0, 0, SONG.get("player2").asString());
    startCharacterPos(singers.dad, true);
    singers.dadGroup->add(singers.dad);
    hub().startCharacterLua(singers.dad->curCharacter);
    singers.boyfriend = make<Boyfriend>(0, 0, SONG.get("player1").asString());
    startCharacterPos(singers.boyfriend);
    singers.boyfriendGroup->add(singers.boyfriend);
    hub().startCharacterLua(singers.boyfriend->curCharacter);

    auto camPos = newPoint(cams.girlfriendCameraOffset->at(0), cams.girlfriendCameraOffset->at(1));
    if (singers.gf) {
        Ref<FlxPoint> mid = singers.gf->getGraphicMidpoint();
        camPos->x += mid->x + (singers.gf->cameraPosition && singers.gf->cameraPosition->length() > 0
                                   ? singers.gf->cameraPosition->at(0)
                                   : 0);
        camPos->y += mid->y + (singers.gf->cameraPosition && singers.gf->cameraPosition->length() > 1
                                   ? singers.gf->cameraPosition->at(1)
                                   : 0);
    }
    if (singers.dad->curCharacter.rfind("gf", 0) == 0) {
        singers.dad->setPosition(singers.GF_X, singers.GF_Y);
        if (singers.gf) singers.gf->set_visible(false);
    }
    stage().addOnTop();
    return camPos;
}

// The strum line, the time text and bar, the receptor and splash groups.
void PlayState::createStrumLineAndTimeBar() {
    int W = FlxG::width, H = FlxG::height;
    lanes.strumLine = make<FlxSprite>(ClientPrefs::middleScroll ? STRUM_X_MIDDLESCROLL : STRUM_X, 50);
    lanes.strumLine->makeGraphic(W, 10);
    if (ClientPrefs::downScroll) lanes.strumLine->y = H - 150;
    lanes.strumLine->scrollFactor->set(0, 0);

    bool showTime = ClientPrefs::timeBarType != "Disabled";
    hud.timeTxt = hudText(STRUM_X + W / 2.0 - 248, 19, 400, "", 32, 2);
    hud.timeTxt->set_alpha(0);
    hud.timeTxt->set_visible(showTime);
    if (ClientPrefs::downScroll) hud.timeTxt->y = H - 44;
    if (ClientPrefs::timeBarType == "Song Name") hud.timeTxt->set_text(SONG.get("song").asString());
    progress.updateTime = showTime;

    hud.timeBarBG = make<AttachedSprite>(Dynamic("timeBar"));
    hud.timeBarBG->x = hud.timeTxt->x;
    hud.timeBarBG->y = hud.timeTxt->y + hud.timeTxt->height / 4;
    hud.timeBarBG->xAdd = -4;
    hud.timeBarBG->yAdd = -4;
    hud.timeBarBG->set_alpha(0);
    hud.timeBarBG->set_visible(showTime);
    hud.timeBarBG->set_color(FlxColor(0xFF000000));
    add(hud.timeBarBG);

    hud.timeBar = make<FlxBar>(hud.timeBarBG->x + 4, hud.timeBarBG->y + 4, FlxBarFillDirection::LEFT_TO_RIGHT,
                               std::max(1, static_cast<int>(hud.timeBarBG->width - 8)),
                               std::max(1, static_cast<int>(hud.timeBarBG->height - 8)), Ref<Object>(this),
                               "songPercent", 0, 1);
    hud.timeBar->scrollFactor->set(0, 0);
    hud.timeBar->set_numDivisions(800);
    hud.timeBar->set_alpha(0);
    hud.timeBar->set_visible(showTime);
    add(hud.timeBar);
    add(hud.timeTxt);
    hud.timeBarBG->sprTracker = hud.timeBar;

    lanes.strumLineNotes = make<FlxTypedGroup<StrumNote>>();
    add(lanes.strumLineNotes);
    add(lanes.grpNoteSplashes);

    if (ClientPrefs::timeBarType == "Song Name") {
        hud.timeTxt->set_size(24);
        hud.timeTxt->y += 3;
    }

    auto splash = make<NoteSplash>(100, 100, 0);
    lanes.grpNoteSplashes->add(splash);
    splash->set_alpha(0);

    lanes.opponentStrums = make<FlxTypedGroup<StrumNote>>();
    lanes.playerStrums = make<FlxTypedGroup<StrumNote>>();
}

// The camera target (or the one the previous song of the week handed on),
// the world camera's follow, zoom and bounds.
void PlayState::createCameraFollow(const Ref<FlxPoint>& camPos) {
    cams.camFollow = newPoint();
    cams.camFollowPos = make<FlxObject>(0, 0, 1, 1);
    snapCamFollowToPos(camPos->x, camPos->y);
    if (prevCamFollow) {
        cams.camFollow = newPoint(prevCamFollow->x, prevCamFollow->y);
        prevCamFollow = nullptr;
    }
    if (prevCamFollowPos) {
        cams.camFollowPos->setPosition(prevCamFollowPos->x, prevCamFollowPos->y);
        prevCamFollowPos = nullptr;
    }
    add(cams.camFollowPos);
    FlxG::camera->follow(cams.camFollowPos, FlxCameraFollowStyle::LOCKON, 1);
    FlxG::camera->set_zoom(cams.defaultCamZoom);
    FlxG::camera->focusOn(cams.camFollow);
    FlxG::worldBounds->set(0, 0, FlxG::width, FlxG::height);
    FlxG::fixedTimestep = false;
    moveCameraSection();
}

// The health bar, the song card, the icons, the score and botplay texts;
// every HUD piece draws on camHUD.
void PlayState::createHealthBarAndTexts() {
    int W = FlxG::width, H = FlxG::height;
    hud.healthBarBG = make<AttachedSprite>(Dynamic("healthBar"));
    hud.healthBarBG->y = H * 0.89;
    hud.healthBarBG->screenCenter(FlxAxes::X);
    hud.healthBarBG->xAdd = -4;
    hud.healthBarBG->yAdd = -4;
    hud.healthBarBG->set_visible(!ClientPrefs::hideHud);
    add(hud.healthBarBG);
    if (ClientPrefs::downScroll) hud.healthBarBG->y = 0.11 * H;

    hud.healthBar = make<FlxBar>(hud.healthBarBG->x + 4, hud.healthBarBG->y + 4, FlxBarFillDirection::RIGHT_TO_LEFT,
                                 std::max(1, static_cast<int>(hud.healthBarBG->width - 8)),
                                 std::max(1, static_cast<int>(hud.healthBarBG->height - 8)), Ref<Object>(this),
                                 "health", 0, 2);
    hud.healthBar->scrollFactor->set(0, 0);
    hud.healthBar->set_visible(!ClientPrefs::hideHud);
    hud.healthBar->set_alpha(ClientPrefs::healthBarAlpha);
    add(hud.healthBar);
    hud.healthBarBG->sprTracker = hud.healthBar;

    bool cardKey = !curSong.empty() && Paths::isSafeKey(curSong);
    hud.songInfo = make<AttachedSprite>(cardKey ? Dynamic("cardSong/song-" + curSong) : Dynamic());
    hud.songInfo->x = -900;
    hud.songInfo->scale->set(0.55, 0.55);
    hud.songInfo->scrollFactor->set(0, 0);
    hud.songInfo->set_cameras(newArray<Ref<FlxCamera>>({cams.camOther}));
    hud.songInfo->set_visible(!ClientPrefs::hideHud);
    add(hud.songInfo);

    // A character without an icon name gets the icon's default one.
    auto iconOf = [](const Character* c) {
        return c->healthIcon.isNull() ? std::string("bf") : c->healthIcon.toString();
    };
    hud.iconP1 = make<HealthIcon>(iconOf(singers.boyfriend.get()), true);
    hud.iconP2 = make<HealthIcon>(iconOf(singers.dad.get()), false);
    for (HealthIcon* icon : {hud.iconP1.get(), hud.iconP2.get()}) {
        icon->y = hud.healthBar->y - 75;
        icon->set_visible(!ClientPrefs::hideHud);
        icon->set_alpha(ClientPrefs::healthBarAlpha);
        add(Ref<FlxBasic>(icon));
    }
    reloadHealthBarColors();

    hud.scoreTxt = hudText(0, hud.healthBarBG->y + 36, W, "", 20, 1.25);
    hud.scoreTxt->set_visible(!ClientPrefs::hideHud);
    add(hud.scoreTxt);

    hud.botplayTxt = hudText(400, hud.timeBarBG->y + 55, W - 800, "BOTPLAY", 32, 1.25);
    hud.botplayTxt->set_visible(changers.cpuControlled);
    add(hud.botplayTxt);
    if (ClientPrefs::downScroll) hud.botplayTxt->y = hud.timeBarBG->y - 78;

    auto hudCameras = newArray<Ref<FlxCamera>>({cams.camHUD});
    for (FlxBasic* b : std::initializer_list<FlxBasic*>{
             lanes.strumLineNotes.get(), lanes.grpNoteSplashes.get(), lanes.notes.get(), hud.healthBar.get(),
             hud.healthBarBG.get(), hud.iconP1.get(), hud.iconP2.get(), hud.scoreTxt.get(), hud.botplayTxt.get(),
             hud.timeBar.get(), hud.timeBarBG.get(), hud.timeTxt.get()})
        b->set_cameras(hudCameras);
}

// Story songs open with their intro once; replays go straight to the countdown.
void PlayState::startIntro(const Ref<DialogueBox>& pixelBox) {
    if (!isStoryMode || seenCutscene) {
        startCountdown();
        return;
    }
    std::string song = Paths::formatToSongPath(curSong);
    if (song == "monster") {
        SpookyStage::thunderIntro(*this);
    } else if (song == "winter-horrorland") {
        MallEvilStage::lightsIntro(*this);
    } else if (song == "senpai" || song == "roses" || song == "thorns") {
        if (song == "roses") FlxG::sound->play(Dynamic(Paths::sound("ANGRY")));
        schoolIntro(pixelBox);
    } else if (song == "ugh" || song == "guns" || song == "stress") {
        tankIntro();
    } else {
        startCountdown();
    }
    seenCutscene = true;
}

void PlayState::listPrecaches() {
    if (ClientPrefs::hitsoundVolume > 0) precacheList->set("hitsound", "sound");
    precacheList->set("missnote1", "sound");
    precacheList->set("missnote2", "sound");
    precacheList->set("missnote3", "sound");
    if (!PauseSubState::songName.isNull()) precacheList->set(PauseSubState::songName.toString(), "music");
    else if (ClientPrefs::pauseMusic != "None")
        precacheList->set(Paths::formatToSongPath(ClientPrefs::pauseMusic), "music");
    precacheList->set("alphabet", "image");
}

void PlayState::precacheListed() {
    for (const auto& [key, kind] : precacheList->entries()) {
        if (kind == "image") Paths::image(key);
        else if (kind == "sound") Paths::sound(key);
        else if (kind == "music") Paths::music(key);
    }
}

void PlayState::reloadHealthBarColors() {
    if (!hud.healthBar) return;
    // Opaque, each channel clamped to 0..255, a missing channel 0.
    auto colour = [](const Ref<Character>& c, FlxColor fallback) {
        if (!c || !c->healthColorArray) return fallback;
        const auto& rgb = c->healthColorArray;
        auto channel = [&](int i) { return i < rgb->length() ? std::clamp(rgb->at(i), 0, 255) : 0; };
        return FlxColor::fromRGB(channel(0), channel(1), channel(2));
    };
    FlxColor opponent = colour(singers.dad, FlxColor::fromRGB(255, 0, 0));
    hud.healthBar->createFilledBar(opponent, colour(singers.boyfriend, FlxColor::fromRGB(102, 255, 51)));
    hud.healthBar->updateBar();
    if (hud.timeBar) {
        hud.timeBar->createFilledBar(FlxColor(0xFF000000), opponent);
        hud.timeBar->updateBar();
    }
}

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
