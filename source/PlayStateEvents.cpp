// Chart events: due events fire in time order.
#include "PlayState.h"

#include "Conductor.h"

void PlayState::checkEventNote() {
    while (eventNotes && !eventNotes->empty()) {
        Dynamic ev = eventNotes->at(0);
        if (Conductor::songPosition < ev.get("strumTime").asFloat()) break;
        eventNotes->shift();
        triggerEventNote(ev.get("event").asString(), ev.get("value1").asString(), ev.get("value2").asString());
    }
}

void PlayState::triggerEventNote(const std::string& eventName, const Dynamic& value1, const Dynamic& value2) {
    callOnLuas("onEvent", newDynArray({Dynamic(eventName), value1, value2}));
}
