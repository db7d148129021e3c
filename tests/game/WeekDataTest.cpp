/*
 * Builds a small tree of week files in a base folder, a shared mods folder and several mod
 * folders, loads it through WeekData, and checks the order of the weeks, which copy of a week wins
 * and which mod folder it reports. The results live in static state of WeekData, PlayState and
 * Paths, so a test that reads the registry must call reloadWeekFiles first. The last test needs no
 * reload, as it reads files directly and builds a new week from the default data.
 */
#include "ContentDir.h"
#include "PlayState.h"
#include "SessionReset.h"
#include "WeekData.h"

namespace {

class WeekDataTest : public ContentDir {
protected:
    void SetUp() override {
        ContentDir::SetUp();
        // Each copy's storyName marks where it came from, so a test can tell which file won.
        week("assets/weeks/week1.json", "base1");
        week("mods/weeks/week1.json", "root1");
        week("mods/ModB/weeks/week2.json", "B2");
        write("assets/weeks/hid.json", R"({"storyName": "base", "hideStoryMode": false})");
        write("mods/weeks/hid.json", R"({"storyName": "root", "hideStoryMode": true})");
        // The repeated week1 and the fileless missingweek are there to be dropped: the tests
        // expect week1 once and missingweek not at all.
        write("assets/weeks/weekList.txt", "week1\nweek2\nhid\nweek1\nmissingweek\n");
        write("assets/weeks/broken.json", "{\"storyName\": ");
        write("assets/weeks/empty.json", "");
        week("mods/ModB/weeks/shared.json", "B");
        week("mods/ModC/weeks/shared.json", "C");
        week("mods/ModC/weeks/cweek.json", "C");
        week("mods/ModC/weeks/extra.json", "C");
        // Neither this upper-case extension nor the directory made next may turn up as a week.
        week("mods/ModC/weeks/caps.JSON", "C");
        mkdir("mods/ModC/weeks/dir.json");
        write("mods/ModC/weeks/weekList.txt", "cweek\n");
        week("mods/ModA/weeks/a.json", "A");
        week("mods/ModD/weeks/d.json", "D");
        week("mods/images/weeks/ignored.json", "ignored");
        // ModA is switched off first and on later; its week is expected to be absent, so the first
        // entry decides. ModB has no flag and ModD no entry, yet the weeks of both are expected to
        // load.
        write("modsList.txt", "ModA|0\nModB\nModC|1\nModA|1\n");
    }
    void TearDown() override {
        gametest::resetPlaySession();
        ContentDir::TearDown();
    }
    // The name is pasted into the JSON unescaped, so it must hold no quotes or backslashes.
    void week(const std::string& path, const std::string& storyName) {
        write(path, R"({"songs": [["Bopeebo", "dad", [1, 2, 3]]], "storyName": ")" + storyName + "\"}");
    }
    static std::vector<std::string> names() { return WeekData::weeksList->items; }
    static Ref<WeekData> get(const std::string& n) { return WeekData::weeksLoaded->get(n); }
};

TEST_F(WeekDataTest, RegistryOrderAndWinningCopies) {
    PlayState::isStoryMode = false;
    WeekData::reloadWeekFiles(false);
    // The names from the base weekList come first, then the remaining weeks mod by mod: shared
    // from ModB, cweek and extra from ModC, and d from the unlisted ModD last.
    EXPECT_EQ(names(), (std::vector<std::string>{"week1", "week2", "hid", "shared", "cweek", "extra", "d"}));
    struct Case {
        const char* week;
        const char* storyName;
        const char* folder;
    };
    for (auto c : {Case{"week1", "root1", ""}, Case{"week2", "B2", "ModB"}, Case{"hid", "root", ""},
                   Case{"shared", "B", "ModB"}, Case{"extra", "C", "ModC"}, Case{"d", "D", "ModD"}}) {
        ASSERT_TRUE(get(c.week)) << c.week;
        EXPECT_EQ(get(c.week)->storyName, c.storyName) << c.week;
        EXPECT_EQ(get(c.week)->folder, c.folder) << c.week;
        EXPECT_EQ(get(c.week)->fileName, c.week);
    }
    EXPECT_EQ(get("week1")->songs->at(0).at(0).asString(), "Bopeebo");
    EXPECT_TRUE(traced("assets/weeks/broken.json"));  // skipped; the other weeks still load

    PlayState::isStoryMode = true;
    WeekData::reloadWeekFiles(true);
    ASSERT_TRUE(get("hid"));
    // The root copy sets hideStoryMode, so in story mode the base copy takes its place and the
    // count stays at 7.
    EXPECT_EQ(get("hid")->storyName, "base");
    EXPECT_EQ(WeekData::weeksList->length(), 7);
}

TEST_F(WeekDataTest, CurrentWeekAndModFolder) {
    WeekData::reloadWeekFiles(nullptr);
    PlayState::storyWeek = 1;
    EXPECT_EQ(WeekData::getWeekFileName().asString(), "week2");
    EXPECT_EQ(WeekData::getCurrentWeek()->storyName, "B2");
    WeekData::setDirectoryFromWeek(WeekData::getCurrentWeek());
    EXPECT_EQ(Paths::currentModDirectory, "ModB");
    WeekData::setDirectoryFromWeek(get("week1"));
    EXPECT_EQ(Paths::currentModDirectory, "");
    // A leftover value is planted so that the call without a week has something to clear.
    Paths::currentModDirectory = "x";
    WeekData::setDirectoryFromWeek();
    EXPECT_EQ(Paths::currentModDirectory, "");
    // One below the first index and one past the last of the seven weeks: both must give null
    // rather than read out of range.
    for (int out : {-1, 7}) {
        PlayState::storyWeek = out;
        EXPECT_TRUE(WeekData::getWeekFileName().isNull());
        EXPECT_FALSE(WeekData::getCurrentWeek());
    }
    WeekData::loadTheFirstEnabledMod();
    // ModA's first entry is off and ModB carries no flag, so ModC is the first one explicitly
    // switched on.
    EXPECT_EQ(Paths::currentModDirectory, "ModC");
}

TEST_F(WeekDataTest, NewWeekFileAndWeekFileReads) {
    Dynamic w = WeekData::createWeekFile();
    EXPECT_EQ(w.get("songs").length(), 3);
    EXPECT_EQ(w.get("songs").at(2).at(0).asString(), "Dad Battle");
    EXPECT_EQ(w.get("weekBefore").asString(), "tutorial");
    EXPECT_TRUE(w.get("startUnlocked").asBool());
    EXPECT_EQ(w.get("freeplayColor").at(2).asInt(), 253);
    auto data = make<WeekData>(w, "custom");
    EXPECT_EQ(data->storyName, "Your New Week");
    EXPECT_EQ(data->weekCharacters->at(1), "bf");
    // An existing file without text and a missing file both read as null.
    EXPECT_TRUE(WeekData::getWeekFile("assets/weeks/empty.json").isNull());
    EXPECT_TRUE(WeekData::getWeekFile("assets/weeks/nothere.json").isNull());
    EXPECT_TRUE(Classes::find("WeekData")->getStatic("getWeekFile")({Dynamic("assets/weeks/week1.json")}).isAnon());
}

}  // namespace
