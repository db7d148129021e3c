/*
 * Gives a fuzz target its surroundings: a scratch working folder to put input files in and, where
 * wanted, a game to step. init() goes first, since relative paths given to write() resolve against
 * the working folder it sets. startGame() must precede stepPressingEnter(), which steps FlxG::game
 * unchecked.
 */
#include "FuzzSupport.h"

#include "ClientPrefs.h"
#include "Paths.h"
#include "PlayerSettings.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "core/Trace.h"
#include "openfl/utils/Assets.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace fuzz {

void init() {
    static bool done = false;
    if (done) return;
    done = true;
    fs::path scratch = fs::temp_directory_path() / ("jivvin-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch / "mods");
    fs::create_directories(scratch / "saves");
    // Relative "assets/" paths still resolve after the move to the scratch folder.
    fs::create_symlink(fs::path(JIVVIN_SOURCE_DIR) / "assets", scratch / "assets");
    fs::current_path(scratch);
    // Packed assets (and their manifests, in the build folder) are the project's.
    openfl::Assets::setRoot(JIVVIN_SOURCE_DIR);
    ::setenv("JIVVIN_SAVE_DIR", (scratch / "saves").c_str(), 1);
    setTraceSink([](const std::string&) {});
    ClientPrefs::resetToDefaults();
    // atexit takes a plain function, so the handler cannot capture the path. Being built before
    // the handler is registered, this static is destroyed only after it has run.
    static const std::string where = scratch.string();
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(where, ec);
    });
}

void startGame() {
    static bool done = false;
    if (done) return;
    done = true;
    PlayerSettings::init();
    FlxG::game = make<FlxGame>(1280, 720, [] { return make<FlxState>(); });
    FlxG::game->step(1.0 / 60);
}

void stepPressingEnter(int frames, int every, const std::function<bool()>& running) {
    for (int i = 0; i < frames && running(); ++i) {
        // With every = 3, frames 0, 3 and 6 press; zero or less never presses.
        bool press = every > 0 && i % every == 0;
        if (press) FlxG::keys->keyDown(FlxKey::ENTER, false);
        FlxG::game->step(1.0 / 60);
        if (press) FlxG::keys->keyUp(FlxKey::ENTER);
    }
}

void write(const std::string& path, std::string_view data) {
    fs::path p(path);
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(data.data(), static_cast<std::streamsize>(data.size()));
}

}  // namespace fuzz
