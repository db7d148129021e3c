#pragma once
// A check box with a label ("flixel.addons.ui.FlxUICheckBox"). The box
// ("flixel/flixel-ui/img/check_box.png") sits at the group's origin, the mark
// ("check_mark.png") over it while checked, the label 2 px right of the box,
// `labelWidth` wide. A click on the box or the label's text toggles `checked`, runs
// `callback`, then sends "click_check_box" (sender the box, data the new
// state, `params`) while broadcastToFlxUI. Setting `checked` from code only
// shows the new state.
#include "flixel/addons/ui/FlxUIGroup.h"

#include <functional>

class FlxUIButton;
class FlxUIText;

class FlxUICheckBox : public FlxUIGroup {
    REFLECT_CLASS_DECL(FlxUICheckBox)
public:
    static const std::string CLICK_EVENT;
    static const std::string DEFAULT_BOX;
    static const std::string DEFAULT_MARK;

    FlxUICheckBox(double x = 0, double y = 0, const Dynamic& box = Dynamic(), const Dynamic& check = Dynamic(),
                  const std::string& label = "", int labelWidth = 100, const Array<Dynamic>& params = nullptr,
                  std::function<void()> callback = {});

    Ref<FlxSprite> box;
    Ref<FlxSprite> mark;
    // The click area over box and label.
    Ref<FlxUIButton> button;
    bool checked = false;
    std::function<void()> callback;
    Array<Dynamic> params;

    void set_checked(bool v);
    Ref<FlxUIText> getLabel() const;
    std::string get_text() const;
    void set_text(const std::string& t);

    void set_visible(bool v) override;
    void destroy() override;

private:
    void clicked();
    void fitClickArea();
    Ref<FlxUIText> label_;
};
