#include "PlayState.h"

#include "AchievementObject.h"
#include "ClientPrefs.h"
#include "Conductor.h"
#include "Controls.h"
#include "CoolUtil.h"
#include "CustomFadeTransition.h"
#include "Discord.h"
#include "HealthIcon.h"
#include "NoteSplash.h"
#include "Paths.h"
#include "PlayerSettings.h"
#include "Song.h"
#include "StageData.h"
#include "WeekData.h"
#include "WiggleEffect.h"
#include "editors/ChartingState.h"

#include "core/Anon.h"
#include "core/Trace.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxObject.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/math/FlxMath.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/math/FlxRect.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/misc/VarTween.h"
#include "flixel/ui/FlxBar.h"
#include "flixel/util/FlxSave.h"
#include "flixel/util/FlxStringUtil.h"
#include "flixel/util/FlxTimer.h"
#include "sys/FileSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

int PlayState::STRUM_X = 42;
int PlayState::STRUM_X_MIDDLESCROLL = -278;
Array<Ref<RatingStep>> PlayState::ratingStuff = newArray<Ref<RatingStep>>({
    make<RatingStep>("You Suck!", 0.2),
    make<RatingStep>("Shit", 0.4),
    make<RatingStep>("Bad", 0.5),
    make<RatingStep>("Bruh", 0.6),
    make<RatingStep>("Meh", 0.69),
    make<RatingStep>("Nice", 0.7),
    make<RatingStep>("Good", 0.8),
    make<RatingStep>("Great", 0.9),
    make<RatingStep>("Sick!", 1),
    make<RatingStep>("Perfect!!", 1),
});
std::string PlayState::curStage;
bool PlayState::isPixelStage = false;
Dynamic PlayState::SONG;
bool PlayState::isStoryMode = false;
int PlayState::storyWeek = 0;
Array<std::string> PlayState::storyPlaylist = newArray<std::string>();
int PlayState::storyDifficulty = 1;
Ref<FlxPoint> PlayState::prevCamFollow;
Ref<FlxObject> PlayState::prevCamFollowPos;
bool PlayState::changedDifficulty = false;
bool PlayState::chartingMode = false;
int PlayState::campaignScore = 0;
int PlayState::campaignMisses = 0;
bool PlayState::seenCutscene = false;
int PlayState::deathCounter = 0;
double PlayState::daPixelZoom = 6;
Ref<PlayState> PlayState::instance;
double PlayState::startOnTime = 0;

namespace {

constexpr int kLanes = 4;

std::string textOf(const Dynamic& v) { return v.isNull() ? std::string() : v.toString(); }

// Chart values read untyped: a missing number is 0.
double numOf(const Dynamic& v) { return v.isNumber() ? v.asFloat() : 0; }
bool boolOf(const Dynamic& v) {
    if (v.isBool()) return v.asBool();
    if (v.isNumber()) return v.asFloat() != 0;
    return false;
}
// Event values keep text, give numbers their decimal text, and stay null when absent.
Dynamic eventText(const Dynamic& v) {
    if (v.isNull()) return Dynamic();
    if (v.isString()) return v;
    return Dynamic(v.toString());
}

bool laneOk(int lane) { return lane >= 0 && lane < kLanes; }

std::string grumbFont() {
    std::string mod = Paths::modFolders("fonts/grumb.ttf");
    if (FileSystem::exists(mod)) return mod;
    return "assets/fonts/grumb.ttf";
}

Ref<FlxSound> music() { return FlxG::sound ? FlxG::sound->music : Ref<FlxSound>(); }

}  // namespace

REFLECT_CLASS(RatingStep, Object, "RatingStep") {
    c.field("name", &RatingStep::name);
    c.field("threshold", &RatingStep::threshold);
    c.template ctor<std::string, double>({"", 0});
}

PlayState::PlayState() {
    wiggleShit = make<WiggleEffect>();
    tankSpeed = FlxG::random ? FlxG::random->float_(5, 7) : 6;
    tankAngle = FlxG::random ? FlxG::random->int_(-90, 45) : 0;
}

PlayState::~PlayState() { removeKeyListeners(); }

void PlayState::cancelMusicFadeTween() {
    Ref<FlxSound> m = music();
    if (m && m->fadeTween) {
        m->fadeTween->cancel();
        m->fadeTween = nullptr;
    }
}

bool PlayState::safeName(const std::string& name, const char* what) {
    bool bad = name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
               (name.size() > 1 && name[1] == ':');
    for (unsigned char ch : name)
        if (ch < 0x20 || ch == 0x7f) bad = true;
    size_t start = 0;
    while (!bad && start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") bad = true;
        start = end + 1;
    }
    if (bad) TRACE(std::string("Refused ") + what + " name: \"" + name + "\"");
    return !bad;
}

// ---------------------------------------------------------------- building

void PlayState::create() {
    Paths::clearStoredMemory();
    instance = Ref<PlayState>(this);

    auto keyOf = [](const char* action) {
        ClientPrefs::KeyList keys = ClientPrefs::keyBinds ? ClientPrefs::keyBinds->get(action) : ClientPrefs::KeyList();
        return ClientPrefs::copyKey(keys ? keys : newArray<int>());
    };
    debugKeysChart = keyOf("debug_1");
    debugKeysCharacter = keyOf("debug_2");
    keysArray = newArray<Array<int>>({keyOf("note_left"), keyOf("note_down"), keyOf("note_up"), keyOf("note_right")});
    controlArray = newArray<std::string>({"NOTE_LEFT", "NOTE_DOWN", "NOTE_UP", "NOTE_RIGHT"});

    auto grade = [](const char* name, double mod, int score, bool splash) {
        auto r = make<Rating>(name);
        r->ratingMod = mod;
        r->score = score;
        r->noteSplash = splash;
        return r;
    };
    ratingsData->push(make<Rating>("sick"));
    ratingsData->push(grade("good", 0.7, 200, false));
    ratingsData->push(grade("bad", 0.4, 100, false));
    ratingsData->push(grade("shit", 0, 50, false));
    for (int i = 0; i < keysArray->length(); ++i) {
        keysPressed->push(false);
        strumsBlocked->push(false);
    }

    if (Ref<FlxSound> m = music()) m->stop();

    healthGain = ClientPrefs::getGameplaySetting("healthgain", 1).asFloat();
    healthLoss = ClientPrefs::getGameplaySetting("healthloss", 1).asFloat();
    instakillOnMiss = boolOf(ClientPrefs::getGameplaySetting("instakill", false));
    practiceMode = boolOf(ClientPrefs::getGameplaySetting("practice", false));
    cpuControlled = boolOf(ClientPrefs::getGameplaySetting("botplay", false));

    camGame = make<FlxCamera>();
    camHUD = make<FlxCamera>();
    camOther = make<FlxCamera>();
    camHUD->bgColor = FlxColor(camHUD->bgColor.value & 0x00FFFFFF);
    camOther->bgColor = FlxColor(camOther->bgColor.value & 0x00FFFFFF);
    FlxG::cameras->reset(camGame);
    FlxG::cameras->add(camHUD, false);
    FlxG::cameras->add(camOther, false);
    grpNoteSplashes = make<FlxTypedGroup<NoteSplash>>();
    FlxG::cameras->setDefaultDrawTarget(camGame, true);
    CustomFadeTransition::nextCamera = camOther;
    persistentUpdate = true;
    persistentDraw = true;

    if (SONG.isNull()) SONG = Song::loadFromJson("tutorial", "tutorial");
    Conductor::mapBPMChanges(SONG);
    Conductor::changeBPM(numOf(SONG.get("bpm")));

    {
        Array<std::string> diffs = CoolUtil::difficulties;
        storyDifficultyText = diffs && storyDifficulty >= 0 && storyDifficulty < diffs->length()
                                  ? Dynamic(diffs->at(storyDifficulty))
                                  : Dynamic();
        if (isStoryMode) {
            Ref<WeekData> week = WeekData::getCurrentWeek();
            detailsText = "Story Mode: " + (week ? week->weekName : std::string());
        } else {
            detailsText = "Freeplay";
        }
        detailsPausedText = "Paused - " + detailsText;
    }

    std::string songName = Paths::formatToSongPath(textOf(SONG.get("song")));
    curStage = textOf(SONG.get("stage"));
    if (!curStage.empty() && !safeName(curStage, "stage")) curStage.clear();
    if (curStage.empty()) curStage = StageData::stageForSong(songName);
    SONG.set("stage", curStage);

    Dynamic stageData = StageData::getStageFile(curStage);
    auto pair = [](const Dynamic& v, double a, double b) {
        if (v.isNull() || v.length() < 2) return newArray<double>({a, b});
        return newArray<double>({numOf(v.at(0)), numOf(v.at(1))});
    };
    bool hideGirlfriend = false;
    if (stageData.isNull()) {
        defaultCamZoom = 0.9;
        isPixelStage = false;
        BF_X = 770, BF_Y = 100, GF_X = 400, GF_Y = 130, DAD_X = 100, DAD_Y = 100;
        boyfriendCameraOffset = newArray<double>({0, 0});
        opponentCameraOffset = newArray<double>({0, 0});
        girlfriendCameraOffset = newArray<double>({0, 0});
    } else {
        defaultCamZoom = numOf(stageData.get("defaultZoom"));
        isPixelStage = boolOf(stageData.get("isPixelStage"));
        Ref<ArrayOf<double>> bf = pair(stageData.get("boyfriend"), 770, 100);
        Ref<ArrayOf<double>> gfp = pair(stageData.get("girlfriend"), 400, 130);
        Ref<ArrayOf<double>> op = pair(stageData.get("opponent"), 100, 100);
        BF_X = bf->at(0), BF_Y = bf->at(1), GF_X = gfp->at(0), GF_Y = gfp->at(1), DAD_X = op->at(0), DAD_Y = op->at(1);
        if (stageData.get("camera_speed").isNumber()) cameraSpeed = stageData.get("camera_speed").asFloat();
        boyfriendCameraOffset = pair(stageData.get("camera_boyfriend"), 0, 0);
        opponentCameraOffset = pair(stageData.get("camera_opponent"), 0, 0);
        girlfriendCameraOffset = pair(stageData.get("camera_girlfriend"), 0, 0);
        hideGirlfriend = boolOf(stageData.get("hide_girlfriend"));
    }

    boyfriendGroup = make<FlxSpriteGroup>(BF_X, BF_Y);
    dadGroup = make<FlxSpriteGroup>(DAD_X, DAD_Y);
    gfGroup = make<FlxSpriteGroup>(GF_X, GF_Y);

    if (isPixelStage) introSoundsSuffix = "-pixel";

    add(gfGroup);
    add(dadGroup);
    add(boyfriendGroup);
    luaDebugGroup = make<FlxTypedGroup<FlxText>>();
    luaDebugGroup->set_cameras(newArray<Ref<FlxCamera>>({camOther}));
    add(luaDebugGroup);

    std::string gfVersion = textOf(SONG.get("gfVersion"));
    if (gfVersion.empty()) {
        if (curStage == "limo")
            gfVersion = "gf-car";
        else if (curStage == "mall" || curStage == "mallEvil")
            gfVersion = "gf-christmas";
        else if (curStage == "school" || curStage == "schoolEvil")
            gfVersion = "gf-pixel";
        else if (curStage == "tank")
            gfVersion = "gf-tankmen";
        else
            gfVersion = "gf";
        if (songName == "stress") gfVersion = "pico-speaker";
        SONG.set("gfVersion", gfVersion);
    }

    if (!hideGirlfriend) {
        gf = make<Character>(0, 0, gfVersion);
        startCharacterPos(gf);
        gf->scrollFactor->set(0.95, 0.95);
        gfGroup->add(gf);
        startCharacterLua(gf->curCharacter);
        // Soldiers go into the tank stage's crowd; without that group there are none.
        if (gfVersion == "pico-speaker" && !ClientPrefs::lowQuality && tankmanRun) {
            auto first = make<TankmenBG>(20, 500, true);
            first->strumTime = 10;
            first->resetShit(20, 600, true);
            tankmanRun->add(first);
            DynArray rows = TankmenBG::animationNotes;
            for (int i = 0; rows && i < rows->length(); ++i) {
                if (!FlxG::random->bool_(16)) continue;
                Dynamic row = rows->at(i);
                Ref<TankmenBG> man = tankmanRun->recycleT([] { return make<TankmenBG>(); });
                man->strumTime = numOf(row.at(0));
                man->resetShit(500, 200 + FlxG::random->int_(50, 100), numOf(row.at(1)) < 2);
                tankmanRun->add(man);
            }
        }
    }
    dad = make<Character>(0, 0, textOf(SONG.get("player2")));
    startCharacterPos(dad, true);
    dadGroup->add(dad);
    startCharacterLua(dad->curCharacter);
    boyfriend = make<Boyfriend>(0, 0, textOf(SONG.get("player1")));
    startCharacterPos(boyfriend);
    boyfriendGroup->add(boyfriend);
    startCharacterLua(boyfriend->curCharacter);

    auto camPos = newPoint(girlfriendCameraOffset->at(0), girlfriendCameraOffset->at(1));
    if (gf) {
        Ref<FlxPoint> mid = gf->getGraphicMidpoint();
        camPos->x += mid->x + (gf->cameraPosition && gf->cameraPosition->length() > 0 ? gf->cameraPosition->at(0) : 0);
        camPos->y += mid->y + (gf->cameraPosition && gf->cameraPosition->length() > 1 ? gf->cameraPosition->at(1) : 0);
    }
    if (dad->curCharacter.rfind("gf", 0) == 0) {
        dad->setPosition(GF_X, GF_Y);
        if (gf) gf->set_visible(false);
    }

    Conductor::songPosition = -5000;

    int W = FlxG::width, H = FlxG::height;
    strumLine = make<FlxSprite>(ClientPrefs::middleScroll ? STRUM_X_MIDDLESCROLL : STRUM_X, 50);
    strumLine->makeGraphic(W, 10);
    if (ClientPrefs::downScroll) strumLine->y = H - 150;
    strumLine->scrollFactor->set(0, 0);

    bool showTime = ClientPrefs::timeBarType != "Disabled";
    timeTxt = make<FlxText>(STRUM_X + W / 2.0 - 248, 19, 400, "", 32);
    timeTxt->setFormat(grumbFont(), 32, FlxColor::WHITE, "center", FlxTextBorderStyle::OUTLINE, FlxColor(0xFF000000));
    timeTxt->scrollFactor->set(0, 0);
    timeTxt->set_alpha(0);
    timeTxt->set_borderSize(2);
    timeTxt->set_visible(showTime);
    if (ClientPrefs::downScroll) timeTxt->y = H - 44;
    if (ClientPrefs::timeBarType == "Song Name") timeTxt->set_text(textOf(SONG.get("song")));
    updateTime = showTime;

    timeBarBG = make<FlxSprite>(timeTxt->x, timeTxt->y + timeTxt->height / 4);
    timeBarBG->loadGraphic(Dynamic(Paths::image("timeBar")));
    timeBarBG->scrollFactor->set(0, 0);
    timeBarBG->set_alpha(0);
    timeBarBG->set_visible(showTime);
    timeBarBG->set_color(FlxColor(0xFF000000));
    add(timeBarBG);

    timeBar = make<FlxBar>(timeBarBG->x + 4, timeBarBG->y + 4, FlxBarFillDirection::LEFT_TO_RIGHT,
                           std::max(1, static_cast<int>(timeBarBG->width - 8)),
                           std::max(1, static_cast<int>(timeBarBG->height - 8)), Ref<Object>(this), "songPercent", 0, 1);
    timeBar->scrollFactor->set(0, 0);
    timeBar->set_numDivisions(800);
    timeBar->set_alpha(0);
    timeBar->set_visible(showTime);
    add(timeBar);
    add(timeTxt);

    strumLineNotes = make<FlxTypedGroup<StrumNote>>();
    add(strumLineNotes);
    add(grpNoteSplashes);

    if (ClientPrefs::timeBarType == "Song Name") {
        timeTxt->set_size(24);
        timeTxt->y += 3;
    }

    auto splash = make<NoteSplash>(100, 100, 0);
    grpNoteSplashes->add(splash);
    splash->set_alpha(0);

    opponentStrums = make<FlxTypedGroup<StrumNote>>();
    playerStrums = make<FlxTypedGroup<StrumNote>>();

    generateSong(textOf(SONG.get("song")));
    noteTypeMap->clear();
    noteTypeMap = nullptr;
    eventPushedMap->clear();
    eventPushedMap = nullptr;

    camFollow = newPoint();
    camFollowPos = make<FlxObject>(0, 0, 1, 1);
    snapCamFollowToPos(camPos->x, camPos->y);
    if (prevCamFollow) {
        camFollow = newPoint(prevCamFollow->x, prevCamFollow->y);
        prevCamFollow = nullptr;
    }
    if (prevCamFollowPos) {
        camFollowPos->setPosition(prevCamFollowPos->x, prevCamFollowPos->y);
        prevCamFollowPos = nullptr;
    }
    add(camFollowPos);
    FlxG::camera->follow(camFollowPos, FlxCameraFollowStyle::LOCKON, 1);
    FlxG::camera->set_zoom(defaultCamZoom);
    FlxG::camera->focusOn(camFollow);
    FlxG::worldBounds->set(0, 0, W, H);
    FlxG::fixedTimestep = false;
    moveCameraSection();

    healthBarBG = make<FlxSprite>(0, H * 0.89);
    healthBarBG->loadGraphic(Dynamic(Paths::image("healthBar")));
    healthBarBG->screenCenter(FlxAxes::X);
    healthBarBG->scrollFactor->set(0, 0);
    healthBarBG->set_visible(!ClientPrefs::hideHud);
    add(healthBarBG);
    if (ClientPrefs::downScroll) healthBarBG->y = 0.11 * H;

    healthBar = make<FlxBar>(healthBarBG->x + 4, healthBarBG->y + 4, FlxBarFillDirection::RIGHT_TO_LEFT,
                             std::max(1, static_cast<int>(healthBarBG->width - 8)),
                             std::max(1, static_cast<int>(healthBarBG->height - 8)), Ref<Object>(this), "health", 0, 2);
    healthBar->scrollFactor->set(0, 0);
    healthBar->set_visible(!ClientPrefs::hideHud);
    healthBar->set_alpha(ClientPrefs::healthBarAlpha);
    add(healthBar);

    songInfo = make<FlxSprite>(-900, 0);
    if (safeName(curSong, "song card")) songInfo->loadGraphic(Dynamic(Paths::image("cardSong/song-" + curSong)));
    songInfo->scale->set(0.55, 0.55);
    songInfo->scrollFactor->set(0, 0);
    songInfo->set_cameras(newArray<Ref<FlxCamera>>({camOther}));
    songInfo->set_visible(!ClientPrefs::hideHud);
    add(songInfo);

    iconP1 = make<HealthIcon>(boyfriend->healthIcon, true);
    iconP1->y = healthBar->y - 75;
    iconP1->set_visible(!ClientPrefs::hideHud);
    iconP1->set_alpha(ClientPrefs::healthBarAlpha);
    add(iconP1);
    iconP2 = make<HealthIcon>(dad->healthIcon, false);
    iconP2->y = healthBar->y - 75;
    iconP2->set_visible(!ClientPrefs::hideHud);
    iconP2->set_alpha(ClientPrefs::healthBarAlpha);
    add(iconP2);
    reloadHealthBarColors();

    scoreTxt = make<FlxText>(0, healthBarBG->y + 36, W, "", 20);
    scoreTxt->setFormat(grumbFont(), 20, FlxColor::WHITE, "center", FlxTextBorderStyle::OUTLINE, FlxColor(0xFF000000));
    scoreTxt->scrollFactor->set(0, 0);
    scoreTxt->set_borderSize(1.25);
    scoreTxt->set_visible(!ClientPrefs::hideHud);
    add(scoreTxt);

    botplayTxt = make<FlxText>(400, timeBarBG->y + 55, W - 800, "BOTPLAY", 32);
    botplayTxt->setFormat(grumbFont(), 32, FlxColor::WHITE, "center", FlxTextBorderStyle::OUTLINE, FlxColor(0xFF000000));
    botplayTxt->scrollFactor->set(0, 0);
    botplayTxt->set_borderSize(1.25);
    botplayTxt->set_visible(cpuControlled);
    add(botplayTxt);
    if (ClientPrefs::downScroll) botplayTxt->y = timeBarBG->y - 78;

    auto hud = newArray<Ref<FlxCamera>>({camHUD});
    for (FlxBasic* b : std::initializer_list<FlxBasic*>{strumLineNotes.get(), grpNoteSplashes.get(), notes.get(),
                                                        healthBar.get(), healthBarBG.get(), iconP1.get(), iconP2.get(),
                                                        scoreTxt.get(), botplayTxt.get(), timeBar.get(),
                                                        timeBarBG.get(), timeTxt.get()})
        b->set_cameras(hud);

    startingSong = true;

    startCountdown();
    if (isStoryMode) seenCutscene = true;
    RecalculateRating();

    if (ClientPrefs::hitsoundVolume > 0) precacheList->set("hitsound", "sound");
    precacheList->set("missnote1", "sound");
    precacheList->set("missnote2", "sound");
    precacheList->set("missnote3", "sound");
    if (ClientPrefs::pauseMusic != "None") precacheList->set(Paths::formatToSongPath(ClientPrefs::pauseMusic), "music");
    precacheList->set("alphabet", "image");

    DiscordClient::changePresence(detailsText, textOf(SONG.get("song")) + " (" + textOf(storyDifficultyText) + ")",
                                  iconP2->getCharacter());
    if (!ClientPrefs::controllerMode) addKeyListeners();

    Conductor::safeZoneOffset = (ClientPrefs::safeFrames / 60) * 1000;
    callOnLuas("onCreatePost", newDynArray());

    MusicBeatState::create();
    cacheCountdown();
    cachePopUpScore();

    for (const auto& [key, kind] : precacheList->entries()) {
        if (kind == "image")
            Paths::image(key);
        else if (kind == "sound")
            Paths::sound(key);
        else if (kind == "music")
            Paths::music(key);
    }
    Paths::clearUnusedMemory();

    if (curSong == "Videogames" || curSong == "Who's the Best") {
        camZooming = true;
        camModulo = 99;
    }
    CustomFadeTransition::nextCamera = camOther;
}

void PlayState::reloadHealthBarColors() {
    if (!healthBar) return;
    auto colour = [](const Ref<Character>& c, FlxColor fallback) {
        if (!c || !c->healthColorArray || c->healthColorArray->length() < 3) return fallback;
        return FlxColor::fromRGB(c->healthColorArray->at(0), c->healthColorArray->at(1), c->healthColorArray->at(2));
    };
    healthBar->createFilledBar(colour(dad, FlxColor::fromRGB(255, 0, 0)), colour(boyfriend, FlxColor::fromRGB(102, 255, 51)));
    healthBar->updateBar();
    if (timeBar) {
        timeBar->createFilledBar(FlxColor(0xFF000000), FlxColor::WHITE);
        timeBar->updateBar();
    }
}

void PlayState::startCharacterPos(const Ref<Character>& character, bool gfCheck) {
    if (!character) return;
    if (gfCheck && character->curCharacter.rfind("gf", 0) == 0) {
        character->setPosition(GF_X, GF_Y);
        character->scrollFactor->set(0.95, 0.95);
        character->danceEveryNumBeats = 2;
    }
    if (character->positionArray && character->positionArray->length() >= 2) {
        character->x += character->positionArray->at(0);
        character->y += character->positionArray->at(1);
    }
}

void PlayState::startCharacterLua(const std::string&) {}

void PlayState::snapCamFollowToPos(double x, double y) {
    if (!camFollow || !camFollowPos) return;
    camFollow->set(x, y);
    camFollowPos->setPosition(x, y);
}

void PlayState::moveCameraSection() {
    if (SONG.isNull()) return;
    Dynamic section = SONG.get("notes").at(curSection);
    if (section.isNull()) return;
    moveCamera(!boolOf(section.get("mustHitSection")));
}

void PlayState::moveCamera(bool isDad) {
    if (!camFollow) return;
    Ref<Character> who = isDad ? dad : Ref<Character>(boyfriend);
    if (!who) return;
    Ref<FlxPoint> mid = who->getMidpoint();
    auto at = [](const Array<double>& a, int i) { return a && a->length() > i ? a->at(i) : 0.0; };
    if (isDad)
        camFollow->set(mid->x + 150 + at(who->cameraPosition, 0) + at(opponentCameraOffset, 0),
                       mid->y - 100 + at(who->cameraPosition, 1) + at(opponentCameraOffset, 1));
    else
        camFollow->set(mid->x - 100 - at(who->cameraPosition, 0) - at(boyfriendCameraOffset, 0),
                       mid->y - 100 + at(who->cameraPosition, 1) + at(boyfriendCameraOffset, 1));
}

// ---------------------------------------------------------------- chart to notes

int PlayState::sortByShit(const Ref<Note>& a, const Ref<Note>& b) {
    if (!a || !b) return 0;
    if (a->strumTime < b->strumTime) return -1;
    if (b->strumTime < a->strumTime) return 1;
    return 0;
}

int PlayState::sortByTime(const Dynamic& a, const Dynamic& b) {
    double ta = numOf(a.get("strumTime")), tb = numOf(b.get("strumTime"));
    if (ta < tb) return -1;
    if (tb < ta) return 1;
    return 0;
}

int PlayState::sortHitNotes(const Ref<Note>& a, const Ref<Note>& b) {
    if (!a || !b) return 0;
    if (a->lowPriority && !b->lowPriority) return 1;
    if (!a->lowPriority && b->lowPriority) return -1;
    return sortByShit(a, b);
}

void PlayState::eventPushed(const Dynamic& event) {
    std::string name = textOf(event.get("event"));
    if (eventPushedMap) eventPushedMap->set(name, true);
}

double PlayState::eventNoteEarlyTrigger(const Dynamic& event) {
    Dynamic r = callOnLuas("eventEarlyTrigger", newDynArray({event.get("event")}));
    if (r.isNumber() && r.asFloat() != 0) return r.asFloat();
    if (textOf(event.get("event")) == "Kill Henchmen") return 280;
    return 0;
}

void PlayState::generateSong(const std::string&) {
    std::string scrollType = textOf(ClientPrefs::getGameplaySetting("scrolltype", "multiplicative"));
    songSpeedType = scrollType;
    double settingSpeed = numOf(ClientPrefs::getGameplaySetting("scrollspeed", 1));
    if (scrollType == "constant")
        set_songSpeed(settingSpeed);
    else if (scrollType == "multiplicative")
        set_songSpeed(numOf(SONG.get("speed")) * settingSpeed);

    Conductor::changeBPM(numOf(SONG.get("bpm")));
    curSong = textOf(SONG.get("song"));

    vocals = make<FlxSound>();
    if (boolOf(SONG.get("needsVoices"))) vocals->loadEmbedded(Dynamic(Paths::voices(curSong)));
    FlxG::sound->list->add(vocals);
    auto inst = make<FlxSound>();
    inst->loadEmbedded(Dynamic(Paths::inst(curSong)));
    FlxG::sound->list->add(inst);

    notes = make<FlxTypedGroup<Note>>();
    add(notes);

    auto pushEvents = [this](const Dynamic& list) {
        int rows = list.length();
        for (int r = 0; r < rows; ++r) {
            Dynamic row = list.at(r);
            Dynamic items = row.at(1);
            int n = items.length();
            for (int i = 0; i < n; ++i) {
                Dynamic item = items.at(i);
                auto ev = newAnon();
                ev->set("strumTime", Dynamic(numOf(row.at(0)) + ClientPrefs::noteOffset));
                ev->set("event", eventText(item.at(0)));
                ev->set("value1", eventText(item.at(1)));
                ev->set("value2", eventText(item.at(2)));
                Dynamic e(ev);
                ev->set("strumTime", Dynamic(numOf(ev->get("strumTime")) - eventNoteEarlyTrigger(e)));
                eventNotes->push(e);
                eventPushed(e);
            }
        }
    };

    std::string songPath = Paths::formatToSongPath(curSong);
    if (!songPath.empty() && safeName(songPath, "song")) {
        std::string eventsName = songPath + "/events";
        if (FileSystem::exists(Paths::modsJson(eventsName)) || FileSystem::exists(Paths::json(eventsName))) {
            Dynamic eventsSong = Song::loadFromJson("events", songPath);
            if (!eventsSong.isNull()) pushEvents(eventsSong.get("events"));
        }
    }

    double stepCrochet = Conductor::stepCrochet;
    double r = std::floor(songSpeed * 100 + 0.5) / 100;
    Dynamic sections = SONG.get("notes");
    int sectionCount = sections.length();
    for (int s = 0; s < sectionCount; ++s) {
        Dynamic section = sections.at(s);
        if (section.isNull()) continue;
        bool mustHit = boolOf(section.get("mustHitSection"));
        bool gfSection = boolOf(section.get("gfSection"));
        Dynamic rows = section.get("sectionNotes");
        int rowCount = rows.length();
        for (int i = 0; i < rowCount; ++i) {
            Dynamic row = rows.at(i);
            double time = numOf(row.at(0));
            double data = numOf(row.at(1));
            int lane = static_cast<int>(std::trunc(std::fmod(data, 4.0)));
            bool onPlayerSide = data > 3 ? !mustHit : mustHit;
            Note* previous = unspawnNotes->empty() ? nullptr : unspawnNotes->items.back().get();
            auto head = make<Note>(time, lane, previous);
            head->mustPress = onPlayerSide;
            head->sustainLength = numOf(row.at(2));
            head->gfNote = gfSection && data < 4;
            Dynamic type = row.at(3);
            head->set_noteType(type.isString() ? type : Dynamic(textOf(type)));
            if (!type.isString()) {
                int index = type.isNumber() ? static_cast<int>(std::trunc(type.asFloat())) : 0;
                Array<std::string> list = ChartingState::noteTypeList;
                head->set_noteType(list && index >= 0 && index < list->length() ? Dynamic(list->at(index)) : Dynamic());
            }
            head->scrollFactor->set(0, 0);
            int pieces = stepCrochet > 0 ? static_cast<int>(std::floor(head->sustainLength / stepCrochet)) : 0;
            unspawnNotes->push(head);
            // A speed of 0 would place every piece at infinity; such pieces are left out.
            if (pieces > 0 && r > 0) {
                for (int k = 0; k <= pieces; ++k) {
                    Note* prev = unspawnNotes->items.back().get();
                    auto piece = make<Note>(time + stepCrochet * k + stepCrochet / r, lane, prev, true);
                    piece->mustPress = onPlayerSide;
                    piece->gfNote = head->gfNote;
                    piece->set_noteType(head->noteType);
                    piece->scrollFactor->set(0, 0);
                    head->tail->push(piece);
                    piece->set_parent(head.get());
                    unspawnNotes->push(piece);
                    if (piece->mustPress)
                        piece->x += FlxG::width / 2.0;
                    else if (ClientPrefs::middleScroll) {
                        piece->x += 310;
                        if (lane > 1) piece->x += FlxG::width / 2.0 + 25;
                    }
                }
            }
            if (head->mustPress)
                head->x += FlxG::width / 2.0;
            else if (ClientPrefs::middleScroll) {
                head->x += 310;
                if (lane > 1) head->x += FlxG::width / 2.0 + 25;
            }
            std::string typeKey = textOf(head->noteType);
            if (noteTypeMap && !noteTypeMap->exists(typeKey)) noteTypeMap->set(typeKey, true);
        }
    }
    pushEvents(SONG.get("events"));

    std::stable_sort(unspawnNotes->items.begin(), unspawnNotes->items.end(),
                     [](const Ref<Note>& a, const Ref<Note>& b) { return sortByShit(a, b) < 0; });
    if (eventNotes->length() > 1)
        std::stable_sort(eventNotes->items.begin(), eventNotes->items.end(),
                         [](const Dynamic& a, const Dynamic& b) { return sortByTime(a, b) < 0; });
    checkEventNote();
    generatedMusic = true;
}

// ---------------------------------------------------------------- countdown

void PlayState::startCountdown() {
    if (destroyed_) return;
    if (startedCountdown) {
        callOnLuas("onStartCountdown", newDynArray());
        return;
    }
    inCutscene = false;
    Dynamic ret = callOnLuas("onStartCountdown", newDynArray(), false);
    if (ret.isNumber() && ret.asInt() == 1) return;

    if (skipCountdown || startOnTime > 0) skipArrowStartTween = true;
    generateStaticArrows(0);
    generateStaticArrows(1);
    for (int i = 0; i < playerStrums->get_length(); ++i) {
        setOnLuas("defaultPlayerStrumX" + std::to_string(i), playerStrums->memberAt(i)->x);
        setOnLuas("defaultPlayerStrumY" + std::to_string(i), playerStrums->memberAt(i)->y);
    }
    for (int i = 0; i < opponentStrums->get_length(); ++i) {
        setOnLuas("defaultOpponentStrumX" + std::to_string(i), opponentStrums->memberAt(i)->x);
        setOnLuas("defaultOpponentStrumY" + std::to_string(i), opponentStrums->memberAt(i)->y);
    }

    startedCountdown = true;
    Conductor::songPosition = -Conductor::crochet * 5;
    setOnLuas("startedCountdown", true);
    callOnLuas("onCountdownStarted", newDynArray());

    if (startOnTime < 0) startOnTime = 0;
    if (startOnTime > 0) {
        clearNotesBefore(startOnTime);
        setSongTime(startOnTime - 350);
        return;
    }
    if (skipCountdown) {
        setSongTime(0);
        return;
    }
    auto counter = std::make_shared<int>(0);
    startTimer = make<FlxTimer>();
    Ref<PlayState> self(this);
    startTimer->start(
        Conductor::crochet / 1000,
        [self, counter](Ref<FlxTimer> tmr) {
            if (self->destroyed_) return;
            self->countdownTick(tmr->loopsLeft(), (*counter)++);
        },
        5);
}

// A divisor of 0 (a script may set danceEveryNumBeats to 0) means no dance.
void PlayState::singerDance(const Ref<Character>& who, int loopsLeft, int divisor) {
    if (!who || divisor <= 0 || loopsLeft % divisor != 0) return;
    if (!who->animation || !who->animation->curAnim) return;
    if (who->animation->curAnim->name.rfind("sing", 0) == 0 || who->stunned) return;
    who->dance();
}

void PlayState::countdownTick(int loopsLeft, int tick) {
    if (gf) singerDance(gf, loopsLeft, static_cast<int>(std::floor(gfSpeed * gf->danceEveryNumBeats + 0.5)));
    if (boyfriend) singerDance(boyfriend, loopsLeft, boyfriend->danceEveryNumBeats);
    if (dad) singerDance(dad, loopsLeft, dad->danceEveryNumBeats);

    static const char* normal[] = {"ready", "set", "go"};
    static const char* pixel[] = {"pixelUI/ready-pixel", "pixelUI/set-pixel", "pixelUI/date-pixel"};
    static const char* sounds[] = {"intro3", "intro2", "intro1", "introGo"};
    bool antialias = ClientPrefs::globalAntialiasing && !isPixelStage;

    if (tick >= 1 && tick <= 3) {
        auto pic = make<FlxSprite>();
        pic->loadGraphic(Dynamic(Paths::image((isPixelStage ? pixel : normal)[tick - 1])));
        pic->set_cameras(newArray<Ref<FlxCamera>>({camHUD}));
        pic->scrollFactor->set(0, 0);
        if (tick == 1) pic->updateHitbox();
        if (isPixelStage) pic->setGraphicSize(static_cast<int>(pic->width * daPixelZoom));
        if (tick == 3) pic->updateHitbox();
        pic->screenCenter();
        pic->set_antialiasing(antialias);
        insert(members->indexOf(notes), pic);
        (tick == 1 ? countdownReady : tick == 2 ? countdownSet : countdownGo) = pic;
        TweenOptions opts;
        opts.ease = EaseFunction(FlxEase::cubeInOut);
        Ref<PlayState> self(this);
        opts.onComplete = [self, pic, tick](Ref<FlxTween>) {
            if (self->destroyed_) return;
            self->remove(pic);
            pic->destroy();
            Ref<FlxSprite>& slot = tick == 1 ? self->countdownReady : tick == 2 ? self->countdownSet : self->countdownGo;
            if (slot == pic) slot = nullptr;
        };
        auto to = newAnon();
        to->set("alpha", 0);
        FlxTween::tween(Dynamic(pic), Dynamic(to), Conductor::crochet / 1000, opts);
    }
    if (tick >= 0 && tick <= 3) FlxG::sound->play(Dynamic(Paths::sound(sounds[tick] + introSoundsSuffix)), 0.6);

    if (notes) {
        notes->forEachAliveT([](const Ref<Note>& n) {
            if (ClientPrefs::opponentStrums || n->mustPress) {
                n->copyAlpha = false;
                n->set_alpha(n->multAlpha);
                if (ClientPrefs::middleScroll && !n->mustPress) n->set_alpha(n->alpha * 0.35);
            }
        });
    }
    callOnLuas("onCountdownTick", newDynArray({Dynamic(tick)}));
}

void PlayState::generateStaticArrows(int player) {
    for (int i = 0; i < kLanes; ++i) {
        double targetAlpha = 1;
        if (player < 1) {
            if (!ClientPrefs::opponentStrums)
                targetAlpha = 0;
            else if (ClientPrefs::middleScroll)
                targetAlpha = 0.35;
        }
        auto strum = make<StrumNote>(ClientPrefs::middleScroll ? STRUM_X_MIDDLESCROLL : STRUM_X, strumLine->y, i, player);
        strum->downScroll = ClientPrefs::downScroll;
        if (!isStoryMode && !skipArrowStartTween) {
            strum->set_alpha(0);
            TweenOptions opts;
            opts.ease = EaseFunction(FlxEase::circOut);
            opts.startDelay = 0.5 + 0.2 * i;
            auto to = newAnon();
            to->set("alpha", targetAlpha);
            FlxTween::tween(Dynamic(strum), Dynamic(to), 1, opts);
        } else {
            strum->set_alpha(targetAlpha);
        }
        if (player == 1) {
            playerStrums->add(strum);
        } else {
            if (ClientPrefs::middleScroll) {
                strum->x += 310;
                if (i > 1) strum->x += FlxG::width / 2.0 + 25;
            }
            opponentStrums->add(strum);
        }
        strumLineNotes->add(strum);
        strum->postAddedToGroup();
    }
}

void PlayState::cacheCountdown() {
    static const char* normal[] = {"ready", "set", "go"};
    static const char* pixel[] = {"pixelUI/ready-pixel", "pixelUI/set-pixel", "pixelUI/date-pixel"};
    for (const char* key : isPixelStage ? pixel : normal) Paths::image(key);
    for (const char* key : {"intro3", "intro2", "intro1", "introGo"}) Paths::sound(key + introSoundsSuffix);
}

void PlayState::startSong() {
    if (destroyed_) return;
    startingSong = false;
    previousFrameTime = FlxG::game ? FlxG::game->ticks : 0;
    lastReportedPlayheadPosition = 0;

    FlxG::sound->playMusic(Dynamic(Paths::inst(textOf(SONG.get("song")))), 1, false);
    Ref<FlxSound> m = music();
    Ref<PlayState> self(this);
    m->onComplete = [self]() {
        if (!self->destroyed_) self->finishSong();
    };
    vocals->play();
    if (startOnTime > 0) setSongTime(startOnTime - 500);
    startOnTime = 0;
    if (paused) {
        m->pause();
        vocals->pause();
    }
    songLength = m->get_length();
    TweenOptions opts;
    opts.ease = EaseFunction(FlxEase::circOut);
    auto to = newAnon();
    to->set("alpha", 1);
    FlxTween::tween(Dynamic(timeBar), Dynamic(to), 0.5, opts);
    FlxTween::tween(Dynamic(timeTxt), Dynamic(to), 0.5, opts);

    DiscordClient::changePresence(detailsText, textOf(SONG.get("song")) + " (" + textOf(storyDifficultyText) + ")",
                                  iconP2 ? iconP2->getCharacter() : std::string(), true, songLength);
    setOnLuas("songLength", songLength);
    callOnLuas("onSongStart", newDynArray());
}

// ---------------------------------------------------------------- song position

void PlayState::setSongTime(double time) {
    if (destroyed_) return;
    if (time < 0) time = 0;
    Ref<FlxSound> m = music();
    if (m) m->pause();
    if (vocals) vocals->pause();
    if (m) {
        m->set_time(time);
        m->play();
    }
    if (vocals) {
        if (Conductor::songPosition <= vocals->get_length()) vocals->set_time(time);
        vocals->play();
    }
    Conductor::songPosition = time;
    songTime = time;
}

void PlayState::resyncVocals() {
    if (destroyed_ || finishTimer) return;
    Ref<FlxSound> m = music();
    if (!m) return;
    if (vocals) vocals->pause();
    m->play();
    Conductor::songPosition = m->get_time();
    if (vocals) {
        if (Conductor::songPosition <= vocals->get_length()) vocals->set_time(Conductor::songPosition);
        vocals->play();
    }
}

void PlayState::removeNote(const Ref<Note>& note) {
    if (!note || note->destroyed) return;
    note->set_active(false);
    note->set_visible(false);
    note->kill();
    if (notes) notes->remove(note, true);
    note->destroy();
}

void PlayState::clearNotesBefore(double time) {
    if (destroyed_) return;
    for (int i = unspawnNotes->length() - 1; i >= 0; --i) {
        Ref<Note> n = unspawnNotes->at(i);
        if (n->strumTime - 350 < time) {
            n->set_active(false);
            n->set_visible(false);
            n->ignoreNote = true;
            n->kill();
            unspawnNotes->remove(n);
            n->destroy();
        }
    }
    if (!notes) return;
    for (int i = notes->get_length() - 1; i >= 0; --i) {
        Ref<Note> n = notes->memberAt(i);
        if (n && n->strumTime - 350 < time) {
            n->ignoreNote = true;
            removeNote(n);
        }
    }
}

double PlayState::set_songSpeed(double value) {
    bool usable = std::isfinite(value) && value != 0;
    if (generatedMusic && usable && songSpeed != 0) {
        double ratio = value / songSpeed;
        if (notes)
            for (const auto& b : notes->members->items)
                if (b) static_cast<Note*>(b.get())->resizeByRatio(ratio);
        for (const auto& n : unspawnNotes->items) n->resizeByRatio(ratio);
    }
    songSpeed = value;
    if (usable) noteKillOffset = 350 / value;
    return value;
}

void PlayState::KillNotes() {
    if (destroyed_) return;
    while (notes && notes->get_length() > 0) {
        Ref<Note> n = notes->memberAt(0);
        if (!n) {
            notes->members->shift();
            continue;
        }
        removeNote(n);
    }
    for (const Ref<Note>& n : unspawnNotes->items)
        if (n) n->destroy();
    unspawnNotes = newArray<Ref<Note>>();
    eventNotes = newDynArray();
}

// ---------------------------------------------------------------- frame update

void PlayState::update(double elapsed) {
    if (destroyed_) return;
    if (FlxG::keys && FlxG::keys->anyJustPressed(newArray<int>({FlxKey::NINE})) && iconP1) iconP1->swapOldIcon();
    callOnLuas("onUpdate", newDynArray({Dynamic(elapsed)}));

    if (!inCutscene && camFollowPos && camFollow) {
        double lerp = std::clamp(elapsed * 2.4 * cameraSpeed, 0.0, 1.0);
        camFollowPos->setPosition(camFollowPos->x + lerp * (camFollow->x - camFollowPos->x),
                                  camFollowPos->y + lerp * (camFollow->y - camFollowPos->y));
        bool idle = boyfriend && boyfriend->animation && boyfriend->animation->curAnim &&
                    boyfriend->animation->curAnim->name.rfind("idle", 0) == 0;
        if (!startingSong && !endingSong && idle) {
            boyfriendIdleTime += elapsed;
            if (boyfriendIdleTime >= 0.15) boyfriendIdled = true;
        } else {
            boyfriendIdleTime = 0;
        }
    }

    MusicBeatState::update(elapsed);
    if (destroyed_) return;
    setOnLuas("curDecStep", curDecStep);
    setOnLuas("curDecBeat", curDecBeat);

    if (botplayTxt && botplayTxt->visible) {
        botplaySine += 180 * elapsed;
        botplayTxt->set_alpha(1 - std::sin(M_PI * botplaySine / 180));
    }

    if (FlxG::keys && debugKeysChart && FlxG::keys->anyJustPressed(debugKeysChart) && !endingSong && !inCutscene) {
        openChartEditor();
        if (destroyed_) return;
    }

    double k = std::clamp(1 - elapsed * 9, 0.0, 1.0);
    for (HealthIcon* icon : {iconP1.get(), iconP2.get()}) {
        if (!icon) continue;
        double s = 1 + k * (icon->scale->x - 1);
        icon->scale->set(s, s);
        icon->updateHitbox();
    }
    if (healthBar && iconP1 && iconP2) {
        double percent = healthBar->get_percent();
        double p = (100 - percent) * 0.01;
        iconP1->x = healthBar->x + healthBar->width * p + (150 * iconP1->scale->x - 150) / 2 - 26;
        iconP2->x = healthBar->x + healthBar->width * p - (150 * iconP2->scale->x) / 2 - 52;
    }
    if (health > 2) health = 2;
    if (healthBar && iconP1 && iconP2 && iconP1->animation && iconP2->animation) {
        double percent = healthBar->get_percent();
        if (iconP1->animation->curAnim) iconP1->animation->curAnim->set_curFrame(percent < 20 ? 1 : 0);
        if (iconP2->animation->curAnim) iconP2->animation->curAnim->set_curFrame(percent > 80 ? 1 : 0);
    }

    if (startingSong) {
        if (startedCountdown) {
            Conductor::songPosition += FlxG::elapsed * 1000;
            if (Conductor::songPosition >= 0) startSong();
        }
    } else {
        Conductor::songPosition += FlxG::elapsed * 1000;
        if (!paused) {
            int ticks = FlxG::game ? FlxG::game->ticks : 0;
            songTime += ticks - previousFrameTime;
            previousFrameTime = ticks;
            if (Conductor::lastSongPos != Conductor::songPosition) {
                songTime = (songTime + Conductor::songPosition) / 2;
                Conductor::lastSongPos = Conductor::songPosition;
            }
            if (updateTime) {
                double t = std::max(0.0, Conductor::songPosition - ClientPrefs::noteOffset);
                songPercent = songLength > 0 ? std::min(1.0, t / songLength) : 1;
                double shown = ClientPrefs::timeBarType == "Time Elapsed" ? t : songLength - t;
                double seconds = std::floor(shown / 1000);
                if (seconds < 0) seconds = 0;
                if (ClientPrefs::timeBarType != "Song Name" && timeTxt)
                    timeTxt->set_text(FlxStringUtil::formatTime(seconds, false));
            }
        }
    }

    if (camZooming) {
        double z = std::clamp(1 - elapsed * 3.125 * camZoomingDecay, 0.0, 1.0);
        FlxG::camera->set_zoom(defaultCamZoom + z * (FlxG::camera->zoom - defaultCamZoom));
        camHUD->set_zoom(1 + z * (camHUD->zoom - 1));
    }

    Ref<Controls> controls = get_controls();
    if (!ClientPrefs::noReset && controls && controls->get_RESET() && canReset && startedCountdown && !inCutscene &&
        !endingSong) {
        health = 0;
        TRACE("RESET = True");
    }
    doDeathCheck();

    if (!unspawnNotes->empty() && unspawnNotes->at(0)) {
        double lead = spawnTime;
        if (songSpeed < 1 && songSpeed > 0) lead /= songSpeed;
        double mult = unspawnNotes->at(0)->multSpeed;
        if (mult < 1 && mult > 0) lead /= mult;
        while (!unspawnNotes->empty() && unspawnNotes->at(0)->strumTime - Conductor::songPosition < lead) {
            Ref<Note> dunce = unspawnNotes->at(0);
            notes->insert(0, dunce);
            dunce->spawned = true;
            callOnLuas("onSpawnNote", newDynArray({Dynamic(notes->indexOf(dunce)), Dynamic(dunce->noteData),
                                                   dunce->noteType, Dynamic(dunce->isSustainNote)}));
            unspawnNotes->shift();
        }
    }

    lastNoteStepCount = 0;
    if (generatedMusic) {
        if (!inCutscene) {
            if (!cpuControlled) {
                keyShit();
            } else if (boyfriend && boyfriend->animation && boyfriend->animation->curAnim &&
                       boyfriend->holdTimer > Conductor::stepCrochet * 0.0011 * boyfriend->singDuration) {
                const std::string& name = boyfriend->animation->curAnim->name;
                bool miss = name.size() >= 4 && name.compare(name.size() - 4, 4, "miss") == 0;
                if (name.rfind("sing", 0) == 0 && !miss) boyfriend->dance();
            }
        }
        double bpm = numOf(SONG.get("bpm"));
        double beatMs = bpm > 0 ? 60 / bpm * 1000 : 0;
        // The walk works on a snapshot: hits and misses remove notes from the
        // group, and each living note is stepped once.
        std::vector<Ref<Note>> living;
        living.reserve(static_cast<size_t>(notes->get_length()));
        for (const auto& b : notes->members->items)
            if (b && b->alive && b->exists) living.push_back(Ref<Note>(static_cast<Note*>(b.get())));
        for (const Ref<Note>& n : living) {
            if (destroyed_) return;
            // Notes leave play killed first, so a dead one has left the group.
            if (n->destroyed || !n->alive || !n->exists) continue;
            ++lastNoteStepCount;
            noteStep(*n, beatMs);
        }
    }
    checkEventNote();
    if (camFollowPos) {
        setOnLuas("cameraX", camFollowPos->x);
        setOnLuas("cameraY", camFollowPos->y);
    }
    setOnLuas("botPlay", cpuControlled);
    callOnLuas("onUpdatePost", newDynArray({Dynamic(elapsed)}));
}

void PlayState::noteStep(Note& n, double beatMs) {
    Ref<Note> keep(&n);
    const Ref<FlxTypedGroup<StrumNote>>& side = n.mustPress ? playerStrums : opponentStrums;
    Ref<StrumNote> strum =
        laneOk(n.noteData) && side && n.noteData < side->get_length() ? side->memberAt(n.noteData) : nullptr;
    if (strum) {
        double sx = strum->x + n.offsetX;
        double sy = strum->y + n.offsetY;
        double sAngle = strum->angle + n.offsetAngle;
        double sAlpha = strum->alpha * n.multAlpha;
        double dir = strum->direction;
        bool down = strum->downScroll;
        n.distance = (Conductor::songPosition - n.strumTime) * (down ? 0.45 : -0.45) * songSpeed * n.multSpeed;
        double a = dir * M_PI / 180;
        if (n.copyAngle) n.set_angle(dir - 90 + sAngle);
        if (n.copyAlpha) n.set_alpha(sAlpha);
        if (n.copyX) n.set_x(sx + std::cos(a) * n.distance);
        if (n.copyY) {
            double y = sy + std::sin(a) * n.distance;
            if (down && n.isSustainNote) {
                std::string anim = n.animation && n.animation->curAnim ? n.animation->curAnim->name : std::string();
                if (anim.size() >= 3 && anim.compare(anim.size() - 3, 3, "end") == 0) {
                    y += 10.5 * (beatMs / 400) * 1.5 * songSpeed + 46 * (songSpeed - 1);
                    y -= 46 * (1 - beatMs / 600) * songSpeed;
                    if (isPixelStage)
                        y += 8 + (6 - n.originalHeightForCalcs) * daPixelZoom;
                    else
                        y -= 19;
                }
                y += Note::swagWidth / 2 - 60.5 * (songSpeed - 1);
                y += 27.5 * (numOf(SONG.get("bpm")) / 100 - 1) * (songSpeed - 1);
            }
            n.set_y(y);
        }
    }

    if (!n.mustPress && n.wasGoodHit && !n.hitByOpponent && !n.ignoreNote) {
        opponentNoteHit(keep);
        if (n.destroyed) return;
    }
    if (!n.blockHit && n.mustPress && cpuControlled && n.canBeHit) {
        if (n.isSustainNote || Conductor::songPosition >= n.strumTime) {
            goodNoteHit(keep);
            if (n.destroyed) return;
        }
    }

    if (strum && strum->sustainReduce && n.isSustainNote) {
        bool clip = n.mustPress ? (n.wasGoodHit || (n.prevNote && n.prevNote->wasGoodHit && !n.canBeHit))
                                : !n.ignoreNote;
        if (clip) {
            double center = strum->y + n.offsetY + Note::swagWidth / 2;
            if (strum->downScroll) {
                if (n.y - n.offset->y * n.scale->y + n.height >= center && n.scale->y != 0) {
                    auto rect = newRect(0, 0, n.frameWidth, n.frameHeight);
                    rect->height = (center - n.y) / n.scale->y;
                    rect->y = n.frameHeight - rect->height;
                    n.set_clipRect(rect);
                }
            } else if (n.y + n.offset->y * n.scale->y <= center && n.scale->x != 0 && n.scale->y != 0) {
                auto rect = newRect(0, 0, n.width / n.scale->x, n.height / n.scale->y);
                rect->y = (center - n.y) / n.scale->y;
                rect->height -= rect->y;
                n.set_clipRect(rect);
            }
        }
    }

    if (Conductor::songPosition > n.strumTime + noteKillOffset) {
        if (n.mustPress && !cpuControlled && !n.ignoreNote && !endingSong && (n.tooLate || !n.wasGoodHit))
            noteMiss(keep);
        removeNote(keep);
    }
}

void PlayState::checkEventNote() {
    while (eventNotes && !eventNotes->empty()) {
        Dynamic ev = eventNotes->at(0);
        if (Conductor::songPosition < numOf(ev.get("strumTime"))) break;
        eventNotes->shift();
        triggerEventNote(textOf(ev.get("event")), textOf(ev.get("value1")), textOf(ev.get("value2")));
    }
}

void PlayState::triggerEventNote(const std::string& eventName, const std::string& value1, const std::string& value2) {
    callOnLuas("onEvent", newDynArray({Dynamic(eventName), Dynamic(value1), Dynamic(value2)}));
}









void PlayState::stepHit() {
    MusicBeatState::stepHit();
    Ref<FlxSound> m = music();
    if (m && !startingSong && !endingSong &&
        (std::abs(m->get_time() - (Conductor::songPosition - Conductor::offset)) > 20 ||
         (SONG.get("needsVoices").isBool() && SONG.get("needsVoices").asBool() && vocals &&
          std::abs(vocals->get_time() - (Conductor::songPosition - Conductor::offset)) > 20)))
        resyncVocals();
    if (curStep == lastStepHit) return;
    lastStepHit = curStep;
    setOnLuas("curStep", curStep);
    callOnLuas("onStepHit", newDynArray());
}

void PlayState::beatHit() {
    if (lastBeatHit >= curBeat) return;
    if (generatedMusic && notes) {
        // Live notes are kept in time order (latest first), as they were spawned.
    }
    lastBeatHit = curBeat;
    setOnLuas("curBeat", curBeat);
    callOnLuas("onBeatHit", newDynArray());
}

void PlayState::sectionHit() {
    if (!SONG.isNull()) {
        if (generatedMusic && !endingSong && !isCameraOnForcedPos) moveCameraSection();
    }
    setOnLuas("curSection", curSection);
    callOnLuas("onSectionHit", newDynArray());
}

void PlayState::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    removeKeyListeners();
    // Callbacks hold the play state; dropping the timers breaks those cycles.
    if (startTimer) startTimer->cancel();
    if (finishTimer) finishTimer->cancel();
    startTimer = nullptr;
    finishTimer = nullptr;
    if (Ref<FlxSound> m = music()) m->onComplete = nullptr;
    if (scoreTxtTween) scoreTxtTween->cancel();
    scoreTxtTween = nullptr;
    for (const Ref<FlxBasic>& b : members->items)
        if (Ref<AchievementObject> a = refCast<AchievementObject>(b)) a->onFinish = nullptr;
    if (Ref<AchievementObject> a = refCast<AchievementObject>(achievementObj)) a->onFinish = nullptr;
    achievementObj = nullptr;
    // A held note and its pieces hold each other until destroyed; the notes
    // group destroys the spawned ones, the chart's remaining ones go here.
    for (const Ref<Note>& n : unspawnNotes->items)
        if (n) n->destroy();
    unspawnNotes->clear();
    MusicBeatState::destroy();
}

void PlayState::addTextToDebug(const std::string& text, FlxColor) { debugLines->push(text); }

Dynamic PlayState::callOnLuas(const std::string&, const DynArray&, bool, const DynArray&) { return Dynamic(0); }

void PlayState::setOnLuas(const std::string&, const Dynamic&) {}
REFLECT_CLASS(PlayState, MusicBeatState, "PlayState") {
    c.field("isCameraOnForcedPos", &PlayState::isCameraOnForcedPos);
    c.field("boyfriendMap", &PlayState::boyfriendMap);
    c.field("dadMap", &PlayState::dadMap);
    c.field("gfMap", &PlayState::gfMap);
    c.field("variables", &PlayState::variables);
    c.field("modchartTweens", &PlayState::modchartTweens);
    c.field("modchartSprites", &PlayState::modchartSprites);
    c.field("modchartTimers", &PlayState::modchartTimers);
    c.field("modchartSounds", &PlayState::modchartSounds);
    c.field("modchartTexts", &PlayState::modchartTexts);
    c.field("modchartSaves", &PlayState::modchartSaves);
    c.field("BF_X", &PlayState::BF_X);
    c.field("BF_Y", &PlayState::BF_Y);
    c.field("DAD_X", &PlayState::DAD_X);
    c.field("DAD_Y", &PlayState::DAD_Y);
    c.field("GF_X", &PlayState::GF_X);
    c.field("GF_Y", &PlayState::GF_Y);
    c.field("songSpeedTween", &PlayState::songSpeedTween);
    c.prop("songSpeed", &PlayState::songSpeed, &PlayState::set_songSpeed);
    c.field("songSpeedType", &PlayState::songSpeedType);
    c.field("noteKillOffset", &PlayState::noteKillOffset);
    c.field("boyfriendGroup", &PlayState::boyfriendGroup);
    c.field("dadGroup", &PlayState::dadGroup);
    c.field("gfGroup", &PlayState::gfGroup);
    c.field("spawnTime", &PlayState::spawnTime);
    c.field("vocals", &PlayState::vocals);
    c.field("dad", &PlayState::dad);
    c.field("gf", &PlayState::gf);
    c.field("boyfriend", &PlayState::boyfriend);
    c.field("notes", &PlayState::notes);
    c.field("unspawnNotes", &PlayState::unspawnNotes);
    c.field("eventNotes", &PlayState::eventNotes);
    c.field("strumLine", &PlayState::strumLine);
    c.field("camFollow", &PlayState::camFollow);
    c.field("camFollowPos", &PlayState::camFollowPos);
    c.field("strumLineNotes", &PlayState::strumLineNotes);
    c.field("opponentStrums", &PlayState::opponentStrums);
    c.field("playerStrums", &PlayState::playerStrums);
    c.field("grpNoteSplashes", &PlayState::grpNoteSplashes);
    c.field("camZooming", &PlayState::camZooming);
    c.field("camZoomingMult", &PlayState::camZoomingMult);
    c.field("camZoomingDecay", &PlayState::camZoomingDecay);
    c.field("curSong", &PlayState::curSong);
    c.field("gfSpeed", &PlayState::gfSpeed);
    c.field("health", &PlayState::health);
    c.field("combo", &PlayState::combo);
    c.field("healthBarBG", &PlayState::healthBarBG);
    c.field("healthBar", &PlayState::healthBar);
    c.field("songPercent", &PlayState::songPercent);
    c.field("camModulo", &PlayState::camModulo);
    c.field("timeBarBG", &PlayState::timeBarBG);
    c.field("timeBar", &PlayState::timeBar);
    c.field("ratingsData", &PlayState::ratingsData);
    c.field("sicks", &PlayState::sicks);
    c.field("goods", &PlayState::goods);
    c.field("bads", &PlayState::bads);
    c.field("shits", &PlayState::shits);
    c.field("generatedMusic", &PlayState::generatedMusic);
    c.field("endingSong", &PlayState::endingSong);
    c.field("startingSong", &PlayState::startingSong);
    c.field("updateTime", &PlayState::updateTime);
    c.field("healthGain", &PlayState::healthGain);
    c.field("healthLoss", &PlayState::healthLoss);
    c.field("instakillOnMiss", &PlayState::instakillOnMiss);
    c.field("cpuControlled", &PlayState::cpuControlled);
    c.field("practiceMode", &PlayState::practiceMode);
    c.field("botplaySine", &PlayState::botplaySine);
    c.field("botplayTxt", &PlayState::botplayTxt);
    c.field("iconP1", &PlayState::iconP1);
    c.field("iconP2", &PlayState::iconP2);
    c.field("camHUD", &PlayState::camHUD);
    c.field("camGame", &PlayState::camGame);
    c.field("camOther", &PlayState::camOther);
    c.field("cameraSpeed", &PlayState::cameraSpeed);
    c.field("dialogue", &PlayState::dialogue);
    c.field("dialogueJson", &PlayState::dialogueJson);
    c.field("dadbattleBlack", &PlayState::dadbattleBlack);
    c.field("dadbattleLight", &PlayState::dadbattleLight);
    c.field("dadbattleSmokes", &PlayState::dadbattleSmokes);
    c.field("halloweenBG", &PlayState::halloweenBG);
    c.field("halloweenWhite", &PlayState::halloweenWhite);
    c.field("phillyLightsColors", &PlayState::phillyLightsColors);
    c.field("phillyWindow", &PlayState::phillyWindow);
    c.field("phillyStreet", &PlayState::phillyStreet);
    c.field("phillyTrain", &PlayState::phillyTrain);
    c.field("blammedLightsBlack", &PlayState::blammedLightsBlack);
    c.field("phillyWindowEvent", &PlayState::phillyWindowEvent);
    c.field("trainSound", &PlayState::trainSound);
    c.field("phillyGlowGradient", &PlayState::phillyGlowGradient);
    c.field("phillyGlowParticles", &PlayState::phillyGlowParticles);
    c.field("limoKillingState", &PlayState::limoKillingState);
    c.field("limo", &PlayState::limo);
    c.field("limoMetalPole", &PlayState::limoMetalPole);
    c.field("limoLight", &PlayState::limoLight);
    c.field("limoCorpse", &PlayState::limoCorpse);
    c.field("limoCorpseTwo", &PlayState::limoCorpseTwo);
    c.field("bgLimo", &PlayState::bgLimo);
    c.field("grpLimoParticles", &PlayState::grpLimoParticles);
    c.field("grpLimoDancers", &PlayState::grpLimoDancers);
    c.field("fastCar", &PlayState::fastCar);
    c.field("upperBoppers", &PlayState::upperBoppers);
    c.field("bottomBoppers", &PlayState::bottomBoppers);
    c.field("santa", &PlayState::santa);
    c.field("heyTimer", &PlayState::heyTimer);
    c.field("bgGirls", &PlayState::bgGirls);
    c.field("wiggleShit", &PlayState::wiggleShit);
    c.field("bgGhouls", &PlayState::bgGhouls);
    c.field("tankWatchtower", &PlayState::tankWatchtower);
    c.field("tankGround", &PlayState::tankGround);
    c.field("tankmanRun", &PlayState::tankmanRun);
    c.field("foregroundSprites", &PlayState::foregroundSprites);
    c.field("songScore", &PlayState::songScore);
    c.field("songHits", &PlayState::songHits);
    c.field("songMisses", &PlayState::songMisses);
    c.field("scoreTxt", &PlayState::scoreTxt);
    c.field("timeTxt", &PlayState::timeTxt);
    c.field("scoreTxtTween", &PlayState::scoreTxtTween);
    c.field("sky", &PlayState::sky);
    c.field("clouds", &PlayState::clouds);
    c.field("cityLeft", &PlayState::cityLeft);
    c.field("cityRight", &PlayState::cityRight);
    c.field("shrubbery", &PlayState::shrubbery);
    c.field("park", &PlayState::park);
    c.field("chair", &PlayState::chair);
    c.field("frontShrubbery", &PlayState::frontShrubbery);
    c.field("songInfo", &PlayState::songInfo);
    c.field("ofs", &PlayState::ofs);
    c.field("defaultCamZoom", &PlayState::defaultCamZoom);
    c.field("singAnimations", &PlayState::singAnimations);
    c.field("inCutscene", &PlayState::inCutscene);
    c.field("skipCountdown", &PlayState::skipCountdown);
    c.field("songLength", &PlayState::songLength);
    c.field("boyfriendCameraOffset", &PlayState::boyfriendCameraOffset);
    c.field("opponentCameraOffset", &PlayState::opponentCameraOffset);
    c.field("girlfriendCameraOffset", &PlayState::girlfriendCameraOffset);
    c.field("storyDifficultyText", &PlayState::storyDifficultyText);
    c.field("detailsText", &PlayState::detailsText);
    c.field("detailsPausedText", &PlayState::detailsPausedText);
    c.field("keysPressed", &PlayState::keysPressed);
    c.field("boyfriendIdleTime", &PlayState::boyfriendIdleTime);
    c.field("boyfriendIdled", &PlayState::boyfriendIdled);
    c.field("luaArray", &PlayState::luaArray);
    c.field("luaDebugGroup", &PlayState::luaDebugGroup);
    c.field("introSoundsSuffix", &PlayState::introSoundsSuffix);
    c.field("debugKeysChart", &PlayState::debugKeysChart);
    c.field("debugKeysCharacter", &PlayState::debugKeysCharacter);
    c.field("keysArray", &PlayState::keysArray);
    c.field("controlArray", &PlayState::controlArray);
    c.field("precacheList", &PlayState::precacheList);
    c.field("runtimeShaders", &PlayState::runtimeShaders);
    c.field("dialogueCount", &PlayState::dialogueCount);
    c.field("kinetDialogue", &PlayState::kinetDialogue);
    c.field("startTimer", &PlayState::startTimer);
    c.field("finishTimer", &PlayState::finishTimer);
    c.field("countdownReady", &PlayState::countdownReady);
    c.field("countdownSet", &PlayState::countdownSet);
    c.field("countdownGo", &PlayState::countdownGo);
    c.field("previousFrameTime", &PlayState::previousFrameTime);
    c.field("lastReportedPlayheadPosition", &PlayState::lastReportedPlayheadPosition);
    c.field("songTime", &PlayState::songTime);
    c.field("debugNum", &PlayState::debugNum);
    c.field("noteTypeMap", &PlayState::noteTypeMap);
    c.field("eventPushedMap", &PlayState::eventPushedMap);
    c.field("skipArrowStartTween", &PlayState::skipArrowStartTween);
    c.field("paused", &PlayState::paused);
    c.field("canReset", &PlayState::canReset);
    c.field("startedCountdown", &PlayState::startedCountdown);
    c.field("canPause", &PlayState::canPause);
    c.field("limoSpeed", &PlayState::limoSpeed);
    c.field("isDead", &PlayState::isDead);
    c.field("cameraTwn", &PlayState::cameraTwn);
    c.field("transitioning", &PlayState::transitioning);
    c.field("achievementObj", &PlayState::achievementObj);
    c.field("totalPlayed", &PlayState::totalPlayed);
    c.field("totalNotesHit", &PlayState::totalNotesHit);
    c.field("showCombo", &PlayState::showCombo);
    c.field("showComboNum", &PlayState::showComboNum);
    c.field("showRating", &PlayState::showRating);
    c.field("strumsBlocked", &PlayState::strumsBlocked);
    c.field("fastCarCanDrive", &PlayState::fastCarCanDrive);
    c.field("carTimer", &PlayState::carTimer);
    c.field("trainMoving", &PlayState::trainMoving);
    c.field("trainFrameTiming", &PlayState::trainFrameTiming);
    c.field("trainCars", &PlayState::trainCars);
    c.field("trainFinishing", &PlayState::trainFinishing);
    c.field("trainCooldown", &PlayState::trainCooldown);
    c.field("startedMoving", &PlayState::startedMoving);
    c.field("tankX", &PlayState::tankX);
    c.field("tankSpeed", &PlayState::tankSpeed);
    c.field("tankAngle", &PlayState::tankAngle);
    c.field("lastStepHit", &PlayState::lastStepHit);
    c.field("lightningStrikeBeat", &PlayState::lightningStrikeBeat);
    c.field("lightningOffset", &PlayState::lightningOffset);
    c.field("lastBeatHit", &PlayState::lastBeatHit);
    c.field("ratingName", &PlayState::ratingName);
    c.field("ratingPercent", &PlayState::ratingPercent);
    c.field("ratingFC", &PlayState::ratingFC);
    c.field("curLight", &PlayState::curLight);
    c.field("curLightEvent", &PlayState::curLightEvent);
    c.method("create", &PlayState::create);
    c.method("set_songSpeed", &PlayState::set_songSpeed);
    c.method("reloadHealthBarColors", &PlayState::reloadHealthBarColors);
    c.method("startCharacterLua", &PlayState::startCharacterLua);
    c.method("startCharacterPos", &PlayState::startCharacterPos, {false});
    c.method("cacheCountdown", &PlayState::cacheCountdown);
    c.method("startCountdown", &PlayState::startCountdown);
    c.method("clearNotesBefore", &PlayState::clearNotesBefore);
    c.method("setSongTime", &PlayState::setSongTime);
    c.method("startSong", &PlayState::startSong);
    c.method("generateSong", &PlayState::generateSong);
    c.method("eventPushed", &PlayState::eventPushed);
    c.method("eventNoteEarlyTrigger", &PlayState::eventNoteEarlyTrigger);
    c.rawMethod("sortByShit", [](PlayState&, const Args& a) { return Dynamic(PlayState::sortByShit(a[0].asRef<Note>(), a[1].asRef<Note>())); });
    c.rawMethod("sortByTime", [](PlayState&, const Args& a) { return Dynamic(PlayState::sortByTime(a[0], a[1])); });
    c.method("generateStaticArrows", &PlayState::generateStaticArrows);
    c.method("resyncVocals", &PlayState::resyncVocals);
    c.method("update", &PlayState::update);
    c.method("doDeathCheck", &PlayState::doDeathCheck, {false});
    c.method("checkEventNote", &PlayState::checkEventNote);
    c.method("triggerEventNote", &PlayState::triggerEventNote);
    c.method("moveCameraSection", &PlayState::moveCameraSection);
    c.method("moveCamera", &PlayState::moveCamera);
    c.method("snapCamFollowToPos", &PlayState::snapCamFollowToPos);
    c.method("finishSong", &PlayState::finishSong, {false});
    c.method("endSong", &PlayState::endSong);
    c.method("KillNotes", &PlayState::KillNotes);
    c.rawMethod("sortHitNotes", [](PlayState&, const Args& a) { return Dynamic(PlayState::sortHitNotes(a[0].asRef<Note>(), a[1].asRef<Note>())); });
    c.method("noteMiss", &PlayState::noteMiss);
    c.method("opponentNoteHit", &PlayState::opponentNoteHit);
    c.method("goodNoteHit", &PlayState::goodNoteHit);
    c.method("destroy", &PlayState::destroy);
    c.method("stepHit", &PlayState::stepHit);
    c.method("beatHit", &PlayState::beatHit);
    c.method("sectionHit", &PlayState::sectionHit);
    c.method("callOnLuas", &PlayState::callOnLuas, {true, Dynamic()});
    c.method("setOnLuas", &PlayState::setOnLuas);
    c.method("StrumPlayAnim", &PlayState::StrumPlayAnim);
    c.method("RecalculateRating", &PlayState::RecalculateRating, {false});
    c.method("addTextToDebug", &PlayState::addTextToDebug);
    c.staticField("STRUM_X", &PlayState::STRUM_X);
    c.staticField("STRUM_X_MIDDLESCROLL", &PlayState::STRUM_X_MIDDLESCROLL);
    c.staticField("ratingStuff", &PlayState::ratingStuff);
    c.staticField("curStage", &PlayState::curStage);
    c.staticField("isPixelStage", &PlayState::isPixelStage);
    c.staticField("SONG", &PlayState::SONG);
    c.staticField("isStoryMode", &PlayState::isStoryMode);
    c.staticField("storyWeek", &PlayState::storyWeek);
    c.staticField("storyPlaylist", &PlayState::storyPlaylist);
    c.staticField("storyDifficulty", &PlayState::storyDifficulty);
    c.staticField("prevCamFollow", &PlayState::prevCamFollow);
    c.staticField("prevCamFollowPos", &PlayState::prevCamFollowPos);
    c.staticField("changedDifficulty", &PlayState::changedDifficulty);
    c.staticField("chartingMode", &PlayState::chartingMode);
    c.staticField("campaignScore", &PlayState::campaignScore);
    c.staticField("campaignMisses", &PlayState::campaignMisses);
    c.staticField("seenCutscene", &PlayState::seenCutscene);
    c.staticField("deathCounter", &PlayState::deathCounter);
    c.staticField("daPixelZoom", &PlayState::daPixelZoom);
    c.staticField("instance", &PlayState::instance);
    c.staticField("startOnTime", &PlayState::startOnTime);
    c.staticMethod("cancelMusicFadeTween", &PlayState::cancelMusicFadeTween);
    c.ctor<>();
}
