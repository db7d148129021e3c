/*
 * Keeps an overlay's step and beat counters in time with the song. Each update reads the step from
 * Conductor's position through musicStepAt, derives the beat from it, and calls beatHit itself
 * when the new step qualifies; it does not go through stepHit.
 */
#include "MusicBeatSubstate.h"

#include "MusicBeatState.h"

#include "ClientPrefs.h"
#include "Conductor.h"
#include "Controls.h"
#include "PlayerSettings.h"

#include "core/Reflect.h"

#include <cmath>

MusicBeatSubstate::MusicBeatSubstate() = default;

Ref<Controls> MusicBeatSubstate::get_controls() const {
    return PlayerSettings::player1 ? PlayerSettings::player1->controls : Ref<Controls>();
}

// updateBeat reads what updateCurStep has just stored, so the two keep this order. The base update
// comes last, so whatever it runs sees this frame's counters.
void MusicBeatSubstate::update(double elapsed) {
    int oldStep = curStep;
    updateCurStep();
    updateBeat();
    if (oldStep != curStep && curStep > 0 && curStep % 4 == 0) beatHit();
    FlxSubState::update(elapsed);
}

void MusicBeatSubstate::stepHit() {
    if (curStep % 4 == 0) beatHit();
}

void MusicBeatSubstate::beatHit() {}

void MusicBeatSubstate::updateCurStep() {
    MusicStep s = musicStepAt(Conductor::songPosition);
    curDecStep = s.decStep;
    curStep = s.step;
}

void MusicBeatSubstate::updateBeat() {
    // Floors rather than dividing integers: step -1 gives beat -1, where -1 / 4 would give 0.
    curBeat = toInt(std::floor(curStep / 4.0));
    curDecBeat = curDecStep / 4;
}

REFLECT_CLASS(MusicBeatSubstate, FlxSubState, "MusicBeatSubstate") {
    c.field("lastBeat", &MusicBeatSubstate::lastBeat);
    c.field("lastStep", &MusicBeatSubstate::lastStep);
    c.field("curStep", &MusicBeatSubstate::curStep);
    c.field("curBeat", &MusicBeatSubstate::curBeat);
    c.field("curDecStep", &MusicBeatSubstate::curDecStep);
    c.field("curDecBeat", &MusicBeatSubstate::curDecBeat);
    c.getter("controls", &MusicBeatSubstate::get_controls);
    c.method("stepHit", &MusicBeatSubstate::stepHit);
    c.method("beatHit", &MusicBeatSubstate::beatHit);
    c.method("updateCurStep", &MusicBeatSubstate::updateCurStep);
    c.method("updateBeat", &MusicBeatSubstate::updateBeat);
    c.method("get_controls", &MusicBeatSubstate::get_controls);
}
