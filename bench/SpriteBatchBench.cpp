// 2,000, 4,000 and 8,000 animated, rotated sprites from one atlas, drawn every
// frame. Reports the CPU time per frame spent before the GPU work (update,
// batching, vertex and texture uploads), the draw calls per frame, that time
// as a share of the frame budget at 240 frames per second (goal at 2,000:
// under 0.20), and its growth against 2,000 sprites: the time per sprite at
// a size over the time per sprite at 2,000 (1.00 is linear; goal at 8,000:
// under 1.15, which allows for the step from a working set inside the caches
// to one beyond them and for what is left of the machine's noise).
//
// The three sizes take turns in short blocks of frames, so a change in the
// load of the shared machine weighs on all of them alike instead of deciding
// the ratio; the first frames of each block, which start from caches the
// other sizes filled, are not counted. Meaningful in a Release build.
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

struct Parts {
    double total = 0, update = 0, batching = 0, upload = 0;
};

struct SpriteSet {
    int count = 0;
    Ref<FlxGroup> group;
    // Per-frame samples; medians, so frames the busy machine preempted do not
    // decide the figure.
    std::vector<double> frame, update, batching, upload;
    int calls = 0;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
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
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> ux(0, 1280), uy(0, 720), ua(0, 360), uv(-180, 180);
    std::vector<SpriteSet> sets;
    for (int count : {2000, 4000, 8000}) {
        SpriteSet set;
        set.count = count;
        set.group = make<FlxGroup>();
        for (int i = 0; i < count; ++i) {
            auto s = make<FlxSprite>(ux(rng), uy(rng));
            s->set_frames(atlas);
            s->animation->addByPrefix("spin", "spin", 24, true);
            s->animation->play("spin", true, false, -1);
            s->angle = ua(rng);
            s->angularVelocity = uv(rng);
            s->antialiasing = true;
            set.group->add(s);
        }
        sets.push_back(std::move(set));
    }
    const double dt = 1.0 / 240;
    constexpr int kRounds = 12, kWarmFrames = 4, kCountedFrames = 20;
    auto runFrame = [&](SpriteSet& set, bool counted) {
        double t0 = now();
        set.group->update(dt);
        FlxG::cameras->update(dt);
        double t1 = now();
        for (auto& c : FlxG::cameras->list->items) c->drawList.clear();
        set.group->draw();
        double t2 = now();
        int outW = 0, outH = 0;
        window->drawableSize(outW, outH);
        FlxCamera::renderCameras(gl, FlxG::cameras->list->items, outW, outH);
        if (!counted) return;
        set.frame.push_back((t2 - t0) + gl.uploadSeconds());
        set.update.push_back(t1 - t0);
        set.batching.push_back(t2 - t1);
        set.upload.push_back(gl.uploadSeconds());
        set.calls = gl.drawCalls();
    };
    for (auto _ : state)
        for (int round = 0; round < kRounds; ++round)
            for (size_t k = 0; k < sets.size(); ++k) {
                // Each size leads in turn, so none always follows the same one.
                SpriteSet& set = sets[(k + static_cast<size_t>(round)) % sets.size()];
                for (int f = 0; f < kWarmFrames + kCountedFrames; ++f) runFrame(set, f >= kWarmFrames);
            }

    constexpr double kBudget = 1.0 / 240, kBudgetGoal = 0.20, kGrowthGoal = 1.15;
    Parts base;
    for (SpriteSet& set : sets) {
        const Parts at{median(set.frame), median(set.update), median(set.batching), median(set.upload)};
        std::printf(
            "%d sprites: %.3f ms CPU per frame before GPU work (median of %zu frames), %d draw calls per "
            "frame, %.3f of the 240 fps budget",
            set.count, at.total * 1000, set.frame.size(), set.calls, at.total / kBudget);
        if (set.count == 2000) {
            base = at;
            std::printf(" (goal %.2f, so %.2f of the goal)", kBudgetGoal, at.total / kBudget / kBudgetGoal);
            state.counters["cpu_ms_per_frame_2000"] = at.total * 1000;
            state.counters["ratio_to_240fps_budget_2000"] = at.total / kBudget;
        }
        std::printf("\n  of which update %.3f ms, batching %.3f ms, uploads %.3f ms\n", at.update * 1000,
                    at.batching * 1000, at.upload * 1000);
        if (set.count == 2000 || base.total <= 0) continue;
        // Time per sprite here over time per sprite at 2,000.
        const double k = set.count / 2000.0;
        auto growth = [&](double here, double there) { return there > 0 ? here / (k * there) : 0; };
        const double g = growth(at.total, base.total);
        std::printf("  growth against 2,000 sprites (time / (%.0f x time at 2,000), 1.00 is linear): %.2f", k, g);
        if (set.count == 8000) {
            std::printf(" (goal under %.2f, so %.2f of the goal)", kGrowthGoal, g / kGrowthGoal);
            state.counters["growth_8000_against_2000"] = g;
        }
        std::printf("; update %.2f, batching %.2f, uploads %.2f\n", growth(at.update, base.update),
                    growth(at.batching, base.batching), growth(at.upload, base.upload));
    }
#ifndef NDEBUG
    std::printf("  (unoptimised build: measure from a Release build)\n");
#endif
    for (SpriteSet& set : sets) set.group->destroy();
    FlxG::cameras->reset();
}
BENCHMARK(BM_AnimatedRotatedSprites)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
