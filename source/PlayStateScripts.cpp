// The script bridge: hooks, shared variables, character scripts and the
// on-screen message lines. No script host runs in this build, so every hook
// answers Function_Continue (0).
#include "PlayState.h"

void PlayState::startCharacterLua(const std::string&) {}

void PlayState::addTextToDebug(const std::string& text, FlxColor) { debugLines->push(text); }

Dynamic PlayState::callOnLuas(const std::string&, const DynArray&, bool, const DynArray&) { return Dynamic(0); }

void PlayState::setOnLuas(const std::string&, const Dynamic&) {}
