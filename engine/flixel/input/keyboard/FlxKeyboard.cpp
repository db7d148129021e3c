/*
 * Turns SDL key events into per-key states and raw keyboard events. The event handler translates
 * each event to a FlxKey code and calls keyDown or keyUp, which change the key's InputButton,
 * stamp its order and then dispatch the event. Before each tick's update a hook calls update() to
 * move the states on. Queries only read the states, so `enabled` hides the keys from them while
 * tracking and raw events go on.
 */
#include "flixel/input/keyboard/FlxKeyboard.h"

#include "core/Reflect.h"
#include "flixel/FlxG.h"
#include "openfl/events/EventDispatcher.h"
#include "openfl/events/KeyboardEvent.h"
#include "host/FrameHooks.h"

#include <SDL.h>

namespace {
// Guards the array index; the negative codes ANY and NONE fail here.
bool validCode(int code) { return code >= 0 && code <= FlxKey::MAX_CODE; }

void sendEvent(const std::string& type, int code, int charCode, bool ctrl, bool alt, bool shift) {
    auto ev = make<KeyboardEvent>(type, true, false, charCode, code, 0, ctrl, alt, shift);
    ev->lag = FrameHooks::eventLag();
    KeyboardEvent::keyTarget().dispatchEvent(ev);
}
}  // namespace

FlxKeyboard::FlxKeyboard()
    : pressed(make<FlxKeyList>(this, FlxInputState::PRESSED)),
      justPressed(make<FlxKeyList>(this, FlxInputState::JUST_PRESSED)),
      justReleased(make<FlxKeyList>(this, FlxInputState::JUST_RELEASED)),
      released(make<FlxKeyList>(this, FlxInputState::RELEASED)) {}

// While disabled every status reads false, RELEASED included.
bool FlxKeyboard::checkStatus(int key, int status) const {
    if (!enabled) return false;
    // ANY is -2 and would fail validCode, so it is handled first. Codes without a name are left
    // out of the scan.
    if (key == FlxKey::ANY) {
        for (int c = 0; c <= FlxKey::MAX_CODE; ++c)
            if (FlxKey::cname(c) && keys_[static_cast<size_t>(c)].check(status)) return true;
        return false;
    }
    if (!validCode(key) || !FlxKey::cname(key)) return false;
    return keys_[static_cast<size_t>(key)].check(status);
}

bool FlxKeyboard::anyInState(const Array<int>& keys, int status) const {
    if (!keys) return false;
    for (int k : keys->items)
        if (checkStatus(k, status)) return true;
    return false;
}

int FlxKeyboard::firstInState(int status) const {
    if (!enabled) return FlxKey::NONE;
    int best = FlxKey::NONE;
    uint32_t bestOrder = 0;
    for (int c = 0; c <= FlxKey::MAX_CODE; ++c) {
        if (!keys_[static_cast<size_t>(c)].check(status) || !FlxKey::cname(c)) continue;
        // Keys that were never touched have no meaningful stamp, so for RELEASED the lowest named
        // code is the answer.
        if (status == FlxInputState::RELEASED) return c;
        // The smallest stamp came first: with A (65) stamped 7 and LEFT (37) stamped 9, the result
        // is 65 although 37 is scanned earlier.
        if (best == FlxKey::NONE || order_[static_cast<size_t>(c)] < bestOrder) {
            best = c;
            bestOrder = order_[static_cast<size_t>(c)];
        }
    }
    return best;
}

void FlxKeyboard::reset() {
    // Stamps stay as they are; later presses get higher ones, so their order still holds.
    for (auto& k : keys_) k.reset();
}

void FlxKeyboard::keyDown(int code, bool repeat, int charCode, bool ctrl, bool alt, bool shift) {
    if (!validCode(code)) return;
    auto& k = keys_[static_cast<size_t>(code)];
    // A repeat never presses, so a key held down across reset() stays released until it is pressed
    // anew. A second down for a held key keeps the first stamp.
    if (!repeat && !k.down()) {
        k.press();
        order_[static_cast<size_t>(code)] = ++pressCounter_;
    }
    // Sent after the state change, so a listener that reads the keyboard sees the new state.
    sendEvent(KeyboardEvent::KEY_DOWN, code, charCode, ctrl, alt, shift);
}

void FlxKeyboard::keyUp(int code, int charCode, bool ctrl, bool alt, bool shift) {
    if (!validCode(code)) return;
    auto& k = keys_[static_cast<size_t>(code)];
    k.release();
    // Stamped again on release, which makes firstJustReleased follow the order of release and not
    // of pressing.
    order_[static_cast<size_t>(code)] = ++pressCounter_;
    sendEvent(KeyboardEvent::KEY_UP, code, charCode, ctrl, alt, shift);
}

void FlxKeyboard::releaseAll() {
    // Goes through keyUp so that each held key also gets its KEY_UP event, with no character and
    // no modifiers.
    for (int c = 0; c <= FlxKey::MAX_CODE; ++c)
        if (keys_[static_cast<size_t>(c)].down()) keyUp(c);
}

void FlxKeyboard::update() {
    for (auto& k : keys_) k.update();
}

Ref<FlxKeyboard> FlxG::keys = make<FlxKeyboard>();

namespace {
// Printable ASCII and Return give a character code, other keys 0. Shift changes letters only: 'a'
// (97) becomes 65, while '1' stays 49.
int charCodeOf(SDL_Keycode sym, Uint16 mod) {
    if (sym < 32 || sym > 126) return sym == SDLK_RETURN ? 13 : 0;
    int ch = sym;
    if ((mod & KMOD_SHIFT) && ch >= 'a' && ch <= 'z') ch = ch - 'a' + 'A';
    return ch;
}

// Initialising this constant registers both hooks at startup, without a call from elsewhere.
const bool hooksInstalled = [] {
    FrameHooks::addEventHandler(FrameHooks::Order::Input, [](const SDL_Event& e) {
        if (!FlxG::keys) return;
        if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
            int code = FlxKey::fromSDL(e.key.keysym.sym, e.key.keysym.scancode);
            // Neither symbol nor position is known, so there is no state to change and no raw
            // event is sent.
            if (code < 0) return;
            Uint16 mod = e.key.keysym.mod;
            int ch = charCodeOf(e.key.keysym.sym, mod);
            bool ctrl = mod & KMOD_CTRL, alt = mod & KMOD_ALT, shift = mod & KMOD_SHIFT;
            if (e.type == SDL_KEYDOWN) FlxG::keys->keyDown(code, e.key.repeat != 0, ch, ctrl, alt, shift);
            else FlxG::keys->keyUp(code, ch, ctrl, alt, shift);
        } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            FlxG::keys->releaseAll();
        }
    });
    FrameHooks::addPreUpdate(FrameHooks::Order::Input, [](double) {
        if (FlxG::keys) FlxG::keys->update();
    });
    return true;
}();
}  // namespace

REFLECT_CLASS(FlxKeyboard, Object, "flixel.input.keyboard.FlxKeyboard") {
    c.field("enabled", &FlxKeyboard::enabled);
    c.field("preventDefaultKeys", &FlxKeyboard::preventDefaultKeys);
    c.readOnly("pressed", &FlxKeyboard::pressed);
    c.readOnly("justPressed", &FlxKeyboard::justPressed);
    c.readOnly("justReleased", &FlxKeyboard::justReleased);
    c.readOnly("released", &FlxKeyboard::released);
    c.method("checkStatus", &FlxKeyboard::checkStatus);
    c.method("anyPressed", &FlxKeyboard::anyPressed);
    c.method("anyJustPressed", &FlxKeyboard::anyJustPressed);
    c.method("anyJustReleased", &FlxKeyboard::anyJustReleased);
    c.method("firstPressed", &FlxKeyboard::firstPressed);
    c.method("firstJustPressed", &FlxKeyboard::firstJustPressed);
    c.method("firstJustReleased", &FlxKeyboard::firstJustReleased);
    c.method("reset", &FlxKeyboard::reset);
}

REFLECT_EXTEND(FlxG) {
    c.staticField("keys", &FlxG::keys);
    // By name, FlxG.stage is where raw key listeners go.
    c.staticGetter("stage", [] { return Ref<EventDispatcher>(&KeyboardEvent::keyTarget()); });
}
