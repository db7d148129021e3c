/*
 * Builds and runs the list that unfolds from a header. Each entry is a button that knows only its
 * position in `list`, so clicks go through onClickItem, which reads the current id and label from
 * the button. The header's background supplies every size and the base position: resizePanel and
 * updateButtonPositions derive the panel and the rows from it, and must run again whenever the
 * number of entries changes. The panel's visible flag is the only record of open or closed;
 * showList changes it together with the buttons and the UI focus.
 */
#include "FlxUIDropDownMenuCustom.h"

#include "FlxUIDropDownHeader.h"
#include "core/Reflect.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUI9SliceSprite.h"
#include "flixel/addons/ui/FlxUIButton.h"
#include "flixel/addons/ui/FlxUISpriteButton.h"
#include "flixel/addons/ui/FlxUIText.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/math/FlxRect.h"

#include <algorithm>

const std::string FlxUIDropDownMenuCustom::CLICK_EVENT = "click_dropdown";

// Entries bound with a setter go through it when written, so they keep the widget in step. Plain
// fields such as _selectedId or currentScroll are written raw: the header text and the button
// positions do not follow.
REFLECT_CLASS(FlxUIDropDownMenuCustom, FlxUIGroup, "FlxUIDropDownMenuCustom") {
    using D = FlxUIDropDownMenuCustom;
    c.staticGetter("CLICK_EVENT", [] { return D::CLICK_EVENT; });
    c.staticMethod("makeStrIdLabelArray", &D::makeStrIdLabelArray, {false});
    c.prop("skipButtonUpdate", &D::skipButtonUpdate, &D::set_skipButtonUpdate);
    c.computed("selectedId", &D::get_selectedId, [](D& d, const Dynamic& v) { d.set_selectedId(v); });
    c.computed("selectedLabel", &D::get_selectedLabel, [](D& d, const Dynamic& v) { d.set_selectedLabel(v); });
    c.field("_selectedId", &D::_selectedId);
    c.field("_selectedLabel", &D::_selectedLabel);
    c.field("currentScroll", &D::currentScroll);
    c.field("canScroll", &D::canScroll);
    c.field("header", &D::header);
    c.field("list", &D::list);
    c.field("dropPanel", &D::dropPanel);
    c.prop("params", &D::params, &D::set_params);
    c.prop("dropDirection", &D::dropDirection, &D::set_dropDirection);
    c.field("callback", &D::callback);
    c.method("setData", &D::setData);
    c.method("selectSomething", &D::selectSomething);
    c.method("changeLabelById", &D::changeLabelById);
    c.method("changeLabelByIndex", &D::changeLabelByIndex);
    c.method("getBtnById", &D::getBtnById);
    c.method("getBtnByIndex", &D::getBtnByIndex);
    c.method("showList", &D::showList);
    c.method("dropsUp", &D::dropsUp);
    c.method("exceedsHeight", &D::exceedsHeight);
    c.method("getPanelHeight", &D::getPanelHeight);
    c.method("updateButtonPositions", &D::updateButtonPositions);
    c.ctor<double, double, Array<Ref<StrNameLabel>>, D::Callback, Ref<FlxUIDropDownHeader>, Ref<FlxUI9SliceSprite>,
           Array<Ref<FlxUIButton>>>({0.0, 0.0, nullptr, nullptr, nullptr, nullptr, nullptr});
}

namespace {
// A button without a label counts as having empty text, so comparisons need no null check.
std::string labelOf(const FlxUIButton& b) {
    auto t = b.getLabel();
    return t ? t->text : std::string();
}
}  // namespace

FlxUIDropDownMenuCustom::FlxUIDropDownMenuCustom(double nx, double ny, const Array<Ref<StrNameLabel>>& dataList,
                                                 Callback cb, const Ref<FlxUIDropDownHeader>& hd,
                                                 const Ref<FlxUI9SliceSprite>& panel,
                                                 const Array<Ref<FlxUIButton>>& buttonList)
    : FlxUIGroup(nx, ny) {
    dropDirection = FlxUIDropDownMenuDropDirection::Down;
    list = newArray<Ref<FlxUIButton>>();
    callback = std::move(cb);
    // The header has to exist before anything else is built, since the panel and the list buttons
    // take their size from its background.
    header = hd ? hd : make<FlxUIDropDownHeader>();
    auto& bg = *header->background;
    dropPanel = panel ? panel
                      : make<FlxUI9SliceSprite>(0, 0, Dynamic("flixel/flixel-ui/img/box.png"),
                                                Dynamic(make<FlxRect>(0, 0, bg.width, bg.height)),
                                                Dynamic(newArray<int>({1, 1, 14, 14})));
    // Labels take precedence: buttonList is used only when dataList is null, and an empty dataList
    // still counts as given.
    if (dataList) {
        for (int i = 0; i < dataList->length(); ++i) {
            auto e = dataList->at(i);
            list->push(makeListButton(i, e ? e->label : std::string(), e ? e->name : std::string()));
        }
        // The selection is matched against the buttons, so it can only be made once they are in
        // `list`.
        if (dataList->length() > 0) {
            auto first = dataList->at(0);
            selectSomething(first ? first->name : "", first ? first->label : "");
        }
    } else if (buttonList) {
        for (auto& b : buttonList->items) {
            // Null entries are skipped, so positions in `list` can be lower than in the array
            // passed in.
            if (!b) continue;
            list->push(b);
            b->resize(bg.width, bg.height);
            b->set_x(1);
        }
    }
    // Positions are set relative to 0, 0 here; adding the parts to the group below shifts them by
    // the group's own position.
    updateButtonPositions();
    resizePanel();
    dropPanel->visible = false;
    // The order of adding is the drawing order: panel, entries, then header on top.
    add(dropPanel);
    for (auto& b : list->items) {
        add(b);
        b->visible = false;
    }
    header->button->onUp->callback = [this] { onDropdown(); };
    add(header);
}

Array<Ref<StrNameLabel>> FlxUIDropDownMenuCustom::makeStrIdLabelArray(const Array<std::string>& names,
                                                                      bool useIndexID) {
    auto out = newArray<Ref<StrNameLabel>>();
    // Null names give an empty array, not null. With useIndexID the names "a" and "b" get the ids
    // "0" and "1"; without it each name is its own id.
    if (!names) return out;
    for (int i = 0; i < names->length(); ++i) {
        const std::string& n = names->items[static_cast<size_t>(i)];
        out->push(make<StrNameLabel>(useIndexID ? std::to_string(i) : n, n));
    }
    return out;
}

Ref<FlxUIButton> FlxUIDropDownMenuCustom::makeListButton(int index, const std::string& label, const std::string& id) {
    auto& bg = *header->background;
    auto b = make<FlxUIButton>(0, 0, label);
    // The menu sends its own event for a pick, so the button must not send one as well.
    b->broadcastToFlxUI = false;
    // The position is captured, not the id. That lets setData rename a button in place without
    // touching its callback.
    b->onUp->callback = [this, index] { onClickItem(index); };
    b->name = id;
    const std::string invis = "flixel/flixel-ui/img/invis.png", hi = "flixel/flixel-ui/img/hilight.png";
    // Each of the three button states gets its own grid array.
    auto grid = [] { return Dynamic(newArray<int>({1, 1, 3, 3})); };
    b->loadGraphicSlice9(Dynamic(newDynArray({Dynamic(invis), Dynamic(hi), Dynamic(hi)})), static_cast<int>(bg.width),
                         static_cast<int>(bg.height), Dynamic(newDynArray({grid(), grid(), grid()})), 0, -1, false);
    // Flixel moves the label of a pressed button down by 1; taking that back keeps the text still.
    b->labelOffsets->at(FlxUIButton::PRESSED)->y -= 1;
    b->up_color = static_cast<int32_t>(0xFF000000u);
    b->over_color = static_cast<int32_t>(0xFFFFFFFFu);
    b->down_color = static_cast<int32_t>(0xFFFFFFFFu);
    if (auto l = b->getLabel()) l->set_color(FlxColor(0xFF000000u));
    // For a 120 x 20 header this gives 118 x 19. With x at 1, one pixel of the panel stays free on
    // either side. The resize comes before the label is centred, which needs the final size.
    b->resize(bg.width - 2, bg.height - 1);
    if (auto l = b->getLabel()) l->set_alignment("left");
    b->autoCenterLabel();
    b->set_x(1);
    // Two pixels of left margin in every state; updateLabelPosition then applies them to the
    // label.
    for (auto& p : b->labelOffsets->items) p->x += 2;
    b->updateLabelPosition();
    return b;
}

void FlxUIDropDownMenuCustom::set_skipButtonUpdate(bool v) {
    skipButtonUpdate = v;
    // Only the header's button gets the flag; the list buttons keep theirs.
    if (header && header->button) header->button->skipButtonUpdate = v;
}

// Finds the first button with this id and copies its label to the selection and the header. The
// current id returns at once, without refreshing the header text. The argument is returned even
// when no button matches.
Dynamic FlxUIDropDownMenuCustom::set_selectedId(const Dynamic& id) {
    if (_selectedId == id) return id;
    for (auto& b : list->items) {
        if (!b || !(Dynamic(b->name) == id)) continue;
        _selectedId = id;
        _selectedLabel = Dynamic(labelOf(*b));
        if (header && header->text) header->text->set_text(_selectedLabel.str());
        break;
    }
    return id;
}

// The counterpart by text: with duplicate labels the first button wins and supplies the id.
Dynamic FlxUIDropDownMenuCustom::set_selectedLabel(const Dynamic& label) {
    if (_selectedLabel == label) return label;
    for (auto& b : list->items) {
        if (!b || !(Dynamic(labelOf(*b)) == label)) continue;
        _selectedId = Dynamic(b->name);
        _selectedLabel = label;
        if (header && header->text) header->text->set_text(label.asString());
        break;
    }
    return label;
}

void FlxUIDropDownMenuCustom::set_dropDirection(FlxUIDropDownMenuDropDirection d) {
    dropDirection = d;
    updateButtonPositions();
}

void FlxUIDropDownMenuCustom::selectSomething(const std::string& name, const std::string& label) {
    // The text is set directly because both setters return early when the value is already
    // current, and would leave an outdated header.
    if (header && header->text) header->text->set_text(label);
    set_selectedId(Dynamic(name));
    // The id call has normally stored this label already, so this returns at once. That keeps the
    // chosen id when two entries share a label. After a relabelling under an unchanged id, this
    // call is the one that stores the new text.
    set_selectedLabel(Dynamic(label));
}

// Reuses buttons by position. Going from 5 entries to 3 relabels the first three and destroys the
// last two; going from 3 to 5 makes two new ones. Null data is treated as empty. The first entry
// becomes the selection.
void FlxUIDropDownMenuCustom::setData(const Array<Ref<StrNameLabel>>& dataList) {
    if (!list) list = newArray<Ref<FlxUIButton>>();
    int n = dataList ? dataList->length() : 0;
    for (int i = 0; i < n; ++i) {
        auto e = dataList->at(i);
        std::string label = e ? e->label : std::string(), id = e ? e->name : std::string();
        if (i < list->length()) {
            auto b = list->at(i);
            if (auto l = b->getLabel()) l->set_text(label);
            b->name = id;
        } else {
            auto b = makeListButton(i, label, id);
            list->push(b);
            add(b);
            // Stays hidden until showList next opens the list.
            b->visible = false;
        }
    }
    while (list->length() > n) {
        // Taken out of `list` and the group before it is destroyed, so neither keeps a dead
        // button.
        auto b = list->pop();
        b->visible = false;
        b->active = false;
        remove(b, true);
        b->destroy();
    }
    if (n > 0) {
        auto first = dataList->at(0);
        selectSomething(first ? first->name : "", first ? first->label : "");
    } else {
        // Nothing left to show.
        _selectedId = _selectedLabel = Dynamic();
        if (header && header->text) header->text->set_text("");
        if (isOpen()) showList(false);
    }
    resizePanel();
    updateButtonPositions();
}

// Changes the entry only. The header and _selectedLabel keep the old text until the entry is
// picked again.
void FlxUIDropDownMenuCustom::changeLabelById(const std::string& name, const std::string& label) {
    if (auto b = getBtnById(name))
        if (auto l = b->getLabel()) l->set_text(label);
}

void FlxUIDropDownMenuCustom::changeLabelByIndex(int index, const std::string& label) {
    if (auto b = getBtnByIndex(index))
        if (auto l = b->getLabel()) l->set_text(label);
}

Ref<FlxUIButton> FlxUIDropDownMenuCustom::getBtnById(const std::string& name) const {
    for (auto& b : list->items)
        if (b && b->name == name) return b;
    return nullptr;
}

Ref<FlxUIButton> FlxUIDropDownMenuCustom::getBtnByIndex(int index) const {
    // An index out of range gives null, which callers use as "no such entry".
    return list && index >= 0 && index < list->length() ? list->at(index) : nullptr;
}

bool FlxUIDropDownMenuCustom::isOpen() const { return dropPanel && dropPanel->visible; }

void FlxUIDropDownMenuCustom::showList(bool open) {
    for (auto& b : list->items) {
        // Closed entries are inactive as well as hidden, so they take no part in updates.
        b->visible = open;
        b->active = open;
    }
    if (dropPanel) dropPanel->visible = open;
    // The scroll position goes back to the top on opening as well as on closing.
    if (currentScroll != 0) {
        currentScroll = 0;
        updateButtonPositions();
    }
    FlxUI::forceFocus(open, Ref<FlxBasic>(this));
}

void FlxUIDropDownMenuCustom::onDropdown() {
    if (!isOpen()) {
        if (list->length() > 0) showList(true);
    } else {
        showList(false);
    }
}

void FlxUIDropDownMenuCustom::onClickItem(int index) {
    // The callback may drop the last reference to this menu; this one keeps it alive until the
    // method ends.
    Ref<FlxUIDropDownMenuCustom> keep(this);
    auto item = getBtnByIndex(index);
    if (!item) return;
    // Copied before the callback runs, because the callback may call setData and rename the
    // button.
    std::string id = item->name;
    selectSomething(id, labelOf(*item));
    showList(false);
    if (callback) {
        // A copy is called, so the callback may replace or clear `callback` while it is running.
        // The list is already closed and the new selection in place by then.
        auto cb = callback;
        cb(id);
    }
    if (broadcastToFlxUI && !destroyed) FlxUI::event(CLICK_EVENT, Dynamic(keep), Dynamic(id), Dynamic(params));
}

bool FlxUIDropDownMenuCustom::exceedsHeight() const {
    double h = header && header->background ? header->background->height : 0;
    // Header plus entries, measured from the group's y. With a height of 20 and 10 entries that is
    // y + 220, so a 720 high screen is exceeded once y is above 500.
    return y + h * list->length() + h > FlxG::height;
}

bool FlxUIDropDownMenuCustom::dropsUp() const {
    return dropDirection == FlxUIDropDownMenuDropDirection::Up ||
           (dropDirection == FlxUIDropDownMenuDropDirection::Automatic && exceedsHeight());
}

double FlxUIDropDownMenuCustom::getPanelHeight() const {
    double h = header && header->background ? header->background->height : 0;
    return h * list->length();
}

void FlxUIDropDownMenuCustom::resizePanel() {
    if (!dropPanel || !header || !header->background) return;
    dropPanel->resize(header->background->width, getPanelHeight());
}

// Works from the header's current position. With the background at y 100, height 20 and 5 entries,
// the panel goes to 120 when opening down and to 0 when opening up. At currentScroll 2, entries 0
// and 1 are parked far off screen and entry 2 takes the first place at the panel's top.
void FlxUIDropDownMenuCustom::updateButtonPositions() {
    if (!header || !header->background || !dropPanel) return;
    double h = header->background->height;
    double panelY = header->background->y;
    if (dropsUp()) panelY -= h * list->length();
    else panelY += h;
    dropPanel->set_y(panelY);
    double offset = panelY;
    for (int i = 0; i < list->length(); ++i) {
        auto& b = list->items[static_cast<size_t>(i)];
        if (i < currentScroll) {
            b->set_y(-99999);
        } else {
            b->set_y(offset);
            offset += h;
        }
    }
}

bool FlxUIDropDownMenuCustom::mouseOverThis() {
    // The pointer's position differs by camera, so a hit on any camera that draws the menu counts.
    // The caller has checked that there is a mouse.
    const auto& cams = drawCameras();
    if (!cams) return false;
    for (const auto& cam : cams->items)
        if (cam && FlxG::mouse->overlaps(Dynamic(Ref<FlxBasic>(this)), cam)) return true;
    return false;
}

void FlxUIDropDownMenuCustom::update(double elapsed) {
    Ref<FlxUIDropDownMenuCustom> keep(this);
    // The children update first, so a pick in this frame has already run its callback. It may have
    // closed the list or destroyed the menu, hence the check that follows.
    FlxUIGroup::update(elapsed);
    if (!isOpen() || destroyed) return;
    int n = list->length();
    if (n > 1 && canScroll) {
        int wheel = FlxG::mouse ? FlxG::mouse->wheel : 0;
        bool up = wheel > 0 || FlxG::keys->checkStatus(FlxKey::UP, FlxInputState::JUST_PRESSED);
        bool down = wheel < 0 || FlxG::keys->checkStatus(FlxKey::DOWN, FlxInputState::JUST_PRESSED);
        if (up) {
            currentScroll = std::max(0, currentScroll - 1);
            updateButtonPositions();
        } else if (down) {
            // Stops at the last index, so with 5 entries the scroll ends at 4 and one entry stays
            // in view.
            currentScroll = std::min(n - 1, currentScroll + 1);
            updateButtonPositions();
        }
    }
    // A press on the header counts as over the menu and is left to onDropdown. Closing here would
    // make the release that follows open the list again.
    if (FlxG::mouse && FlxG::mouse->get_justPressed() && !mouseOverThis()) showList(false);
}

void FlxUIDropDownMenuCustom::set_visible(bool v) {
    // The group passes its visibility on to its children. Their flags are saved and restored,
    // since showing the menu would otherwise unfold the list and make isOpen true.
    bool panelShown = dropPanel && dropPanel->visible;
    std::vector<bool> shown;
    for (auto& b : list->items) shown.push_back(b->visible);
    FlxUIGroup::set_visible(v);
    if (dropPanel) dropPanel->visible = panelShown;
    for (size_t i = 0; i < shown.size(); ++i) list->items[i]->visible = shown[i];
}

void FlxUIDropDownMenuCustom::destroy() {
    if (destroyed) return;
    // Gives the UI focus back first, or the other widgets would stay blocked by a list that is
    // gone.
    FlxUI::forceFocus(false, Ref<FlxBasic>(this));
    FlxUIGroup::destroy();
    if (dropPanel) dropPanel->destroy();
    dropPanel = nullptr;
    if (list)
        for (auto& b : list->items)
            if (b) b->destroy();
    // An empty array rather than null, because other methods loop over `list` without checking it.
    list = newArray<Ref<FlxUIButton>>();
    // Releases whatever the callback captured.
    callback = nullptr;
}
