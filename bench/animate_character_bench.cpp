// Building the frames of an Animate atlas character: 200 timeline frames in
// four labels, each frame two layers deep (a looping nested body symbol of
// three pieces, a rotated arm, a tinted head movie clip). Prints the time per
// frame made and checks that the spritemap picture is decoded once: a second
// build takes the cached picture.
#include "Paths.h"
#include "animateatlas/AtlasFrameMaker.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/graphics/FlxGraphic.h"
#include "openfl/display/BitmapData.h"
#include "render/PngWriter.h"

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

// Tied to the four labels in writeAtlas, which picks one by f / 50: more than 200 frames would
// index past the end of that array.
constexpr int kFrames = 200;
// Relative to the working directory, so main must enter its temporary directory before calling
// writeAtlas.
const char* kDir = "mods/images/bench/char";

// Writes a 4 x 4 matrix with the 2D part in its first two rows and the translation in the fourth
// (m30, m31).
std::string matrix(double a, double b, double c, double d, double tx, double ty) {
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "{\"m00\":%g,\"m01\":%g,\"m02\":0,\"m03\":0,\"m10\":%g,\"m11\":%g,\"m12\":0,\"m13\":0,"
                  "\"m20\":0,\"m21\":0,\"m22\":1,\"m23\":0,\"m30\":%g,\"m31\":%g,\"m32\":0,\"m33\":1}",
                  a, b, c, d, tx, ty);
    return buf;
}
// The name must be one of the sprite numbers "0" to "63" that spritemap.json lists.
std::string piece(const std::string& name, int x, int y) {
    return "{\"ATLAS_SPRITE_instance\":{\"name\":\"" + name + "\",\"Position\":{\"x\":" + std::to_string(x) +
           ",\"y\":" + std::to_string(y) + "}}}";
}
// The extra text goes in right after the matrix, so it has to begin with its own comma.
std::string inst(const std::string& name, const std::string& type, int first, const std::string& m,
                 const std::string& extra = "") {
    return "{\"SYMBOL_Instance\":{\"SYMBOL_name\":\"" + name + "\",\"symbolType\":\"" + type +
           "\",\"firstFrame\":" + std::to_string(first) + ",\"loop\":\"loop\",\"Matrix3D\":" + m + extra + "}}";
}

void writeAtlas() {
    std::filesystem::create_directories(kDir);
    // 8 x 8 pieces of 64 x 64, each a gradient of its own colour.
    openfl::BitmapData map(512, 512, true, 0);
    // Filled one pixel row at a time, with green rising by 4 a row up to 252. Piece 10 sits in
    // column 2, row 1, so it starts at (128, 64). Blue falls to 66 at piece 63 and never goes
    // below zero, which would spill into the other channels.
    for (int i = 0; i < 64; ++i)
        for (int y = 0; y < 64; ++y)
            map.fillRect((i % 8) * 64, (i / 8) * 64 + y, 64, 1,
                         0xFF000000u | static_cast<uint32_t>((i * 37) % 256) << 16 | static_cast<uint32_t>(y * 4) << 8 |
                             static_cast<uint32_t>(255 - i * 3));
    render::writePng(map, std::string(kDir) + "/spritemap.png");
    std::string sprites = "{\"ATLAS\":{\"SPRITES\":[";
    // Every fifth sprite is marked rotated, so the build handles both kinds; as the pieces are
    // square, the flag needs no change to width and height.
    for (int i = 0; i < 64; ++i)
        sprites += std::string(i ? "," : "") + "{\"SPRITE\":{\"name\":\"" + std::to_string(i) +
                   "\",\"x\":" + std::to_string((i % 8) * 64) + ",\"y\":" + std::to_string((i / 8) * 64) +
                   ",\"w\":64,\"h\":64,\"rotated\":" + (i % 5 == 0 ? "true" : "false") + "}}";
    sprites += "]}}";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // atlas is built.
    std::ofstream(std::string(kDir) + "/spritemap.json") << sprites;

    // Body: 8 frames, each three pieces that change every frame.
    std::string body = "{\"SYMBOL_name\":\"Body\",\"TIMELINE\":{\"LAYERS\":[{\"Layer_name\":\"b\",\"Frames\":[";
    // Frame f uses pieces 3f to 3f + 2, so the last frame takes 21, 22 and 23. The head uses 40 to
    // 43 and shares none of them.
    for (int f = 0; f < 8; ++f)
        body += std::string(f ? "," : "") + "{\"index\":" + std::to_string(f) + ",\"duration\":1,\"elements\":[" +
                piece(std::to_string(f * 3), 0, 0) + "," + piece(std::to_string(f * 3 + 1), 40, 30) + "," +
                piece(std::to_string(f * 3 + 2), 10, 80) + "]}";
    body += "]}]}}";
    std::string head = "{\"SYMBOL_name\":\"Head\",\"TIMELINE\":{\"LAYERS\":[{\"Layer_name\":\"h\",\"Frames\":[";
    for (int f = 0; f < 4; ++f)
        head += std::string(f ? "," : "") + "{\"index\":" + std::to_string(f) + ",\"duration\":1,\"elements\":[" +
                piece(std::to_string(40 + f), 0, 0) + "]}";
    head += "]}]}}";
    const char* labels[] = {"idle", "singLEFT", "singDOWN", "singUP"};
    std::string top = "{\"Layer_name\":\"head\",\"Frames\":[", mid = "{\"Layer_name\":\"arm\",\"Frames\":[",
                bottom = "{\"Layer_name\":\"body\",\"Frames\":[";
    for (int f = 0; f < kFrames; ++f) {
        std::string sep = f ? "," : "";
        // Only the head layer carries labels, one at each 50th frame: frame 100 gets labels[2],
        // "singDOWN".
        std::string label = f % 50 == 0 ? ",\"name\":\"" + std::string(labels[f / 50]) + "\"" : "";
        double t = f * 0.05;
        top += sep + "{\"index\":" + std::to_string(f) + ",\"duration\":1" + label + ",\"elements\":[" +
               inst("Head", "movieclip", 0, matrix(1, 0, 0, 1, 30 + f % 7, -40),
                    ",\"color\":{\"RedMultiplier\":0.8,\"redOffset\":20,\"alphaMultiplier\":0.9}") +
               "]}";
        // The arm is the Body symbol again, turned 0.05 radians further each frame and started at
        // frame f % 8, so frame 10 starts it at 2.
        mid += sep + "{\"index\":" + std::to_string(f) + ",\"duration\":1,\"elements\":[" +
               inst("Body", "graphic", f % 8, matrix(std::cos(t), std::sin(t), -std::sin(t), std::cos(t), 90, 20)) +
               "]}";
        bottom += sep + "{\"index\":" + std::to_string(f) + ",\"duration\":1,\"elements\":[" +
                  inst("Body", "graphic", 0, matrix(1, 0, 0, 1, 0, 0)) + "]}";
    }
    std::string animation = "{\"ANIMATION\":{\"SYMBOL_name\":\"Character\",\"TIMELINE\":{\"LAYERS\":[" + top + "]}," +
                            mid + "]}," + bottom + "]}]}},\"SYMBOL_DICTIONARY\":{\"Symbols\":[" + body + "," + head +
                            "]},\"metadata\":{\"framerate\":24}}";
    std::ofstream(std::string(kDir) + "/Animation.json") << animation;
}

}  // namespace

int main() {
    // An array, not a pointer to a literal, because mkdtemp writes the chosen name over the X's.
    char tmpl[] = "/tmp/jivvin-bench-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    auto old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    writeAtlas();
    // Drops trace messages, so that writing them neither adds to the timings nor mixes with the
    // report.
    setTraceSink([](const std::string&) {});

    // This untimed build takes on the cost of the first picture load, so the rounds below measure
    // only the making of frames. It also proves that all 200 frames come out before anything is
    // timed.
    Ref<FlxFramesCollection> first = AtlasFrameMaker::construct("bench/char");
    if (!first || first->numFrames() != kFrames) {
        std::printf("atlas build failed (%d frames)\n", first ? first->numFrames() : -1);
        return 1;
    }
    const int rounds = 5;
    std::vector<double> times;
    Ref<FlxFramesCollection> last;
    for (int i = 0; i < rounds; ++i) {
        auto a = std::chrono::steady_clock::now();
        last = AtlasFrameMaker::construct("bench/char");
        benchmark::DoNotOptimize(last);
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count());
    }
    std::sort(times.begin(), times.end());
    // With five sorted rounds this is index 2, the median, so a single slow round does not decide
    // the figure.
    double t = times[times.size() / 2];
    // Compares the identity of the two graphics, not their pixels: a second decode would give
    // another object. The first collection is still held here, so its graphic can be compared with
    // the last one's.
    bool oneDecode = last && last->parent.get() == first->parent.get();
    std::printf("animate character: %d frames, frame %dx%d\n", last->numFrames(),
                static_cast<int>(last->getByIndex(0)->frame->width),
                static_cast<int>(last->getByIndex(0)->frame->height));
    // Seconds become milliseconds: a build of 0.04 s prints as 40.00 ms and 0.200 ms per frame.
    std::printf("build:            %8.2f ms  (%.3f ms per frame made)\n", t * 1e3, t * 1e3 / kFrames);
    std::printf("spritemap decoded once across builds: %s\n", oneDecode ? "yes" : "no");

    // Leaves the temporary directory before deleting it, so the process is not left in a directory
    // that no longer exists.
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
    // The exit status reports the shared picture only; a slow build does not fail the run.
    return oneDecode ? 0 : 1;
}
