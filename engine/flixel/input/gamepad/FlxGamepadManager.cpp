/*
 * Tracks the connected controllers and polls them from a pre-update hook. update() refreshes SDL,
 * frees the slots of unplugged pads, opens new controllers and then polls, so a freed slot can be
 * taken again in the same pass. A pad's id is its index in slots_; instanceIds_ runs parallel to
 * it with SDL's id for the device, or -1 for an empty slot.
 */
#include "flixel/input/gamepad/FlxGamepadManager.h"

#include "core/Reflect.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "host/FrameHooks.h"

#include <SDL.h>

#include <algorithm>

int FlxGamepadManager::get_numActiveGamepads() const {
    int n = 0;
    for (const auto& p : slots_)
        if (p) ++n;
    return n;
}

Ref<FlxGamepad> FlxGamepadManager::getByID(int id) const {
    if (id < 0 || id >= static_cast<int>(slots_.size())) return nullptr;
    return slots_[static_cast<size_t>(id)];
}

Array<Ref<FlxGamepad>> FlxGamepadManager::getActiveGamepads() const {
    auto out = newArray<Ref<FlxGamepad>>();
    for (const auto& p : slots_)
        if (p) out->push(p);
    return out;
}

// Active means plugged in, not in use. get_firstActive() passes the -1 on to getByID(), which
// turns it into null.
int FlxGamepadManager::getFirstActiveGamepadID() const {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i]) return static_cast<int>(i);
    return -1;
}

Ref<FlxGamepad> FlxGamepadManager::get_firstActive() const { return getByID(getFirstActiveGamepadID()); }

Ref<FlxGamepad> FlxGamepadManager::get_lastActive() const {
    // lastActive_ keeps an unplugged pad alive, so connected decides whether it may still be
    // returned.
    if (lastActive_ && lastActive_->connected) return lastActive_;
    return get_firstActive();
}

bool FlxGamepadManager::anyInState(int id, int status) const {
    if (!FlxGamepadInputID::cname(id)) id = FlxGamepadInputID::NONE;
    for (const auto& p : slots_)
        if (p && p->checkStatus(id, status)) return true;
    return false;
}

void FlxGamepadManager::reset() {
    for (const auto& p : slots_)
        if (p) p->reset();
}

bool FlxGamepadManager::ensureInit() {
    // 0 is untried, 1 ready, -1 failed. A failure is kept, so it is traced once and not retried
    // every tick.
    if (initState_ == 0) {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
            initState_ = 1;
        } else {
            TRACE("Gamepads unavailable: ", SDL_GetError());
            initState_ = -1;
        }
    }
    return initState_ == 1;
}

void FlxGamepadManager::update() {
    if (!ensureInit()) return;
    SDL_GameControllerUpdate();
    // Unplugged pads free their slot; the object stays readable, disconnected.
    for (size_t i = 0; i < slots_.size(); ++i) {
        auto& p = slots_[i];
        if (p && !SDL_GameControllerGetAttached(p->controller())) {
            TRACE("Gamepad ", static_cast<int>(i), " disconnected");
            p->detach();
            p = nullptr;
            instanceIds_[i] = -1;
        }
    }
    int n = SDL_NumJoysticks();
    for (int d = 0; d < n; ++d) {
        SDL_JoystickID iid = SDL_JoystickGetDeviceInstanceID(d);
        // The device index d shifts as devices come and go, so open pads are recognised by
        // instance id. A negative id is SDL's error value and would also match the -1 of empty
        // slots.
        if (iid < 0 || std::find(instanceIds_.begin(), instanceIds_.end(), iid) != instanceIds_.end()) continue;
        if (!SDL_IsGameController(d)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(d);
        if (!c) continue;
        // The lowest free slot is reused: if pad 0 of two is unplugged, the next one gets id 0 and
        // pad 1 keeps its id.
        auto slot = std::find(slots_.begin(), slots_.end(), nullptr);
        size_t id = static_cast<size_t>(slot - slots_.begin());
        if (slot == slots_.end()) {
            // Growing slots_ invalidates the iterator, so id was taken before; it equals the old
            // size, the index of the new element.
            slots_.emplace_back();
            instanceIds_.push_back(-1);
        }
        auto pad = make<FlxGamepad>(static_cast<int>(id));
        // Copied once on connect, so a later change of globalDeadZone does not reach pads already
        // open.
        pad->deadZone = globalDeadZone;
        pad->attach(c);
        slots_[id] = pad;
        instanceIds_[id] = iid;
    }
    // With presses on several pads in one tick, the highest slot becomes the last active one.
    for (const auto& p : slots_)
        if (p && p->poll()) lastActive_ = p;
}

Ref<FlxGamepadManager> FlxG::gamepads = make<FlxGamepadManager>();

namespace {
// The constant exists for its initializer, which adds the hook during static initialization. The
// hook reads FlxG::gamepads each time because that reflected field may be replaced.
const bool hooksInstalled = [] {
    FrameHooks::addPreUpdate(FrameHooks::Order::Gamepads, [](double) {
        if (FlxG::gamepads) FlxG::gamepads->update();
    });
    return true;
}();
}  // namespace

REFLECT_CLASS(FlxGamepadManager, Object, "flixel.input.gamepad.FlxGamepadManager") {
    c.field("globalDeadZone", &FlxGamepadManager::globalDeadZone);
    c.getter("numActiveGamepads", &FlxGamepadManager::get_numActiveGamepads);
    c.getter("firstActive", &FlxGamepadManager::get_firstActive);
    c.getter("lastActive", &FlxGamepadManager::get_lastActive);
    c.method("getByID", &FlxGamepadManager::getByID);
    c.method("getActiveGamepads", &FlxGamepadManager::getActiveGamepads);
    c.method("getFirstActiveGamepadID", &FlxGamepadManager::getFirstActiveGamepadID);
    c.method("anyPressed", &FlxGamepadManager::anyPressed);
    c.method("anyJustPressed", &FlxGamepadManager::anyJustPressed);
    c.method("anyJustReleased", &FlxGamepadManager::anyJustReleased);
    c.method("anyButton", &FlxGamepadManager::anyButton, {static_cast<int>(FlxInputState::PRESSED)});
    c.method("reset", &FlxGamepadManager::reset);
}

REFLECT_EXTEND(FlxG) { c.staticField("gamepads", &FlxG::gamepads); }
