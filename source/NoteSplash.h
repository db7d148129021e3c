#pragma once
// The burst drawn over a receptor on a good hit. Made once, then recycled:
// setupNoteSplash places, reskins (only when the skin changes), colours and
// starts it; it kills itself when its animation has finished.
#include "ColorSwap.h"
#include "core/Reflect.h"
#include "flixel/FlxSprite.h"

class NoteSplash : public FlxSprite {
    REFLECT_CLASS_DECL(NoteSplash)
public:
    NoteSplash(double x = 0, double y = 0, int note = 0);

    Ref<ColorSwap> colorSwap;
    Dynamic idleAnim;       // String or null
    Dynamic textureLoaded;  // String or null

    void setupNoteSplash(double x, double y, int note = 0, const Dynamic& texture = Dynamic(), double hueColor = 0,
                         double satColor = 0, double brtColor = 0);
    void loadAnims(const std::string& skin);
    void update(double elapsed) override;
};
