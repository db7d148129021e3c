/*
 * Steps a list of frame indices over time and tells the owning controller when the position
 * changes or the end is reached. Playing picks the direction and start position, update turns
 * elapsed time into steps, and both move through set_curFrame, which notifies the parent. Equal
 * index lists come from a shared pool, and access to the list by name first swaps in a private
 * copy.
 */
#include "flixel/animation/FlxAnimation.h"

#include "core/Reflect.h"
#include "flixel/animation/FlxAnimationController.h"

#include <algorithm>
#include <random>
#include <unordered_map>

REFLECT_CLASS(FlxAnimation, Object, "flixel.animation.FlxAnimation") {
    c.field("name", &FlxAnimation::name);
    c.field("frames", &FlxAnimation::frames);
    c.prop("frameRate", &FlxAnimation::frameRate, &FlxAnimation::set_frameRate);
    c.field("delay", &FlxAnimation::delay);
    c.prop("curFrame", &FlxAnimation::curFrame, &FlxAnimation::set_curFrame);
    c.getter("numFrames", &FlxAnimation::get_numFrames);
    c.field("looped", &FlxAnimation::looped);
    c.field("reversed", &FlxAnimation::reversed);
    c.field("paused", &FlxAnimation::paused);
    c.field("finished", &FlxAnimation::finished);
    c.field("flipX", &FlxAnimation::flipX);
    c.field("flipY", &FlxAnimation::flipY);
    c.field("loopPoint", &FlxAnimation::loopPoint);
    c.method("play", &FlxAnimation::play, {false, false, 0});
    c.method("restart", &FlxAnimation::restart);
    c.method("stop", &FlxAnimation::stop);
    c.method("reset", &FlxAnimation::reset);
    c.method("finish", &FlxAnimation::finish);
    c.method("pause", &FlxAnimation::pause);
    c.method("resume", &FlxAnimation::resume);
}

FlxAnimation::FlxAnimation(FlxAnimationController* p, std::string n, Array<int> f, double fps, bool loop, bool fx,
                           bool fy)
    : name(std::move(n)), frames(f ? std::move(f) : newArray<int>()), looped(loop), flipX(fx), flipY(fy), parent(p) {
    set_frameRate(fps);
}

void FlxAnimation::set_frameRate(double fps) {
    frameRate = fps;
    delay = fps > 0 ? 1.0 / fps : 0;
}

void FlxAnimation::set_curFrame(int frame) {
    int n = get_numFrames();
    if (n == 0) {
        curFrame = 0;
        return;
    }
    curFrame = std::clamp(frame, 0, n - 1);
    // The parent is told even when the clamped position equals the old one, so a one-frame loop
    // still reports each wrap.
    if (parent) parent->frameChanged(*this);
}

void FlxAnimation::play(bool force, bool rev, int frame) {
    if (!force && !finished && reversed == rev) {
        paused = false;
        return;
    }
    reversed = rev;
    paused = false;
    _frameTimer = 0;
    int n = get_numFrames();
    finished = delay == 0 || n == 0;
    if (n == 0) {
        curFrame = 0;
        return;
    }
    if (frame < 0) {
        // The fixed seed makes the random start positions repeat from run to run; one generator
        // serves all animations.
        static std::minstd_rand rng(4242);
        frame = std::uniform_int_distribution<int>(0, n - 1)(rng);
    }
    // `frame` counts in play direction, so with 5 frames a reversed start at 1 becomes index 5 - 1
    // - 1 = 3.
    frame = std::min(frame, n - 1);
    // A 0 fps animation counts as finished but runs no finish callback: a
    // callback that plays it again would otherwise never return.
    set_curFrame(reversed ? n - 1 - frame : frame);
}

void FlxAnimation::stop() {
    finished = true;
    paused = true;
}

void FlxAnimation::reset() {
    stop();
    // Writes the position directly, so the parent is not told and the sprite keeps the frame it
    // shows.
    curFrame = reversed ? std::max(0, get_numFrames() - 1) : 0;
}

void FlxAnimation::finish() {
    stop();
    int n = get_numFrames();
    if (n > 0) set_curFrame(reversed ? 0 : n - 1);
}

void FlxAnimation::update(double elapsed) {
    if (delay == 0 || finished || paused) return;
    _frameTimer += elapsed;
    // The flags are tested again after each step because a callback run by that step may stop or
    // pause this animation. Leftover time stays in the timer.
    while (_frameTimer >= delay && !finished && !paused) {
        _frameTimer -= delay;
        int n = get_numFrames();
        bool atEnd = reversed ? curFrame <= 0 : curFrame >= n - 1;
        if (atEnd) {
            if (looped) {
                int lp = std::clamp(loopPoint, 0, std::max(0, n - 1));
                // loopPoint also counts in play direction: with 6 frames and loopPoint 2, forward
                // wraps to index 2 and reversed to 3.
                set_curFrame(reversed ? n - 1 - lp : lp);
            } else {
                // Set before the callback, so an unforced play from inside it restarts the
                // animation and its cleared flag is not overwritten.
                finished = true;
                if (parent) parent->animationFinished(*this);
            }
        } else {
            set_curFrame(reversed ? curFrame - 1 : curFrame + 1);
        }
    }
}

void FlxAnimation::destroy() {
    parent = nullptr;
    // Takes a new empty list instead of clearing the old one, which other animations may share.
    frames = newArray<int>();
    framesShared_ = false;
}

namespace {
struct FramesHash {
    size_t operator()(const std::vector<int>& v) const noexcept {
        size_t h = v.size();
        for (int f : v) h = h * 1000003u ^ static_cast<size_t>(f);
        return h;
    }
};
}  // namespace

Array<int> FlxAnimation::sharedFrames(const std::vector<int>& list) {
    static auto* lists = new std::unordered_map<std::vector<int>, Array<int>, FramesHash>();
    static size_t sweepAt = 256;
    auto it = lists->find(list);
    if (it != lists->end()) return it->second;
    // A count of 1 means the pool holds the last reference. The next sweep waits for twice the
    // survivors, at least 256: 200 left gives 400.
    if (lists->size() >= sweepAt) {
        // Forget the lists no animation uses any more.
        std::erase_if(*lists, [](const auto& e) { return e.second->refCount() == 1; });
        sweepAt = std::max<size_t>(256, lists->size() * 2);
    }
    return lists->emplace(list, newArray<int>(list)).first->second;
}

void FlxAnimation::shareFrames(Array<int> shared) {
    frames = std::move(shared);
    framesShared_ = true;
}

Dynamic FlxAnimation::getField(std::string_view n) {
    if (framesShared_ && n == "frames") {
        // Even a read needs the copy, since the caller receives the list itself and could change
        // it in place.
        frames = frames->copy();
        framesShared_ = false;
    }
    return Object::getField(n);
}

void FlxAnimation::setField(std::string_view n, const Dynamic& value, Access access) {
    if (n == "frames") framesShared_ = false;
    Object::setField(n, value, access);
}
