/*
 * Defines the type string and text form of the I/O failure event and registers the class for
 * reflection, with text and errorID as read-only members.
 */
#include "openfl/events/IOErrorEvent.h"

#include "core/Reflect.h"

const std::string IOErrorEvent::IO_ERROR = "ioError";

std::string IOErrorEvent::toString() { return "[IOErrorEvent type=\"" + type + "\" text=\"" + text + "\"]"; }

REFLECT_CLASS(IOErrorEvent, Event, "openfl.events.IOErrorEvent") {
    c.ctor<std::string, bool, bool, std::string, int>({"ioError", true, false, "", 0});
    c.staticGetter("IO_ERROR", [] { return IOErrorEvent::IO_ERROR; });
    c.readOnly("text", &IOErrorEvent::text);
    c.readOnly("errorID", &IOErrorEvent::errorID);
}
