#pragma once
// What a camera collects while its objects draw: textured quads in the camera's
// unzoomed screen space, grouped into batches of the same texture, shader,
// blend mode and filtering. The GL renderer turns each batch into one draw
// call; without a renderer (logic-only tests) the list is simply dropped.
#include "core/Object.h"
#include "openfl/display/BitmapData.h"
#include "openfl/display/BlendMode.h"
#include "openfl/display/Shader.h"

#include <cstdint>
#include <vector>

namespace render {

struct Vertex {
    float x, y;    // camera space, pixels
    float u, v;    // texture coordinates 0..1 over the whole texture
    float alpha;
    float mul[4];  // colour multiplier r, g, b, a
    float off[4];  // colour offset, 0..255
};

struct Batch {
    Ref<openfl::BitmapData> texture;  // null: untextured (solid colour)
    Ref<openfl::Shader> shader;       // null: the default shader
    BlendMode blend = BlendMode::NORMAL;
    bool smooth = true;
    bool colorTransform = false;
    size_t firstVertex = 0;
    size_t vertexCount = 0;  // 4 per quad
};

struct Quad {
    float x[4], y[4];  // corners TL, TR, BR, BL
    float u[4], v[4];
    float alpha = 1;
    float mul[4] = {1, 1, 1, 1};
    float off[4] = {0, 0, 0, 0};
};

// Bumped once per drawn frame by the game; a list last filled in an earlier
// frame starts over on its next add, so cameras outside the camera list never
// pile up quads.
extern uint64_t currentFrame;

class DrawList {
public:
    void add(openfl::BitmapData* texture, openfl::Shader* shader, BlendMode blend, bool smooth, bool colorTransform,
             const Quad& q);
    void clear() {
        vertices.clear();
        batches.clear();
        frame = currentFrame;
    }
    bool empty() const { return batches.empty(); }
    size_t quadCount() const { return vertices.size() / 4; }

    std::vector<Vertex> vertices;
    std::vector<Batch> batches;
    uint64_t frame = 0;
};

}  // namespace render
