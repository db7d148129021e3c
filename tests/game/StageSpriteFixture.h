/*
 * Gives sprite tests a known starting state and pictures whose sizes and colours can be worked
 * out. SetUp saves the global front end and preferences, then sets fixed ones along with the song
 * clock; TearDown puts the saved ones back. A test calls sparrow() or packer() before making the
 * sprite that reads the atlas. Both take their frame names from names() and their picture from
 * png(), which keeps entry i of the text file on cell i of the picture.
 */
#pragma once
// A scratch content folder with small generated Sparrow and packer atlases,
// for the character and stage sprite tests. Atlases go under "mods/images/"
// (read from disk); the frame of index i is a 4 x 4 cell filled with colour i.
#include "ContentDir.h"
#include "ClientPrefs.h"
#include "Conductor.h"
#include "PlayState.h"
#include "SessionReset.h"
#include "flixel/FlxG.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/system/frontEnds/BitmapFrontEnd.h"
#include "openfl/display/BitmapData.h"
#include "render/PngWriter.h"

#include <string>
#include <vector>

class StageSpriteFixture : public ContentDir {
protected:
    void SetUp() override {
        ContentDir::SetUp();
        savedBitmap = FlxG::bitmap;
        FlxG::bitmap = make<BitmapFrontEnd>();
        savedAa = ClientPrefs::globalAntialiasing;
        savedFlashing = ClientPrefs::flashing;
        ClientPrefs::globalAntialiasing = true;
        ClientPrefs::flashing = true;
        Conductor::changeBPM(120);
        Conductor::songPosition = 0;
        gametest::resetPlaySession();
    }
    void TearDown() override {
        FlxG::bitmap = savedBitmap;
        ClientPrefs::globalAntialiasing = savedAa;
        ClientPrefs::flashing = savedFlashing;
        Conductor::songPosition = 0;
        gametest::resetPlaySession();
        ContentDir::TearDown();
    }
    // "name" frames: {prefix, count} gives prefix0000 ... prefix<count-1>.
    struct Run {
        std::string prefix;
        int count;
    };
    // Numbers restart with each run while cells run on: {"idle", 3}, {"other", 2} puts idle0000 to
    // idle0002 in cells 0 to 2 and other0000 in cell 3.
    static std::vector<std::string> names(const std::vector<Run>& runs) {
        std::vector<std::string> out;
        for (const auto& r : runs)
            for (int i = 0; i < r.count; ++i) {
                char num[16];
                snprintf(num, sizeof num, "%04d", i);
                out.push_back(r.prefix + num);
            }
        return out;
    }
    void png(const std::string& path, int w, int h, int cells) {
        openfl::BitmapData bmp(w, h, true, 0);
        // Cell i gets the opaque value i + 1, so cell 0 is 0xFF000001 and differs from plain
        // black. With cells at 0 the picture stays fully transparent.
        for (int i = 0; i < cells; ++i) bmp.fillRect(i * cellW, 0, cellW, cellH, 0xFF000000u | (i + 1));
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // A failed assertion returns from png() alone; the failure is recorded, but the calling
        // test runs on.
        ASSERT_TRUE(render::writePng(bmp, path));
    }
    // A Sparrow atlas mods/images/<key>.png + .xml.
    void sparrow(const std::string& key, const std::vector<Run>& runs) {
        auto n = names(runs);
        std::string xml = "<?xml version=\"1.0\"?>\n<TextureAtlas imagePath=\"x.png\">\n";
        // All cells lie in one row, so frame 3 starts at x = 30, y = 0.
        for (size_t i = 0; i < n.size(); ++i)
            xml += "<SubTexture name=\"" + n[i] + "\" x=\"" + std::to_string(i * cellW) + "\" y=\"0\" width=\"" +
                   std::to_string(cellW) + "\" height=\"" + std::to_string(cellH) + "\"/>\n";
        xml += "</TextureAtlas>\n";
        write("mods/images/" + key + ".xml", xml);
        png("mods/images/" + key + ".png", static_cast<int>(n.size()) * cellW, cellH, static_cast<int>(n.size()));
    }
    // A packer atlas mods/images/<key>.png + .txt.
    void packer(const std::string& key, const std::vector<Run>& runs) {
        auto n = names(runs);
        std::string txt;
        // Each line reads name = x y width height, for example "idle0002 = 20 0 10 20".
        for (size_t i = 0; i < n.size(); ++i)
            txt += n[i] + " = " + std::to_string(i * cellW) + " 0 " + std::to_string(cellW) + " " +
                   std::to_string(cellH) + "\n";
        write("mods/images/" + key + ".txt", txt);
        png("mods/images/" + key + ".png", static_cast<int>(n.size()) * cellW, cellH, static_cast<int>(n.size()));
    }

    static constexpr int cellW = 10, cellH = 20;
    Ref<BitmapFrontEnd> savedBitmap;
    bool savedAa = true, savedFlashing = true;
};
