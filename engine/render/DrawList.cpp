#include "render/DrawList.h"

#include "openfl/display/Shader.h"

namespace render {

uint64_t currentFrame = 0;

void DrawList::add(openfl::BitmapData* texture, openfl::Shader* shader, BlendMode blend, bool smooth,
                   bool colorTransform, const Quad& q) {
    if (frame != currentFrame) clear();
    if (batches.empty() || batches.back().texture.get() != texture || batches.back().shader.get() != shader ||
        batches.back().blend != blend || batches.back().smooth != smooth ||
        (shader && batches.back().colorTransform != colorTransform)) {
        Batch b;
        b.texture = Ref<openfl::BitmapData>(texture);
        b.shader = Ref<openfl::Shader>(shader);
        b.blend = blend;
        b.smooth = smooth;
        b.colorTransform = colorTransform;
        b.firstVertex = vertices.size();
        batches.push_back(std::move(b));
    }
    Batch& b = batches.back();
    // Default-shader batches always feed the colour transform; it is the identity
    // for untinted quads.
    if (colorTransform) b.colorTransform = true;
    for (int i = 0; i < 4; ++i) {
        Vertex v{q.x[i], q.y[i], q.u[i], q.v[i], q.alpha, {q.mul[0], q.mul[1], q.mul[2], q.mul[3]},
                 {q.off[0], q.off[1], q.off[2], q.off[3]}};
        vertices.push_back(v);
    }
    b.vertexCount += 4;
}

}  // namespace render
