/*
 * Builds a grid sprite from a small cached bitmap. create() paints at most two rows of cells and
 * wraps them in a frame that reports the full height, then gives the band and full heights to a
 * BandSprite. On each draw that sprite stamps the band down its height, one quad per copy, for
 * every visible camera.
 */
#include "flixel/addons/display/FlxGridOverlay.h"

#include "core/Reflect.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/system/frontEnds/BitmapFrontEnd.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// A sprite whose frame is a band of `bandHeight` rows repeated down its height.
class BandSprite : public FlxSprite {
public:
    // Must stay positive, because it is the step of the loop in drawOn; create() sets it together
    // with fullHeight.
    int bandHeight = 1;
    int fullHeight = 1;

    void drawOn(FlxCamera& cam) override {
        auto* bmp = graphic && graphic->bitmap ? graphic->bitmap.get() : nullptr;
        if (!bmp || bmp->width <= 0) return;
        double sx = x - offset->x - cam.scroll->x * scrollFactor->x;
        double sy = y - offset->y - cam.scroll->y * scrollFactor->y;
        double iw = 1.0 / bmp->width, ih = 1.0 / bmp->height;
        for (int top = 0; top < fullHeight; top += bandHeight) {
            // The last copy is cut to what is left: a band of 80 in a height of 200 gives 80, 80
            // and 40 rows, and the last quad samples only the top half of the bitmap.
            int rows = std::min(bandHeight, fullHeight - top);
            render::Quad q;
            double lx[4] = {0, 1.0 * frameWidth, 1.0 * frameWidth, 0};
            double ly[4] = {1.0 * top, 1.0 * top, 1.0 * top + rows, 1.0 * top + rows};
            double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
            for (int i = 0; i < 4; ++i) {
                // All copies scale about the sprite's one origin, so neighbouring bands still meet
                // at any scale.
                double px = (lx[i] - origin->x) * scale->x + origin->x + sx;
                double py = (ly[i] - origin->y) * scale->y + origin->y + sy;
                q.x[i] = static_cast<float>(px);
                q.y[i] = static_cast<float>(py);
                q.u[i] = static_cast<float>(lx[i] * iw);
                q.v[i] = static_cast<float>((ly[i] - top) * ih);
                // Taken over all four corners because a negative scale swaps which corner is
                // smallest.
                minX = std::min(minX, px), maxX = std::max(maxX, px), minY = std::min(minY, py),
                maxY = std::max(maxY, py);
            }
            // Tested per band, so a very tall grid submits only the copies this camera can see.
            if (!cam.onScreen(minX, minY, maxX, maxY)) continue;
            q.alpha = static_cast<float>(alpha);
            q.mul[0] = static_cast<float>(color.redFloat());
            q.mul[1] = static_cast<float>(color.greenFloat());
            q.mul[2] = static_cast<float>(color.blueFloat());
            bool tinted = (color.value & 0xFFFFFF) != 0xFFFFFF;
            cam.drawList.add(bmp, shader && !shader->failed ? shader.get() : nullptr, blend, antialiasing, tinted, q);
        }
    }
    void draw() override {
        if (!graphic || !graphic->bitmap || alpha <= 0) return;
        const auto& cams = drawCameras();
        if (!cams) return;
        for (auto& cam : cams->items)
            if (cam && cam->visible && cam->exists) drawOn(*cam);
    }
};

}  // namespace

REFLECT_CLASS(FlxGridOverlay, Object, "flixel.addons.display.FlxGridOverlay") {
    c.staticMethod("create", &FlxGridOverlay::create,
                   {-1, -1, true, static_cast<int32_t>(0xFFE7E6E6u), static_cast<int32_t>(0xFFD9D5D5u)});
}

Ref<FlxSprite> FlxGridOverlay::create(int cw, int ch, int w, int h, bool alternate, FlxColor c1, FlxColor c2) {
    // Cells of at least one pixel keep the band positive and let the painting loops below advance.
    cw = std::max(cw, 1);
    ch = std::max(ch, 1);
    if (w <= 0) w = FlxG::width;
    if (h <= 0) h = FlxG::height;
    // Two rows hold the whole pattern, so the next copy starts again with a row led by c1. Cells
    // 40 high in a height of 720 give a band of 80.
    int band = std::min(h, ch * 2);
    // Grids of one cell size, width and colours share their band.
    char key[96];
    std::snprintf(key, sizeof key, "grid:%dx%d:%dx%d:%c%08x:%08x", cw, ch, w, band, alternate ? 'a' : 'c', c1.value,
                  c2.value);
    Ref<FlxGraphic> g = FlxG::bitmap->get(key);
    // A cached graphic may have been destroyed or lost its bitmap since; it is then painted again
    // under the same key.
    if (!g || g->destroyed || !g->bitmap) {
        auto bmp = make<openfl::BitmapData>(w, band, true, c1.value);
        for (int row = 0; row * ch < band; ++row)
            for (int col = 0; col * cw < w; ++col) {
                // With alternate, row 1 and column 2 add up to 3, which is odd, so the cell takes
                // c2; without it column 2 is even and keeps the c1 background.
                bool second = alternate ? ((row + col) % 2 == 1) : (col % 2 == 1);
                if (second) bmp->fillRect(col * cw, row * ch, cw, ch, c2.value);
            }
        g = FlxG::bitmap->fromBitmapData(bmp, false, key);
    }
    auto s = make<BandSprite>();
    auto frames = make<FlxFramesCollection>(g, FlxFrameCollectionType::IMAGE);
    frames->addAtlasFrame(0, 0, w, band, w, h, 0, 0, "");
    s->set_frames(frames);
    s->bandHeight = band;
    s->fullHeight = h;
    return s;
}
