#pragma once
// A scratch working directory for tests that read "mods/", "assets/" and
// "modsList.txt": created empty, made current, removed afterwards. Also resets
// the Paths state and captures trace lines.
#include "Paths.h"
#include "core/Trace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

class ContentDir : public ::testing::Test {
protected:
    void SetUp() override {
        oldCwd = std::filesystem::current_path();
        char tmpl[] = "/tmp/jivvin-content-XXXXXX";
        root = mkdtemp(tmpl);
        std::filesystem::current_path(root);
        prevSink = setTraceSink([this](const std::string& l) { traces.push_back(l); });
        resetPaths();
    }
    void TearDown() override {
        resetPaths();
        setTraceSink(prevSink);
        std::filesystem::current_path(oldCwd);
        std::filesystem::remove_all(root);
    }
    static void resetPaths() {
        Paths::currentModDirectory = "";
        Paths::currentLevel = nullptr;
        Paths::globalMods = newArray<std::string>();
    }
    // Writes a file (parent folders created) relative to the scratch folder.
    void write(const std::string& path, const std::string& text) {
        std::filesystem::path p(path);
        if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // Copies a file of the project (relative to its root) into the scratch folder.
    void copyFromProject(const std::string& from, const std::string& to) {
        std::filesystem::path p(to);
        if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
        std::filesystem::copy_file(oldCwd / from, to, std::filesystem::copy_options::overwrite_existing);
    }
    void mkdir(const std::string& path) { std::filesystem::create_directories(path); }
    bool traced(const std::string& part) const {
        for (const auto& l : traces)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    std::filesystem::path oldCwd;
    std::string root;
    TraceSink prevSink;
    std::vector<std::string> traces;
};
