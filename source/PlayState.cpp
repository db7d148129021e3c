#include "PlayState.h"

#include "Rating.h"

Dynamic PlayState::SONG;
Ref<PlayState> PlayState::instance;
bool PlayState::isPixelStage = false;
bool PlayState::isStoryMode = false;
int PlayState::storyWeek = 0;
int PlayState::storyDifficulty = 1;
std::string PlayState::curStage;
double PlayState::daPixelZoom = 6;
int PlayState::STRUM_X = 42;
int PlayState::STRUM_X_MIDDLESCROLL = -278;

REFLECT_CLASS(PlayState, Object, "PlayState") {
    c.staticField("SONG", &PlayState::SONG);
    c.staticField("instance", &PlayState::instance);
    c.staticField("isPixelStage", &PlayState::isPixelStage);
    c.staticField("isStoryMode", &PlayState::isStoryMode);
    c.staticField("storyWeek", &PlayState::storyWeek);
    c.staticField("storyDifficulty", &PlayState::storyDifficulty);
    c.staticField("curStage", &PlayState::curStage);
    c.staticField("daPixelZoom", &PlayState::daPixelZoom);
    c.staticField("STRUM_X", &PlayState::STRUM_X);
    c.staticField("STRUM_X_MIDDLESCROLL", &PlayState::STRUM_X_MIDDLESCROLL);
    c.field("ratingsData", &PlayState::ratingsData);
    c.field("defaultCamZoom", &PlayState::defaultCamZoom);
    c.field("songSpeed", &PlayState::songSpeed);
    c.field("BF_X", &PlayState::BF_X);
    c.field("BF_Y", &PlayState::BF_Y);
    c.field("GF_X", &PlayState::GF_X);
    c.field("GF_Y", &PlayState::GF_Y);
    c.field("DAD_X", &PlayState::DAD_X);
    c.field("DAD_Y", &PlayState::DAD_Y);
    c.field("cameraSpeed", &PlayState::cameraSpeed);
    c.field("boyfriendCameraOffset", &PlayState::boyfriendCameraOffset);
    c.field("opponentCameraOffset", &PlayState::opponentCameraOffset);
    c.field("girlfriendCameraOffset", &PlayState::girlfriendCameraOffset);
    c.field("sicks", &PlayState::sicks);
    c.field("goods", &PlayState::goods);
    c.field("bads", &PlayState::bads);
    c.field("shits", &PlayState::shits);
    c.method("addTextToDebug", &PlayState::addTextToDebug);
}

void PlayState::addTextToDebug(const std::string& text, FlxColor) { debugLines->push(text); }
