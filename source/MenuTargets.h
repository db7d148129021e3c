#pragma once
// Screens and overlays the menus open. Screens are made by their registered
// class name; a name no screen class is registered under gives null and a
// trace line, and the key that asked does nothing. The overlays are made
// directly.
#include "core/Object.h"

#include <string>

class FlxState;
class FlxSubState;

namespace MenuTargets {
// A new screen of the named class; null (traced) when none is registered.
Ref<FlxState> screen(const std::string& path);
// Whether a screen class is registered under that name (nothing is traced or
// made).
bool hasScreen(const std::string& path);
// The gameplay-modifier overlay.
Ref<FlxSubState> modifiers();
// The score-reset question for a song (week -1) or a week's registry index.
Ref<FlxSubState> resetScore(const std::string& song, int difficulty, const std::string& character, int week = -1);
}  // namespace MenuTargets
