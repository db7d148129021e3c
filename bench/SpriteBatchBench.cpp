// 2,000, 4,000 and 8,000 animated, rotated sprites from one atlas, drawn every
// frame. Reports the CPU time per frame spent before the GPU work (update,
// batching, vertex and texture uploads), the draw calls per frame, that time
// as a share of the frame budget at 240 frames per second (goal at 2,000:
// under 0.20), and its growth against 2,000 sprites: the time per sprite at
// this size over the time per sprite at 2,000 (1.00 is linear; goal at 8,000:
// under 1.15, the spread of this ratio between runs on a shared machine plus
// the step from a working set inside the caches to one beyond them).
// Meaningful in a Release build.
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "platform/Window.h"
#include "render/GLRenderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A 256 x 256 sheet of 16 numbered 32 x 32 frames, as a Sparrow description.
Ref<FlxAtlasFrames> makeAtlas() {
    auto bmp = make<openfl::BitmapData>(256, 256, true, 0);
    std::string xml = "<TextureAtlas imagePath=\"spin.png\">\n";
    for (int i = 0; i < 16; ++i) {
        int x = (i % 8) * 32, y = (i / 8) * 32;
        bmp->fillRect(x + 2, y + 2, 28, 28, 0xFF000000u | static_cast<uint32_t>(i * 15) << 16 | 0x8040u);
        char line[160];
        std::snprintf(line, sizeof line,
                      "  <SubTexture name=\"spin%04d\" x=\"%d\" y=\"%d\" width=\"32\" height=\"32\"/>\n", i, x, y);
        xml += line;
    }
    xml += "</TextureAtlas>";
    return FlxAtlasFrames::fromSparrow(Dynamic(bmp), xml);
}

void BM_AnimatedRotatedSprites(benchmark::State& state) {
    auto window = platform::Window::open(1280, 720, true);
    if (!window) {
        state.SkipWithError("no GL context");
        return;
    }
    auto& gl = window->renderer();
    FlxG::cameras->reset();
    auto atlas = makeAtlas();
    auto group = make<FlxGroup>();
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> ux(0, 1280), uy(0, 720), ua(0, 360), uv(-180, 180);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto s = make<FlxSprite>(ux(rng), uy(rng));
        s->set_frames(atlas);
        s->animation->addByPrefix("spin", "spin", 24, true);
        s->animation->play("spin", true, false, -1);
        s->angle = ua(rng);
        s->angularVelocity = uv(rng);
        s->antialiasing = true;
        group->add(s);
    }
    const double dt = 1.0 / 240;
    // Per-frame samples; medians, so frames the busy machine preempted do not
    // decide the figure.
    std::vector<double> frame, update, batching, upload;
    int calls = 0;
    for (auto _ : state) {
        double t0 = now();
        group->update(dt);
        FlxG::cameras->update(dt);
        double t1 = now();
        for (auto& c : FlxG::cameras->list->items) c->drawList.clear();
        group->draw();
        double t2 = now();
        FlxCamera::renderCameras(gl, FlxG::cameras->list->items);
        frame.push_back((t2 - t0) + gl.uploadSeconds());
        update.push_back(t1 - t0);
        batching.push_back(t2 - t1);
        upload.push_back(gl.uploadSeconds());
        calls = gl.drawCalls();
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    struct Parts {
        double total, update, batching, upload;
    };
    const Parts at{median(frame), median(update), median(batching), median(upload)};
    const double perFrame = at.total;
    state.counters["cpu_ms_per_frame"] = perFrame * 1000;
    state.counters["draw_calls_per_frame"] = calls;
    state.counters["ratio_to_240fps_budget"] = perFrame / (1.0 / 240);
    constexpr double kGrowthGoal = 1.15;
    static Parts base{};
    if (count == 2000) base = at;
    std::printf("%d sprites: %.3f ms CPU per frame before GPU work (median of %zu frames), %d draw calls per frame, "
                "%.3f of the 240 fps budget",
                count, perFrame * 1000, frame.size(), calls, perFrame / (1.0 / 240));
    if (count == 2000) std::printf(" (goal 0.20, so %.2f of the goal)", perFrame / (1.0 / 240) / 0.20);
    std::printf("\n  of which update %.3f ms, batching %.3f ms, uploads %.3f ms\n", at.update * 1000,
                at.batching * 1000, at.upload * 1000);
    if (count != 2000 && base.total > 0) {
        // Time per sprite here over time per sprite at 2,000.
        const double k = count / 2000.0;
        auto growth = [&](double here, double there) { return there > 0 ? here / (k * there) : 0; };
        const double g = growth(at.total, base.total);
        std::printf("  growth against 2,000 sprites (time / (%.0f x time at 2,000), 1.00 is linear): %.2f", k, g);
        if (count == 8000) std::printf(" (goal under %.2f, so %.2f of the goal)", kGrowthGoal, g / kGrowthGoal);
        std::printf("; update %.2f, batching %.2f, uploads %.2f\n", growth(at.update, base.update),
                    growth(at.batching, base.batching), growth(at.upload, base.upload));
        state.counters["growth_against_2000"] = g;
    }
#ifndef NDEBUG
    std::printf("  (unoptimised build: measure from a Release build)\n");
#endif
    group->destroy();
    FlxG::cameras->reset();
}
BENCHMARK(BM_AnimatedRotatedSprites)->Arg(2000)->Arg(4000)->Arg(8000)->Iterations(240)->Unit(benchmark::kMillisecond);

}  // namespace
