// The headless environment of every test, set before main: ctest's per-test
// ENVIRONMENT property only carries its first entry here (gtest_discover_tests
// splits the list), and direct runs of the executable get the same setup.
// Values already in the environment win.
//
// ctest runs every test case as its own process, many at once: each process
// gets its own save folder (removed at exit) so saves never collide.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {
struct SaveFolder {
    std::string path;
    ~SaveFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};
SaveFolder saveFolder;

const bool environmentSet = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    if (!std::getenv("JIVVIN_SAVE_DIR")) {
        saveFolder.path = JIVVIN_BINARY_DIR "/test-saves/" + std::to_string(::getpid());
        std::error_code ec;
        std::filesystem::remove_all(saveFolder.path, ec);  // left by a crashed run with the same id
        setenv("JIVVIN_SAVE_DIR", saveFolder.path.c_str(), 1);
    }
    return true;
}();
}  // namespace
