// The end of a song, death, story progression and the achievements of a song.
//
// Guards on top of the ordinary steps of a song's end:
//  - before the next song of a week starts, its chart is loaded here; when it
//    is missing or unreadable a trace line names it, the week ends and the
//    game returns to the story menu;
//  - the camera target handed to the next song is a copy, never an object this
//    state destroys;
//  - every save flush checks its result and traces a failure.
#include "AchievementObject.h"
#include "Achievements.h"
#include "Character.h"
#include "ClientPrefs.h"
#include "Conductor.h"
#include "CoolUtil.h"
#include "CustomFadeTransition.h"
#include "Discord.h"
#include "FreeplayState.h"
#include "GameOverSubstate.h"
#include "HealthIcon.h"
#include "Highscore.h"
#include "JivvinLua.h"
#include "LoadingState.h"
#include "MainMenuState.h"
#include "Paths.h"
#include "PlayState.h"
#include "PlayStateHelpers.h"
#include "PlayStateRules.h"
#include "Song.h"
#include "StoryMenuState.h"
#include "WeekData.h"
#include "editors/CharacterEditorState.h"
#include "editors/ChartingState.h"

#include "core/ClassInfo.h"
#include "core/Trace.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxObject.h"
#include "flixel/FlxSprite.h"
#include "flixel/FlxSubState.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/util/FlxSave.h"
#include "flixel/util/FlxTimer.h"

#include <cmath>

namespace {


bool settingOn(const char* name) { return ClientPrefs::getGameplaySetting(name, false).asBool(); }

void playMenuMusic() {
    if (FlxG::sound) FlxG::sound->playMusic(Paths::music("freakyMenu"), 1, true);
}

void leaveWithoutWipeCamera() {
    if (FlxTransitionableState::skipNextTransIn) CustomFadeTransition::nextCamera = nullptr;
}


// Notes never played before the end of the hit window cost health.
void chargeUnplayedNotes(PlayState& ps) {
    double edge = ps.progress.songLength - Conductor::safeZoneOffset;
    auto charge = [&ps, edge](const Ref<Note>& n) {
        if (n && n->strumTime < edge) ps.health -= 0.05 * ps.changers.healthLoss;
    };
    if (ps.lanes.notes)
        for (const auto& b : ps.lanes.notes->members->items)
            if (b) charge(Ref<Note>(static_cast<Note*>(b.get())));
    if (ps.lanes.unspawnNotes)
        for (const Ref<Note>& n : ps.lanes.unspawnNotes->items) charge(n);
}

// The time bar goes; pausing, zooming and the clock stop.
void markSongEnded(PlayState& ps) {
    if (ps.hud.timeBarBG) ps.hud.timeBarBG->set_visible(false);
    if (ps.hud.timeBar) ps.hud.timeBar->set_visible(false);
    if (ps.hud.timeTxt) ps.hud.timeTxt->set_visible(false);
    ps.flow.canPause = false;
    ps.flow.endingSong = true;
    ps.cams.camZooming = false;
    ps.flow.inCutscene = false;
    ps.progress.updateTime = false;
    PlayState::deathCounter = 0;
    PlayState::seenCutscene = false;
}

// The first end-of-song achievement earned shows its banner; the song ends
// when the banner is done.
bool grantEndAchievement(PlayState& ps) {
    std::string got = ps.checkForAchievement(newArray<std::string>(
        {"week1_nomiss", "week2_nomiss", "week3_nomiss", "week4_nomiss", "week5_nomiss", "week6_nomiss", "week7_nomiss",
         "ur_bad", "ur_good", "hype", "two_keys", "toastie", "debugger"}));
    if (got.empty()) return false;
    ps.startAchievement(got);
    return true;
}

// The chart of the week's next song; null when it is missing or unreadable.
Dynamic loadNextStoryChart() {
    std::string suffix = CoolUtil::getDifficultyFilePath();
    std::string first = (*PlayState::storyPlaylist)[0];
    TRACE("LOADING NEXT SONG");
    TRACE(Paths::formatToSongPath(first) + suffix);
    try {
        return Song::loadFromJson(first + suffix, first);
    } catch (const RuntimeError& e) {
        TRACE("Could not load the next song of the week, ", first + suffix, ": ", e.what());
    }
    return Dynamic();
}

// After the week's last song: the main menu, and (without practice or
// botplay) the week marked completed and its score saved.
void finishWeek(bool validScore) {
    WeekData::loadTheFirstEnabledMod();
    playMenuMusic();
    PlayState::cancelMusicFadeTween();
    leaveWithoutWipeCamera();
    MusicBeatState::switchState(make<MainMenuState>());
    if (!settingOn("practice") && !settingOn("botplay")) {
        std::string weekName = WeekData::weeksList && PlayState::storyWeek >= 0 &&
                                       PlayState::storyWeek < WeekData::weeksList->length()
                                   ? (*WeekData::weeksList)[PlayState::storyWeek]
                                   : std::string();
        StoryMenuState::weekCompleted->set(weekName, true);
        if (validScore)
            Highscore::saveWeekScore(WeekData::getWeekFileName().asString(), PlayState::campaignScore,
                                     PlayState::storyDifficulty);
        if (FlxG::save) {
            FlxG::save->data.set("weekCompleted", Dynamic(StoryMenuState::weekCompleted));
            if (!FlxG::save->flush()) TRACE("Could not write the completed weeks to the save");
        }
    }
    PlayState::changedDifficulty = false;
}

// The next song of the week starts without a wipe, the camera where it was
// ("Eggnog" first goes dark for 1.5 s).
void startNextStorySong(PlayState& ps, const std::string& songName, const Dynamic& next) {
    bool blackout = Paths::formatToSongPath(songName) == "eggnog";
    if (blackout) {
        double zoom = FlxG::camera ? FlxG::camera->zoom : 1;
        auto black = make<FlxSprite>(-FlxG::width * zoom, -FlxG::height * zoom);
        black->makeGraphic(FlxG::width * 3, FlxG::height * 3, FlxColor(0xFF000000));
        black->scrollFactor->set(0, 0);
        ps.add(black);
        if (ps.cams.camHUD) ps.cams.camHUD->set_visible(false);
        if (FlxG::sound) FlxG::sound->play(Paths::sound("Lights_Shut_off"));
    }
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    PlayState::prevCamFollow = ps.cams.camFollow ? newPoint(ps.cams.camFollow->x, ps.cams.camFollow->y)
                                                 : Ref<FlxPoint>();
    PlayState::prevCamFollowPos = ps.cams.camFollowPos
                                      ? make<FlxObject>(ps.cams.camFollowPos->x, ps.cams.camFollowPos->y)
                                      : Ref<FlxObject>();
    PlayState::SONG = next;
    if (Ref<FlxSound> m = SoundFrontEnd::currentMusic()) m->stop();
    auto go = [] {
        PlayState::cancelMusicFadeTween();
        Dynamic target = LoadingState::getNextState(Dynamic(Ref<FlxState>(make<PlayState>())), false);
        MusicBeatState::switchState(target.asRef<FlxState>());
    };
    if (blackout) {
        Ref<PlayState> self(&ps);  // kept alive until the timer fires
        make<FlxTimer>()->start(1.5, [self, go](Ref<FlxTimer>) {
            if (!self->isDestroyed()) go();
        });
    } else {
        go();
    }
}

// The campaign totals grow and the week moves on: the next song, or the main
// menu after the last. Answers false when the week ended early (its next
// chart could not be read), after leaving for the story menu.
bool endStorySong(PlayState& ps, const std::string& songName, bool validScore) {
    PlayState::campaignScore += ps.score.songScore;
    PlayState::campaignMisses += ps.score.songMisses;
    if (PlayState::storyPlaylist && !PlayState::storyPlaylist->empty()) PlayState::storyPlaylist->shift();

    if (!PlayState::storyPlaylist || PlayState::storyPlaylist->empty()) {
        finishWeek(validScore);
        return true;
    }
    Dynamic next = loadNextStoryChart();
    if (next.isNull()) {
        std::string first = (*PlayState::storyPlaylist)[0];
        TRACE("The week ends early: no chart for ", first + CoolUtil::getDifficultyFilePath());
        PlayState::storyPlaylist->clear();
        WeekData::loadTheFirstEnabledMod();
        PlayState::cancelMusicFadeTween();
        leaveWithoutWipeCamera();
        MusicBeatState::switchState(make<StoryMenuState>());
        playMenuMusic();
        PlayState::changedDifficulty = false;
        ps.flow.transitioning = true;
        return false;
    }
    startNextStorySong(ps, songName, next);
    return true;
}

}  // namespace

void PlayState::finishSong(bool skipOffsetWait) {
    if (destroyed_) return;
    progress.updateTime = false;
    if (Ref<FlxSound> m = SoundFrontEnd::currentMusic()) m->set_volume(0);
    if (vocals) {
        vocals->set_volume(0);
        vocals->pause();
    }
    if (ClientPrefs::noteOffset <= 0 || skipOffsetWait) {
        endSong();
        return;
    }
    Ref<PlayState> self(this);  // destroy() drops progress.finishTimer, and this with it
    progress.finishTimer = make<FlxTimer>();
    progress.finishTimer->start(ClientPrefs::noteOffset / 1000.0, [self](Ref<FlxTimer>) {
        if (!self->isDestroyed()) self->endSong();
    });
}

void PlayState::endSong() {
    if (destroyed_) return;
    if (!flow.startingSong) {
        chargeUnplayedNotes(*this);
        if (doDeathCheck(false)) return;
    }
    markSongEnded(*this);

    if (achievementObj) return;
    if (grantEndAchievement(*this)) return;

    Dynamic ret = callOnLuas("onEndSong", newDynArray(), false);
    if (ret == JivvinLua::Function_Stop || flow.transitioning) return;

    std::string songName = SONG.isNull() ? std::string() : SONG.get("song").asString();
    bool validScore = !SONG.isNull() && SONG.get("validScore").asBool();
    if (validScore) {
        double percent = std::isnan(score.ratingPercent) ? 0 : score.ratingPercent;
        Highscore::saveScore(songName, score.songScore, storyDifficulty, percent);
    }

    if (chartingMode) {
        openChartEditor();
        return;
    }

    if (isStoryMode) {
        if (!endStorySong(*this, songName, validScore)) return;
    } else {
        TRACE("WENT BACK TO FREEPLAY??");
        WeekData::loadTheFirstEnabledMod();
        cancelMusicFadeTween();
        leaveWithoutWipeCamera();
        if (!listImagesAhead_) FreeplayState::decodeImagesAhead();
        listImagesAhead_ = true;
        MusicBeatState::switchState(make<FreeplayState>());
        playMenuMusic();
        changedDifficulty = false;
    }
    flow.transitioning = true;
}


bool PlayState::doDeathCheck(bool afterMiss) {
    if (destroyed_ ||
        !playrules::playerDies(afterMiss, changers.instakillOnMiss, health, changers.practiceMode, flow.isDead))
        return false;
    Dynamic ret = callOnLuas("onGameOver", newDynArray(), false);
    if (ret == JivvinLua::Function_Stop) return false;

    Ref<Character> bf = refCast<Character>(singers.boyfriend);
    if (bf) bf->stunned = true;
    deathCounter += 1;
    flow.paused = true;
    if (vocals) vocals->stop();
    if (Ref<FlxSound> m = SoundFrontEnd::currentMusic()) m->stop();
    persistentUpdate = false;
    persistentDraw = false;

    double x = 0, y = 0;
    if (singers.boyfriend) {
        Ref<FlxPoint> p = singers.boyfriend->getScreenPosition();
        Array<double> pos = bf ? bf->positionArray : Array<double>();
        x = p->x - (pos ? pos->at(0) : 0);
        y = p->y - (pos ? pos->at(1) : 0);
    }
    double cx = cams.camFollowPos ? cams.camFollowPos->x : 0;
    double cy = cams.camFollowPos ? cams.camFollowPos->y : 0;
    openSubState(make<GameOverSubstate>(x, y, cx, cy));

    sendPresence("Game Over - " + presence.detailsText, false);
    flow.isDead = true;
    return true;
}

void PlayState::openChartEditor() {
    persistentUpdate = false;
    flow.paused = true;
    cancelMusicFadeTween();
    MusicBeatState::switchState(make<ChartingState>());
    chartingMode = true;
    DiscordClient::changePresence("Chart Editor", std::nullopt, std::nullopt, true);
}

void PlayState::openCharacterEditor() {
    persistentUpdate = false;
    flow.paused = true;
    cancelMusicFadeTween();
    std::string opponent = SONG.isNull() ? Character::DEFAULT_CHARACTER : SONG.get("player2").asString();
    MusicBeatState::switchState(make<CharacterEditorState>(Dynamic(opponent), true));
}

// ---- achievements --------------------------------------------------------------

std::string PlayState::checkForAchievement(const Array<std::string>& ids) {
    if (chartingMode || !ids) return {};
    playrules::AchievementFacts f;
    f.practiceUsed = settingOn("practice") || settingOn("botplay");
    f.practiceMode = changers.practiceMode;
    f.ratingPercent = score.ratingPercent;
    Ref<Character> bf = refCast<Character>(singers.boyfriend);
    f.holdTimer = bf ? bf->holdTimer : 0;
    f.boyfriendIdled = singers.boyfriendIdled;
    if (keys.keysPressed)
        for (bool k : keys.keysPressed->items) f.lanesPressed += k ? 1 : 0;
    f.lowQuality = ClientPrefs::lowQuality;
    f.globalAntialiasing = ClientPrefs::globalAntialiasing;
    f.henchmenDeath = Achievements::henchmenDeath;
    f.isStoryMode = isStoryMode;
    f.campaignMisses = campaignMisses;
    f.songMisses = score.songMisses;
    f.difficulty = CoolUtil::difficultyString();
    f.playlistLength = storyPlaylist ? storyPlaylist->length() : 0;
    f.changedDifficulty = changedDifficulty;
    bool weekRule = false;
    for (const std::string& id : ids->items) weekRule = weekRule || id.rfind("week", 0) == 0;
    if (weekRule) f.weekFileName = WeekData::getWeekFileName().asString();
    f.songPath = SONG.isNull() ? std::string() : Paths::formatToSongPath(SONG.get("song").asString());

    for (const std::string& id : ids->items) {
        if (Achievements::isAchievementUnlocked(id) || changers.cpuControlled) continue;
        if (playrules::achievementHolds(id, f)) {
            Achievements::unlockAchievement(id);
            return id;
        }
    }
    return {};
}

void PlayState::startAchievement(const std::string& id) {
    auto obj = make<AchievementObject>(id, cams.camOther);
    // The banner stays in the group once done, so it lets go of the state
    // when it fires; destroy() clears the ones still showing.
    Ref<PlayState> self(this);
    AchievementObject* banner = obj.get();
    obj->onFinish = [self, banner] {
        banner->onFinish = nullptr;  // the banner runs a copy of this closure
        if (!self->isDestroyed()) self->achievementEnd();
    };
    achievementObj = obj;
    add(obj);
    TRACE("Giving achievement " + id);
}

void PlayState::achievementEnd() {
    achievementObj = nullptr;
    if (flow.endingSong && !flow.inCutscene) endSong();
}
