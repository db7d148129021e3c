#include "LoadingState.h"

#include "Paths.h"
#include "StageData.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"

Dynamic LoadingState::getNextState(const Dynamic& target, bool stopMusic) {
    std::string directory = StageData::forceNextDirectory.empty() ? "shared" : StageData::forceNextDirectory;
    StageData::forceNextDirectory = "";
    Paths::setCurrentLevel(directory);
    traceAt("source/LoadingState", 162, "Setting asset folder to " + directory);
    if (stopMusic && FlxG::sound && FlxG::sound->music) FlxG::sound->music->stop();
    return target;
}

REFLECT_CLASS(LoadingState, Object, "LoadingState") {
    c.staticMethod("getNextState", &LoadingState::getNextState, {false});
}
