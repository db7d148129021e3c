/*
 * Blinks objects with a repeating timer and keeps a table of the running flickers, one per object.
 * flicker creates the entry and starts the timer, tick toggles visibility on each firing, and the
 * entry goes away on the last tick or on stop.
 */
#include "flixel/effects/FlxFlicker.h"

#include "core/Reflect.h"
#include "flixel/FlxBasic.h"
#include "flixel/util/FlxTimer.h"

#include <cmath>
#include <unordered_map>

namespace {
// The raw pointer keys stay valid because each stored flicker holds a reference to its object.
std::unordered_map<const FlxBasic*, Ref<FlxFlicker>>& running() {
    static std::unordered_map<const FlxBasic*, Ref<FlxFlicker>> m;
    return m;
}
}  // namespace

Ref<FlxFlicker> FlxFlicker::flicker(const Ref<FlxBasic>& object, double duration, double interval, bool endVisibility,
                                    bool forceRestart, Callback completionCallback, Callback progressCallback) {
    if (!object) return nullptr;
    auto it = running().find(object.get());
    if (it != running().end()) {
        if (!forceRestart) return it->second;
        // stop erases the table entry, so `it` must not be used after this call.
        it->second->stop();
    }
    auto f = make<FlxFlicker>();
    f->object = object;
    f->duration = duration;
    f->interval = interval > 0 ? interval : 0.04;
    f->endVisibility = endVisibility;
    f->completionCallback = std::move(completionCallback);
    f->progressCallback = std::move(progressCallback);
    // 1 second at 0.04 gives 25 ticks. The minimum of 1 matters for very short durations, which
    // would round to 0, and 0 means endless.
    int loops = duration > 0 ? std::max(1, static_cast<int>(std::lround(duration / f->interval))) : 0;
    f->timer = make<FlxTimer>();
    // A plain pointer, since a counted one would form a cycle through the timer; the table entry
    // keeps the flicker alive.
    FlxFlicker* self = f.get();
    f->timer->start(
        f->interval, [self](Ref<FlxTimer> t) { self->tick(t); }, loops);
    running()[object.get()] = f;
    return f;
}

bool FlxFlicker::isFlickering(const Ref<FlxBasic>& object) { return object && running().count(object.get()) != 0; }

void FlxFlicker::stopFlickering(const Ref<FlxBasic>& object) {
    if (!object) return;
    auto it = running().find(object.get());
    if (it != running().end()) it->second->stop();
}

void FlxFlicker::stop() {
    if (timer) timer->cancel();
    // Stopping early shows the object whatever endVisibility says, and runs no completion
    // callback.
    if (object) object->set_visible(true);
    // Erasing the entry may drop the last other reference to this flicker.
    Ref<FlxFlicker> keep(this);
    if (object) running().erase(object.get());
}

void FlxFlicker::tick(const Ref<FlxTimer>& t) {
    Ref<FlxFlicker> keep(this);
    if (!object) return;
    object->set_visible(!object->visible);
    if (progressCallback) progressCallback(keep);
    if (t->loops > 0 && t->loopsLeft() <= 0) {
        object->set_visible(endVisibility);
        // Erased before the callback, so the callback can start a new flicker on the same object.
        running().erase(object.get());
        if (completionCallback) completionCallback(keep);
    }
}

REFLECT_CLASS(FlxFlicker, Object, "flixel.effects.FlxFlicker") {
    c.field("object", &FlxFlicker::object);
    c.field("endVisibility", &FlxFlicker::endVisibility);
    c.field("duration", &FlxFlicker::duration);
    c.field("interval", &FlxFlicker::interval);
    c.staticMethod(
        "flicker",
        [](const Ref<FlxBasic>& o, double d, double i, bool e, bool f) { return FlxFlicker::flicker(o, d, i, e, f); },
        {1.0, 0.04, true, true});
    c.staticMethod("isFlickering", &FlxFlicker::isFlickering);
    c.staticMethod("stopFlickering", &FlxFlicker::stopFlickering);
    c.method("stop", &FlxFlicker::stop);
}
