/*
 * A plain sprite that starts with the player's antialiasing preference and exposes its script
 * bookkeeping fields to reflection.
 */
#include "ModchartSprite.h"

#include "ClientPrefs.h"

ModchartSprite::ModchartSprite(double x, double y) : FlxSprite(x, y) { antialiasing = ClientPrefs::globalAntialiasing; }

REFLECT_CLASS(ModchartSprite, FlxSprite, "ModchartSprite") {
    c.field("wasAdded", &ModchartSprite::wasAdded);
    c.field("animOffsets", &ModchartSprite::animOffsets);
    c.ctor<double, double>({0.0, 0.0});
}
