#pragma once
// A text that follows a sprite at (xAdd, yAdd) and copies its angle and alpha
// every frame (the chart grid's note-type numbers and event labels). With no
// sprite it stays where it was last placed.
#include "flixel/text/FlxText.h"

class AttachedFlxText : public FlxText {
    REFLECT_CLASS_DECL(AttachedFlxText)
public:
    AttachedFlxText(double x = 0, double y = 0, double fieldWidth = 0, const Dynamic& text = Dynamic(), int size = 8,
                    bool embeddedFont = true);

    Ref<FlxSprite> sprTracker;
    double xAdd = 0;
    double yAdd = 0;

    void update(double elapsed) override;
};
