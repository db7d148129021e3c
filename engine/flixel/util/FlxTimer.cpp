/*
 * Counts time towards a timer's end, over one or more loops. start resets the counters and joins a
 * manager, step advances the count, and cancel leaves the manager. step only reports that loops
 * were completed; it does not call onComplete itself.
 */
#include "flixel/util/FlxTimer.h"

#include "core/Reflect.h"
#include "flixel/util/FlxTimerManager.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {
constexpr double kTimeEpsilon = 1e-9;
}

REFLECT_CLASS(FlxTimer, Object, "flixel.util.FlxTimer") {
    c.field("time", &FlxTimer::time);
    c.field("loops", &FlxTimer::loops);
    c.field("active", &FlxTimer::active);
    c.field("finished", &FlxTimer::finished);
    c.field("onComplete", &FlxTimer::onComplete);
    c.getter("loopsLeft", &FlxTimer::loopsLeft);
    c.getter("elapsedLoops", &FlxTimer::elapsedLoops);
    c.getter("elapsedTime", &FlxTimer::elapsedTime);
    c.getter("timeLeft", &FlxTimer::timeLeft);
    c.getter("progress", &FlxTimer::progress);
    c.method(
        "start",
        [](FlxTimer& t, double time, TimerCallback cb, int loops) { return Ref<FlxTimer>(&t.start(time, cb, loops)); },
        {1.0, nullptr, 1});
    c.method("reset", [](FlxTimer& t, double time) { return Ref<FlxTimer>(&t.reset(time)); }, {-1.0});
    c.method("cancel", &FlxTimer::cancel);
    c.method("destroy", &FlxTimer::destroy);
    c.staticGetter("globalManager", [] { return FlxTimer::globalManager(); });
    c.factory([](const Args& a) { return make<FlxTimer>(a[0].as<FlxTimerManager>()); });
}

const Ref<FlxTimerManager>& FlxTimer::globalManager() {
    // Created on first use, so it does not depend on the order in which static objects are set up.
    static const Ref<FlxTimerManager> global = make<FlxTimerManager>();
    return global;
}

FlxTimer& FlxTimer::start(double t, TimerCallback cb, int n) {
    time = std::isfinite(t) ? std::fabs(t) : 0;
    // The absolute value of the smallest int does not fit in an int, so it is replaced by the
    // largest.
    loops = n == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : std::abs(n);
    onComplete = std::move(cb);
    counter_ = 0;
    loopsDone_ = 0;
    active = true;
    finished = false;
    // A timer already in a manager is restarted in place and not added twice.
    if (!manager) (home_ ? home_ : globalManager().get())->add(Ref<FlxTimer>(this));
    return *this;
}

FlxTimer& FlxTimer::reset(double newTime) {
    if (newTime < 0) newTime = time;
    TimerCallback cb = onComplete;
    return start(newTime, std::move(cb), loops);
}

void FlxTimer::cancel() {
    finished = true;
    active = false;
    if (manager) manager->remove(this);
}

void FlxTimer::destroy() {
    cancel();
    onComplete = nullptr;
}

bool FlxTimer::step(double elapsed) {
    if (!active || finished) return false;
    counter_ += elapsed;
    long long done = 0;
    if (time <= 0) {
        done = 1;
        counter_ = 0;
    } else if (counter_ >= time - kTimeEpsilon) {
        // With time 0.5 and counter_ 1.2, two loops are done and 0.2 carries over. The epsilon
        // lets sums that fall just short through, such as ten steps of 0.1 against 1.0.
        double n = std::floor((counter_ + kTimeEpsilon) / time);
        // The cap keeps the conversion from double in range when time is tiny.
        done = n > 1e9 ? 1000000000LL : static_cast<long long>(n);
        counter_ = std::max(0.0, counter_ - static_cast<double>(done) * time);
    }
    if (done == 0) return false;
    // loops of 0 skips this and repeats until cancelled. Otherwise surplus loops from a long step
    // are cut to those left.
    if (loops > 0) {
        long long left = static_cast<long long>(loops) - loopsDone_;
        if (done >= left) {
            done = left;
            finished = true;
        }
    }
    loopsDone_ = static_cast<int>(std::min<long long>(loopsDone_ + done, std::numeric_limits<int>::max()));
    return true;
}
