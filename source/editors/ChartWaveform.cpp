/*
 * Keeps a waveform picture as a list of solid rectangles sorted by their top row, and turns them
 * into tinted quads when drawn. fillRect clips and inserts, while getPixel32, get_pixels and
 * drawOn walk that list from the front, so a bar that starts lower is painted over one that starts
 * higher, whatever the order of the calls. resetCanvas drops the bars, so a canvas is sized first
 * and filled afterwards.
 */
#include "editors/ChartWaveform.h"

#include "flixel/FlxCamera.h"
#include "openfl/display/BitmapData.h"
#include "render/DrawList.h"

#include <algorithm>
#include <cmath>

ChartWaveform::ChartWaveform(double nx, double ny) : FlxSprite(nx, ny) {
    white_ = make<openfl::BitmapData>(1, 1, true, 0xFFFFFFFFu);
    resetCanvas(1, 1);
}

void ChartWaveform::resetCanvas(int w, int h) {
    canvasW_ = std::max(w, 1);
    canvasH_ = std::max(h, 1);
    bars_.clear();
    frameWidth = canvasW_;
    frameHeight = canvasH_;
    width = canvasW_;
    height = canvasH_;
}

void ChartWaveform::fillRect(double bx, double by, double bw, double bh, FlxColor c) {
    // getPixel32 takes the last covering bar without blending, so a stored transparent bar would
    // hide the ones beneath it.
    if (((c.value >> 24) & 0xFF) == 0) return;
    // Clipped to the canvas, whole pixels as a bitmap fill would cover them.
    double l = std::max(0.0, std::floor(bx)), t = std::max(0.0, std::floor(by));
    // Both edges are floored, not the size: x 2.6 with width 1.5 covers pixels 2 and 3, and y 3.2
    // with height 0.5 covers no row and is dropped below.
    double r = std::min(static_cast<double>(canvasW_), std::floor(bx + bw));
    double b = std::min(static_cast<double>(canvasH_), std::floor(by + bh));
    if (!(r > l) || !(b > t)) return;
    Bar bar{l, t, r - l, b - t, c.value};
    // upper_bound places a bar after those with the same y, so on one row the later call ends up
    // on top.
    auto at = std::upper_bound(bars_.begin(), bars_.end(), t, [](double y, const Bar& o) { return y < o.y; });
    bars_.insert(at, bar);
}

uint32_t ChartWaveform::getPixel32(int px, int py) const {
    uint32_t out = 0;
    for (const Bar& b : bars_) {
        if (b.y > py) break;
        if (px >= b.x && px < b.x + b.w && py >= b.y && py < b.y + b.h) out = b.argb;
    }
    return out;
}

Ref<openfl::BitmapData> ChartWaveform::get_pixels() const {
    // The product is taken in 64 bits so that a huge canvas cannot overflow int and slip under the
    // limit.
    if (static_cast<int64_t>(canvasW_) * canvasH_ > (int64_t{1} << 24)) return nullptr;
    auto bmp = make<openfl::BitmapData>(canvasW_, canvasH_, true, 0x00FFFFFFu);
    for (const Bar& b : bars_)
        bmp->fillRect(static_cast<int>(b.x), static_cast<int>(b.y), static_cast<int>(b.w), static_cast<int>(b.h),
                      b.argb);
    return bmp;
}

void ChartWaveform::updateHitbox() {
    width = canvasW_;
    height = canvasH_;
    offset->set(0, 0);
}

void ChartWaveform::draw() {
    if (bars_.empty() || alpha <= 0) return;
    const auto& cams = drawCameras();
    if (!cams) return;
    for (auto& cam : cams->items)
        if (cam && cam->visible && cam->exists) drawOn(*cam);
}

void ChartWaveform::drawOn(FlxCamera& cam) {
    double sx = x - offset->x - cam.scroll->x * scrollFactor->x;
    double sy = y - offset->y - cam.scroll->y * scrollFactor->y;
    // Bars whose rows can reach the view (a zoomed-out view shows more rows).
    double reach = cam.height / std::max(cam.zoom, 0.01) * 2 + 1;
    double top = -sy - reach;
    auto first = std::lower_bound(bars_.begin(), bars_.end(), top,
                                  [](const Bar& o, double y) { return o.y + o.h < y; });
    for (auto it = first; it != bars_.end(); ++it) {
        const Bar& b = *it;
        // Tops are in ascending order, so no later bar can come back into reach.
        if (b.y + sy > reach) break;
        double l = sx + b.x, t = sy + b.y, r = l + b.w, btm = t + b.h;
        // A bar can also miss the view sideways, which says nothing about the next one, hence no
        // break here.
        if (!cam.onScreen(l, t, r, btm)) continue;
        render::Quad q;
        double xs[4] = {l, r, r, l}, ys[4] = {t, t, btm, btm};
        for (int i = 0; i < 4; ++i) {
            q.x[i] = static_cast<float>(xs[i]);
            q.y[i] = static_cast<float>(ys[i]);
            q.u[i] = (i == 1 || i == 2) ? 1.0f : 0.0f;
            q.v[i] = (i >= 2) ? 1.0f : 0.0f;
        }
        FlxColor c(b.argb);
        q.alpha = static_cast<float>(alpha * c.alphaFloat());
        q.mul[0] = static_cast<float>(c.redFloat() * color.redFloat());
        q.mul[1] = static_cast<float>(c.greenFloat() * color.greenFloat());
        q.mul[2] = static_cast<float>(c.blueFloat() * color.blueFloat());
        cam.drawList.add(white_.get(), nullptr, blend, false, true, q);
    }
}
