// The committed songs, weeks and stages read through the game's own loaders.
#include "Paths.h"
#include "Song.h"
#include "StageData.h"
#include "WeekData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Loads each song, its events file and the week list through Song, StageData and WeekData, then
// compares what comes back with values written here. The fixture resets the shared Paths state
// before each test, so lookups start from the same point whichever test ran earlier. kSongs is the
// table of expected values that the chart test walks, while the events and week tests carry their
// own expectations.
class ContentSongs : public ::testing::Test {
protected:
    void SetUp() override {
        Paths::currentModDirectory = "";
        Paths::currentLevel = nullptr;
        Paths::globalMods = newArray<std::string>();
    }
};

// Song folder, display name, starting tempo, opponent, stage, tempo changes.
struct SongRow {
    const char* folder;
    const char* name;
    double bpm;
    const char* opponent;
    const char* stage;
    // Counts the sections whose changeBPM flag is set, whether or not the tempo in them differs
    // from the one before.
    int tempoChanges;
};
const SongRow kSongs[] = {
    {"tutorial", "Tutorial", 100, "gf", "stage", 0},
    {"bopeebo", "Bopeebo", 110, "dad", "stage", 0},
    {"fresh", "Fresh", 120, "dad", "stage", 1},
    {"dad-battle", "Dad Battle", 150, "dad", "stage", 0},
    {"whos-the-best", "Who's the Best", 128, "bf-grumb", "stageGrumb", 0},
};

}  // namespace

TEST_F(ContentSongs, EveryChartLoadsWithNotesOnItsSteps) {
    for (const SongRow& row : kSongs) {
        // All three charts of a song are held to the same row, so tempo, opponent, stage and
        // number of tempo changes must agree between difficulties.
        for (const char* suffix : {"", "-normal", "-easy"}) {
            SCOPED_TRACE(std::string(row.folder) + suffix);
            // callers may pass display names; the loader forms the path
            Dynamic song = Song::loadFromJson(std::string(row.name) + suffix, row.name);
            ASSERT_FALSE(song.isNull());
            EXPECT_EQ(song.get("song").asString(), row.name);
            EXPECT_DOUBLE_EQ(song.get("bpm").asFloat(), row.bpm);
            EXPECT_EQ(song.get("player1").asString(), "bf");
            EXPECT_EQ(song.get("player2").asString(), row.opponent);
            EXPECT_EQ(song.get("gfVersion").asString(), "gf");
            EXPECT_EQ(StageData::forceNextDirectory.asString(), "");
            EXPECT_FALSE(StageData::getStageFile(song.get("stage").asString()).isNull());
            EXPECT_EQ(song.get("stage").asString(), row.stage);
            Dynamic notes = song.get("notes");
            ASSERT_GT(notes.length(), 8);
            int count = 0, changes = 0;
            // Both values carry over from section to section: a tempo stays in force until another
            // section changes it, and start is the sum of the sections before.
            double bpm = row.bpm, start = 0;
            for (int s = 0; s < notes.length(); ++s) {
                Dynamic sec = notes.at(s);
                if (sec.get("changeBPM").asBool()) {
                    bpm = sec.get("bpm").asFloat();
                    ++changes;
                }
                // A step is a quarter of a beat in milliseconds: at 100 BPM, 60000 / 100 / 4 =
                // 150. It is worked out after the tempo change, which therefore counts from its
                // own section's start.
                double step = 60000.0 / bpm / 4;
                Dynamic rows = sec.get("sectionNotes");
                for (int n = 0; n < rows.length(); ++n) {
                    double steps = (rows.at(n).at(0).asFloat() - start) / step;
                    EXPECT_NEAR(steps, std::round(steps), 0.01);
                    EXPECT_GE(steps, -0.01);
                    // Step 15 is the last one of a section; a note on step 16 belongs to the next
                    // section.
                    EXPECT_LT(steps, 15.5);
                    ++count;
                }
                // Sections are taken as 16 steps long, so at 150 ms a step the next one starts
                // 2400 ms later.
                start += 16 * step;
            }
            EXPECT_GT(count, 20);
            EXPECT_EQ(changes, row.tempoChanges);
        }
    }
}

TEST_F(ContentSongs, EventsFilesLoadWithBuiltInEvents) {
    for (const char* folder : {"bopeebo", "fresh", "dad-battle"}) {
        SCOPED_TRACE(folder);
        Dynamic song = Song::loadFromJson("events", folder);
        Dynamic events = song.get("events");
        ASSERT_GT(events.length(), 2);
        for (int i = 0; i < events.length(); ++i) {
            // Index 1 of an event holds its list of items, and index 0 of an item its name.
            Dynamic items = events.at(i).at(1);
            ASSERT_GT(items.length(), 0);
            for (int k = 0; k < items.length(); ++k) {
                std::string name = items.at(k).at(0).asString();
                EXPECT_TRUE(name == "Hey!" || name == "Set GF Speed" || name == "Add Camera Zoom" ||
                            name == "Play Animation" || name == "Camera Follow Pos" || name == "Alt Idle Animation" ||
                            name == "Screen Shake" || name == "Change Scroll Speed" || name == "Dadbattle Spotlight")
                    << name;
            }
        }
    }
}

TEST_F(ContentSongs, WeekRegistryListsTheBaseWeeksInOrder) {
    for (bool story : {true, false}) {
        WeekData::reloadWeekFiles(story);
        // Only the first two places are fixed, in both modes; further weeks may follow them.
        ASSERT_GE(WeekData::weeksList->length(), 2);
        EXPECT_EQ(WeekData::weeksList->at(0), "tutorial");
        EXPECT_EQ(WeekData::weeksList->at(1), "week1");
    }
}
