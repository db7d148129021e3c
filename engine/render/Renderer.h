#pragma once
// What the game object needs of a renderer: draw the collected quads of each
// camera view and present the frame. GLRenderer implements it; tests without
// GL have none. The renderer knows views, not the cameras they come from.
#include "core/Object.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace openfl {
class BitmapData;
class Shader;
}  // namespace openfl

namespace render {

class DrawList;

// One camera as the renderer draws it.
struct CameraView {
    const void* key = nullptr;  // the same camera from frame to frame (its textures are kept)
    int width = 0, height = 0;  // size in game pixels
    double viewWidth = 0;       // the part of the world seen at this zoom, centred
    double viewHeight = 0;
    double x = 0, y = 0;  // placement in the game picture, shake included
    double zoom = 1, angle = 0, alpha = 1;
    uint32_t bgColor = 0;     // ARGB, drawn under the quads
    uint32_t flashColor = 0;  // ARGB overlays drawn over them
    uint32_t fadeColor = 0;
    const DrawList* drawList = nullptr;
    std::vector<openfl::Shader*> filters;  // shader passes, in order
};

// Fills a shader's empty texts with the standard ones (a blank shader so
// filled is the default program); the sprite layer provides it.
using ShaderFill = std::function<void(openfl::Shader&)>;
void setShaderFill(ShaderFill fill);
const ShaderFill& shaderFill();

// The sizes of one frame: the game picture in game pixels, and the drawable
// it is shown in (the window's, in device pixels; 0 x 0: shown nowhere).
struct FrameSize {
    int gameWidth = 0, gameHeight = 0;
    int outputWidth = 0, outputHeight = 0;
};

// For a renderer that keeps textures in memory of its own: once a picture's
// pixels are uploaded, frees the process's copy where it can come back
// (BitmapData::releasePixels), and gives the freed memory back to the system
// once enough has gathered, at the end of the first frame that finds the
// heap's freeing thread through with it (not in the frame of the uploads,
// which has the most to do and whose buffers are not freed yet).
class UploadedPixels {
public:
    void uploaded(openfl::BitmapData& bmp);
    void endFrame();

private:
    static constexpr size_t kGiveBackBytes = size_t{16} << 20;
    size_t released_ = 0;
    bool due_ = false;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws the views in order into a game picture of the given size and
    // shows it scaled into the output (aspect kept, black bars).
    virtual void renderFrame(const FrameSize& size, const std::vector<CameraView>& views) = 0;
};

}  // namespace render
