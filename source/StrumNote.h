#pragma once
// One receptor: the fixed arrow of a lane, shown "static", "pressed" or
// "confirm". Not idle, it takes the lane's colour from ClientPrefs.arrowHSV;
// `resetAnim` counts down to a return to "static".
#include "ColorSwap.h"
#include "core/Reflect.h"
#include "flixel/FlxSprite.h"

class StrumNote : public FlxSprite {
    REFLECT_CLASS_DECL(StrumNote)
public:
    StrumNote(double x, double y, int leData, int player);

    Ref<ColorSwap> colorSwap = make<ColorSwap>();
    double resetAnim = 0;
    int noteData = 0;
    double direction = 90;
    bool downScroll = false;
    bool sustainReduce = true;
    int player = 0;
    Dynamic texture;  // String or null

    void reloadNote();
    Dynamic set_texture(const Dynamic& value);
    void playAnim(const std::string& anim, bool force = false);
    void postAddedToGroup();
    void update(double elapsed) override;
};
