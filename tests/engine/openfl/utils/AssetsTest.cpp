/*
 * Builds a small asset tree in a temporary folder, has library manifests written from it, and
 * checks how Assets resolves, loads and caches what they list. The order matters: files first,
 * then the manifests, then setRoot, which reads the manifests, so a test that edits one must call
 * setRoot again. The root, the cache and the sound loader belong to the whole process, and so they
 * are reset after use. The last test leaves the temporary tree aside and looks at the project's
 * own manifests.
 */
#include "openfl/utils/AssetManifest.h"
#include "openfl/utils/Assets.h"

#include "core/Reflect.h"
#include "core/Trace.h"
#include "lime/app/Future.h"
#include "sys/FileSystem.h"
#include "sys/io/File.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace openfl;

namespace {

class AssetsTest : public ::testing::Test {
protected:
    std::string root;
    std::vector<std::string> traces;
    TraceSink oldSink;

    // Writes one file below the root, creating its folders first. An existing file is replaced,
    // which a later test uses to swap a manifest.
    void put(const std::string& rel, const std::string& text) {
        std::string p = root + "/" + rel;
        FileSystem::createDirectory(p.substr(0, p.rfind('/')));
        File::saveContent(p, text);
    }
    void SetUp() override {
        root = (std::filesystem::temp_directory_path() / ("jivvin_assets_" + std::to_string(::getpid()))).string();
        // Files left by an earlier process with the same id would otherwise end up in the
        // manifests.
        std::filesystem::remove_all(root);
        std::string png = File::getContent(std::string(JIVVIN_SOURCE_DIR) + "/assets/images/num5.png");
        put("assets/images/a.png", png);
        put("assets/data/x.txt", "hello");
        put("assets/music/menu.ogg", "OggS");
        put("assets/sounds/click.ogg", "OggS");
        put("assets/shared/images/b.png", png);
        put("assets/shared/music/pause.ogg", "OggS");
        put("assets/songs/tut/Inst.ogg", "OggS");
        put("assets/week9/images/c.png", png);
        // A stage file that names a directory turns that folder into a library of its own. No
        // stage names "other", so its image goes to the default library.
        put("assets/stages/st.json", R"({"directory": "week9"})");
        put("assets/stages/broken.json", "{");
        put("assets/other/images/d.png", png);
        put("assets/videos/intro.mp4", "....");
        put("assets/.hidden", "x");
        // The sink must be in place before the manifests are written, since the broken stage file
        // is traced during that step.
        oldSink = setTraceSink([this](const std::string& l) { traces.push_back(l); });
        ASSERT_TRUE(AssetManifest::writeAll(root));
        Assets::setRoot(root);
        // Each test uses the same identifiers, so an entry left in the cache would be returned in
        // place of the new tree's file.
        Assets::cache->clear();
    }
    void TearDown() override {
        Assets::setRoot("./");
        Assets::cache->clear();
        setTraceSink(oldSink);
        std::filesystem::remove_all(root);
    }
};

TEST_F(AssetsTest, IdentifiersResolveAcrossLibrariesByType) {
    // There is no other.json, because that folder did not become a library.
    EXPECT_EQ(FileSystem::readDirectory(root + "/manifest")->items,
              (std::vector<std::string>{"default.json", "shared.json", "songs.json", "videos.json", "week9.json"}));
    using T = std::optional<AssetType>;
    struct Case {
        const char* id;
        T type;
        bool want;
    };
    // An identifier without a prefix is looked up in the default library, for which "preload" is a
    // second name. A row without a type accepts any kind, and a music file answers to both MUSIC
    // and SOUND.
    for (auto [id, type, want] : std::initializer_list<Case>{
             {"assets/images/a.png", AssetType::IMAGE, true},
             {"assets/images/a.png", AssetType::SOUND, false},
             {"assets/images/a.png", AssetType::TEXT, false},
             {"assets/images/a.png", std::nullopt, true},
             {"preload:assets/data/x.txt", AssetType::TEXT, true},
             {"assets/data/x.txt", AssetType::BINARY, true},
             {"assets/music/menu.ogg", AssetType::MUSIC, true},
             {"assets/music/menu.ogg", AssetType::SOUND, true},
             {"assets/sounds/click.ogg", AssetType::SOUND, true},
             {"shared:assets/shared/images/b.png", AssetType::IMAGE, true},
             {"shared:assets/shared/music/pause.ogg", AssetType::MUSIC, true},
             {"assets/shared/images/b.png", AssetType::IMAGE, false},  // listed under its library only
             {"songs:assets/songs/tut/Inst.ogg", AssetType::SOUND, true},
             {"week9:assets/week9/images/c.png", AssetType::IMAGE, true},
             {"assets/other/images/d.png", AssetType::IMAGE, true},      // no stage names it: default
             {"videos:assets/videos/intro.mp4", AssetType::TEXT, true},  // binary answers text
             {"assets/.hidden", std::nullopt, false},
             {"nolib:assets/nolib/x.png", std::nullopt, false},
             {"assets/images/missing.png", AssetType::IMAGE, false}})
        EXPECT_EQ(Assets::exists(id, type), want) << id;
    EXPECT_EQ(Assets::getPath("shared:assets/shared/images/b.png"), root + "/assets/shared/images/b.png");
    EXPECT_EQ(Assets::getPath("assets/nope"), "");
    EXPECT_EQ(Assets::getText("assets/data/x.txt"), "hello");
    // Asking for the text of an image gives the same empty result as asking for a missing file.
    EXPECT_EQ(Assets::getText("assets/images/a.png"), std::nullopt);
    EXPECT_EQ(Assets::getText("assets/data/none.txt"), std::nullopt);
    auto images = Assets::list(AssetType::IMAGE);
    // One image each from a.png, b.png, c.png and d.png, so the list spans the libraries.
    EXPECT_EQ(images.size(), 4u);
    EXPECT_TRUE(Assets::hasLibrary("week9"));
    EXPECT_EQ(Assets::getLibrary("preload"), Assets::getLibrary("default"));
    EXPECT_FALSE(Assets::hasLibrary("other"));
    EXPECT_EQ(traces.size(), 1u);  // the broken stage file
}

TEST_F(AssetsTest, BitmapsAreCachedUntilRemoved) {
    auto a = Assets::getBitmapData("assets/images/a.png");
    ASSERT_TRUE(a);
    EXPECT_GT(a->width, 0);
    EXPECT_EQ(Assets::getBitmapData("assets/images/a.png"), a);
    // Passing false bypasses the cache, so a separate bitmap is loaded.
    EXPECT_NE(Assets::getBitmapData("assets/images/a.png", false), a);
    auto b = Assets::getBitmapData("shared:assets/shared/images/b.png");
    auto c = Assets::getBitmapData("week9:assets/week9/images/c.png");
    EXPECT_EQ(Assets::getBitmapData("assets/data/x.txt"), nullptr);
    // Clearing by name drops the entries of that library; those of the default library and week9
    // stay.
    Assets::cache->clear("shared");
    EXPECT_FALSE(Assets::cache->hasBitmapData("shared:assets/shared/images/b.png"));
    EXPECT_TRUE(Assets::cache->hasBitmapData("assets/images/a.png"));
    EXPECT_TRUE(Assets::cache->removeBitmapData("assets/images/a.png"));
    // The test still holds `a`, so a newly loaded bitmap cannot reuse its address and the
    // comparison is meaningful.
    EXPECT_NE(Assets::getBitmapData("assets/images/a.png"), a);
    EXPECT_EQ(Assets::getBitmapData("week9:assets/week9/images/c.png"), c);

    int loads = 0;
    Assets::soundLoader = [&](const std::string&) {
        ++loads;
        return Ref<Object>(make<Anon>());
    };
    auto s = Assets::getSound("assets/sounds/click.ogg");
    EXPECT_TRUE(s);
    EXPECT_EQ(Assets::getSound("assets/sounds/click.ogg"), s);
    EXPECT_EQ(Assets::getSound("assets/images/a.png"), nullptr);
    // The second request came from the cache, and the image was refused as a sound without
    // reaching the loader.
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(Assets::loadSound("assets/sounds/click.ogg")->value.asObject(), s.get());
    EXPECT_TRUE(Assets::loadSound("assets/sounds/none.ogg")->isError);
    // The loader captures the local `loads` by reference, so it must not outlive this test.
    Assets::soundLoader = nullptr;
}

TEST_F(AssetsTest, LibrariesFuturesAndBadManifests) {
    bool done = false;
    Assets::loadLibrary("shared")->onComplete([&](const Dynamic& v) { done = v.as<AssetLibrary>() != nullptr; });
    // The future is already finished when the callback is added, so the callback runs at once and
    // needs no waiting.
    EXPECT_TRUE(done);
    auto missing = Assets::loadLibrary("nope");
    EXPECT_TRUE(missing->isError);
    Dynamic err;
    missing->onError([&](const Dynamic& e) { err = e; });
    EXPECT_FALSE(err.isNull());

    put("manifest/bad.json", "{\"name\": ");
    put("manifest/default.json",
        R"({"name": "default", "assets": [{"id": "assets/z.txt", "path": "assets/data/x.txt", "type": "TEXT"}]})");
    // SetUp already traced the broken stage file; clearing leaves just what the reload reports.
    traces.clear();
    Assets::setRoot(root);
    // One unreadable manifest is traced with its file name and line, and the other libraries still
    // load.
    EXPECT_TRUE(Assets::hasLibrary("shared"));
    // The identifier and the path differ in the new manifest, so the text of x.txt is found under
    // z.txt.
    EXPECT_EQ(Assets::getText("assets/z.txt"), "hello");
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_NE(traces[0].find("bad.json:1:"), std::string::npos) << traces[0];

    const ClassInfo* cls = Classes::find("openfl.utils.Assets");
    ASSERT_NE(cls, nullptr);
    Dynamic image = Classes::find("openfl.utils.AssetType")->createEnum("IMAGE", {});
    EXPECT_TRUE(cls->getStatic("exists")({Dynamic("shared:assets/shared/images/b.png"), image}).asBool());
    EXPECT_FALSE(cls->getStatic("exists")({Dynamic("assets/z.txt"), image}).asBool());
    EXPECT_EQ(cls->getStatic("getText")({Dynamic("assets/z.txt")}).str(), "hello");
    // A missing text, std::nullopt in C++, reaches dynamic callers as null.
    EXPECT_TRUE(cls->getStatic("getText")({Dynamic("assets/zz.txt")}).isNull());
    Dynamic cache = cls->getStatic("cache");
    EXPECT_TRUE(cache.get("hasBitmapData")({Dynamic("x")}).isBool());
}

TEST(AssetsBuild, ProjectManifestsAreWritten) {
    // The root is the working directory, so this must run from the project folder after its
    // manifests have been written.
    Assets::setRoot("./");
    for (const char* lib : {"default", "shared", "songs", "videos"}) EXPECT_TRUE(Assets::hasLibrary(lib)) << lib;
}

}  // namespace
