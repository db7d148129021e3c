/*
 * Assembles a box, a mark, a label and an unseen button that takes the clicks for all of them. The
 * button calls clicked, which flips the state through set_checked, runs the callback and then
 * reports to the screen. The mark's visibility depends on both checked and the group's own
 * visibility, so set_checked and set_visible each work it out again. fitClickArea must run again
 * whenever the label's text changes.
 */
#include "flixel/addons/ui/FlxUICheckBox.h"

#include "core/Reflect.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUIButton.h"
#include "flixel/addons/ui/FlxUIText.h"
#include "flixel/system/frontEnds/BitmapFrontEnd.h"

#include <algorithm>
#include <cmath>

const std::string FlxUICheckBox::CLICK_EVENT = "click_check_box";
const std::string FlxUICheckBox::DEFAULT_BOX = "flixel/flixel-ui/img/check_box.png";
const std::string FlxUICheckBox::DEFAULT_MARK = "flixel/flixel-ui/img/check_mark.png";

REFLECT_CLASS(FlxUICheckBox, FlxUIGroup, "flixel.addons.ui.FlxUICheckBox") {
    c.staticGetter("CLICK_EVENT", [] { return FlxUICheckBox::CLICK_EVENT; });
    c.readOnly("box", &FlxUICheckBox::box);
    c.readOnly("mark", &FlxUICheckBox::mark);
    c.readOnly("button", &FlxUICheckBox::button);
    c.prop("checked", &FlxUICheckBox::checked, &FlxUICheckBox::set_checked);
    c.field("callback", &FlxUICheckBox::callback);
    c.field("params", &FlxUICheckBox::params);
    c.method("getLabel", &FlxUICheckBox::getLabel);
    c.computed("text", &FlxUICheckBox::get_text, &FlxUICheckBox::set_text);
    c.ctor<double, double, Dynamic, Dynamic, std::string, int, Array<Dynamic>, std::function<void()>>(
        {0.0, 0.0, nullptr, nullptr, "", 100, nullptr, nullptr});
    // Arguments 2 and 3 are the box and mark images.
    c.newScriptCheck([](const std::string& what, Object*, const Args& a) {
        BitmapFrontEnd::checkScriptGraphic(what, a[2]);
        BitmapFrontEnd::checkScriptGraphic(what, a[3]);
    });
}

FlxUICheckBox::FlxUICheckBox(double nx, double ny, const Dynamic& boxGraphic, const Dynamic& check,
                             const std::string& labelText, int labelWidth, const Array<Dynamic>& p,
                             std::function<void()> cb)
    : FlxUIGroup(nx, ny), callback(std::move(cb)), params(p) {
    box = make<FlxSprite>(0, 0, boxGraphic.isNull() ? Dynamic(DEFAULT_BOX) : boxGraphic);
    mark = make<FlxSprite>(0, 0, check.isNull() ? Dynamic(DEFAULT_MARK) : check);
    // The parts are placed relative to the origin here; adding them to the group below moves them
    // to its position.
    mark->set_x((box->width - mark->width) / 2);
    mark->set_y((box->height - mark->height) / 2);
    mark->visible = false;

    double labelX = box->width + 2;
    label_ = make<FlxUIText>(labelX, 0, std::max(1, labelWidth), labelText, 8);
    label_->setFormat("", 8, FlxColor::WHITE, "left");
    label_->set_y(std::floor((box->height - label_->height) / 2));
    // The lambda holds a bare pointer: this object owns the button, and a counted reference back
    // would keep both alive.
    button = make<FlxUIButton>(
        0, 0, "", [this] { clicked(); }, false, true);
    // Only the check box reports a click, not the button inside it.
    button->broadcastToFlxUI = false;
    // The visible text is label_, so the button's own label is dropped.
    button->label = nullptr;
    fitClickArea();

    // The order of adding matters: the mark goes after the box to appear over it.
    add(box);
    add(mark);
    add(label_);
    add(button);
}

void FlxUICheckBox::clicked() {
    // The callback may drop the last outside reference to this box.
    Ref<FlxUICheckBox> keep(this);
    set_checked(!checked);
    if (callback) {
        // Runs a copy, since the callback may destroy the box, and destroy clears the member.
        auto cb = callback;
        cb();
    }
    // checked is read after the callback, so the event carries any change made there. A box
    // destroyed by the callback sends nothing.
    if (broadcastToFlxUI && !destroyed) FlxUI::event(CLICK_EVENT, Dynamic(keep), Dynamic(checked), Dynamic(params));
}

void FlxUICheckBox::set_checked(bool v) {
    checked = v;
    if (mark) mark->visible = v && visible;
}

Ref<FlxUIText> FlxUICheckBox::getLabel() const { return label_; }

std::string FlxUICheckBox::get_text() const {
    auto t = getLabel();
    return t ? t->text : std::string();
}

void FlxUICheckBox::set_text(const std::string& v) {
    if (auto t = getLabel()) t->set_text(v);
    fitClickArea();
}

// Box and the label's text: boxes placed a label width apart do not share clicks.
void FlxUICheckBox::fitClickArea() {
    if (!button || !box || !label_) return;
    double labelX = box->width + 2;
    // A box 16 wide with 30 px of text in a label 100 wide gives 18 + 34 = 52 px of click area,
    // not 118. Empty text adds nothing.
    double textW = label_->text.empty() ? 0 : std::min(label_->width, label_->textWidth() + 4);
    double h = std::max(box->height, label_->height);
    button->loadBlank(static_cast<int>(std::ceil(labelX + textW)), static_cast<int>(std::ceil(h)));
}

void FlxUICheckBox::set_visible(bool v) {
    FlxUIGroup::set_visible(v);
    // Must follow the base call, so that showing the group does not reveal the mark of an
    // unchecked box.
    if (mark) mark->visible = v && checked;
}

void FlxUICheckBox::destroy() {
    if (destroyed) return;
    // Lets go of whatever the callback captured.
    callback = nullptr;
    FlxUIGroup::destroy();
}
