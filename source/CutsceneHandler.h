#pragma once
// A timed cutscene on the play state: callbacks due at times (seconds from the
// cutscene's start), an optional music track faded in at the start, sprites
// that belong to the cutscene, and a length after which it ends.
//
// Rules:
//  - Made, it schedules its start event at time 0 (music "music", not looped,
//    faded from 0 to 1 over 1 s; then onStart) and adds itself to the running
//    play state, so the caller sets endTime, music and the callbacks after.
//  - timer(t, cb) keeps timedEvents sorted by time, stably: rows of equal
//    time stay in the order added, so the start event runs first at 0.
//  - The first update only arms it (and so does every update while the play
//    state is not the current state); later updates add the frame time.
//  - The frame that reaches endTime runs finishCallback, then finishCallback2,
//    then every row due by then in time order, and only then kills, removes
//    (leaving the slot empty) and destroys the pushed sprites in push order,
//    and itself. Rows after endTime never run.
//  - No input, no drawing.
#include "flixel/FlxBasic.h"
#include "flixel/FlxSprite.h"

#include <functional>
#include <string>

class CutsceneHandler : public FlxBasic {
    REFLECT_CLASS_DECL(CutsceneHandler)
public:
    CutsceneHandler();

    DynArray timedEvents = newDynArray();  // rows [time, callback]
    std::function<void()> finishCallback;
    std::function<void()> finishCallback2;
    std::function<void()> onStart;
    double endTime = 0;
    Array<Ref<FlxSprite>> objects = newArray<Ref<FlxSprite>>();
    Dynamic music;  // String or null
    double cutsceneTime = 0;
    bool firstFrame = false;

    void update(double elapsed) override;
    // Drops the rows and callbacks (they hold the play state).
    void destroy() override;
    void push(const Ref<FlxSprite>& spr);
    void timer(double time, const Dynamic& callback);
    void timer(double time, std::function<void()> callback);
    static int sortByTime(const Dynamic& a, const Dynamic& b);

private:
    void startEvent();
    void end();
    bool ended_ = false;
};
