// The headless environment of every test, set before main: ctest's per-test
// ENVIRONMENT property only carries its first entry here (gtest_discover_tests
// splits the list), and direct runs of the executable get the same setup.
// Values already in the environment win.
#include <cstdlib>

namespace {
const bool environmentSet = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    setenv("JIVVIN_SAVE_DIR", JIVVIN_BINARY_DIR "/test-saves", 0);
    return true;
}();
}  // namespace
