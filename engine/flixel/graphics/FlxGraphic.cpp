/*
 * Keeps a bitmap's lifetime and its shared whole-image frame. The collection owns the graphic,
 * while the graphic keeps only a raw pointer back, so the two form no reference cycle.
 */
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
    imageFrame_ = nullptr;
}

Ref<FlxFramesCollection> FlxGraphic::imageFrame() {
    int w = width(), h = height();
    // The raw pointer owns nothing, so the count must be above zero before a new Ref wraps it.
    if (FlxFramesCollection* c = imageFrame_; c && c->refCount() > 0 && c->isImageOf(this, w, h))
        return Ref<FlxFramesCollection>(c);
    auto c = make<FlxFramesCollection>(Ref<FlxGraphic>(this), FlxFrameCollectionType::IMAGE);
    c->addAtlasFrame(0, 0, w, h, w, h, 0, 0, "");
    // Lets the collection's destructor find this graphic and clear imageFrame_.
    c->sharedBy_ = Ref<FlxGraphic>(this);
    imageFrame_ = c.get();
    return c;
}
