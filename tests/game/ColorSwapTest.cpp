#include "ColorSwap.h"
#include "ShaderRenderFixture.h"

namespace {

std::string uTime(const ColorSwap& c) { return c.shader->param("uTime")->value.toString(); }

TEST(ColorSwapTest, ValuesLiveInTheUniformList) {
    auto swap = make<ColorSwap>();
    EXPECT_EQ(uTime(*swap), "[0,0,0]");
    EXPECT_EQ(swap->shader->param("awesomeOutline")->value.toString(), "[false]");
    Dynamic byName(swap);
    byName.set("hue", 0.5);
    byName.set("brightness", -0.25);
    EXPECT_EQ(uTime(*swap), "[0.5,0,-0.25]");
    // A plain field write stores the number only.
    byName.set("saturation", 0.75, Access::Field);
    EXPECT_DOUBLE_EQ(swap->saturation, 0.75);
    EXPECT_EQ(uTime(*swap), "[0.5,0,-0.25]");
    EXPECT_EQ(byName.get("set_saturation")({Dynamic(0.125)}).asFloat(), 0.125);
    EXPECT_EQ(uTime(*swap), "[0.5,0.125,-0.25]");
    // A shortened list grows back to the element written.
    swap->shader->param("uTime")->value = Dynamic(newDynArray());
    swap->set_brightness(1);
    EXPECT_EQ(uTime(*swap), "[null,null,1]");
    EXPECT_TRUE(byName.get("shader").get("uTime").get("value").isArray());
    EXPECT_FALSE(byName.get("shader").get("awesomeOutline").isNull());
}

TEST(ColorSwapTest, EachShaderHasItsOwnParameters) {
    auto a = make<ColorSwap>(), b = make<ColorSwap>();
    auto found = make<FlxGraphicsShader>();
    found->set_glFragmentSource(ColorSwapShader::fragmentText());
    found->__initGL();
    auto names = [](const openfl::Shader& s) {
        std::vector<std::string> out;
        for (const auto& [n, v] : s.data->fields()) out.push_back(n + ":" + v.get("type").toString());
        return out;
    };
    EXPECT_EQ(names(*a->shader), names(*found));
    EXPECT_EQ(a->shader->__paramFloat->length(), found->__paramFloat->length());
    EXPECT_EQ(a->shader->__paramBool->length(), found->__paramBool->length());
    EXPECT_TRUE(a->shader->__bitmap);
    EXPECT_TRUE(a->shader->__matrix);
    EXPECT_NE(a->shader->param("uTime"), b->shader->param("uTime"));
    EXPECT_NE(a->shader->param("openfl_Alpha"), b->shader->param("openfl_Alpha"));
    a->set_hue(0.5);
    EXPECT_EQ(uTime(*b), "[0,0,0]");
}

class ColorSwapRender : public ShaderRender {};

TEST_F(ColorSwapRender, RecoloursKnownPixels) {
    struct Case {
        const char* what;
        uint32_t argb;
        double hue, sat, brt;
        std::array<int, 4> want;  // over the opaque black picture
    };
    const Case cases[] = {
        {"unchanged", 0xFFC86432u, 0, 0, 0, {200, 100, 50, 255}},
        {"half turn", 0xFFFF0000u, 0.5, 0, 0, {0, 255, 255, 255}},
        {"whole turn", 0xFFFF0000u, 1, 0, 0, {255, 0, 0, 255}},
        {"whole turn back", 0xFFFF0000u, -1, 0, 0, {255, 0, 0, 255}},
        {"third turn", 0xFFFF0000u, 1.0 / 3, 0, 0, {0, 255, 0, 255}},
        {"no saturation", 0xFFC86432u, 0, -1, 0, {200, 200, 200, 255}},
        {"grey saturated", 0xFF646464u, 0, 1, 0, {100, 0, 0, 255}},
        {"black", 0xFFC86432u, 0, 0, -1, {0, 0, 0, 255}},
        {"darker", 0xFFC86432u, 0, 0, -0.5, {100, 50, 25, 255}},
        {"transparent", 0x00000000u, 0.3, 0.5, 0.5, {0, 0, 0, 255}},
        {"half alpha stays premultiplied", 0x80FF0000u, 0.5, 0, 0, {0, 128, 128, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto bmp = make<openfl::BitmapData>(4, 4, true, c.argb);
        auto s = spriteOf(bmp);
        auto swap = make<ColorSwap>();
        swap->set_hue(c.hue);
        swap->set_saturation(c.sat);
        swap->set_brightness(c.brt);
        s->shader = swap->shader;
        auto got = render({s});
        EXPECT_TRUE(near(rgba(*got, 1, 1), c.want));
    }
}

TEST_F(ColorSwapRender, OutlineWhitensFaintPixelsNearOpaqueOnes) {
    // Row 8 of a 16 x 16 transparent texture: opaque blue at x 8 and 15,
    // alpha 127 at x 1 (no neighbour) and x 5 (x 8 is three texels right),
    // alpha 131 at x 12 (x 15 is three texels right).
    auto bmp = make<openfl::BitmapData>(16, 16, true, 0);
    for (int x : {8, 15}) bmp->setPixel32(x, 8, 0xFF0000FFu);
    bmp->setPixel32(1, 8, 0x7FFF0000u);
    bmp->setPixel32(5, 8, 0x7FFF0000u);
    bmp->setPixel32(12, 8, 0x83FF0000u);
    auto s = spriteOf(bmp);
    auto swap = make<ColorSwap>();
    s->shader = swap->shader;
    auto plain = render({s});
    swap->shader->param("awesomeOutline")->value = Dynamic(newDynArray({true}));
    auto outlined = render({s});
    const std::array<int, 4> white = {255, 255, 255, 255};
    EXPECT_TRUE(near(rgba(*outlined, 5, 8), white));
    EXPECT_TRUE(near(rgba(*outlined, 11, 8), white));  // transparent, x 8 three texels left
    EXPECT_TRUE(near(rgba(*outlined, 1, 8), rgba(*plain, 1, 8)));
    EXPECT_TRUE(near(rgba(*outlined, 12, 8), rgba(*plain, 12, 8)));
    EXPECT_TRUE(near(rgba(*outlined, 0, 0), {0, 0, 0, 255}));
    EXPECT_TRUE(near(rgba(*plain, 5, 8), {127, 0, 0, 255}));
}

TEST_F(ColorSwapRender, ByNameHueWriteChangesTheDrawing) {
    auto s = spriteOf(make<openfl::BitmapData>(4, 4, true, 0xFFFF0000u));
    auto swap = make<ColorSwap>();
    s->shader = swap->shader;
    Dynamic(swap).set("hue", 0.5, Access::Field);
    EXPECT_TRUE(near(rgba(*render({s}), 1, 1), {255, 0, 0, 255}));
    Dynamic(swap).set("hue", 0.5);
    EXPECT_TRUE(near(rgba(*render({s}), 1, 1), {0, 255, 255, 255}));
}

}  // namespace
