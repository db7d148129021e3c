/*
 * Registers Sprite for reflection as a container without members of its own.
 */
#include "openfl/display/Sprite.h"

#include "core/Reflect.h"

namespace openfl {

REFLECT_CLASS(Sprite, DisplayObjectContainer, "openfl.display.Sprite") {}

}  // namespace openfl
