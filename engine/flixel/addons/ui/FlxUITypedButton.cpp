/*
 * Gives a button a nine-slice skin for its three states, reports its clicks as UI events, and
 * tints and centres its label. loadGraphicSlice9() turns its arguments into at most three entries
 * of skin_, and rebuildSkin() composes these into one sheet of three stacked frames, picked by
 * status. resize() composes again from the same source entries, so repeated resizing does not
 * stretch pixels that were already stretched. blank_ marks a button with transparent frames, for
 * which skin_ stays empty.
 */
#include "flixel/addons/ui/FlxUITypedButton.h"

#include "core/Reflect.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/system/frontEnds/BitmapFrontEnd.h"

#include <algorithm>
#include <cmath>
#include <cstring>

const std::string FlxUITypedButton::CLICK_EVENT = "click_button";

REFLECT_CLASS(FlxUITypedButton, FlxTypedButton, "flixel.addons.ui.FlxUITypedButton") {
    c.staticGetter("CLICK_EVENT", [] { return FlxUITypedButton::CLICK_EVENT; });
    c.field("name", &FlxUITypedButton::name);
    c.field("params", &FlxUITypedButton::params);
    c.field("broadcastToFlxUI", &FlxUITypedButton::broadcastToFlxUI);
    c.prop("skipButtonUpdate", &FlxUITypedButton::skipButtonUpdate, &FlxUITypedButton::set_skipButtonUpdate);
    c.field("up_color", &FlxUITypedButton::up_color);
    c.field("over_color", &FlxUITypedButton::over_color);
    c.field("down_color", &FlxUITypedButton::down_color);
    c.method("loadGraphicSlice9", &FlxUITypedButton::loadGraphicSlice9, {80, 20, nullptr, 0, -1, false, 0, 0});
    c.scriptCheck("loadGraphicSlice9", [](const std::string& what, Object*, const Args& a) {
        BitmapFrontEnd::checkScriptGraphic(what, a[0]);
    });
    c.method("resize", &FlxUITypedButton::resize);
    c.method("autoCenterLabel", &FlxUITypedButton::autoCenterLabel);
}

FlxUITypedButton::FlxUITypedButton(double nx, double ny, std::function<void()> onClick)
    : FlxTypedButton(nx, ny, std::move(onClick)) {}

bool FlxUITypedButton::inputEnabled() const { return !skipButtonUpdate && FlxTypedButton::inputEnabled(); }

void FlxUITypedButton::onUpHandler() {
    // The base handler may run a callback that destroys the button. The reference keeps the object
    // alive until the check below, which then drops the event.
    Ref<FlxUITypedButton> keep(this);
    FlxTypedButton::onUpHandler();
    if (broadcastToFlxUI && !destroyed) FlxUI::event(CLICK_EVENT, Dynamic(keep), Dynamic(), Dynamic(params));
}

void FlxUITypedButton::statusChanged() {
    FlxTypedButton::statusChanged();
    if (!label) return;
    // Any status other than pressed or highlighted takes up_color. A colour that is not a number,
    // such as null, leaves the label's colour alone.
    const Dynamic& c = status == PRESSED ? down_color : status == HIGHLIGHT ? over_color : up_color;
    if (c.isNumber()) label->set_color(Conv<FlxColor>::from(c));
}

void FlxUITypedButton::loadGraphicSlice9(const Dynamic& assets, int w, int h, const Dynamic& slice9, int, int, bool,
                                         int srcW, int srcH) {
    std::vector<Dynamic> images;
    if (auto* list = assets.asArray())
        for (int i = 0; i < list->length(); ++i) images.push_back(list->getDyn(i));
    else if (!assets.isNull()) images.push_back(assets);
    std::vector<Dynamic> grids;
    if (auto* list = slice9.asArray()) {
        // A list of grids, or one grid given as four numbers.
        bool nested = list->length() > 0 && (list->getDyn(0).asArray() || list->getDyn(0).isString());
        // The first element decides: [6, 6, 11, 11] is one grid, ["6,6,11,11"] a list holding one.
        if (nested)
            for (int i = 0; i < list->length(); ++i) grids.push_back(list->getDyn(i));
        else grids.push_back(slice9);
    } else if (!slice9.isNull()) {
        grids.push_back(slice9);
    }
    skin_.clear();
    blank_ = false;
    // When there are fewer grids than states the last one is repeated: with two grids the states
    // use grids 0, 1 and 1.
    auto gridFor = [&](size_t i, int sw, int sh) {
        Dynamic g = grids.empty() ? Dynamic() : grids[std::min(i, grids.size() - 1)];
        return FlxUI9SliceSprite::parseGrid(g, sw, sh);
    };
    if (images.size() == 1) {
        auto src = FlxUI9SliceSprite::sourceBitmap(images[0]);
        if (src) {
            // Without a given frame size, a frame is as wide as the picture and a third as tall: a
            // height of 60 gives frames at 0, 20 and 40.
            int fw = srcW > 0 ? srcW : src->width;
            int fh = srcH > 0 ? srcH : std::max(1, src->height / 3);
            int states = std::max(1, src->height / std::max(1, fh));
            for (int k = 0; k < 3; ++k) {
                // States the picture has no row for reuse its last one: with frames 20 tall in a
                // picture 40 tall, the third state takes the row at 20.
                int row = std::min(k, states - 1);
                skin_.push_back({src, 0, row * fh, fw, fh, gridFor(static_cast<size_t>(k), fw, fh)});
            }
        }
    } else {
        for (size_t k = 0; k < 3 && !images.empty(); ++k) {
            // A short list repeats its last picture, so two pictures serve the three states as 0,
            // 1 and 1.
            auto src = FlxUI9SliceSprite::sourceBitmap(images[std::min(k, images.size() - 1)]);
            if (!src) continue;
            skin_.push_back({src, 0, 0, src->width, src->height, gridFor(k, src->width, src->height)});
        }
    }
    // Without a usable picture the current graphic stays, but skin_ is now empty, so resize() will
    // scale that graphic instead of composing one.
    if (skin_.empty()) return;
    // A size of zero or less means the size of the first source frame.
    if (w <= 0) w = skin_[0].sw;
    if (h <= 0) h = skin_[0].sh;
    rebuildSkin(w, h);
}

// Keeps a frame of the given size with nothing drawn in it, so the button still has an area of its
// own.
void FlxUITypedButton::loadBlank(int w, int h) {
    skin_.clear();
    blank_ = true;
    rebuildSkin(w, h);
}

void FlxUITypedButton::rebuildSkin(int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    // Starts fully transparent, so a blank button or a state without a skin entry shows nothing.
    auto sheet = make<openfl::BitmapData>(w, h * 3, true, 0);
    if (!blank_) {
        auto& dst = sheet->mutableData();
        for (size_t k = 0; k < 3 && k < skin_.size(); ++k) {
            const Part& p = skin_[k];
            auto part = FlxUI9SliceSprite::compose(*p.src, p.sx, p.sy, p.sw, p.sh, w, h, p.grid);
            // Each frame fills whole rows of the sheet, so one copy places it. State k starts at
            // byte k * w * h * 4; at 80 x 20, state 1 starts at 6400.
            std::memcpy(&dst[k * static_cast<size_t>(w) * static_cast<size_t>(h) * 4], part->data().data(),
                        part->data().size());
        }
    }
    auto g = make<FlxGraphic>("button9", sheet);
    // The key is the same for each sheet built here, so the graphic is marked as not shared.
    g->unique = true;
    loadGraphic(Dynamic(g), true, w, h);
    // Picks the frame from the status again, so a button rebuilt while hovered or held keeps that
    // state's picture. The sheet has frames 0 to 2 only.
    animation->set_frameIndex(std::clamp(status, 0, 2));
}

void FlxUITypedButton::resize(double w, double h) {
    // Fractions are cut off, as the sheet is built in whole pixels: 18.7 becomes 18.
    int iw = static_cast<int>(w), ih = static_cast<int>(h);
    if (!skin_.empty() || blank_) {
        rebuildSkin(iw, ih);
    } else {
        setGraphicSize(iw, ih);
        updateHitbox();
    }
    autoCenterLabel();
}

void FlxUITypedButton::autoCenterLabel() {
    if (!label) return;
    // Rounded down to whole pixels: a label 33 wide in a button 80 wide sits at 23, and one wider
    // than the button gets a negative offset and sticks out on both sides.
    labelBaseX_ = std::floor((width - label->get_width()) / 2);
    labelBaseY_ = std::floor((height - label->get_height()) / 2);
    updateLabelPosition();
}
