#pragma once
// Scripts from a test mod folder: each test runs in its own game root (a
// folder under the build tree holding a fresh "mods/" beside links to the
// project's "assets/" and the build's "manifest/"), so the scripts a test writes are seen
// by no other test process. The play state fixture runs on top.
#include "../PlayStateFixture.h"

#include "CustomSubstate.h"
#include "DebugLuaText.h"
#include "JivvinLua.h"
#include "ModchartSprite.h"
#include "ModchartText.h"
#include "play/ScriptHub.h"

#include "flixel/addons/display/FlxRuntimeShader.h"
#include "flixel/util/FlxSave.h"

#include <lua.hpp>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// A FIFO that notices a reader: while it lives, a thread opens the write end
// whenever someone has the FIFO open for reading (and closes it again, so
// that reader gets an empty file instead of waiting for ever).
class WatchedFifo {
public:
    explicit WatchedFifo(const std::string& path) : path_(path) {
        auto folder = std::filesystem::path(path).parent_path();
        if (!folder.empty()) std::filesystem::create_directories(folder);
        made_ = ::mkfifo(path.c_str(), 0644) == 0;
        watcher_ = std::thread([this] {
            while (!stop_) {
                int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    read_ = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~WatchedFifo() {
        stop_ = true;
        watcher_.join();
    }
    WatchedFifo(const WatchedFifo&) = delete;
    WatchedFifo& operator=(const WatchedFifo&) = delete;
    bool made() const { return made_; }
    // Whether anything opened it for reading.
    bool wasRead() const { return read_; }

private:
    std::string path_;
    bool made_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<bool> read_{false};
    std::thread watcher_;
};

class LuaTest : public PlayStateTest {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        root = std::string(JIVVIN_BINARY_DIR) + "/lua-root/" + std::to_string(::getpid());
        fs::remove_all(root);
        fs::create_directories(root + "/mods");
        fs::create_directory_symlink(std::string(JIVVIN_SOURCE_DIR) + "/assets", root + "/assets");
        fs::create_directory_symlink(std::string(JIVVIN_BINARY_DIR) + "/manifest", root + "/manifest");
        previousDir = fs::current_path();
        fs::current_path(root);
        PlayStateTest::SetUp();
        resetScriptStatics();
    }
    void TearDown() override {
        PlayStateTest::TearDown();
        JivvinLua::closeRetired();
        resetScriptStatics();
        std::filesystem::current_path(previousDir);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    static void resetScriptStatics() {
        JivvinLua::Function_Stop = 1;
        JivvinLua::Function_Continue = 0;
        JivvinLua::Function_StopLua = 2;
        JivvinLua::hscript = nullptr;
        CustomSubstate::name = "unnamed";
        CustomSubstate::instance = nullptr;
        Paths::currentModDirectory = "";
        PlayState::storyDifficulty = 1;
        PlayState::storyWeek = 0;
        CoolUtil::difficulties = newArray<std::string>();
    }

    // Writes a file under the game root.
    static void write(const std::string& path, const std::string& text) {
        auto folder = std::filesystem::path(path).parent_path();
        if (!folder.empty()) std::filesystem::create_directories(folder);
        std::ofstream(path, std::ios::binary) << text;
    }
    // Writes a script and starts a host for it, appended to the play state's
    // scripts when one runs.
    Ref<JivvinLua> script(const std::string& path, const std::string& code) {
        write(path, code);
        auto host = make<JivvinLua>(path);
        if (PlayState::instance) PlayState::instance->hub().luaArray->push(host);
        return host;
    }
    // A play state of the tutorial, built and ready.
    Ref<PlayState> game() { return start(chart("tutorial")); }
    // A play state of a song with no scripts of its own, for tests that count the running scripts.
    Ref<PlayState> bareGame() { return start(chart("test")); }

    // Trace lines holding the text.
    int tracesWith(const std::string& text) const {
        int n = 0;
        for (const auto& l : traces) n += l.find(text) != std::string::npos;
        return n;
    }
    // Lines of the on-screen script log, newest first.
    std::vector<std::string> debugLines() const {
        std::vector<std::string> out;
        if (PlayState::instance && PlayState::instance->hub().luaDebugGroup)
            for (const auto& l : PlayState::instance->hub().luaDebugGroup->members->items)
                if (auto* line = dynamic_cast<DebugLuaText*>(l.get())) out.push_back(line->text);
        return out;
    }

    std::string root;
    std::filesystem::path previousDir;
};
