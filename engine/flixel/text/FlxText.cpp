/*
 * Turns a string into a sprite's pixels in two stages. The setters store their value and call
 * relayout, which measures the text at once and swaps in a blank graphic when the box size
 * changes, so the sprite's size is right straight away. The costly drawing waits in renderPending
 * until draw, drawOn, get_pixels or regenerate needs the pixels, so several changes in one tick
 * cost one rendering. Text and border colours are baked into the pixels, which is why a colour
 * change also needs a new rendering.
 */
#include "flixel/text/FlxText.h"

#include "core/Reflect.h"
#include "flixel/text/FontCache.h"
#include "openfl/display/BitmapData.h"

#include <algorithm>
#include <cctype>
#include <cmath>

REFLECT_CLASS(FlxText, FlxSprite, "flixel.text.FlxText") {
    c.prop("text", &FlxText::text, &FlxText::set_text);
    c.prop("size", &FlxText::size, &FlxText::set_size);
    c.prop("fieldWidth", &FlxText::fieldWidth, &FlxText::set_fieldWidth);
    c.prop("font", &FlxText::font, &FlxText::set_font);
    c.prop("bold", &FlxText::bold, &FlxText::set_bold);
    c.prop("italic", &FlxText::italic, &FlxText::set_italic);
    c.prop("wordWrap", &FlxText::wordWrap, &FlxText::set_wordWrap);
    c.field("embedded", &FlxText::embedded);
    c.prop("alignment", &FlxText::alignment, &FlxText::set_alignment);
    c.prop("borderStyle", &FlxText::borderStyle, &FlxText::set_borderStyle);
    c.prop("borderColor", &FlxText::borderColor, &FlxText::set_borderColor);
    c.prop("borderSize", &FlxText::borderSize, &FlxText::set_borderSize);
    c.prop("borderQuality", &FlxText::borderQuality, &FlxText::set_borderQuality);
    c.computed("autoSize", &FlxText::get_autoSize, &FlxText::set_autoSize);
    c.computed("pixels", &FlxText::get_pixels, &FlxSprite::set_pixels);
    c.rawMethod("setFormat", [](FlxText& t, const Args& a) {
        // A null font or alignment is passed on as an empty string, which setFormat takes as "keep
        // the current one". The other arguments fall back to their defaults: size 8, white, no
        // border.
        t.setFormat(a[0].isNull() ? std::string() : a[0].asString(), a.has(1) ? a[1].asInt() : 8,
                    a.has(2) ? Conv<FlxColor>::from(a[2]) : FlxColor(FlxColor::WHITE),
                    a[3].isNull() ? std::string() : a[3].asString(),
                    a.has(4) ? Conv<FlxTextBorderStyle>::from(a[4]) : FlxTextBorderStyle::NONE,
                    a.has(5) ? Conv<FlxColor>::from(a[5]) : FlxColor(FlxColor::TRANSPARENT),
                    a.has(6) ? a[6].asBool() : true);
        return Dynamic(Ref<FlxText>(&t));
    });
    // Scripts (core/ScriptReach.h): a font is a registered name, one of the
    // default font's files or a content file.
    auto fontCheck = [](const std::string& what, Object*, const Args& a) {
        if (!a[0].isString() || fonts::isRegistered(a[0].str()) || fonts::isDefaultCandidate(a[0].str())) return;
        ScriptReach::requireContentValue(what, a[0]);
    };
    c.scriptCheck("font", fontCheck);
    c.scriptCheck("setFormat", fontCheck);
    c.method("setBorderStyle",
             [](FlxText& t, FlxTextBorderStyle s, FlxColor col, double size, double quality) {
                 return Ref<FlxText>(&t.setBorderStyle(s, col, size, quality));
             },
             {0, 1.0, 1.0});
    c.ctor<double, double, double, std::string, int, bool>({0.0, 0.0, 0.0, "", 8, true});
}

FlxText::FlxText(double nx, double ny, double fw, const std::string& t, int sz, bool embeddedFont)
    : FlxSprite(nx, ny), text(t), size(sz), fieldWidth(std::max(0.0, fw)), embedded(embeddedFont) {
    color = FlxColor::WHITE;
    // relayout returns at once while building_ is set, so the flag must be cleared first or the
    // new text would have neither layout nor graphic.
    building_ = false;
    relayout();
}

void FlxText::set_text(const std::string& v) {
    // Setting the same string again, as a counter refreshed every tick may do, costs no new
    // layout.
    if (v == text) return;
    text = v;
    relayout();
}
void FlxText::set_size(int v) {
    size = std::max(1, v);
    relayout();
}
void FlxText::set_fieldWidth(double v) {
    // Zero means the box fits the text; negative widths are treated the same way.
    fieldWidth = std::max(0.0, v);
    relayout();
}
void FlxText::set_font(const std::string& v) {
    font = v;
    relayout();
}
void FlxText::set_bold(bool v) {
    bold = v;
    relayout();
}
void FlxText::set_italic(bool v) {
    italic = v;
    relayout();
}
void FlxText::set_wordWrap(bool v) {
    wordWrap = v;
    relayout();
}
void FlxText::set_alignment(const std::string& v) {
    alignment.clear();
    // Lower case, because renderPending compares with "center" and "right" exactly. The unsigned
    // cast matters: tolower is undefined for negative char values.
    for (char ch : v) alignment += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    relayout();
}
void FlxText::set_borderStyle(FlxTextBorderStyle v) {
    borderStyle = v;
    relayout();
}
void FlxText::set_borderColor(FlxColor v) {
    borderColor = v;
    relayout();
}
void FlxText::set_borderSize(double v) {
    borderSize = v;
    relayout();
}
void FlxText::set_borderQuality(double v) {
    borderQuality = v;
    relayout();
}
void FlxText::set_color(FlxColor c) {
    color = c;
    relayout();
}
void FlxText::set_autoSize(bool v) {
    // Automatic size is simply a field width of 0, so false changes nothing here; a fixed width
    // comes from set_fieldWidth.
    if (v) set_fieldWidth(0);
}

FlxText& FlxText::setFormat(const std::string& f, int sz, FlxColor col, const std::string& align,
                            FlxTextBorderStyle style, FlxColor bColor, bool embeddedFont) {
    // Holds back the relayout that set_alignment would trigger, so the whole format costs one
    // layout at the end. Border size and quality are left as they were.
    building_ = true;
    if (!f.empty()) font = f;
    size = std::max(1, sz);
    color = col;
    if (!align.empty()) set_alignment(align);
    borderStyle = style;
    borderColor = bColor;
    embedded = embeddedFont;
    building_ = false;
    relayout();
    return *this;
}

FlxText& FlxText::setBorderStyle(FlxTextBorderStyle style, FlxColor col, double sz, double quality) {
    borderStyle = style;
    borderColor = col;
    borderSize = sz;
    borderQuality = quality;
    relayout();
    return *this;
}

void FlxText::draw() {
    // Must run before the colour is swapped below: rendering reads `color`, and would otherwise
    // bake white text.
    renderPending();
    // The text colour is in the pixels; the sprite itself is drawn untinted.
    FlxColor keep = color;
    color = FlxColor::WHITE;
    FlxSprite::draw();
    color = keep;
}


namespace {
// Adding 0.5 rounds to the nearest step (0.5 becomes 128), and the clamp keeps a sum slightly
// above 1 from wrapping round in eight bits.
inline uint8_t quantize(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); }
}  // namespace

void FlxText::drawOn(FlxCamera& camera) {
    renderPending();
    FlxSprite::drawOn(camera);
}

Ref<openfl::BitmapData> FlxText::get_pixels() const {
    // Pixels are a cache of the text: filling them in keeps the text as it was.
    const_cast<FlxText*>(this)->renderPending();
    return FlxSprite::get_pixels();
}

void FlxText::regenerate() {
    relayout();
    renderPending();
}

// The key is made from this object's address, so a graphic loaded over the text, or one belonging
// to another text, does not match and is never drawn into.
bool FlxText::ownsGraphic() const {
    return graphic && graphic->bitmap && frames &&
           graphic->key == "text:" + std::to_string(reinterpret_cast<uintptr_t>(this));
}

void FlxText::relayout() {
    if (building_) return;
    style_ = fonts::Style{fonts::resolve(font), std::max(1, size), bold, italic};
    std::u32string chars = fonts::decodeUtf8(text);
    // Two pixels are kept free on each side, so a field of 100 wraps at 96. An inner width of 0
    // turns wrapping off.
    double inner = fieldWidth > 0 ? std::max(1.0, fieldWidth - 4) : 0;
    layout_ = fonts::layout(style_, chars, wordWrap ? inner : 0);
    textWidth_ = layout_.textWidth;
    textHeight_ = layout_.textHeight();
    // The box's picture is at most BitmapData::MAX_SIZE a side; a wider field
    // or a longer text is cut there instead of taking gigabytes.
    const double side = openfl::BitmapData::MAX_SIZE;
    // A field of 100.5 gives a box 101 wide; with automatic width, text 37.2 wide gives 38 + 4 =
    // 42. The limit is applied before the cast, since a double too large for an int has no defined
    // conversion.
    int w = std::max(1, fieldWidth > 0 ? static_cast<int>(std::ceil(std::min(fieldWidth, side)))
                                       : static_cast<int>(std::ceil(std::min(layout_.textWidth, side - 4))) + 4);
    int h = std::clamp(layout_.textHeight() + 4, 1, openfl::BitmapData::MAX_SIZE);
    pending_ = true;
    // Same size: the graphic is kept and shows its old pixels until renderPending redraws them.
    if (ownsGraphic() && graphic->bitmap->width == w && graphic->bitmap->height == h) return;
    // A new box size: a new graphic now, so the geometry reads right at once.
    auto bmp = make<openfl::BitmapData>(w, h, true, 0);
    auto g = make<FlxGraphic>("text:" + std::to_string(reinterpret_cast<uintptr_t>(this)), bmp);
    g->unique = true;
    auto c = make<FlxFramesCollection>(g, FlxFrameCollectionType::IMAGE);
    c->addAtlasFrame(0, 0, w, h, w, h, 0, 0, "");
    // Both the graphic and its frames have to be replaced, as ownsGraphic tests for both before
    // renderPending may draw.
    graphic = g;
    set_frames(c);
}

void FlxText::renderPending() {
    if (!pending_) return;
    pending_ = false;
    // Another graphic loaded since the last layout: nothing of ours to draw into.
    if (!ownsGraphic()) return;
    ++renders_;
    const fonts::Style& style = style_;
    const fonts::Layout& lay = layout_;
    Ref<openfl::BitmapData> bmp = graphic->bitmap;
    int w = bmp->width, h = bmp->height;

    // Coverage per pixel, from 0 to 1, gathered for all lines before any colour is applied,
    // because the border is derived from the finished shape.
    std::vector<float> textMask(static_cast<size_t>(w) * h, 0.0f);
    double box = fieldWidth > 0 ? w - 4 : lay.textWidth;
    const bool aligned = alignment == "center" || alignment == "right";
    for (size_t i = 0; i < lay.lines.size(); ++i) {
        // A copy, since the tabs may be cut from it below while the stored layout must stay as
        // measured.
        fonts::Line line = lay.lines[i];
        // Tab stops count from the left edge: a centred or right-aligned line
        // places its text without the tabs that lead it.
        if (aligned && !line.text.empty() && line.text.front() == U'\t') {
            // For a line of nothing but tabs the search returns npos, and the erase then empties
            // the line.
            line.text.erase(0, line.text.find_first_not_of(U'\t'));
            line.width = line.text.empty() ? 0 : fonts::layout(style, line.text, 0).textWidth;
        }
        double lx = 2;
        if (alignment == "center") lx += (box - line.width) / 2;
        else if (alignment == "right") lx += box - line.width;
        // Snaps the start to a whole pixel: 30.5 becomes 31.
        lx = std::floor(lx + 0.5);
        int baseline = 2 + static_cast<int>(i) * lay.lineHeight + lay.ascent;
        fonts::rasterLine(style, line, lx, baseline, textMask, w, h);
    }

    // The ink's box; pixels outside it (and its border) stay clear.
    int inkL = w, inkT = h, inkR = -1, inkB = -1;
    for (int y = 0; y < h; ++y) {
        const float* row = textMask.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x)
            if (row[x] > 0) {
                inkL = std::min(inkL, x);
                inkR = std::max(inkR, x);
                inkT = std::min(inkT, y);
                inkB = std::max(inkB, y);
            }
    }
    // Without ink the box stays inverted (left at w, right at -1), so with no border the final
    // loop has nothing to visit.
    int x0 = inkL, x1 = inkR, y0 = inkT, y1 = inkB;

    std::vector<float> borderMask;
    if (borderStyle != FlxTextBorderStyle::NONE && borderColor.alpha() > 0 && borderSize > 0) {
        borderMask.assign(textMask.size(), 0.0f);
        // Size 3 at quality 1 gives rings at distances 1, 2 and 3; at quality 0.5 there are two,
        // at 1.5 and 3. The outermost ring lies at the full border size whatever the quality.
        int rings = std::max(1, static_cast<int>(std::lround(borderSize * borderQuality)));
        std::vector<std::pair<double, double>> dirs;
        if (borderStyle == FlxTextBorderStyle::SHADOW) dirs = {{1, 1}};
        else if (borderStyle == FlxTextBorderStyle::OUTLINE_FAST) dirs = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        else dirs = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
        // Only around the ink: its box grown by the border size.
        int grow = static_cast<int>(std::ceil(borderSize)) + 1;
        x0 = std::max(0, inkL - grow);
        x1 = std::min(w - 1, inkR + grow);
        y0 = std::max(0, inkT - grow);
        y1 = std::min(h - 1, inkB + grow);
        // Shifted copies read a zero-padded copy of the mask, so no bounds tests.
        const int pad = grow + 1, pw = w + 2 * pad;
        // The padding is wider than the largest shift plus the one neighbour that blending reads,
        // so the row pointers below stay inside this buffer.
        std::vector<float> padded(static_cast<size_t>(pw) * (h + 2 * pad), 0.0f);
        for (int y = 0; y < h; ++y)
            std::copy_n(textMask.data() + static_cast<size_t>(y) * w, w,
                        padded.data() + static_cast<size_t>(y + pad) * pw + pad);
        for (int r = 1; r <= rings && inkR >= 0; ++r) {
            double d = borderSize * r / rings;
            for (auto [dx, dy] : dirs) {
                // The signs are flipped because each output pixel looks back to where its ink came
                // from. Shifting right by 1.5 gives sx -1.5, ix -2 and fx 0.5, so the pixel at x
                // averages columns x - 2 and x - 1.
                double sx = -dx * d, sy = -dy * d;
                int ix = static_cast<int>(std::floor(sx)), iy = static_cast<int>(std::floor(sy));
                float fx = static_cast<float>(sx - ix), fy = static_cast<float>(sy - iy);
                float w00 = (1 - fx) * (1 - fy), w01 = fx * (1 - fy), w10 = (1 - fx) * fy, w11 = fx * fy;
                for (int y = y0; y <= y1; ++y) {
                    const float* r0 = padded.data() + static_cast<size_t>(y + pad + iy) * pw + pad + ix;
                    const float* r1 = r0 + pw;
                    float* out = borderMask.data() + static_cast<size_t>(y) * w;
                    for (int x = x0; x <= x1; ++x) {
                        float v = r0[x] * w00 + r0[x + 1] * w01 + r1[x] * w10 + r1[x + 1] * w11;
                        // Keeps the strongest copy instead of adding them, so overlapping copies
                        // never push the coverage past that of the text.
                        if (v > out[x]) out[x] = v;
                    }
                }
            }
        }
    }

    std::vector<uint8_t>& px = bmp->mutableData();
    float tr = color.red() / 255.0f, tg = color.green() / 255.0f, tb = color.blue() / 255.0f;
    float br = borderColor.red() / 255.0f, bgc = borderColor.green() / 255.0f, bb = borderColor.blue() / 255.0f;
    float ba = borderColor.alpha() / 255.0f;
    // A graphic of unchanged size still holds the previous text, so the whole bitmap is cleared,
    // not just the ink's box.
    std::fill(px.begin(), px.end(), 0);
    for (int y = y0; y <= y1 && x0 <= x1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            size_t i = static_cast<size_t>(y) * w + x;
            float t = textMask[i];
            // The border fills only what the text leaves uncovered. With text coverage 0.25 over a
            // full opaque border, b is 0.75 and a is 1, so edges show no gap between the two.
            float b = borderMask.empty() ? 0 : borderMask[i] * ba * (1 - t);
            float a = t + b;
            if (a <= 0) continue;
            // Colours are stored already multiplied by their coverage: white text at 0.25 over a
            // black border gives 64 in each colour channel with alpha 255.
            px[i * 4 + 0] = quantize(tr * t + br * b);
            px[i * 4 + 1] = quantize(tg * t + bgc * b);
            px[i * 4 + 2] = quantize(tb * t + bb * b);
            px[i * 4 + 3] = quantize(a);
        }
    }
}
