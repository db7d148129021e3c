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
    // Publishes the play state to code that looks members up by name, such as scripts. The names
    // form one flat list, while the values live in several places: the play state itself, its
    // records, the stage record and the script hub. Small accessors bridge this by returning a
    // reference to the live member, so a write by name reaches the same value the C++ code reads.
    // Methods are registered directly, or through a wrapper where the C++ form has another owner
    // or more arguments than callers by name pass.
    return s.stageParts().*Member;
}

// A member kept in one of the play state's records.
template <auto Record, auto Member>
auto& part(PlayState& s) {
    // Two steps in one: the first pointer picks the record, the second its member. With
    // PlayState::score and PlayScore::combo it yields s.score.combo. It returns a reference; a
    // copy would swallow writes.
    return (s.*Record).*Member;
}

}  // namespace

REFLECT_CLASS(RatingStep, Object, "RatingStep") {
    c.field("name", &RatingStep::name);
    c.field("threshold", &RatingStep::threshold);
    // The list gives the defaults for a rating step made by name with fewer than two arguments; a
    // missing threshold becomes 0.
    c.template ctor<std::string, double>({"", 0});
}

// Naming the base class here makes its own table part of this one. The string is the name the
// class is found under, so changing it breaks lookups by that name.
REFLECT_CLASS(PlayState, MusicBeatState, "PlayState") {
    using S = const std::string&;
    // noteMiss clears this flag when the player misses in one of his own sections with camera
    // movement on, so a value written by name may not last.
    c.fieldAt("isCameraOnForcedPos", part<&PlayState::cams, &PlayCameras::isCameraOnForcedPos>);
    c.fieldAt("boyfriendMap", part<&PlayState::singers, &PlaySingers::boyfriendMap>);
    c.fieldAt("dadMap", part<&PlayState::singers, &PlaySingers::dadMap>);
    c.fieldAt("gfMap", part<&PlayState::singers, &PlaySingers::gfMap>);
    // The hub is asked for at each access, and the spelled-out reference return type matters: a
    // plain lambda would return a copy of the map handle, and assigning a new map by name would be
    // lost.
    c.fieldAt(
        "variables", [](PlayState & s) -> auto& { return s.hub().variables; });
    // The pause code walks this map and switches each tween in it off and on, so a tween kept
    // elsewhere by a script would run on through a pause.
    c.fieldAt(
        "modchartTweens", [](PlayState & s) -> auto& { return s.hub().modchartTweens; });
    c.fieldAt(
        "modchartSprites", [](PlayState & s) -> auto& { return s.hub().modchartSprites; });
    // Paused and resumed together with the tweens. Unlike the countdown timer, these are switched
    // without a look at whether they have finished.
    c.fieldAt(
        "modchartTimers", [](PlayState & s) -> auto& { return s.hub().modchartTimers; });
    c.fieldAt(
        "modchartSounds", [](PlayState & s) -> auto& { return s.hub().modchartSounds; });
    c.fieldAt(
        "modchartTexts", [](PlayState & s) -> auto& { return s.hub().modchartTexts; });
    c.fieldAt(
        "modchartSaves", [](PlayState & s) -> auto& { return s.hub().modchartSaves; });
    c.fieldAt("BF_X", part<&PlayState::singers, &PlaySingers::BF_X>);
    c.fieldAt("BF_Y", part<&PlayState::singers, &PlaySingers::BF_Y>);
    c.fieldAt("DAD_X", part<&PlayState::singers, &PlaySingers::DAD_X>);
    c.fieldAt("DAD_Y", part<&PlayState::singers, &PlaySingers::DAD_Y>);
    c.fieldAt("GF_X", part<&PlayState::singers, &PlaySingers::GF_X>);
    c.fieldAt("GF_Y", part<&PlayState::singers, &PlaySingers::GF_Y>);
    // Null while no speed change is running, which is why the pause code tests it before freezing
    // it.
    c.field("songSpeedTween", &PlayState::songSpeedTween);
    // A property, not a field: a write goes through set_songSpeed, which stretches the existing
    // notes and resets the kill offset. Writing 3 over 2 once the music is generated rescales them
    // by 1.5; a plain field would leave them at the old length.
    c.prop("songSpeed", &PlayState::songSpeed, &PlayState::set_songSpeed);
    c.field("songSpeedType", &PlayState::songSpeedType);
    // A plain field beside the property above, so a value written here lasts only until the next
    // usable speed, which replaces it with 350 divided by that speed.
    c.field("noteKillOffset", &PlayState::noteKillOffset);
    c.fieldAt("boyfriendGroup", part<&PlayState::singers, &PlaySingers::boyfriendGroup>);
    c.fieldAt("dadGroup", part<&PlayState::singers, &PlaySingers::dadGroup>);
    c.fieldAt("gfGroup", part<&PlayState::singers, &PlaySingers::gfGroup>);
    c.fieldAt("spawnTime", part<&PlayState::lanes, &PlayLanes::spawnTime>);
    // Can be null, and the hit and miss code tests it before each use. Its volume is rewritten by
    // the next hit or miss, so a volume set by name does not hold for long.
    c.field("vocals", &PlayState::vocals);
    // The three singers may each be missing; the code that makes them sing tests for null first.
    // Replacing one by name takes effect with the next note, because the singer is fetched anew
    // for each.
    c.fieldAt("dad", part<&PlayState::singers, &PlaySingers::dad>);
    c.fieldAt("gf", part<&PlayState::singers, &PlaySingers::gf>);
    c.fieldAt("boyfriend", part<&PlayState::singers, &PlaySingers::boyfriend>);
    // Registered as required, unlike the fields around it.
    c.requiredFieldAt("notes", part<&PlayState::lanes, &PlayLanes::notes>);
    // Required because clearNotesBefore, KillNotes and set_songSpeed use the list without a null
    // test. KillNotes also puts a new list in its place, so a reference taken by name earlier no
    // longer shows the waiting notes.
    c.requiredFieldAt("unspawnNotes", part<&PlayState::lanes, &PlayLanes::unspawnNotes>);
    // KillNotes swaps this list for a new one as well; look it up again after a clear.
    c.fieldAt("eventNotes", part<&PlayState::lanes, &PlayLanes::eventNotes>);
    c.fieldAt("strumLine", part<&PlayState::lanes, &PlayLanes::strumLine>);
    c.fieldAt("camFollow", part<&PlayState::cams, &PlayCameras::camFollow>);
    c.fieldAt("camFollowPos", part<&PlayState::cams, &PlayCameras::camFollowPos>);
    // The receptor list in which StrumPlayAnim finds the opponent's lanes, so its order decides
    // which receptor lights for a lane.
    c.fieldAt("strumLineNotes", part<&PlayState::lanes, &PlayLanes::strumLineNotes>);
    c.fieldAt("opponentStrums", part<&PlayState::lanes, &PlayLanes::opponentStrums>);
    // Indexed by lane for the player's side, both for the timed light of automatic play and for
    // key presses.
    c.fieldAt("playerStrums", part<&PlayState::lanes, &PlayLanes::playerStrums>);
    c.fieldAt("grpNoteSplashes", part<&PlayState::lanes, &PlayLanes::grpNoteSplashes>);
    // Turned on again by each opponent note outside the tutorial song, so switching it off by name
    // lasts only until the next one.
    c.fieldAt("camZooming", part<&PlayState::cams, &PlayCameras::camZooming>);
    c.fieldAt("camZoomingMult", part<&PlayState::cams, &PlayCameras::camZoomingMult>);
    c.fieldAt("camZoomingDecay", part<&PlayState::cams, &PlayCameras::camZoomingDecay>);
    c.field("curSong", &PlayState::curSong);
    c.field("gfSpeed", &PlayState::gfSpeed);
    // Written directly, without the gain and loss factors that hits and misses apply. At 0 or
    // below, focus changes are no longer reported.
    c.field("health", &PlayState::health);
    // The limit of 9999 is applied only when a note is hit: a larger value written by name stands
    // until then, and a miss sets it to 0.
    c.fieldAt("combo", part<&PlayState::score, &PlayScore::combo>);
    c.fieldAt("healthBarBG", part<&PlayState::hud, &PlayHud::healthBarBG>);
    c.fieldAt("healthBar", part<&PlayState::hud, &PlayHud::healthBar>);
    c.fieldAt("songPercent", part<&PlayState::progress, &PlayProgress::songPercent>);
    c.fieldAt("camModulo", part<&PlayState::cams, &PlayCameras::camModulo>);
    c.fieldAt("timeBarBG", part<&PlayState::hud, &PlayHud::timeBarBG>);
    c.fieldAt("timeBar", part<&PlayState::hud, &PlayHud::timeBar>);
    c.fieldAt("ratingsData", part<&PlayState::score, &PlayScore::ratingsData>);
    c.fieldAt("sicks", part<&PlayState::score, &PlayScore::sicks>);
    c.fieldAt("goods", part<&PlayState::score, &PlayScore::goods>);
    c.fieldAt("bads", part<&PlayState::score, &PlayScore::bads>);
    c.fieldAt("shits", part<&PlayState::score, &PlayScore::shits>);
    // While false, key presses are not judged, held sustains are not hit and a speed change leaves
    // the notes alone.
    c.fieldAt("generatedMusic", part<&PlayState::flow, &PlayFlow::generatedMusic>);
    // Once true, key presses are no longer judged, although held sustain pieces still are.
    c.fieldAt("endingSong", part<&PlayState::flow, &PlayFlow::endingSong>);
    c.fieldAt("startingSong", part<&PlayState::flow, &PlayFlow::startingSong>);
    c.fieldAt("updateTime", part<&PlayState::progress, &PlayProgress::updateTime>);
    // Multiplies the health of each hit: a note worth 0.02 with a gain of 1.5 adds 0.03. A gain of
    // 0 makes hits give nothing.
    c.fieldAt("healthGain", part<&PlayState::changers, &PlayChangers::healthGain>);
    // The same kind of factor for misses; a ghost tap that costs health takes 0.05 times this
    // value.
    c.fieldAt("healthLoss", part<&PlayState::changers, &PlayChangers::healthLoss>);
    // Read at each miss, so switching it on in the middle of a song makes the very next miss call
    // the death check by force.
    c.fieldAt("instakillOnMiss", part<&PlayState::changers, &PlayChangers::instakillOnMiss>);
    // Switching this on disables both key handlers at once and gives hit receptors a timed light.
    // goodNoteHit then also passes over notes that are to be ignored or that cause a miss.
    c.fieldAt("cpuControlled", part<&PlayState::changers, &PlayChangers::cpuControlled>);
    // Keeps misses from lowering the score, but they still count as misses and still enter the
    // rating.
    c.fieldAt("practiceMode", part<&PlayState::changers, &PlayChangers::practiceMode>);
    c.fieldAt("botplaySine", part<&PlayState::hud, &PlayHud::botplaySine>);
    c.fieldAt("botplayTxt", part<&PlayState::hud, &PlayHud::botplayTxt>);
    c.fieldAt("iconP1", part<&PlayState::hud, &PlayHud::iconP1>);
    c.fieldAt("iconP2", part<&PlayState::hud, &PlayHud::iconP2>);
    c.fieldAt("camHUD", part<&PlayState::cams, &PlayCameras::camHUD>);
    c.fieldAt("camGame", part<&PlayState::cams, &PlayCameras::camGame>);
    c.fieldAt("camOther", part<&PlayState::cams, &PlayCameras::camOther>);
    c.fieldAt("cameraSpeed", part<&PlayState::cams, &PlayCameras::cameraSpeed>);
    c.fieldAt("dialogue", part<&PlayState::talk, &PlayDialogue::dialogue>);
    c.fieldAt("dialogueJson", part<&PlayState::talk, &PlayDialogue::dialogueJson>);
    // From here on, members of the stages are mixed in among the play state's own. The names are
    // registered for the class, so they exist whichever stage is loaded; only the values depend on
    // it.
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
    // This is the stage's own timer. The characters have a field of the same name, which the
    // "Hey!" notes set to 0.6, and writing here does not touch theirs.
    c.fieldAt("heyTimer", stagePart<&StageParts::heyTimer>);
    c.fieldAt("bgGirls", stagePart<&StageParts::bgGirls>);
    c.fieldAt("wiggleShit", stagePart<&StageParts::wiggleShit>);
    c.fieldAt("bgGhouls", stagePart<&StageParts::bgGhouls>);
    c.fieldAt("tankWatchtower", stagePart<&StageParts::tankWatchtower>);
    c.fieldAt("tankGround", stagePart<&StageParts::tankGround>);
    c.fieldAt("tankmanRun", stagePart<&StageParts::tankmanRun>);
    c.fieldAt("foregroundSprites", stagePart<&StageParts::foregroundSprites>);
    c.fieldAt("songScore", part<&PlayState::score, &PlayScore::songScore>);
    c.fieldAt("songHits", part<&PlayState::score, &PlayScore::songHits>);
    // Counts missed notes as well as ghost taps that cost something; the latter are left out once
    // the song is ending.
    c.fieldAt("songMisses", part<&PlayState::score, &PlayScore::songMisses>);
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
    // How far the camera leans toward a sung lane, for both sides. It is added to the target point
    // as it stands, so 0 turns the lean off and a negative value reverses it.
    c.field("ofs", &PlayState::ofs);
    c.fieldAt("defaultCamZoom", part<&PlayState::cams, &PlayCameras::defaultCamZoom>);
    // Indexed by lane, with "miss" and the suffixes added to the entry. The list can be exchanged
    // by name while playing, since each note reads it afresh; a lane beyond its end has no sing
    // animation.
    c.field("singAnimations", &PlayState::singAnimations);
    c.fieldAt("inCutscene", part<&PlayState::flow, &PlayFlow::inCutscene>);
    c.fieldAt("skipCountdown", part<&PlayState::countdown, &PlayCountdown::skipCountdown>);
    c.fieldAt("songLength", part<&PlayState::progress, &PlayProgress::songLength>);
    c.fieldAt("boyfriendCameraOffset", part<&PlayState::cams, &PlayCameras::boyfriendCameraOffset>);
    c.fieldAt("opponentCameraOffset", part<&PlayState::cams, &PlayCameras::opponentCameraOffset>);
    c.fieldAt("girlfriendCameraOffset", part<&PlayState::cams, &PlayCameras::girlfriendCameraOffset>);
    // May be null, in which case the presence text shows the word "null" in its place.
    c.fieldAt("storyDifficultyText", part<&PlayState::presence, &PlayPresence::storyDifficultyText>);
    c.fieldAt("detailsText", part<&PlayState::presence, &PlayPresence::detailsText>);
    c.fieldAt("detailsPausedText", part<&PlayState::presence, &PlayPresence::detailsPausedText>);
    // onKeyPress sets a lane to true once the press has been judged, so presses made during a stun
    // are not noted.
    c.fieldAt("keysPressed", part<&PlayState::keys, &PlayKeys::keysPressed>);
    c.fieldAt("boyfriendIdleTime", part<&PlayState::singers, &PlaySingers::boyfriendIdleTime>);
    c.fieldAt("boyfriendIdled", part<&PlayState::singers, &PlaySingers::boyfriendIdled>);
    // Required like the note lists, but taken from the hub, hence the lambda in place of a part
    // accessor.
    c.requiredFieldAt(
        "luaArray", [](PlayState & s) -> auto& { return s.hub().luaArray; });
    c.fieldAt(
        "luaDebugGroup", [](PlayState & s) -> auto& { return s.hub().luaDebugGroup; });
    c.fieldAt("introSoundsSuffix", part<&PlayState::countdown, &PlayCountdown::introSoundsSuffix>);
    c.fieldAt("debugKeysChart", part<&PlayState::keys, &PlayKeys::debugKeysChart>);
    c.fieldAt("debugKeysCharacter", part<&PlayState::keys, &PlayKeys::debugKeysCharacter>);
    // One list of key codes per lane. Any of a lane's keys can be pressed for it, but in
    // controller mode the first one stands for the lane, so a lane with an empty list gets -1.
    c.fieldAt("keysArray", part<&PlayState::keys, &PlayKeys::keysArray>);
    // Holds control names without their suffix; parseKeys adds "_P" or "_R" itself, so names
    // stored here must not already carry one. Its order is the lane order.
    c.fieldAt("controlArray", part<&PlayState::keys, &PlayKeys::controlArray>);
    c.field("precacheList", &PlayState::precacheList);
    c.method("create", &PlayState::create);
    c.fieldAt(
        "runtimeShaders", [](PlayState & s) -> auto& { return s.hub().runtimeShaders; });
    // The method belongs to the hub, so a wrapper forwards the call; callers by name keep
    // addressing the play state.
    c.method("createRuntimeShader", [](PlayState& s, S name) { return s.hub().createRuntimeShader(name); });
    // The braces hold defaults for trailing arguments: a call by name with only the shader's name
    // passes 120 as the second argument.
    c.method("initLuaShader", [](PlayState& s, S name, int glsl) { return s.hub().initLuaShader(name, glsl); }, {120});
    // The setter is also callable as a method and does the same as writing the property.
    c.method("set_songSpeed", &PlayState::set_songSpeed);
    c.method("addTextToDebug", [](PlayState& s, S text, FlxColor color) { s.hub().addTextToDebug(text, color); });
    c.method("reloadHealthBarColors", &PlayState::reloadHealthBarColors);
    c.method("addCharacterToList", &PlayState::addCharacterToList);
    c.method("startCharacterLua", [](PlayState& s, S name) { s.hub().startCharacterLua(name); });
    // A call that leaves out the second argument asks with true, so a caller who does not want
    // that must pass false.
    c.method("getLuaObject", [](PlayState& s, S tag, bool text) { return s.hub().getLuaObject(tag, text); }, {true});
    c.method("startCharacterPos", &PlayState::startCharacterPos, {false});
    c.method("startVideo", &PlayState::startVideo);
    c.method("startAndEnd", &PlayState::startAndEnd);
    c.fieldAt("dialogueCount", part<&PlayState::talk, &PlayDialogue::dialogueCount>);
    c.fieldAt("kinetDialogue", part<&PlayState::talk, &PlayDialogue::kinetDialogue>);
    // Only the last argument has a default, a null value; what comes before it must be given.
    c.method("startDialogue", &PlayState::startDialogue, {Dynamic()});
    c.method("schoolIntro", &PlayState::schoolIntro, {nullptr});
    c.method("tankIntro", &PlayState::tankIntro);
    // closeSubState reads this timer to decide whether the time left is shown: it must exist and
    // have finished.
    c.fieldAt("startTimer", part<&PlayState::countdown, &PlayCountdown::startTimer>);
    // Its mere presence stops resyncVocals, so storing a timer here by name ends the resyncing of
    // music and vocals.
    c.fieldAt("finishTimer", part<&PlayState::progress, &PlayProgress::finishTimer>);
    c.fieldAt("countdownReady", part<&PlayState::countdown, &PlayCountdown::countdownReady>);
    c.fieldAt("countdownSet", part<&PlayState::countdown, &PlayCountdown::countdownSet>);
    c.fieldAt("countdownGo", part<&PlayState::countdown, &PlayCountdown::countdownGo>);
    c.method("cacheCountdown", &PlayState::cacheCountdown);
    c.method("startCountdown", &PlayState::startCountdown);
    c.method("addBehindGF", &PlayState::addBehindGF);
    c.method("addBehindBF", &PlayState::addBehindBF);
    c.method("addBehindDad", &PlayState::addBehindDad);
    // Clears both waiting and spawned notes up to 350 ms past the given time, without charging
    // misses for them.
    c.method("clearNotesBefore", &PlayState::clearNotesBefore);
    c.method("updateScore", &PlayState::updateScore, {false});
    // Moves music, vocals and song clock together, but leaves the notes alone; clearing those that
    // were jumped over is a call of its own.
    c.method("setSongTime", &PlayState::setSongTime);
    c.method("startNextDialogue", &PlayState::startNextDialogue);
    c.method("skipDialogue", &PlayState::skipDialogue);
    c.fieldAt("previousFrameTime", part<&PlayState::progress, &PlayProgress::previousFrameTime>);
    c.fieldAt("lastReportedPlayheadPosition", part<&PlayState::progress, &PlayProgress::lastReportedPlayheadPosition>);
    c.fieldAt("songTime", part<&PlayState::progress, &PlayProgress::songTime>);
    c.method("startSong", &PlayState::startSong);
    c.field("debugNum", &PlayState::debugNum);
    c.field("noteTypeMap", &PlayState::noteTypeMap);
    c.field("eventPushedMap", &PlayState::eventPushedMap);
    c.method("generateSong", &PlayState::generateSong);
    c.method("eventPushed", &PlayState::eventPushed);
    c.method("eventNoteEarlyTrigger", &PlayState::eventNoteEarlyTrigger);
    // The C++ function is static, while a call by name comes with an object. The wrapper takes the
    // play state and ignores it, so that the two notes arrive as the arguments.
    c.method("sortByShit",
             [](PlayState&, const Ref<Note>& a, const Ref<Note>& b) { return PlayState::sortByShit(a, b); });
    c.method("sortByTime", [](PlayState&, const Dynamic& a, const Dynamic& b) { return PlayState::sortByTime(a, b); });
    c.fieldAt("skipArrowStartTween", part<&PlayState::countdown, &PlayCountdown::skipArrowStartTween>);
    c.method("generateStaticArrows", &PlayState::generateStaticArrows);
    c.method("openSubState", &PlayState::openSubState);
    c.method("closeSubState", &PlayState::closeSubState);
    c.method("onFocus", &PlayState::onFocus);
    c.method("onFocusLost", &PlayState::onFocusLost);
    c.method("resyncVocals", &PlayState::resyncVocals);
    // More than a report: with this set, the next openSubState stops the music and timers, and
    // closeSubState clears it again.
    c.fieldAt("paused", part<&PlayState::flow, &PlayFlow::paused>);
    c.fieldAt("canReset", part<&PlayState::flow, &PlayFlow::canReset>);
    // Until this is true neither key handler does anything, so receptors do not even react.
    c.fieldAt("startedCountdown", part<&PlayState::countdown, &PlayCountdown::startedCountdown>);
    c.fieldAt("canPause", part<&PlayState::flow, &PlayFlow::canPause>);
    c.fieldAt("limoSpeed", stagePart<&StageParts::limoSpeed>);
    c.method("update", &PlayState::update);
    c.method("openPauseMenu", &PlayState::openPauseMenu);
    c.method("openChartEditor", &PlayState::openChartEditor);
    c.fieldAt("isDead", part<&PlayState::flow, &PlayFlow::isDead>);
    // Left out, the argument is false. The miss code passes true when a single miss is meant to be
    // fatal.
    c.method("doDeathCheck", &PlayState::doDeathCheck, {false});
    c.method("checkEventNote", &PlayState::checkEventNote);
    c.method("getControl", [](PlayState& s, S key) { return s.hub().getControl(key); });
    c.method("triggerEventNote", &PlayState::triggerEventNote);
    c.method("moveCameraSection", &PlayState::moveCameraSection);
    // As long as this tween is active, notes do not lean the camera; a finished or missing one
    // does not hold it back.
    c.fieldAt("cameraTwn", part<&PlayState::cams, &PlayCameras::cameraTwn>);
    c.method("moveCamera", &PlayState::moveCamera);
    c.method("tweenCamIn", &PlayState::tweenCamIn);
    c.method("snapCamFollowToPos", &PlayState::snapCamFollowToPos);
    c.method("finishSong", &PlayState::finishSong, {false});
    c.fieldAt("transitioning", part<&PlayState::flow, &PlayFlow::transitioning>);
    c.method("endSong", &PlayState::endSong);
    c.field("achievementObj", &PlayState::achievementObj);
    c.method("startAchievement", &PlayState::startAchievement);
    c.method("achievementEnd", &PlayState::achievementEnd);
    // Empties the event list along with both kinds of notes, so events still waiting are dropped
    // too.
    c.method("KillNotes", &PlayState::KillNotes);
    // Misses and costly ghost taps raise this by 1 and recalculate the rating afterwards; a value
    // written by name shows only at the next recalculation.
    c.fieldAt("totalPlayed", part<&PlayState::score, &PlayScore::totalPlayed>);
    c.fieldAt("totalNotesHit", part<&PlayState::score, &PlayScore::totalNotesHit>);
    c.fieldAt("showCombo", part<&PlayState::popUps, &PlayPopUps::showCombo>);
    c.fieldAt("showComboNum", part<&PlayState::popUps, &PlayPopUps::showComboNum>);
    c.fieldAt("showRating", part<&PlayState::popUps, &PlayPopUps::showRating>);
    c.method("cachePopUpScore", &PlayState::cachePopUpScore);
    // The C++ method also needs the time of the hit. Callers by name pass only the note, so the
    // current song clock is filled in.
    c.method("popUpScore", [](PlayState& s, const Ref<Note>& n) { s.popUpScore(n, Conductor::songPosition); });
    // One flag per lane. A list shorter than the lanes is fine, as lanes beyond it count as free.
    // A true entry also makes keyShit poll for releases outside controller mode.
    c.fieldAt("strumsBlocked", part<&PlayState::keys, &PlayKeys::strumsBlocked>);
    // Takes a whole key event, not a lane, and drops it if its key belongs to no lane.
    c.method("onKeyPress", &PlayState::onKeyPress);
    c.method("sortHitNotes",
             [](PlayState&, const Ref<Note>& a, const Ref<Note>& b) { return PlayState::sortHitNotes(a, b); });
    c.method("onKeyRelease", &PlayState::onKeyRelease);
    c.method("getKeyFromEvent", &PlayState::getKeyFromEvent);
    c.method("keyShit", &PlayState::keyShit);
    c.method("parseKeys", &PlayState::parseKeys, {""});
    c.method("noteMiss", &PlayState::noteMiss);
    // Without an argument the press counts for lane 1.
    c.method("noteMissPress", &PlayState::noteMissPress, {1});
    c.method("opponentNoteHit", &PlayState::opponentNoteHit);
    // Like popUpScore, judged at the song clock. A key press handled in C++ is dated back by its
    // lag instead, so the same note hit by name can be rated a little differently.
    c.method("goodNoteHit", [](PlayState& s, const Ref<Note>& n) { s.goodNoteHit(n, Conductor::songPosition); });
    c.method("spawnNoteSplashOnNote", &PlayState::spawnNoteSplashOnNote);
    c.method("spawnNoteSplash", &PlayState::spawnNoteSplash, {Dynamic()});
    c.fieldAt("fastCarCanDrive", stagePart<&StageParts::fastCarCanDrive>);
    // This behaviour lives in the stage's class but is found under the play state, next to the
    // stage fields it goes with. The same holds for the train, lightning, henchmen and tank
    // methods below.
    c.method("resetFastCar", &LimoStage::resetFastCar);
    // Frozen during a pause whenever it exists, without the check for a finished timer that the
    // countdown's timer gets.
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
    // May be called without an argument, which then counts as 0.
    c.method("moveTank", &TankStage::moveTank, {0.0});
    c.method("destroy", &PlayState::destroy);
    c.field("lastStepHit", &PlayState::lastStepHit);
    c.method("stepHit", &PlayState::stepHit);
    c.fieldAt("lightningStrikeBeat", stagePart<&StageParts::lightningStrikeBeat>);
    c.fieldAt("lightningOffset", stagePart<&StageParts::lightningOffset>);
    c.field("lastBeatHit", &PlayState::lastBeatHit);
    c.method("beatHit", &PlayState::beatHit);
    c.method("sectionHit", &PlayState::sectionHit);
    // The two defaults belong to the last two parameters, so a caller can give just the hook's
    // name and its arguments, as the note code does.
    c.method("callOnLuas", &PlayState::callOnLuas, {true, Dynamic()});
    c.method("setOnLuas", &PlayState::setOnLuas);
    // The first argument picks the side, true for the opponent; the lane's index and the light's
    // time in seconds follow, and none of them has a default.
    c.method("StrumPlayAnim", &PlayState::StrumPlayAnim);
    c.fieldAt("ratingName", part<&PlayState::score, &PlayScore::ratingName>);
    c.fieldAt("ratingPercent", part<&PlayState::score, &PlayScore::ratingPercent>);
    c.fieldAt("ratingFC", part<&PlayState::score, &PlayScore::ratingFC>);
    // The default is false, while the miss code passes true. A caller by name who wants the same
    // as a miss has to say so.
    c.method("RecalculateRating", &PlayState::RecalculateRating, {false});
    c.method("checkForAchievement", &PlayState::checkForAchievement);
    c.fieldAt("curLight", stagePart<&StageParts::curLight>);
    c.fieldAt("curLightEvent", stagePart<&StageParts::curLightEvent>);
    // The entries from here to the constructor belong to the class, so they are reached without an
    // object and keep their values from one play state to the next.
    c.staticField("STRUM_X", &PlayState::STRUM_X);
    c.staticField("STRUM_X_MIDDLESCROLL", &PlayState::STRUM_X_MIDDLESCROLL);
    c.staticField("ratingStuff", &PlayState::ratingStuff);
    c.staticField("curStage", &PlayState::curStage);
    c.staticField("isPixelStage", &PlayState::isPixelStage);
    // The chart that the section lookups read. It can be null: the singing code and the presence
    // text then go on without a section or a song name.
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
    // Shared by the whole class, so it names at most one play state at a time.
    c.staticField("instance", &PlayState::instance);
    c.staticField("startOnTime", &PlayState::startOnTime);
    // Callable on the class itself, without a running play state.
    c.staticMethod("cancelMusicFadeTween", &PlayState::cancelMusicFadeTween);
    // By name: the first two arguments are the base's transitions.
    c.ctor<Dynamic, Dynamic>({Dynamic(), Dynamic()});
}
