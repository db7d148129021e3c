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

double PlaySession::currentSongSpeed() { return instance ? instance->songSpeed : 1; }

Array<Ref<Rating>> PlaySession::currentRatings() { return instance ? instance->ratingsData : Array<Ref<Rating>>(); }

void PlaySession::debugText(const std::string& text, FlxColor color) {
    if (instance) instance->hub().addTextToDebug(text, color);
}

ScriptHub* PlaySession::scripts() { return instance ? &instance->hub() : nullptr; }

FlxCamera* PlaySession::currentCamera(Camera which) {
    if (!instance) return nullptr;
    switch (which) {
    case Camera::Hud: return instance->camHUD.get();
    case Camera::Other: return instance->camOther.get();
    default: return instance->camGame.get();
    }
}

Character* PlaySession::currentSinger(Singer who) {
    if (!instance) return nullptr;
    switch (who) {
    case Singer::Opponent: return instance->dad.get();
    case Singer::Girlfriend: return instance->gf.get();
    default: return instance->boyfriend.get();
    }
}

FlxSpriteGroup* PlaySession::currentSingerGroup(Singer who) {
    if (!instance) return nullptr;
    switch (who) {
    case Singer::Opponent: return instance->dadGroup.get();
    case Singer::Girlfriend: return instance->gfGroup.get();
    default: return instance->boyfriendGroup.get();
    }
}

FlxBar* PlaySession::currentHealthBar() { return instance ? instance->hud.healthBar.get() : nullptr; }

FlxBar* PlaySession::currentTimeBar() { return instance ? instance->hud.timeBar.get() : nullptr; }

FlxTypedGroup<StrumNote>* PlaySession::currentReceptors() { return instance ? instance->strumLineNotes.get() : nullptr; }

std::optional<PlaySession::ScriptStart> PlaySession::currentScriptStart() {
    if (!instance) return std::nullopt;
    const PlayState& p = *instance;
    return ScriptStart{p.healthGain,    p.healthLoss, p.instakillOnMiss, p.cpuControlled,
                       p.practiceMode,  p.BF_X,       p.BF_Y,            p.DAD_X,
                       p.DAD_Y,         p.GF_X,       p.GF_Y};
}
