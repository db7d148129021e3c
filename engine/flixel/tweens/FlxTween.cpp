/*
 * Gives tweens their clock, their life cycle and the static functions that build the ready-made
 * kinds. Each builder sets target and duration before start(), which resets the clock and joins a
 * manager if the tween is in none. The manager then calls step(), which waits out the delay, works
 * out scale, lets the subclass write through apply() and hands an ending run to finishRun().
 * Callbacks can stop or restart the tween midway, so its state is checked again after them.
 */
#include "flixel/tweens/FlxTween.h"

#include "core/Reflect.h"
#include "flixel/tweens/FlxTweenManager.h"
#include "flixel/tweens/misc/AngleTween.h"
#include "flixel/tweens/misc/ColorTween.h"
#include "flixel/tweens/misc/NumTween.h"
#include "flixel/tweens/misc/VarTween.h"

#include <algorithm>

namespace {
// Absorbs rounding in the summed clock: ten steps of 0.1 add up to 0.9999999999999999, and without
// this margin a run of duration 1 would need an eleventh step.
constexpr double kTimeEpsilon = 1e-9;

// Gives an empty list when the value holds no array, which cancelTweensOf() takes as no field
// filter.
std::vector<std::string> stringList(const Dynamic& d) {
    std::vector<std::string> out;
    if (auto* list = d.asArray())
        for (int i = 0; i < list->length(); ++i) out.push_back(list->getDyn(i).asString());
    return out;
}
}  // namespace

REFLECT_CLASS(FlxTween, Object, "flixel.tweens.FlxTween") {
    c.field("active", &FlxTween::active);
    c.field("duration", &FlxTween::duration);
    c.field("ease", &FlxTween::ease);
    c.field("onStart", &FlxTween::onStart);
    c.field("onUpdate", &FlxTween::onUpdate);
    c.field("onComplete", &FlxTween::onComplete);
    c.field("type", &FlxTween::type);
    c.field("finished", &FlxTween::finished);
    c.field("backward", &FlxTween::backward);
    c.field("executions", &FlxTween::executions);
    c.field("startDelay", &FlxTween::startDelay);
    c.field("loopDelay", &FlxTween::loopDelay);
    c.field("scale", &FlxTween::scale);
    c.computed("percent", &FlxTween::get_percent, &FlxTween::set_percent);
    c.method("start", [](FlxTween& t) { return Ref<FlxTween>(&t.start()); });
    c.method("cancel", &FlxTween::cancel);
    c.method("destroy", &FlxTween::destroy);

    c.staticGetter("PERSIST", [] { return FlxTween::PERSIST; });
    c.staticGetter("LOOPING", [] { return FlxTween::LOOPING; });
    c.staticGetter("PINGPONG", [] { return FlxTween::PINGPONG; });
    c.staticGetter("ONESHOT", [] { return FlxTween::ONESHOT; });
    c.staticGetter("BACKWARD", [] { return FlxTween::BACKWARD; });
    c.staticGetter("globalManager", [] { return FlxTween::globalManager(); });
    c.staticMethod("tween",
                   [](const Dynamic& object, const Dynamic& values, double duration, const Dynamic& options) {
                       return Ref<FlxTween>(FlxTween::tween(object, values, duration, TweenOptions::from(options)));
                   },
                   {1.0, nullptr});
    c.staticMethod(
        "num",
        [](double from, double to, double duration, const Dynamic& options, std::function<void(double)> fn) {
            return Ref<FlxTween>(FlxTween::num(from, to, duration, TweenOptions::from(options), std::move(fn)));
        },
        {1.0, nullptr, nullptr});
    c.staticMethod("color",
                   [](const Dynamic& sprite, double duration, FlxColor from, FlxColor to, const Dynamic& options) {
                       return Ref<FlxTween>(FlxTween::color(sprite, duration, from, to, TweenOptions::from(options)));
                   },
                   {1.0, 0, 0, nullptr});
    c.staticMethod("angle",
                   [](const Dynamic& sprite, double from, double to, double duration, const Dynamic& options) {
                       return Ref<FlxTween>(FlxTween::angle(sprite, from, to, duration, TweenOptions::from(options)));
                   },
                   {0, 0, 1.0, nullptr});
    c.staticMethod("cancelTweensOf",
                   [](const Dynamic& object, const Dynamic& paths) {
                       FlxTween::cancelTweensOf(object.asObject(), stringList(paths));
                   },
                   {nullptr});
}

// A type that is not a number leaves ONESHOT in place; a 0 passes through and the FlxTween
// constructor turns it into ONESHOT.
TweenOptions TweenOptions::from(const Dynamic& record) {
    TweenOptions o;
    if (!record.isObject()) return o;
    Dynamic type = record.get("type");
    if (type.isNumber()) o.type = type.asInt();
    o.ease = Conv<EaseFunction>::from(record.get("ease"));
    o.onStart = Conv<TweenCallback>::from(record.get("onStart"));
    o.onUpdate = Conv<TweenCallback>::from(record.get("onUpdate"));
    o.onComplete = Conv<TweenCallback>::from(record.get("onComplete"));
    o.startDelay = record.get("startDelay").asFloat();
    o.loopDelay = record.get("loopDelay").asFloat();
    return o;
}

// Built on the first call, so it does not depend on the order in which source files initialise
// their statics.
const Ref<FlxTweenManager>& FlxTween::globalManager() {
    static const Ref<FlxTweenManager> global = make<FlxTweenManager>();
    return global;
}

FlxTween::FlxTween(const TweenOptions& o, FlxTweenManager* home)
    : startDelay(std::max(0.0, o.startDelay)),
      loopDelay(std::max(0.0, o.loopDelay)),
      ease(o.ease),
      onStart(o.onStart),
      onUpdate(o.onUpdate),
      onComplete(o.onComplete),
      type(o.type == 0 ? ONESHOT : o.type),
      home_(home) {}

FlxTween::FlxTween(TweenOptions&& o, FlxTweenManager* home)
    : startDelay(std::max(0.0, o.startDelay)),
      loopDelay(std::max(0.0, o.loopDelay)),
      ease(std::move(o.ease)),
      onStart(std::move(o.onStart)),
      onUpdate(std::move(o.onUpdate)),
      onComplete(std::move(o.onComplete)),
      type(o.type == 0 ? ONESHOT : o.type),
      home_(home) {}

// Ignores ease and direction. With startDelay 0.5, duration 2 and the clock at 1.5 it gives 0.5;
// during the delay the negative result is clamped to 0.
double FlxTween::get_percent() const {
    if (finished) return 1;
    if (duration <= 0) return 0;
    return std::clamp((time_ - delay()) / duration, 0.0, 1.0);
}

// The delay is added back, so setting 0 also skips what is left of the wait: 0.25 with startDelay
// 0.5 and duration 2 puts the clock at 1.0.
void FlxTween::set_percent(double p) { time_ = delay() + std::clamp(p, 0.0, 1.0) * std::max(0.0, duration); }

FlxTween& FlxTween::start() {
    if (destroyed_) return *this;
    time_ = 0;
    executions = 0;
    running_ = false;
    finished = false;
    active = true;
    // Read from type afresh, because ping-pong runs flip it.
    backward = (type & BACKWARD) != 0;
    scale = backward ? 1 : 0;
    // A tween still in a manager, such as a finished PERSIST one, keeps its slot. home_ is a bare
    // pointer, so that manager must still exist here.
    if (!manager) (home_ ? home_ : globalManager().get())->add(Ref<FlxTween>(this));
    return *this;
}

void FlxTween::cancel() {
    active = false;
    // Removed without being destroyed, so callbacks and targets remain and start() can run it
    // again.
    if (manager) manager->remove(this);
}

void FlxTween::destroy() {
    // When the manager's remove() is the caller it has already cleared manager, so this does not
    // call back into it.
    cancel();
    if (destroyed_) return;
    destroyed_ = true;
    ease = {};
    onStart = nullptr;
    onUpdate = nullptr;
    onComplete = nullptr;
    releaseTargets();
}

bool FlxTween::isTweenOf(const Object*, std::string_view) const { return false; }

void FlxTween::step(double elapsed) {
    if (!active || finished || destroyed_) return;
    Ref<FlxTween> self(this);
    // waitOut() leaves the clock alone when it answers false, so the same elapsed is not counted
    // twice.
    time_ += elapsed;
    double wait = delay();
    if (time_ < wait) return;
    if (!running_) {
        // Stays set across reruns; only start() clears it.
        running_ = true;
        begin();
        if (onStart) {
            onStart(self);
            if (!active || !manager || finished) return;
        }
    }
    double span = time_ - wait;
    bool done = duration <= 0 || span >= duration - kTimeEpsilon;
    double t = done ? 1 : span / duration;
    scale = done ? 1 : (ease ? ease(t) : t);
    // The flip comes after the ease: with an ease of t * t at t = 0.5, a forward run gives 0.25
    // and a backward one 0.75.
    if (backward) scale = 1 - scale;
    apply();
    if (onUpdate) {
        onUpdate(self);
        if (!active || !manager) return;
    }
    if (done) finishRun(std::max(0.0, span - std::max(0.0, duration)));
}

void FlxTween::finishRun(double overshoot) {
    Ref<FlxTween> self(this);
    // Set before the callback because start() clears it: finding it false afterwards shows that
    // onComplete restarted the tween.
    finished = true;
    if (onComplete) onComplete(self);
    // The callback may have restarted, cancelled or destroyed the tween.
    if (!finished || !manager || destroyed_) return;
    // Tested before PERSIST, so a looping flag wins when both are set. Raising executions makes
    // delay() switch to loopDelay.
    if (type & (LOOPING | PINGPONG)) {
        ++executions;
        if (type & PINGPONG) backward = !backward;
        // Carries the excess time over: a run of duration 1 that ends at 1.1 restarts the clock at
        // 0.1, which counts towards loopDelay first. The cap keeps a very long frame from carrying
        // more than one duration.
        time_ = std::min(overshoot, std::max(0.0, duration));
        finished = false;
    } else if (type & PERSIST) {
        active = false;
    } else {
        // Also reached when type holds BACKWARD alone.
        manager->remove(this, true);
    }
}

Ref<VarTween> FlxTween::tween(const Dynamic& object, const Dynamic& values, double duration,
                              const TweenOptions& options) {
    auto t = make<VarTween>(options);
    t->setTargets(object, values);
    t->duration = duration;
    t->start();
    return t;
}

Ref<VarTween> FlxTween::tweenField(const Dynamic& object, std::string field, double to, double duration,
                                   TweenOptions&& options) {
    auto t = make<VarTween>(std::move(options));
    t->setTarget(object, std::move(field), to);
    t->duration = duration;
    t->start();
    return t;
}

// No manager is passed to the constructor, so start() joins the global one.
Ref<NumTween> FlxTween::num(double from, double to, double duration, const TweenOptions& options,
                            std::function<void(double)> fn) {
    auto t = make<NumTween>(options);
    t->tweenNum(from, to, std::move(fn));
    t->duration = duration;
    t->start();
    return t;
}

// Takes duration before the two end values, unlike num() and angle().
Ref<ColorTween> FlxTween::color(const Dynamic& sprite, double duration, FlxColor from, FlxColor to,
                                const TweenOptions& options) {
    auto t = make<ColorTween>(options);
    t->tweenColor(sprite, from, to);
    t->duration = duration;
    t->start();
    return t;
}

Ref<AngleTween> FlxTween::angle(const Dynamic& sprite, double fromAngle, double toAngle, double duration,
                                const TweenOptions& options) {
    auto t = make<AngleTween>(options);
    t->tweenAngle(sprite, fromAngle, toAngle);
    t->duration = duration;
    t->start();
    return t;
}

void FlxTween::cancelTweensOf(Object* object, const std::vector<std::string>& fieldPaths) {
    globalManager()->cancelTweensOf(object, fieldPaths);
}
