// The listed atlases read through the engine's own Sparrow and packer readers.
#include "flixel/graphics/frames/FlxAtlasFrames.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Starts with one empty piece, so "a|b" gives two pieces, and an empty string gives a single empty
// piece, not an empty list.
std::vector<std::string> splitBar(const std::string& s) {
    std::vector<std::string> out(1);
    for (char c : s) {
        if (c == '|') out.emplace_back();
        else out.back() += c;
    }
    return out;
}

}  // namespace

TEST(ContentAtlasReader, SparrowAtlasesGiveEveryFrameAndPrefix) {
    // The paths are relative, so the test has to run from the directory that holds both tests and
    // assets.
    std::ifstream in("tests/data/content/assets.txt");
    std::string ln;
    int atlases = 0;
    while (std::getline(in, ln)) {
        if (ln.rfind("atlas ", 0) != 0) continue;
        std::string rest = ln.substr(6);
        // Only the first space separates the key from the prefixes, so a prefix may contain spaces
        // but a key may not.
        size_t sp = rest.find(' ');
        std::string key = rest.substr(0, sp);
        SCOPED_TRACE(key);
        std::string base = "assets/images/" + key;
        Ref<FlxAtlasFrames> frames = FlxAtlasFrames::fromSparrow(base + ".png", base + ".xml");
        ASSERT_TRUE(frames);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((base + ".xml").c_str()));
        int subTextures = 0;
        // The XML is parsed a second time here, independently of the reader, to supply the names
        // and the count it must match.
        for (auto st : doc.child("TextureAtlas").children("SubTexture")) {
            ++subTextures;
            auto f = frames->getByName(st.attribute("name").as_string());
            ASSERT_TRUE(f) << st.attribute("name").as_string();
        }
        EXPECT_EQ(frames->numFrames(), subTextures);
        for (const std::string& prefix : splitBar(rest.substr(sp + 1)))
            EXPECT_GT(frames->framesWithPrefix(prefix)->length(), 0) << prefix;
        ++atlases;
    }
    // If the list could not be opened, the loop would never run. This lower bound keeps the test
    // from passing without having checked anything.
    EXPECT_GT(atlases, 40);
}

TEST(ContentAtlasReader, PackerSheetGivesItsTreeFrames) {
    Ref<FlxAtlasFrames> frames = FlxAtlasFrames::fromSpriteSheetPacker("assets/images/weeb/weebTrees.png",
                                                                       "assets/images/weeb/weebTrees.txt");
    ASSERT_TRUE(frames);
    EXPECT_EQ(frames->numFrames(), 19);
}
