#pragma once
// "openfl.display.PixelSnapping": how a Bitmap's position is snapped when it
// is drawn. AUTO rounds the position to whole pixels when the bitmap's full
// transform is a pure translation; ALWAYS rounds the translation always;
// NEVER draws where the transform says.
#include "core/Reflect.h"

namespace openfl {
enum class PixelSnapping : int { NEVER, AUTO, ALWAYS };
}
REFLECT_ENUM_DECL(openfl::PixelSnapping)
