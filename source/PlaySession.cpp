#include "PlaySession.h"

#include "PlayState.h"
#include "Rating.h"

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
    if (instance) instance->addTextToDebug(text, color);
}
