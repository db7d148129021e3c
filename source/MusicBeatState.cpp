/*
 * Derives step, beat and section counters from the song position and runs the faded switch between
 * screens. Each update recomputes the step, then the beat from it, and when the step has changed
 * it calls stepHit and moves the section counters forward or rebuilds them. switchState opens a
 * fade and leaves the real switch to the fade's finish callback, unless the fade is to be skipped.
 */
#include "MusicBeatState.h"

#include "ClientPrefs.h"
#include "Conductor.h"
#include "Controls.h"
#include "CustomFadeTransition.h"
#include "PlaySession.h"
#include "PlayerSettings.h"

#include "core/Reflect.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/util/FlxSave.h"

#include <cmath>
#include <limits>

Ref<FlxCamera> MusicBeatState::camBeat;

MusicBeatState::MusicBeatState(const Dynamic& transIn, const Dynamic& transOut) : FlxUIState(transIn, transOut) {}

// Null until player1 exists, so callers have to check the result.
Ref<Controls> MusicBeatState::get_controls() const {
    return PlayerSettings::player1 ? PlayerSettings::player1->controls : Ref<Controls>();
}

void MusicBeatState::create() {
    // Read before the base create runs, so the choice does not depend on what that does to the
    // flag. The flag is cleared below and thus skips one fade only.
    bool skip = FlxTransitionableState::skipNextTransOut;
    camBeat = FlxG::camera;
    FlxUIState::create();
    if (!skip) openSubState(make<CustomFadeTransition>(0.7, true));
    FlxTransitionableState::skipNextTransOut = false;
}

void MusicBeatState::update(double elapsed) {
    int oldStep = curStep;
    updateCurStep();
    // Must follow updateCurStep, whose curStep and curDecStep it divides.
    updateBeat();
    if (oldStep != curStep) {
        // Runs at most once per update, however many steps have passed, and not at step 0 or
        // during negative steps.
        if (curStep > 0) stepHit();
        if (!PlaySession::SONG.isNull()) {
            if (oldStep < curStep) updateSection();
            else rollbackSection();
        }
    }
    if (FlxG::save && FlxG::save->data.isObject()) FlxG::save->data.set("fullscreen", FlxG::fullscreen);
    FlxUIState::update(elapsed);
}

MusicStep musicStepAt(double songPosition) {
    Ref<BpmChangeMark> mark = Conductor::getBPMFromSeconds(songPosition);
    double x = 0;
    // Steps elapsed since the last tempo change. With a mark at 6000, step 40 and a step length of
    // 125, position 6300 and no note offset give 2.4, so decStep is 42.4 and step is 42. A step
    // length of zero or less stays on the mark's own step.
    if (mark->stepCrochet > 0) x = (songPosition - ClientPrefs::noteOffset - mark->songTime) / mark->stepCrochet;
    if (!std::isfinite(x)) x = 0;
    return {mark->stepTime + x, toInt(mark->stepTime + std::floor(x))};
}

void MusicBeatState::updateCurStep() {
    MusicStep s = musicStepAt(Conductor::songPosition);
    curDecStep = s.decStep;
    curStep = s.step;
}

void MusicBeatState::updateBeat() {
    // floor rather than integer division: step 7 is beat 1, and step -1 is beat -1, where
    // truncation would give 0.
    curBeat = toInt(std::floor(curStep / 4.0));
    curDecBeat = curDecStep / 4;
}

double MusicBeatState::getBeatsOnSection() {
    if (PlaySession::SONG.isNull()) return 4;
    return Conductor::getSectionBeats(PlaySession::SONG, curSection);
}

// stepsToDo is the step at which the current section ends. With 4-beat sections and an end of 16,
// a jump to step 33 walks through 32 to 48, advances two sections and calls sectionHit twice.
void MusicBeatState::updateSection() {
    if (stepsToDo < 1) stepsToDo = roundToInt(getBeatsOnSection() * 4);
    // Step counts saturate at the Int limit; the walk stops there. A section
    // of no steps ends where it begins, as in the tempo map (the sections past
    // the chart's end count 4 beats, so the walk always ends).
    while (curStep >= stepsToDo && stepsToDo < std::numeric_limits<int>::max()) {
        // Advanced first, because getBeatsOnSection reads curSection to measure the section being
        // entered.
        curSection += 1;
        stepsToDo = toInt(double(stepsToDo) + roundToInt(getBeatsOnSection() * 4));
        sectionHit();
    }
}

// Recounts from the first section, since section lengths may differ. With 4-beat sections, going
// back to step 20 passes the end at 16 and stops at 32, leaving curSection 1 and stepsToDo 32.
// Negative steps leave the counters untouched.
void MusicBeatState::rollbackSection() {
    if (curStep < 0) return;
    int lastSection = curSection;
    curSection = 0;
    stepsToDo = 0;
    Dynamic notes = PlaySession::SONG.get("notes");
    int count = notes.length();
    // Each section counts its own beats (a null one 4, a section of no steps
    // none), as the forward walk and the tempo map count them.
    for (int i = 0; i < count; ++i) {
        stepsToDo = toInt(double(stepsToDo) + roundToInt(Conductor::getSectionBeats(PlaySession::SONG, i) * 4));
        if (stepsToDo > curStep) break;
        curSection += 1;
    }
    if (curSection > lastSection) sectionHit();
}

void MusicBeatState::stepHit() {
    // Steps 4 and 8 reach beatHit, step 9 does not.
    if (curStep % 4 == 0) beatHit();
}

void MusicBeatState::beatHit() {}

void MusicBeatState::sectionHit() {}

// Fades out first when a MusicBeatState is running and skipNextTransIn is unset; otherwise it
// switches at once and clears that flag.
void MusicBeatState::switchState(const Ref<FlxState>& nextState) {
    Ref<MusicBeatState> current = getState();
    if (!FlxTransitionableState::skipNextTransIn && current) {
        current->openSubState(make<CustomFadeTransition>(0.6, false));
        Ref<FlxState> target = nextState;
        FlxState* currentRaw = current.get();
        // The callback owns a reference to the target, keeping it alive through the fade. The
        // current screen is held as a bare pointer, used only for comparison.
        CustomFadeTransition::finishCallback = [target, currentRaw]() {
            if (target.get() == currentRaw) FlxG::resetState();
            else FlxG::switchState(target);
        };
        return;
    }
    FlxTransitionableState::skipNextTransIn = false;
    // Switching to the running screen rebuilds it (never destroys and re-creates one object).
    if (current && nextState.get() == current.get()) FlxG::resetState();
    else FlxG::switchState(nextState);
}

// Passing the running state makes switchState take its resetState branch, with the usual fade.
void MusicBeatState::resetState() { switchState(FlxG::state); }

// Null when the running state is of another kind; switchState then goes ahead without a fade.
Ref<MusicBeatState> MusicBeatState::getState() {
    return Ref<MusicBeatState>(dynamic_cast<MusicBeatState*>(FlxG::state.get()));
}

REFLECT_CLASS(MusicBeatState, FlxUIState, "MusicBeatState") {
    c.field("curSection", &MusicBeatState::curSection);
    c.field("stepsToDo", &MusicBeatState::stepsToDo);
    c.field("curStep", &MusicBeatState::curStep);
    c.field("curBeat", &MusicBeatState::curBeat);
    c.field("curDecStep", &MusicBeatState::curDecStep);
    c.field("curDecBeat", &MusicBeatState::curDecBeat);
    c.getter("controls", &MusicBeatState::get_controls);
    c.staticField("camBeat", &MusicBeatState::camBeat);
    c.method("stepHit", &MusicBeatState::stepHit);
    c.method("beatHit", &MusicBeatState::beatHit);
    c.method("sectionHit", &MusicBeatState::sectionHit);
    c.method("updateCurStep", &MusicBeatState::updateCurStep);
    c.method("updateBeat", &MusicBeatState::updateBeat);
    c.method("getBeatsOnSection", &MusicBeatState::getBeatsOnSection);
    c.method("updateSection", &MusicBeatState::updateSection);
    c.method("rollbackSection", &MusicBeatState::rollbackSection);
    c.method("get_controls", &MusicBeatState::get_controls);
    c.staticMethod("switchState", &MusicBeatState::switchState);
    c.staticMethod("resetState", &MusicBeatState::resetState);
    c.staticMethod("getState", &MusicBeatState::getState);
}
