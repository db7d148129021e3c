#pragma once
// Base of every screen: the step, beat and section clock over Conductor, the
// hooks stepHit / beatHit / sectionHit, and the one way screens change.
//
// Each update derives the step from Conductor.songPosition minus the note
// offset through the tempo mark in force at the raw position. When the whole
// step changed, stepHit runs once (only for steps above 0, however many steps
// the frame skipped; the base stepHit calls beatHit on multiples of 4), then,
// while a chart is loaded, sectionHit once per section crossed forward; a step
// that went back recounts the section and calls sectionHit once only when the
// recount ends past the old section.
//
// switchState covers the screen with a leaving wipe and switches when it has
// covered it; the wipe reports completion once, so a reset builds exactly one
// new screen. create plays the entering wipe. The engine's flags cross over:
// skipNextTransIn skips the leaving wipe, skipNextTransOut the entering one;
// each serves one switch.
#include "flixel/addons/ui/FlxUIState.h"

class Controls;
class FlxCamera;

// The song's step at a music position (the note offset applied): the
// fractional step and its floor. Shared by the screen and overlay bases.
struct MusicStep {
    double decStep = 0;
    int step = 0;
};
MusicStep musicStepAt(double songPosition);

class MusicBeatState : public FlxUIState {
    REFLECT_CLASS_DECL(MusicBeatState)
public:
    explicit MusicBeatState(const Dynamic& transIn = Dynamic(), const Dynamic& transOut = Dynamic());

    int curSection = 0;
    int stepsToDo = 0;
    int curStep = 0;
    int curBeat = 0;
    double curDecStep = 0;
    double curDecBeat = 0;

    Ref<Controls> get_controls() const;

    static Ref<FlxCamera> camBeat;

    void create() override;
    void update(double elapsed) override;

    virtual void stepHit();
    virtual void beatHit();
    virtual void sectionHit();

    void updateCurStep();
    void updateBeat();
    double getBeatsOnSection();
    // Section bookkeeping run by update; public only so scripts reach it.
    void updateSection();
    void rollbackSection();

    static void switchState(const Ref<FlxState>& nextState);
    static void resetState();
    static Ref<MusicBeatState> getState();
};
