#pragma once
// Shared set-up for the play-field sprites: settings at their defaults, no
// chart, no play state, a plain stage, the song clock at 100 BPM, parsed skins
// forgotten, and trace lines captured. Everything is restored afterwards.
#include "ClientPrefs.h"
#include "Conductor.h"
#include "NoteSkins.h"
#include "PlayState.h"
#include "SessionReset.h"
#include "core/Trace.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <unistd.h>
#include <string>
#include <vector>

class PlayFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClientPrefs::resetToDefaults();
        gametest::resetPlaySession();
        Conductor::stepCrochet = 150;
        Conductor::songPosition = 0;
        NoteSkins::clear();
        prevSink = setTraceSink([this](const std::string& l) { traces.push_back(l); });
        prevLoader = FlxAtlasFrames::textLoader;
        FlxAtlasFrames::textLoader = [this](const std::string& path) {
            ++descriptionReads[path];
            return prevLoader(path);
        };
    }
    void TearDown() override {
        if (!scratch.empty()) {
            std::filesystem::current_path(projectRoot);
            std::filesystem::remove_all(scratch);
        }
        FlxAtlasFrames::textLoader = prevLoader;
        setTraceSink(prevSink);
        ClientPrefs::resetToDefaults();
        gametest::resetPlaySession();
        Conductor::stepCrochet = 150;
        Conductor::songPosition = 0;
        Conductor::safeZoneOffset = (10.0 / 60) * 1000;
        NoteSkins::clear();
    }
    // A chart record with the given skin fields (absent when null).
    static void setChart(const Dynamic& arrowSkin, const Dynamic& splashSkin = Dynamic()) {
        auto song = newAnon();
        if (!arrowSkin.isNull()) song->set("arrowSkin", arrowSkin);
        if (!splashSkin.isNull()) song->set("splashSkin", splashSkin);
        PlayState::SONG = Dynamic(song);
    }
    // Moves into an empty scratch folder (mods are looked up under its "mods/").
    void enterScratch() {
        projectRoot = std::filesystem::current_path();
        char tmpl[] = "/tmp/jivvin-notes-XXXXXX";
        scratch = mkdtemp(tmpl);
        std::filesystem::current_path(scratch);
    }
    // Copies a file of the project into the scratch folder.
    void copyFromProject(const std::string& from, const std::string& to) {
        std::filesystem::path p(to);
        if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
        std::filesystem::copy_file(projectRoot / from, to, std::filesystem::copy_options::overwrite_existing);
    }
    bool traced(const std::string& part) const {
        for (const auto& l : traces)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    int readsOf(const std::string& part) const {
        int n = 0;
        for (const auto& [path, count] : descriptionReads)
            if (path.find(part) != std::string::npos) n += count;
        return n;
    }

    std::vector<std::string> traces;
    std::filesystem::path projectRoot;
    std::string scratch;
    std::map<std::string, int> descriptionReads;
    TraceSink prevSink;
    decltype(FlxAtlasFrames::textLoader) prevLoader;
};
