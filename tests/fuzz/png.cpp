// A PNG picture decoded into a bitmap.
#include "FuzzSupport.h"

#include "openfl/display/BitmapData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::init();
    if (auto b = openfl::BitmapData::fromPngBytes(data, size, "fuzz")) b->getPixel32(b->width - 1, b->height - 1);
    return 0;
}
