/*
 * Checks that hue, saturation and brightness set on a ColorSwap reach its shader's uniform list,
 * and that the drawn pixels change to match. The first tests look only at the data: the setters,
 * by-name access, and what shaders built from one template share or own. The later ones render
 * small bitmaps through the fixture and compare single pixels. The values pass from a setter into
 * uTime and from there into the draw, so a write that skips the setter changes nothing on screen.
 */
#include "ColorSwap.h"
#include "ShaderRenderFixture.h"

namespace {

// The three elements are hue, saturation and brightness, in that order.
std::string uTime(const ColorSwap& c) { return c.shader->param("uTime")->value.toString(); }

TEST(ColorSwapTest, ValuesLiveInTheUniformList) {
    auto swap = make<ColorSwap>();
    EXPECT_EQ(uTime(*swap), "[0,0,0]");
    EXPECT_EQ(swap->shader->param("awesomeOutline")->value.toString(), "[false]");
    Dynamic byName(swap);
    // A by-name write without an access argument runs the setter, which stores the number and also
    // updates the uniform.
    byName.set("hue", 0.5);
    byName.set("brightness", -0.25);
    EXPECT_EQ(uTime(*swap), "[0.5,0,-0.25]");
    // A plain field write stores the number only.
    byName.set("saturation", 0.75, Access::Field);
    EXPECT_DOUBLE_EQ(swap->saturation, 0.75);
    EXPECT_EQ(uTime(*swap), "[0.5,0,-0.25]");
    // A setter called by name returns the value it was given, as well as updating element 1 of the
    // list.
    EXPECT_EQ(byName.get("set_saturation")({Dynamic(0.125)}).asFloat(), 0.125);
    EXPECT_EQ(uTime(*swap), "[0.5,0.125,-0.25]");
    // A shortened list grows back to the element written.
    swap->shader->param("uTime")->value = Dynamic(newDynArray());
    swap->set_brightness(1);
    // Only index 2 was written, so the two elements in front of it are filled with null, not with
    // the hue and saturation held in the fields.
    EXPECT_EQ(uTime(*swap), "[null,null,1]");
    EXPECT_TRUE(byName.get("shader").get("uTime").get("value").isArray());
    EXPECT_FALSE(byName.get("shader").get("awesomeOutline").isNull());
}

TEST(ColorSwapTest, EachShaderHasItsOwnValuesAndSharesTheRest) {
    auto a = make<ColorSwap>(), b = make<ColorSwap>();
    // This shader compiles the same fragment text on its own, without a template. It is the
    // reference for what a template-based shader must show when read by name.
    auto found = make<FlxGraphicsShader>();
    found->set_glFragmentSource(ColorSwapShader::fragmentText());
    found->__initGL();
    // Lists each parameter as name and type in field order, so the comparison catches a missing,
    // reordered or retyped parameter but ignores values.
    auto names = [](const Dynamic& data) {
        std::vector<std::string> out;
        for (const auto& [n, v] : data.asAnon()->fields()) out.push_back(n + ":" + v.get("type").toString());
        return out;
    };
    // Each holds only its own uniforms, and no copy of the texts.
    EXPECT_EQ(a->shader->data->size(), 2u);
    EXPECT_TRUE(a->shader->glFragmentSource.empty());
    EXPECT_TRUE(a->shader->glVertexHeader.empty());
    EXPECT_EQ(a->shader->__template, b->shader->__template);
    EXPECT_NE(a->shader->param("uTime"), b->shader->param("uTime"));
    a->set_hue(0.5);
    EXPECT_EQ(uTime(*b), "[0,0,0]");
    // By name it reads as the whole shader: the texts, then every parameter
    // once `data` is read; its own values stay.
    Dynamic byName(a->shader);
    EXPECT_EQ(byName.get("glFragmentSource").asString(), ColorSwapShader::fragmentText());
    EXPECT_EQ(byName.get("glVertexHeader").asString(), found->glVertexHeader);
    EXPECT_EQ(names(byName.get("data")), names(Dynamic(found->data)));
    EXPECT_EQ(byName.get("__paramFloat").length(), found->__paramFloat->length());
    EXPECT_TRUE(a->shader->__bitmap);
    EXPECT_TRUE(a->shader->__matrix);
    // The parameters filled in by the read are separate objects, so setting one on this shader
    // cannot change the reference shader.
    EXPECT_NE(a->shader->param("openfl_Alpha"), found->param("openfl_Alpha"));
    EXPECT_EQ(uTime(*a), "[0.5,0,0]");
    EXPECT_EQ(b->shader->data->size(), 2u);
    // Writing a text makes it a shader of its own, values kept.
    byName.set("glFragmentBody", std::string("\tgl_FragColor = flixel_texture2D(bitmap, openfl_TextureCoordv);"));
    EXPECT_FALSE(a->shader->__template);
    // Once detached, the shader can no longer borrow the fragment source, so the text must now be
    // held in its own field.
    EXPECT_EQ(a->shader->glFragmentSource, ColorSwapShader::fragmentText());
    // Building the shader again after the text changed must not put the uniforms back to zero.
    a->shader->__initGL();
    EXPECT_EQ(uTime(*a), "[0.5,0,0]");
    EXPECT_TRUE(b->shader->__template);
}

class ColorSwapRender : public ShaderRender {};

// Hue is added as a fraction of a turn, so 0.5 takes red to cyan. Saturation is added too: grey
// 100 with +1 becomes fully saturated at hue 0, giving (100, 0, 0). Brightness scales by one plus
// its value: -0.5 turns (200, 100, 50) into (100, 50, 25). Removing saturation keeps the largest
// channel, so the same colour becomes (200, 200, 200).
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
    // Drawn before the outline is switched on, as the baseline for the pixels that must stay the
    // same.
    auto plain = render({s});
    swap->shader->param("awesomeOutline")->value = Dynamic(newDynArray({true}));
    auto outlined = render({s});
    const std::array<int, 4> white = {255, 255, 255, 255};
    // Alpha 127 is faint enough to be whitened while 131 at x 12 is not, although both have an
    // opaque pixel three texels away. The cutoff therefore lies between these two values.
    EXPECT_TRUE(near(rgba(*outlined, 5, 8), white));
    EXPECT_TRUE(near(rgba(*outlined, 11, 8), white));  // transparent, x 8 three texels left
    // The nearest opaque pixel is seven texels away at x 8, out of the outline's reach.
    EXPECT_TRUE(near(rgba(*outlined, 1, 8), rgba(*plain, 1, 8)));
    EXPECT_TRUE(near(rgba(*outlined, 12, 8), rgba(*plain, 12, 8)));
    EXPECT_TRUE(near(rgba(*outlined, 0, 0), {0, 0, 0, 255}));
    EXPECT_TRUE(near(rgba(*plain, 5, 8), {127, 0, 0, 255}));
}

TEST_F(ColorSwapRender, ShadersOfOneTemplateDrawWithOneProgramAndTheirOwnValues) {
    auto bmp = make<openfl::BitmapData>(4, 4, true, 0xFFFF0000u);
    auto left = spriteOf(bmp), right = spriteOf(bmp);
    // The second sprite covers x 8 to 11, so the samples at x 1 and x 9 each fall inside one
    // sprite.
    right->x = 8;
    auto a = make<ColorSwap>(), b = make<ColorSwap>();
    left->shader = a->shader;
    right->shader = b->shader;
    b->set_hue(0.5);
    auto got = render({left, right});
    EXPECT_TRUE(near(rgba(*got, 1, 1), {255, 0, 0, 255}));
    EXPECT_TRUE(near(rgba(*got, 9, 1), {0, 255, 255, 255}));
    // Without this check the two equalities below would also hold if no program had been created
    // and all were 0.
    EXPECT_NE(a->shader->program, 0);
    EXPECT_EQ(a->shader->program, b->shader->program);
    EXPECT_EQ(a->shader->program, a->shader->__template->program);
}

TEST_F(ColorSwapRender, ByNameHueWriteChangesTheDrawing) {
    auto s = spriteOf(make<openfl::BitmapData>(4, 4, true, 0xFFFF0000u));
    auto swap = make<ColorSwap>();
    s->shader = swap->shader;
    // The field write stores 0.5 but leaves the uniform at 0, so the sprite is still drawn red.
    Dynamic(swap).set("hue", 0.5, Access::Field);
    EXPECT_TRUE(near(rgba(*render({s}), 1, 1), {255, 0, 0, 255}));
    // The field already holds 0.5, yet the setter must still update the uniform. A setter that
    // returned early on an equal value would leave the sprite red.
    Dynamic(swap).set("hue", 0.5);
    EXPECT_TRUE(near(rgba(*render({s}), 1, 1), {0, 255, 255, 255}));
}

}  // namespace
