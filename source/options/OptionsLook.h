#pragma once
// What the options hub and its overlays share on screen: the "menuDesat"
// background tinted 0xFFEA71FD, centred, smoothed as the setting says, and the
// menu sounds at full volume.
#include "flixel/FlxSprite.h"

namespace optionslook {

Ref<FlxSprite> background();
void playSound(const char* name);

}  // namespace optionslook
