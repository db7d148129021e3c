#pragma once
// The editors' drop-down list: a header showing the selected entry and a list
// of entries (StrNameLabel: `name` is the id, `label` the text) that opens when
// the header's button is released, closes on a pick or a left click outside,
// and scrolls one entry per frame with the wheel or the Up and Down keys.
//
//  - Entries are FlxUIButtons as wide as the header box minus 2 and as tall as
//    it minus 1, on a 9-slice panel ("box.png") as tall as the box times the
//    number of entries; the list is open exactly while the panel is visible.
//    While open, the list holds the UI focus (FlxUI.forceFocus), so the other
//    widgets ignore the mouse.
//  - A pick selects the entry, closes the list, calls `callback` with its id,
//    then sends "click_dropdown" (sender the list, data the id, `params`) while
//    broadcastToFlxUI. Selecting from code (selectedId, selectedLabel,
//    setData) calls and sends nothing; an unknown id or label changes nothing.
//  - dropDirection (Down for a new list): Down opens below the header, Up above
//    it, Automatic above only when the list would pass the bottom of the screen.
//  - Scrolling (more than one entry, canScroll): wheel up or Up first, else
//    wheel down or Down: one entry per frame, from 0 to the last index; the
//    first `currentScroll` entries move out of sight; closing scrolls back.
//  - An empty list is allowed (no selection, empty header) and does not open;
//    setData with entries makes it usable again.
#include "FlxUIDropDownMenuDropDirection.h"
#include "flixel/addons/ui/FlxUIButton.h"
#include "flixel/addons/ui/FlxUIGroup.h"
#include "flixel/addons/ui/StrNameLabel.h"

#include <functional>

class FlxUI9SliceSprite;
class FlxUIDropDownHeader;

class FlxUIDropDownMenuCustom : public FlxUIGroup {
    REFLECT_CLASS_DECL(FlxUIDropDownMenuCustom)
public:
    static const std::string CLICK_EVENT;
    using Callback = std::function<void(const std::string& id)>;

    FlxUIDropDownMenuCustom(double x = 0, double y = 0, const Array<Ref<StrNameLabel>>& dataList = nullptr,
                            Callback callback = {}, const Ref<FlxUIDropDownHeader>& header = nullptr,
                            const Ref<FlxUI9SliceSprite>& dropPanel = nullptr,
                            const Array<Ref<FlxUIButton>>& buttonList = nullptr);

    bool skipButtonUpdate = false;
    Dynamic _selectedId;
    Dynamic _selectedLabel;
    int currentScroll = 0;
    bool canScroll = true;
    Ref<FlxUIDropDownHeader> header;
    Array<Ref<FlxUIButton>> list;
    Ref<FlxUI9SliceSprite> dropPanel;
    Array<Dynamic> params;
    FlxUIDropDownMenuDropDirection dropDirection = FlxUIDropDownMenuDropDirection::Down;
    Callback callback;

    static Array<Ref<StrNameLabel>> makeStrIdLabelArray(const Array<std::string>& names, bool useIndexID = false);

    void set_skipButtonUpdate(bool v);
    Dynamic get_selectedId() const { return _selectedId; }
    Dynamic set_selectedId(const Dynamic& id);
    Dynamic get_selectedLabel() const { return _selectedLabel; }
    Dynamic set_selectedLabel(const Dynamic& label);
    void set_params(const Array<Dynamic>& p) { params = p; }
    void set_dropDirection(FlxUIDropDownMenuDropDirection d);

    void setData(const Array<Ref<StrNameLabel>>& dataList);
    void selectSomething(const std::string& name, const std::string& label);
    void changeLabelById(const std::string& name, const std::string& label);
    void changeLabelByIndex(int index, const std::string& label);
    Ref<FlxUIButton> getBtnById(const std::string& name) const;
    Ref<FlxUIButton> getBtnByIndex(int index) const;
    void showList(bool open);
    bool dropsUp() const;
    bool exceedsHeight() const;
    double getPanelHeight() const;
    void updateButtonPositions();
    bool isOpen() const;

    void update(double elapsed) override;
    void set_visible(bool v) override;
    void destroy() override;

private:
    Ref<FlxUIButton> makeListButton(int index, const std::string& label, const std::string& id);
    void onClickItem(int index);
    void onDropdown();
    void resizePanel();
    bool mouseOverThis();
};
