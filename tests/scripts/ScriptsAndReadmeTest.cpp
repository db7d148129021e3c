// The start script and the README, as a new user meets them.
#include "ClientPrefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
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

// A start with nothing to build prints only the game's own lines: not the build's
// steps that run on every start (ninja's source re-check and the manifest tool's
// command line, which names the clone's absolute path). A build that has work shows
// its progress, and a failed one its errors and no game.
TEST(RunGameScript, AStartWithNothingToBuildPrintsOnlyTheGame) {
    fs::path tmp = fs::temp_directory_path() / ("jivvin-quiet-" + std::to_string(::getpid()));
    fs::remove_all(tmp);
    fs::create_directories(tmp / "bin");
    fs::create_directories(tmp / "build");
    fs::path out = tmp / "out";
    writeScript(tmp / "bin" / "dpkg-query", "printf 'install ok installed'");
    writeScript(tmp / "build" / "jivvin", "echo 'the game speaks'");
    auto run = [&](const std::string& buildOutput, int buildStatus) {
        // The stand-in cmake prints what ninja prints for the build step only.
        writeScript(tmp / "bin" / "cmake", "case \"$*\" in *--build*) printf '%s' '" + buildOutput + "'; exit " +
                                               std::to_string(buildStatus) + ";; esac");
        std::string cmd = "cd / && PATH='" + (tmp / "bin").string() + "':\"$PATH\" BUILD_DIR='" +
                          (tmp / "build").string() + "' bash '" JIVVIN_SOURCE_DIR "/scripts/run-game.sh' > '" +
                          out.string() + "' 2>&1";
        int status = std::system(cmd.c_str());
        return std::make_pair(status, readText(out));
    };
    const std::string chatter =
        "[0/2] Re-checking globbed directories...\n"
        "[1/1] cd /home/me/clone/build && /home/me/clone/build/make_manifests "
        "/home/me/clone /home/me/clone/build/manifest\n";
    auto [quiet, quietOut] = run(chatter, 0);
    EXPECT_EQ(quiet, 0);
    EXPECT_EQ(quietOut, "the game speaks\n");
    auto [noWork, noWorkOut] = run("ninja: no work to do.\n", 0);
    EXPECT_EQ(noWorkOut, "the game speaks\n");

    auto [built, builtOut] = run("[1/3] Building CXX object source/Main.cpp.o\n" + chatter, 0);
    EXPECT_EQ(built, 0);
    EXPECT_EQ(builtOut, "[1/3] Building CXX object source/Main.cpp.o\nthe game speaks\n");
    auto [failed, failedOut] = run("[1/3] Building CXX object source/Main.cpp.o\nMain.cpp:1: error: oops\n", 1);
    EXPECT_NE(failed, 0);
    EXPECT_NE(failedOut.find("error: oops"), std::string::npos);
    EXPECT_EQ(failedOut.find("the game speaks"), std::string::npos);
    fs::remove_all(tmp);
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

// The game never shows its keys, so the README names the default key of every action
// a player needs, and tells how to see the bundled test mod: made current in
// modsList.txt and played through the main menu's first entry (freeplay takes the
// mod folder from the song's week).
TEST(Readme, NamesTheDefaultKeysAndWhereTheTestModIsSeen) {
    std::string text = readText(JIVVIN_SOURCE_DIR "/README.md");
    size_t start = text.find("## Keys");
    ASSERT_NE(start, std::string::npos);
    size_t end = text.find("\n## ", start + 1);
    std::string keys = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    ClientPrefs::loadDefaultKeys();
    const std::map<int, std::string> names = {
        {65, "A"},          {83, "S"},          {87, "W"},          {68, "D"},     {37, "arrow keys"},
        {38, "arrow keys"}, {39, "arrow keys"}, {40, "arrow keys"}, {32, "Space"}, {13, "Enter"},
        {8, "Backspace"},   {27, "Escape"},     {82, "R"},          {48, "0"},     {107, "+"},
        {187, "+"},         {109, "-"},         {189, "-"},         {55, "7"},     {56, "8"}};
    for (const char* action :
         {"note_left", "note_down", "note_up", "note_right", "ui_left", "ui_down", "ui_up", "ui_right", "accept",
          "back", "pause", "reset", "volume_mute", "volume_up", "volume_down", "debug_1", "debug_2"}) {
        Array<int> bound = ClientPrefs::keyBinds->get(action);
        ASSERT_TRUE(bound) << action;
        for (int code : bound->items) {
            if (code < 0) continue;
            auto name = names.find(code);
            ASSERT_NE(name, names.end()) << action << " " << code;
            std::regex word("(^|[^A-Za-z0-9])" + std::regex_replace(name->second, std::regex(R"([+\-])"), R"(\$&)") +
                            "([^A-Za-z0-9]|$)");
            EXPECT_TRUE(std::regex_search(keys, word)) << action << ": " << name->second;
        }
    }
    size_t mod = text.find("jivvin-test-mod/`");
    ASSERT_NE(mod, std::string::npos);
    std::string paragraph = text.substr(mod, text.find("\n- ", mod) - mod);
    EXPECT_NE(paragraph.find("jivvin-test-mod|1"), std::string::npos) << paragraph;
    EXPECT_NE(paragraph.find("first entry"), std::string::npos) << paragraph;
    EXPECT_NE(paragraph.find("Freeplay"), std::string::npos) << paragraph;
}
