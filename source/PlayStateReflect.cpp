// The play state's by-name table: fields and methods in declaration order,
// songSpeed as a property, and the statics of the class. The script members
// are its hub's (play/ScriptHub.h).
#include "PlayState.h"

#include "Conductor.h"
#include "DebugLuaText.h"
#include "JivvinLua.h"
#include "ModchartSprite.h"
#include "ModchartText.h"
#include "play/ScriptHub.h"

#include "flixel/FlxSubState.h"

#include "core/ClassInfo.h"
#include "flixel/FlxObject.h"
#include "flixel/addons/display/FlxRuntimeShader.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/util/FlxSave.h"
#include "openfl/events/KeyboardEvent.h"
#include "stages/LimoStage.h"
#include "stages/PhillyStage.h"
#include "stages/SpookyStage.h"
#include "stages/TankStage.h"

namespace {

// A stage member: kept in the stage record, by name a field of the play state.
template <auto Member>
auto& stagePart(PlayState& s) {
    return s.stageParts().*Member;
}

// A member kept in one of the play state's records.
template <auto Record, auto Member>
auto& part(PlayState& s) {
    return (s.*Record).*Member;
}

}  // namespace

REFLECT_CLASS(RatingStep, Object, "RatingStep") {
    c.field("name", &RatingStep::name);
    c.field("threshold", &RatingStep::threshold);
    c.template ctor<std::string, double>({"", 0});
}

REFLECT_CLASS(PlayState, MusicBeatState, "PlayState") {
    using S = const std::string&;
    c.field("isCameraOnForcedPos", &PlayState::isCameraOnForcedPos);
    c.field("boyfriendMap", &PlayState::boyfriendMap);
    c.field("dadMap", &PlayState::dadMap);
    c.field("gfMap", &PlayState::gfMap);
    c.fieldAt("variables", [](PlayState& s) -> auto& { return s.hub().variables; });
    c.fieldAt("modchartTweens", [](PlayState& s) -> auto& { return s.hub().modchartTweens; });
    c.fieldAt("modchartSprites", [](PlayState& s) -> auto& { return s.hub().modchartSprites; });
    c.fieldAt("modchartTimers", [](PlayState& s) -> auto& { return s.hub().modchartTimers; });
    c.fieldAt("modchartSounds", [](PlayState& s) -> auto& { return s.hub().modchartSounds; });
    c.fieldAt("modchartTexts", [](PlayState& s) -> auto& { return s.hub().modchartTexts; });
    c.fieldAt("modchartSaves", [](PlayState& s) -> auto& { return s.hub().modchartSaves; });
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
    c.requiredField("notes", &PlayState::notes);
    c.requiredField("unspawnNotes", &PlayState::unspawnNotes);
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
    c.fieldAt("healthBarBG", part<&PlayState::hud, &PlayHud::healthBarBG>);
    c.fieldAt("healthBar", part<&PlayState::hud, &PlayHud::healthBar>);
    c.field("songPercent", &PlayState::songPercent);
    c.field("camModulo", &PlayState::camModulo);
    c.fieldAt("timeBarBG", part<&PlayState::hud, &PlayHud::timeBarBG>);
    c.fieldAt("timeBar", part<&PlayState::hud, &PlayHud::timeBar>);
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
    c.fieldAt("botplaySine", part<&PlayState::hud, &PlayHud::botplaySine>);
    c.fieldAt("botplayTxt", part<&PlayState::hud, &PlayHud::botplayTxt>);
    c.fieldAt("iconP1", part<&PlayState::hud, &PlayHud::iconP1>);
    c.fieldAt("iconP2", part<&PlayState::hud, &PlayHud::iconP2>);
    c.field("camHUD", &PlayState::camHUD);
    c.field("camGame", &PlayState::camGame);
    c.field("camOther", &PlayState::camOther);
    c.field("cameraSpeed", &PlayState::cameraSpeed);
    c.field("dialogue", &PlayState::dialogue);
    c.field("dialogueJson", &PlayState::dialogueJson);
    c.fieldAt("dadbattleBlack", stagePart<&StageParts::dadbattleBlack>);
    c.fieldAt("dadbattleLight", stagePart<&StageParts::dadbattleLight>);
    c.fieldAt("dadbattleSmokes", stagePart<&StageParts::dadbattleSmokes>);
    c.fieldAt("halloweenBG", stagePart<&StageParts::halloweenBG>);
    c.fieldAt("halloweenWhite", stagePart<&StageParts::halloweenWhite>);
    c.fieldAt("phillyLightsColors", stagePart<&StageParts::phillyLightsColors>);
    c.fieldAt("phillyWindow", stagePart<&StageParts::phillyWindow>);
    c.fieldAt("phillyStreet", stagePart<&StageParts::phillyStreet>);
    c.fieldAt("phillyTrain", stagePart<&StageParts::phillyTrain>);
    c.fieldAt("blammedLightsBlack", stagePart<&StageParts::blammedLightsBlack>);
    c.fieldAt("phillyWindowEvent", stagePart<&StageParts::phillyWindowEvent>);
    c.fieldAt("trainSound", stagePart<&StageParts::trainSound>);
    c.fieldAt("phillyGlowGradient", stagePart<&StageParts::phillyGlowGradient>);
    c.fieldAt("phillyGlowParticles", stagePart<&StageParts::phillyGlowParticles>);
    c.fieldAt("limoKillingState", stagePart<&StageParts::limoKillingState>);
    c.fieldAt("limo", stagePart<&StageParts::limo>);
    c.fieldAt("limoMetalPole", stagePart<&StageParts::limoMetalPole>);
    c.fieldAt("limoLight", stagePart<&StageParts::limoLight>);
    c.fieldAt("limoCorpse", stagePart<&StageParts::limoCorpse>);
    c.fieldAt("limoCorpseTwo", stagePart<&StageParts::limoCorpseTwo>);
    c.fieldAt("bgLimo", stagePart<&StageParts::bgLimo>);
    c.fieldAt("grpLimoParticles", stagePart<&StageParts::grpLimoParticles>);
    c.fieldAt("grpLimoDancers", stagePart<&StageParts::grpLimoDancers>);
    c.fieldAt("fastCar", stagePart<&StageParts::fastCar>);
    c.fieldAt("upperBoppers", stagePart<&StageParts::upperBoppers>);
    c.fieldAt("bottomBoppers", stagePart<&StageParts::bottomBoppers>);
    c.fieldAt("santa", stagePart<&StageParts::santa>);
    c.fieldAt("heyTimer", stagePart<&StageParts::heyTimer>);
    c.fieldAt("bgGirls", stagePart<&StageParts::bgGirls>);
    c.fieldAt("wiggleShit", stagePart<&StageParts::wiggleShit>);
    c.fieldAt("bgGhouls", stagePart<&StageParts::bgGhouls>);
    c.fieldAt("tankWatchtower", stagePart<&StageParts::tankWatchtower>);
    c.fieldAt("tankGround", stagePart<&StageParts::tankGround>);
    c.fieldAt("tankmanRun", stagePart<&StageParts::tankmanRun>);
    c.fieldAt("foregroundSprites", stagePart<&StageParts::foregroundSprites>);
    c.field("songScore", &PlayState::songScore);
    c.field("songHits", &PlayState::songHits);
    c.field("songMisses", &PlayState::songMisses);
    c.fieldAt("scoreTxt", part<&PlayState::hud, &PlayHud::scoreTxt>);
    c.fieldAt("timeTxt", part<&PlayState::hud, &PlayHud::timeTxt>);
    c.fieldAt("scoreTxtTween", part<&PlayState::hud, &PlayHud::scoreTxtTween>);
    c.fieldAt("sky", stagePart<&StageParts::sky>);
    c.fieldAt("clouds", stagePart<&StageParts::clouds>);
    c.fieldAt("cityLeft", stagePart<&StageParts::cityLeft>);
    c.fieldAt("cityRight", stagePart<&StageParts::cityRight>);
    c.fieldAt("shrubbery", stagePart<&StageParts::shrubbery>);
    c.fieldAt("park", stagePart<&StageParts::park>);
    c.fieldAt("chair", stagePart<&StageParts::chair>);
    c.fieldAt("frontShrubbery", stagePart<&StageParts::frontShrubbery>);
    c.fieldAt("songInfo", part<&PlayState::hud, &PlayHud::songInfo>);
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
    c.requiredFieldAt("luaArray", [](PlayState& s) -> auto& { return s.hub().luaArray; });
    c.fieldAt("luaDebugGroup", [](PlayState& s) -> auto& { return s.hub().luaDebugGroup; });
    c.field("introSoundsSuffix", &PlayState::introSoundsSuffix);
    c.field("debugKeysChart", &PlayState::debugKeysChart);
    c.field("debugKeysCharacter", &PlayState::debugKeysCharacter);
    c.field("keysArray", &PlayState::keysArray);
    c.field("controlArray", &PlayState::controlArray);
    c.field("precacheList", &PlayState::precacheList);
    c.method("create", &PlayState::create);
    c.fieldAt("runtimeShaders", [](PlayState& s) -> auto& { return s.hub().runtimeShaders; });
    c.method("createRuntimeShader", [](PlayState& s, S name) { return s.hub().createRuntimeShader(name); });
    c.method("initLuaShader", [](PlayState& s, S name, int glsl) { return s.hub().initLuaShader(name, glsl); }, {120});
    c.method("set_songSpeed", &PlayState::set_songSpeed);
    c.method("addTextToDebug", [](PlayState& s, S text, FlxColor color) { s.hub().addTextToDebug(text, color); });
    c.method("reloadHealthBarColors", &PlayState::reloadHealthBarColors);
    c.method("addCharacterToList", &PlayState::addCharacterToList);
    c.method("startCharacterLua", [](PlayState& s, S name) { s.hub().startCharacterLua(name); });
    c.method("getLuaObject", [](PlayState& s, S tag, bool text) { return s.hub().getLuaObject(tag, text); }, {true});
    c.method("startCharacterPos", &PlayState::startCharacterPos, {false});
    c.method("startVideo", &PlayState::startVideo);
    c.method("startAndEnd", &PlayState::startAndEnd);
    c.field("dialogueCount", &PlayState::dialogueCount);
    c.field("kinetDialogue", &PlayState::kinetDialogue);
    c.method("startDialogue", &PlayState::startDialogue, {Dynamic()});
    c.method("schoolIntro", &PlayState::schoolIntro, {nullptr});
    c.method("tankIntro", &PlayState::tankIntro);
    c.field("startTimer", &PlayState::startTimer);
    c.field("finishTimer", &PlayState::finishTimer);
    c.field("countdownReady", &PlayState::countdownReady);
    c.field("countdownSet", &PlayState::countdownSet);
    c.field("countdownGo", &PlayState::countdownGo);
    c.method("cacheCountdown", &PlayState::cacheCountdown);
    c.method("startCountdown", &PlayState::startCountdown);
    c.method("addBehindGF", &PlayState::addBehindGF);
    c.method("addBehindBF", &PlayState::addBehindBF);
    c.method("addBehindDad", &PlayState::addBehindDad);
    c.method("clearNotesBefore", &PlayState::clearNotesBefore);
    c.method("updateScore", &PlayState::updateScore, {false});
    c.method("setSongTime", &PlayState::setSongTime);
    c.method("startNextDialogue", &PlayState::startNextDialogue);
    c.method("skipDialogue", &PlayState::skipDialogue);
    c.field("previousFrameTime", &PlayState::previousFrameTime);
    c.field("lastReportedPlayheadPosition", &PlayState::lastReportedPlayheadPosition);
    c.field("songTime", &PlayState::songTime);
    c.method("startSong", &PlayState::startSong);
    c.field("debugNum", &PlayState::debugNum);
    c.field("noteTypeMap", &PlayState::noteTypeMap);
    c.field("eventPushedMap", &PlayState::eventPushedMap);
    c.method("generateSong", &PlayState::generateSong);
    c.method("eventPushed", &PlayState::eventPushed);
    c.method("eventNoteEarlyTrigger", &PlayState::eventNoteEarlyTrigger);
    c.method("sortByShit", [](PlayState&, const Ref<Note>& a, const Ref<Note>& b) { return PlayState::sortByShit(a, b); });
    c.method("sortByTime", [](PlayState&, const Dynamic& a, const Dynamic& b) { return PlayState::sortByTime(a, b); });
    c.field("skipArrowStartTween", &PlayState::skipArrowStartTween);
    c.method("generateStaticArrows", &PlayState::generateStaticArrows);
    c.method("openSubState", &PlayState::openSubState);
    c.method("closeSubState", &PlayState::closeSubState);
    c.method("onFocus", &PlayState::onFocus);
    c.method("onFocusLost", &PlayState::onFocusLost);
    c.method("resyncVocals", &PlayState::resyncVocals);
    c.field("paused", &PlayState::paused);
    c.field("canReset", &PlayState::canReset);
    c.field("startedCountdown", &PlayState::startedCountdown);
    c.field("canPause", &PlayState::canPause);
    c.fieldAt("limoSpeed", stagePart<&StageParts::limoSpeed>);
    c.method("update", &PlayState::update);
    c.method("openPauseMenu", &PlayState::openPauseMenu);
    c.method("openChartEditor", &PlayState::openChartEditor);
    c.field("isDead", &PlayState::isDead);
    c.method("doDeathCheck", &PlayState::doDeathCheck, {false});
    c.method("checkEventNote", &PlayState::checkEventNote);
    c.method("getControl", [](PlayState& s, S key) { return s.hub().getControl(key); });
    c.method("triggerEventNote", &PlayState::triggerEventNote);
    c.method("moveCameraSection", &PlayState::moveCameraSection);
    c.field("cameraTwn", &PlayState::cameraTwn);
    c.method("moveCamera", &PlayState::moveCamera);
    c.method("tweenCamIn", &PlayState::tweenCamIn);
    c.method("snapCamFollowToPos", &PlayState::snapCamFollowToPos);
    c.method("finishSong", &PlayState::finishSong, {false});
    c.field("transitioning", &PlayState::transitioning);
    c.method("endSong", &PlayState::endSong);
    c.field("achievementObj", &PlayState::achievementObj);
    c.method("startAchievement", &PlayState::startAchievement);
    c.method("achievementEnd", &PlayState::achievementEnd);
    c.method("KillNotes", &PlayState::KillNotes);
    c.field("totalPlayed", &PlayState::totalPlayed);
    c.field("totalNotesHit", &PlayState::totalNotesHit);
    c.field("showCombo", &PlayState::showCombo);
    c.field("showComboNum", &PlayState::showComboNum);
    c.field("showRating", &PlayState::showRating);
    c.method("cachePopUpScore", &PlayState::cachePopUpScore);
    c.method("popUpScore", [](PlayState& s, const Ref<Note>& n) { s.popUpScore(n, Conductor::songPosition); });
    c.field("strumsBlocked", &PlayState::strumsBlocked);
    c.method("onKeyPress", &PlayState::onKeyPress);
    c.method("sortHitNotes", [](PlayState&, const Ref<Note>& a, const Ref<Note>& b) { return PlayState::sortHitNotes(a, b); });
    c.method("onKeyRelease", &PlayState::onKeyRelease);
    c.method("getKeyFromEvent", &PlayState::getKeyFromEvent);
    c.method("keyShit", &PlayState::keyShit);
    c.method("parseKeys", &PlayState::parseKeys, {""});
    c.method("noteMiss", &PlayState::noteMiss);
    c.method("noteMissPress", &PlayState::noteMissPress, {1});
    c.method("opponentNoteHit", &PlayState::opponentNoteHit);
    c.method("goodNoteHit", [](PlayState& s, const Ref<Note>& n) { s.goodNoteHit(n, Conductor::songPosition); });
    c.method("spawnNoteSplashOnNote", &PlayState::spawnNoteSplashOnNote);
    c.method("spawnNoteSplash", &PlayState::spawnNoteSplash, {Dynamic()});
    c.fieldAt("fastCarCanDrive", stagePart<&StageParts::fastCarCanDrive>);
    c.method("resetFastCar", &LimoStage::resetFastCar);
    c.fieldAt("carTimer", stagePart<&StageParts::carTimer>);
    c.method("fastCarDrive", &LimoStage::fastCarDrive);
    c.fieldAt("trainMoving", stagePart<&StageParts::trainMoving>);
    c.fieldAt("trainFrameTiming", stagePart<&StageParts::trainFrameTiming>);
    c.fieldAt("trainCars", stagePart<&StageParts::trainCars>);
    c.fieldAt("trainFinishing", stagePart<&StageParts::trainFinishing>);
    c.fieldAt("trainCooldown", stagePart<&StageParts::trainCooldown>);
    c.method("trainStart", &PhillyStage::trainStart);
    c.fieldAt("startedMoving", stagePart<&StageParts::startedMoving>);
    c.method("updateTrainPos", &PhillyStage::updateTrainPos);
    c.method("trainReset", &PhillyStage::trainReset);
    c.method("lightningStrikeShit", &SpookyStage::lightningStrikeShit);
    c.method("killHenchmen", &LimoStage::killHenchmen);
    c.method("resetLimoKill", &LimoStage::resetLimoKill);
    c.fieldAt("tankX", stagePart<&StageParts::tankX>);
    c.fieldAt("tankSpeed", stagePart<&StageParts::tankSpeed>);
    c.fieldAt("tankAngle", stagePart<&StageParts::tankAngle>);
    c.method("moveTank", &TankStage::moveTank, {0.0});
    c.method("destroy", &PlayState::destroy);
    c.field("lastStepHit", &PlayState::lastStepHit);
    c.method("stepHit", &PlayState::stepHit);
    c.fieldAt("lightningStrikeBeat", stagePart<&StageParts::lightningStrikeBeat>);
    c.fieldAt("lightningOffset", stagePart<&StageParts::lightningOffset>);
    c.field("lastBeatHit", &PlayState::lastBeatHit);
    c.method("beatHit", &PlayState::beatHit);
    c.method("sectionHit", &PlayState::sectionHit);
    c.method("callOnLuas", &PlayState::callOnLuas, {true, Dynamic()});
    c.method("setOnLuas", &PlayState::setOnLuas);
    c.method("StrumPlayAnim", &PlayState::StrumPlayAnim);
    c.field("ratingName", &PlayState::ratingName);
    c.field("ratingPercent", &PlayState::ratingPercent);
    c.field("ratingFC", &PlayState::ratingFC);
    c.method("RecalculateRating", &PlayState::RecalculateRating, {false});
    c.method("checkForAchievement", &PlayState::checkForAchievement);
    c.fieldAt("curLight", stagePart<&StageParts::curLight>);
    c.fieldAt("curLightEvent", stagePart<&StageParts::curLightEvent>);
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
    // By name: the first two arguments are the base's transitions.
    c.ctor<Dynamic, Dynamic>({Dynamic(), Dynamic()});
}
