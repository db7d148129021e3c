#pragma once
// The sprite scripts make by tag ("makeLuaSprite", "makeAnimatedLuaSprite").
// `wasAdded` is true while "addLuaSprite" has it in a display list;
// `animOffsets` holds the [x, y] draw offset "playAnim" applies when an
// animation starts ("addOffset" writes it).
#include "core/Map.h"
#include "core/Reflect.h"
#include "flixel/FlxSprite.h"

#include <string>

class ModchartSprite : public FlxSprite {
    REFLECT_CLASS_DECL(ModchartSprite)
public:
    explicit ModchartSprite(double x = 0, double y = 0);

    bool wasAdded = false;
    Map<std::string, Array<double>> animOffsets = newMap<std::string, Array<double>>();
};
