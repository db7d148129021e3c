#pragma once
// The hand-over into the play state; for now the step that turns the stage's
// asset library into the current level.
#include "core/Reflect.h"

class LoadingState : public Object {
    REFLECT_CLASS_DECL(LoadingState)
public:
    // Consumes StageData.forceNextDirectory (empty means "shared"), sets the
    // current level, stops the music when asked and returns the target
    // unchanged.
    static Dynamic getNextState(const Dynamic& target, bool stopMusic);
};
