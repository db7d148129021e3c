/*
 * Moves a camera after its target, runs its shake, flash and fade, and describes the result to the
 * renderer. The calls that start an effect only store its settings; update() advances scroll
 * first, then flash, fade and shake, and runs each completion callback as its effect ends.
 * renderView() then gathers placement, overlay colours, quads and shaders into one view, and
 * renderCameras() does so for the cameras that can be seen. A camera that is not updated therefore
 * keeps its last scroll, overlays and shake offset.
 */
#include "flixel/FlxCamera.h"

#include "core/Reflect.h"
#include "flixel/FlxG.h"
#include "openfl/filters/ShaderFilter.h"

#include <algorithm>
#include <cmath>
#include <random>

Array<Ref<FlxCamera>> FlxCamera::defaultCameras = newArray<Ref<FlxCamera>>();

REFLECT_ENUM(FlxCameraFollowStyle, "flixel.FlxCameraFollowStyle") {
    for (const char* n : {"LOCKON", "PLATFORMER", "TOPDOWN", "TOPDOWN_TIGHT", "SCREEN_BY_SCREEN", "NO_DEAD_ZONE"})
        c.value(n);
}

REFLECT_CLASS(FlxCamera, FlxBasic, "flixel.FlxCamera") {
    c.field("x", &FlxCamera::x);
    c.field("y", &FlxCamera::y);
    c.prop("width", &FlxCamera::width, &FlxCamera::set_width);
    c.prop("height", &FlxCamera::height, &FlxCamera::set_height);
    c.prop("zoom", &FlxCamera::zoom, &FlxCamera::set_zoom);
    c.field("angle", &FlxCamera::angle);
    c.prop("alpha", &FlxCamera::alpha, &FlxCamera::set_alpha);
    c.field("scroll", &FlxCamera::scroll);
    c.field("bgColor", &FlxCamera::bgColor);
    c.field("antialiasing", &FlxCamera::antialiasing);
    c.field("pixelPerfectRender", &FlxCamera::pixelPerfectRender);
    c.field("target", &FlxCamera::target);
    c.field("targetOffset", &FlxCamera::targetOffset);
    c.field("followLerp", &FlxCamera::followLerp);
    c.field("style", &FlxCamera::style);
    c.field("filters", &FlxCamera::filters);
    c.method("setFilters", &FlxCamera::setFilters);
    // The braces hold the defaults for trailing arguments, here style 0 (LOCKON) and lerp 1. For
    // follow, shake, flash and fade they stand beside the defaults in the class declaration, so a
    // change to one needs the same change in the other.
    c.method("follow", &FlxCamera::follow, {0, 1});
    c.method("focusOn", &FlxCamera::focusOn);
    c.method("snapToTarget", &FlxCamera::snapToTarget);
    c.method("shake", &FlxCamera::shake, {0.05, 0.5, nullptr, true, 2});
    c.method("flash", &FlxCamera::flash, {static_cast<int32_t>(FlxColor::WHITE), 1, nullptr, false});
    c.method("fade", &FlxCamera::fade, {static_cast<int32_t>(FlxColor::BLACK), 1, false, nullptr, false});
    c.method("stopFX", &FlxCamera::stopFX);
    c.method("setPosition", &FlxCamera::setPosition, {0, 0});
    c.method("setSize", &FlxCamera::setSize);
    c.staticField("defaultCameras", &FlxCamera::defaultCameras);
    c.ctor<double, double, int, int, double>({0, 0, 0, 0, 0});
}

namespace {
// One generator with a fixed seed serves all cameras, so the random sequence repeats from run to
// run.
std::minstd_rand& shakeRng() {
    static std::minstd_rand r(12345);
    return r;
}
}  // namespace

// A size of 0 or less is read from FlxG at this moment; a later change of the game size does not
// reach the camera.
FlxCamera::FlxCamera(double nx, double ny, int w, int h, double z) : x(nx), y(ny) {
    width = w > 0 ? w : FlxG::width;
    height = h > 0 ? h : FlxG::height;
    zoom = z > 0 ? z : 1;
}

void FlxCamera::set_zoom(double z) { zoom = z; }
void FlxCamera::set_alpha(double a) { alpha = std::clamp(a, 0.0, 1.0); }
void FlxCamera::set_width(int w) {
    if (w > 0) width = w;
}
void FlxCamera::set_height(int h) {
    if (h > 0) height = h;
}
void FlxCamera::setSize(int w, int h) {
    set_width(w);
    set_height(h);
}

// Scroll does not move until the next update or snapToTarget(). A null target stops the following
// and leaves scroll where it is.
void FlxCamera::follow(const Ref<FlxObject>& t, FlxCameraFollowStyle s, double lerp) {
    target = t;
    style = s;
    followLerp = lerp;
}

// Scroll is the view's top left corner, hence the half size: point (1000, 600) in a 1280 x 720
// camera gives scroll (360, 240).
void FlxCamera::focusOn(const Ref<FlxPoint>& p) {
    if (!p) return;
    scroll->set(p->x - width * 0.5, p->y - height * 0.5);
}

void FlxCamera::snapToTarget() {
    if (!target) return;
    auto mid = target->getMidpoint();
    scroll->set(mid->x + targetOffset->x - width * 0.5, mid->y + targetOffset->y - height * 0.5);
}

void FlxCamera::updateFollow(double elapsed) {
    if (!target) return;
    auto mid = target->getMidpoint();
    double tx = mid->x + targetOffset->x - width * 0.5, ty = mid->y + targetOffset->y - height * 0.5;
    // Scaled to 60 steps a second, so the speed hardly depends on the frame rate: a lerp of 0.04
    // covers 4% of the remaining way in 1/60 s and 8% in 1/30 s.
    double t = std::min(1.0, followLerp * elapsed * 60);
    // The last test compares the lerp with the configured rate, not the measured time. At 120
    // updates a second the limit is 0.5, so a lerp of 1 snaps although t is only about 0.5. The
    // max keeps a rate of 0 from dividing by zero.
    if (t >= 1 || elapsed <= 0 || followLerp >= 60.0 / std::max(1, FlxG::updateFramerate)) {
        scroll->set(tx, ty);
    } else {
        scroll->x += (tx - scroll->x) * t;
        scroll->y += (ty - scroll->y) * t;
    }
}

void FlxCamera::shake(double intensity, double duration, std::function<void()> onComplete, bool force, FlxAxes axes) {
    if (!force && shakeDuration_ > 0) return;
    shakeIntensity_ = intensity;
    shakeDuration_ = duration;
    shakeComplete_ = std::move(onComplete);
    shakeAxes_ = axes;
}

// A forced flash replaces the running one, whose callback is dropped without being called.
void FlxCamera::flash(FlxColor color, double duration, std::function<void()> onComplete, bool force) {
    if (!force && flashAlpha_ > 0) return;
    flashColor_ = color;
    // The lower bound keeps update() from dividing by zero; a duration of 0 ends at the first
    // update with time in it.
    flashDuration_ = std::max(duration, 0.000001);
    flashAlpha_ = 1;
    flashComplete_ = std::move(onComplete);
}

void FlxCamera::fade(FlxColor color, double duration, bool fadeIn, std::function<void()> onComplete, bool force) {
    if (!force && fadeRunning_) return;
    fadeColor_ = color;
    fadeDuration_ = std::max(duration, 0.000001);
    fadeIn_ = fadeIn;
    fadeAlpha_ = fadeIn ? 1 : 0;
    // Active means the overlay is drawn, running means it still changes. A finished fade to the
    // colour stays active but no longer runs, which keeps the screen covered and lets a new
    // unforced fade start.
    fadeActive_ = true;
    fadeRunning_ = true;
    fadeComplete_ = std::move(onComplete);
}

// Ends the effects without running their completion callbacks.
void FlxCamera::stopFX() {
    flashAlpha_ = 0;
    fadeActive_ = fadeRunning_ = false;
    fadeAlpha_ = 0;
    shakeDuration_ = 0;
    shakeX_ = shakeY_ = 0;
}

// The view borrows the draw list and the shaders by pointer, so the camera and its filters must
// stay alive and unchanged until the frame is rendered.
render::CameraView FlxCamera::renderView() const {
    render::CameraView v;
    v.key = this;
    v.width = width;
    v.height = height;
    v.viewWidth = viewWidth();
    v.viewHeight = viewHeight();
    v.x = x + shakeOffsetX();
    v.y = y + shakeOffsetY();
    v.zoom = zoom;
    v.angle = angle;
    v.alpha = alpha;
    v.bgColor = bgColor.value;
    v.flashColor = flashOverlay().value;
    v.fadeColor = fadeOverlay().value;
    v.drawList = &drawList;
    if (filters)
        for (auto& f : filters->items)
            if (auto* sf = f.as<openfl::ShaderFilter>(); sf && sf->shader) v.filters.push_back(sf->shader.get());
    return v;
}

void FlxCamera::renderCameras(render::Renderer& renderer, const std::vector<Ref<FlxCamera>>& cameras, int outputWidth,
                              int outputHeight) {
    std::vector<render::CameraView> views;
    views.reserve(cameras.size());
    for (const auto& cam : cameras)
        if (cam && cam->exists && cam->visible && cam->alpha > 0 && cam->width > 0 && cam->height > 0)
            views.push_back(cam->renderView());
    renderer.renderFrame({FlxG::width, FlxG::height, outputWidth, outputHeight}, views);
}

FlxColor FlxCamera::flashOverlay() const {
    if (flashAlpha_ <= 0) return FlxColor(0);
    return flashColor_.withAlpha(static_cast<int>(flashColor_.alpha() * flashAlpha_));
}

FlxColor FlxCamera::fadeOverlay() const {
    if (!fadeActive_) return FlxColor(0);
    return fadeColor_.withAlpha(static_cast<int>(fadeColor_.alpha() * std::clamp(fadeAlpha_, 0.0, 1.0)));
}

void FlxCamera::update(double elapsed) {
    updateFollow(elapsed);

    if (flashAlpha_ > 0) {
        flashAlpha_ -= elapsed / flashDuration_;
        if (flashAlpha_ <= 0) {
            flashAlpha_ = 0;
            // The callback is moved out and the flash already marked as ended, so the callback may
            // start another flash, even unforced, and store a new completion. The fade and shake
            // below follow the same order.
            if (auto cb = std::move(flashComplete_)) cb();
        }
    }
    if (fadeRunning_) {
        fadeAlpha_ += (fadeIn_ ? -1 : 1) * elapsed / fadeDuration_;
        if ((fadeIn_ && fadeAlpha_ <= 0) || (!fadeIn_ && fadeAlpha_ >= 1)) {
            fadeAlpha_ = fadeIn_ ? 0 : 1;
            fadeRunning_ = false;
            if (fadeIn_) fadeActive_ = false;
            if (auto cb = std::move(fadeComplete_)) cb();
        }
    }
    // Cleared on each update, so the view returns to its place once the shake ends and an axis
    // that is not shaken stays at 0.
    shakeX_ = shakeY_ = 0;
    if (shakeDuration_ > 0) {
        shakeDuration_ -= elapsed;
        if (shakeDuration_ <= 0) {
            shakeDuration_ = 0;
            if (auto cb = std::move(shakeComplete_)) cb();
        } else {
            std::uniform_real_distribution<double> d(-1, 1);
            // With intensity 0.05, width 1280 and zoom 1 the offset lies between -64 and 64.
            if (hasX(shakeAxes_)) shakeX_ = d(shakeRng()) * shakeIntensity_ * width * zoom;
            if (hasY(shakeAxes_)) shakeY_ = d(shakeRng()) * shakeIntensity_ * height * zoom;
        }
    }
}

bool FlxCamera::onScreen(double minX, double minY, double maxX, double maxY) const {
    // Camera space before zoom; the visible part is the centred view of size
    // width / zoom.
    double vw = viewWidth(), vh = viewHeight();
    // Zoom 2 on a width of 1280 shows 640 units, from 320 to 960.
    double left = (width - vw) * 0.5, top = (height - vh) * 0.5;
    // A turned view is tested as the square around the circle through its corners, which holds at
    // any angle but lets some hidden objects pass. For 1280 x 720 at zoom 1 the radius is about
    // 734, so left is about -94 and top about -374.
    if (angle != 0) {
        double r = std::hypot(vw, vh) * 0.5;
        left = width * 0.5 - r;
        top = height * 0.5 - r;
        vw = vh = 2 * r;
    }
    return maxX >= left && minX <= left + vw && maxY >= top && minY <= top + vh;
}

void FlxCamera::destroy() {
    FlxBasic::destroy();
    target = nullptr;
    filters = nullptr;
    drawList.clear();
}
