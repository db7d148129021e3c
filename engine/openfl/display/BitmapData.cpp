#include "openfl/display/BitmapData.h"

#include "core/Reflect.h"
#include "core/Trace.h"
#include "sys/io/File.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace openfl {

REFLECT_CLASS(BitmapData, Object, "openfl.display.BitmapData") {
    c.readOnly("width", &BitmapData::width);
    c.readOnly("height", &BitmapData::height);
    c.readOnly("transparent", &BitmapData::transparent);
    // Colours cross as ARGB Ints (0xFFFFFFFF reads as -1), as scripts write them.
    c.method("getPixel32", [](BitmapData& b, int x, int y) { return ArgbValue{b.getPixel32(x, y)}; });
    c.method("getPixel", [](BitmapData& b, int x, int y) { return ArgbValue{b.getPixel(x, y)}; });
    c.method("setPixel32", [](BitmapData& b, int x, int y, ArgbValue c) { b.setPixel32(x, y, c.value); });
    c.method("setPixel", [](BitmapData& b, int x, int y, ArgbValue c) { b.setPixel(x, y, c.value); });
    c.method("dispose", &BitmapData::dispose);
    c.method("clone", &BitmapData::clone);
    c.ctor<int, int, bool, ArgbValue>({true, -1});
}

namespace {
inline uint8_t mul(uint8_t c, uint8_t a) { return static_cast<uint8_t>((c * a + 127) / 255); }
}  // namespace

BitmapData::BitmapData(int w, int h, bool transp, uint32_t fill) : transparent(transp) {
    if (w < 1 || h < 1) return;
    width = w;
    height = h;
    rgba_.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    fillRect(0, 0, w, h, transp ? fill : (fill | 0xFF000000u));
}

Ref<BitmapData> BitmapData::fromPremultipliedRGBA(int w, int h, std::vector<uint8_t> rgba) {
    auto b = make<BitmapData>(0, 0);
    if (w < 1 || h < 1 || rgba.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) return b;
    b->width = w;
    b->height = h;
    b->rgba_ = std::move(rgba);
    return b;
}

Ref<BitmapData> BitmapData::fromPngBytes(const uint8_t* data, size_t size, const std::string& name) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, data, size)) {
        TRACE("Could not read image ", name, ": ", img.message);
        return nullptr;
    }
    img.format = PNG_FORMAT_RGBA;
    if (img.width == 0 || img.height == 0 || img.width > MAX_SIZE || img.height > MAX_SIZE) {
        TRACE("Could not read image ", name, ": unsupported size");
        png_image_free(&img);
        return nullptr;
    }
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, pixels.data(), 0, nullptr)) {
        TRACE("Could not read image ", name, ": ", img.message);
        png_image_free(&img);
        return nullptr;
    }
    for (size_t i = 0; i < pixels.size(); i += 4) {
        uint8_t a = pixels[i + 3];
        if (a != 255) {
            pixels[i] = mul(pixels[i], a);
            pixels[i + 1] = mul(pixels[i + 1], a);
            pixels[i + 2] = mul(pixels[i + 2], a);
        }
    }
    return fromPremultipliedRGBA(static_cast<int>(img.width), static_cast<int>(img.height), std::move(pixels));
}

namespace {
std::unordered_set<std::string>& failedLoads() {
    static std::unordered_set<std::string> failed;
    return failed;
}
}  // namespace

Ref<BitmapData> BitmapData::fromFile(const std::string& path) {
    if (failedLoads().count(path)) return nullptr;
    Ref<BitmapData> decoded;
    if (auto bytes = File::tryGetContent(path))
        decoded = fromPngBytes(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), path);
    else
        TRACE("Could not open image ", path);
    if (!decoded) failedLoads().insert(path);
    return decoded;
}

void BitmapData::forgetFailedLoads() { failedLoads().clear(); }

uint32_t BitmapData::getPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const uint8_t* p = &rgba_[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    uint32_t a = p[3];
    if (a == 0) return 0;
    auto un = [a](uint8_t c) { return static_cast<uint32_t>(std::min<uint32_t>(255, (c * 255u + a / 2) / a)); };
    return (a << 24) | (un(p[0]) << 16) | (un(p[1]) << 8) | un(p[2]);
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t a = transparent ? static_cast<uint8_t>(argb >> 24) : 255;
    uint8_t* p = &rgba_[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    p[0] = mul(static_cast<uint8_t>(argb >> 16), a);
    p[1] = mul(static_cast<uint8_t>(argb >> 8), a);
    p[2] = mul(static_cast<uint8_t>(argb), a);
    p[3] = a;
    ++version;
}

void BitmapData::fillRect(int x, int y, int w, int h, uint32_t argb) {
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(width, x + std::max(0, w)), y1 = std::min(height, y + std::max(0, h));
    if (x0 >= x1 || y0 >= y1) return;
    uint8_t a = transparent ? static_cast<uint8_t>(argb >> 24) : 255;
    uint8_t px[4] = {mul(static_cast<uint8_t>(argb >> 16), a), mul(static_cast<uint8_t>(argb >> 8), a),
                     mul(static_cast<uint8_t>(argb), a), a};
    for (int yy = y0; yy < y1; ++yy) {
        uint8_t* row = &rgba_[(static_cast<size_t>(yy) * static_cast<size_t>(width) + static_cast<size_t>(x0)) * 4];
        for (int xx = x0; xx < x1; ++xx, row += 4) std::memcpy(row, px, 4);
    }
    ++version;
}


void BitmapData::copyPixels(const BitmapData& src, int sx, int sy, int sw, int sh, int dx, int dy, bool mergeAlpha) {
    // Clip the source rectangle to the source, then the destination.
    if (sx < 0) { dx -= sx; sw += sx; sx = 0; }
    if (sy < 0) { dy -= sy; sh += sy; sy = 0; }
    sw = std::min(sw, src.width - sx);
    sh = std::min(sh, src.height - sy);
    if (dx < 0) { sx -= dx; sw += dx; dx = 0; }
    if (dy < 0) { sy -= dy; sh += dy; dy = 0; }
    sw = std::min(sw, width - dx);
    sh = std::min(sh, height - dy);
    if (sw <= 0 || sh <= 0) return;
    for (int row = 0; row < sh; ++row) {
        const uint8_t* s = &src.rgba_[(static_cast<size_t>(sy + row) * static_cast<size_t>(src.width) + static_cast<size_t>(sx)) * 4];
        uint8_t* d = &rgba_[(static_cast<size_t>(dy + row) * static_cast<size_t>(width) + static_cast<size_t>(dx)) * 4];
        if (!mergeAlpha) {
            std::memcpy(d, s, static_cast<size_t>(sw) * 4);
            if (!transparent)
                for (int i = 0; i < sw; ++i) d[i * 4 + 3] = 255;
            continue;
        }
        for (int i = 0; i < sw; ++i, s += 4, d += 4) {
            uint32_t inv = 255u - s[3];
            for (int ch = 0; ch < 4; ++ch) d[ch] = static_cast<uint8_t>(s[ch] + (d[ch] * inv + 127) / 255);
        }
    }
    ++version;
}

Ref<BitmapData> BitmapData::clone() const {
    auto b = fromPremultipliedRGBA(width, height, rgba_);
    b->transparent = transparent;
    return b;
}

void BitmapData::dispose() {
    rgba_.clear();
    rgba_.shrink_to_fit();
    width = height = 0;
    disposed = true;
    texture.reset();
    ++version;
}

}  // namespace openfl
