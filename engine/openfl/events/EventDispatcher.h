#pragma once
// "openfl.events.EventDispatcher": listeners by event type. Listeners are
// callables compared by value, so a bound method read twice from the same
// object removes the listener it added. Higher priority runs first; equal
// priorities run in the order added. A listener removed during a dispatch is
// not called afterwards; one added during a dispatch waits for the next.
#include "core/Dynamic.h"

#include <memory>
#include <string>
#include <vector>

class Event;

class EventDispatcher : public Object {
    REFLECT_CLASS_DECL(EventDispatcher)
public:
    EventDispatcher() = default;

    void addEventListener(const std::string& type, const Dynamic& listener, bool useCapture = false, int priority = 0,
                          bool useWeakReference = false);
    void removeEventListener(const std::string& type, const Dynamic& listener, bool useCapture = false);
    bool hasEventListener(const std::string& type) const;
    // Calls the listeners of the event's type with the event; true unless a
    // cancelable event had its default prevented.
    virtual bool dispatchEvent(const Ref<Event>& event);

private:
    struct Listener {
        std::string type;
        Dynamic fn;
        bool useCapture;
        int priority;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Listener>> listeners_;
};
