// Building a chart's 10,000 notes with their sustain pieces, as the play state
// does when a song starts: every third note holds for four steps, every
// seventh is a hurt note. Prints the time per note (median of 7 builds)
// against its goal, and fails when a skin's image or atlas was read more than
// once. Run from the project root.
#include "Conductor.h"
#include "Note.h"
#include "NoteSkins.h"
#include "PlayState.h"
#include "core/Trace.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {
constexpr int kNotes = 10000;
constexpr int kPiecesPerHold = 4;

struct Built {
    std::vector<Ref<Note>> notes;
    int heads = 0, pieces = 0;
};

Built buildChart() {
    Built b;
    b.notes.reserve(kNotes * 3);
    Note* prev = nullptr;
    for (int i = 0; i < kNotes; ++i) {
        double time = i * 75.0;
        int lane = (i * 3) % 4;
        auto head = make<Note>(time, lane, prev);
        head->mustPress = i % 2 == 0;
        if (i % 7 == 0) head->set_noteType("Hurt Note");
        b.notes.push_back(head);
        ++b.heads;
        prev = head.get();
        if (i % 3 == 0) {
            head->sustainLength = Conductor::stepCrochet * kPiecesPerHold;
            head->getField("tail");  // the list is made when first reached
            for (int p = 0; p < kPiecesPerHold; ++p) {
                auto piece = make<Note>(time + Conductor::stepCrochet * (p + 1), lane, prev, true);
                piece->mustPress = head->mustPress;
                piece->set_parent(head.get());
                head->tail->push(piece);
                b.notes.push_back(piece);
                ++b.pieces;
                prev = piece.get();
            }
        }
    }
    return b;
}
}  // namespace

int main() {
    setTraceSink([](const std::string&) {});
    std::map<std::string, int> reads;
    auto loader = FlxAtlasFrames::textLoader;
    FlxAtlasFrames::textLoader = [&](const std::string& path) {
        ++reads[path];
        return loader(path);
    };
    PlayState::instance = make<PlayState>();
    PlayState::instance->songSpeed = 2.4;

    Built warm = buildChart();  // first build decodes the skins
    int heads = warm.heads, pieces = warm.pieces;
    for (auto& n : warm.notes) n->destroy();
    warm = Built();

    std::vector<double> times;
    for (int round = 0; round < 7; ++round) {
        auto a = std::chrono::steady_clock::now();
        Built b = buildChart();
        benchmark::DoNotOptimize(b.notes.data());
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count());
        for (auto& n : b.notes) n->destroy();
    }
    std::sort(times.begin(), times.end());
    double t = times[times.size() / 2];
    std::printf("chart: %d notes, %d sustain pieces (%d sprites)\n", heads, pieces, heads + pieces);
    std::printf(
        "build:  %8.2f ms  (%.2f us per note with its pieces, %.2f us per sprite); goal under 10 us per "
        "note, so %.2f of the goal\n",
        t * 1e3, t * 1e6 / heads, t * 1e6 / (heads + pieces), t * 1e6 / heads / 10);
    bool once = true;
    for (const auto& [path, n] : reads) {
        std::printf("atlas %s read %d time(s)\n", path.c_str(), n);
        once = once && n == 1;
    }
    PlayState::instance = nullptr;
    NoteSkins::clear();
    return once && !reads.empty() ? 0 : 1;
}
