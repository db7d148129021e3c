// Camera and beat hooks: the camera target of a section or singer, audio
// resync on steps, and the step, beat and section hooks.
#include "PlayState.h"

#include "Conductor.h"
#include "PlayStateHelpers.h"

#include <cmath>

using playstate::music;

void PlayState::snapCamFollowToPos(double x, double y) {
    if (!camFollow || !camFollowPos) return;
    camFollow->set(x, y);
    camFollowPos->setPosition(x, y);
}

void PlayState::moveCameraSection() {
    if (SONG.isNull()) return;
    Dynamic section = SONG.get("notes").at(curSection);
    if (section.isNull()) return;
    moveCamera(!section.get("mustHitSection").asBool());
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

void PlayState::stepHit() {
    MusicBeatState::stepHit();
    Ref<FlxSound> m = music();
    if (m && !startingSong && !endingSong && !silentSong_ &&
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

