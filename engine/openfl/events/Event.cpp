/*
 * Defines the event type names and registers Event for reflection. EventDispatcher matches types
 * as plain strings, so an event reaches a listener only when both texts are equal, letter case
 * included. Type, flags and targets are registered as read-only; callers influence delivery
 * through the methods instead.
 */
#include "openfl/events/Event.h"

#include "core/Reflect.h"

const std::string Event::ADDED_TO_STAGE = "addedToStage";
const std::string Event::REMOVED_FROM_STAGE = "removedFromStage";
const std::string Event::ENTER_FRAME = "enterFrame";
const std::string Event::ACTIVATE = "activate";
const std::string Event::DEACTIVATE = "deactivate";
const std::string Event::RESIZE = "resize";
const std::string Event::COMPLETE = "complete";
const std::string Event::CHANGE = "change";
const std::string Event::SELECT = "select";
const std::string Event::CANCEL = "cancel";

// An event of type resize reads as [Event type="resize"].
std::string Event::toString() { return "[Event type=\"" + type + "\"]"; }

REFLECT_CLASS(Event, Object, "openfl.events.Event") {
    // The two defaults belong to the trailing arguments, bubbles and cancelable.
    c.ctor<std::string, bool, bool>({false, false});
    // These getters return the string by value, so a caller gets a copy and cannot alter the
    // shared constant.
    c.staticGetter("ADDED_TO_STAGE", [] { return Event::ADDED_TO_STAGE; });
    c.staticGetter("REMOVED_FROM_STAGE", [] { return Event::REMOVED_FROM_STAGE; });
    c.staticGetter("ENTER_FRAME", [] { return Event::ENTER_FRAME; });
    c.staticGetter("ACTIVATE", [] { return Event::ACTIVATE; });
    c.staticGetter("DEACTIVATE", [] { return Event::DEACTIVATE; });
    c.staticGetter("RESIZE", [] { return Event::RESIZE; });
    c.staticGetter("COMPLETE", [] { return Event::COMPLETE; });
    c.staticGetter("CHANGE", [] { return Event::CHANGE; });
    c.staticGetter("SELECT", [] { return Event::SELECT; });
    c.staticGetter("CANCEL", [] { return Event::CANCEL; });
    c.readOnly("type", &Event::type);
    c.readOnly("bubbles", &Event::bubbles);
    c.readOnly("cancelable", &Event::cancelable);
    c.readOnly("target", &Event::target);
    c.readOnly("currentTarget", &Event::currentTarget);
    c.method("preventDefault", &Event::preventDefault);
    c.method("isDefaultPrevented", &Event::isDefaultPrevented);
    c.method("stopPropagation", &Event::stopPropagation);
    c.method("stopImmediatePropagation", &Event::stopImmediatePropagation);
}
