#pragma once
// A bitmap shared by sprites, with its cache key and cache flags. The graphic
// cache (FlxG.bitmap) holds graphics by key; `persist` keeps one through cache
// sweeps. A destroyed graphic draws nothing.
#include "core/Object.h"
#include "openfl/display/BitmapData.h"

#include <string>

class FlxFramesCollection;

class FlxGraphic : public Object {
    REFLECT_CLASS_DECL(FlxGraphic)
public:
    FlxGraphic(std::string key, Ref<openfl::BitmapData> bitmap, bool persist = false)
        : key(std::move(key)), bitmap(std::move(bitmap)), persist(persist) {}

    std::string key;
    Ref<openfl::BitmapData> bitmap;
    bool persist = false;
    bool destroyOnNoUse = true;
    bool unique = false;
    bool destroyed = false;

    // The whole image as one frame, shared by the sprites that load this
    // graphic plainly. A fresh one is made when the shared one went or was
    // changed. The collection holds the graphic, not the other way round.
    Ref<FlxFramesCollection> imageFrame();

    int width() const { return bitmap ? bitmap->width : 0; }
    int height() const { return bitmap ? bitmap->height : 0; }
    // Releases the bitmap; the graphic stays readable and draws nothing.
    void destroy();

private:
    friend class FlxFramesCollection;
    FlxFramesCollection* imageFrame_ = nullptr;  // cleared by the collection as it goes
};
