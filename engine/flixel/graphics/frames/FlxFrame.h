#pragma once
// One frame of a graphic: the area it takes in the graphic, the size of the
// original (untrimmed) picture and where the area sits inside it, and whether
// the area is stored rotated in the atlas.
//
// Drawing a frame at (0, 0) places the area at `offset` inside a box of
// `sourceSize`. With angle -90 the area is stored turned 90 degrees clockwise
// in the graphic (frame.width and frame.height are the stored, turned size).
#include "core/Object.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/math/FlxRect.h"

#include <string>

class FlxGraphic;

enum class FlxFrameAngle : int { ANGLE_0 = 0, ANGLE_90 = 90, ANGLE_NEG_90 = -90 };

class FlxFrame : public Object {
    REFLECT_CLASS_DECL(FlxFrame)
public:
    explicit FlxFrame(FlxGraphic* parent = nullptr) : parent(parent) {}

    std::string name;
    // Area in the parent graphic.
    Ref<FlxRect> frame = newRect();
    // Size of the untrimmed picture.
    Ref<FlxPoint> sourceSize = newPoint();
    // Position of the area inside the untrimmed picture.
    Ref<FlxPoint> offset = newPoint();
    FlxFrameAngle angle = FlxFrameAngle::ANGLE_0;
    bool flipX = false;
    bool flipY = false;
    // The graphic the area belongs to (the collection keeps it alive).
    FlxGraphic* parent = nullptr;

    Ref<FlxFrame> copy() const;
};
