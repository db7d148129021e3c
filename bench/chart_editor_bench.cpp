// The chart editor on a generated chart of 10,000 notes (80 a section, every
// eighth typed, a quarter of them held, an event on every beat) with the
// waveform of both tracks on. Times one section change: the grid rebuilt for
// the new beat counts (sections alternate 4 and 3 beats), the notes, sustains,
// labels and event markers of the shown and next sections, the waveform and
// the section tab. Prints its median and its ratio to the 240 Hz frame budget
// (goal under 1), and, for information, the frame that follows (update, draw
// lists, uploads of the new pictures; the GPU's own work is not waited for).
// Run from the project root, from a Release build.
#include "ClientPrefs.h"
#include "Conductor.h"
#include "PlayState.h"
#include "PlayerSettings.h"
#include "Song.h"
#include "editors/ChartingState.h"

#include "audio/Mixer.h"
#include "core/Trace.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "flixel/util/FlxSave.h"
#include "platform/Window.h"
#include "render/GLRenderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kNotes = 10000;
constexpr int kPerSection = 80;
constexpr double kRate = 240;

double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
double percentile99(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * 99 / 100)];
}

// The "Test" song's tracks under a chart of kNotes notes.
Dynamic generatedChart() {
    std::ostringstream text, events;
    text << "{\"song\": {\"song\": \"Test\", \"bpm\": 150, \"speed\": 2, \"needsVoices\": true,"
            " \"player1\": \"bf\", \"player2\": \"dad\", \"gfVersion\": \"gf\", \"stage\": \"stage\", \"notes\": [";
    const char* types[] = {"Hurt Note", "Alt Animation", "GF Sing"};
    double start = 0;
    int sections = kNotes / kPerSection;
    bool firstEvent = true;
    for (int s = 0; s < sections; ++s) {
        int beats = s % 2 == 0 ? 4 : 3;
        double length = beats * 400.0;
        text << (s ? "," : "") << "{\"sectionBeats\": " << beats
             << ", \"mustHitSection\": " << (s % 3 == 0 ? "true" : "false")
             << ", \"bpm\": 150, \"changeBPM\": false, \"sectionNotes\": [";
        for (int n = 0; n < kPerSection; ++n) {
            text << (n ? "," : "") << "[" << start + length * n / kPerSection << "," << (n * 5 + s) % 8 << ","
                 << (n % 4 == 0 ? 300 : 0);
            if (n % 8 == 0) text << ",\"" << types[n % 3] << "\"";
            text << "]";
        }
        text << "]}";
        for (int b = 0; b < beats; ++b) {
            events << (firstEvent ? "" : ",") << "[" << start + b * 400.0
                   << ", [[\"Add Camera Zoom\", \"0.01\", \"\"]]]";
            firstEvent = false;
        }
        start += length;
    }
    text << "], \"events\": [" << events.str() << "]}}";
    return Song::parseJSONshit(text.str());
}

void BM_ChartSectionChange(benchmark::State& state) {
    auto window = platform::Window::open(1280, 720, true);
    TraceSink old = setTraceSink([](const std::string&) {});
    Mixer::get().useSteppedClock();
    ClientPrefs::resetToDefaults();
    PlayerSettings::init();
    FlxG::save->bind("chart-bench", "jivvin-bench");
    FlxG::save->data.set("chart_waveformInst", true);
    FlxG::save->data.set("chart_waveformVoices", true);

    PlayState::SONG = generatedChart();
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    Ref<ChartingState> editor;
    double built = now();
    FlxG::game = make<FlxGame>(
        1280, 720,
        [&editor] {
            editor = make<ChartingState>();
            return Ref<FlxState>(editor);
        },
        1, static_cast<int>(kRate), static_cast<int>(kRate));
    FlxG::game->step(1 / kRate);
    built = now() - built;
    FlxG::game->step(1 / kRate);

    int notes = 0;
    for (int i = 0; i < PlayState::SONG.get("notes").length(); ++i)
        notes += PlayState::SONG.get("notes").at(i).get("sectionNotes").length();
    // Sections the instrumental covers, so each change draws a waveform.
    const int covered = 9;
    std::vector<double> changes, frames;
    int next = 1;
    size_t drawn = 0;
    for (auto _ : state) {
        double t0 = now();
        editor->changeSection(next);
        double t1 = now();
        FlxG::game->step(1 / kRate);  // no renderer attached: update only
        for (auto& c : FlxG::cameras->list->items) c->drawList.clear();
        FlxG::state->draw();
        double frame = now() - t1;
        if (window) {
            int outW = 0, outH = 0;
            window->drawableSize(outW, outH);
            FlxCamera::renderCameras(window->renderer(), FlxG::cameras->list->items, outW, outH);
            frame += window->renderer().uploadSeconds();
            window->renderer().readPixels();  // the software rasterizer finishes here, untimed
        }
        changes.push_back(t1 - t0);
        frames.push_back(frame);
        drawn += static_cast<size_t>(editor->curRenderedNotes->get_length() + editor->nextRenderedNotes->get_length());
        next = (next + 1) % covered;
    }
    double change = median(changes);
    state.counters["ms_per_change_median"] = change * 1000;
    state.counters["ratio_to_240hz_frame"] = change * kRate;
    std::printf(
        "chart editor, %d notes: a section change with its grid, %zu drawn notes and the waveform of both "
        "tracks takes %.3f ms (median; 99th percentile %.3f ms): %.3f of one 240 Hz frame (goal under 1.0); "
        "the frame after it %.3f ms; opened in %.1f ms%s\n",
        notes, changes.empty() ? 0 : drawn / changes.size(), change * 1000, percentile99(changes) * 1000,
        change * kRate, median(frames) * 1000, built * 1000, window ? "" : " (no GL: uploads not counted)");
#ifndef NDEBUG
    std::printf("  (unoptimised build: measure from a Release build)\n");
#endif

    if (FlxG::game->_state) FlxG::game->_state->destroy();
    FlxG::game = nullptr;
    FlxG::state = nullptr;
    editor = nullptr;
    PlayState::SONG = nullptr;
    FlxG::save->erase();
    setTraceSink(old);
}
BENCHMARK(BM_ChartSectionChange)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
