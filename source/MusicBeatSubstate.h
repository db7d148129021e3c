#pragma once
// Base of every overlay: the step and beat counters of MusicBeatState (no
// sections) and one hook, beatHit, called on a new step above 0 that is a
// multiple of 4. The step handling itself is fixed.
#include "flixel/FlxSubState.h"

class Controls;

class MusicBeatSubstate : public FlxSubState {
    REFLECT_CLASS_DECL(MusicBeatSubstate)
public:
    MusicBeatSubstate();

    double lastBeat = 0;
    double lastStep = 0;
    int curStep = 0;
    int curBeat = 0;
    double curDecStep = 0;
    double curDecBeat = 0;

    Ref<Controls> get_controls() const;

    void update(double elapsed) override;
    // Not a hook: calls beatHit when curStep is a multiple of 4.
    void stepHit();
    virtual void beatHit();

    void updateCurStep();
    void updateBeat();
};
