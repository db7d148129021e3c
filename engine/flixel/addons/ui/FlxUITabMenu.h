#pragma once
// Tabs over a box of pages ("flixel.addons.ui.FlxUITabMenu").
//
//  - Made from a list of tabs, records {name, label}, in the order given; with
//    stretchTabs the tab buttons share the menu's width, else each fits its
//    label. The tabs (20 px tall) sit at the menu's top, the box
//    ("flixel/flixel-ui/img/chrome.png") below them; resize(w, h) makes the
//    whole menu w x h.
//  - addGroup(page) files a page (an FlxUI) under the tab of the same `name`,
//    placing it at the box's top-left: widget positions are relative to it.
//  - Exactly the selected tab's page is visible and active; the others take no
//    input, and a field of a page that goes away loses its focus.
//    `selected_tab` (index in the given order) and `selected_tab_id` (name)
//    read and set the selection; clicking a tab selects it and sends
//    "click_tab_menu" (sender the menu, data the tab's name). Setting the
//    selection from code sends nothing. A new menu shows its first tab.
//  - width and height are those of tabs and box (open lists inside a page may
//    reach out of it).
#include "flixel/addons/ui/FlxUIGroup.h"

#include <vector>

class FlxUI;
class FlxUIButton;
class FlxUI9SliceSprite;

class FlxUITabMenu : public FlxUIGroup {
    REFLECT_CLASS_DECL(FlxUITabMenu)
public:
    static const std::string CLICK_EVENT;
    static constexpr int TAB_HEIGHT = 20;

    struct Tab {
        std::string name, label;
    };
    FlxUITabMenu(const Ref<FlxSprite>& back = nullptr, std::vector<Tab> tabs = {}, bool stretchTabs = false);

    Ref<FlxSprite> _back;
    std::vector<Ref<FlxUIButton>> _tabs;
    std::vector<Ref<FlxUI>> _tab_groups;
    bool stretchTabs = false;
    int selected_tab = 0;

    void set_selected_tab(int i);
    std::string get_selected_tab_id() const;
    void set_selected_tab_id(const std::string& name);
    void showTabId(const std::string& name) { set_selected_tab_id(name); }
    void showTabInt(int i) { set_selected_tab(i); }
    Ref<FlxUIButton> getTab(const std::string& name) const;
    Ref<FlxUI> getTabGroup(const std::string& name) const;
    void addGroup(const Ref<FlxUI>& page);
    void resize(double w, double h);
    int tabCount() const { return static_cast<int>(tabs_.size()); }

    double get_width() override;
    double get_height() override;
    void set_visible(bool v) override;
    void set_active(bool v) override;
    void destroy() override;

private:
    void layoutTabs();
    void applySelection();
    void clickTab(int i);
    std::vector<Tab> tabs_;
    double menuW_ = 200, menuH_ = 200;
};
