/*
 * Advances and draws the game, either in real time through run or by a given dt through step; both
 * go through update and then draw. FlxG::switchState and FlxG::resetState only record a request in
 * the game object, and update carries it out before the state is stepped, so a state can ask for
 * its own replacement from inside its update. attach supplies the renderer and host, and both are
 * dropped when that host closes.
 */
#include "flixel/FlxGame.h"

#include "core/Heap.h"
#include "core/Reflect.h"
#include "core/Trace.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxObject.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "host/FrameHooks.h"
#include "platform/LoopHost.h"
#include "openfl/Lib.h"
#include "flixel/text/FlxText.h"
#include "openfl/display/FPS.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "render/DrawList.h"
#include "render/Renderer.h"

#include <SDL.h>

#include <algorithm>

Ref<FlxGame> FlxG::game;
Ref<FlxState> FlxG::state;
int FlxG::updateFramerate = 60;
int FlxG::drawFramerate = 60;
bool FlxG::fullscreen = false;

// A null state is ignored, so it can't be used to leave the game without a state. The last request
// before the next update wins, and it cancels a pending reset just as resetState cancels a pending
// switch.
void FlxG::switchState(const Ref<FlxState>& next) {
    if (!game || !next) return;
    game->_requestedState = next;
    game->_resetRequested = false;
}

void FlxG::resetState() {
    if (!game) return;
    game->_resetRequested = true;
    game->_requestedState = nullptr;
}

void FlxG::set_updateFramerate(int fps) { updateFramerate = std::clamp(fps, 1, 1000); }
void FlxG::set_drawFramerate(int fps) { drawFramerate = std::clamp(fps, 1, 1000); }

// The flag is kept even when there is no game or host yet; attach reads it later and applies it.
void FlxG::set_fullscreen(bool on) {
    fullscreen = on;
    if (game) game->setFullscreen(on);
}

// Groups are unfolded first on the a side, then on the b side, until two single objects remain:
// groups of 3 and 4 objects cost up to 12 box tests. Null and non-existing members are skipped,
// and the first hit ends the search. An a that is neither a group nor an FlxObject never overlaps.
bool FlxG::overlap(const Ref<FlxBasic>& a, const Ref<FlxBasic>& b) {
    if (!a || !b) return false;
    if (auto* g = dynamic_cast<FlxGroup*>(a.get())) {
        for (auto& m : g->members->items)
            if (m && m->exists && overlap(m, b)) return true;
        return false;
    }
    if (auto* g = dynamic_cast<FlxGroup*>(b.get())) {
        for (auto& m : g->members->items)
            if (m && m->exists && overlap(a, m)) return true;
        return false;
    }
    auto* o = dynamic_cast<FlxObject*>(a.get());
    return o && o->exists && b->exists && o->overlaps(b);
}

REFLECT_EXTEND(FlxG) {
    c.staticField("game", &FlxG::game);
    c.staticField("state", &FlxG::state);
    c.staticMethod("switchState", &FlxG::switchState);
    c.staticMethod("resetState", &FlxG::resetState);
    c.staticProp("updateFramerate", &FlxG::updateFramerate, &FlxG::set_updateFramerate);
    c.staticProp("drawFramerate", &FlxG::drawFramerate, &FlxG::set_drawFramerate);
    c.staticProp("fullscreen", &FlxG::fullscreen, &FlxG::set_fullscreen);
    c.staticMethod("overlap", &FlxG::overlap);
}

REFLECT_CLASS(FlxGame, openfl::Sprite, "flixel.FlxGame") {
    c.readOnly("ticks", &FlxGame::ticks);
    c.field("focusLostFramerate", &FlxGame::focusLostFramerate);
    c.readOnly("_state", &FlxGame::_state);
}

// Sizes of zero or less keep the current FlxG values. The two unnamed parameters have no effect.
// The first state isn't built here: its factory is stored and runs in the first update.
// FlxG::cameras must already be set, since it is dereferenced here.
FlxGame::FlxGame(int gw, int gh, StateFactory initialState, double, int ufps, int dfps, bool, bool startFullscreen)
    : initial_(std::move(initialState)) {
    if (gw > 0) FlxG::width = gw;
    if (gh > 0) FlxG::height = gh;
    FlxG::set_updateFramerate(ufps);
    FlxG::set_drawFramerate(dfps);
    FlxG::fullscreen = startFullscreen;
    FlxG::cameras->reset();
}

FlxGame::~FlxGame() {
    // The close callback registered in attach captures this, so the host must drop it before the
    // game is gone.
    if (host_) host_->forget(this);
}

void FlxGame::switchState() {
    Ref<FlxState> next = _requestedState;
    if (_resetRequested) {
        _resetRequested = false;
        if (_state) {
            const ClassInfo* cls = _state->getClass();
            // A reset builds a second object through the class's registered factory, without
            // arguments. If that gives nothing, the trace is written and the present state carries
            // on.
            if (cls && cls->canCreate()) next = cls->create(Args()).asRef<FlxState>();
            if (!next) TRACE("resetState: cannot make a new ", cls ? cls->path() : std::string("state"));
        }
    }
    // Cleared before create() runs, so a switch requested from inside create() survives and is
    // taken up by the next update.
    _requestedState = nullptr;
    if (!next) return;
    FrameHooks::runStateSwitch();
    FlxG::cameras->reset();
    // The local reference keeps the old state alive through destroy(), while _state is already
    // null for code that runs during it. FlxG::state still names the old state until the new one
    // is stored below.
    if (auto old = _state) {
        _state = nullptr;
        old->destroy();
    }
    _state = next;
    // Both references are set before create(), so that the new state can already be found through
    // FlxG while it builds itself.
    FlxG::state = next;
    next->_created = true;
    next->create();
    // The old screen is gone and the new one has loaded what it needs.
    heap::releaseFree();
}

void FlxGame::update(double elapsed) {
    // The factory is used once and then released; its state takes the same route as any requested
    // switch.
    if (!_state && initial_) {
        _requestedState = initial_();
        initial_ = nullptr;
    }
    // While a hook holds the switch, the request stays pending and the whole update is skipped: no
    // hooks, no state update and no camera update.
    if (_requestedState && FrameHooks::holdSwitch()) return;
    bool switching = _requestedState || _resetRequested;
    if (switching) switchState();
    // A state still building takes the frame whole, as its create() would have
    // (the frame of its create() does no step).
    if (_state && _state->building()) {
        if (!switching) _state->buildStep();
        return;
    }
    FrameHooks::runPreUpdate(elapsed);
    if (_state) _state->tryUpdate(elapsed);
    FrameHooks::runPostUpdate(elapsed);
    FlxG::cameras->update(elapsed);
}

void FlxGame::draw() {
    ++render::currentFrame;
    // The lists are emptied even when nothing will be drawn, so quads from an earlier frame can't
    // pile up or be shown again.
    for (auto& cam : FlxG::cameras->list->items)
        if (cam) cam->drawList.clear();
    if (!renderer && !drawAlways) return;
    if (_state && !_state->building()) _state->draw();
    if (!overlay_) {
        // Made on first use and kept outside FlxG::cameras, so a camera reset on a state switch
        // doesn't remove it.
        overlay_ = make<FlxCamera>();
        overlay_->bgColor = 0;
    }
    overlay_->drawList.clear();
    drawCounters(*openfl::Lib::current());
    if (FlxG::sound && FlxG::sound->soundTray) FlxG::sound->soundTray->drawOn(*overlay_);
    if (renderer) {
        // The overlay is added to a copy, which leaves the game's camera list unchanged. Being
        // last in the list puts it above the others, and it is left out when it holds nothing.
        std::vector<Ref<FlxCamera>> cams = FlxG::cameras->list->items;
        if (!overlay_->drawList.empty()) cams.push_back(overlay_);
        int outW = 0, outH = 0;
        if (host_) host_->drawableSize(outW, outH);
        FlxCamera::renderCameras(*renderer, cams, outW, outH);
    }
    ++frameCount;
}

// Walks the display tree depth first. An invisible node hides everything below it, and counters
// inside it don't count the frame either.
void FlxGame::drawCounters(openfl::DisplayObject& node) {
    if (!node.visible) return;
    if (auto* fps = dynamic_cast<openfl::FPS*>(&node)) {
        fps->frameDrawn(ticks);  // the game clock: fixed steps count their own time
        drawFpsCounter(*fps);
    }
    if (auto* c = dynamic_cast<openfl::DisplayObjectContainer*>(&node))
        for (int i = 0; i < c->numChildren(); ++i)
            if (auto child = c->getChildAt(i)) drawCounters(*child);
}

void FlxGame::drawFpsCounter(openfl::FPS& fps) {
    // The label is created on the first draw and stored in the counter, so later frames reuse it
    // and change its text or colour only when they differ.
    Ref<FlxText> label = refCast<FlxText>(fps.label);
    if (!label) {
        label = make<FlxText>(0, 0, 0, "FPS: 0", 14);
        label->set_color(FlxColor(static_cast<uint32_t>(fps.textColor)));
        fps.label = label;
    }
    std::string text = fps.text();
    if (label->text != text) label->set_text(text);
    // Only the low 24 bits are compared, so a text colour of 0xFFFFFF matches a label colour of
    // 0xFFFFFFFF despite the alpha byte.
    if (static_cast<uint32_t>(fps.textColor & 0xFFFFFF) != (label->color.value & 0xFFFFFF))
        label->set_color(FlxColor(static_cast<uint32_t>(fps.textColor)));
    auto m = fps.concatenatedMatrix();
    label->x = m->tx;
    label->y = m->ty;
    label->scrollFactor->set(0, 0);
    // The text colour is in the label's pixels: draw it untinted.
    FlxColor keep = label->color;
    label->color = FlxColor::WHITE;
    label->drawOn(*overlay_);
    // Put back because the comparison above reads it on the next frame; left white, it would
    // trigger set_color every frame for any other text colour.
    label->color = keep;
}

void FlxGame::step(double dt) {
    // Negative dt counts as zero, and a cap of zero or less means practically no cap. With a time
    // scale of 1 and a cap of 0.1, a dt of 0.25 gives an elapsed of 0.1.
    double elapsed = std::min(std::max(dt, 0.0) * FlxG::timeScale, FlxG::maxElapsed > 0 ? FlxG::maxElapsed : 1e9);
    FlxG::elapsed = elapsed;
    // The clock adds up the unscaled, uncapped time and keeps the fraction: two steps of 0.0625 s
    // give 125 ticks, where rounding each one down would give 124.
    tickAccum_ += std::max(dt, 0.0) * 1000;
    ticks = static_cast<int>(tickAccum_);
    update(elapsed);
    draw();
}

void FlxGame::onFocus() {
    focused = true;
    if (_state) _state->onFocus();
}

void FlxGame::onFocusLost() {
    focused = false;
    if (_state) _state->onFocusLost();
}

void FlxGame::attach(platform::LoopHost& host) {
    if (host_ && host_ != &host) host_->forget(this);
    render::Renderer* r = host.frameRenderer();
    renderer = r;
    host_ = &host;
    // The renderer is cleared only if it is still the one taken from this host. Clearing host_
    // keeps the destructor and setFullscreen from calling a closed host.
    host.whenClosed(this, [this, r] {
        if (renderer == r) renderer = nullptr;
        host_ = nullptr;
    });
    if (FlxG::fullscreen) host.setFullscreen(true);
}

void FlxGame::setFullscreen(bool on) {
    if (renderer && host_) host_->setFullscreen(on);
}

namespace {
// One event to the game: focus and size changes first, then the frame hooks.
void deliver(FlxGame& game, platform::LoopHost& host, const SDL_Event& e, double lag) {
    if (e.type == SDL_WINDOWEVENT) {
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) game.onFocus();
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) game.onFocusLost();
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            // Full screen may also change from outside (window manager keys).
            FlxG::fullscreen = host.fullscreen();
            if (game._state) game._state->onResize(e.window.data1, e.window.data2);
        }
    }
    FrameHooks::dispatchEvent(e, lag);
}
}  // namespace

void FlxGame::run(platform::LoopHost& host) {
    attach(host);
    double last = host.now();
    double updateAcc = 0, drawAcc = 0;
    auto ms = [&host] { return static_cast<int>(host.now() * 1000); };
    // Steps due within a microsecond count as due: a clock that only moves
    // while the loop waits never stalls on a rounding rest.
    constexpr double slack = 1e-6;
    while (!host.closing()) {
        SDL_Event e;
        double happened = 0;
        while (host.nextEvent(e, happened)) deliver(*this, host, e, host.now() - happened);
        // Closing may have been requested by the events just delivered, so check again before
        // doing a frame's work.
        if (host.closing()) break;
        double t = host.now();
        double dt = t - last;
        last = t;
        bool paused = FlxG::autoPause && !focused;
        int ufps = paused ? std::min(FlxG::updateFramerate, focusLostFramerate) : FlxG::updateFramerate;
        double updateStep = 1.0 / std::max(1, ufps);
        double drawStep = 1.0 /
                          std::max(1, paused ? std::min(FlxG::drawFramerate, focusLostFramerate) : FlxG::drawFramerate);
        updateAcc += dt;
        drawAcc += dt;
        if (paused) {
            // Time spent paused is thrown away, so regaining focus doesn't set off a burst of
            // catch-up steps.
            updateAcc = 0;
        } else if (FlxG::fixedTimestep) {
            // Catch up a few steps at most, then drop the backlog.
            int steps = 0;
            while (updateAcc >= updateStep - slack && steps < 4 && !host.closing()) {
                updateAcc -= updateStep;
                FlxG::elapsed = std::min(updateStep * FlxG::timeScale, FlxG::maxElapsed);
                ticks = ms();
                update(FlxG::elapsed);
                ++steps;
            }
            // At 60 updates per second, a 0.1 s stall makes six steps due: four run, the remaining
            // two are dropped here. A rest shorter than one step is kept for the next turn.
            if (updateAcc >= updateStep) updateAcc = 0;
            // A step taken within the slack can leave the rest slightly below zero.
            updateAcc = std::max(updateAcc, 0.0);
        } else if (updateAcc >= updateStep - slack) {
            FlxG::elapsed = std::min(updateAcc * FlxG::timeScale, FlxG::maxElapsed);
            updateAcc = 0;
            ticks = ms();
            update(FlxG::elapsed);
        }
        if (drawAcc >= drawStep - slack) {
            // At most one further draw stays due after a stall; a half-second gap at 60 draws per
            // second doesn't cause thirty draws in a row.
            drawAcc = std::clamp(drawAcc - drawStep, 0.0, drawStep);
            ticks = ms();
            draw();
            host.present();
            // Goes straight back to the events, since drawing and presenting took time and the
            // deadlines must be measured again.
            continue;
        }
        double wait = std::min(updateStep - updateAcc, drawStep - drawAcc);
        if (wait > slack) host.waitUntil(host.now() + wait);
    }
}
