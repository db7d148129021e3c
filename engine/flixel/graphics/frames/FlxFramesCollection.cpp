/*
 * Keeps an ordered frame list and a name lookup in step. Frames enter through pushFrame, which
 * addAtlasFrame also uses, so the rule for repeated names sits in one place. The destructor and
 * isImageOf serve the image frame that FlxGraphic shares.
 */
#include "flixel/graphics/frames/FlxFramesCollection.h"

#include "core/Reflect.h"

REFLECT_CLASS(FlxFramesCollection, Object, "flixel.graphics.frames.FlxFramesCollection") {
    c.field("parent", &FlxFramesCollection::parent);
    c.field("frames", &FlxFramesCollection::frames);
    c.getter("numFrames", &FlxFramesCollection::numFrames);
    c.method("getByIndex", &FlxFramesCollection::getByIndex);
    c.method("getByName", &FlxFramesCollection::getByName);
    c.method("exists", &FlxFramesCollection::exists);
}

void FlxFramesCollection::pushFrame(const Ref<FlxFrame>& frame) {
    if (!frame) return;
    // Unnamed frames skip this test and the lookup, so several can coexist, reachable by index
    // only.
    if (!frame->name.empty() && framesHash->exists(frame->name)) return;
    if (!frame->parent) frame->parent = parent.get();
    frames->push(frame);
    if (!frame->name.empty()) framesHash->set(frame->name, frame);
}

Ref<FlxFrame> FlxFramesCollection::addAtlasFrame(double x, double y, double w, double h, double sourceW, double sourceH,
                                                 double offsetX, double offsetY, const std::string& name,
                                                 FlxFrameAngle angle, bool flipX, bool flipY) {
    auto f = make<FlxFrame>(parent.get());
    f->name = name;
    f->frame->set(x, y, w, h);
    f->sourceSize->set(sourceW, sourceH);
    f->offset->set(offsetX, offsetY);
    f->angle = angle;
    f->flipX = flipX;
    f->flipY = flipY;
    pushFrame(f);
    // When the name was taken, the new frame was dropped and the earlier one is returned, whose
    // area may differ from the arguments.
    return name.empty() ? f : framesHash->get(name);
}

// An emptied collection no longer passes isImageOf, so the graphic builds a new one on the next
// request.
void FlxFramesCollection::destroy() {
    frames->clear();
    framesHash->clear();
    parent = nullptr;
}

FlxFramesCollection::~FlxFramesCollection() {
    // The graphic may already point to a newer collection, which must not be forgotten when this
    // older one goes.
    if (sharedBy_ && sharedBy_->imageFrame_ == this) sharedBy_->imageFrame_ = nullptr;
}

bool FlxFramesCollection::isImageOf(const FlxGraphic* g, int w, int h) const {
    // The lookup must be empty because the whole-image frame is unnamed.
    if (type != FlxFrameCollectionType::IMAGE || parent.get() != g || !frames || frames->length() != 1 || !framesHash ||
        framesHash->size() != 0)
        return false;
    const FlxFrame* f = frames->items[0].get();
    if (!f || f->parent != g || !f->name.empty() || f->angle != FlxFrameAngle::ANGLE_0 || f->flipX || f->flipY ||
        !f->frame || !f->sourceSize || !f->offset)
        return false;
    const FlxRect& r = *f->frame;
    return r.x == 0 && r.y == 0 && r.width == w && r.height == h && f->sourceSize->x == w && f->sourceSize->y == h &&
           f->offset->x == 0 && f->offset->y == 0;
}
