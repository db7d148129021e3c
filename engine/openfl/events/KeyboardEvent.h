#pragma once
// "openfl.events.KeyboardEvent": a raw key-down or key-up. keyCode is a FlxKey
// code. The keyboard sends these to the key event target (the stage, once it
// registers itself with setKeyTarget) on the game thread, after it has updated
// its own key state: the first key-down of a press reads JUST_PRESSED in the
// listener, and an operating-system auto-repeat arrives as another KEY_DOWN
// while the key reads PRESSED.
#include "openfl/events/Event.h"

class EventDispatcher;

class KeyboardEvent : public Event {
    REFLECT_CLASS_DECL(KeyboardEvent)
public:
    static const std::string KEY_DOWN;
    static const std::string KEY_UP;

    explicit KeyboardEvent(std::string type = "", bool bubbles = false, bool cancelable = false, int charCode = 0,
                           int keyCode = 0, int keyLocation = 0, bool ctrlKey = false, bool altKey = false,
                           bool shiftKey = false)
        : Event(std::move(type), bubbles, cancelable),
          charCode(charCode),
          keyCode(keyCode),
          keyLocation(keyLocation),
          ctrlKey(ctrlKey),
          altKey(altKey),
          shiftKey(shiftKey) {}

    int charCode = 0;
    int keyCode = 0;
    int keyLocation = 0;
    bool ctrlKey = false;
    bool altKey = false;
    bool shiftKey = false;
    // Seconds between the key's own moment and this dispatch (0: now).
    double lag = 0;
    std::string toString() override;

    // The dispatcher that receives the keyboard's raw key events. Until a stage
    // registers itself, a stand-in dispatcher of this module receives them.
    static EventDispatcher& keyTarget();
    static void setKeyTarget(Ref<EventDispatcher> target);
};
