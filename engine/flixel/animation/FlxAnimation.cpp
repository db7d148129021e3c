#include "flixel/animation/FlxAnimation.h"

#include "core/Reflect.h"
#include "flixel/animation/FlxAnimationController.h"

#include <algorithm>
#include <random>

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
        static std::minstd_rand rng(4242);
        frame = std::uniform_int_distribution<int>(0, n - 1)(rng);
    }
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
    while (_frameTimer >= delay && !finished && !paused) {
        _frameTimer -= delay;
        int n = get_numFrames();
        bool atEnd = reversed ? curFrame <= 0 : curFrame >= n - 1;
        if (atEnd) {
            if (looped) {
                int lp = std::clamp(loopPoint, 0, std::max(0, n - 1));
                set_curFrame(reversed ? n - 1 - lp : lp);
            } else {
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
    frames = newArray<int>();
}
