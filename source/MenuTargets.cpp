/*
 * Creates menu destinations, looking screens up by class name at run time and building the two
 * overlays directly. hasScreen and screen share stateClass, so both apply the same test to a name.
 */
#include "MenuTargets.h"

#include "GameplayChangersSubstate.h"
#include "ResetScoreSubState.h"

#include "core/ClassInfo.h"
#include "core/Trace.h"
#include "flixel/FlxSubState.h"

namespace {
const ClassInfo* stateClass(const std::string& path) {
    const ClassInfo* cls = Classes::find(path);
    // The name must be registered, creatable and derived from FlxState; a registered sprite class,
    // for instance, is refused.
    if (!cls || !cls->canCreate() || !cls->isSubclassOf(FlxState::staticClass())) return nullptr;
    return cls;
}

template <class T>
Ref<T> createNamed(const std::string& path, const Args& args) {
    const ClassInfo* cls = stateClass(path);
    // An unknown name and an object that is not a T both end as null, so one trace covers both.
    Ref<T> made = cls ? cls->create(args).asRef<T>() : Ref<T>();
    if (!made) TRACE(path, " is not a screen of this game");
    return made;
}
}  // namespace

namespace MenuTargets {

bool hasScreen(const std::string& path) { return stateClass(path) != nullptr; }

// Passes no arguments, so a screen opened this way must be constructible without them.
Ref<FlxState> screen(const std::string& path) { return createNamed<FlxState>(path, Args()); }

Ref<FlxSubState> modifiers() { return make<GameplayChangersSubstate>(); }

Ref<FlxSubState> resetScore(const std::string& song, int difficulty, const std::string& character, int week) {
    return make<ResetScoreSubState>(song, difficulty, character, week);
}

}  // namespace MenuTargets
