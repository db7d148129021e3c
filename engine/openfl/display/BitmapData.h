#pragma once
// A CPU-side bitmap. Pixels are kept premultiplied, in memory order R, G, B, A
// (ready for a GL_RGBA upload). The colour API speaks unmultiplied ARGB Ints,
// as scripts and the game expect. Every pixel change bumps `version`, so the
// renderer knows when to upload again.
//
// A bitmap made as one colour keeps only that colour until its pixels are
// first read through data() or written; it then makes its pixel buffer.
#include "core/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace openfl {

class ColorTransform;
class Matrix;
class Rectangle;

class BitmapData : public Object {
    REFLECT_CLASS_DECL(BitmapData)
public:
    // A width or height below 1 makes an empty bitmap (0 x 0). The bitmap
    // stays solid (no pixel buffer) until its pixels are needed.
    BitmapData(int width, int height, bool transparent = true, uint32_t fillARGB = 0xFFFFFFFFu);

    // The longest side a decoded picture may have (larger images are refused);
    // atlas readers keep frame positions and sizes within it.
    static constexpr int MAX_SIZE = 16384;

    // Decodes a PNG file or memory block; null (with a trace line) when it
    // cannot be read. A file that failed is remembered: asking again gives
    // null at once, without decoding or tracing again, until
    // forgetFailedLoads() (called whenever the image caches are cleared).
    static Ref<BitmapData> fromFile(const std::string& path);
    static void forgetFailedLoads();
    // Decoding ahead: the files are read and decoded on background threads,
    // in the order given; fromFile then takes a file's pixels from
    // there (waiting for them, or decoding them itself when the thread has
    // not reached them yet) instead of decoding again. A new list replaces
    // the one before; files that are not there or cannot be read are left to
    // fromFile.
    static void decodeAhead(const std::vector<std::string>& paths);
    // Forgets the files decoded ahead and not taken yet.
    static void dropDecodedAhead();
    // How many files decoded ahead wait to be taken.
    static int decodedAheadCount();
    // A second list like decodeAhead's, for the files the next screen will
    // load (it outlives the screen's own list and its drops): fromFile takes
    // from either. A new list replaces the one before.
    static void preload(const std::vector<std::string>& paths);
    static void dropPreloaded();
    static int preloadedCount();
    // Waits at most `ms` for the workers to be through the list; answers whether they are.
    static bool waitPreloaded(double ms);
    static Ref<BitmapData> fromPngBytes(const uint8_t* data, size_t size, const std::string& nameForErrors = "");
    // Takes premultiplied RGBA pixels.
    static Ref<BitmapData> fromPremultipliedRGBA(int width, int height, std::vector<uint8_t> rgba);

    int width = 0;
    int height = 0;
    bool transparent = true;
    // Bumped on every pixel change.
    uint64_t version = 1;
    bool disposed = false;

    // Unmultiplied ARGB; 0 outside the bitmap.
    uint32_t getPixel32(int x, int y) const;
    uint32_t getPixel(int x, int y) const { return getPixel32(x, y) & 0x00FFFFFFu; }
    void setPixel32(int x, int y, uint32_t argb);
    void setPixel(int x, int y, uint32_t rgb) { setPixel32(x, y, 0xFF000000u | rgb); }
    // Fills the rectangle (clipped to the bitmap) with an unmultiplied ARGB colour.
    void fillRect(int x, int y, int w, int h, uint32_t argb);
    // Copies a rectangle of another bitmap to (dx, dy), replacing the pixels
    // (or blending over them when mergeAlpha is set).
    void copyPixels(const BitmapData& src, int sx, int sy, int sw, int sh, int dx, int dy, bool mergeAlpha = false);
    Ref<BitmapData> clone() const;
    // Draws a BitmapData or a display object (its descendants through their
    // own transforms; the object's own transform is not applied) through
    // `matrix` and `colorTransform`, with a blend mode name ("normal", "add",
    // "multiply", "screen", "subtract", "lighten", "darken", "difference";
    // anything else is normal), clipped to `clipRect`. See SoftwareCompositor.h.
    void draw(Object* source, const Matrix* matrix = nullptr, const ColorTransform* colorTransform = nullptr,
              const std::string& blendMode = "", const Rectangle* clipRect = nullptr, bool smoothing = true);
    // Frees the pixels; the bitmap then reads as 0 x 0.
    void dispose();

    // Raw premultiplied RGBA, row-major, 4 bytes per pixel (made here when
    // the bitmap is still solid, decoded again when released).
    const std::vector<uint8_t>& data() const {
        holdPixels();
        return rgba_;
    }
    std::vector<uint8_t>& mutableData() {
        holdPixels();
        source_.reset();
        ++version;
        return rgba_;
    }

    // A picture decoded from PNG bytes keeps them (when they are smaller than
    // its pixels) while its pixels stay as decoded. releasePixels then frees
    // the pixel buffer: for a renderer that keeps its own copy and reads the
    // pixels no more. Anything that reads or writes them later decodes them
    // again from those bytes, the same pixels; the version does not change.
    // Returns the bytes freed (0 for any other bitmap).
    size_t releasePixels();
    // True while the pixels are not held (released, to be decoded on use).
    bool pixelsReleased() const noexcept { return released_; }
    void markChanged() noexcept { ++version; }

    // True while every pixel is solidPixel() and there is no pixel buffer.
    bool isSolid() const noexcept { return solid_; }
    // The premultiplied RGBA bytes of a solid bitmap.
    const uint8_t* solidPixel() const noexcept { return solidPx_; }

    // Slot for the renderer's texture (owned by the renderer).
    struct TextureSlot {
        virtual ~TextureSlot() = default;
    };
    std::shared_ptr<TextureSlot> texture;

    // Sets the PNG bytes the pixels were just decoded from.
    void keepSource(std::shared_ptr<const std::string> png);

private:
    // Makes the pixel buffer of a solid bitmap, or decodes a released one.
    void holdPixels() const {
        if (solid_) makePixels();
        else if (released_) decodeAgain();
    }
    void decodeAgain() const;
    void makePixels() const;
    void setSolid(const uint8_t px[4]) noexcept;
    // Sets the pixels of [x0, x1) x [y0, y1), already clipped, to premultiplied `px`.
    void fillPixels(int x0, int y0, int x1, int y1, const uint8_t px[4]);
    // The pixel's premultiplied bytes (the solid colour while solid).
    const uint8_t* pixelAt(int x, int y) const noexcept;

    mutable std::vector<uint8_t> rgba_;
    mutable bool solid_ = false;
    mutable bool released_ = false;
    // The PNG bytes the pixels are decoded from; dropped on the first change.
    std::shared_ptr<const std::string> source_;
    uint8_t solidPx_[4] = {0, 0, 0, 0};
};

}  // namespace openfl
