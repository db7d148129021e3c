/*
 * Keeps one focus holder for the whole process and passes widget events to the current screen. The
 * two jobs are independent: event only reads the chain of states, while forceFocus, get_focus and
 * focusBlocks share focus_. Widgets ask focusBlocks and mouseOverlaps before acting on the mouse.
 */
#include "flixel/addons/ui/FlxUI.h"

#include "core/Reflect.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSubState.h"
#include "flixel/addons/ui/FlxUIState.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "host/FrameHooks.h"

Ref<FlxBasic> FlxUI::focus_;

namespace {
// Whether `w` is `holder` or sits in it (sprite groups and plain groups).
bool holds(const FlxBasic* holder, const FlxBasic* w, int depth) {
    // The depth limit ends the walk even if a group contains itself.
    if (!holder || depth > 32) return false;
    if (holder == w) return true;
    const Array<Ref<FlxBasic>>* members = nullptr;
    if (auto* sg = dynamic_cast<const FlxSpriteGroup*>(holder)) {
        if (sg->group) members = &sg->group->members;
    } else if (auto* g = dynamic_cast<const FlxGroup*>(holder)) {
        members = &g->members;
    }
    if (!members || !*members) return false;
    for (const auto& m : (*members)->items)
        if (m && holds(m.get(), w, depth + 1)) return true;
    return false;
}

const bool hooks = [] {
    // A null widget releases whoever holds the focus, so the reference does not outlive its
    // screen.
    FrameHooks::addStateSwitch(50, [] { FlxUI::forceFocus(false, nullptr); });
    return true;
}();
}  // namespace

void FlxUI::event(const std::string& name, const Dynamic& sender, const Dynamic& data, const Dynamic& params) {
    FlxState* s = FlxG::state.get();
    FlxUIState* target = dynamic_cast<FlxUIState*>(s);
    // A substate that is no FlxUIState is passed over: with a plain substate open on a UI state,
    // the UI state stays the target.
    for (int depth = 0; s && s->subState && depth < 64; ++depth) {
        s = s->subState.get();
        if (auto* ui = dynamic_cast<FlxUIState*>(s)) target = ui;
    }
    if (!target) return;
    // Holds the target through getEvent, whose handler may switch states.
    Ref<FlxState> keep(target);
    target->getEvent(name, sender, data, params);
}

void FlxUI::forceFocus(bool focused, const Ref<FlxBasic>& thing) {
    if (focused) focus_ = thing;
    else if (!thing || focus_ == thing) focus_ = nullptr;
}

Ref<FlxBasic> FlxUI::get_focus() {
    // A destroyed holder would block the other widgets, so it is dropped on the next query.
    if (focus_ && focus_->destroyed) focus_ = nullptr;
    return focus_;
}

bool FlxUI::focusBlocks(const FlxBasic* widget) {
    Ref<FlxBasic> f = get_focus();
    return f && !holds(f.get(), widget, 0);
}

bool FlxUI::mouseOverlaps(FlxObject& o) {
    if (!FlxG::mouse) return false;
    const auto& cams = o.drawCameras();
    if (!cams) return false;
    double w = o.get_width(), h = o.get_height();
    for (const auto& cam : cams->items) {
        if (!cam) continue;
        auto p = FlxG::mouse->getScreenPosition(cam);
        // With x 500, camera scroll 200 and scroll factor 0.5 the left edge is at 400. The right
        // and bottom edges are exclusive, so touching boxes never both match.
        double ox = o.x - cam->scroll->x * o.scrollFactor->x;
        double oy = o.y - cam->scroll->y * o.scrollFactor->y;
        if (p->x >= ox && p->x < ox + w && p->y >= oy && p->y < oy + h) return true;
    }
    return false;
}

REFLECT_CLASS(FlxUI, FlxUIGroup, "flixel.addons.ui.FlxUI") {
    c.staticMethod("event", &FlxUI::event, {nullptr});
    c.staticMethod("forceFocus", &FlxUI::forceFocus);
    c.staticGetter("focus", &FlxUI::get_focus);
    c.factory([](const Args& a) { return make<FlxUI>(a[0], a[1].asObject()); });
}
