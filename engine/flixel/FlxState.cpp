/*
 * Runs a screen and the chain of overlays stacked on it. Opening and closing only fill
 * requestedSubState_ and raise a flag; tryUpdate then has resetSubState take down the old overlay,
 * link the new one through _parentState and create it if needed. Updates and draws descend from
 * parent to overlay, and each level repeats the same steps. An overlay closes itself by sending
 * the request up to its parent.
 */
#include "flixel/FlxState.h"

#include "core/Reflect.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSubState.h"
#include "flixel/input/actions/FlxAction.h"
#include "flixel/input/keyboard/FlxKeyboard.h"

REFLECT_CLASS(FlxState, FlxGroup, "flixel.FlxState") {
    c.field("persistentUpdate", &FlxState::persistentUpdate);
    c.field("persistentDraw", &FlxState::persistentDraw);
    c.field("destroySubStates", &FlxState::destroySubStates);
    c.readOnly("subState", &FlxState::subState);
    c.computed("bgColor", &FlxState::get_bgColor, &FlxState::set_bgColor);
    c.method("create", &FlxState::create);
    c.method("openSubState", &FlxState::openSubState);
    c.method("closeSubState", &FlxState::closeSubState);
    c.method("resetSubState", &FlxState::resetSubState);
    c.method("onFocus", &FlxState::onFocus);
    c.method("onFocusLost", &FlxState::onFocusLost);
    c.method("onResize", &FlxState::onResize);
}

REFLECT_CLASS(FlxSubState, FlxState, "flixel.FlxSubState") {
    c.field("bgColor", &FlxSubState::bgColor);
    c.field("openCallback", &FlxSubState::openCallback);
    c.field("closeCallback", &FlxSubState::closeCallback);
    c.method("close", &FlxSubState::close);
    c.ctor<FlxColor>({0});
}

FlxState::FlxState(int maxSize) : FlxGroup(maxSize) {}
FlxState::~FlxState() = default;

void FlxState::openSubState(const Ref<FlxSubState>& sub) {
    requestedSubState_ = sub;
    requestSubStateReset_ = true;
}

void FlxState::closeSubState() {
    requestedSubState_ = nullptr;
    // A null request with the flag raised means close; the flag tells that apart from having no
    // request at all.
    requestSubStateReset_ = true;
}

void FlxState::resetSubState() {
    requestSubStateReset_ = false;
    if (subState) {
        auto old = subState;
        subState = nullptr;
        if (old->closeCallback) old->closeCallback();
        old->_parentState = nullptr;
        // Reopening the overlay that is already open runs its closeCallback but spares it from
        // destroy(). Its _created is still true, so it returns with its members and without a
        // second create().
        if (destroySubStates && old != requestedSubState_) old->destroy();
    }
    subState = requestedSubState_;
    // Emptied before create() and openCallback run, so a request made in either is kept for the
    // next tryUpdate.
    requestedSubState_ = nullptr;
    if (subState) {
        auto sub = subState;
        // Over a state that stops updating, the overlay starts with every key
        // up: the press that opened it is not also its first input.
        if (!persistentUpdate && FlxG::keys) {
            FlxG::keys->reset();
            ++FlxAction::tick;
        }
        sub->_parentState = this;
        if (!sub->_created) {
            sub->_created = true;
            sub->create();
        }
        if (sub->openCallback) sub->openCallback();
    }
}

void FlxState::tryUpdate(double elapsed) {
    if (persistentUpdate || !subState) update(elapsed);
    if (requestSubStateReset_) resetSubState();
    // Read again after the reset: an overlay opened in this tick gets its first update now, and
    // one just closed gets none.
    if (auto sub = subState) sub->tryUpdate(elapsed);
}

void FlxState::draw() {
    if (persistentDraw || !subState) FlxGroup::draw();
    if (auto sub = subState) sub->draw();
}

void FlxState::destroy() {
    if (destroyed) return;
    if (auto sub = subState) {
        // An open overlay goes down with its parent whatever destroySubStates says, and its
        // closeCallback is not run.
        subState = nullptr;
        sub->destroy();
    }
    requestedSubState_ = nullptr;
    FlxGroup::destroy();
}

FlxColor FlxState::get_bgColor() const { return FlxG::camera ? FlxG::camera->bgColor : FlxColor(FlxColor::BLACK); }

void FlxState::set_bgColor(FlxColor c) {
    if (FlxG::camera) FlxG::camera->bgColor = c;
}

void FlxSubState::close() {
    // Does nothing unless this overlay is the one its parent has open, so calling it before
    // opening or after the close was applied is harmless.
    if (_parentState && _parentState->subState.get() == this) _parentState->closeSubState();
}

void FlxSubState::draw() {
    if (bgColor.alpha() > 0) {
        const auto& cams = drawCameras();
        if (cams)
            for (auto& cam : cams->items) {
                if (!cam) continue;
                render::Quad q;
                // The visible part of the camera space at the current zoom.
                float vw = static_cast<float>(cam->viewWidth()), vh = static_cast<float>(cam->viewHeight());
                // Centres the view in the camera: with a width of 1280 and a view width of 640, l
                // is 320 and the quad spans 320 to 960. A view wider than the camera gives a
                // negative l.
                float l = (static_cast<float>(cam->width) - vw) / 2, t = (static_cast<float>(cam->height) - vh) / 2;
                float xs[4] = {l, l + vw, l + vw, l}, ys[4] = {t, t, t + vh, t + vh};
                for (int i = 0; i < 4; ++i) {
                    q.x[i] = xs[i];
                    q.y[i] = ys[i];
                    q.u[i] = q.v[i] = 0;
                }
                q.alpha = static_cast<float>(bgColor.alphaFloat());
                q.mul[0] = static_cast<float>(bgColor.redFloat());
                q.mul[1] = static_cast<float>(bgColor.greenFloat());
                q.mul[2] = static_cast<float>(bgColor.blueFloat());
                cam->drawList.add(nullptr, nullptr, BlendMode::NORMAL, false, true, q);
            }
    }
    // Comes after the background so that the members, and any overlay above this one, cover it.
    FlxState::draw();
}

void FlxSubState::destroy() {
    if (destroyed) return;
    _parentState = nullptr;
    FlxState::destroy();
    openCallback = nullptr;
    closeCallback = nullptr;
}
