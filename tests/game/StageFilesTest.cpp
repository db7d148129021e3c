// The files a chosen song's preload names against those its build loads:
// from cold caches, each built-in stage's build (low quality on and off)
// loads no picture and no sound the preload did not name.
#include "PlayStageFixture.h"

#include "Paths.h"
#include "play/SongPreload.h"
#include "stages/StageBase.h"

#include "flixel/system/frontEnds/BitmapFrontEnd.h"
#include "openfl/display/BitmapData.h"
#include "openfl/media/Sound.h"
#include "openfl/utils/AssetCache.h"
#include "openfl/utils/Assets.h"

#include <algorithm>
#include <set>

namespace {

// Compares what the preload names with what a build loads for one stage. Both need cold caches: a
// picture that is already cached would be used without a load, and the recorder would not see it.
class StageFiles : public PlayStageTest, public ::testing::WithParamInterface<BuiltInStage> {
protected:
    void SetUp() override {
        PlayStageTest::SetUp();
        savedBitmap = FlxG::bitmap;
        FlxG::bitmap = make<BitmapFrontEnd>();
    }
    // The base fixture tears down while the test's own bitmap front end is still in place; the
    // saved one returns only after the caches are emptied.
    void TearDown() override {
        PlayStageTest::TearDown();
        SongPreload::forget();
        clearCaches();
        FlxG::bitmap = savedBitmap;
    }
    static void clearCaches() {
        Paths::currentTrackedAssets = newMap<std::string, Ref<FlxGraphic>>();
        Paths::currentTrackedSounds = newMap<std::string, Ref<Sound>>();
        Paths::localTrackedAssets = newArray<SharedString>();
        // Paths and openfl each keep a cache, so both are emptied. Failed loads are forgotten as
        // well, since a remembered failure could keep a file from being tried again.
        if (openfl::Assets::cache) openfl::Assets::cache->clear();
        openfl::BitmapData::forgetFailedLoads();
    }
    static std::set<std::string> filesOf(const std::vector<Paths::ImageFile>& loaded) {
        std::set<std::string> out;
        for (const auto& f : loaded) out.insert(f.file);
        return out;
    }
    Ref<BitmapFrontEnd> savedBitmap;
};

TEST_P(StageFiles, TheFirstBuildOnAStageLoadsOnlyWhatThePreloadNamed) {
    const BuiltInStage& s = GetParam();
    for (bool low : {false, true}) {
        SCOPED_TRACE(low ? "low quality" : "full quality");
        ClientPrefs::lowQuality = low;
        // On the second pass the state of the first may still be there. It is destroyed while FlxG
        // still points at it, and only then are the pointers and caches cleared.
        if (FlxG::game && FlxG::game->_state) FlxG::game->_state->destroy();
        FlxG::game = nullptr;
        FlxG::state = nullptr;
        clearCaches();
        SongPreload::forget();
        // start() takes no argument, so the chart has to be in place before it is called.
        PlayState::SONG = chart(s.song);
        SongPreload::start();
        // These are copies taken before the build, so nothing the build does can add to them.
        const std::vector<std::string> images = SongPreload::images(), sounds = SongPreload::sounds();
        std::set<std::string> loadedImages, loadedSounds;
        {
            // The recorder's scope holds just the build, and its lists are copied out before the
            // block ends.
            Paths::ImageRecorder build;
            Ref<PlayState> ps = startSong(s.song);
            ASSERT_TRUE(ps);
            // If the chart led to another stage, the comparison would say nothing about this one.
            ASSERT_EQ(PlayState::curStage, s.stage);
            loadedImages = filesOf(build.images);
            loadedSounds = filesOf(build.sounds);
        }
        // Called after the recorder has gone, so whatever this does is not counted as part of the
        // build.
        SongPreload::finish();
        auto named = [](const std::vector<std::string>& list, const std::string& file) {
            return std::find(list.begin(), list.end(), file) != list.end();
        };
        for (const std::string& file : loadedImages) EXPECT_TRUE(named(images, file)) << "picture " << file;
        for (const std::string& file : loadedSounds) EXPECT_TRUE(named(sounds, file)) << "sound " << file;
        // And it names the stage's scenery, which the build loads.
        for (const std::string& key : StageBase::filesOf(s.stage, {}).images) {
            // Keys carry no root folder or extension while loaded files do, so a key like
            // "philly/particle" is matched by the ending "/images/philly/particle.png".
            std::string tail = "/images/" + key + ".png";
            EXPECT_TRUE(std::any_of(loadedImages.begin(), loadedImages.end(),
                                    [&tail](const std::string& f) { return f.ends_with(tail); }))
                << "named but not loaded: " << key;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, StageFiles, ::testing::ValuesIn(builtInStages()), stageTestName);

// A stage's events, read from the chart and from its events file, add what
// their preparation builds: the spotlight of "dad-battle", the glow of "blammed".
TEST(StageFilesOf, EventsAddWhatTheirPreparationLoads) {
    struct Case {
        const char* stage;
        const char* event;
        std::vector<std::string> added;
    };
    // An event adds files only on a stage that prepares it: the spotlight adds two on "stage" and
    // none on an unknown stage. An event may also add nothing on a known stage, as on "limo".
    const Case cases[] = {
        {"stage", "Dadbattle Spotlight", {"spotlight", "smoke"}},
        {"philly", "Philly Glow", {"philly/gradient", "philly/particle"}},
        {"limo", "Kill Henchmen", {}},
        {"nowhere", "Dadbattle Spotlight", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        std::vector<std::string> without = StageBase::filesOf(c.stage, {}).images;
        std::vector<std::string> with = StageBase::filesOf(c.stage, {"", {c.event}}).images;
        std::vector<std::string> expected = without;
        // The vectors are compared in order, so the event's files must come after the stage's own.
        expected.insert(expected.end(), c.added.begin(), c.added.end());
        EXPECT_EQ(with, expected);
    }
    EXPECT_TRUE(StageBase::filesOf("nowhere", {}).images.empty());
    EXPECT_EQ(StageBase::girlfriendOf("limo"), "gf-car");
    // An unknown stage has no pictures, yet it still gets a girlfriend name.
    EXPECT_EQ(StageBase::girlfriendOf("nowhere"), "gf");
}

}  // namespace
