/*
 * Checks that the pictures and sounds a chosen song needs are found and decoded ahead of its
 * build, and that loads which take them give the same data and trace lines as decoding on the
 * spot. SongPreload::start reads PlayState::SONG, collects the files and hands them to BitmapData
 * and Sound. Loads through Paths then take them one by one, and finish or Paths::clearUnusedMemory
 * drops what is left. Files loaded in between are listed again at a later start, so the fixture
 * calls forget around each test.
 */
#include "ContentDir.h"
#include "Paths.h"
#include "PlayState.h"
#include "play/SongPreload.h"

#include "core/Anon.h"
#include "flixel/FlxG.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/system/frontEnds/BitmapFrontEnd.h"
#include "openfl/display/BitmapData.h"
#include "openfl/media/Sound.h"
#include "openfl/utils/AssetManifest.h"
#include "openfl/utils/Assets.h"

#include <algorithm>
#include <sys/stat.h>

namespace {

class SongPreloadTest : public ContentDir {
protected:
    void SetUp() override {
        ContentDir::SetUp();
        savedBitmap = FlxG::bitmap;
        // A bitmap cache of its own keeps graphics loaded by other tests from answering the
        // lookups here.
        FlxG::bitmap = make<BitmapFrontEnd>();
        savedSong = PlayState::SONG;
        clearCaches();
        SongPreload::forget();
    }
    // Drops the preloads and caches while the test's folder is still in place; ContentDir goes
    // last.
    void TearDown() override {
        SongPreload::forget();
        clearCaches();
        PlayState::SONG = savedSong;
        FlxG::bitmap = savedBitmap;
        openfl::Assets::setRoot("./");
        ContentDir::TearDown();
    }
    // Makes the next load read its file again. Failed pictures are remembered separately, so they
    // have to be forgotten as well.
    static void clearCaches() {
        Paths::currentTrackedAssets = newMap<std::string, Ref<FlxGraphic>>();
        Paths::currentTrackedSounds = newMap<std::string, Ref<Sound>>();
        Paths::localTrackedAssets = newArray<SharedString>();
        openfl::BitmapData::forgetFailedLoads();
    }
    // Call this after the test's files are written, because the manifest is made from what is in
    // the folder at that moment.
    void pack() {
        ASSERT_TRUE(openfl::AssetManifest::writeAll("."));
        openfl::Assets::setRoot("./");
    }
    void ogg(const std::string& to) { copyFromProject("assets/sounds/cancelMenu.ogg", to); }
    void png(const std::string& to) { copyFromProject("assets/images/menuDesat.png", to); }
    // A chart of `song` sung by `player1` and `player2`.
    static Dynamic chart(const std::string& song, const std::string& player1, const std::string& player2) {
        // No test here writes files for "nobody" or "nowhere", so the singers named by the caller
        // are what the tests look for.
        auto c = newAnon();
        c->set("song", song);
        c->set("player1", player1);
        c->set("player2", player2);
        c->set("gfVersion", "nobody");
        c->set("stage", "nowhere");
        c->set("needsVoices", true);
        return Dynamic(c);
    }
    static bool has(const std::vector<std::string>& list, const std::string& file) {
        return std::find(list.begin(), list.end(), file) != list.end();
    }
    Ref<BitmapFrontEnd> savedBitmap;
    Dynamic savedSong;
};

// What a sound load gives and traces.
struct SoundLoad {
    bool buffer = false;
    std::vector<int16_t> samples;
    std::vector<std::string> lines;
    // Compares all three fields, so a load that gives the right samples but different trace lines
    // still counts as different.
    bool operator==(const SoundLoad&) const = default;
};

TEST_F(SongPreloadTest, SoundsPreloadedLoadAsIfDecodedOnTheSpot) {
    ogg("mods/sounds/good.ogg");
    // Begins like an Ogg stream but cannot be decoded, so the failure comes in the decoder and not
    // at opening.
    write("mods/sounds/broken.ogg", "OggS but not really a stream");
    mkdir("mods/sounds/folder.ogg");
    // Opening a FIFO for reading waits for a writer, and there is none here. A loader that opened
    // it without checking the file type would hang the test.
    ASSERT_EQ(mkfifo("mods/sounds/fifo.ogg", 0600), 0);
    const std::vector<std::string> files = {"mods/sounds/good.ogg", "mods/sounds/broken.ogg", "mods/sounds/folder.ogg",
                                            "mods/sounds/fifo.ogg", "mods/sounds/missing.ogg"};
    // Loads each file in the order asked for but stores the result at the file's own index, so
    // forward and backward runs can be compared entry by entry. The traces are cleared before each
    // load so the lines belong to one file.
    auto loadAll = [&](bool backwards) {
        std::vector<SoundLoad> out(files.size());
        for (size_t k = 0; k < files.size(); ++k) {
            size_t i = backwards ? files.size() - 1 - k : k;
            traces.clear();
            Ref<Sound> s = Sound::fromFile(files[i]);
            out[i].buffer = s && s->buffer;
            if (out[i].buffer) out[i].samples = s->buffer->pcm()->samples;
            out[i].lines = traces;
        }
        return out;
    };
    // The reference has to be taken before the first preload.
    const std::vector<SoundLoad> onTheSpot = loadAll(false);
    ASSERT_TRUE(onTheSpot[0].buffer);
    for (size_t i = 1; i < files.size(); ++i) EXPECT_FALSE(onTheSpot[i].buffer) << files[i];
    // Backwards, the last files are taken before the workers reach them.
    for (bool backwards : {false, true}) {
        SCOPED_TRACE(backwards ? "backwards" : "in order");
        Sound::preload(files);
        EXPECT_EQ(Sound::preloadedCount(), 3);  // the folder and the missing file are left to the load
        std::vector<SoundLoad> preloaded = loadAll(backwards);
        // A load that fails takes its preloaded entry too, so nothing is left waiting.
        EXPECT_EQ(Sound::preloadedCount(), 0);
        for (size_t i = 0; i < files.size(); ++i) EXPECT_TRUE(preloaded[i] == onTheSpot[i]) << files[i];
    }
    // Dropped ones are decoded at the load.
    Sound::preload(files);
    Sound::dropPreloaded();
    EXPECT_EQ(Sound::preloadedCount(), 0);
    // After the drop the results must still match the reference, trace lines included.
    EXPECT_TRUE(loadAll(false) == onTheSpot);
}

TEST_F(SongPreloadTest, AChosenSongsFilesAreLookedUpQuietlyAndTakenByTheBuild) {
    write("mods/characters/singer.json", R"({"image": "characters/singer", "healthicon": "singer"})");
    png("mods/images/characters/singer.png");
    png("mods/images/icons/icon-singer.png");
    // A hostile character: its picture leads outside the content folders, its icon key is refused.
    write("mods/characters/rogue.json", R"({"image": "characters/rogue", "healthicon": "../../x"})");
    png("outside.png");
    std::filesystem::create_symlink(std::filesystem::absolute("outside.png"), "mods/images/characters/rogue.png");
    // The song is called "My Song" in the chart; its folder is the lower case name with a dash.
    ogg("mods/songs/my-song/Inst.ogg");
    ogg("mods/songs/my-song/Voices.ogg");
    pack();
    PlayState::SONG = chart("My Song", "singer", "rogue");

    traces.clear();
    SongPreload::start();
    // The message after << is built only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(traces.empty()) << traces.front();  // the build reports, not the lookups ahead
    EXPECT_TRUE(SongPreload::active());
    const std::vector<std::string> images = SongPreload::images(), sounds = SongPreload::sounds();
    EXPECT_TRUE(has(images, "mods/images/characters/singer.png"));
    EXPECT_TRUE(has(images, "mods/images/icons/icon-singer.png"));
    EXPECT_FALSE(has(images, "mods/images/characters/rogue.png"));
    // Has to be an ASSERT, since the next lines index the first two entries.
    ASSERT_GE(sounds.size(), 2u);
    EXPECT_EQ(sounds[0], "mods/songs/my-song/Voices.ogg");
    EXPECT_EQ(sounds[1], "mods/songs/my-song/Inst.ogg");
    // Two pictures, the singer's sheet and icon; the rogue adds neither. The two sounds are the
    // voices and the instrumental.
    EXPECT_EQ(openfl::BitmapData::preloadedCount(), 2);
    EXPECT_EQ(Sound::preloadedCount(), 2);

    // The build's loads take them, and fail as ever.
    Ref<FlxGraphic> singer = Paths::image("characters/singer");
    ASSERT_TRUE(singer);
    // Each load takes one entry, so of the two pictures only the icon is left.
    EXPECT_EQ(openfl::BitmapData::preloadedCount(), 1);
    ASSERT_TRUE(Paths::inst("My Song"));
    EXPECT_EQ(Sound::preloadedCount(), 1);
    traces.clear();
    // The link lies in the right folder but its target does not. The lookup ahead skipped it
    // silently; the real load refuses it and says so.
    EXPECT_FALSE(Paths::image("characters/rogue"));
    EXPECT_TRUE(traced("leads outside mods/ and assets/"));
    traces.clear();
    EXPECT_EQ(Paths::fileExists("images/icons/../../x.png", Paths::AssetType::IMAGE), false);
    EXPECT_TRUE(traced("Refusing asset key"));

    // Decoded the same as on the spot.
    std::vector<uint8_t> pixels = singer->bitmap->data();
    // The icon and the voices were not loaded, so finish has one picture and one sound to drop.
    SongPreload::finish();
    EXPECT_FALSE(SongPreload::active());
    EXPECT_EQ(openfl::BitmapData::preloadedCount(), 0);
    EXPECT_EQ(Sound::preloadedCount(), 0);
    // Without this the second load would return the cached graphic, and the pixels would be
    // compared with themselves.
    clearCaches();
    Ref<FlxGraphic> again = Paths::image("characters/singer");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->bitmap->data(), pixels);

    // What the build loaded comes back at the next choice, unless it is still cached.
    ogg("mods/sounds/extra.ogg");
    png("mods/images/extra.png");
    // Neither the chart nor its characters name the extra files. They can only be listed later
    // because they are loaded while this preload is active.
    SongPreload::start();
    ASSERT_TRUE(Paths::sound("extra"));
    ASSERT_TRUE(Paths::image("extra"));
    SongPreload::finish();
    SongPreload::start();
    EXPECT_FALSE(has(SongPreload::images(), "mods/images/extra.png"));  // cached
    EXPECT_FALSE(has(SongPreload::sounds(), "mods/sounds/extra.ogg"));
    // These loads find both files in the cache, and the files are still listed below once the
    // caches are empty.
    ASSERT_TRUE(Paths::sound("extra"));
    ASSERT_TRUE(Paths::image("extra"));
    // Ends the preload just as finish does, so a build that clears unused memory needs no separate
    // call.
    Paths::clearUnusedMemory();  // the end of a build
    EXPECT_FALSE(SongPreload::active());
    clearCaches();
    SongPreload::start();
    EXPECT_TRUE(has(SongPreload::images(), "mods/images/extra.png"));
    EXPECT_TRUE(has(SongPreload::sounds(), "mods/sounds/extra.ogg"));
    SongPreload::finish();
}

// The chart's and its events file's events add the stage's event pictures
// and the characters "Change Character" makes; hostile names add nothing, and
// an events file that is no plain file is not read.
TEST_F(SongPreloadTest, EventsNameTheirPicturesAndCharacters) {
    write("mods/characters/singer.json", R"({"image": "characters/singer", "healthicon": "singer"})");
    png("mods/images/characters/singer.png");
    write("mods/characters/other.json", R"({"image": "characters/other"})");
    png("mods/images/characters/other.png");
    png("mods/images/spotlight.png");
    png("mods/images/smoke.png");
    pack();
    // Builds a chart with one event entry at time 0 that holds two changes. The first names a
    // character that exists; the second names a path leading upwards, which must add nothing.
    auto song = [](const std::string& name) {
        Dynamic c = chart(name, "singer", "singer");
        c.set("stage", "stage");
        c.set("events", Dynamic(newDynArray({Dynamic(newDynArray(
                            {0, newDynArray({Dynamic(newDynArray({"Change Character", "dad", "other"})),
                                             Dynamic(newDynArray({"Change Character", "bf", "../../x"}))})}))})));
        return c;
    };
    // One "Dadbattle Spotlight" event is enough to list both the spotlight and the smoke picture.
    const std::string events = R"({"song": {"events": [[100, [["Dadbattle Spotlight", "1", ""]]]]}})";
    write("mods/data/with-file/events.json", events);
    mkdir("mods/data/with-fifo");
    // Takes the place of the events file as a FIFO, so trying to read it would block the start.
    ASSERT_EQ(mkfifo("mods/data/with-fifo/events.json", 0600), 0);
    struct Case {
        const char* song;
        bool spotlight;
    };
    for (const Case& c : {Case{"With File", true}, Case{"With Fifo", false}}) {
        SCOPED_TRACE(c.song);
        // Starts each case with empty caches and nothing remembered; a picture that was still
        // cached would be missing from the list.
        clearCaches();
        SongPreload::forget();
        PlayState::SONG = song(c.song);
        traces.clear();
        SongPreload::start();
        EXPECT_TRUE(traces.empty()) << traces.front();
        const std::vector<std::string> images = SongPreload::images();
        // Expected in both cases, because this change of character is in the chart itself and not
        // in the events file.
        EXPECT_TRUE(has(images, "mods/images/characters/other.png"));
        EXPECT_EQ(has(images, "mods/images/spotlight.png"), c.spotlight);
        EXPECT_EQ(has(images, "mods/images/smoke.png"), c.spotlight);
        // No listed path may step upwards, whatever name the event gave.
        for (const std::string& f : images) EXPECT_EQ(f.find(".."), std::string::npos) << f;
        SongPreload::finish();
    }
}

TEST_F(SongPreloadTest, NoChartNoPreload) {
    // Without a chart there is nothing to look up, so start returns without becoming active and no
    // finish is needed.
    PlayState::SONG = nullptr;
    SongPreload::start();
    EXPECT_FALSE(SongPreload::active());
    EXPECT_TRUE(SongPreload::images().empty());
}

}  // namespace
