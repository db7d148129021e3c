#pragma once
// A clickable sprite with a label ("flixel.ui.FlxTypedButton"), base of the
// engine's text button and of the widget kit's buttons.
//
// Status: NORMAL (0), HIGHLIGHT (1, the mouse is over it) or PRESSED (2, the
// left button went down over it). The graphic's frame follows the status when
// it has three frames (normal, highlight, pressed). Input is read in update,
// while the button is visible, exists and is active, and only when no other
// widget holds the UI focus (FlxUI.forceFocus):
//  - the mouse over it: NORMAL becomes HIGHLIGHT (onOver); a left press over it
//    makes it PRESSED (onDown); a left release over it while PRESSED makes it
//    HIGHLIGHT and runs onUp, the click;
//  - the mouse elsewhere: back to NORMAL (onOut). A press that leaves the
//    button and is released elsewhere is no click.
// The label is drawn over the button at (x, y) + the label centring of the
// subclass + labelOffsets[status]; it takes the button's cameras, scroll factor
// and alpha.
#include "flixel/FlxSprite.h"
#include "flixel/ui/FlxButtonEvent.h"

class FlxTypedButton : public FlxSprite {
    REFLECT_CLASS_DECL(FlxTypedButton)
public:
    static constexpr int NORMAL = 0;
    static constexpr int HIGHLIGHT = 1;
    static constexpr int PRESSED = 2;

    FlxTypedButton(double x = 0, double y = 0, std::function<void()> onClick = {});

    Ref<FlxSprite> label;
    // One offset per status: normal, highlight, pressed.
    Array<Ref<FlxPoint>> labelOffsets;
    int status = NORMAL;
    Ref<FlxButtonEvent> onUp;
    Ref<FlxButtonEvent> onDown;
    Ref<FlxButtonEvent> onOver;
    Ref<FlxButtonEvent> onOut;

    void update(double elapsed) override;
    void draw() override;
    void destroy() override;
    void set_x(double v) override;
    void set_y(double v) override;
    void set_alpha(double a) override;
    void set_visible(bool v) override;
    void set_cameras(Array<Ref<FlxCamera>> list) override;
    void graphicLoaded() override;

    // Places the label for the current status.
    void updateLabelPosition();

protected:
    // Whether the button reads the mouse this frame.
    virtual bool inputEnabled() const;
    virtual void onUpHandler();
    // Runs after every status change (label colours, frames).
    virtual void statusChanged();
    void setStatus(int s);
    void updateButton();
    // Label centring added to the offsets (the kit's buttons centre their label).
    double labelBaseX_ = 0, labelBaseY_ = 0;
};
