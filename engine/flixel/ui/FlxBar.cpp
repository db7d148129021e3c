/*
 * Turns a value within a range into rectangles of a filled picture and draws them over an empty
 * one. Setters, setRange and the parent's member all change value or its limits, and updateBar
 * then rebuilds fill_ from that state. Each update polls the parent before rebuilding, so a change
 * in the parent shows without a notification. draw renders the sprite with the empty picture
 * first, then swaps in the filled one and clips it to each rectangle in fill_.
 */
#include "flixel/ui/FlxBar.h"

#include "core/Reflect.h"
#include "core/Trace.h"

#include <algorithm>
#include <cmath>

// Members that feed updateBar go through setters, so a reflected write rebuilds the fill at once.
// The limits and range are read-only here because setRange must change them together. parent and
// parentVariable are plain fields, so a new one takes effect at the next update.
REFLECT_CLASS(FlxBar, FlxSprite, "flixel.ui.FlxBar") {
    c.prop("fillDirection", &FlxBar::fillDirection, &FlxBar::set_fillDirection);
    c.field("parent", &FlxBar::parent);
    c.field("parentVariable", &FlxBar::parentVariable);
    c.readOnly("min", &FlxBar::min);
    c.readOnly("max", &FlxBar::max);
    c.readOnly("range", &FlxBar::range);
    c.prop("value", &FlxBar::value, &FlxBar::set_value);
    c.computed("percent", &FlxBar::get_percent, &FlxBar::set_percent);
    c.prop("numDivisions", &FlxBar::numDivisions, &FlxBar::set_numDivisions);
    c.readOnly("barWidth", &FlxBar::barWidth);
    c.readOnly("barHeight", &FlxBar::barHeight);
    c.field("fixedPosition", &FlxBar::fixedPosition);
    c.field("positionOffset", &FlxBar::positionOffset);
    c.method("setRange", &FlxBar::setRange);
    c.method("setParent", &FlxBar::setParent, {false, 0.0, 0.0});
    c.method("trackParent", &FlxBar::trackParent);
    c.method("createFilledBar",
             [](FlxBar& b, FlxColor e, FlxColor f, bool border, FlxColor bc) {
                 // createFilledBar returns a plain reference, so it is wrapped in a Ref for the
                 // reflected caller.
                 return Ref<FlxBar>(&b.createFilledBar(e, f, border, bc));
             },
             {false, static_cast<int32_t>(FlxColor::WHITE)});
    c.method("updateBar", &FlxBar::updateBar);
    // Arguments that are left out get the same defaults as the C++ constructor.
    c.factory([](const Args& a) {
        return make<FlxBar>(a[0].asFloat(), a[1].asFloat(),
                            a.has(2) ? Conv<FlxBarFillDirection>::from(a[2]) : FlxBarFillDirection::LEFT_TO_RIGHT,
                            a.has(3) ? a[3].asInt() : 100, a.has(4) ? a[4].asInt() : 10, a[5].asRef<Object>(),
                            a[6].isNull() ? std::string() : a[6].asString(), a.has(7) ? a[7].asFloat() : 0.0,
                            a.has(8) ? a[8].asFloat() : 100.0, a[9].asBool());
    });
}

FlxBar::FlxBar(double nx, double ny, FlxBarFillDirection direction, int w, int h, Ref<Object> parentRef,
               const std::string& variable, double mn, double mx, bool showBorder)
    : FlxSprite(nx, ny), fillDirection(direction), parent(std::move(parentRef)), parentVariable(variable) {
    // At least one pixel each way, so the pictures never have a zero or negative size.
    barWidth = std::max(1, w);
    barHeight = std::max(1, h);
    // The range must be set before readParent, which clamps the parent's value to it.
    setRange(mn, mx);
    createFilledBar(0xFF005100u, 0xFF00F400u, showBorder);
    if (parent) readParent();
    updateBar();
}

namespace {
Ref<openfl::BitmapData> solidBar(int w, int h, FlxColor fill, bool border, FlxColor borderColor) {
    auto b = make<openfl::BitmapData>(w, h, true, border ? borderColor.value : fill.value);
    // The bitmap starts in the border colour and the inside is painted over, leaving a 1 px edge.
    // A bar 2 px or less in either direction has no inside, so it stays wholly border coloured.
    if (border && w > 2 && h > 2) b->fillRect(1, 1, w - 2, h - 2, fill);
    return b;
}
// Wraps a whole picture as a collection of one frame, which draw fetches as index 0.
Ref<FlxFramesCollection> wholeFrame(const Ref<FlxGraphic>& g, int w, int h) {
    auto c = make<FlxFramesCollection>(g, FlxFrameCollectionType::IMAGE);
    c->addAtlasFrame(0, 0, w, h, w, h, 0, 0, "");
    return c;
}
}  // namespace

// Builds both pictures at the current bar size. The empty one becomes the sprite's own graphic,
// while the filled one is kept aside for draw.
FlxBar& FlxBar::createFilledBar(FlxColor empty, FlxColor fill, bool showBorder, FlxColor border) {
    auto back = make<FlxGraphic>("bar", solidBar(barWidth, barHeight, empty, showBorder, border));
    back->unique = true;
    graphic = back;
    set_frames(wholeFrame(back, barWidth, barHeight));
    frontGraphic_ = make<FlxGraphic>("bar", solidBar(barWidth, barHeight, fill, showBorder, border));
    frontGraphic_->unique = true;
    frontFrames_ = wholeFrame(frontGraphic_, barWidth, barHeight);
    updateBar();
    return *this;
}

void FlxBar::setRange(double mn, double mx) {
    // Limits given in reverse are swapped, so (100, 0) becomes 0..100. std::clamp needs its lower
    // bound not to exceed the upper, here and in the other methods that clamp to min and max.
    if (mx < mn) std::swap(mn, mx);
    min = mn;
    max = mx;
    range = mx - mn;
    // The old value may lie outside the new limits: 80 becomes 50 when the range shrinks to 0..50.
    value = std::clamp(value, min, max);
    updateBar();
}

void FlxBar::set_value(double v) {
    // NaN and infinities fall back to min, so they never reach the length calculation from here.
    value = std::isfinite(v) ? std::clamp(v, min, max) : min;
    updateBar();
}

double FlxBar::get_percent() const {
    // Guards the division when min equals max.
    if (!(range > 0)) return 0;
    return std::clamp(std::floor((value - min) / range * 100), 0.0, 100.0);
}

// The percentage is clamped first, then mapped: 25 in a range of 50..150 gives value 75.
void FlxBar::set_percent(double p) { set_value(min + std::clamp(p, 0.0, 100.0) / 100 * range); }

void FlxBar::set_numDivisions(int n) {
    numDivisions = n;
    updateBar();
}

void FlxBar::set_fillDirection(FlxBarFillDirection d) {
    fillDirection = d;
    updateBar();
}

void FlxBar::setParent(const Ref<Object>& parentRef, const std::string& variable, bool track, double ox, double oy) {
    parent = parentRef;
    parentVariable = variable;
    if (track) trackParent(ox, oy);
    readParent();
    updateBar();
}

// Turns on following and places the bar at once when there is a parent; otherwise the offset waits
// for one. update repeats the placement while fixedPosition is false.
void FlxBar::trackParent(double ox, double oy) {
    fixedPosition = false;
    positionOffset->set(ox, oy);
    if (parent) {
        x = parent->getField("x").asFloat() + ox;
        y = parent->getField("y").asFloat() + oy;
    }
}

// Assigns value directly and leaves the rebuild to the caller. With no parent, an empty name or a
// member that is not a number, the last value stays.
void FlxBar::readParent() {
    if (!parent || parentVariable.empty()) return;
    Dynamic v = parent->getField(parentVariable);
    if (v.isNumber()) value = std::clamp(v.asFloat(), min, max);
}

// Must run after a change to value, limits, direction or divisions, since draw uses fill_ as it
// stands.
void FlxBar::updateBar() {
    fill_.clear();
    bool horizontal = fillDirection == FlxBarFillDirection::LEFT_TO_RIGHT ||
                      fillDirection == FlxBarFillDirection::RIGHT_TO_LEFT ||
                      fillDirection == FlxBarFillDirection::HORIZONTAL_INSIDE_OUT ||
                      fillDirection == FlxBarFillDirection::HORIZONTAL_OUTSIDE_IN;
    double length = horizontal ? barWidth : barHeight;
    double fraction = range > 0 ? std::clamp((value - min) / range, 0.0, 1.0) : 0;
    // Adding 0.5 before floor rounds to whole pixels. For a 100 px bar at fraction 0.33, 10
    // divisions give 3 full steps, so 30 px; without divisions it is 33 px.
    double filled = numDivisions > 0 ? std::floor(std::floor(fraction * numDivisions) * (length / numDivisions) + 0.5)
                                     : std::floor(fraction * length + 0.5);
    // fill_ stays empty here, and draw then shows the empty picture alone.
    if (filled <= 0) return;
    double W = barWidth, H = barHeight;
    switch (fillDirection) {
    case FlxBarFillDirection::LEFT_TO_RIGHT: fill_.push_back({0, 0, filled, H}); break;
    // Fills that grow from the far edge move their origin back by the filled length: 30 of 100 px
    // starts at 70.
    case FlxBarFillDirection::RIGHT_TO_LEFT: fill_.push_back({W - filled, 0, filled, H}); break;
    case FlxBarFillDirection::TOP_TO_BOTTOM: fill_.push_back({0, 0, W, filled}); break;
    case FlxBarFillDirection::BOTTOM_TO_TOP: fill_.push_back({0, H - filled, W, filled}); break;
    case FlxBarFillDirection::HORIZONTAL_INSIDE_OUT:
        // Centred on a whole pixel: 33 of 100 px starts at 33 and ends at 66.
        fill_.push_back({std::floor((W - filled) / 2), 0, filled, H});
        break;
    case FlxBarFillDirection::VERTICAL_INSIDE_OUT: fill_.push_back({0, std::floor((H - filled) / 2), W, filled}); break;
    case FlxBarFillDirection::HORIZONTAL_OUTSIDE_IN: {
        // An odd pixel goes to the first part, so both add up to filled: 33 px splits into 17 and
        // 16. With 1 px, half is 0 and the second part is left out.
        double half = std::floor(filled / 2);
        fill_.push_back({0, 0, filled - half, H});
        if (half > 0) fill_.push_back({W - half, 0, half, H});
        break;
    }
    case FlxBarFillDirection::VERTICAL_OUTSIDE_IN: {
        double half = std::floor(filled / 2);
        fill_.push_back({0, 0, W, filled - half});
        if (half > 0) fill_.push_back({0, H - half, W, half});
        break;
    }
    }
}

void FlxBar::update(double elapsed) {
    if (parent) {
        readParent();
        if (!fixedPosition) {
            x = parent->getField("x").asFloat() + positionOffset->x;
            y = parent->getField("y").asFloat() + positionOffset->y;
        }
    }
    // Rebuilt even without a parent, which picks up direct writes to the public fields.
    updateBar();
    FlxSprite::update(elapsed);
}

void FlxBar::draw() {
    FlxSprite::draw();
    if (!frontFrames_ || fill_.empty()) return;
    // The filled picture, cut to each filled part.
    Ref<FlxGraphic> keepGraphic = graphic;
    // The sprite's own state is saved because the base draw reads it from these members. It has to
    // be put back afterwards, or the next draw would use the filled picture as the empty one.
    Ref<FlxFramesCollection> keepFrames = frames;
    Ref<FlxFrame> keepFrame = frame;
    Ref<FlxRect> keepClip = clipRect;
    graphic = frontGraphic_;
    frames = frontFrames_;
    frame = frontFrames_->getByIndex(0);
    for (const auto& r : fill_) {
        // Replaces the bar's own clipRect while the filled parts are drawn; the saved one returns
        // after the loop.
        clipRect = newRect(r.x, r.y, r.width, r.height);
        FlxSprite::draw();
    }
    graphic = keepGraphic;
    frames = keepFrames;
    frame = keepFrame;
    clipRect = keepClip;
}

void FlxBar::destroy() {
    parent = nullptr;
    frontGraphic_ = nullptr;
    frontFrames_ = nullptr;
    FlxSprite::destroy();
}
