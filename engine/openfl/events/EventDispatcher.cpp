/*
 * Keeps the listeners of all types in one list, sorted by falling priority, and dispatches from a
 * snapshot of the matching ones. List and snapshot share the same entries, so a removal mark set
 * during a dispatch is seen by the loop still running.
 */
#include "openfl/events/EventDispatcher.h"

#include "core/Reflect.h"
#include "openfl/events/Event.h"

#include <algorithm>

void EventDispatcher::addEventListener(const std::string& type, const Dynamic& listener, bool useCapture, int priority,
                                       bool) {
    if (!listener.isFunction()) return;
    // A repeated add is ignored even with another priority; the first one stands.
    for (auto& l : listeners_)
        if (l->type == type && l->useCapture == useCapture && l->fn == listener) return;
    auto entry = std::make_shared<Listener>(Listener{type, listener, useCapture, priority});
    // Goes before the first lower priority, hence after its equals: with 5, 0, 0 in the list, a
    // new 3 goes second and a new 0 last.
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [&](const std::shared_ptr<Listener>& l) { return l->priority < priority; });
    listeners_.insert(it, std::move(entry));
}

void EventDispatcher::removeEventListener(const std::string& type, const Dynamic& listener, bool useCapture) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        auto& l = *it;
        if (l->type == type && l->useCapture == useCapture && l->fn == listener) {
            // Marked before the erase, because l refers to the slot being erased.
            l->removed = true;
            listeners_.erase(it);
            return;
        }
    }
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [&](const std::shared_ptr<Listener>& l) { return l->type == type; });
}

bool EventDispatcher::dispatchEvent(const Ref<Event>& event) {
    if (!event) return false;
    // Keeps the dispatcher alive should a listener release the last other reference to it.
    Ref<EventDispatcher> keep(this);
    event->resetDelivery();
    if (event->target.isNull()) event->target = Dynamic(this);
    event->currentTarget = Dynamic(this);
    std::vector<std::shared_ptr<Listener>> snapshot;
    for (auto& l : listeners_)
        if (l->type == event->type) snapshot.push_back(l);
    for (auto& l : snapshot) {
        if (l->removed) continue;
        l->fn({Dynamic(event)});
        if (event->stopped()) break;
    }
    return !event->isDefaultPrevented();
}

REFLECT_CLASS(EventDispatcher, Object, "openfl.events.EventDispatcher") {
    c.method("addEventListener", &EventDispatcher::addEventListener, {false, 0, false});
    c.method("removeEventListener", &EventDispatcher::removeEventListener, {false});
    c.method("hasEventListener", &EventDispatcher::hasEventListener);
    c.method("dispatchEvent", &EventDispatcher::dispatchEvent);
}
