#pragma once
// A page of widgets ("flixel.addons.ui.FlxUI"): one tab of a tab menu, whose
// widgets are placed relative to it. Also the kit's hub:
//
//  - event(name, sender, data, params) hands a widget's event to the screen:
//    the deepest UI state (FlxUIState) of the current state and its open
//    substates, through its getEvent. Widgets call it while they handle input,
//    inside their group's update.
//  - forceFocus(true, widget) gives the UI focus to one widget (an open
//    drop-down list); while it is held, every widget that is neither the holder
//    nor inside it ignores the mouse. forceFocus(false, widget) gives it back
//    (only the holder's release counts). A state switch clears it.
//  - mouseOverlaps(object): whether the mouse is over the object's box on any
//    camera the object draws on (its scroll factor applied).
#include "flixel/addons/ui/FlxUIGroup.h"

#include <string>

class FlxUI : public FlxUIGroup {
    REFLECT_CLASS_DECL(FlxUI)
public:
    // `ptr` is the owner (the tab menu); it is not held.
    explicit FlxUI(const Dynamic& data = Dynamic(), Object* ptr = nullptr) : _ptr(ptr) { (void)data; }

    Object* _ptr = nullptr;

    static void event(const std::string& name, const Dynamic& sender, const Dynamic& data,
                      const Dynamic& params = Dynamic());
    static void forceFocus(bool focused, const Ref<FlxBasic>& thing);
    static Ref<FlxBasic> get_focus();
    // True when another widget holds the UI focus and `widget` is not inside it.
    static bool focusBlocks(const FlxBasic* widget);
    static bool mouseOverlaps(FlxObject& object);

private:
    static Ref<FlxBasic> focus_;
};
