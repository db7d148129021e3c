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
    float x, y;  // camera space, pixels
    float u, v;  // texture coordinates 0..1 over the whole texture
    float alpha;
    float mul[4];  // colour multiplier r, g, b, a
    float off[4];  // colour offset, 0..255
};

// A vertex of a quad drawn without colour change (multipliers 1, offsets 0):
// the renderer feeds those two as constants, so such quads, most of a frame,
// take under half the bytes to store and upload.
struct PlainVertex {
    float x, y;
    float u, v;
    float alpha;
};

struct Batch {
    Ref<openfl::BitmapData> texture;  // null: untextured (solid colour)
    Ref<openfl::Shader> shader;       // null: the default shader
    BlendMode blend = BlendMode::NORMAL;
    bool smooth = true;
    bool colorTransform = false;
    // Where the vertices are: plainVertices when every quad of the batch is
    // drawn without colour change, else vertices.
    bool plain = false;
    size_t firstVertex = 0;  // in the batch's own array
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
        plainVertices.clear();
        batches.clear();
        frame = currentFrame;
    }
    bool empty() const { return batches.empty(); }
    size_t quadCount() const { return vertexCount() / 4; }
    size_t vertexCount() const { return vertices.size() + plainVertices.size(); }
    // Every vertex in drawing order, colours included.
    std::vector<Vertex> allVertices() const;

    std::vector<Vertex> vertices;            // quads of batches with colour changes
    std::vector<PlainVertex> plainVertices;  // quads of the other batches
    std::vector<Batch> batches;
    uint64_t frame = 0;
};

}  // namespace render
