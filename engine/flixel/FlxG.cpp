/*
 * Sets the starting values of the size, timing and world-bounds statics and registers them for
 * reflection as flixel.FlxG; the FlxGame constructor may replace width and height afterwards,
 * while worldBounds starts from its own literal size.
 */
#include "flixel/FlxG.h"

#include "core/Reflect.h"
#include "flixel/math/FlxRect.h"

int FlxG::width = 1280;
int FlxG::height = 720;
double FlxG::elapsed = 0;
double FlxG::maxElapsed = 0.1;
double FlxG::timeScale = 1;
bool FlxG::fixedTimestep = true;
bool FlxG::autoPause = true;
Ref<FlxRect> FlxG::worldBounds = newRect(0, 0, 1280, 720);

REFLECT_CLASS(FlxG, Object, "flixel.FlxG") {
    c.staticField("width", &FlxG::width);
    c.staticField("height", &FlxG::height);
    c.staticField("elapsed", &FlxG::elapsed);
    c.staticField("maxElapsed", &FlxG::maxElapsed);
    c.staticField("timeScale", &FlxG::timeScale);
    c.staticField("fixedTimestep", &FlxG::fixedTimestep);
    c.staticField("autoPause", &FlxG::autoPause);
    c.staticField("worldBounds", &FlxG::worldBounds);
}
