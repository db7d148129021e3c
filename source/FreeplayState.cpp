#include "FreeplayState.h"

#include "StoryMenuState.h"

#include "flixel/sound/FlxSound.h"

Ref<FlxSound> FreeplayState::vocals;

void FreeplayState::destroyFreeplayVocals() {
    if (vocals) {
        vocals->stop();
        vocals->destroy();
    }
    vocals = nullptr;
}

bool FreeplayState::weekIsLocked(const std::string& name) {
    return StoryMenuState::isWeekLocked(name, StoryMenuState::weekCompleted);
}

REFLECT_CLASS(FreeplayState, MusicBeatState, "FreeplayState") {
    c.staticField("vocals", &FreeplayState::vocals);
    c.staticMethod("destroyFreeplayVocals", &FreeplayState::destroyFreeplayVocals);
    c.method("weekIsLocked", &FreeplayState::weekIsLocked);
}
