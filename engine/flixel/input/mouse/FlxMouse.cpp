/*
 * Keeps the mouse state in window, game, screen and world coordinates and answers button and
 * overlap queries. Events only store the raw position, press or release buttons and add up wheel
 * notches; update(), run before each tick, converts and publishes them. The window transform,
 * shared by all FlxMouse objects, maps window pixels to game pixels, and the camera's zoom and
 * scroll lead from there to screen and world positions.
 */
#include "flixel/input/mouse/FlxMouse.h"

#include "core/Reflect.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxObject.h"
#include "host/FrameHooks.h"

#include <SDL.h>

#include <algorithm>

namespace {
// Game position = (window position - offset) / scale. While `manual` is set, fitWindow leaves the
// values alone.
struct WindowTransform {
    double sx = 1, sy = 1, ox = 0, oy = 0;
    bool manual = false;
};
WindowTransform& windowTransform() {
    static WindowTransform t;
    return t;
}
}  // namespace

void FlxMouse::setWindowTransform(double scaleX, double scaleY, double offsetX, double offsetY) {
    auto& t = windowTransform();
    // update() divides by the scales, so zero or negative ones are replaced by 1.
    t.sx = scaleX > 0 ? scaleX : 1;
    t.sy = scaleY > 0 ? scaleY : 1;
    t.ox = offsetX;
    t.oy = offsetY;
    t.manual = true;
}

// Back to scale 1 and no offset; the real fit follows with the next mouse or resize event that
// calls fitWindow.
void FlxMouse::useWindowFit() { windowTransform() = WindowTransform(); }

void FlxMouse::fitWindow(int width, int height) {
    auto& t = windowTransform();
    if (t.manual || width <= 0 || height <= 0 || FlxG::width <= 0 || FlxG::height <= 0) return;
    // The smaller ratio keeps the whole game visible, and the spare space is split evenly. A
    // 1280x720 game in a 1280x1024 window gets s = min(1, 1.42) = 1 and oy = (1024 - 720) / 2 =
    // 152, so window y 152 is game y 0.
    double s = std::min(static_cast<double>(width) / FlxG::width, static_cast<double>(height) / FlxG::height);
    t.sx = t.sy = s;
    t.ox = (width - FlxG::width * s) / 2;
    t.oy = (height - FlxG::height * s) / 2;
}

bool FlxMouse::set_visible(bool v) {
    visible = v;
    applyCursor();
    return v;
}

void FlxMouse::applyCursor() {
    // Skips the SDL call when nothing changed. Before video is up nothing is recorded either, so a
    // later update() still applies the wish.
    if (appliedVisible_ == (visible ? 1 : 0) || !SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    appliedVisible_ = visible ? 1 : 0;
}

bool FlxMouse::check(int button, int status) const {
    if (!enabled || button < 0 || button > 2) return false;
    return buttons_[button].check(status);
}

// Undoes the camera's zoom, which works around the centre of its view. With a camera at 0, width
// 1280 and zoom 2, gameX 960 gives (960 - 640) / 2 + 640 = 800. A zoom of 0 counts as 1 to avoid
// dividing by zero.
Ref<FlxPoint> FlxMouse::getScreenPosition(const Ref<FlxCamera>& camera) const {
    Ref<FlxCamera> cam = camera ? camera : FlxG::camera;
    if (!cam) return newPoint(gameX, gameY);
    double z = cam->zoom != 0 ? cam->zoom : 1;
    double lx = gameX - cam->x, ly = gameY - cam->y;
    return newPoint((lx - cam->width / 2.0) / z + cam->width / 2.0, (ly - cam->height / 2.0) / z + cam->height / 2.0);
}

Ref<FlxPoint> FlxMouse::getWorldPosition(const Ref<FlxCamera>& camera) const {
    Ref<FlxCamera> cam = camera ? camera : FlxG::camera;
    auto p = getScreenPosition(cam);
    if (cam && cam->scroll) {
        p->x += cam->scroll->x;
        p->y += cam->scroll->y;
    }
    return p;
}

bool FlxMouse::overlapsOne(FlxBasic* basic, const Ref<FlxCamera>& cam, int depth) const {
    // The depth limit ends the recursion if a group contains itself, directly or through others.
    // Null members of a group also stop here.
    if (!basic || depth > 32) return false;
    Dynamic members = Dynamic(basic).get("members");
    // Anything with a member list is judged by its members alone; its own box, if it has one, is
    // not tested.
    if (auto* list = members.asArray()) {
        for (int i = 0; i < list->length(); ++i)
            if (overlapsOne(list->getDyn(i).as<FlxBasic>(), cam, depth + 1)) return true;
        return false;
    }
    auto* o = dynamic_cast<FlxObject*>(basic);
    if (!o) return false;
    auto p = getScreenPosition(cam);
    double sx = cam && cam->scroll ? cam->scroll->x : 0, sy = cam && cam->scroll ? cam->scroll->y : 0;
    double fx = o->scrollFactor ? o->scrollFactor->x : 1, fy = o->scrollFactor ? o->scrollFactor->y : 1;
    // The object's place on screen depends on its scroll factor: x 500 with scroll 100 and factor
    // 0.5 is drawn at 450. That is why the screen position is compared here and not the world
    // position.
    double ox = o->x - sx * fx, oy = o->y - sy * fy;
    // Left and top edges count as inside, right and bottom edges as outside, so objects that touch
    // never both match on the shared edge.
    return p->x >= ox && p->x < ox + o->get_width() && p->y >= oy && p->y < oy + o->get_height();
}

bool FlxMouse::overlaps(const Dynamic& target, const Ref<FlxCamera>& camera) const {
    Ref<FlxCamera> cam = camera ? camera : FlxG::camera;
    return overlapsOne(target.as<FlxBasic>(), cam, 0);
}

void FlxMouse::reset() {
    for (auto& b : buttons_) b.reset();
    wheel = wheelAccum_ = 0;
    justMoved = false;
}

void FlxMouse::onMove(double wx, double wy) {
    windowX_ = wx;
    windowY_ = wy;
}
void FlxMouse::onButton(int button, bool down) {
    // Also drops the -1 that buttonIndex gives for extra buttons.
    if (button < 0 || button > 2) return;
    if (down) buttons_[button].press();
    else buttons_[button].release();
}
void FlxMouse::onWheel(int notches) { wheelAccum_ += notches; }

void FlxMouse::update() {
    applyCursor();  // also picks up plain writes of `visible`
    for (auto& b : buttons_) b.update();
    // Notches from several events since the last tick add up, and the total is readable for one
    // tick.
    wheel = wheelAccum_;
    wheelAccum_ = 0;
    const auto& t = windowTransform();
    gameX = (windowX_ - t.ox) / t.sx;
    gameY = (windowY_ - t.oy) / t.sy;
    // Compared in game pixels, so a changed window fit counts as movement, while a scrolling
    // camera changes x and y without setting it.
    justMoved = gameX != lastGameX_ || gameY != lastGameY_;
    lastGameX_ = gameX;
    lastGameY_ = gameY;
    // Must follow the gameX and gameY update, since both position methods start from them.
    auto s = getScreenPosition();
    screenX = s->x;
    screenY = s->y;
    auto w = getWorldPosition();
    x = w->x;
    y = w->y;
}

Ref<FlxMouse> FlxG::mouse = make<FlxMouse>();

namespace {
int buttonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return FlxMouse::LEFT;
    case SDL_BUTTON_MIDDLE: return FlxMouse::MIDDLE;
    case SDL_BUTTON_RIGHT: return FlxMouse::RIGHT;
    default: return -1;
    }
}

// The letterbox fit of the window an event came from.
void fitFrom(Uint32 windowID) {
    // Zero is no valid SDL window id; the fit then stays as it was.
    if (windowID == 0) return;
    if (SDL_Window* w = SDL_GetWindowFromID(windowID)) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        FlxMouse::fitWindow(ww, wh);
    }
}

const bool hooksInstalled = [] {
    FrameHooks::addEventHandler(FrameHooks::Order::Input, [](const SDL_Event& e) {
        auto& m = FlxG::mouse;
        if (!m) return;
        if (e.type == SDL_MOUSEMOTION) fitFrom(e.motion.windowID);
        if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) fitFrom(e.button.windowID);
        switch (e.type) {
        case SDL_MOUSEMOTION: m->onMove(e.motion.x, e.motion.y); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            m->onMove(e.button.x, e.button.y);
            m->onButton(buttonIndex(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEWHEEL: {
            // SDL negates the value for a flipped wheel, so negating it again gives the same sign
            // for both settings.
            int y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            m->onWheel(y);
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) FlxMouse::fitWindow(e.window.data1, e.window.data2);
            // The button-up may go to another window once focus is lost, which would leave a
            // button held.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                for (int b = 0; b < 3; ++b) m->onButton(b, false);
            break;
        default: break;
        }
    });
    FrameHooks::addPreUpdate(FrameHooks::Order::Input, [](double) {
        if (FlxG::mouse) FlxG::mouse->update();
    });
    return true;
}();
}  // namespace

REFLECT_CLASS(FlxMouse, Object, "flixel.input.mouse.FlxMouse") {
    c.field("enabled", &FlxMouse::enabled);
    // Writes through this property reach the cursor at once; plain C++ writes wait for the next
    // update().
    c.prop("visible", &FlxMouse::visible, &FlxMouse::set_visible);
    c.readOnly("x", &FlxMouse::x);
    c.readOnly("y", &FlxMouse::y);
    c.readOnly("screenX", &FlxMouse::screenX);
    c.readOnly("screenY", &FlxMouse::screenY);
    c.readOnly("gameX", &FlxMouse::gameX);
    c.readOnly("gameY", &FlxMouse::gameY);
    c.readOnly("wheel", &FlxMouse::wheel);
    c.readOnly("justMoved", &FlxMouse::justMoved);
    c.getter("pressed", &FlxMouse::get_pressed);
    c.getter("justPressed", &FlxMouse::get_justPressed);
    c.getter("justReleased", &FlxMouse::get_justReleased);
    c.getter("pressedMiddle", &FlxMouse::get_pressedMiddle);
    c.getter("justPressedMiddle", &FlxMouse::get_justPressedMiddle);
    c.getter("justReleasedMiddle", &FlxMouse::get_justReleasedMiddle);
    c.getter("pressedRight", &FlxMouse::get_pressedRight);
    c.getter("justPressedRight", &FlxMouse::get_justPressedRight);
    c.getter("justReleasedRight", &FlxMouse::get_justReleasedRight);
    // The camera may be left out: null selects FlxG::camera.
    c.method("getScreenPosition", &FlxMouse::getScreenPosition, {nullptr});
    c.method("getWorldPosition", &FlxMouse::getWorldPosition, {nullptr});
    c.method("getPosition", &FlxMouse::getPosition);
    c.method("overlaps", &FlxMouse::overlaps, {nullptr});
    c.method("reset", &FlxMouse::reset);
}

REFLECT_EXTEND(FlxG) { c.staticField("mouse", &FlxG::mouse); }
