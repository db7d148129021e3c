#pragma once
// Shared set-up of the fuzz targets: a scratch working folder of its own
// (with "mods/", and "assets/" linked to the project's content), traces
// swallowed, and helpers that put the input where the reader looks for it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace fuzz {

// Once per process: the scratch folder becomes the working folder.
void init();
// Writes bytes to a path under the scratch folder (parent folders made).
void write(const std::string& path, std::string_view bytes);
// Once per process: a headless game on an empty state, with player one's
// controls (for targets that drive a screen piece frame by frame).
void startGame();
// Steps that game at 60 fps while running() holds, at most `frames` frames,
// pressing ENTER for one frame every `every` frames.
void stepPressingEnter(int frames, int every, const std::function<bool()>& running);
inline std::string_view bytes(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

}  // namespace fuzz
