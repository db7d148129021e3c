/*
 * Registers Stage for reflection and exposes its size, alignment and scale mode as fields.
 */
#include "openfl/display/Stage.h"

#include "core/Reflect.h"

using openfl::Stage;

REFLECT_CLASS(Stage, openfl::DisplayObjectContainer, "openfl.display.Stage") {
    c.field("stageWidth", &Stage::stageWidth);
    c.field("stageHeight", &Stage::stageHeight);
    c.field("align", &Stage::align);
    c.field("scaleMode", &Stage::scaleMode);
}
