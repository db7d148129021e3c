#pragma once
// The chart editor's waveform canvas: a transparent picture of canvasWidth x
// canvasHeight pixels holding solid one-colour rectangles (the bars). The bars
// are kept as rectangles and drawn as quads of one white pixel, so a canvas as
// tall as a grid at the highest zoom needs no texture of that size; only the
// bars on screen are drawn. `get_pixels` paints the picture on request (null
// for a canvas over 16 million pixels).
#include "flixel/FlxSprite.h"

#include <vector>

class ChartWaveform : public FlxSprite {
public:
    ChartWaveform(double x = 0, double y = 0);

    // A new transparent canvas of that size.
    void resetCanvas(int width, int height);
    // A solid rectangle; transparent colours and empty rectangles add nothing.
    void fillRect(double x, double y, double width, double height, FlxColor color);
    // The canvas pixel (0 where no bar covers it).
    uint32_t getPixel32(int x, int y) const;
    int canvasWidth() const { return canvasW_; }
    int canvasHeight() const { return canvasH_; }
    size_t barCount() const { return bars_.size(); }

    Ref<openfl::BitmapData> get_pixels() const override;
    void draw() override;
    void drawOn(FlxCamera& camera) override;
    void updateHitbox() override;

private:
    struct Bar {
        double x, y, w, h;
        uint32_t argb;
    };
    std::vector<Bar> bars_;  // kept in order of y
    int canvasW_ = 1, canvasH_ = 1;
    Ref<openfl::BitmapData> white_;
};
