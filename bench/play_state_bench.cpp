// Generated charts of 1,000, 5,000 and 20,000 notes (every fourth with a
// hold) played on bot play at 240 frames per second with the offscreen
// driver, the way the game plays a song: from the freeplay screen, the song's
// choice (the play state is made, the screen fades out, the play state is
// built), the whole song, its end, the switch back to freeplay and a second
// there. Every frame updates and builds its draw lists, and hands them to a
// stand-in for a renderer with its own texture memory (a GPU's): it takes
// each new version of a picture as the GL renderer's upload does, so the
// pictures' pixels are freed as after that upload, and draws nothing.
// PLAY_BENCH_RENDERER=none hands the lists to no renderer (every picture
// keeps its pixels in the process); PLAY_BENCH_RENDERER=gl draws them with
// the GL renderer into an offscreen window (a software GL keeps its textures
// in the process too, and is slow). PLAY_BENCH_DUMP=1 writes the pictures
// and sounds the caches hold after each build and each song (stderr).
//
// Each size runs in fresh processes (PLAY_BENCH_RUNS of them, default 1, the
// sizes taking turns), so memory figures are their own. A process first
// plays a short song (filling the caches the screens share), then the song
// without notes (the baseline), then the measured song. For each run it
// prints:
//  - the play state's update time while the song runs (median, p99) and the
//    p99's ratio to the frame budget (4.17 ms at 240 per second);
//  - the update cost per live note: the mean update time over the song's
//    frames above the song without notes', over the mean number of notes in
//    play. Hits (their pop-ups, splashes, the singers) come with the notes: at
//    1,000 notes about one frame in eleven has one, at 20,000 every frame has
//    about two, so the median frame would leave them out of the small song
//    only; the figure from the median frames is printed beside it;
//  - the build: the frames that build the play state (a chart of many notes
//    builds over several), per note and per chart note;
//  - the heap per note: the heap the measured song's build adds, less what
//    the song without notes adds, over its notes and pieces;
//  - every frame from the song's choice to a second after the switch back:
//    the worst, how many went over one and over two budgets, the worst from
//    the choice to the first note (also for the first song) and the worst
//    from there to the switch (the goals: from the choice to the first note
//    no frame over two budgets, the build frames included; from there to the
//    switch none over one; the whole span's worst is shown for reference);
//  - the time from the end of the leaving wipe to the end of the first frame
//    that updates the play state (also for the first song);
//  - RSS (and the heap in use) on freeplay before the first song and a
//    second after leaving the measured one, and the process's peak.
// Then a summary over the runs against the goals, with the cost per live
// note at 5,000 and 20,000 against the same run's cost at 1,000.
//
// Then the song of every built-in stage (its scenery, its frame and beat
// behaviour and its chart events) is played; each stage's figures are
// printed, and the busiest stage's p99 is held against a tenth of the budget.
#include "ClientPrefs.h"
#include "Conductor.h"
#include "FreeplayState.h"
#include "LoadingState.h"
#include "PlayState.h"
#include "PlayerSettings.h"
#include "Song.h"
#include "Paths.h"
#include "play/SongPreload.h"

#include "audio/Mixer.h"
#include "core/Anon.h"
#include "core/Heap.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/system/frontEnds/BitmapFrontEnd.h"
#include "openfl/display/BitmapData.h"
#include "openfl/media/Sound.h"
#include "platform/Window.h"
#include "render/DrawList.h"
#include "render/Renderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kRate = 240;
constexpr double kBudget = 1000 / kRate;  // ms

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

class TimedPlay : public PlayState {
public:
    std::vector<double> times;  // ms per update once the song runs
    std::vector<int> live;      // notes in play at the start of each timed update
    int updates = 0;
    void update(double elapsed) override {
        ++updates;
        int alive = lanes.notes ? lanes.notes->get_length() : 0;
        auto t0 = std::chrono::steady_clock::now();
        PlayState::update(elapsed);
        double ms = msSince(t0);
        if (!flow.startingSong && !flow.endingSong) {
            times.push_back(ms);
            live.push_back(alive);
        }
    }
};

// The notes of "bopeebo" replaced by `count` rows spread over its 46 seconds.
Dynamic benchChart(int count) {
    Dynamic song = Song::loadFromJson("bopeebo", "bopeebo");
    double bpm = song.get("bpm").asFloat();
    double sectionMs = 4 * 60000 / bpm;
    int sections = static_cast<int>(44000 / sectionMs);
    int perSection = (count + sections - 1) / sections;
    auto list = newDynArray();
    int made = 0;
    for (int s = 0; s < sections; ++s) {
        auto sec = newAnon();
        sec->set("sectionBeats", 4);
        sec->set("mustHitSection", s % 2 == 1);
        sec->set("gfSection", false);
        auto rows = newDynArray();
        for (int n = 0; n < perSection && made < count; ++n, ++made) {
            double t = s * sectionMs + n * sectionMs / perSection;
            rows->push(Dynamic(newDynArray({t, (n * 3 + s) % 8, n % 4 == 0 ? 300.0 : 0.0})));
        }
        sec->set("sectionNotes", Dynamic(rows));
        list->push(Dynamic(sec));
    }
    song.set("notes", Dynamic(list));
    return song;
}

// Resident-set figures of this process in MB ("VmHWM" is the peak).
double statusMb(const char* key) {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind(key, 0) == 0) return std::atof(line.c_str() + std::string(key).size()) / 1024;
    return 0;
}
// The heap in use (this thread's, which makes every object of the game).
double heapMb() { return static_cast<double>(heap::inUse()) / (1024 * 1024); }

// The pictures of the engine's graphic cache (pixels held in the process,
// released ones apart) and the decoded sounds of the sound cache.
void dumpCaches(const char* when) {
    if (!std::getenv("PLAY_BENCH_DUMP")) return;
    double held = 0, released = 0;
    for (const std::string& key : FlxG::bitmap->_cache->keys()) {
        Ref<FlxGraphic> g = FlxG::bitmap->_cache->get(key);
        if (!g || !g->bitmap || g->bitmap->isSolid()) continue;
        double mb = g->bitmap->width * static_cast<double>(g->bitmap->height) * 4 / (1024 * 1024);
        (g->bitmap->pixelsReleased() ? released : held) += mb;
        if (mb > 0.2)
            std::fprintf(stderr, "  [%s] picture %-50s %6.1f MB%s%s\n", when, key.c_str(), mb,
                         Paths::currentTrackedAssets->exists(key) ? ", tracked" : "",
                         g->bitmap->pixelsReleased() ? ", released" : "");
    }
    double sounds = 0;
    for (const std::string& key : Paths::currentTrackedSounds->keys()) {
        Ref<Sound> sound = Paths::currentTrackedSounds->get(key);
        double mb = sound && sound->buffer && sound->buffer->pcm()
                        ? sound->buffer->pcm()->samples.size() * 2.0 / (1024 * 1024)
                        : 0;
        sounds += mb;
        std::fprintf(stderr, "  [%s] sound %-52s %6.1f MB\n", when, key.c_str(), mb);
    }
    std::fprintf(stderr,
                 "[%s] pictures held %.1f MB, released %.1f MB; sounds %.1f MB; RSS %.1f MB (anonymous %.1f), heap "
                 "%.1f MB\n",
                 when, held, released, sounds, statusMb("VmRSS:"), statusMb("RssAnon:"), heapMb());
}

// The stand-in for a renderer with its own texture memory (see the top).
class DeviceStandIn : public render::Renderer {
public:
    void renderFrame(const render::FrameSize&, const std::vector<render::CameraView>& views) override {
        for (const render::CameraView& view : views)
            if (view.drawList)
                for (const render::Batch& b : view.drawList->batches) upload(b.texture.get());
        uploaded_.endFrame();
    }

private:
    struct Slot : openfl::BitmapData::TextureSlot {
        uint64_t version = 0;
        int w = 0, h = 0;
    };
    void upload(openfl::BitmapData* bmp) {
        if (!bmp || bmp->width <= 0 || bmp->height <= 0) return;
        auto* slot = dynamic_cast<Slot*>(bmp->texture.get());
        if (!slot) {
            auto made = std::make_shared<Slot>();
            slot = made.get();
            bmp->texture = std::move(made);
        }
        if (slot->version == bmp->version && slot->w == bmp->width && slot->h == bmp->height) return;
        if (!bmp->isSolid()) (void)bmp->data();  // read as an upload reads them
        slot->version = bmp->version;
        slot->w = bmp->width;
        slot->h = bmp->height;
        uploaded_.uploaded(*bmp);
    }
    render::UploadedPixels uploaded_;
};

double mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(static_cast<double>(v.size()) * p))];
}

struct SongRun {
    std::vector<double> times;  // update ms while the song runs
    std::vector<int> live;
    std::vector<double> frames;  // whole frames from the choice to a second after the switch back
    int wipeEndFrame = -1;       // the frame whose update ends the leaving wipe (the switch is then due)
    int buildStartFrame = -1;    // the frame that makes the play state
    int buildFrame = -1;         // the frame that finishes its build
    int firstPlayFrame = -1;     // the first frame that updates it
    int firstNoteFrame = -1;     // the first frame that reaches the first note's time
    int switchFrame = -1;        // the frame that leaves the play state
    int sprites = 0;             // notes and pieces built
    double buildHeapMb = 0;      // the heap the build frame added
    double rssAfterMb = 0;       // a second after the switch back
    double heapAfterMb = 0;      // the same, the heap in use
};

void stepFrames(int n) {
    for (int i = 0; i < n; ++i) FlxG::game->step(1 / kRate);
}

// From the freeplay screen: chooses `song`, plays it on bot play to its end,
// and a second on the screen it goes back to, timing every frame.
SongRun playThrough(const Dynamic& song) {
    SongRun r;
    PlayState::SONG = song;
    double heap0 = 0;
    Ref<TimedPlay> play;
    auto t0 = std::chrono::steady_clock::now();
    play = make<TimedPlay>();
    LoadingState::loadAndSwitchState(Ref<FlxState>(play));
    int after = -1;
    double firstNote = 1e300;
    for (int f = 0; f < kRate * 90 && after < static_cast<int>(kRate); ++f) {
        if (r.buildStartFrame < 0) heap0 = heapMb();
        if (f > 0) t0 = std::chrono::steady_clock::now();
        FlxG::game->step(1 / kRate);
        r.frames.push_back(msSince(t0));
        if (r.buildFrame < 0) {
            if (FlxG::game->_state.get() != play.get()) {  // the screen still fades out
                if (r.wipeEndFrame < 0 && FlxG::game->_requestedState.get() == play.get()) r.wipeEndFrame = f;
                continue;
            }
            if (r.buildStartFrame < 0) r.buildStartFrame = f;
            if (play->building()) continue;
            r.buildFrame = f;
            r.buildHeapMb = heapMb() - heap0;
            r.sprites = play->lanes.unspawnNotes->length();
            dumpCaches("built");
            firstNote = play->lanes.unspawnNotes->empty() ? 0 : play->lanes.unspawnNotes->items.front()->strumTime;
        }
        if (r.firstPlayFrame < 0 && play && play->updates > 0) r.firstPlayFrame = f;
        if (after >= 0) {
            ++after;
        } else if (FlxG::game->_state.get() != play.get()) {
            after = 0;
            r.switchFrame = f;
            r.times = std::move(play->times);
            r.live = std::move(play->live);
            play = nullptr;  // the bench holds nothing of the song once it is left
        } else if (r.firstNoteFrame < 0 && !play->flow.startingSong && Conductor::songPosition >= firstNote) {
            r.firstNoteFrame = f;
        }
    }
    dumpCaches("after");
    r.rssAfterMb = statusMb("VmRSS:");
    r.heapAfterMb = heapMb();
    return r;
}

void setUpBotPlay() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setTraceSink([](const std::string&) {});
    Mixer::get().useSteppedClock();
    ClientPrefs::resetToDefaults();
    ClientPrefs::gameplaySettings->set("botplay", true);
    PlayerSettings::init();
    SongPreload::holdSwitches(true);  // as the program's loop does
}

void tearDown() {
    if (FlxG::game && FlxG::game->_state) FlxG::game->_state->destroy();
    FlxG::game = nullptr;
    FlxG::state = nullptr;
    PlayState::instance = nullptr;
}

// One size in a fresh process: this program again with PLAY_BENCH_NOTES set.
// Prints "fig <name> <value>" lines.
int childRun(int count) {
    setUpBotPlay();
    FlxG::game = make<FlxGame>(
        1280, 720, [] { return Ref<FlxState>(make<FreeplayState>()); }, 1, static_cast<int>(kRate),
        static_cast<int>(kRate));
    FlxG::game->drawAlways = true;
    static DeviceStandIn standIn;
    static std::unique_ptr<platform::Window> window;
    std::string renderer = std::getenv("PLAY_BENCH_RENDERER") ? std::getenv("PLAY_BENCH_RENDERER") : "";
    if (renderer == "gl") {
        window = platform::Window::open(1280, 720, true);
        if (!window) {
            std::fprintf(stderr, "no GL window here\n");
            return 1;
        }
        FlxG::game->attach(*window);
    } else if (renderer != "none") {
        FlxG::game->renderer = &standIn;
    }
    stepFrames(static_cast<int>(kRate));
    dumpCaches("first");
    double rssFirst = statusMb("VmRSS:"), heapFirst = heapMb();
    SongRun cold = playThrough(benchChart(100));  // fills the caches the screens share
    SongRun empty = playThrough(benchChart(0));
    double rssBefore = statusMb("VmRSS:");
    SongRun r = playThrough(benchChart(count));
    double peak = statusMb("VmHWM:");

    std::vector<double> live(r.live.begin(), r.live.end());
    double liveMedian = percentile(live, 0.5), median = percentile(r.times, 0.5);
    double base = percentile(empty.times, 0.5);
    double liveMean = mean(live), baseMean = mean(empty.times), updateMean = mean(r.times);
    int over1 = 0, over2 = 0, worstFrame = 0;
    for (size_t i = 0; i < r.frames.size(); ++i) {
        over1 += r.frames[i] > kBudget;
        over2 += r.frames[i] > 2 * kBudget;
        if (r.frames[i] > r.frames[worstFrame]) worstFrame = static_cast<int>(i);
    }
    double toFirstNote = 0;
    for (int i = 0; i <= r.firstNoteFrame && i < static_cast<int>(r.frames.size()); ++i)
        toFirstNote = std::max(toFirstNote, r.frames[i]);
    // The song's own frames: after the first note, before the switch.
    double songWorst = 0;
    int songOver = 0, songWorstFrame = -1;
    for (int i = r.firstNoteFrame + 1; r.firstNoteFrame >= 0 && i < r.switchFrame; ++i) {
        songOver += r.frames[i] > kBudget;
        if (r.frames[i] > songWorst) {
            songWorst = r.frames[i];
            songWorstFrame = i;
        }
    }
    auto fig = [](const char* name, double v) { std::printf("fig %s %.6f\n", name, v); };
    fig("median", median);
    fig("p99", percentile(r.times, 0.99));
    fig("songFrames", static_cast<double>(r.times.size()));
    fig("liveMedian", liveMedian);
    fig("liveMean", liveMean);
    fig("perNote", liveMean > 0 ? (updateMean - baseMean) * 1000 / liveMean : 0);
    fig("perNoteMedian", liveMedian > 0 ? (median - base) * 1000 / liveMedian : 0);
    fig("sprites", r.sprites);
    fig("buildFrame", r.buildFrame);
    auto buildMs = [](const SongRun& run) {
        double ms = 0;
        for (int i = run.buildStartFrame; run.buildStartFrame >= 0 && i <= run.buildFrame; ++i) ms += run.frames[i];
        return ms;
    };
    fig("buildStartFrame", r.buildStartFrame);
    fig("buildMs", buildMs(r));
    fig("coldBuildMs", buildMs(cold));
    // From the end of the frame that ends the wipe to the end of the first
    // frame that updates and draws the play state.
    auto wipeToPlay = [](const SongRun& run) {
        double ms = 0;
        for (int i = run.wipeEndFrame + 1; run.wipeEndFrame >= 0 && i <= run.firstPlayFrame; ++i) ms += run.frames[i];
        return ms;
    };
    fig("wipeToPlayMs", wipeToPlay(r));
    fig("coldWipeToPlayMs", wipeToPlay(cold));
    double coldFirst = 0;
    for (int i = 0; i <= cold.firstNoteFrame && i < static_cast<int>(cold.frames.size()); ++i)
        coldFirst = std::max(coldFirst, cold.frames[i]);
    fig("coldToFirstNoteMs", coldFirst);
    fig("heapKb", r.sprites ? (r.buildHeapMb - empty.buildHeapMb) * 1024 / r.sprites : 0);
    fig("frames", static_cast<double>(r.frames.size()));
    fig("worstMs", r.frames.empty() ? 0 : r.frames[worstFrame]);
    fig("frameMedian", percentile(r.frames, 0.5));
    fig("worstFrame", worstFrame);
    fig("switchFrame", r.switchFrame);
    fig("switchMs", r.switchFrame >= 0 ? r.frames[r.switchFrame] : 0);
    fig("over1", over1);
    fig("over2", over2);
    fig("firstNoteFrame", r.firstNoteFrame);
    fig("toFirstNoteMs", toFirstNote);
    fig("songWorstMs", songWorst);
    fig("songWorstFrame", songWorstFrame);
    fig("songOver", songOver);
    fig("rssFirst", rssFirst);
    fig("rssBefore", rssBefore);
    fig("rssAfter", r.rssAfterMb);
    fig("peakMb", peak);
    fig("heapFirst", heapFirst);
    fig("heapAfter", r.heapAfterMb);
    tearDown();
    return 0;
}

using Figures = std::map<std::string, double>;

bool runChild(int count, Figures& f) {
    std::string cmd = "PLAY_BENCH_NOTES=" + std::to_string(count) + " /proc/" + std::to_string(getpid()) + "/exe";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return false;
    char line[512], name[64];
    double v = 0;
    while (std::fgets(line, sizeof line, p))
        if (std::sscanf(line, "fig %63s %lf", name, &v) == 2) f[name] = v;
    return pclose(p) == 0 && f.count("peakMb");
}

void printRun(int count, Figures& r, double perNote1000, double perNoteMedian1000) {
    std::printf("%d notes (%.0f with pieces), %.0f song frames at %g per second:\n", count, r["sprites"],
                r["songFrames"], kRate);
    double goal = count == 5000 ? 0.05 : count == 20000 ? 0.25 : 0;
    std::printf("  update median %.4f ms, p99 %.4f ms; p99 / frame budget (%.3f ms) = %.3f", r["median"], r["p99"],
                kBudget, r["p99"] / kBudget);
    if (goal > 0) std::printf("; goal %.2f, so %.2f of the goal", goal, r["p99"] / kBudget / goal);
    std::printf("\n  per live note (mean update over %.0f live on average, above the song without notes): %.3f us",
                r["liveMean"], r["perNote"]);
    if (count != 1000 && perNote1000 > 0)
        std::printf("; %.2f times the cost at 1,000 (goal under 1.25, so %.2f of the goal)", r["perNote"] / perNote1000,
                    r["perNote"] / perNote1000 / 1.25);
    std::printf("\n  the same from the median frame (%.0f live): %.3f us", r["liveMedian"], r["perNoteMedian"]);
    if (count != 1000 && perNoteMedian1000 > 0)
        std::printf("; %.2f times the cost at 1,000", r["perNoteMedian"] / perNoteMedian1000);
    double perChartNote = r["buildMs"] * 1000 / count;
    std::printf("\n  build (frames %.0f to %.0f after the choice): %.1f ms, %.2f us per note, %.2f us per chart note",
                r["buildStartFrame"], r["buildFrame"], r["buildMs"],
                r["sprites"] > 0 ? r["buildMs"] * 1000 / r["sprites"] : 0, perChartNote);
    if (count != 1000) std::printf(" (goal under 10, so %.2f of the goal)", perChartNote / 10);
    std::printf("; the process's first song (100 notes, cold caches): %.1f ms\n", r["coldBuildMs"]);
    std::printf("  heap per note %.2f KB (goal under 4, so %.2f of the goal)\n", r["heapKb"], r["heapKb"] / 4);
    std::printf(
        "  %.0f frames from the choice to a second after the switch back (at frame %.0f, %.3f ms): worst "
        "%.3f ms at frame %.0f = %.2f budgets; %.0f over one budget, %.0f over two; median "
        "%.4f ms\n",
        r["frames"], r["switchFrame"], r["switchMs"], r["worstMs"], r["worstFrame"], r["worstMs"] / kBudget, r["over1"],
        r["over2"], r["frameMedian"]);
    std::printf(
        "  choice to first note (frame %.0f): worst frame %.3f ms = %.2f of two budgets (goal under 1); the "
        "process's first song: %.3f ms = %.2f of two budgets\n",
        r["firstNoteFrame"], r["toFirstNoteMs"], r["toFirstNoteMs"] / (2 * kBudget), r["coldToFirstNoteMs"],
        r["coldToFirstNoteMs"] / (2 * kBudget));
    std::printf(
        "  wipe's end to the first play frame: %.1f ms = %.2f of 150 ms (goal under 1); the process's first "
        "song: %.1f ms = %.2f of 150 ms\n",
        r["wipeToPlayMs"], r["wipeToPlayMs"] / 150, r["coldWipeToPlayMs"], r["coldWipeToPlayMs"] / 150);
    std::printf("  first note to the switch: worst frame %.3f ms at frame %.0f = %.2f budgets; %.0f over one budget\n",
                r["songWorstMs"], r["songWorstFrame"], r["songWorstMs"] / kBudget, r["songOver"]);
    std::printf(
        "  RSS on freeplay before the first song %.1f MB, before this song %.1f MB, a second after leaving "
        "it %.1f MB: %+.1f MB over the first (goal at most +20); peak %.1f MB",
        r["rssFirst"], r["rssBefore"], r["rssAfter"], r["rssAfter"] - r["rssFirst"], r["peakMb"]);
    if (count == 20000) std::printf(" (goal under 150, so %.2f of the goal)", r["peakMb"] / 150);
    std::printf("\n  heap in use before the first song %.1f MB, after leaving this one %.1f MB\n", r["heapFirst"],
                r["heapAfter"]);
}

struct Spread {
    double min = 0, median = 0, max = 0;
};
Spread spread(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
}
// A goal of 0: a figure shown for reference, held against no goal.
void printSpread(const char* what, const std::vector<double>& v, double goal) {
    Spread s = spread(v);
    std::printf("  %-52s min %8.3f  median %8.3f  max %8.3f", what, s.min, s.median, s.max);
    if (goal > 0) std::printf("  goal %g: max / goal = %.2f", goal, s.max / goal);
    std::printf("\n");
}

void BM_PlayStateBotPlay(benchmark::State& state) {
    const char* env = std::getenv("PLAY_BENCH_RUNS");
    int runs = std::max(1, env ? std::atoi(env) : 1);
    const int sizes[] = {1000, 5000, 20000};
    for (auto _ : state) {
        std::map<int, std::vector<Figures>> all;
        const char* renderer = std::getenv("PLAY_BENCH_RENDERER");
        std::printf("renderer: %s\n", renderer && std::string(renderer) == "none" ? "none (pictures keep their pixels)"
                                      : renderer && std::string(renderer) == "gl"
                                          ? "GL, offscreen window"
                                          : "stand-in with its own texture memory");
        for (int run = 0; run < runs; ++run) {
            std::printf("run %d of %d\n", run + 1, runs);
            for (int count : sizes) {
                Figures f;
                if (!runChild(count, f)) {
                    state.SkipWithError("the run of one size failed");
                    return;
                }
                printRun(count, f, count == 1000 ? 0 : all[1000].back()["perNote"],
                         count == 1000 ? 0 : all[1000].back()["perNoteMedian"]);
                all[count].push_back(f);
            }
        }
        std::printf("over %d run(s), each in fresh processes:\n", runs);
        for (int count : sizes) {
            std::vector<double> p99, ratio, ratioMedian, worst, heap, peak, rss, build, first, cold, song, wipe,
                coldWipe, coldFirst;
            int runsOver = 0, ratioOver = 0, songOver = 0;
            double frames1 = 0, frames2 = 0;
            for (size_t i = 0; i < all[count].size(); ++i) {
                Figures& f = all[count][i];
                p99.push_back(f["p99"] / kBudget);
                ratio.push_back(f["perNote"] / all[1000][i]["perNote"]);
                ratioMedian.push_back(f["perNoteMedian"] / all[1000][i]["perNoteMedian"]);
                worst.push_back(f["worstMs"] / kBudget);
                heap.push_back(f["heapKb"]);
                peak.push_back(f["peakMb"]);
                rss.push_back(f["rssAfter"] - f["rssFirst"]);
                build.push_back(f["buildMs"] * 1000 / count);
                first.push_back(f["toFirstNoteMs"] / (2 * kBudget));
                song.push_back(f["songWorstMs"] / kBudget);
                songOver += f["songOver"] > 0;
                cold.push_back(f["coldBuildMs"] / kBudget);
                wipe.push_back(f["wipeToPlayMs"] / 150);
                coldWipe.push_back(f["coldWipeToPlayMs"] / 150);
                coldFirst.push_back(f["coldToFirstNoteMs"] / (2 * kBudget));
                runsOver += f["over1"] > 0;
                ratioOver += ratio.back() >= 1.25;
                frames1 += f["over1"];
                frames2 += f["over2"];
            }
            std::printf(" %d notes:\n", count);
            if (count == 5000) printSpread("update p99 / budget", p99, 0.05);
            if (count == 20000) printSpread("update p99 / budget", p99, 0.25);
            if (count != 1000) {
                printSpread("cost per live note / the same run's at 1,000", ratio, 1.25);
                std::printf("  runs at or over 1.25: %d of %d (goal 0)\n", ratioOver, runs);
                printSpread("the same from the median frames", ratioMedian, 0);
            }
            printSpread("worst frame / budget", worst, 0);
            std::printf(
                "  runs with a frame over the budget: %d of %d; frames over one budget %.0f, over two "
                "%.0f in all\n",
                runsOver, runs, frames1, frames2);
            printSpread("worst frame, choice to first note / two budgets", first, 1);
            printSpread("worst frame, first note to the switch / budget", song, 1);
            std::printf("  runs with a frame over the budget from the first note to the switch: %d of %d\n", songOver,
                        runs);
            printSpread("first song's build frame, cold caches / budget", cold, 0);
            printSpread("first song, choice to first note / two budgets", coldFirst, 1);
            printSpread("wipe's end to the first play frame / 150 ms", wipe, 1);
            printSpread("the same, first song / 150 ms", coldWipe, 1);
            printSpread("heap per note (KB)", heap, 4);
            if (count != 1000) printSpread("build per chart note (us)", build, 10);
            printSpread("RSS after the song - before the first (MB)", rss, 20);
            if (count == 20000) printSpread("peak memory (MB)", peak, 150);
            std::string k = std::to_string(count);
            state.counters["p99_ratio_" + k] = spread(p99).max;
            state.counters["worst_frame_ms_" + k] = spread(worst).max * kBudget;
            state.counters["peak_mb_" + k] = spread(peak).max;
            if (count != 1000) state.counters["live_note_cost_ratio_max_" + k] = spread(ratio).max;
        }
    }
}

// Plays a chart on bot play at kRate to its end; the update times once the song runs.
std::vector<double> playToEnd(const Dynamic& song) {
    PlayState::SONG = song;
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    Ref<TimedPlay> play;
    FlxG::game = make<FlxGame>(
        1280, 720,
        [&play] {
            play = make<TimedPlay>();
            return Ref<FlxState>(play);
        },
        1, 240, 240);
    int frames = 0;
    while ((!play || !play->flow.endingSong) && frames < 240 * 200) {
        FlxG::game->step(1 / kRate);
        ++frames;
    }
    std::vector<double> times = play ? play->times : std::vector<double>{};
    tearDown();
    return times;
}

void BM_PlayStateStages(benchmark::State& state) {
    setUpBotPlay();
    // Each built-in stage with a song of the content set; "blammed" and "milf"
    // carry the glow and the limousine kill in their events, "stress" the
    // tank soldiers.
    const std::pair<const char*, const char*> stages[] = {{"stage", "dad-battle"},   {"spooky", "spookeez"},
                                                          {"philly", "blammed"},     {"limo", "milf"},
                                                          {"mall", "cocoa"},         {"mallEvil", "winter-horrorland"},
                                                          {"school", "roses"},       {"schoolEvil", "thorns"},
                                                          {"tank", "stress"},        {"stageGrumb", "whos-the-best"},
                                                          {"stageWho", "videogames"}};
    for (auto _ : state) {
        double worst = 0;
        const char* busiest = "";
        for (const auto& [stage, song] : stages) {
            std::vector<double> times = playToEnd(Song::loadFromJson(song, song));
            double median = percentile(times, 0.5), p99 = percentile(times, 0.99);
            std::printf("stage %-10s (%s): %zu frames, update median %.4f ms, p99 %.4f ms; p99 / budget = %.3f\n",
                        stage, song, times.size(), median, p99, p99 / kBudget);
            if (p99 > worst) {
                worst = p99;
                busiest = stage;
            }
        }
        std::printf(
            "busiest stage %s: p99 %.4f ms; p99 / frame budget (%.3f ms) = %.3f; goal 0.1, so %.2f of the goal\n",
            busiest, worst, kBudget, worst / kBudget, worst / kBudget / 0.1);
        state.counters["busiest_p99_ms"] = worst;
        state.counters["busiest_p99_ratio"] = worst / kBudget;
    }
}

}  // namespace

BENCHMARK(BM_PlayStateBotPlay)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayStateStages)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (const char* n = std::getenv("PLAY_BENCH_NOTES")) return childRun(std::atoi(n));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
