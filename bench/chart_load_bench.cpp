// Loading a 50,000-note chart through Song.loadFromJson (file read, trim,
// parse, stage step, legacy conversion) and building its tempo map, against
// parsing the same file's JSON alone. Prints the time per note and the ratio.
#include "Conductor.h"
#include "Song.h"
#include "core/Trace.h"
#include "haxe/Json.h"
#include "sys/io/File.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
// Divides by kNotesPerSection without remainder: 50000 / 16 = 3125 sections. The division in
// makeChart truncates, so a count that is not a multiple of 16 would give a smaller chart.
constexpr int kNotes = 50000;
constexpr int kNotesPerSection = 16;
// Relative, so main must change into its scratch folder before anything writes or reads it.
const char* kPath = "assets/data/bench-song/bench-song-hard.json";

std::string makeChart() {
    std::string s =
        "{\"song\": {\"song\": \"Bench Song\", \"bpm\": 150, \"speed\": 2.4, \"needsVoices\": true,"
        " \"player1\": \"bf\", \"player2\": \"dad\", \"gfVersion\": \"gf\", \"stage\": \"stage\","
        " \"events\": [[1000, [[\"Hey!\", \"BF\", \"0.6\"]]]], \"notes\": [";
    int sections = kNotes / kNotesPerSection;
    for (int sec = 0; sec < sections; ++sec) {
        if (sec) s += ',';
        // Every 64th section carries a tempo change, with the bpm cycling through 150, 160 and
        // 170: section 63 gives 150, section 127 gives 160, section 191 gives 170 and section 255
        // is back at 150.
        s += "{\"sectionBeats\": 4, \"mustHitSection\": " + std::string(sec % 2 ? "true" : "false") +
             ", \"gfSection\": false, \"typeOfSection\": 0, \"changeBPM\": " + (sec % 64 == 63 ? "true" : "false") +
             ", \"bpm\": " + std::to_string(150 + (sec / 64) % 3 * 10) + ", \"sectionNotes\": [";
        for (int n = 0; n < kNotesPerSection; ++n) {
            if (n) s += ',';
            // Sections start 1600 ms apart whatever their bpm says, with notes every 100 ms:
            // section 2, note 3 falls at 3200 + 300 + 0.125 = 3500.125.
            double t = sec * 1600.0 + n * 100.0 + 0.125;
            // Notes 0, 5, 10 and 15 of a section are held for 350.5; notes 0, 7 and 14 get a
            // fourth element, so rows of both lengths occur.
            s += "[" + std::to_string(t) + "," + std::to_string((n * 3 + sec) % 8) + "," +
                 (n % 5 == 0 ? "350.5" : "0") + (n % 7 == 0 ? ",\"Hurt Note\"" : "") + "]";
        }
        s += "]}";
    }
    s += "]}}\n";
    return s;
}

// Returns the median of the timed calls, not the smallest: with 15 rounds, the eighth shortest.
// Needs at least one round, since the middle element is read unconditionally.
template <class F>
double bestSeconds(F f, int rounds) {
    std::vector<double> t;
    for (int i = 0; i < rounds; ++i) {
        auto a = std::chrono::steady_clock::now();
        f();
        t.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}
}  // namespace

int main() {
    // A writable array, because mkdtemp replaces the X's in place.
    char tmpl[] = "/tmp/jivvin-bench-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    auto old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    std::filesystem::create_directories("assets/data/bench-song");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // first load.
    std::ofstream(kPath) << makeChart();
    setTraceSink([](const std::string&) {});

    auto parseOnly = [] {
        // The tree is local to the lambda, so its release is timed here just as it is in load.
        Dynamic d = Json::parse(File::getContent(kPath), kPath);
        benchmark::DoNotOptimize(d);
    };
    auto load = [] {
        Dynamic song = Song::loadFromJson("Bench Song-Hard", "Bench Song");
        Conductor::mapBPMChanges(song);
        benchmark::DoNotOptimize(song);
    };
    load();  // warm up, and check the chart
    Dynamic song = Song::loadFromJson("Bench Song-Hard", "Bench Song");
    int notes = 0;
    // Counted from the loaded chart rather than taken from kNotes, so the per-note figures divide
    // by what the loader really returned.
    for (int i = 0; i < song.get("notes").length(); ++i) notes += song.get("notes").at(i).get("sectionNotes").length();

    const int rounds = 15;
    double tParse = bestSeconds(parseOnly, rounds);
    double tLoad = bestSeconds(load, rounds);
    std::printf("chart: %d notes, %zu bytes, %d tempo marks\n", notes,
                static_cast<size_t>(std::filesystem::file_size(kPath)), Conductor::bpmChangeMap->length());
    std::printf("JSON parse alone:        %8.2f ms  (%.1f ns/note)\n", tParse * 1e3, tParse * 1e9 / notes);
    std::printf("Song.loadFromJson + map: %8.2f ms  (%.1f ns/note)\n", tLoad * 1e3, tLoad * 1e9 / notes);
    std::printf("ratio load / parse:      %8.3f  (target < 1.5)\n", tLoad / tParse);

    // Leaves the scratch folder before deleting it.
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
    return tLoad / tParse < 1.5 ? 0 : 1;
}
