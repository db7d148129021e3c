/*
 * Checks how Paths turns names and keys into file paths, and which folder wins when several hold
 * the same file. The plain TEST cases compare returned strings, while the TEST_F cases build a
 * small tree of real files through the ContentDir fixture and look things up in it. The results
 * depend on static fields of Paths (currentLevel, currentModDirectory, globalMods), so a test
 * changes them between calls and the order of its lines matters.
 */
#include "ContentDir.h"
#include "Paths.h"

namespace {

using PathsTest = ContentDir;

TEST(PathsFormat, FormatToSongPath) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Characters are replaced one for one and runs are not merged: in "Test:Song #2" the space and
    // the # give a dash apiece, hence "song--2". Punctuation such as . , ' " % ? ! is dropped
    // instead, and nothing is trimmed, so two spaces become "--".
    for (auto c : {Case{"Philly Nice", "philly-nice"}, Case{"Dad's Battle!", "dads-battle"},
                   Case{"Test:Song #2", "test-song--2"}, Case{"a~b&c\\d;e<f>g", "a-b-c-d-e-f-g"},
                   Case{"W.h,a't\"%?!", "what"}, Case{"  ", "--"}, Case{"", ""}})
        EXPECT_EQ(Paths::formatToSongPath(c.in), c.out) << c.in;
}

TEST(PathsFormat, LibraryPaths) {
    EXPECT_EQ(Paths::getLibraryPath("x.txt", "default"), "assets/x.txt");
    EXPECT_EQ(Paths::getLibraryPath("x.txt", "preload"), "assets/x.txt");
    // A null library counts as the base one, like "default" and "preload": no "name:" prefix and
    // no subfolder. Another name appears twice, as the prefix and as the folder.
    EXPECT_EQ(Paths::getLibraryPath("x.txt", nullptr), "assets/x.txt");
    EXPECT_EQ(Paths::getLibraryPath("x.txt", "week1"), "week1:assets/week1/x.txt");
    EXPECT_EQ(Paths::getLibraryPathForce("images/a.png", "shared"), "shared:assets/shared/images/a.png");
    EXPECT_EQ(Paths::getPreloadPath(), "assets/");
    EXPECT_EQ(Paths::getPath("data/x.json", Paths::AssetType::TEXT, "week2"), "week2:assets/week2/data/x.json");
    Paths::currentLevel = nullptr;
    EXPECT_EQ(Paths::getPath("images/x.png", Paths::AssetType::IMAGE), "assets/images/x.png");
    // The name is stored in lower case. Setting a level does not by itself put its folder in the
    // path: the image below still resolves to the base "assets/".
    Paths::setCurrentLevel("Week1");
    EXPECT_EQ(Paths::currentLevel.asString(), "week1");
    EXPECT_EQ(Paths::getPath("images/x.png", Paths::AssetType::IMAGE), "assets/images/x.png");
    // The field is static and this plain TEST has no fixture to put it back, so the level is
    // cleared by hand before the remaining checks.
    Paths::currentLevel = nullptr;
    EXPECT_EQ(Paths::txt("intro"), "assets/data/intro.txt");
    EXPECT_EQ(Paths::json("a/b"), "assets/data/a/b.json");
    EXPECT_EQ(Paths::lua("scripts/x"), "assets/scripts/x.lua");
    EXPECT_EQ(Paths::shaderFragment("glow"), "assets/shaders/glow.frag");
    EXPECT_EQ(Paths::mods(), "mods/");
}

TEST_F(PathsTest, UnsafeKeysAreRefusedAsMissing) {
    // The files are real, so a refusal can be told from a plain miss: "mods/" joined with
    // "../secret.txt" would name this one.
    write("secret.txt", "top secret");
    write("mods/secret.txt", "x");
    for (const char* key : {"../secret.txt", "images/../../secret.txt", "/etc/passwd", "C:/x.png", "a\\b", "a//b",
                            "bad\nname", "x\x7f"}) {
        // Cleared per key, so that the trace found below was written by isSafeKey for this key and
        // not left by the one before.
        traces.clear();
        EXPECT_FALSE(Paths::isSafeKey(key)) << key;
        EXPECT_TRUE(traced("Refusing asset key")) << key;
        // A refused key looks like a missing file to callers: path functions give "", the
        // existence check false and the text reader null.
        EXPECT_EQ(Paths::modFolders(key), "") << key;
        EXPECT_EQ(Paths::getPath(key, Paths::AssetType::TEXT), "") << key;
        EXPECT_FALSE(Paths::fileExists(key, Paths::AssetType::TEXT)) << key;
        EXPECT_TRUE(Paths::getTextFromFile(key).isNull()) << key;
    }
    EXPECT_EQ(Paths::modsImages("../../secret"), "");
    EXPECT_EQ(Paths::font("../secret.txt"), "");
    // These are accepted. An empty key and a trailing slash are fine, and ".." is refused as a
    // whole path segment, not as part of a name like "a..b".
    for (const char* key : {"", "images/x.png", "characters/", "weeks/week1.json", "a..b/c.png"})
        EXPECT_TRUE(Paths::isSafeKey(key)) << key;
    // A level name that is not one plain name is never used.
    Paths::currentLevel = "../..";
    EXPECT_EQ(Paths::getPath("x.txt", Paths::AssetType::TEXT), "assets/x.txt");
    // Unlike a bad current level, which is ignored in favour of the base folder, a bad library
    // passed by the caller gives an empty path.
    EXPECT_EQ(Paths::getLibraryPath("x.txt", "../lib"), "");
    // So is a current mod folder that is not one plain name.
    Paths::currentLevel = nullptr;
    write("mods/x/data/a.txt", "a");
    Paths::currentModDirectory = "../mods/x";
    // "mods/../mods/x/data/a.txt" would reach the file just written, so the root path here shows
    // that the folder name was ignored.
    EXPECT_EQ(Paths::modFolders("data/a.txt"), "mods/data/a.txt");
    EXPECT_FALSE(Paths::fileExists("data/a.txt", Paths::AssetType::TEXT));
}

TEST_F(PathsTest, ModLookupOrder) {
    // The mods root is the fallback and is returned without checking that the file is there;
    // callers must test for existence themselves.
    EXPECT_EQ(Paths::modFolders("data/x.json"), "mods/data/x.json");  // nothing exists
    write("mods/data/x.json", "root");
    write("mods/GlobalA/data/x.json", "a");
    write("mods/GlobalB/data/x.json", "b");
    write("mods/GlobalB/data/y.json", "b");
    write("mods/Current/data/x.json", "c");
    Paths::globalMods = newArray<std::string>({"GlobalA", "GlobalB"});
    // Global mods are tried in list order and before the root, which also holds x.json. GlobalA
    // has no y.json, so the search for that one moves on to GlobalB.
    EXPECT_EQ(Paths::modFolders("data/x.json"), "mods/GlobalA/data/x.json");
    EXPECT_EQ(Paths::modFolders("data/y.json"), "mods/GlobalB/data/y.json");
    Paths::currentModDirectory = "Current";
    // The current mod is tried before the global ones, though it is not in globalMods.
    EXPECT_EQ(Paths::modFolders("data/x.json"), "mods/Current/data/x.json");
    EXPECT_EQ(Paths::modsJson("x"), "mods/Current/data/x.json");
    EXPECT_EQ(Paths::modFolders("data/z.json"), "mods/data/z.json");
}

TEST_F(PathsTest, FileExistsAndText) {
    write("mods/data/root.txt", "mods root");
    write("mods/M/data/cur.txt", "current");
    write("mods/G/data/global.txt", "global");
    write("assets/data/base.txt", "base");
    write("assets/data/both.txt", "base copy");
    write("mods/data/both.txt", "mod copy");
    write("assets/week3/data/lvl.txt", "level");
    write("assets/shared/data/sh.txt", "shared");
    Paths::globalMods = newArray<std::string>({"G"});
    EXPECT_TRUE(Paths::fileExists("data/root.txt", Paths::AssetType::TEXT));  // "mods//data/root.txt"
    EXPECT_FALSE(Paths::fileExists("data/cur.txt", Paths::AssetType::TEXT));
    EXPECT_FALSE(Paths::fileExists("data/global.txt", Paths::AssetType::TEXT));  // globals not consulted
    Paths::currentModDirectory = "M";
    EXPECT_TRUE(Paths::fileExists("data/cur.txt", Paths::AssetType::TEXT));

    // The text reader does look in global mods, so it can return text for a key that fileExists
    // reports as absent.
    EXPECT_EQ(Paths::getTextFromFile("data/global.txt").asString(), "global");
    EXPECT_EQ(Paths::getTextFromFile("data/both.txt").asString(), "mod copy");
    // The second argument skips the mod folders, which uncovers the base copy.
    EXPECT_EQ(Paths::getTextFromFile("data/both.txt", true).asString(), "base copy");
    // The file lies in the week3 folder, which is searched once week3 is the current level.
    EXPECT_TRUE(Paths::getTextFromFile("data/lvl.txt").isNull());
    Paths::setCurrentLevel("week3");
    EXPECT_EQ(Paths::getTextFromFile("data/lvl.txt").asString(), "level");
    EXPECT_EQ(Paths::getTextFromFile("data/sh.txt").asString(), "shared");
    EXPECT_TRUE(Paths::getTextFromFile("data/none.txt").isNull());
}

TEST_F(PathsTest, ModDirectories) {
    EXPECT_EQ(Paths::getModDirectories()->length(), 0);  // no mods folder
    mkdir("mods/images");
    // Differs from the folder above in case alone: "images" is on the ignore list and "Images" is
    // not, so the comparison is case-sensitive.
    mkdir("mods/Images");
    mkdir("mods/ModA");
    write("mods/readme.txt", "plain file");
    auto dirs = Paths::getModDirectories();
    EXPECT_TRUE(dirs->contains("Images"));
    EXPECT_TRUE(dirs->contains("ModA"));
    EXPECT_FALSE(dirs->contains("images"));
    EXPECT_FALSE(dirs->contains("readme.txt"));
    EXPECT_EQ(dirs->length(), 2);
}

TEST_F(PathsTest, GlobalModsFromTheModList) {
    EXPECT_EQ(Paths::pushGlobalMods()->length(), 0);  // no modsList.txt
    // A line is a folder name, "|" and a flag. To qualify it needs the flag 1 and a pack.json
    // whose runsGlobally is true, so "NoFlag" and "Off" fail here despite their good pack files.
    write("modsList.txt", "NoFlag\nOff|0\nBroken|1\nOn|1\nNotGlobal|1\nEmpty|1\nOn|1\n");
    for (const char* m : {"NoFlag", "Off", "On"})
        write(std::string("mods/") + m + "/pack.json", R"({"runsGlobally": true})");
    write("mods/Broken/pack.json", "{runsGlobally: oops");
    write("mods/NotGlobal/pack.json", R"({"runsGlobally": false})");
    // An empty pack file is skipped silently, whereas the malformed one leaves a trace; the count
    // of one at the end depends on that difference.
    write("mods/Empty/pack.json", "");
    auto mods = Paths::pushGlobalMods();
    ASSERT_EQ(mods->length(), 2);
    EXPECT_EQ(mods->at(0), "On");
    EXPECT_EQ(mods->at(1), "On");  // one entry per qualifying line
    // The pointers are compared: all three names refer to one shared array, so a change made
    // through one is seen through the others.
    EXPECT_EQ(Paths::getGlobalMods().get(), Paths::globalMods.get());
    EXPECT_EQ(Paths::globalMods.get(), mods.get());
    EXPECT_EQ(traces.size(), 1u);  // the broken pack file
}

TEST(PathsByName, StaticsAndMethods) {
    const ClassInfo* cls = Classes::find("Paths");
    ASSERT_TRUE(cls);
    EXPECT_EQ(cls->getStatic("formatToSongPath")({Dynamic("Satin Panties")}).asString(), "satin-panties");
    EXPECT_EQ(cls->getStatic("getPreloadPath")({}).asString(), "assets/");
    EXPECT_EQ(cls->getStatic("ignoreModFolders").length(), 15);
    EXPECT_FALSE(cls->hasStatic("SOUND_EXT"));
    // By name, the asset type is passed as the string "TEXT" instead of the enum value.
    EXPECT_EQ(cls->getStatic("getPath")({Dynamic("x.txt"), Dynamic("TEXT"), Dynamic("week1")}).asString(),
              "week1:assets/week1/x.txt");
}

}  // namespace
