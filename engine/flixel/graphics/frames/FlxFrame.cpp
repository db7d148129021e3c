/*
 * Exposes a frame to reflection, with its angle as a plain int, and makes copies.
 */
#include "flixel/graphics/frames/FlxFrame.h"

#include "core/Reflect.h"

REFLECT_CLASS(FlxFrame, Object, "flixel.graphics.frames.FlxFrame") {
    c.field("name", &FlxFrame::name);
    c.field("frame", &FlxFrame::frame);
    c.field("sourceSize", &FlxFrame::sourceSize);
    c.field("offset", &FlxFrame::offset);
    c.field("flipX", &FlxFrame::flipX);
    c.field("flipY", &FlxFrame::flipY);
    c.getter("angle", [](FlxFrame& f) { return static_cast<int>(f.angle); });
}

// The rect and points are built anew, since sharing their Refs would let an edit to one frame
// alter the other. The parent stays a non-owning pointer.
Ref<FlxFrame> FlxFrame::copy() const {
    auto f = make<FlxFrame>(parent);
    f->name = name;
    f->frame = newRect(frame->x, frame->y, frame->width, frame->height);
    f->sourceSize = newPoint(sourceSize->x, sourceSize->y);
    f->offset = newPoint(offset->x, offset->y);
    f->angle = angle;
    f->flipX = flipX;
    f->flipY = flipY;
    return f;
}
