#pragma once
// The free play song list; for now only the screen a finished song returns to.
#include "MusicBeatState.h"
#include "core/Reflect.h"

class FreeplayState : public MusicBeatState {
    REFLECT_CLASS_DECL(FreeplayState)
public:
    FreeplayState() = default;

    // The story menu's lock rule over StoryMenuState::weekCompleted.
    bool weekIsLocked(const std::string& name);
};
