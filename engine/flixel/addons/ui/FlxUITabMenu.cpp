/*
 * Lays out a row of tab buttons over a box and switches between the pages filed under them. tabs_,
 * _tabs and _tab_groups run in parallel, so one index finds a tab's record, its button and its
 * page, which may be null. A click goes through clickTab() to set_selected_tab(), which redraws
 * the tabs and has applySelection() switch the pages; clickTab() then sends the event. Adding a
 * page or changing the menu's visible or active flag ends in applySelection() as well, so the
 * pages follow both the selection and the menu's own state.
 */
#include "flixel/addons/ui/FlxUITabMenu.h"

#include "core/Reflect.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUI9SliceSprite.h"
#include "flixel/addons/ui/FlxUIButton.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUIText.h"

#include <algorithm>
#include <cmath>

const std::string FlxUITabMenu::CLICK_EVENT = "click_tab_menu";

namespace {
const char* const kChrome = "flixel/flixel-ui/img/chrome.png";
const char* const kTab = "flixel/flixel-ui/img/tab.png";
const char* const kTabBack = "flixel/flixel-ui/img/tab_back.png";

// A value that is not an array gives no tabs. A record without a label shows its name instead.
std::vector<FlxUITabMenu::Tab> tabsFrom(const Dynamic& list) {
    std::vector<FlxUITabMenu::Tab> out;
    if (auto* a = list.asArray())
        for (int i = 0; i < a->length(); ++i) {
            Dynamic t = a->getDyn(i);
            std::string name = t.get("name").asString();
            Dynamic label = t.get("label");
            out.push_back({name, label.isNull() ? name : label.asString()});
        }
    return out;
}

// Takes the focus from a field inside a page that is going away.
void dropFocusIn(FlxBasic* b, int depth) {
    // The limit bounds the recursion; fields nested more than 32 levels down are left alone.
    if (!b || depth > 32) return;
    if (auto* f = dynamic_cast<FlxUIInputText*>(b)) {
        // Uses the setter and not the bare flag, so that the field can run its onFocusLost hook.
        if (f->hasFocus) f->set_hasFocus(false);
        return;
    }
    if (auto* g = dynamic_cast<FlxSpriteGroup*>(b))
        if (g->group)
            for (auto& m : g->group->members->items) dropFocusIn(m.get(), depth + 1);
}
}  // namespace

REFLECT_CLASS(FlxUITabMenu, FlxUIGroup, "flixel.addons.ui.FlxUITabMenu") {
    c.staticGetter("CLICK_EVENT", [] { return FlxUITabMenu::CLICK_EVENT; });
    c.prop("selected_tab", &FlxUITabMenu::selected_tab, &FlxUITabMenu::set_selected_tab);
    c.computed("selected_tab_id", &FlxUITabMenu::get_selected_tab_id, &FlxUITabMenu::set_selected_tab_id);
    c.method("showTabId", &FlxUITabMenu::showTabId);
    c.method("showTabInt", &FlxUITabMenu::showTabInt);
    c.method("getTab", &FlxUITabMenu::getTab);
    c.method("getTabGroup", &FlxUITabMenu::getTabGroup);
    c.method("addGroup", &FlxUITabMenu::addGroup);
    c.method("resize", &FlxUITabMenu::resize);
    // The stretch flag is read from the fourth argument when more than three are given, else from
    // the third.
    c.factory([](const Args& a) {
        return make<FlxUITabMenu>(a[0].asRef<FlxSprite>(), tabsFrom(a[1]),
                                  a.size() > 3 ? a[3].asBool() : a[2].asBool());
    });
}

FlxUITabMenu::FlxUITabMenu(const Ref<FlxSprite>& back, std::vector<Tab> tabs, bool stretch)
    : FlxUIGroup(0, 0), stretchTabs(stretch), tabs_(std::move(tabs)) {
    // The box starts one pixel up, under the last row of the tabs, and its height gets that pixel
    // back: 200 - 20 + 1 = 181, and 19 + 181 ends at 200.
    _back = back ? back
                 : Ref<FlxSprite>(make<FlxUI9SliceSprite>(0, TAB_HEIGHT - 1, Dynamic(kChrome),
                                                          Dynamic(make<FlxRect>(0, 0, menuW_, menuH_ - TAB_HEIGHT + 1)),
                                                          Dynamic("4,4,8,8")));
    if (back) _back->set_y(TAB_HEIGHT - 1);
    add(_back);
    for (size_t i = 0; i < tabs_.size(); ++i) {
        int index = static_cast<int>(i);
        // The index is copied into the callback and stays right because tabs_ keeps its order
        // after construction.
        auto b = make<FlxUIButton>(0, 0, tabs_[i].label, [this, index] { clickTab(index); });
        b->name = tabs_[i].name;
        // The button's own click event is off, since clickTab() sends the menu's event in its
        // place.
        b->broadcastToFlxUI = false;
        if (auto l = b->getLabel()) l->set_color(FlxColor::WHITE);
        _tabs.push_back(b);
        add(b);
    }
    // One empty slot per tab, so addGroup() can file pages by index in any order.
    _tab_groups.resize(tabs_.size());
    layoutTabs();
}

void FlxUITabMenu::layoutTabs() {
    double tx = x;
    double n = static_cast<double>(std::max<size_t>(1, _tabs.size()));
    for (size_t i = 0; i < _tabs.size(); ++i) {
        auto& b = _tabs[i];
        double w;
        if (stretchTabs) {
            // The edges are rounded down, not the widths, so the tabs leave no gap and fill the
            // menu exactly: three tabs over 200 pixels have edges at 0, 66, 133 and 200, and so
            // widths of 66, 67 and 67.
            double left = std::floor(menuW_ * static_cast<double>(i) / n);
            double right = i + 1 == _tabs.size() ? menuW_ : std::floor(menuW_ * static_cast<double>(i + 1) / n);
            w = right - left;
        } else {
            auto l = b->getLabel();
            // The label's width plus 16, but at least 40: a label of 30 gives 46, one of 10 gives
            // 40.
            w = std::max(40.0, (l ? l->textWidth() : 0) + 16);
        }
        bool sel = static_cast<int>(i) == selected_tab;
        // The skin depends on both the selection and the width, so it is loaded anew on each
        // layout. The label is centred after it, as centring reads the button's new size.
        b->loadGraphicSlice9(Dynamic(sel ? kTab : kTabBack), static_cast<int>(w), TAB_HEIGHT, Dynamic("4,4,12,12"), 0,
                             -1, false, 16, 20);
        b->autoCenterLabel();
        b->set_x(tx);
        b->set_y(y);
        tx += w;
    }
}

void FlxUITabMenu::resize(double w, double h) {
    menuW_ = std::max(1.0, w);
    // A height below the tabs' 20 is raised to 20, which still leaves the box 20 - 20 + 1 = 1
    // pixel.
    menuH_ = std::max<double>(TAB_HEIGHT, h);
    if (auto* box = dynamic_cast<FlxUI9SliceSprite*>(_back.get())) {
        box->resize(menuW_, menuH_ - TAB_HEIGHT + 1);
    } else if (_back) {
        // A background of another type is scaled as a whole, and its hitbox has to be brought in
        // line afterwards.
        _back->setGraphicSize(menuW_, menuH_ - TAB_HEIGHT + 1);
        _back->updateHitbox();
    }
    layoutTabs();
}

void FlxUITabMenu::addGroup(const Ref<FlxUI>& page) {
    if (!page) return;
    int index = -1;
    for (size_t i = 0; i < tabs_.size(); ++i)
        if (tabs_[i].name == page->name) index = static_cast<int>(i);
    // A page whose name matches no tab is not added at all.
    if (index < 0) return;
    // A different page already filed under this tab is removed first; filing the same page again
    // does not remove it.
    if (auto& old = _tab_groups[static_cast<size_t>(index)]; old && old != page) remove(old, true);
    _tab_groups[static_cast<size_t>(index)] = page;
    page->_ptr = this;
    // Page coordinates start at the box's top-left.
    page->set_x(0);
    page->set_y(TAB_HEIGHT);
    add(page);
    // Hides the new page at once unless its tab is the selected one.
    applySelection();
}

void FlxUITabMenu::clickTab(int i) {
    // Switching pages can take the focus from a field and so run hooks that destroy the menu. The
    // reference keeps the object alive, and the destroyed check then holds the event back.
    Ref<FlxUITabMenu> keep(this);
    set_selected_tab(i);
    if (broadcastToFlxUI && !destroyed)
        FlxUI::event(CLICK_EVENT, Dynamic(keep), Dynamic(tabs_[static_cast<size_t>(i)].name), Dynamic());
}

void FlxUITabMenu::set_selected_tab(int i) {
    // An index out of range leaves the selection as it was.
    if (i < 0 || i >= static_cast<int>(tabs_.size())) return;
    selected_tab = i;
    layoutTabs();
    applySelection();
}

std::string FlxUITabMenu::get_selected_tab_id() const {
    // A menu without tabs still has selected_tab 0, so the range is checked before indexing.
    if (selected_tab < 0 || selected_tab >= static_cast<int>(tabs_.size())) return "";
    return tabs_[static_cast<size_t>(selected_tab)].name;
}

void FlxUITabMenu::set_selected_tab_id(const std::string& n) {
    for (size_t i = 0; i < tabs_.size(); ++i)
        if (tabs_[i].name == n) return set_selected_tab(static_cast<int>(i));
}

void FlxUITabMenu::applySelection() {
    for (size_t i = 0; i < _tab_groups.size(); ++i) {
        auto& g = _tab_groups[i];
        if (!g) continue;
        bool on = static_cast<int>(i) == selected_tab;
        if (!on) dropFocusIn(g.get(), 0);
        // The menu's own flags count too: while the menu is hidden or inactive, even the selected
        // page is.
        g->set_visible(on && visible);
        g->set_active(on && active);
    }
}

Ref<FlxUIButton> FlxUITabMenu::getTab(const std::string& n) const {
    for (auto& b : _tabs)
        if (b->name == n) return b;
    return nullptr;
}

// Null means either that no tab has this name or that its page has not been added yet.
Ref<FlxUI> FlxUITabMenu::getTabGroup(const std::string& n) const {
    for (size_t i = 0; i < tabs_.size(); ++i)
        if (tabs_[i].name == n) return _tab_groups[i];
    return nullptr;
}

double FlxUITabMenu::get_width() { return menuW_; }
double FlxUITabMenu::get_height() { return menuH_; }

// The base setter can reach every page, so the selection is applied after it to keep the other
// pages hidden.
void FlxUITabMenu::set_visible(bool v) {
    FlxUIGroup::set_visible(v);
    applySelection();
}

void FlxUITabMenu::set_active(bool v) {
    FlxUIGroup::set_active(v);
    applySelection();
}

void FlxUITabMenu::destroy() {
    if (destroyed) return;
    // A page may live on through other references, so its link back to the menu is cleared before
    // the group goes.
    for (auto& g : _tab_groups)
        if (g) g->_ptr = nullptr;
    FlxUIGroup::destroy();
}
