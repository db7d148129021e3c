/*
 * Carries a notification's type, flags and targets, along with two private marks through which
 * listeners answer the dispatcher. EventDispatcher clears the stop mark before each delivery and
 * reads it after each listener; the prevented mark decides its return value.
 */
#pragma once
// "openfl.events.Event": a typed notification sent through an EventDispatcher.
#include "core/Dynamic.h"

#include <string>

class Event : public Object {
    REFLECT_CLASS_DECL(Event)
public:
    static const std::string ADDED_TO_STAGE;
    static const std::string REMOVED_FROM_STAGE;
    static const std::string ENTER_FRAME;
    static const std::string ACTIVATE;
    static const std::string DEACTIVATE;
    static const std::string RESIZE;
    static const std::string COMPLETE;
    static const std::string CHANGE;
    static const std::string SELECT;
    static const std::string CANCEL;

    explicit Event(std::string type = "", bool bubbles = false, bool cancelable = false)
        : type(std::move(type)), bubbles(bubbles), cancelable(cancelable) {}

    std::string type;
    bool bubbles = false;
    bool cancelable = false;
    // Set by the dispatcher while the event is delivered.
    Dynamic target;
    // Set at every dispatch, while target is set only when still null, so an event sent on through
    // another dispatcher keeps its first target.
    Dynamic currentTarget;

    void preventDefault() {
        // Has no effect unless the event is cancelable.
        if (cancelable) defaultPrevented_ = true;
    }
    bool isDefaultPrevented() const { return defaultPrevented_; }
    // Stops delivery to the remaining listeners.
    void stopImmediatePropagation() { stopped_ = true; }
    void stopPropagation() { stopped_ = true; }
    bool stopped() const { return stopped_; }
    // Without this call, an event stopped once would reach just one listener when sent again.
    void resetDelivery() { stopped_ = false; }
    std::string toString() override;

private:
    bool defaultPrevented_ = false;
    bool stopped_ = false;
};
