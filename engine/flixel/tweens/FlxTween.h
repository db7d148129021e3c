#pragma once
// Tweens: a value moved from a start to an end over a duration, stepped once
// per frame by a manager (FlxTween::globalManager() by default, stepped after
// the state's update and cleared, without callbacks, at a state switch).
//
// Step rules:
//  - The clock runs only while `active`. startDelay (before the first run) and
//    loopDelay (before each rerun) pass first; then the tween begins: the
//    subclass captures its start values and onStart runs (once per start()).
//  - Linear progress t = (time - delay) / duration; `scale` = ease(t) (no ease:
//    linear), turned to 1 - scale while running backward. A run ends on the
//    first step at which the time reaches the duration (within 1e-9 s); that
//    step lands exactly on the end (scale 1, or 0 backward) whatever the ease
//    gives. A duration of 0 or less ends on its first step.
//  - Each step writes the values, then runs onUpdate; an ending step then
//    runs onComplete (once per run) and applies the type rule (FlxTweenType).
//  - cancel() stops the tween and takes it out of its manager: no further
//    callbacks. Callbacks may cancel, start or create tweens safely.
#include "core/Object.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/FlxTweenType.h"
#include "flixel/util/FlxColor.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class FlxTween;
class FlxTweenManager;
class VarTween;
class NumTween;
class ColorTween;
class AngleTween;

using TweenCallback = std::function<void(Ref<FlxTween>)>;

struct TweenOptions {
    int type = FlxTweenType::ONESHOT;
    EaseFunction ease;
    TweenCallback onStart;
    TweenCallback onUpdate;
    TweenCallback onComplete;
    double startDelay = 0;
    double loopDelay = 0;
    // Reads a record {type, ease, onStart, onUpdate, onComplete, startDelay,
    // loopDelay}; absent or null members keep the defaults.
    static TweenOptions from(const Dynamic& record);
};

class FlxTween : public Object {
    REFLECT_CLASS_DECL(FlxTween)
public:
    static constexpr int PERSIST = FlxTweenType::PERSIST;
    static constexpr int LOOPING = FlxTweenType::LOOPING;
    static constexpr int PINGPONG = FlxTweenType::PINGPONG;
    static constexpr int ONESHOT = FlxTweenType::ONESHOT;
    static constexpr int BACKWARD = FlxTweenType::BACKWARD;

    // Moves the named numeric members of `object` to the values of the record
    // `values` ({x: 10, "scale.x": 2}: dotted names walk into members). Writes
    // are by-name property writes, so setters run. A name that reads no number,
    // or a value that is not one, is left out with a trace line.
    static Ref<VarTween> tween(const Dynamic& object, const Dynamic& values, double duration = 1,
                               const TweenOptions& options = {});
    // The same as tween(object, {field: to}, duration, options) for one plain
    // name, without building the record.
    static Ref<VarTween> tweenField(const Dynamic& object, std::string field, double to, double duration,
                                    TweenOptions&& options);
    // Calls `fn` with a number moving from `from` to `to`.
    static Ref<NumTween> num(double from, double to, double duration = 1, const TweenOptions& options = {},
                             std::function<void(double)> fn = {});
    // Moves a sprite's colour (and its alpha, from the colour's alpha byte).
    // A target that is not a sprite runs and completes without effect.
    static Ref<ColorTween> color(const Dynamic& sprite, double duration, FlxColor from, FlxColor to,
                                 const TweenOptions& options = {});
    // Moves a sprite's `angle` from one value to another.
    static Ref<AngleTween> angle(const Dynamic& sprite, double fromAngle, double toAngle, double duration = 1,
                                 const TweenOptions& options = {});
    // Cancels the global manager's tweens of `object` (only those touching one
    // of `fieldPaths` when given).
    static void cancelTweensOf(Object* object, const std::vector<std::string>& fieldPaths = {});
    static const Ref<FlxTweenManager>& globalManager();

    explicit FlxTween(const TweenOptions& options, FlxTweenManager* manager = nullptr);
    explicit FlxTween(TweenOptions&& options, FlxTweenManager* manager = nullptr);

    // What the manager reads of a waiting tween each step comes first, so it
    // lies in the object's first cache line.
    bool active = false;
    bool finished = false;

private:
    bool running_ = false;
    bool destroyed_ = false;

public:
    // Completed runs of a looping or ping-pong tween.
    int executions = 0;
    // The manager that steps this tween (null when not in one).
    FlxTweenManager* manager = nullptr;

private:
    double time_ = 0;

public:
    double startDelay = 0;
    double loopDelay = 0;
    // The tween's slot in that manager's list (the manager keeps it).
    size_t managerSlot = 0;
    double duration = 0;
    EaseFunction ease;
    TweenCallback onStart;
    TweenCallback onUpdate;
    TweenCallback onComplete;
    int type = ONESHOT;
    bool backward = false;
    // The eased progress of the current step.
    double scale = 0;

    // Linear progress 0..1 of the current run; setting it moves the clock.
    double get_percent() const;
    void set_percent(double p);

    // (Re)starts from the beginning; adds the tween to its manager.
    FlxTween& start();
    void cancel();
    // Cancels and drops callbacks and targets. Safe to call twice.
    virtual void destroy();
    bool destroyed() const { return destroyed_; }

    // Advances the clock (the manager calls it).
    void step(double elapsed);
    // step() for a tween still inside its delay: counts the time the same way
    // and answers true; false (nothing done) when step() has more to do.
    bool waitOut(double elapsed) {
        if (finished || destroyed_) return false;
        double next = time_ + elapsed;
        if (!(next < delay())) return false;
        time_ = next;
        return true;
    }
    // True when this tween moves `object` (and, when `field` is not empty,
    // that member path of it).
    virtual bool isTweenOf(const Object* object, std::string_view field) const;

protected:
    // Captures start values (when the delay has passed).
    virtual void begin() {}
    // Writes the values for `scale`.
    virtual void apply() {}
    virtual void releaseTargets() {}

private:
    double delay() const { return executions > 0 ? loopDelay : startDelay; }
    void finishRun(double overshoot);

    FlxTweenManager* home_ = nullptr;
};
