/*
 * Drives the lookup, caching and release of images, atlases and sounds in Paths against content
 * trees built in a scratch folder. Tests lay out files, load them by short name, and check shared
 * static state: the tracked maps, the list with one entry per use, the bitmap cache and the traced
 * lines. Graphics are released in two steps around that list: clearStoredMemory empties it, loads
 * refill it, and clearUnusedMemory drops graphics whose key is neither listed nor excluded. Sounds
 * go in the first step. The fixtures replace this static state before and after a test.
 */
#include "ContentDir.h"
#include "Paths.h"
#include "flixel/FlxG.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/system/frontEnds/BitmapFrontEnd.h"
#include "openfl/display/BitmapData.h"
#include "openfl/utils/AssetCache.h"
#include "openfl/utils/AssetManifest.h"
#include "openfl/utils/Assets.h"
#include <map>

namespace {

// Gives a test empty image caches and an empty use list on top of the scratch folder. The bitmap
// cache and the exclusions are put back afterwards; the two tracking containers are left empty,
// not restored.
class PathsCacheTest : public ContentDir {
protected:
    void SetUp() override {
        ContentDir::SetUp();
        savedBitmap = FlxG::bitmap;
        FlxG::bitmap = make<BitmapFrontEnd>();
        Paths::currentTrackedAssets = newMap<std::string, Ref<FlxGraphic>>();
        Paths::localTrackedAssets = newArray<SharedString>();
        // A copy, so that exclusions a test adds to the live list do not leak into the saved one.
        // ReleaseOperations also uses its length as the baseline.
        savedExclusions = Paths::dumpExclusions->copy();
    }
    void TearDown() override {
        FlxG::bitmap = savedBitmap;
        Paths::currentTrackedAssets = newMap<std::string, Ref<FlxGraphic>>();
        Paths::localTrackedAssets = newArray<SharedString>();
        Paths::dumpExclusions = savedExclusions;
        openfl::Assets::setRoot("./");
        ContentDir::TearDown();
    }
    // Writes the manifests of the scratch folder and points the packed assets at it.
    void pack() {
        // Called once the files under assets/ are in place. A test that loads only from mods/ can
        // do without it, as the damaged image test does.
        ASSERT_TRUE(openfl::AssetManifest::writeAll("."));
        openfl::Assets::setRoot("./");
    }
    // Puts the same project picture at any path, so images made this way have equal pixels. Tests
    // must tell them apart by key or by object, not by content.
    void image(const std::string& to) { copyFromProject("assets/images/bad.png", to); }
    // Number of uses recorded for a path. The comparison binds tighter than the +=, so a matching
    // entry adds 1 and any other adds 0.
    int count(const std::string& path) const {
        int n = 0;
        for (const auto& p : Paths::localTrackedAssets->items) n += p == path;
        return n;
    }
    Ref<BitmapFrontEnd> savedBitmap;
    Array<std::string> savedExclusions;
};

// A mod's file wins over the base file of the same name, and the caches are keyed by the path that
// was found, not by the short name asked for.
TEST_F(PathsCacheTest, ImagesAreCachedOncePerPath) {
    image("assets/images/base.png");
    image("assets/images/both.png");
    image("mods/images/both.png");
    pack();
    auto a = Paths::image("base");
    ASSERT_TRUE(a);
    EXPECT_EQ(Paths::returnGraphic("base").get(), a.get());
    // Two entries from two calls: image and returnGraphic both record a use, even when the graphic
    // comes from the cache.
    EXPECT_EQ(count("assets/images/base.png"), 2);
    // One entry per load, the repeats sharing one text.
    const auto& tracked = Paths::localTrackedAssets->items;
    ASSERT_EQ(tracked.size(), 2u);
    // Compares addresses, not characters: equal text in two separate buffers would fail here.
    EXPECT_EQ(tracked[0].c_str(), tracked[1].c_str());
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
    // Still base.png and the mod's both.png; the failed lookup must not leave a null entry behind.
    EXPECT_EQ(Paths::currentTrackedAssets->size(), 2);
}

// Follows graphics through two rounds of release. "keep" survives the first because it is loaded
// again between the two clears, "excluded" survives both without being used, and "drop" goes at
// once.
TEST_F(PathsCacheTest, ReleaseOperations) {
    for (const char* n : {"keep", "drop", "excluded"}) image(std::string("assets/images/") + n + ".png");
    pack();
    auto keep = Paths::image("keep");
    auto drop = Paths::image("drop");
    auto excluded = Paths::image("excluded");
    Paths::excludeAsset("assets/images/excluded.png");
    // The repeat is deliberate: excluding a path twice must add a single entry, which the length
    // check below pins.
    Paths::excludeAsset("assets/images/excluded.png");
    EXPECT_EQ(Paths::dumpExclusions->length(), savedExclusions->length() + 1);
    // Made directly in the engine cache, so Paths has no record of it. That is what lets
    // clearStoredMemory destroy it while "drop" stays.
    auto untracked = FlxG::bitmap->create(4, 4, 0xFFFF0000, false, "made");

    // A new screen: forget what was used, then load only "keep".
    Paths::clearStoredMemory();
    EXPECT_TRUE(untracked->destroyed);  // in the engine cache but not tracked
    EXPECT_FALSE(FlxG::bitmap->checkCache("made"));
    EXPECT_FALSE(drop->destroyed);  // tracked graphics stay until unused
    EXPECT_EQ(Paths::localTrackedAssets->length(), 0);
    // The result is not needed; the call puts the key back on the emptied use list, which is what
    // saves it from the next line.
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
    // The old object is still held by `drop`, so a new graphic cannot reuse its address and the
    // comparison is meaningful.
    EXPECT_NE(again.get(), drop.get());

    // clearStoredMemory then at once clearUnusedMemory: only exclusions survive.
    Paths::clearStoredMemory();
    // The use list is empty at this point, so "keep" and the reloaded "drop" both go, and the one
    // tracked graphic left is the excluded one.
    Paths::clearUnusedMemory();
    EXPECT_TRUE(keep->destroyed);
    EXPECT_TRUE(again->destroyed);
    EXPECT_FALSE(excluded->destroyed);
    EXPECT_EQ(Paths::currentTrackedAssets->size(), 1);
}

// Every key the screen used keeps its graphic, however its uses are
// interleaved with long runs of another key's (a chart's notes), and however
// the entries were added (scripts push plain strings by name).
TEST_F(PathsCacheTest, KeysUsedAmongManyUsesOfAnotherStay) {
    for (const char* n : {"notes", "first", "between", "last", "pushed", "unused"})
        image(std::string("assets/images/") + n + ".png");
    pack();
    std::map<std::string, Ref<FlxGraphic>> g;
    for (const char* n : {"notes", "first", "between", "last", "pushed", "unused"}) g[n] = Paths::image(n);
    // Forgets the uses recorded by the loop above; otherwise "unused" would still count as used
    // and survive.
    Paths::clearStoredMemory();
    Paths::image("first");
    // With the second run, the list ends up with 1 + 3000 + 1 + 3000 + 1 + 1 = 6004 entries for
    // five keys. The single ones sit before, between and after the runs, so skipping over repeats
    // must not lose them.
    for (int i = 0; i < 3000; ++i) Paths::image("notes");
    Paths::image("between");
    for (int i = 0; i < 3000; ++i) Paths::image("notes");
    Paths::image("last");
    // The text is built afresh, so it does not share the buffer of the key Paths recorded earlier.
    // Clean-up has to match by characters, not by address alone.
    Paths::localTrackedAssets->push(SharedString(std::string("assets/images/pushed.png")));
    Paths::clearUnusedMemory();
    for (const char* n : {"notes", "first", "between", "last", "pushed"}) EXPECT_FALSE(g[n]->destroyed) << n;
    EXPECT_TRUE(g["unused"]->destroyed);
}

// A failed decode is remembered, so asking again costs no second attempt. Three different clears
// each make it forget: Paths::clearStoredMemory, the bitmap cache's clearCache and the asset
// cache's clear.
TEST_F(PathsCacheTest, ADamagedImageIsDecodedOnceUntilTheCachesAreCleared) {
    // The first eight bytes are the genuine PNG signature, so the file starts like a PNG and fails
    // on what follows.
    write("mods/images/broken.png", std::string("\x89PNG\r\n\x1a\n", 8) + "not really a picture");
    // Counts over the whole test, since the traces are not cleared here; the expected totals
    // therefore climb 1, 2, 3.
    auto decodes = [&] {
        int n = 0;
        for (const auto& l : traces) n += l.find("Could not read image mods/images/broken.png") != std::string::npos;
        return n;
    };
    for (int i = 0; i < 291; ++i) EXPECT_FALSE(Paths::image("broken"));
    // Going through the engine cache instead of Paths must meet the same remembered failure, so
    // the total stays at one.
    EXPECT_FALSE(FlxG::bitmap->add(Dynamic("mods/images/broken.png")));
    EXPECT_EQ(decodes(), 1);
    // Clearing the caches (as every screen does when it opens) tries it again.
    Paths::clearStoredMemory();
    EXPECT_FALSE(Paths::image("broken"));
    EXPECT_EQ(decodes(), 2);
    FlxG::bitmap->clearCache();
    EXPECT_FALSE(Paths::image("broken"));
    EXPECT_EQ(decodes(), 3);
    // Mended meanwhile: the next attempt after a clear reads it.
    copyFromProject("assets/images/bad.png", "mods/images/broken.png");
    // Still null although the file is now good: the failure remembered from the previous attempt
    // holds until the clear on the next line.
    EXPECT_FALSE(Paths::image("broken"));
    openfl::Assets::cache->clear();
    EXPECT_TRUE(Paths::image("broken"));
}

// The image and its description are looked up separately, so the two halves may come from
// different places, here a base picture with a mod's XML.
TEST_F(PathsCacheTest, AtlasesPairAnImageWithItsDescription) {
    copyFromProject("assets/images/HURTnoteSplashes.png", "assets/images/splash.png");
    copyFromProject("assets/images/HURTnoteSplashes.xml", "assets/images/splash.xml");
    copyFromProject("assets/images/HURTnoteSplashes.png", "assets/week9/images/libonly.png");
    copyFromProject("assets/images/HURTnoteSplashes.xml", "assets/week9/images/libonly.xml");
    write("assets/stages/nine.json", R"({"directory": "week9"})");
    // One frame only, while the base XML is the same file that yields 32 frames for "libonly"
    // below. The frame count thus shows which description was read.
    write("mods/images/splash.xml",
          R"(<TextureAtlas><SubTexture name="only0000" x="0" y="0" width="8" height="8"/></TextureAtlas>)");
    // Packer text has one frame per line: a name, then x, y, width and height. Two lines give the
    // two frames expected at the end.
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
    // A graphic found in a library keeps the "week9:" prefix in its key, unlike a tracked sound,
    // whose key has it cut off.
    EXPECT_EQ(lib->parent->key, "week9:assets/week9/images/libonly.png");
    int misses = 0;
    for (const auto& l : traces) misses += l.find("oh no its returning null NOOOO") != std::string::npos;
    // The atlas is found, yet the call still traces one null result on the way; a second one would
    // mean a further failed image lookup.
    EXPECT_EQ(misses, 1);

    auto packer = Paths::getPackerAtlas("grid");
    ASSERT_TRUE(packer);
    EXPECT_EQ(packer->frames->length(), 2);
}

}  // namespace

#include "flixel/math/FlxRandom.h"
#include "openfl/media/Sound.h"

namespace {

// Adds an empty sound map to the image fixture. The base set-up runs first and the base tear-down
// last, so the map is handled while the scratch folder is in place.
class PathsSoundTest : public PathsCacheTest {
protected:
    void SetUp() override {
        PathsCacheTest::SetUp();
        Paths::currentTrackedSounds = newMap<std::string, Ref<Sound>>();
    }
    void TearDown() override {
        Paths::currentTrackedSounds = newMap<std::string, Ref<Sound>>();
        PathsCacheTest::TearDown();
    }
    void ogg(const std::string& to) { copyFromProject("assets/sounds/cancelMenu.ogg", to); }
};

// Sounds follow the image rules: a mod's file first, one cached object per path, one recorded use
// per call.
TEST_F(PathsSoundTest, SoundsCachedByPathAndMissingOnesGiveNull) {
    ogg("assets/sounds/scroll.ogg");
    ogg("mods/sounds/scroll.ogg");
    ogg("assets/shared/sounds/lib.ogg");
    ogg("assets/songs/philly-nice/Inst.ogg");
    pack();
    auto mod = Paths::sound("scroll");
    ASSERT_TRUE(mod);
    EXPECT_GT(mod->get_length(), 0);
    EXPECT_EQ(Paths::sound("scroll").get(), mod.get());
    EXPECT_TRUE(Paths::currentTrackedSounds->exists("mods/sounds/scroll.ogg"));
    EXPECT_EQ(count("mods/sounds/scroll.ogg"), 2);

    Paths::setCurrentLevel("shared");
    ASSERT_TRUE(Paths::sound("lib"));
    EXPECT_TRUE(Paths::currentTrackedSounds->exists("assets/shared/sounds/lib.ogg"));  // prefix cut off
    // The song title is turned into its folder name, lower case with a hyphen for the space:
    // "Philly Nice" gives philly-nice.
    ASSERT_TRUE(Paths::inst("Philly Nice"));
    EXPECT_EQ(count("assets/songs/philly-nice/Inst.ogg"), 1);

    traces.clear();
    EXPECT_FALSE(Paths::sound("missing"));
    EXPECT_FALSE(Paths::voices("Philly Nice"));
    EXPECT_FALSE(Paths::currentTrackedSounds->exists("assets/sounds/missing.ogg"));
    // The mod's scroll, the shared lib and the song's Inst. Neither of the two failed loads may
    // add an entry.
    EXPECT_EQ(Paths::currentTrackedSounds->size(), 3);
    EXPECT_FALSE(traces.empty());
}

// For sounds clearStoredMemory does the releasing: it drops those not used since its previous
// call, then empties the use list. The map goes from 4 to 3 as "unused" is dropped, then to 1 when
// nothing was used in between.
TEST_F(PathsSoundTest, ReleaseKeepsUsedAndExcludedSounds) {
    ogg("assets/sounds/used.ogg");
    ogg("assets/sounds/unused.ogg");
    ogg("mods/sounds/modused.ogg");
    ogg("assets/music/freakyMenu.ogg");
    pack();
    Paths::sound("used");
    Paths::sound("unused");
    Paths::sound("modused");
    // Nothing here excludes this track; it outlives the later clears because the exclusions
    // already contain it.
    Paths::music("freakyMenu");
    Paths::clearStoredMemory();  // all four were used since the last one
    EXPECT_EQ(Paths::currentTrackedSounds->size(), 4);
    Paths::sound("used");
    Paths::sound("modused");
    Paths::clearStoredMemory();
    EXPECT_TRUE(Paths::currentTrackedSounds->exists("assets/sounds/used.ogg"));
    EXPECT_TRUE(Paths::currentTrackedSounds->exists("mods/sounds/modused.ogg"));
    EXPECT_TRUE(Paths::currentTrackedSounds->exists("assets/music/freakyMenu.ogg"));  // excluded
    EXPECT_FALSE(Paths::currentTrackedSounds->exists("assets/sounds/unused.ogg"));
    Paths::clearStoredMemory();
    Paths::clearUnusedMemory();  // sounds are not touched here
    EXPECT_EQ(Paths::currentTrackedSounds->size(), 1);
}

TEST_F(PathsSoundTest, SoundRandomPicksOneOfTheNumberedKeys) {
    for (int i = 1; i <= 3; ++i) ogg("assets/sounds/missnote" + std::to_string(i) + ".ogg");
    pack();
    // Fixes the draws so the test repeats exactly. The final count depends on it: another seed or
    // fewer draws could miss one of the three files.
    FlxG::random->set_initialSeed(7);
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(Paths::soundRandom("missnote", 1, 3));
    for (const auto& p : Paths::localTrackedAssets->items)
        EXPECT_TRUE(p == "assets/sounds/missnote1.ogg" || p == "assets/sounds/missnote2.ogg" ||
                    p == "assets/sounds/missnote3.ogg")
            << p;
    // Three different files also show that both bounds, 1 and 3, are included in the range.
    EXPECT_EQ(Paths::currentTrackedSounds->size(), 3);  // twelve draws reach all three
}

}  // namespace

namespace {

// The lookup tries the current level's library, then "shared", and otherwise returns a plain
// assets/ path without a prefix.
TEST_F(PathsCacheTest, GetPathSearchesTheLevelThenShared) {
    write("assets/stages/one.json", R"({"directory": "week1"})");
    write("assets/week1/data/both.txt", "level");
    write("assets/shared/data/both.txt", "shared");
    write("assets/shared/data/shared.txt", "shared");
    image("assets/shared/images/pic.png");
    pack();
    using T = Paths::AssetType;
    Paths::setCurrentLevel("week1");
    EXPECT_EQ(Paths::getPath("data/both.txt", T::TEXT), "week1:assets/week1/data/both.txt");
    EXPECT_EQ(Paths::getPath("data/shared.txt", T::TEXT), "shared:assets/shared/data/shared.txt");
    // The fallback is returned even though no such file exists, so a non-empty path from getPath
    // does not prove that there is a file.
    EXPECT_EQ(Paths::getPath("data/none.txt", T::TEXT), "assets/data/none.txt");
    EXPECT_EQ(Paths::getPath("images/pic.png", T::IMAGE), "shared:assets/shared/images/pic.png");
    EXPECT_EQ(Paths::getPath("images/pic.png", T::SOUND), "assets/images/pic.png");  // wrong type
    Paths::setCurrentLevel("shared");
    EXPECT_EQ(Paths::getPath("data/both.txt", T::TEXT), "shared:assets/shared/data/both.txt");
    EXPECT_TRUE(Paths::fileExists("data/shared.txt", T::TEXT));
    EXPECT_EQ(Paths::getTextFromFile("data/both.txt").asString(), "shared");
    // A refused level name gives no level, and "shared" is still searched.
    for (const char* refused : {"week1/", "../week1", "a:b"}) {
        // "week1/" must give no level rather than be trimmed to "week1"; in that case the first
        // check below would return the week1 file.
        Paths::setCurrentLevel(refused);
        EXPECT_EQ(Paths::getPath("data/both.txt", T::TEXT), "shared:assets/shared/data/both.txt") << refused;
        EXPECT_EQ(Paths::getPath("images/pic.png", T::IMAGE), "shared:assets/shared/images/pic.png") << refused;
        EXPECT_EQ(Paths::getTextFromFile("data/both.txt").asString(), "shared") << refused;
        EXPECT_EQ(Paths::getPath("data/none.txt", T::TEXT), "assets/data/none.txt") << refused;
    }
}

}  // namespace

namespace {

// What one load of a file gives: its size and pixels, or null and the lines traced.
struct Loaded {
    // A failed load keeps zero sizes and no pixels, so failures differ from one another only in
    // their traced lines.
    bool ok = false;
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    std::vector<std::string> lines;
    // Compares member by member, the traced lines included: decoding ahead must log the same text
    // in the same order as a direct load.
    bool operator==(const Loaded&) const = default;
};

TEST_F(PathsCacheTest, ImagesDecodedAheadLoadAsIfDecodedOnTheSpot) {
    copyFromProject("assets/images/menuDesat.png", "mods/images/big.png");
    image("mods/images/small.png");
    write("mods/images/broken.png", std::string("\x89PNG\r\n\x1a\n", 8) + "not really a picture");
    const std::vector<std::string> files = {"mods/images/big.png", "mods/images/small.png", "mods/images/broken.png",
                                            "mods/images/missing.png"};
    // Each file twice: a failure is remembered, so the second try traces nothing.
    auto loadAll = [&](bool backwards) {
        // Slots 2i and 2i+1 hold the first and second try of file i, so four files fill eight
        // slots.
        std::vector<Loaded> out(files.size() * 2);
        for (size_t k = 0; k < out.size(); ++k) {
            // Walks the files last to first but keeps each pair in order. With 8 slots, k = 0, 1,
            // 2, 3 gives i = 6, 7, 4, 5. The first try must stay first, as it is the one that
            // traces a failure.
            size_t i = backwards ? out.size() - 2 - (k & ~size_t{1}) + k % 2 : k;
            traces.clear();
            auto b = openfl::BitmapData::fromFile(files[i / 2]);
            out[i] = b ? Loaded{true, b->width, b->height, b->data(), traces} : Loaded{false, 0, 0, {}, traces};
        }
        // Without this the next round would find the broken file already marked as failed, and its
        // first try would trace nothing.
        openfl::BitmapData::forgetFailedLoads();
        return out;
    };
    const std::vector<Loaded> onTheSpot = loadAll(false);
    ASSERT_TRUE(onTheSpot[0].ok);
    ASSERT_TRUE(onTheSpot[2].ok);
    // Index 4 is the first try of the broken file and index 6 that of the missing one.
    EXPECT_FALSE(onTheSpot[4].ok);
    EXPECT_FALSE(onTheSpot[6].ok);
    // Backwards, the last files are taken before the workers reach them.
    for (bool backwards : {false, true}) {
        SCOPED_TRACE(backwards ? "backwards" : "in order");
        openfl::BitmapData::decodeAhead(files);
        // The broken file counts too: it exists, so it is taken up, and its failure appears when
        // it is loaded.
        EXPECT_EQ(openfl::BitmapData::decodedAheadCount(), 3);  // the missing one is left to the load
        std::vector<Loaded> ahead = loadAll(backwards);
        // A load consumes what was decoded for its file, the broken one included, so nothing is
        // left over.
        EXPECT_EQ(openfl::BitmapData::decodedAheadCount(), 0);
        for (size_t i = 0; i < ahead.size(); ++i) EXPECT_TRUE(ahead[i] == onTheSpot[i]) << files[i / 2] << " " << i % 2;
    }
}

TEST_F(PathsCacheTest, AScreensImagesAreNotedAndDecodedAheadUntilTheNextClear) {
    image("assets/images/base.png");
    image("mods/images/modded.png");
    pack();
    std::vector<Paths::ImageFile> noted;
    {
        Paths::ImageRecorder recorder;
        ASSERT_TRUE(Paths::image("base"));
        ASSERT_TRUE(Paths::image("modded"));
        ASSERT_TRUE(Paths::image("base"));
        EXPECT_FALSE(Paths::image("nowhere"));
        // Copied out because the recorder ends with this block.
        noted = recorder.images;
    }
    // Four calls give two entries: the repeat of "base" is noted once and the failed lookup not at
    // all. Order is that of first use.
    ASSERT_EQ(noted.size(), 2u);
    EXPECT_EQ(noted[0].key, "assets/images/base.png");
    // For a packed image the key and the file to open are separate things, so the file is resolved
    // through Assets; for a mod image both are the same path.
    EXPECT_EQ(noted[0].file, openfl::Assets::getPath("assets/images/base.png"));
    EXPECT_EQ(noted[1].key, "mods/images/modded.png");
    EXPECT_EQ(noted[1].file, "mods/images/modded.png");
    {
        Paths::ImageRecorder after;
        Paths::image("base");
        // A graphic served from the cache is noted as well, so a recorder started late still sees
        // what the screen uses.
        EXPECT_EQ(after.images.size(), 1u);
    }

    // Both are in the cache: nothing to decode.
    Paths::decodeAhead(noted);
    EXPECT_EQ(openfl::BitmapData::decodedAheadCount(), 0);
    std::vector<uint8_t> pixels = Paths::image("base")->bitmap->data();

    // Both clears are needed to drop the two graphics; while they are cached, decodeAhead has
    // nothing to do, as shown above.
    Paths::clearStoredMemory();
    Paths::clearUnusedMemory();
    Paths::decodeAhead(noted);
    EXPECT_EQ(openfl::BitmapData::decodedAheadCount(), 2);
    auto again = Paths::image("base");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->bitmap->data(), pixels);
    // Only the load just made is listed: decoding ahead does not count as a use.
    EXPECT_EQ(count("assets/images/base.png"), 1);
    // Loading "base" took its decoded picture, leaving the one for "modded".
    EXPECT_EQ(openfl::BitmapData::decodedAheadCount(), 1);
    // A clear forgets what was not taken.
    Paths::clearStoredMemory();
    EXPECT_EQ(openfl::BitmapData::decodedAheadCount(), 0);
    EXPECT_TRUE(Paths::image("modded"));
}

}  // namespace

// A memo answers what Paths::image would, with the same use marked, through
// the changes that move the answer.
TEST_F(PathsCacheTest, AnImageMemoFollowsWhatImageAnswers) {
    image("assets/images/pic.png");
    image("mods/week/images/pic.png");
    image("mods/global/images/pic.png");
    write("assets/stages/one.json", R"({"directory": "week1"})");
    image("assets/week1/images/pic.png");
    pack();
    const std::string savedDir = Paths::currentModDirectory;
    // Holds the original array itself. The test then installs a new one instead of emptying this
    // one, so the push further down cannot alter what is restored.
    const Array<std::string> savedGlobal = Paths::globalMods;
    const Dynamic savedLevel = Paths::currentLevel;
    Paths::globalMods = newArray<std::string>();
    Paths::ImageMemo memo;
    // Asks through the memo first and then plainly, and expects the same object and the same
    // recorded key. The list must grow by exactly one entry, so a memo hit still marks a use and
    // protects the graphic from release.
    auto check = [&](const char* step) {
        int before = Paths::localTrackedAssets->length();
        Ref<FlxGraphic> memoed = Paths::image("pic", memo);
        ASSERT_EQ(Paths::localTrackedAssets->length(), before + 1) << step;
        // Copied before the plain call, which appends its own entry and so changes what back()
        // refers to.
        std::string marked = Paths::localTrackedAssets->items.back();
        Ref<FlxGraphic> plain = Paths::image("pic");
        EXPECT_EQ(memoed.get(), plain.get()) << step;
        EXPECT_EQ(marked, std::string(Paths::localTrackedAssets->items.back())) << step;
        ASSERT_TRUE(plain) << step;
        EXPECT_FALSE(plain->destroyed) << step;
    };
    check("first");
    check("again");
    Ref<FlxGraphic> base = Paths::image("pic");
    EXPECT_EQ(Paths::image("pic", memo).get(), base.get());
    Paths::currentModDirectory = "week";
    check("mod folder");
    EXPECT_EQ(Paths::image("pic", memo)->key, "mods/week/images/pic.png");
    Paths::currentModDirectory = "";
    check("mod folder unset");
    // Changes the array in place, so the memo has to notice new contents and not merely a replaced
    // array.
    Paths::globalMods->push("global");
    check("global mod");
    EXPECT_EQ(Paths::image("pic", memo)->key, "mods/global/images/pic.png");
    Paths::globalMods = newArray<std::string>();
    Paths::setCurrentLevel("week1");
    check("level");
    // Dropped graphics: the screen's clears, and one removed by hand.
    Paths::clearStoredMemory();
    Paths::clearUnusedMemory();
    check("after the clears");
    Ref<FlxGraphic> old = Paths::image("pic", memo);
    // Destroying alone is not enough: the graphic is also taken out of both caches, so that the
    // plain lookup loads a new one. The memo must not hand out the old object it may still know.
    old->destroy();
    Paths::currentTrackedAssets->remove(old->key);
    FlxG::bitmap->removeByKey(old->key);
    check("destroyed");
    EXPECT_NE(Paths::image("pic", memo).get(), old.get());
    // A file that appears is seen once the caches are cleared.
    Paths::setCurrentLevel("shared");
    Ref<FlxGraphic> before = Paths::image("pic", memo);
    image("mods/images/pic.png");
    // The memo may keep its earlier answer until this clear; after it the new mod file has to win
    // over the base picture.
    Paths::clearStoredMemory();
    check("new mod file");
    EXPECT_EQ(Paths::image("pic", memo)->key, "mods/images/pic.png");
    Paths::currentModDirectory = savedDir;
    Paths::globalMods = savedGlobal;
    Paths::currentLevel = savedLevel;
}
