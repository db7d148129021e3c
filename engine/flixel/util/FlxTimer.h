#pragma once
// A timer on a manager (FlxTimer::globalManager() by default, stepped after
// the tweens each frame and cleared, without callbacks, at a state switch).
//
// Rules:
//  - start(time, onComplete, loops) takes the absolute values of time and
//    loops; loops 0 repeats until cancelled. Starting a running timer restarts it.
//  - The clock runs while `active`. A loop completes on the first step at
//    which the time since the last loop reaches `time` (within 1e-9 s). One
//    step may complete several loops (a long frame, a short period); the
//    handler then runs once for that step, after the counts moved by all of
//    them. A period of 0 completes one loop per step.
//  - loopsLeft = loops - elapsedLoops: 0 on the last loop, negative for a
//    timer started with loops 0.
//  - After the last loop the timer is finished and leaves its manager before
//    its handler runs, so the handler may start or reset it again.
//  - cancel() stops it, counts as finished, and its handler does not run.
//    destroy() cancels and drops the handler.
#include "core/Object.h"

#include <functional>

class FlxTimer;
class FlxTimerManager;

using TimerCallback = std::function<void(Ref<FlxTimer>)>;

class FlxTimer : public Object {
    REFLECT_CLASS_DECL(FlxTimer)
public:
    static const Ref<FlxTimerManager>& globalManager();

    explicit FlxTimer(FlxTimerManager* manager = nullptr) : home_(manager) {}

    double time = 0;
    int loops = 0;
    bool active = false;
    bool finished = false;
    TimerCallback onComplete;
    FlxTimerManager* manager = nullptr;

    FlxTimer& start(double time = 1, TimerCallback onComplete = {}, int loops = 1);
    // Restarts with the same handler and loops; a negative time keeps the period.
    FlxTimer& reset(double newTime = -1);
    void cancel();
    void destroy();

    int loopsLeft() const { return loops - loopsDone_; }
    int elapsedLoops() const { return loopsDone_; }
    double elapsedTime() const { return counter_; }
    double timeLeft() const { return time - counter_; }
    // 0..1 through the current loop.
    double progress() const { return time > 0 ? counter_ / time : 0; }

    // Advances the clock; returns true when at least one loop completed.
    bool step(double elapsed);

private:
    FlxTimerManager* home_ = nullptr;
    double counter_ = 0;
    int loopsDone_ = 0;
};
