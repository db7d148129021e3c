// Content that tries to reach outside "mods/" and "assets/": library
// prefixes, description texts that look like paths, symbolic links, FIFOs,
// devices and oversized files.
#include "Character.h"
#include "ContentDir.h"
#include "CoolUtil.h"
#include "DialogueBoxKinet.h"
#include "DialogueCharacter.h"
#include "Paths.h"
#include "Song.h"
#include "StageData.h"
#include "WeekData.h"
#include "flixel/FlxG.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/system/frontEnds/BitmapFrontEnd.h"
#include "openfl/media/Sound.h"
#include "sys/io/File.h"

#include <functional>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// The game's folder is "game/" inside the scratch folder, so "../x" names a
// file that exists but lies outside it.
class PathsEscapeTest : public ContentDir {
protected:
    void SetUp() override {
        ContentDir::SetUp();
        mkdir("game");
        fs::current_path("game");
        savedBitmap = FlxG::bitmap;
        FlxG::bitmap = make<BitmapFrontEnd>();
        Paths::currentTrackedAssets = newMap<std::string, Ref<FlxGraphic>>();
        Paths::currentTrackedSounds = newMap<std::string, Ref<Sound>>();
    }
    void TearDown() override {
        Paths::currentTrackedAssets = newMap<std::string, Ref<FlxGraphic>>();
        Paths::currentTrackedSounds = newMap<std::string, Ref<Sound>>();
        FlxG::bitmap = savedBitmap;
        fs::current_path(root);
        ContentDir::TearDown();
    }
    Ref<BitmapFrontEnd> savedBitmap;
};

const char* const kAtlas =
    R"(<TextureAtlas><SubTexture name="a0000" x="0" y="0" width="4" height="4"/></TextureAtlas>)";

TEST_F(PathsEscapeTest, TheKeyAfterALibraryPrefixIsCheckedToo) {
    copyFromProject("assets/sounds/cancelMenu.ogg", "secret.ogg");  // outside the game folder
    write("secret.xml", kAtlas);
    for (const char* key : {"x:../secret", "x:/etc/passwd", "lib:a/../../b", "a:b:../c"}) {
        traces.clear();
        EXPECT_FALSE(Paths::isSafeKey(key)) << key;
        EXPECT_TRUE(traced("Refusing asset key")) << key;
    }
    EXPECT_FALSE(Paths::sound("x:../../secret"));
    EXPECT_FALSE(Paths::sound("x:../secret"));
    EXPECT_EQ(Paths::getPath("sounds/x:../secret.ogg", Paths::AssetType::SOUND), "");
    EXPECT_EQ(Paths::currentTrackedSounds->size(), 0);
    // The engine's atlas text loader strips a prefix the same way.
    traces.clear();
    EXPECT_FALSE(FlxAtlasFrames::textLoader("lib:../secret.xml"));
    EXPECT_TRUE(traced("Refusing atlas description path"));
    EXPECT_TRUE(Paths::isSafeKey("shared:assets/shared/images/x.png"));
}

TEST_F(PathsEscapeTest, APlainNameIsOnePathPart) {
    for (const char* name : {"", ".", "..", "a/b", "a\\b", "C:x", "lib:x", "/abs", "tab\tname"})
        EXPECT_FALSE(Paths::isSafeName(name, false)) << name;
    for (const char* name : {"Glow Note", "a~b", "~mod", "week1", "x.y", "Hurt Note"})
        EXPECT_TRUE(Paths::isSafeName(name, false)) << name;
}

TEST_F(PathsEscapeTest, ADescriptionTextIsNeverTakenAsAPath) {
    copyFromProject("assets/images/bad.png", "mods/images/x.png");
    write("elsewhere.xml", kAtlas);
    // Texts that name a file outside, a device and a missing file: each is read
    // as XML text (and fails as such) instead of being opened.
    for (std::string text : {(fs::current_path().parent_path() / "elsewhere.xml").string(), std::string("/dev/zero"),
                             std::string("../elsewhere.xml")}) {
        write("mods/images/x.xml", text);
        traces.clear();
        EXPECT_FALSE(Paths::getSparrowAtlas("x")) << text;
        EXPECT_TRUE(traced("Could not read Sparrow atlas text")) << text;
    }
    write("mods/images/x.xml", kAtlas);
    auto atlas = Paths::getSparrowAtlas("x");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->numFrames(), 1);
    write("mods/images/x.txt", "/dev/zero");
    EXPECT_EQ(Paths::getPackerAtlas("x")->numFrames(), 0);  // one malformed line
}

TEST_F(PathsEscapeTest, SymbolicLinksMustStayInsideModsOrAssets) {
    copyFromProject("assets/images/bad.png", "../outside/secret.png");
    copyFromProject("assets/images/bad.png", "assets/images/base.png");
    write("../outside/weeks/w.json", R"({"songs": []})");
    write("../outside/secret.txt", "secret");
    mkdir("mods/images");
    mkdir("mods/data");
    fs::create_symlink(fs::absolute("../outside/secret.png"), "mods/images/abs.png");
    fs::create_symlink("../../../outside/secret.png", "mods/images/rel.png");
    fs::create_symlink("../../assets/images/base.png", "mods/images/inside.png");
    fs::create_symlink(fs::absolute("../outside"), "mods/Evil");
    fs::create_symlink("../../../outside/secret.txt", "mods/data/secret.txt");
    for (const char* key : {"abs", "rel"}) {
        traces.clear();
        EXPECT_FALSE(Paths::image(key)) << key;
        EXPECT_TRUE(traced("leads outside mods/ and assets/")) << key;
        EXPECT_TRUE(traced("oh no its returning null NOOOO")) << key;
    }
    // A link that stays inside the content folders is followed.
    ASSERT_TRUE(Paths::image("inside"));
    // A linked mod folder that leads outside is no mod, and its files are missing.
    EXPECT_FALSE(Paths::getModDirectories()->contains("Evil"));
    Paths::currentModDirectory = "Evil";
    EXPECT_EQ(Paths::modFolders("secret.png"), "mods/secret.png");
    EXPECT_FALSE(Paths::fileExists("secret.png", Paths::AssetType::IMAGE));
    EXPECT_TRUE(WeekData::getWeekFile("mods/Evil/weeks/w.json").isNull());
    Paths::currentModDirectory = "";
    EXPECT_TRUE(Paths::getTextFromFile("data/secret.txt").isNull());
    EXPECT_TRUE(CoolUtil::coolTextFile("mods/data/secret.txt")->empty());
    EXPECT_FALSE(Paths::readContent("mods/data/secret.txt"));
    // A link below the game folder itself is fine for files that are not content.
    fs::create_symlink("../outside/secret.txt", "modsList.txt");
    EXPECT_EQ(CoolUtil::coolTextFile("modsList.txt")->length(), 1);
}

TEST_F(PathsEscapeTest, OnlyRegularFilesWithinTheSizeBoundAreRead) {
    mkdir("mods/data/song");
    mkdir("mods/stages");
    ASSERT_EQ(::mkfifo("mods/data/song/song.json", 0644), 0);
    ASSERT_EQ(::mkfifo("mods/stages/pipe.json", 0644), 0);
    fs::create_symlink("/dev/zero", "mods/data/zero.txt");
    { std::ofstream big("mods/data/big.txt", std::ios::binary); }
    fs::resize_file("mods/data/big.txt", File::MAX_READ_BYTES + 1);  // sparse: takes no disk
    // Each comes back at once as missing or unreadable (a FIFO would block the
    // game, /dev/zero would never end).
    EXPECT_FALSE(Paths::readContent("mods/data/song/song.json"));
    EXPECT_FALSE(Paths::readContent("mods/data/zero.txt"));
    EXPECT_FALSE(Paths::readContent("mods/data/big.txt"));
    EXPECT_FALSE(File::tryGetContent("mods/data/big.txt"));
    EXPECT_FALSE(File::tryGetContent("mods/stages/pipe.json"));
    EXPECT_FALSE(File::tryGetContent("/dev/zero"));
    EXPECT_TRUE(Paths::getTextFromFile("data/zero.txt").isNull());
    EXPECT_TRUE(StageData::getStageFile("pipe").isNull());
    EXPECT_THROW(Song::loadFromJson("song", "song"), RuntimeError);
    EXPECT_FALSE(Sound::fromFile("mods/stages/pipe.json")->buffer);
}

// A FIFO or a folder in place of a mod's file falls back like a missing file,
// and a trace line names what was passed over.
TEST_F(PathsEscapeTest, AFifoOrFolderInPlaceOfAModFileIsNamed) {
    copyFromProject("assets/images/bad.png", "mods/images/atlas1.png");
    struct Case {
        const char* file;
        bool fifo;
        std::function<void()> load;
    };
    const Case cases[] = {
        {"mods/data/song1/song1.json", false, [] { EXPECT_THROW(Song::loadFromJson("song1", "song1"), RuntimeError); }},
        {"mods/stages/stage1.json", true, [] { EXPECT_TRUE(StageData::getStageFile("stage1").isNull()); }},
        {"mods/characters/char1.json", true, [] { make<Character>(0, 0, "char1"); }},
        {"mods/images/pic1.png", true, [] { EXPECT_FALSE(Paths::image("pic1")); }},
        {"mods/images/atlas1.xml", false, [] { Paths::getSparrowAtlas("atlas1"); }},
        {"mods/sounds/snd1.ogg", true, [] { EXPECT_FALSE(Paths::sound("snd1")); }},
        {"mods/images/dialogue/port1.json", false,
         [] { EXPECT_NE(DialogueCharacter::portraitFile("port1"), "mods/images/dialogue/port1.json"); }},
        {"mods/data/song1/dialogue.json", true,
         [] { EXPECT_THROW(DialogueBoxKinet::parseDialogue("mods/data/song1/dialogue.json"), RuntimeError); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        fs::path file(c.file);
        mkdir(file.parent_path().string());
        if (c.fifo) ASSERT_EQ(::mkfifo(c.file, 0644), 0);
        else mkdir(c.file);
        traces.clear();
        c.load();
        std::string line = std::string("Refusing \"") + c.file + "\": it is not a regular file (" +
                           (c.fifo ? "a FIFO" : "a folder") + ")";
        EXPECT_TRUE(traced(line)) << line;
    }
}

}  // namespace
