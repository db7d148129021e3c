/*
 * Defines the key event and holds the one dispatcher that raw key events go to. setKeyTarget
 * replaces that dispatcher for the whole program, and keyTarget hands it out by reference.
 */
#include "openfl/events/KeyboardEvent.h"

#include "core/Reflect.h"
#include "openfl/events/EventDispatcher.h"

const std::string KeyboardEvent::KEY_DOWN = "keyDown";
const std::string KeyboardEvent::KEY_UP = "keyUp";

std::string KeyboardEvent::toString() {
    return "[KeyboardEvent type=\"" + type + "\" keyCode=" + std::to_string(keyCode) + "]";
}

namespace {
// Built on first call, so it exists even when another file's static initializer asks for it.
Ref<EventDispatcher>& keyTargetRef() {
    static Ref<EventDispatcher> t = make<EventDispatcher>();
    return t;
}
}  // namespace

EventDispatcher& KeyboardEvent::keyTarget() { return *keyTargetRef(); }
void KeyboardEvent::setKeyTarget(Ref<EventDispatcher> t) {
    // A null target is ignored, which lets keyTarget dereference without a check.
    if (t) keyTargetRef() = std::move(t);
}

REFLECT_CLASS(KeyboardEvent, Event, "openfl.events.KeyboardEvent") {
    c.ctor<std::string, bool, bool, int, int, int, bool, bool, bool>({false, false, 0, 0, 0, false, false, false});
    c.staticGetter("KEY_DOWN", [] { return KeyboardEvent::KEY_DOWN; });
    c.staticGetter("KEY_UP", [] { return KeyboardEvent::KEY_UP; });
    c.field("charCode", &KeyboardEvent::charCode);
    c.field("keyCode", &KeyboardEvent::keyCode);
    c.field("keyLocation", &KeyboardEvent::keyLocation);
    c.field("ctrlKey", &KeyboardEvent::ctrlKey);
    c.field("altKey", &KeyboardEvent::altKey);
    c.field("shiftKey", &KeyboardEvent::shiftKey);
}
