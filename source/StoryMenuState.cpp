#include "StoryMenuState.h"

#include "WeekData.h"

#include "core/Reflect.h"
#include "core/Trace.h"

Map<std::string, bool> StoryMenuState::weekCompleted = newMap<std::string, bool>();

bool StoryMenuState::weekIsLocked(const std::string& name) { return isWeekLocked(name, weekCompleted); }

bool StoryMenuState::isWeekLocked(const std::string& name, const Map<std::string, bool>& completed) {
    Ref<WeekData> week = WeekData::weeksLoaded->get(name);
    if (!week) return false;
    const std::string& before = week->weekBefore;
    return !week->startUnlocked && !before.empty() && !(completed && completed->get(before));
}

void StoryMenuState::setWeekCompleted(const Dynamic& saved) {
    Map<std::string, bool> map = Conv<Map<std::string, bool>>::from(saved);
    if (!map) {
        TRACE("Ignoring weekCompleted of the wrong type: ", saved);
        return;
    }
    weekCompleted = map;
}

REFLECT_CLASS(StoryMenuState, MusicBeatState, "StoryMenuState") {
    c.staticField("weekCompleted", &StoryMenuState::weekCompleted);
    c.method("weekIsLocked", &StoryMenuState::weekIsLocked);
}
