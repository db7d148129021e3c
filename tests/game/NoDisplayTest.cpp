// With no display at all the game ends with a message instead of running
// unseen; only an explicit video driver setting runs it headless.
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

TEST(NoDisplay, OnlyAnAskedForHeadlessDriverIsAccepted) {
    struct Case {
        const char* driver;
        const char* asked;
        bool refused;
    };
    for (auto c : {Case{"offscreen", nullptr, true}, Case{"offscreen", "", true}, Case{"dummy", "x11", true},
                   Case{"offscreen", "offscreen", false}, Case{"dummy", "dummy", false},
                   Case{"offscreen", "wayland,offscreen", false}, Case{"x11", nullptr, false},
                   Case{"wayland", nullptr, false}, Case{nullptr, nullptr, false}}) {
        EXPECT_EQ(platform::Window::headlessWithoutAsking(c.driver, c.asked), c.refused)
            << (c.driver ? c.driver : "none") << " / " << (c.asked ? c.asked : "unset");
    }
}

TEST(NoDisplay, TheGameEndsWithAClearMessage) {
    std::string game = std::string(JIVVIN_BINARY_DIR) + "/jivvin";
    if (!std::filesystem::exists(game)) GTEST_SKIP() << "the game is not built";
    std::string saves = testing::TempDir() + "no-display-" + std::to_string(::getpid());
    // No X server, no Wayland, no driver chosen; a time limit in case it runs anyway.
    std::string cmd =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR=/nonexistent "
        "SDL_AUDIODRIVER=dummy JIVVIN_SAVE_DIR=" +
        saves + " timeout 60 " + game + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    std::string out;
    std::array<char, 4096> buf;
    while (size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    int status = ::pclose(p);
    std::filesystem::remove_all(saves);
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 255) << out;
    EXPECT_NE(out.find("Error: No display found (no X server or Wayland display). Set SDL_VIDEODRIVER=offscreen"),
              std::string::npos)
        << out;
}
