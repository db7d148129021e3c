#pragma once
// Writes a bitmap as an 8-bit RGBA PNG (unmultiplied), for screenshots and
// test pictures.
#include "openfl/display/BitmapData.h"

#include <string>

namespace render {
bool writePng(const openfl::BitmapData& bmp, const std::string& path);
}
