/*
 * Checks the wiggle effect from two sides. The plain test reads the shader's parameters after
 * setters, updates and writes by name, without drawing. The render tests draw a picture in which
 * each pixel has its own colour, and compare the result with the same wave computed on the CPU, so
 * a texel fetched from the wrong place shows up as a colour mismatch.
 */
#include "ShaderRenderFixture.h"
#include "WiggleEffect.h"

#include <cmath>

namespace {

// Gives the stored value as array text, such as "[0.5]". The name must belong to a parameter of
// the shader, since the lookup is dereferenced unchecked.
std::string valueOf(const WiggleEffect& w, const char* name) { return w.shader->param(name)->value.toString(); }

TEST(WiggleEffectTest, SettersWriteTheirUniforms) {
    auto w = make<WiggleEffect>();
    EXPECT_EQ(valueOf(*w, "uTime"), "[0]");
    // Unlike uTime, these stay null until their setter runs.
    for (const char* n : {"effectType", "uSpeed", "uFrequency", "uWaveAmplitude", "tx"})
        EXPECT_TRUE(w->shader->param(n)->value.isNull()) << n;
    w->update(0.5);
    w->update(0.5);
    EXPECT_EQ(valueOf(*w, "uTime"), "[1]");
    w->setValue(0);
    EXPECT_EQ(valueOf(*w, "uTime"), "[0]");
    // With an empty array there is no old time to add to; update must count from 0, giving 0.25.
    w->shader->param("uTime")->value = Dynamic(newDynArray());
    w->update(0.25);
    EXPECT_EQ(valueOf(*w, "uTime"), "[0.25]");

    Dynamic byName(w);
    byName.set("effectType", Classes::find("WiggleEffectType")->createEnum("FLAG", {}));
    EXPECT_EQ(valueOf(*w, "effectType"), "[4]");
    EXPECT_EQ(byName.get("effectType").toString(), "FLAG");
    byName.set("waveSpeed", 2);
    byName.set("waveFrequency", 3);
    byName.set("waveAmplitude", 0.1);
    EXPECT_EQ(valueOf(*w, "uSpeed"), "[2]");
    EXPECT_EQ(valueOf(*w, "uFrequency"), "[3]");
    EXPECT_EQ(valueOf(*w, "uWaveAmplitude"), "[0.1]");
    // Field access writes the member without running its setter, so the uniform keeps the earlier
    // 0.1.
    byName.set("waveAmplitude", 0.5, Access::Field);
    EXPECT_DOUBLE_EQ(w->waveAmplitude, 0.5);
    EXPECT_EQ(valueOf(*w, "uWaveAmplitude"), "[0.1]");
    EXPECT_FALSE(byName.get("shader").get("uFrequency").isNull());
    // The commented-out name is a parameter too.
    EXPECT_FALSE(byName.get("shader").get("tx").isNull());
}

class WiggleRender : public ShaderRender {
protected:
    static constexpr int N = 64;
    // Red is 4x and green 4y, so pixel (10, 20) is 0xFF285040 and no two pixels match. The largest
    // value is 63 * 4 = 252; an N above 64 would spill into the neighbouring channel.
    static Ref<openfl::BitmapData> pattern() {
        auto b = make<openfl::BitmapData>(N, N, true, 0);
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x)
                b->setPixel32(x, y, 0xFF000000u | uint32_t(x * 4) << 16 | uint32_t(y * 4) << 8 | 0x40u);
        return b;
    }
    // Where each kind reads from, as the CPU sees it.
    static void displaced(int type, double A, double f, double ts, double& x, double& y) {
        // The start point is kept because case 4 uses both coordinates in both lines; its second
        // line must not see the x already moved.
        double x0 = x, y0 = y;
        switch (type) {
        case 0: x = x0 + A * std::sin(y0 * f + ts); break;
        case 1: y = y0 + A * std::sin(x0 * f + ts); break;
        case 2: x = x0 + A * std::sin(x0 * f + ts); break;
        case 3: y = y0 + A * std::sin(y0 * f + ts); break;
        case 4:
            x = x0 + A * std::sin(x0 * f + 5.0 * y0 + ts);
            y = y0 + A * std::sin(y0 * f + 10.0 * x0 + ts);
            break;
        default: break;
        }
    }
    // Pixels that differ from the CPU picture of the same wave.
    static int mismatches(const openfl::BitmapData& got, const openfl::BitmapData& src, int type, double A, double f,
                          double ts) {
        int bad = 0;
        for (int py = 0; py < N; ++py)
            for (int px = 0; px < N; ++px) {
                // Sampling is at pixel centres, so with no displacement floor(u * N) gives back px
                // itself.
                double u = (px + 0.5) / N, v = (py + 0.5) / N;
                displaced(type, A, f, ts, u, v);
                // Reads past an edge take the border texel: u = -0.05 gives floor(-3.2) = -4,
                // clamped to 0.
                int tx = std::clamp(static_cast<int>(std::floor(u * N)), 0, N - 1);
                int ty = std::clamp(static_cast<int>(std::floor(v * N)), 0, N - 1);
                if ((got.getPixel32(px, py) & 0xFFFFFF) != (src.getPixel32(tx, ty) & 0xFFFFFF)) ++bad;
            }
        return bad;
    }
    static int changed(const openfl::BitmapData& got, const openfl::BitmapData& src) {
        int n = 0;
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) n += (got.getPixel32(x, y) & 0xFFFFFF) != (src.getPixel32(x, y) & 0xFFFFFF);
        return n;
    }
};

TEST_F(WiggleRender, EachKindMovesThePictureItsWay) {
    auto src = pattern();
    auto effects = Classes::find("WiggleEffectType");
    for (int type = 0; type < 5; ++type) {
        SCOPED_TRACE(type);
        auto w = make<WiggleEffect>();
        // The cast relies on the enum values following the case numbers in displaced.
        w->set_effectType(static_cast<WiggleEffectType>(type));
        w->set_waveSpeed(3);
        w->set_waveFrequency(9);
        // A flat wave first shows that drawing alone alters no pixel, so later changes come from
        // the wave.
        w->set_waveAmplitude(0);
        w->update(0.7);
        auto s = spriteOf(src);
        s->shader = w->shader;
        EXPECT_EQ(changed(*render({s}), *src), 0) << "amplitude 0 leaves the picture";

        w->set_waveAmplitude(0.08);
        auto got = render({s});
        EXPECT_GT(changed(*got, *src), N * N / 4);
        // The phase is time times speed, 0.7 * 3 = 2.1. Of 4096 pixels over 1024 must change, and
        // at most 20 may differ from the CPU picture, which leaves room for rounding at texel
        // borders.
        EXPECT_LE(mismatches(*got, *src, type, 0.08, 9, 0.7 * 3), N * N / 200);
        EXPECT_EQ(Dynamic(w).get("effectType").toString(), effects->enumConstructors()[static_cast<size_t>(type)].name);

        // Without speed the time does not matter.
        w->set_waveSpeed(0);
        auto still = render({s});
        w->update(5);
        EXPECT_EQ(changed(*render({s}), *still), 0);
    }
}

TEST_F(WiggleRender, UnknownKindsDrawThePictureAsItIs) {
    auto src = pattern();
    auto w = make<WiggleEffect>();
    w->set_waveSpeed(1);
    w->set_waveFrequency(9);
    w->set_waveAmplitude(0.1);
    // Written straight into the parameter, as the kinds stop at 4. The amplitude is not 0, so any
    // displacement would show.
    w->shader->param("effectType")->value = Dynamic(newDynArray({7}));
    auto s = spriteOf(src);
    s->shader = w->shader;
    EXPECT_EQ(changed(*render({s}), *src), 0);
    // The texel is read as it is: the sprite's alpha does not apply.
    w->set_waveAmplitude(0);
    // A known kind with amplitude 0 leaves the texels in place, so only the alpha set next could
    // alter the colours.
    w->set_effectType(WiggleEffectType::DREAMY);
    s->set_alpha(0.5);
    EXPECT_EQ(changed(*render({s}), *src), 0);
}

}  // namespace
