/*
 * Keeps a picture in one of three states: solid (one colour, no buffer), held (rgba_ filled) or
 * released (no buffer, PNG bytes in source_). Writers bring the pixels back before they touch them
 * and then drop source_, which would no longer decode to the same picture. PNG decoding is a free
 * function that the two background queues share with direct loading; a bitmap object is made from
 * its result only when fromFile takes it.
 */
#include "openfl/display/BitmapData.h"

#include "core/Heap.h"
#include "core/Reflect.h"
#include "core/Trace.h"
#include "openfl/utils/DecodeAhead.h"
#include "sys/io/File.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <optional>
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
    // The last two arguments default to transparent and -1, which is 0xFFFFFFFF, opaque white.
    c.ctor<int, int, bool, ArgbValue>({true, -1});
}

namespace {
// Divides by 255 with rounding: c = 255, a = 128 gives (32640 + 127) / 255 = 128, and a = 255
// returns c unchanged.
inline uint8_t mul(uint8_t c, uint8_t a) { return static_cast<uint8_t>((c * a + 127) / 255); }

// The premultiplied bytes an unmultiplied ARGB colour is stored as.
void premultiplied(uint32_t argb, bool transparent, uint8_t out[4]) {
    // An opaque bitmap ignores the colour's alpha: 0x80FF0000 is stored as 255, 0, 0, 255 there,
    // but as 128, 0, 0, 128 in a transparent one.
    uint8_t a = transparent ? static_cast<uint8_t>(argb >> 24) : 255;
    out[0] = mul(static_cast<uint8_t>(argb >> 16), a);
    out[1] = mul(static_cast<uint8_t>(argb >> 8), a);
    out[2] = mul(static_cast<uint8_t>(argb), a);
    out[3] = a;
}
}  // namespace

BitmapData::BitmapData(int w, int h, bool transp, uint32_t fill) : transparent(transp) {
    if (w < 1 || h < 1) return;
    width = w;
    height = h;
    uint8_t px[4];
    premultiplied(fill, transp, px);
    setSolid(px);
    ++version;  // as the fill it stands for
}

void BitmapData::setSolid(const uint8_t px[4]) noexcept {
    std::memcpy(solidPx_, px, 4);
    solid_ = true;
}

// Const, with mutable members, because a plain read through data() can trigger it. The picture
// stays the same, so version is not bumped.
void BitmapData::makePixels() const {
    size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    rgba_.resize(n * 4);
    uint8_t* d = rgba_.data();
    for (size_t i = 0; i < n; ++i, d += 4) std::memcpy(d, solidPx_, 4);
    solid_ = false;
}

void BitmapData::keepSource(std::shared_ptr<const std::string> png) {
    // Kept only where releasing the pixels would save memory.
    if (png && !solid_ && png->size() < rgba_.size() / 2) source_ = std::move(png);
}

size_t BitmapData::releasePixels() {
    // Without source_ the pixels could not be brought back, so they stay.
    if (!source_ || solid_ || released_ || rgba_.empty()) return 0;
    size_t bytes = rgba_.capacity();
    heap::freeLater(std::move(rgba_));
    // Makes rgba_ empty for certain, whatever the move left in it.
    rgba_ = {};
    released_ = true;
    return bytes;
}

// The caller must keep x and y inside the bitmap and bring released pixels back first; neither is
// checked. Pixel (3, 2) of a bitmap 10 wide starts at byte (2 * 10 + 3) * 4 = 92.
const uint8_t* BitmapData::pixelAt(int x, int y) const noexcept {
    if (solid_) return solidPx_;
    return &rgba_[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
}

Ref<BitmapData> BitmapData::fromPremultipliedRGBA(int w, int h, std::vector<uint8_t> rgba) {
    // Starts from an empty bitmap, which is also the answer when the size and the byte count
    // disagree: callers get 0 x 0, not null.
    auto b = make<BitmapData>(0, 0);
    if (w < 1 || h < 1 || rgba.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) return b;
    b->width = w;
    b->height = h;
    b->rgba_ = std::move(rgba);
    return b;
}

namespace {

// Premultiplied RGBA pixels, or the reason they could not be decoded.
struct DecodedPng {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    std::string error;
    std::shared_ptr<const std::string> source;  // the PNG bytes, when kept
};

// Touches nothing but its arguments, so that it can run on any thread.
DecodedPng decodePng(const uint8_t* data, size_t size) {
    DecodedPng out;
    png_image img;
    // libpng wants the struct zeroed, with only the version set, before reading begins.
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, data, size)) {
        out.error = img.message;
        return out;
    }
    img.format = PNG_FORMAT_RGBA;
    // Only the header has been read so far, so an oversized image is refused before any memory is
    // set aside for its pixels.
    if (img.width == 0 || img.height == 0 || img.width > BitmapData::MAX_SIZE || img.height > BitmapData::MAX_SIZE) {
        out.error = "unsupported size";
        // Leaving before the read is finished, so libpng's state has to be freed here.
        png_image_free(&img);
        return out;
    }
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, pixels.data(), 0, nullptr)) {
        out.error = img.message;
        png_image_free(&img);
        return out;
    }
    for (size_t i = 0; i < pixels.size(); i += 4) {
        uint8_t a = pixels[i + 3];
        // libpng delivers unmultiplied colours here. Opaque pixels are skipped because multiplying
        // by 255 would not change them.
        if (a != 255) {
            pixels[i] = mul(pixels[i], a);
            pixels[i + 1] = mul(pixels[i + 1], a);
            pixels[i + 2] = mul(pixels[i + 2], a);
        }
    }
    out.width = static_cast<int>(img.width);
    out.height = static_cast<int>(img.height);
    out.pixels = std::move(pixels);
    out.ok = true;
    return out;
}

// Failures are traced here and not in decodePng, which may be running on a worker thread.
Ref<BitmapData> bitmapOf(DecodedPng decoded, const std::string& name) {
    if (!decoded.ok) {
        TRACE("Could not read image ", name, ": ", decoded.error);
        return nullptr;
    }
    auto b = BitmapData::fromPremultipliedRGBA(decoded.width, decoded.height, std::move(decoded.pixels));
    // Must follow the pixels, since keepSource compares the PNG's size with theirs.
    b->keepSource(std::move(decoded.source));
    return b;
}

// Decodes the bytes and keeps them with the pixels.
DecodedPng decodeKeeping(std::shared_ptr<const std::string> png) {
    DecodedPng out = decodePng(reinterpret_cast<const uint8_t*>(png->data()), png->size());
    if (out.ok) out.source = std::move(png);
    return out;
}

// The work function of both queues. An empty result means the file could not be read; a file that
// was read but not decoded comes back with ok false and its error.
std::optional<DecodedPng> readAndDecodePng(const std::string& path) {
    auto bytes = File::tryGetContent(path);
    if (!bytes) return std::nullopt;
    return decodeKeeping(std::make_shared<const std::string>(std::move(*bytes)));
}

// The files of the last decodeAhead (a screen's), and those of the last
// preload (the next screen's).
DecodeAhead<DecodedPng>& aheadQueue() {
    static DecodeAhead<DecodedPng> ahead(&readAndDecodePng, 2);
    return ahead;
}
DecodeAhead<DecodedPng>& preloadQueue() {
    static DecodeAhead<DecodedPng> preload(&readAndDecodePng, 3);
    return preload;
}

}  // namespace

// Needs source_: releasePixels sets released_ only when it is there, and the writers hold the
// pixels before dropping it.
void BitmapData::decodeAgain() const {
    released_ = false;
    DecodedPng again = decodePng(reinterpret_cast<const uint8_t*>(source_->data()), source_->size());
    // The size check keeps rgba_ at width * height * 4 bytes, which the index arithmetic relies
    // on. If decoding fails, as many zero bytes (transparent pixels) take their place.
    if (again.ok && again.width == width && again.height == height) rgba_ = std::move(again.pixels);
    else
        rgba_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4,
                     0);  // these bytes gave these pixels once
}

Ref<BitmapData> BitmapData::fromPngBytes(const uint8_t* data, size_t size, const std::string& name) {
    DecodedPng decoded = decodePng(data, size);
    // The same test as in keepSource, made early so that bytes it would refuse are not copied.
    if (decoded.ok && size < decoded.pixels.size() / 2)
        decoded.source = std::make_shared<const std::string>(reinterpret_cast<const char*>(data), size);
    return bitmapOf(std::move(decoded), name);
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
    // The screen's own list is asked first, then the preloaded one, then the disk. A queue result
    // that holds a failed decode ends the search: bitmapOf traces it and gives null, and the disk
    // is not tried again.
    if (auto ahead = aheadQueue().take(path)) decoded = bitmapOf(std::move(*ahead), path);
    else if (auto preloaded = preloadQueue().take(path)) decoded = bitmapOf(std::move(*preloaded), path);
    else if (auto bytes = File::tryGetContent(path))
        decoded = bitmapOf(decodeKeeping(std::make_shared<const std::string>(std::move(*bytes))), path);
    else TRACE("Could not open image ", path);
    // A missing file counts as a failure too, so one that appears later still gives null until
    // forgetFailedLoads().
    if (!decoded) failedLoads().insert(path);
    return decoded;
}

void BitmapData::decodeAhead(const std::vector<std::string>& paths) { aheadQueue().start(paths); }
void BitmapData::dropDecodedAhead() { aheadQueue().drop(); }
int BitmapData::decodedAheadCount() { return aheadQueue().count(); }
void BitmapData::preload(const std::vector<std::string>& paths) { preloadQueue().start(paths); }
void BitmapData::dropPreloaded() { preloadQueue().drop(); }
int BitmapData::preloadedCount() { return preloadQueue().count(); }
bool BitmapData::waitPreloaded(double ms) {
    return preloadQueue().waitDone(std::chrono::duration<double, std::milli>(ms));
}

void BitmapData::forgetFailedLoads() { failedLoads().clear(); }

uint32_t BitmapData::getPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    // Only a released bitmap needs its pixels back; a solid one answers from solidPx_ and stays
    // without a buffer.
    if (released_) decodeAgain();
    const uint8_t* p = pixelAt(x, y);
    uint32_t a = p[3];
    if (a == 0) return 0;
    // Undoes the premultiplication, rounded and capped at 255. Low alpha costs precision: red 100
    // at alpha 10 is stored as 4 and reads back as (1020 + 5) / 10 = 102.
    auto un = [a](uint8_t c) { return static_cast<uint32_t>(std::min<uint32_t>(255, (c * 255u + a / 2) / a)); };
    return (a << 24) | (un(p[0]) << 16) | (un(p[1]) << 8) | un(p[2]);
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    // The pixels come back before source_ goes, because a released bitmap decodes them from it.
    holdPixels();
    source_.reset();
    uint8_t* p = &rgba_[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    premultiplied(argb, transparent, p);
    ++version;
}

void BitmapData::fillRect(int x, int y, int w, int h, uint32_t argb) {
    // Clips to half-open ranges: x = -2, w = 5 becomes [0, 3). A negative w or h counts as 0 and
    // fills nothing.
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(width, x + std::max(0, w)), y1 = std::min(height, y + std::max(0, h));
    if (x0 >= x1 || y0 >= y1) return;
    uint8_t px[4];
    premultiplied(argb, transparent, px);
    fillPixels(x0, y0, x1, y1, px);
}

void BitmapData::fillPixels(int x0, int y0, int x1, int y1, const uint8_t px[4]) {
    ++version;
    if (solid_) {
        // A solid bitmap stays solid when the fill covers it or changes nothing.
        if (std::memcmp(px, solidPx_, 4) == 0) return;
        if (x0 == 0 && y0 == 0 && x1 == width && y1 == height) {
            setSolid(px);
            return;
        }
        // A partial fill in another colour ends the solid state; the rest of the bitmap needs the
        // old colour written out first.
        makePixels();
    }
    holdPixels();
    source_.reset();
    for (int yy = y0; yy < y1; ++yy) {
        uint8_t* row = &rgba_[(static_cast<size_t>(yy) * static_cast<size_t>(width) + static_cast<size_t>(x0)) * 4];
        for (int xx = x0; xx < x1; ++xx, row += 4) std::memcpy(row, px, 4);
    }
}

void BitmapData::copyPixels(const BitmapData& src, int sx, int sy, int sw, int sh, int dx, int dy, bool mergeAlpha) {
    // Clip the source rectangle to the source, then the destination.
    if (sx < 0) {
        // Cutting the source's left edge moves the destination along: sx = -3, sw = 10, dx = 5
        // becomes sx = 0, sw = 7, dx = 8.
        dx -= sx;
        sw += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        sh += sy;
        sy = 0;
    }
    sw = std::min(sw, src.width - sx);
    sh = std::min(sh, src.height - sy);
    if (dx < 0) {
        // The reverse for the destination's edge: dx = -2, sx = 0, sw = 7 becomes dx = 0, sx = 2,
        // sw = 5.
        sx -= dx;
        sw += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy -= dy;
        sh += dy;
        dy = 0;
    }
    sw = std::min(sw, width - dx);
    sh = std::min(sh, height - dy);
    if (sw <= 0 || sh <= 0) return;
    // Replacing pixels from a solid source is just a fill, which can leave this bitmap solid as
    // well.
    if (src.solid_ && !mergeAlpha) {
        uint8_t px[4];
        // A copy, since the alpha byte may change below and the source's colour must not.
        std::memcpy(px, src.solidPx_, 4);
        if (!transparent) px[3] = 255;
        fillPixels(dx, dy, dx + sw, dy + sh, px);
        return;
    }
    // The destination first: the source may be this bitmap.
    holdPixels();
    // Not holdPixels, which would give a solid source a buffer it does not need.
    if (src.released_) src.decodeAgain();
    source_.reset();
    // A source still solid here is being blended; step 0 reads its single pixel again for the
    // whole row.
    const size_t step = src.solid_ ? 0 : 4;
    for (int row = 0; row < sh; ++row) {
        const uint8_t* s = src.pixelAt(sx, sy + row);
        uint8_t* d = &rgba_[(static_cast<size_t>(dy + row) * static_cast<size_t>(width) + static_cast<size_t>(dx)) * 4];
        if (!mergeAlpha) {
            std::memcpy(d, s, static_cast<size_t>(sw) * 4);
            if (!transparent)
                for (int i = 0; i < sw; ++i) d[i * 4 + 3] = 255;
            continue;
        }
        for (int i = 0; i < sw; ++i, s += step, d += 4) {
            // Premultiplied source-over, alpha included. At source alpha 128 a destination value
            // of 200 keeps (200 * 127 + 127) / 255 = 100. The sum stays within 255 as long as no
            // source channel exceeds its alpha.
            uint32_t inv = 255u - s[3];
            for (int ch = 0; ch < 4; ++ch) d[ch] = static_cast<uint8_t>(s[ch] + (d[ch] * inv + 127) / 255);
        }
    }
    ++version;
}

Ref<BitmapData> BitmapData::clone() const {
    Ref<BitmapData> b;
    if (solid_) {
        b = make<BitmapData>(0, 0);
        b->width = width;
        b->height = height;
        b->setSolid(solidPx_);
    } else {
        // The copy needs real pixels, so released ones are decoded first. The PNG bytes are then
        // shared, and either bitmap can release its pixels later.
        holdPixels();
        b = fromPremultipliedRGBA(width, height, rgba_);
        b->source_ = source_;
    }
    // Both ways of making b leave this at its default, true.
    b->transparent = transparent;
    return b;
}

void BitmapData::dispose() {
    rgba_.clear();
    rgba_.shrink_to_fit();
    solid_ = false;
    // Cleared along with source_, or holdPixels would try to decode from bytes that are gone.
    released_ = false;
    source_.reset();
    // At 0 x 0 the bounds checks of the pixel methods turn down every position, so the empty rgba_
    // is not indexed.
    width = height = 0;
    disposed = true;
    texture.reset();
    ++version;
}

}  // namespace openfl
