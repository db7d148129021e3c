#pragma once
// A set of frames cut from one graphic, in order, with a lookup by name.
// Atlas readers (FlxAtlasFrames) and grid splits (FlxTileFrames) build these;
// sprites share them.
#include "core/Array.h"
#include "core/Map.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/graphics/frames/FlxFrame.h"

#include <string>

enum class FlxFrameCollectionType : int { IMAGE, TILES, ATLAS, USER };

class FlxFramesCollection : public Object {
    REFLECT_CLASS_DECL(FlxFramesCollection)
public:
    FlxFramesCollection(Ref<FlxGraphic> parent, FlxFrameCollectionType type = FlxFrameCollectionType::USER)
        : parent(std::move(parent)), type(type) {}

    Ref<FlxGraphic> parent;
    FlxFrameCollectionType type;
    Array<Ref<FlxFrame>> frames = newArray<Ref<FlxFrame>>();
    // Name -> frame (the first frame of each name).
    Map<std::string, Ref<FlxFrame>> framesHash = newMap<std::string, Ref<FlxFrame>>();

    int numFrames() const { return frames->length(); }
    Ref<FlxFrame> getByIndex(int i) const { return frames->at(i); }
    Ref<FlxFrame> getByName(const std::string& name) const { return framesHash->get(name); }
    bool exists(const std::string& name) const { return framesHash->exists(name); }
    // Appends a frame. A frame without a parent takes this collection's graphic;
    // one with its own graphic keeps it. A frame whose name is already in the
    // collection is dropped (the first of a name stays).
    void pushFrame(const Ref<FlxFrame>& frame);
    // Adds a frame for an area of the graphic with its trim data.
    Ref<FlxFrame> addAtlasFrame(double x, double y, double w, double h, double sourceW, double sourceH, double offsetX,
                                double offsetY, const std::string& name, FlxFrameAngle angle = FlxFrameAngle::ANGLE_0,
                                bool flipX = false, bool flipY = false);
    virtual void destroy();
    ~FlxFramesCollection() override;

    // True while this is an untouched whole-image collection of `g` at w x h.
    bool isImageOf(const FlxGraphic* g, int w, int h) const;

private:
    friend class FlxGraphic;
    // The graphic whose shared image frame this is (kept apart from `parent`,
    // which scripts may change).
    Ref<FlxGraphic> sharedBy_;
};
