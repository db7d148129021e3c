#include "flixel/graphics/FlxGraphic.h"

#include "core/Reflect.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"

REFLECT_CLASS(FlxGraphic, Object, "flixel.graphics.FlxGraphic") {
    c.field("key", &FlxGraphic::key);
    c.field("bitmap", &FlxGraphic::bitmap);
    c.field("persist", &FlxGraphic::persist);
    c.field("destroyOnNoUse", &FlxGraphic::destroyOnNoUse);
    c.field("unique", &FlxGraphic::unique);
    c.getter("width", &FlxGraphic::width);
    c.getter("height", &FlxGraphic::height);
    c.method("destroy", &FlxGraphic::destroy);
}

void FlxGraphic::destroy() {
    if (destroyed) return;
    destroyed = true;
    if (bitmap) bitmap->dispose();
    bitmap = nullptr;
    imageFrame = nullptr;
}
