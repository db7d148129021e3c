// 2,000 animated, rotated sprites from one atlas, drawn every frame. Reports
// the CPU time per frame spent before the GPU work (update, batching, vertex
// and texture uploads), the draw calls per frame, and that time as a share of
// the frame budget at 240 frames per second. Meaningful in a Release build.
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

#include <chrono>
#include <cstdio>
#include <random>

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
    for (int i = 0; i < 2000; ++i) {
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
    double cpu = 0, tu = 0, tup = 0;
    long frames = 0;
    int calls = 0;
    for (auto _ : state) {
        double t0 = now();
        group->update(dt);
        FlxG::cameras->update(dt);
        tu += now() - t0;
        for (auto& c : FlxG::cameras->list->items) c->drawList.clear();
        group->draw();
        double t1 = now();
        FlxCamera::renderCameras(gl, FlxG::cameras->list->items);
        cpu += (t1 - t0) + gl.uploadSeconds();
        tup += gl.uploadSeconds();
        calls = gl.drawCalls();
        ++frames;
    }
    double perFrame = frames ? cpu / static_cast<double>(frames) : 0;
    state.counters["cpu_ms_per_frame"] = perFrame * 1000;
    state.counters["draw_calls_per_frame"] = calls;
    state.counters["ratio_to_240fps_budget"] = perFrame / (1.0 / 240);
    std::printf("2000 sprites: %.3f ms CPU per frame before GPU work, %d draw calls per frame, %.3f of the 240 fps budget\n",
                perFrame * 1000, calls, perFrame / (1.0 / 240));
    std::printf("  of which update %.3f ms, uploads %.3f ms\n", frames ? tu / frames * 1000 : 0,
                frames ? tup / frames * 1000 : 0);
#ifndef NDEBUG
    std::printf("  (unoptimised build: measure from a Release build)\n");
#endif
    group->destroy();
    FlxG::cameras->reset();
}
BENCHMARK(BM_AnimatedRotatedSprites)->Iterations(120)->Unit(benchmark::kMillisecond);

}  // namespace
