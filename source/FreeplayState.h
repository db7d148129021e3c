#pragma once
// The free play song list; for now the preview voices other menus stop.
#include "MusicBeatState.h"
#include "core/Reflect.h"

class FlxSound;

class FreeplayState : public MusicBeatState {
    REFLECT_CLASS_DECL(FreeplayState)
public:
    FreeplayState() = default;

    // The preview's voice track; it keeps playing after the list is left.
    static Ref<FlxSound> vocals;
    static void destroyFreeplayVocals();

    // The story menu's lock rule over StoryMenuState::weekCompleted.
    bool weekIsLocked(const std::string& name);
};
