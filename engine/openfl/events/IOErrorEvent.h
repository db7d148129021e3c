/*
 * Carries a failure's message and number from the code that dispatches the event to its listeners;
 * toString writes the type and text but leaves out the number.
 */
#pragma once
// "openfl.events.IOErrorEvent": a failed read, write or dialog; `text` says why.
#include "openfl/events/Event.h"

class IOErrorEvent : public Event {
    REFLECT_CLASS_DECL(IOErrorEvent)
public:
    static const std::string IO_ERROR;

    explicit IOErrorEvent(std::string type = IO_ERROR, bool bubbles = true, bool cancelable = false,
                          std::string text = "", int id = 0)
        : Event(std::move(type), bubbles, cancelable), text(std::move(text)), errorID(id) {}

    std::string text;
    int errorID = 0;
    std::string toString() override;
};
