#pragma once
// The animated checkbox of on/off settings (atlas "checkboxanim"): at rest
// off ("unchecked"), turning on ("checking"), at rest on ("checked"), turning
// off ("unchecking"), each with its own draw offset. Writing daValue starts
// the turn toward that value unless the box is already there or turning
// there; a finished turn comes to rest. With a tracked sprite it stands at
// (tracker x - 130 + offsetX, tracker y + 30 + offsetY) and takes its alpha.
#include "core/Reflect.h"
#include "flixel/FlxSprite.h"

class CheckboxThingie : public FlxSprite {
    REFLECT_CLASS_DECL(CheckboxThingie)
public:
    explicit CheckboxThingie(double x = 0, double y = 0, bool checked = false);

    Ref<FlxSprite> sprTracker;
    bool daValue = false;
    bool copyAlpha = true;
    double offsetX = 0;
    double offsetY = 0;

    bool set_daValue(bool value);
    void animationFinished(const std::string& name);
    void update(double elapsed) override;
    void destroy() override;
};
