/*
 * Checks how a chart's stage decides which asset directory is used next. StageData::loadDirectory
 * finds the stage's JSON file and leaves its directory in the static
 * StageData::forceNextDirectory; LoadingState::getNextState then moves that into
 * Paths::currentLevel and sets the field back to null. Because the field outlives a test, the
 * fixture clears it. Other cases cover the stage chosen from the song name when the chart has
 * none, and the order in which mod and base files are searched.
 */
#include "ContentDir.h"
#include "LoadingState.h"
#include "StageData.h"

#include "core/ClassInfo.h"

namespace {

class StageDataTest : public ContentDir {
protected:
    void TearDown() override {
        StageData::forceNextDirectory = Dynamic();
        ContentDir::TearDown();
    }
    // Both values are Dynamic so that a test can pass null; the key is then present but holds
    // null.
    static Dynamic chart(Dynamic song, Dynamic stage) {
        auto c = newAnon();
        c->set("song", song);
        c->set("stage", stage);
        return c;
    }
};

TEST_F(StageDataTest, ChartStageSelectsTheNextLevel) {
    write("assets/stages/stage.json", R"({"directory": "week1", "defaultZoom": 0.9})");
    StageData::loadDirectory(chart("Whatever", "stage"));
    EXPECT_EQ(StageData::forceNextDirectory.asString(), "week1");
    Dynamic target = newAnon();
    EXPECT_EQ(LoadingState::getNextState(target, false).asObject(), target.asObject());
    EXPECT_EQ(Paths::currentLevel.asString(), "week1");
    EXPECT_TRUE(StageData::forceNextDirectory.isNull());
    EXPECT_TRUE(traced("source/LoadingState:162: Setting asset folder to week1"));
    // The first call used up the directory, so this one finds null and falls back to "shared".
    LoadingState::getNextState(target, false);
    EXPECT_EQ(Paths::currentLevel.asString(), "shared");
}

TEST_F(StageDataTest, NextDirectoryIsNullUntilAChartNamesOne) {
    const ClassInfo* cls = Classes::find("StageData");
    EXPECT_TRUE(cls->getStatic("forceNextDirectory").isNull());
    write("assets/stages/plain.json", R"({"defaultZoom": 0.9})");
    write("assets/stages/week.json", R"({"directory": "week1"})");
    struct Case {
        const char* stage;
        Dynamic directory;  // null: the stage file has no "directory"
    };
    // Three different outcomes: the file's directory, null when the file has none, and an empty
    // string when there is no stage file.
    for (const Case& c : {Case{"week", "week1"}, Case{"plain", nullptr}, Case{"nothere", ""}}) {
        SCOPED_TRACE(c.stage);
        StageData::loadDirectory(chart("Song", c.stage));
        Dynamic now = cls->getStatic("forceNextDirectory");
        // Null and the empty string are distinct results, so nullness is compared apart from the
        // text.
        EXPECT_EQ(now.isNull(), c.directory.isNull());
        EXPECT_EQ(now.asString(), c.directory.asString());
    }
    // A stage file without a directory leads to "shared", and the hand-over
    // leaves null behind.
    StageData::loadDirectory(chart("Song", "plain"));
    LoadingState::getNextState(newAnon(), false);
    EXPECT_EQ(Paths::currentLevel.asString(), "shared");
    EXPECT_TRUE(cls->getStatic("forceNextDirectory").isNull());
}

TEST_F(StageDataTest, FallbackBySongName) {
    // Each file gives its own stage name as the directory, so the result shows which stage was
    // picked.
    for (const char* stage : {"limo", "mallEvil", "stage", "tank", "philly"})
        write(std::string("assets/stages/") + stage + ".json", std::string(R"({"directory": ")") + stage + "\"}");
    struct Case {
        Dynamic song, stage;
        const char* directory;
    };
    const Case cases[] = {
        {"Satin Panties", nullptr, "limo"}, {"Winter Horrorland", nullptr, "mallEvil"},
        {"Tutorial", nullptr, "stage"},     {nullptr, nullptr, "stage"},
        {"UGH", nullptr, "tank"},           {"Philly Nice", nullptr, "philly"},
        {"Satin Panties", "", ""},  // the chart's own (empty) name is used unchanged
    };
    for (const auto& c : cases) {
        // No case expects "x", so a call that leaves the field alone cannot pass on the result of
        // the case before.
        StageData::forceNextDirectory = "x";
        StageData::loadDirectory(chart(c.song, c.stage));
        EXPECT_EQ(StageData::forceNextDirectory.asString(), c.directory) << c.song.toString();
    }
    EXPECT_EQ(StageData::stageForSong("thorns"), "schoolEvil");
    EXPECT_EQ(StageData::stageForSong("cocoa"), "mall");
}

TEST_F(StageDataTest, ModFilesFirstAndBadFilesReadAsNone) {
    // The same stage is added from weakest to strongest place: base, global mod, current mod. The
    // earlier files stay on disk, so each new answer proves the order of search.
    write("assets/stages/club.json", R"({"directory": "base"})");
    EXPECT_EQ(StageData::getStageFile("club").get("directory").asString(), "base");
    write("mods/Global/stages/club.json", R"({"directory": "global"})");
    Paths::globalMods = newArray<std::string>({"Global"});
    EXPECT_EQ(StageData::getStageFile("club").get("directory").asString(), "global");
    write("mods/Mine/stages/club.json", R"({"directory": "mine", "camera_speed": 2})");
    Paths::currentModDirectory = "Mine";
    Dynamic club = StageData::getStageFile("club");
    EXPECT_EQ(club.get("directory").asString(), "mine");
    EXPECT_DOUBLE_EQ(club.get("camera_speed").asFloat(), 2);

    EXPECT_TRUE(StageData::getStageFile("nothere").isNull());
    // A missing file is an ordinary case and leaves no trace, unlike the bad files below.
    EXPECT_TRUE(traces.empty());
    write("assets/stages/broken.json", "{\"directory\": ");
    // Valid JSON, but not an object, so it is rejected just like the text that is cut short.
    write("assets/stages/list.json", "[1, 2]");
    for (const char* bad : {"broken", "list"}) {
        traces.clear();
        EXPECT_TRUE(StageData::getStageFile(bad).isNull()) << bad;
        EXPECT_TRUE(traced(std::string("assets/stages/") + bad + ".json")) << bad;
    }
    StageData::forceNextDirectory = "x";
    StageData::loadDirectory(chart(nullptr, "broken"));
    // A bad file counts as a missing one here: the result is an empty string, not null.
    EXPECT_TRUE(StageData::forceNextDirectory.isString());
    EXPECT_EQ(StageData::forceNextDirectory.asString(), "");

    // From assets/stages, "../../" leads to the content root, where this file does exist. The null
    // below must therefore come from refusing the key and not from a failed search.
    write("secret.json", R"({"directory": "escaped"})");
    traces.clear();
    EXPECT_TRUE(StageData::getStageFile("../../secret").isNull());
    EXPECT_TRUE(traced("Refusing asset key"));
}

}  // namespace
