/*
 * Turns premultiplied pixels back into straight colour on a copy, then has libpng write that copy
 * as one file.
 */
#include "render/PngWriter.h"

#include "core/Trace.h"

#include <png.h>

#include <cstring>

namespace render {

bool writePng(const openfl::BitmapData& bmp, const std::string& path) {
    if (bmp.width <= 0 || bmp.height <= 0) return false;
    std::vector<uint8_t> px(bmp.data());
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        // Adding a / 2 rounds to nearest: 64 at alpha 128 becomes (16320 + 64) / 128 = 128. Alpha
        // 0 is skipped because it would divide by zero.
        uint8_t a = px[i + 3];
        if (a != 0 && a != 255)
            for (int c = 0; c < 3; ++c) px[i + c] = static_cast<uint8_t>(std::min(255, (px[i + c] * 255 + a / 2) / a));
    }
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(bmp.width);
    img.height = static_cast<png_uint_32>(bmp.height);
    img.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&img, path.c_str(), 0, px.data(), 0, nullptr)) {
        TRACE("Could not write ", path, ": ", img.message);
        return false;
    }
    return true;
}

}  // namespace render
