#pragma once
// The widget kit's button ("flixel.addons.ui.FlxUITypedButton"), base of the
// text button FlxUIButton and the sprite button FlxUISpriteButton.
//
//  - A click (onUp) runs the callback, then, while broadcastToFlxUI, sends the
//    UI event "click_button" (sender the button, data null, `params`).
//  - skipButtonUpdate: the button reads no input (it still draws).
//  - up_color / over_color / down_color: the label's colour in each status
//    (null leaves the label's own colour).
//  - loadGraphicSlice9(assets, w, h, slice9, tile, resizeRatio, isToggle, srcW,
//    srcH): a skin cut into nine parts. One image holds the three states
//    stacked (srcH tall each, a third of the image when 0; srcW wide, the
//    image's width when 0); three images are one state each. slice9 is one
//    grid per state (or one for all), as a list of four numbers or "x1,y1,x2,y2".
//  - resize(w, h) draws the skin again at the new size and centres the label
//    again (autoCenterLabel); labelOffsets are added on top of the centring.
#include "flixel/addons/ui/FlxUI9SliceSprite.h"
#include "flixel/ui/FlxTypedButton.h"

#include <vector>

class FlxUITypedButton : public FlxTypedButton {
    REFLECT_CLASS_DECL(FlxUITypedButton)
public:
    static const std::string CLICK_EVENT;

    FlxUITypedButton(double x = 0, double y = 0, std::function<void()> onClick = {});

    std::string name;
    Array<Dynamic> params;
    bool broadcastToFlxUI = true;
    bool skipButtonUpdate = false;
    Dynamic up_color;
    Dynamic over_color;
    Dynamic down_color;

    void set_skipButtonUpdate(bool v) { skipButtonUpdate = v; }
    void loadGraphicSlice9(const Dynamic& assets, int w = 80, int h = 20, const Dynamic& slice9 = Dynamic(),
                           int tile = 0, int resizeRatio = -1, bool isToggle = false, int srcW = 0, int srcH = 0);
    // A transparent w x h skin (a click area without a picture).
    void loadBlank(int w, int h);
    virtual void resize(double w, double h);
    virtual void autoCenterLabel();

protected:
    bool inputEnabled() const override;
    void onUpHandler() override;
    void statusChanged() override;
    void rebuildSkin(int w, int h);

    struct Part {
        Ref<openfl::BitmapData> src;
        int sx = 0, sy = 0, sw = 0, sh = 0;
        FlxUI9SliceSprite::Grid grid{};
    };
    std::vector<Part> skin_;
    bool blank_ = false;
};
