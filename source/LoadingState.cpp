#include "LoadingState.h"

#include "Paths.h"
#include "StageData.h"
#include "core/Trace.h"

Dynamic LoadingState::getNextState(const Dynamic& target, bool) {
    std::string directory = StageData::forceNextDirectory.empty() ? "shared" : StageData::forceNextDirectory;
    StageData::forceNextDirectory = "";
    Paths::setCurrentLevel(directory);
    traceAt("source/LoadingState", 162, "Setting asset folder to " + directory);
    return target;
}

REFLECT_CLASS(LoadingState, Object, "LoadingState") {
    c.staticMethod("getNextState", &LoadingState::getNextState, {false});
}
