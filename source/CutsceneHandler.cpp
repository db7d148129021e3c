/*
 * Plays a cutscene from a list of rows sorted by time, which update consumes from the front as
 * cutsceneTime grows. Both timer overloads feed that list, and the start event is an ordinary row
 * in it. When the end time is reached, update runs the finish callbacks and the due rows, then
 * hands over to end for the teardown.
 */
#include "CutsceneHandler.h"

#include "Paths.h"
#include "PlayState.h"

#include "core/Function.h"
#include "core/Reflect.h"
#include "flixel/FlxG.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"

CutsceneHandler::CutsceneHandler() {
    timer(0, [this] { startEvent(); });
    if (PlayState::instance) PlayState::instance->add(Ref<FlxBasic>(this));
}

void CutsceneHandler::startEvent() {
    if (music.isString() && FlxG::sound) {
        // Started at volume 0 so that the fade begins from silence.
        FlxG::sound->playMusic(Dynamic(Paths::music(music.str())), 0, false);
        if (Ref<FlxSound> m = SoundFrontEnd::currentMusic()) m->fadeIn(1, 0, 1);
    }
    if (onStart) onStart();
}

void CutsceneHandler::push(const Ref<FlxSprite>& spr) { objects->push(spr); }

void CutsceneHandler::timer(double time, const Dynamic& callback) {
    timedEvents->push(Dynamic(newDynArray({Dynamic(time), callback})));
    // Sorting on each insertion lets update look at row 0 alone.
    timedEvents->sort(&CutsceneHandler::sortByTime);
}

void CutsceneHandler::timer(double time, std::function<void()> callback) {
    // Wrapped so that native and script callbacks are called the same way. An empty callback gives
    // a row that does nothing.
    auto fn = make<Function>([callback = std::move(callback)](const Args&) -> Dynamic {
        if (callback) callback();
        return Dynamic();
    });
    timer(time, Dynamic(fn));
}

// Compares instead of subtracting: a difference such as 0.3 cut to an int would make two different
// times look equal.
int CutsceneHandler::sortByTime(const Dynamic& a, const Dynamic& b) {
    double ta = a.at(0).asFloat(), tb = b.at(0).asFloat();
    if (ta < tb) return -1;
    if (ta > tb) return 1;
    return 0;
}

void CutsceneHandler::update(double elapsed) {
    FlxBasic::update(elapsed);
    if (ended_) return;
    Ref<CutsceneHandler> keep(this);  // the end takes it out of the state
    if (FlxG::state.get() != PlayState::instance.get() || !firstFrame) {
        firstFrame = true;
        return;
    }
    cutsceneTime += elapsed;
    bool ending = cutsceneTime >= endTime;
    if (ending) {
        // Set before the callbacks run, so a nested update returns early.
        ended_ = true;
        if (finishCallback) finishCallback();
        if (finishCallback2) finishCallback2();
    }
    // One frame can run several rows: going from 1.98 to 2.03 runs those at 2.0 and 2.02. A row
    // without a function is just dropped.
    while (timedEvents->length() > 0 && timedEvents->at(0).at(0).asFloat() <= cutsceneTime) {
        Dynamic cb = timedEvents->at(0).at(1);
        if (cb.isFunction()) cb.call(Args{});
        // The callback may have emptied the list, for instance through destroy, so the length is
        // checked again.
        if (timedEvents->length() > 0) timedEvents->splice(0, 1);
    }
    if (ending) end();
}

// The sprites go only after the last frame's callbacks, which may still use them.
void CutsceneHandler::end() {
    Ref<PlayState> state = PlayState::instance;
    for (const Ref<FlxSprite>& spr : objects->items) {
        if (!spr) continue;
        spr->kill();
        if (state) state->remove(spr);
        spr->destroy();
    }
    kill();
    destroy();
    if (state) state->remove(Ref<FlxBasic>(this));
}

void CutsceneHandler::destroy() {
    ended_ = true;
    timedEvents->clear();
    finishCallback = nullptr;
    finishCallback2 = nullptr;
    onStart = nullptr;
    FlxBasic::destroy();
}

REFLECT_CLASS(CutsceneHandler, FlxBasic, "CutsceneHandler") {
    c.field("timedEvents", &CutsceneHandler::timedEvents);
    c.field("finishCallback", &CutsceneHandler::finishCallback);
    c.field("finishCallback2", &CutsceneHandler::finishCallback2);
    c.field("onStart", &CutsceneHandler::onStart);
    c.field("endTime", &CutsceneHandler::endTime);
    c.field("objects", &CutsceneHandler::objects);
    c.field("music", &CutsceneHandler::music);
    c.field("cutsceneTime", &CutsceneHandler::cutsceneTime);
    c.field("firstFrame", &CutsceneHandler::firstFrame);
    c.method("update", &CutsceneHandler::update);
    c.method("push", &CutsceneHandler::push);
    // timer is overloaded, so a lambda picks the Dynamic version.
    c.method("timer", [](CutsceneHandler& h, double time, const Dynamic& cb) { h.timer(time, cb); });
    c.staticMethod("sortByTime", [](const Dynamic& a, const Dynamic& b) { return CutsceneHandler::sortByTime(a, b); });
    c.ctor<>();
}
