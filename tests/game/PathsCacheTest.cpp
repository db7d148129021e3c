#include "ContentDir.h"
#include "Paths.h"
#include "flixel/FlxG.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/system/frontEnds/BitmapFrontEnd.h"
#include "openfl/display/BitmapData.h"
#include "openfl/utils/AssetManifest.h"
#include "openfl/utils/Assets.h"

namespace {

class PathsCacheTest : public ContentDir {
protected:
    void SetUp() override {
        ContentDir::SetUp();
        savedBitmap = FlxG::bitmap;
        FlxG::bitmap = make<BitmapFrontEnd>();
        Paths::currentTrackedAssets = newMap<std::string, Ref<FlxGraphic>>();
        Paths::localTrackedAssets = newArray<std::string>();
        savedExclusions = Paths::dumpExclusions->copy();
    }
    void TearDown() override {
        FlxG::bitmap = savedBitmap;
        Paths::currentTrackedAssets = newMap<std::string, Ref<FlxGraphic>>();
        Paths::localTrackedAssets = newArray<std::string>();
        Paths::dumpExclusions = savedExclusions;
        openfl::Assets::setRoot("./");
        ContentDir::TearDown();
    }
    // Writes the manifests of the scratch folder and points the packed assets at it.
    void pack() {
        ASSERT_TRUE(openfl::AssetManifest::writeAll("."));
        openfl::Assets::setRoot("./");
    }
    void image(const std::string& to) { copyFromProject("assets/images/bad.png", to); }
    int count(const std::string& path) const {
        int n = 0;
        for (const auto& p : Paths::localTrackedAssets->items) n += p == path;
        return n;
    }
    Ref<BitmapFrontEnd> savedBitmap;
    Array<std::string> savedExclusions;
};

TEST_F(PathsCacheTest, ImagesAreCachedOncePerPath) {
    image("assets/images/base.png");
    image("assets/images/both.png");
    image("mods/images/both.png");
    pack();
    auto a = Paths::image("base");
    ASSERT_TRUE(a);
    EXPECT_EQ(Paths::returnGraphic("base").get(), a.get());
    EXPECT_EQ(count("assets/images/base.png"), 2);
    EXPECT_TRUE(a->persist);
    EXPECT_EQ(FlxG::bitmap->get("assets/images/base.png").get(), a.get());

    auto modded = Paths::image("both");
    ASSERT_TRUE(modded);
    EXPECT_EQ(modded->key, "mods/images/both.png");
    EXPECT_TRUE(Paths::currentTrackedAssets->exists("mods/images/both.png"));
    EXPECT_FALSE(Paths::currentTrackedAssets->exists("assets/images/both.png"));

    traces.clear();
    EXPECT_FALSE(Paths::image("nothere"));
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_TRUE(traced("oh no its returning null NOOOO"));
    EXPECT_EQ(Paths::currentTrackedAssets->size(), 2);
}

TEST_F(PathsCacheTest, ReleaseOperations) {
    for (const char* n : {"keep", "drop", "excluded"}) image(std::string("assets/images/") + n + ".png");
    pack();
    auto keep = Paths::image("keep");
    auto drop = Paths::image("drop");
    auto excluded = Paths::image("excluded");
    Paths::excludeAsset("assets/images/excluded.png");
    Paths::excludeAsset("assets/images/excluded.png");
    EXPECT_EQ(Paths::dumpExclusions->length(), savedExclusions->length() + 1);
    auto untracked = FlxG::bitmap->create(4, 4, 0xFFFF0000, false, "made");

    // A new screen: forget what was used, then load only "keep".
    Paths::clearStoredMemory();
    EXPECT_TRUE(untracked->destroyed);  // in the engine cache but not tracked
    EXPECT_FALSE(FlxG::bitmap->checkCache("made"));
    EXPECT_FALSE(drop->destroyed);  // tracked graphics stay until unused
    EXPECT_EQ(Paths::localTrackedAssets->length(), 0);
    Paths::image("keep");
    Paths::clearUnusedMemory();
    EXPECT_FALSE(keep->destroyed);
    EXPECT_FALSE(excluded->destroyed);
    EXPECT_TRUE(drop->destroyed);
    EXPECT_EQ(drop->bitmap.get(), nullptr);  // released, but the object a sprite holds stays readable
    EXPECT_FALSE(Paths::currentTrackedAssets->exists("assets/images/drop.png"));
    EXPECT_FALSE(FlxG::bitmap->checkCache("assets/images/drop.png"));
    // Loading it again decodes a fresh graphic.
    auto again = Paths::image("drop");
    ASSERT_TRUE(again);
    EXPECT_NE(again.get(), drop.get());

    // clearStoredMemory then at once clearUnusedMemory: only exclusions survive.
    Paths::clearStoredMemory();
    Paths::clearUnusedMemory();
    EXPECT_TRUE(keep->destroyed);
    EXPECT_TRUE(again->destroyed);
    EXPECT_FALSE(excluded->destroyed);
    EXPECT_EQ(Paths::currentTrackedAssets->size(), 1);
}

TEST_F(PathsCacheTest, AtlasesPairAnImageWithItsDescription) {
    copyFromProject("assets/images/HURTnoteSplashes.png", "assets/images/splash.png");
    copyFromProject("assets/images/HURTnoteSplashes.xml", "assets/images/splash.xml");
    copyFromProject("assets/images/HURTnoteSplashes.png", "assets/week9/images/libonly.png");
    copyFromProject("assets/images/HURTnoteSplashes.xml", "assets/week9/images/libonly.xml");
    write("assets/stages/nine.json", R"({"directory": "week9"})");
    write("mods/images/splash.xml",
          R"(<TextureAtlas><SubTexture name="only0000" x="0" y="0" width="8" height="8"/></TextureAtlas>)");
    write("assets/images/grid.txt", "a = 0 0 4 4\nb = 4 0 4 4\n");
    image("assets/images/grid.png");
    pack();

    auto base = Paths::getSparrowAtlas("splash", nullptr);
    ASSERT_TRUE(base);
    EXPECT_EQ(base->frames->length(), 1);  // the mod description with the base image
    EXPECT_EQ(base->parent->key, "assets/images/splash.png");

    traces.clear();
    auto lib = Paths::getSparrowAtlas("libonly", "week9");
    ASSERT_TRUE(lib);
    EXPECT_EQ(lib->frames->length(), 32);
    EXPECT_EQ(lib->parent->key, "week9:assets/week9/images/libonly.png");
    int misses = 0;
    for (const auto& l : traces) misses += l.find("oh no its returning null NOOOO") != std::string::npos;
    EXPECT_EQ(misses, 1);

    auto packer = Paths::getPackerAtlas("grid");
    ASSERT_TRUE(packer);
    EXPECT_EQ(packer->frames->length(), 2);
}

}  // namespace
