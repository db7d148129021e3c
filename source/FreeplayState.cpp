#include "FreeplayState.h"

#include "StoryMenuState.h"

bool FreeplayState::weekIsLocked(const std::string& name) {
    return StoryMenuState::isWeekLocked(name, StoryMenuState::weekCompleted);
}

REFLECT_CLASS(FreeplayState, MusicBeatState, "FreeplayState") { c.method("weekIsLocked", &FreeplayState::weekIsLocked); }
