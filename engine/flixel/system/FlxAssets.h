#pragma once
// The engine's own small pictures ("flixel.system.FlxAssets"), drawn in code.
//
//  - cursorCross(): a white cross with a dark edge, 15 x 15, on a transparent
//    ground (the crosshair cursor graphic); one cached graphic, key
//    "flixel:cursor-cross".
#include "core/Reflect.h"

class FlxGraphic;

class FlxAssets : public Object {
    REFLECT_CLASS_DECL(FlxAssets)
public:
    static Ref<FlxGraphic> cursorCross();
};
