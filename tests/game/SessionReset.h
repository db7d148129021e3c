#pragma once
// The shared song values (PlaySession's statics: the chart, the stage, the
// story run, the running play state) as the game starts with them, for
// fixtures to put back before and after each test.
#include "PlayState.h"

#include "flixel/FlxObject.h"
#include "flixel/math/FlxPoint.h"

namespace gametest {

inline void resetPlaySession() {
    PlaySession::STRUM_X = 42;
    PlaySession::STRUM_X_MIDDLESCROLL = -278;
    PlaySession::curStage = "";
    PlaySession::isPixelStage = false;
    PlaySession::SONG = nullptr;
    PlaySession::isStoryMode = false;
    PlaySession::storyWeek = 0;
    PlaySession::storyPlaylist = newArray<std::string>();
    PlaySession::storyDifficulty = 1;
    PlaySession::prevCamFollow = nullptr;
    PlaySession::prevCamFollowPos = nullptr;
    PlaySession::changedDifficulty = false;
    PlaySession::chartingMode = false;
    PlaySession::campaignScore = 0;
    PlaySession::campaignMisses = 0;
    PlaySession::seenCutscene = false;
    PlaySession::deathCounter = 0;
    PlaySession::daPixelZoom = 6;
    PlaySession::instance = nullptr;
    PlaySession::startOnTime = 0;
}

}  // namespace gametest
