#pragma once
// A bar showing a value between min and max: an empty picture with the filled
// picture drawn over the filled part.
//
// Rules:
//  - `value` is kept within min..max. With a parent, every update reads the
//    parent's member `parentVariable` by name into `value`.
//  - percent = floor((value - min) / (max - min) x 100), 0 when the range is
//    empty; setting it sets value = min + percent / 100 x range.
//  - The filled length along the fill axis is quantised to numDivisions steps:
//    round(floor(fraction x numDivisions) x length / numDivisions) pixels
//    (numDivisions <= 0: not quantised).
//  - createFilledBar(empty, fill, showBorder, borderColor) makes both pictures
//    as solid colours (a 1 px border of borderColor around each when asked);
//    a new bar starts with 0xFF005100 empty and 0xFF00F400 filled.
//  - Unless fixedPosition, each update also places the bar at the parent's
//    position plus positionOffset (trackParent).
#include "flixel/FlxSprite.h"
#include "flixel/ui/FlxBarFillDirection.h"

#include <string>
#include <vector>

class FlxBar : public FlxSprite {
    REFLECT_CLASS_DECL(FlxBar)
public:
    FlxBar(double x = 0, double y = 0, FlxBarFillDirection direction = FlxBarFillDirection::LEFT_TO_RIGHT,
           int width = 100, int height = 10, Ref<Object> parentRef = nullptr, const std::string& variable = "",
           double min = 0, double max = 100, bool showBorder = false);

    FlxBarFillDirection fillDirection = FlxBarFillDirection::LEFT_TO_RIGHT;
    Ref<Object> parent;
    std::string parentVariable;
    double min = 0;
    double max = 100;
    double range = 100;
    double value = 0;
    int numDivisions = 100;
    int barWidth = 0;
    int barHeight = 0;
    bool fixedPosition = true;
    Ref<FlxPoint> positionOffset = newPoint();

    void set_value(double v);
    double get_percent() const;
    void set_percent(double p);
    void set_numDivisions(int n);
    void set_fillDirection(FlxBarFillDirection d);
    void setRange(double min, double max);
    void setParent(const Ref<Object>& parentRef, const std::string& variable, bool track = false, double offsetX = 0,
                   double offsetY = 0);
    void trackParent(double offsetX, double offsetY);
    FlxBar& createFilledBar(FlxColor empty, FlxColor fill, bool showBorder = false, FlxColor border = FlxColor::WHITE);
    // Recomputes the filled part from `value`.
    void updateBar();
    // The filled parts in bar pixels (one, or two for OUTSIDE_IN).
    struct Part {
        double x, y, width, height;
    };
    const std::vector<Part>& filledParts() const { return fill_; }
    // The filled part's picture (the empty part's is `graphic`).
    const Ref<FlxGraphic>& filledGraphic() const { return frontGraphic_; }

    void update(double elapsed) override;
    void draw() override;
    void destroy() override;

private:
    void readParent();
    Ref<FlxGraphic> frontGraphic_;
    Ref<FlxFramesCollection> frontFrames_;
    std::vector<Part> fill_;
};
