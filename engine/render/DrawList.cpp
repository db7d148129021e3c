/*
 * Gathers quads into batches that share texture, shader, blend and smoothing, kept in the order
 * they were added. Vertices live in two arrays: a compact one for batches whose quads all have the
 * identity colour, and a full one with multipliers and offsets. A batch's plain flag says which
 * array its firstVertex indexes.
 */
#include "render/DrawList.h"

#include "openfl/display/Shader.h"

namespace render {

uint64_t currentFrame = 0;

namespace {
Vertex full(const PlainVertex& p) { return Vertex{p.x, p.y, p.u, p.v, p.alpha, {1, 1, 1, 1}, {0, 0, 0, 0}}; }

// The comparison is exact, so a multiplier of 0.999 counts as coloured. Alpha is not tested
// because PlainVertex carries it too.
bool identityColour(const Quad& q) {
    return q.mul[0] == 1 && q.mul[1] == 1 && q.mul[2] == 1 && q.mul[3] == 1 && q.off[0] == 0 && q.off[1] == 0 &&
           q.off[2] == 0 && q.off[3] == 0;
}
}  // namespace

void DrawList::add(openfl::BitmapData* texture, openfl::Shader* shader, BlendMode blend, bool smooth,
                   bool colorTransform, const Quad& q) {
    if (frame != currentFrame) clear();
    const bool plain = identityColour(q);
    // Only the last batch can grow: textures A, B, A make three batches, which keeps the drawing
    // order. A differing colorTransform splits a batch only when there is a shader.
    if (batches.empty() || batches.back().texture.get() != texture || batches.back().shader.get() != shader ||
        batches.back().blend != blend || batches.back().smooth != smooth ||
        (shader && batches.back().colorTransform != colorTransform)) {
        Batch b;
        b.texture = Ref<openfl::BitmapData>(texture);
        b.shader = Ref<openfl::Shader>(shader);
        b.blend = blend;
        b.smooth = smooth;
        b.colorTransform = colorTransform;
        b.plain = plain;
        b.firstVertex = plain ? plainVertices.size() : vertices.size();
        batches.push_back(std::move(b));
    }
    Batch& b = batches.back();
    // Default-shader batches always feed the colour transform; it is the identity
    // for untinted quads.
    if (colorTransform) b.colorTransform = true;
    if (b.plain && !plain) {
        // The first coloured quad of a plain batch: its quads so far, the tail
        // of the plain array, move to the full one.
        const size_t first = vertices.size();
        for (size_t i = b.firstVertex; i < plainVertices.size(); ++i) vertices.push_back(full(plainVertices[i]));
        // Say the batch holds plain vertices 4 to 11 and the full array has 20: they are copied to
        // 20 to 27, the plain array shrinks to 4 and firstVertex becomes 20. Earlier batches keep
        // their offsets. The batch stays full from here on, so later untinted quads also go to the
        // full array.
        plainVertices.resize(b.firstVertex);
        b.firstVertex = first;
        b.plain = false;
    }
    if (b.plain) {
        for (int i = 0; i < 4; ++i) plainVertices.push_back(PlainVertex{q.x[i], q.y[i], q.u[i], q.v[i], q.alpha});
    } else {
        for (int i = 0; i < 4; ++i)
            vertices.push_back(Vertex{q.x[i],
                                      q.y[i],
                                      q.u[i],
                                      q.v[i],
                                      q.alpha,
                                      {q.mul[0], q.mul[1], q.mul[2], q.mul[3]},
                                      {q.off[0], q.off[1], q.off[2], q.off[3]}});
    }
    b.vertexCount += 4;
}

// Expands plain vertices to full ones in batch order, so an index into the result need not match a
// batch's firstVertex.
std::vector<Vertex> DrawList::allVertices() const {
    std::vector<Vertex> out;
    out.reserve(vertexCount());
    for (const Batch& b : batches)
        for (size_t i = b.firstVertex; i < b.firstVertex + b.vertexCount; ++i)
            out.push_back(b.plain ? full(plainVertices[i]) : vertices[i]);
    return out;
}

}  // namespace render
