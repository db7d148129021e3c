/*
 * Runs a clickable sprite as a small state machine over the mouse. update calls updateButton,
 * which picks the new status and fires the matching event; setStatus passes real changes to
 * statusChanged, which selects the frame and moves the label. The label is a separate sprite, so
 * position, alpha and cameras are handed on to it by the setters and again, in part, while
 * drawing.
 */
#include "flixel/ui/FlxTypedButton.h"

#include "core/Reflect.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/input/mouse/FlxMouse.h"

REFLECT_CLASS(FlxTypedButton, FlxSprite, "flixel.ui.FlxTypedButton") {
    c.staticGetter("NORMAL", [] { return FlxTypedButton::NORMAL; });
    c.staticGetter("HIGHLIGHT", [] { return FlxTypedButton::HIGHLIGHT; });
    c.staticGetter("PRESSED", [] { return FlxTypedButton::PRESSED; });
    c.field("label", &FlxTypedButton::label);
    c.field("labelOffsets", &FlxTypedButton::labelOffsets);
    c.readOnly("status", &FlxTypedButton::status);
    c.readOnly("onUp", &FlxTypedButton::onUp);
    c.readOnly("onDown", &FlxTypedButton::onDown);
    c.readOnly("onOver", &FlxTypedButton::onOver);
    c.readOnly("onOut", &FlxTypedButton::onOut);
    c.method("updateLabelPosition", &FlxTypedButton::updateLabelPosition);
}

// The click callback goes to onUp; the other three events start without one. The zero scroll
// factor keeps the button fixed on screen when a camera scrolls.
FlxTypedButton::FlxTypedButton(double nx, double ny, std::function<void()> onClick) : FlxSprite(nx, ny) {
    labelOffsets = newArray<Ref<FlxPoint>>({newPoint(), newPoint(), newPoint(0, 1)});
    onUp = make<FlxButtonEvent>(std::move(onClick));
    onDown = make<FlxButtonEvent>();
    onOver = make<FlxButtonEvent>();
    onOut = make<FlxButtonEvent>();
    scrollFactor->set(0, 0);
}

bool FlxTypedButton::inputEnabled() const { return !FlxUI::focusBlocks(this); }

void FlxTypedButton::setStatus(int s) {
    // An unchanged status returns early, so statusChanged runs on real transitions only.
    if (s == status) return;
    status = s;
    statusChanged();
}

void FlxTypedButton::statusChanged() {
    if (get_numFrames() >= 3) animation->set_frameIndex(status);
    updateLabelPosition();
}

void FlxTypedButton::graphicLoaded() {
    // A new graphic needs the frame for the current status chosen again, as no status change will
    // do it.
    if (get_numFrames() >= 3) animation->set_frameIndex(status);
}

void FlxTypedButton::onUpHandler() {
    if (onUp) onUp->fire();
}

void FlxTypedButton::updateButton() {
    if (!FlxG::mouse || !inputEnabled()) {
        // Losing input resets the status without firing onOut, and a press in progress is dropped.
        setStatus(NORMAL);
        return;
    }
    bool over = FlxUI::mouseOverlaps(*this);
    if (!over) {
        if (status != NORMAL) {
            setStatus(NORMAL);
            if (onOut) onOut->fire();
        }
        return;
    }
    if (FlxG::mouse->get_justReleased()) {
        // The release counts only if the press began here. A mouse dragged in while held down
        // makes the status HIGHLIGHT, so letting go then is no click.
        if (status == PRESSED) {
            setStatus(HIGHLIGHT);
            onUpHandler();
        }
        return;
    }
    if (FlxG::mouse->get_justPressed()) {
        // The status is set before the event fires, here and in the other branches, so a callback
        // reads the new one.
        setStatus(PRESSED);
        if (onDown) onDown->fire();
        return;
    }
    if (status == NORMAL) {
        setStatus(HIGHLIGHT);
        if (onOver) onOver->fire();
    }
}

void FlxTypedButton::update(double elapsed) {
    // Holds a reference for the whole call, because a callback may release the last other one
    // while this method still has the label to place.
    Ref<FlxTypedButton> keep(this);
    FlxSprite::update(elapsed);
    if (visible && !destroyed) updateButton();
    updateLabelPosition();
}

void FlxTypedButton::updateLabelPosition() {
    if (!label) return;
    // Keeps the index within the three label offsets.
    int s = std::clamp(status, 0, 2);
    Ref<FlxPoint> off = labelOffsets ? labelOffsets->at(s) : nullptr;
    label->set_x(x + labelBaseX_ + (off ? off->x : 0));
    label->set_y(y + labelBaseY_ + (off ? off->y : 0));
}

void FlxTypedButton::draw() {
    FlxSprite::draw();
    if (!label || !label->visible || !label->exists) return;
    // Repeated here so that a position written since the last update still moves the label in this
    // frame.
    updateLabelPosition();
    label->scrollFactor->copyFrom(*scrollFactor);
    const auto& cams = drawCameras();
    if (cams && label->cameras != cams) label->cameras = cams;
    label->draw();
}

void FlxTypedButton::destroy() {
    // A second call returns here, so the label and events are not destroyed twice.
    if (destroyed) return;
    if (label) label->destroy();
    for (auto* e : {&onUp, &onDown, &onOver, &onOut})
        if (*e) (*e)->destroy();
    FlxSprite::destroy();
}

void FlxTypedButton::set_x(double v) {
    x = v;
    updateLabelPosition();
}
void FlxTypedButton::set_y(double v) {
    y = v;
    updateLabelPosition();
}
void FlxTypedButton::set_alpha(double a) {
    FlxSprite::set_alpha(a);
    // Passes on the alpha the base class stored, not the raw argument.
    if (label) label->set_alpha(alpha);
}
void FlxTypedButton::set_visible(bool v) {
    visible = v;
    // A hidden button skips updateButton, so a PRESSED status would otherwise last until it is
    // shown again. No onOut is fired.
    if (!v) setStatus(NORMAL);
}
void FlxTypedButton::set_cameras(Array<Ref<FlxCamera>> list) {
    // The label takes the list first, since the next line moves it away.
    if (label) label->set_cameras(list);
    cameras = std::move(list);
}
