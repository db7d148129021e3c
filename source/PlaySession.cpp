/*
 * Holds the song values shared across screens and answers queries about the running play state, so
 * that callers need not include PlayState.h. The accessors go through instance and fall back to
 * null, 1, no value or no action when it is unset. Raw pointers they return are borrowed from the
 * play state, so callers should not keep them beyond its life.
 */
#include "PlaySession.h"

#include "PlayState.h"
#include "Rating.h"
#include "play/ScriptHub.h"

#include "flixel/FlxObject.h"
#include "flixel/math/FlxPoint.h"

int PlaySession::STRUM_X = 42;
int PlaySession::STRUM_X_MIDDLESCROLL = -278;
std::string PlaySession::curStage;
bool PlaySession::isPixelStage = false;
Dynamic PlaySession::SONG;
bool PlaySession::isStoryMode = false;
int PlaySession::storyWeek = 0;
// Created up front, so the playlist can be read before any story week has filled it.
Array<std::string> PlaySession::storyPlaylist = newArray<std::string>();
int PlaySession::storyDifficulty = 1;
Ref<FlxPoint> PlaySession::prevCamFollow;
Ref<FlxObject> PlaySession::prevCamFollowPos;
bool PlaySession::changedDifficulty = false;
bool PlaySession::chartingMode = false;
int PlaySession::campaignScore = 0;
int PlaySession::campaignMisses = 0;
bool PlaySession::seenCutscene = false;
int PlaySession::deathCounter = 0;
double PlaySession::daPixelZoom = 6;
Ref<PlayState> PlaySession::instance;
double PlaySession::startOnTime = 0;

Object* PlaySession::current() { return instance.get(); }

// The fallback of 1 equals PlayState's own initial songSpeed.
double PlaySession::currentSongSpeed() { return instance ? instance->songSpeed : 1; }

Array<Ref<Rating>> PlaySession::currentRatings() {
    // The fallback is a null array, not an empty one, so test it before reading its length.
    return instance ? instance->score.ratingsData : Array<Ref<Rating>>();
}

void PlaySession::debugText(const std::string& text, FlxColor color) {
    if (instance) instance->hub().addTextToDebug(text, color);
}

ScriptHub* PlaySession::scripts() { return instance ? &instance->hub() : nullptr; }

FlxCamera* PlaySession::currentCamera(Camera which) {
    if (!instance) return nullptr;
    switch (which) {
    case Camera::Hud: return instance->cams.camHUD.get();
    case Camera::Other: return instance->cams.camOther.get();
    // Game shares this branch with any value not listed, so a new enumerator without its own case
    // would yield the game camera.
    default: return instance->cams.camGame.get();
    }
}

Character* PlaySession::currentSinger(Singer who) {
    if (!instance) return nullptr;
    switch (who) {
    case Singer::Opponent: return instance->singers.dad.get();
    case Singer::Girlfriend: return instance->singers.gf.get();
    // Player is the default here and in currentSingerGroup(); keep the two switches in step.
    default: return instance->singers.boyfriend.get();
    }
}

FlxSpriteGroup* PlaySession::currentSingerGroup(Singer who) {
    if (!instance) return nullptr;
    switch (who) {
    case Singer::Opponent: return instance->singers.dadGroup.get();
    case Singer::Girlfriend: return instance->singers.gfGroup.get();
    default: return instance->singers.boyfriendGroup.get();
    }
}

// Null can also mean that the play state exists but its bar is not set yet.
FlxBar* PlaySession::currentHealthBar() { return instance ? instance->hud.healthBar.get() : nullptr; }

FlxBar* PlaySession::currentTimeBar() { return instance ? instance->hud.timeBar.get() : nullptr; }

FlxTypedGroup<StrumNote>* PlaySession::currentReceptors() {
    return instance ? instance->lanes.strumLineNotes.get() : nullptr;
}

std::optional<PlaySession::ScriptStart> PlaySession::currentScriptStart() {
    if (!instance) return std::nullopt;
    const PlayState& p = *instance;
    // The values are matched by position, so their order must follow ScriptStart's declaration;
    // swapping BF_X and BF_Y would still compile. The result is a copy, and later changes in the
    // play state do not reach it.
    return ScriptStart{p.changers.healthGain,    p.changers.healthLoss,   p.changers.instakillOnMiss,
                       p.changers.cpuControlled, p.changers.practiceMode, p.singers.BF_X,
                       p.singers.BF_Y,           p.singers.DAD_X,         p.singers.DAD_Y,
                       p.singers.GF_X,           p.singers.GF_Y};
}
