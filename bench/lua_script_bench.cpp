// Lua scripts in a played song: four global scripts whose "onUpdate" and
// "onUpdatePost" each read and write members by path 50 times (25
// getProperty, 25 setProperty), on bot play at 240 updates per second.
// Prints the cost of one by-name callback (getProperty, setProperty, and a
// callback that does nothing, each called from a Lua loop) and the play
// state's 99th-percentile update as a ratio of the 240-per-second budget (the
// goal is below 0.15). Run from the project root; the scripts live in a
// scratch game root under the system's temporary folder.
#include "ClientPrefs.h"
#include "JivvinLua.h"
#include "PlayState.h"
#include "Song.h"
#include "play/ScriptHub.h"

#include "audio/Mixer.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/addons/transition/FlxTransitionableState.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double kRate = 240;
constexpr int kScripts = 4;
constexpr int kCallsPerHook = 50;

// Eight paths of the kinds scripts use: tags of the root, nested members,
// list elements.
const char* const kPaths[] = {"boyfriend.x",
                              "dad.y",
                              "camFollowPos.x",
                              "healthBar.alpha",
                              "iconP1.scale.x",
                              "songScore",
                              "playerStrums.members[1].alpha",
                              "boyfriendGroup.y"};

std::string busyScript() {
    std::string s = "local paths = {";
    for (const char* p : kPaths) s += std::string("'") + p + "',";
    s += "}\n"
         "local function busy()\n"
         "  for i = 1, " +
         std::to_string(kCallsPerHook / 2) +
         " do\n"
         "    local path = paths[(i % #paths) + 1]\n"
         "    setProperty(path, getProperty(path))\n"
         "  end\n"
         "end\n"
         "function onUpdate(elapsed) busy() end\n"
         "function onUpdatePost(elapsed) busy() end\n";
    return s;
}

const char* kLoops = R"(
    function timeGet(n) local v; for i = 1, n do v = getProperty('boyfriend.x') end return v end
    function timeSet(n) for i = 1, n do setProperty('boyfriend.x', 100) end end
    function timeEmpty(n) for i = 1, n do nothing() end end
)";

// A game root with the scripts in its mod folder, beside links to the
// project's assets and the build's manifests.
struct ScratchRoot {
    fs::path previous = fs::current_path();
    fs::path root = fs::temp_directory_path() / ("jivvin-lua-bench-" + std::to_string(::getpid()));
    ScratchRoot() {
        fs::path build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
        fs::remove_all(root);
        fs::create_directories(root / "mods" / "scripts");
        fs::create_directory_symlink(previous / "assets", root / "assets");
        fs::create_directory_symlink(build / "manifest", root / "manifest");
        for (int i = 0; i < kScripts; ++i)
            std::ofstream(root / "mods" / "scripts" / ("busy" + std::to_string(i) + ".lua")) << busyScript();
        std::ofstream(root / "mods" / "loops.lua") << kLoops;
        fs::current_path(root);
    }
    ~ScratchRoot() {
        fs::current_path(previous);
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

class TimedPlay : public PlayState {
public:
    std::vector<double> times;  // ms per update once the song runs
    void update(double elapsed) override {
        auto t0 = std::chrono::steady_clock::now();
        PlayState::update(elapsed);
        auto t1 = std::chrono::steady_clock::now();
        if (!flow.startingSong && !flow.endingSong)
            times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
};

double nsPerCall(JivvinLua& host, const char* fn, int n) {
    host.call(fn, newDynArray({Dynamic(1000)}));  // warm up the trace
    auto t0 = std::chrono::steady_clock::now();
    host.call(fn, newDynArray({Dynamic(n)}));
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(t1 - t0).count() / n;
}

void BM_LuaScriptsInAPlayedSong(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setTraceSink([](const std::string&) {});
    ScratchRoot scratch;
    Mixer::get().useSteppedClock();
    ClientPrefs::resetToDefaults();
    ClientPrefs::gameplaySettings->set("botplay", true);
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    std::vector<double> all;
    double getNs = 0, setNs = 0, emptyNs = 0;
    int hosts = 0;
    for (auto _ : state) {
        PlayState::SONG = Song::loadFromJson("bopeebo", "bopeebo");
        Ref<TimedPlay> play;
        FlxG::game = make<FlxGame>(
            1280, 720,
            [&play] {
                play = make<TimedPlay>();
                return Ref<FlxState>(play);
            },
            1, 240, 240);
        FlxG::game->step(1 / kRate);
        hosts = play->hub().luaArray->length();

        auto loops = make<JivvinLua>("mods/loops.lua");
        loops->addCallback("nothing", [](JivvinLua&, const LuaArgs&) -> Dynamic { return Dynamic(); });
        constexpr int kLoopCalls = 200000;
        getNs = nsPerCall(*loops, "timeGet", kLoopCalls);
        setNs = nsPerCall(*loops, "timeSet", kLoopCalls);
        emptyNs = nsPerCall(*loops, "timeEmpty", kLoopCalls);

        int frames = 0;
        while (!play->flow.endingSong && frames < 240 * 70) {
            FlxG::game->step(1 / kRate);
            ++frames;
        }
        all.insert(all.end(), play->times.begin(), play->times.end());
        FlxG::game->_state->destroy();
        FlxG::game = nullptr;
        FlxG::state = nullptr;
        PlayState::instance = nullptr;
    }
    std::sort(all.begin(), all.end());
    if (all.empty()) return;
    double median = all[all.size() / 2];
    double p99 = all[std::min(all.size() - 1, static_cast<size_t>(all.size() * 0.99))];
    double budget = 1000 / kRate;
    std::printf(
        "by-name callback from Lua: getProperty %.0f ns, setProperty %.0f ns, empty callback %.0f ns per call\n", getNs,
        setNs, emptyNs);
    std::printf(
        "play state update with %d scripts x 2 hooks x %d calls, %zu frames at %g per second: median %.4f ms, "
        "p99 %.4f ms; p99 / frame budget (%.3f ms) = %.3f (goal < 0.15)\n",
        hosts, kCallsPerHook, all.size(), kRate, median, p99, budget, p99 / budget);
    state.counters["get_ns"] = getNs;
    state.counters["set_ns"] = setNs;
    state.counters["empty_ns"] = emptyNs;
    state.counters["p99_ms"] = p99;
    state.counters["p99_ratio"] = p99 / budget;
}

}  // namespace

BENCHMARK(BM_LuaScriptsInAPlayedSong)->Iterations(1)->Unit(benchmark::kMillisecond);
