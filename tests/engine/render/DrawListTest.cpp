// How a draw list stores its quads: quads drawn without colour change in the
// compact array, the others in the full one, in drawing order either way.
#include "render/DrawList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds short sequences of quads to a render::DrawList and checks how they are grouped into
// batches, which of the two vertex arrays holds each batch, and that allVertices() gives them back
// unchanged. A step names a texture and a kind of colour change, and quad() turns the step's index
// into numbers that identify it. The same call to quad() later rebuilds the expected values, so it
// must depend on its arguments alone.
enum class Colour { None, Tint, Offset };

// Positions encode quad and corner, so a lost or swapped vertex shows: quad 2 has x 20 to 23 and y
// 2.
render::Quad quad(int n, Colour c) {
    render::Quad q;
    for (int i = 0; i < 4; ++i) {
        q.x[i] = static_cast<float>(n * 10 + i);
        q.y[i] = static_cast<float>(n);
        q.u[i] = q.v[i] = 0.25f * static_cast<float>(i);
    }
    // Alpha differs from quad to quad even with Colour::None, because alpha alone must not count
    // as a colour change.
    q.alpha = 0.5f + 0.1f * static_cast<float>(n);
    if (c == Colour::Tint) q.mul[1] = 0.5f;
    if (c == Colour::Offset) q.off[3] = 20;
    return q;
}

struct Step {
    int texture;  // 0 or 1
    Colour colour;
};

struct Case {
    std::string name;
    std::vector<Step> steps;
    std::vector<bool> plainBatches;  // one entry per batch
    // Four for each quad in a plain batch: the last case keeps its first and last quads compact,
    // which makes 8.
    size_t plainVertices;
};

TEST(DrawList, QuadsWithoutColourChangeTakeTheCompactArrayInDrawingOrder) {
    const std::vector<Case> cases = {
        {"untinted quads of one texture", {{0, Colour::None}, {0, Colour::None}, {0, Colour::None}}, {true}, 12},
        {"a tinted quad moves its batch to the full array",
         {{0, Colour::None}, {0, Colour::None}, {0, Colour::Tint}, {0, Colour::None}},
         {false},
         0},
        {"a colour offset alone is a colour change", {{0, Colour::Offset}}, {false}, 0},
        {"each batch keeps its own kind",
         {{0, Colour::None}, {1, Colour::Tint}, {0, Colour::None}, {0, Colour::None}},
         {true, false, true},
         12},
        {"only the last batch moves",
         {{0, Colour::None}, {1, Colour::None}, {1, Colour::None}, {1, Colour::Offset}, {0, Colour::None}},
         {true, false, true},
         8},
    };
    auto a = make<openfl::BitmapData>(4, 4, true, 0), b = make<openfl::BitmapData>(4, 4, true, 0);
    openfl::BitmapData* textures[2] = {a.get(), b.get()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        render::DrawList list;
        for (size_t n = 0; n < c.steps.size(); ++n)
            list.add(textures[c.steps[n].texture], nullptr, BlendMode::NORMAL, true, c.steps[n].colour != Colour::None,
                     quad(static_cast<int>(n), c.steps[n].colour));
        // Stops here on a wrong batch count, since the loop below indexes batches by the expected
        // count.
        ASSERT_EQ(list.batches.size(), c.plainBatches.size());
        for (size_t i = 0; i < c.plainBatches.size(); ++i) EXPECT_EQ(list.batches[i].plain, c.plainBatches[i]) << i;
        EXPECT_EQ(list.plainVertices.size(), c.plainVertices);
        EXPECT_EQ(list.quadCount(), c.steps.size());
        // Every quad comes back whole and in order, whichever array holds it.
        auto all = list.allVertices();
        ASSERT_EQ(all.size(), c.steps.size() * 4);
        for (size_t n = 0; n < c.steps.size(); ++n) {
            render::Quad want = quad(static_cast<int>(n), c.steps[n].colour);
            for (int i = 0; i < 4; ++i) {
                const render::Vertex& v = all[n * 4 + static_cast<size_t>(i)];
                EXPECT_EQ(v.x, want.x[i]);
                EXPECT_EQ(v.y, want.y[i]);
                EXPECT_EQ(v.u, want.u[i]);
                EXPECT_EQ(v.alpha, want.alpha);
                for (int k = 0; k < 4; ++k) {
                    EXPECT_EQ(v.mul[k], want.mul[k]);
                    EXPECT_EQ(v.off[k], want.off[k]);
                }
            }
        }
    }
}

}  // namespace
