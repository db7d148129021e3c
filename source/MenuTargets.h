#pragma once
// Screens and overlays the menus open. Screens this build may not have yet
// are looked up by class name, so they open as soon as they are registered;
// until then the caller gets null and a trace line, and the key does nothing.
// Once a class exists, its caller can make it directly.
#include "core/Object.h"

#include <string>

class FlxState;
class FlxSubState;

namespace MenuTargets {
// A new screen of the named class; null (traced) when the build has none.
Ref<FlxState> screen(const std::string& path);
// Whether the build has a screen of that class (nothing is traced or made).
bool hasScreen(const std::string& path);
// The gameplay-modifier overlay.
Ref<FlxSubState> modifiers();
// The score-reset question for a song (week -1) or a week's registry index.
Ref<FlxSubState> resetScore(const std::string& song, int difficulty, const std::string& character, int week = -1);
}  // namespace MenuTargets
