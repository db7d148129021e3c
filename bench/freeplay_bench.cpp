// The freeplay list with 100 songs (bold Alphabet rows and their icons) added
// to the shipped ones, in a headless game at 240 updates per second, the rows
// gliding after a change of row. Prints the CPU time per frame to update the
// list, build its draw lists and upload them (the GPU work is not waited for),
// and its ratio to the 240-per-second frame budget; also the time to build the
// screen. Run from the project root, from a Release build.
#include "ClientPrefs.h"
#include "FreeplayState.h"
#include "PlayerSettings.h"

#include "audio/Mixer.h"
#include "core/Trace.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "openfl/utils/Assets.h"
#include "platform/Window.h"
#include "render/GLRenderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kSongs = 100;
constexpr double kRate = 240;

double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A scratch folder seeing the project's assets, with one mod week of kSongs songs.
std::filesystem::path makeScratch(const std::filesystem::path& project) {
    char tmpl[] = "/tmp/jivvin-freeplay-bench-XXXXXX";
    std::filesystem::path dir = mkdtemp(tmpl);
    std::filesystem::create_directory_symlink(project / "assets", dir / "assets");
    std::filesystem::create_directories(dir / "mods/weeks");
    const char* icons[] = {"dad", "gf", "pico", "mom", "spooky", "monster", "parents", "tankman"};
    std::ofstream week(dir / "mods/weeks/bench.json");
    week << "{\"songs\": [";
    for (int i = 0; i < kSongs; ++i) {
        char row[160];
        std::snprintf(row, sizeof row, "%s[\"Bench Song Number %03d\", \"%s\", [%d, %d, %d]]", i ? ", " : "", i,
                      icons[i % 8], (i * 37) % 256, (i * 91) % 256, (i * 53) % 256);
        week << row;
    }
    week << "], \"difficulties\": \"Easy, Normal, Hard\"}";
    return dir;
}

void BM_FreeplayFrame(benchmark::State& state) {
    auto window = platform::Window::open(1280, 720, true);
    if (!window) {
        state.SkipWithError("no GL context");
        return;
    }
    TraceSink old = setTraceSink([](const std::string&) {});
    Mixer::get().useSteppedClock();
    ClientPrefs::resetToDefaults();
    PlayerSettings::init();
    std::filesystem::path project = std::filesystem::current_path();
    openfl::Assets::getLibrary("default");  // the manifests, read from the project
    std::filesystem::path scratch = makeScratch(project);
    std::filesystem::current_path(scratch);

    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    Ref<FreeplayState> list;
    double built = now();
    FlxG::game = make<FlxGame>(
        1280, 720,
        [&list] {
            list = make<FreeplayState>();
            return Ref<FlxState>(list);
        },
        1, static_cast<int>(kRate), static_cast<int>(kRate));
    FlxG::game->step(1 / kRate);
    built = now() - built;
    auto& gl = window->renderer();
    int rows = list ? list->songs->length() : 0;

    const double dt = 1 / kRate;
    std::vector<double> times;
    int frame = 0;
    for (auto _ : state) {
        // A new row every quarter second keeps the rows gliding.
        if (frame++ % 60 == 0) list->changeSelection(7, false);
        double t0 = now();
        FlxG::game->step(dt);  // no renderer attached: update only
        for (auto& c : FlxG::cameras->list->items) c->drawList.clear();
        FlxG::state->draw();
        double t1 = now();
        int outW = 0, outH = 0;
        window->drawableSize(outW, outH);
        FlxCamera::renderCameras(gl, FlxG::cameras->list->items, outW, outH);
        times.push_back(t1 - t0 + gl.uploadSeconds());
    }
    std::sort(times.begin(), times.end());
    double median = times.empty() ? 0 : times[times.size() / 2];
    double p99 = times.empty() ? 0 : times[std::min(times.size() - 1, times.size() * 99 / 100)];
    state.counters["ms_per_frame_median"] = median * 1000;
    state.counters["ratio_to_240fps_budget"] = median * kRate;
    std::printf(
        "freeplay, %d rows: %.3f ms per frame (median; 99th percentile %.3f ms), %.3f of the 240 fps budget "
        "(goal under 0.25); built in %.1f ms\n",
        rows, median * 1000, p99 * 1000, median * kRate, built * 1000);
#ifndef NDEBUG
    std::printf("  (unoptimised build: measure from a Release build)\n");
#endif

    if (FlxG::game->_state) FlxG::game->_state->destroy();
    FlxG::game = nullptr;
    FlxG::state = nullptr;
    FreeplayState::destroyFreeplayVocals();
    std::filesystem::current_path(project);
    std::filesystem::remove_all(scratch);
    setTraceSink(old);
}
BENCHMARK(BM_FreeplayFrame)->Iterations(2400)->Unit(benchmark::kMillisecond);

}  // namespace
