// The start script and the README, as a new user meets them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeScript(const fs::path& p, const std::string& body) {
    std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(p, fs::perms::owner_all, fs::perm_options::add);
}

}  // namespace

// run-game.sh builds what the game needs (the program and its asset
// manifests), not the tests and benchmarks, then starts the game.
TEST(RunGameScript, BuildsOnlyTheGameThenStartsIt) {
    fs::path tmp = fs::temp_directory_path() / ("jivvin-rungame-" + std::to_string(::getpid()));
    fs::remove_all(tmp);
    fs::create_directories(tmp / "bin");
    fs::create_directories(tmp / "build");
    fs::path log = tmp / "log";
    // Stand-ins: every package reads as installed, cmake and the game only log.
    writeScript(tmp / "bin" / "dpkg-query", "printf 'install ok installed'");
    writeScript(tmp / "bin" / "cmake", "echo \"cmake $*\" >> '" + log.string() + "'");
    writeScript(tmp / "build" / "jivvin", "echo \"started $*\" >> '" + log.string() + "'");
    std::string cmd = "cd / && PATH='" + (tmp / "bin").string() + "':\"$PATH\" BUILD_DIR='" + (tmp / "build").string() +
                      "' bash '" JIVVIN_SOURCE_DIR "/scripts/run-game.sh' --windowed > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    std::vector<std::string> lines;
    std::istringstream in(readText(log));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    fs::remove_all(tmp);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "started --windowed");
    std::set<std::string> targets;
    bool built = false;
    for (const std::string& l : lines) {
        if (l.find(" --build ") == std::string::npos) continue;
        built = true;
        std::istringstream words(l);
        bool inTargets = false;
        for (std::string w; words >> w;) {
            if (w.rfind("--", 0) == 0) inTargets = w == "--target";
            else if (inTargets) targets.insert(w);
        }
        EXPECT_NE(l.find("--target"), std::string::npos) << l;
    }
    EXPECT_TRUE(built);
    EXPECT_EQ(targets, (std::set<std::string>{"jivvin", "manifests"}));
}

// The README's layout names only folders the checkout has, and it says how
// to make a mod folder and where the saves go.
TEST(Readme, LayoutMatchesTheCheckoutAndModsAndSavesAreExplained) {
    std::string text = readText(JIVVIN_SOURCE_DIR "/README.md");
    ASSERT_FALSE(text.empty());
    size_t start = text.find("## Layout");
    ASSERT_NE(start, std::string::npos);
    size_t end = text.find("\n## ", start + 1);
    std::string layout = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::regex folder("`([A-Za-z0-9_.-]+)/`");
    int named = 0;
    for (auto it = std::sregex_iterator(layout.begin(), layout.end(), folder); it != std::sregex_iterator(); ++it) {
        std::string name = (*it)[1];
        ++named;
        EXPECT_TRUE(fs::is_directory(fs::path(JIVVIN_SOURCE_DIR) / name)) << name << "/ is not in the checkout";
    }
    EXPECT_GE(named, 5);
    EXPECT_NE(text.find("JIVVIN_SAVE_DIR"), std::string::npos);
    EXPECT_NE(text.find("mkdir -p mods/"), std::string::npos) << "how a mod folder is made";
    EXPECT_NE(text.find("modsList.txt"), std::string::npos);
}
