/*
 * Exercises the best-score tables together with the save file behind them. Each fixture test gets
 * its own temporary save folder, three known difficulties and empty maps, because Highscore,
 * CoolUtil and FlxG keep their state in statics. Scores go in through the save calls and are read
 * back through the getters, from the save's data, or after a simulated restart. The rounding test
 * at the end needs none of this and runs without the fixture.
 */
#include "CoolUtil.h"
#include "Highscore.h"
#include "flixel/FlxG.h"
#include "flixel/util/FlxSave.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

class HighscoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so this must be a writable array and not a string
        // literal. The folder variable is set before bind so that the save opens there.
        char tmpl[] = "/tmp/jivvin-scores-XXXXXX";
        dir = mkdtemp(tmpl);
        setenv("JIVVIN_SAVE_DIR", dir.c_str(), 1);
        FlxG::save = make<FlxSave>();
        ASSERT_TRUE(FlxG::save->bind("jivvin", "marblefox77"));
        // Keeps the reference to the old list. The next line installs a new array instead of
        // editing the old one, so TearDown only has to put the reference back.
        savedDiffs = CoolUtil::difficulties;
        CoolUtil::difficulties = newArray<std::string>({"Easy", "Normal", "Hard"});
        Highscore::songScores = newMap<std::string, Dynamic>();
        Highscore::songRating = newMap<std::string, Dynamic>();
        Highscore::weekScores = newMap<std::string, Dynamic>();
    }
    void TearDown() override {
        CoolUtil::difficulties = savedDiffs;
        // Replaces the save bound to this test's folder before the folder is removed, so later
        // code does not hold on to it.
        FlxG::save = make<FlxSave>();
        unsetenv("JIVVIN_SAVE_DIR");
        std::filesystem::remove_all(dir);
    }
    // Reads the save's own data, bypassing the Highscore members, to show that a value was really
    // handed to the save.
    static Dynamic saved(const char* field, const std::string& key) {
        return FlxG::save->data.get(field).as<MapBase>()->getDyn(key);
    }
    std::string dir;
    Array<std::string> savedDiffs;
};

TEST_F(HighscoreTest, BestScoresOnly) {
    // Keys are lower case with dashes for spaces, plus the difficulty. Index 0 adds "-easy", while
    // index 2, "Hard", adds nothing.
    EXPECT_EQ(Highscore::formatSong("Dad Battle", 0), "dad-battle-easy");
    EXPECT_EQ(Highscore::formatSong("dad-battle", 2), "dad-battle");
    Highscore::saveScore("Dad Battle", 1000, 2, 0.9);
    EXPECT_EQ(Highscore::getScore("dad-battle", 2), 1000);  // names share one key
    EXPECT_DOUBLE_EQ(Highscore::getRating("DAD BATTLE", 2), 0.9);
    Highscore::saveScore("Dad Battle", 1000, 2, 1.0);  // equal score: nothing stored
    EXPECT_DOUBLE_EQ(Highscore::getRating("Dad Battle", 2), 0.9);
    Highscore::saveScore("Dad Battle", 1200, 2);  // rating -1: score only
    EXPECT_EQ(Highscore::getScore("Dad Battle", 2), 1200);
    EXPECT_DOUBLE_EQ(Highscore::getRating("Dad Battle", 2), 0.9);
    Highscore::saveScore("Dad Battle", 1300, 2, 0);  // 0 counts as a rating
    EXPECT_DOUBLE_EQ(Highscore::getRating("Dad Battle", 2), 0);
    // A lower score is dropped even though its rating is better; the score decides, not the
    // rating.
    Highscore::saveScore("Dad Battle", 500, 2, 1);
    EXPECT_EQ(Highscore::getScore("Dad Battle", 2), 1300);

    Highscore::saveWeekScore("Week 1", 5000, 1);
    Highscore::saveWeekScore("Week 1", 4000, 1);
    EXPECT_EQ(Highscore::getWeekScore("week-1", 1), 5000);
    Highscore::resetWeek("Week 1", 1);
    EXPECT_EQ(Highscore::getWeekScore("week-1", 1), 0);
}

TEST_F(HighscoreTest, UnknownKeysAndResetsLeaveZeroEntriesInTheSave) {
    // Asking for an unknown song is not a pure read: it stores a zero under "fresh-normal", in the
    // map and in the save.
    EXPECT_EQ(Highscore::getScore("Fresh", 1), 0);
    EXPECT_TRUE(Highscore::songScores->exists("fresh-normal"));
    EXPECT_EQ(saved("songScores", "fresh-normal").asInt(), 0);
    EXPECT_DOUBLE_EQ(Highscore::getRating("Fresh", 1), 0);
    Highscore::saveScore("Fresh", 10, 1, 0.5);
    Highscore::resetSong("Fresh", 1);
    EXPECT_EQ(saved("songScores", "fresh-normal").asInt(), 0);
    EXPECT_DOUBLE_EQ(saved("songRating", "fresh-normal").asFloat(), 0);
    // After the reset the best is 0, so even a score of 1 counts as a new record.
    Highscore::saveScore("Fresh", 1, 1, 0.25);
    EXPECT_EQ(Highscore::getScore("Fresh", 1), 1);
}

TEST_F(HighscoreTest, DamagedEntriesCountAsZero) {
    // The bad values are put straight into the maps. The tests use index 2, so the keys carry no
    // difficulty suffix.
    Highscore::songScores->set("fresh", nullptr);
    Highscore::songScores->set("bopeebo", "garbage");
    Highscore::weekScores->set("tutorial", nullptr);
    Highscore::songRating->set("fresh", nullptr);
    EXPECT_EQ(Highscore::getScore("Fresh", 2), 0);
    EXPECT_DOUBLE_EQ(Highscore::getRating("Fresh", 2), 0);
    Highscore::saveScore("Fresh", 100, 2, 0.5);
    // The text entry counts as 0, so 5 beats it and replaces the damaged value.
    Highscore::saveScore("Bopeebo", 5, 2);
    Highscore::saveWeekScore("Tutorial", 7, 2);
    EXPECT_EQ(Highscore::getScore("Fresh", 2), 100);
    EXPECT_DOUBLE_EQ(Highscore::getRating("Fresh", 2), 0.5);
    EXPECT_EQ(Highscore::getScore("Bopeebo", 2), 5);
    EXPECT_EQ(Highscore::getWeekScore("Tutorial", 2), 7);
}

TEST_F(HighscoreTest, LoadTakesTheStoredMapsAndScoresSurviveARestart) {
    auto before = Highscore::songScores;
    Highscore::load();  // nothing stored: the members stay
    EXPECT_EQ(Highscore::songScores.get(), before.get());

    Highscore::saveScore("South", 4200, 0, 0.75);
    Highscore::saveWeekScore("Week 2", 9000, 0);
    // A new run: fresh members, the save read back from disk.
    Highscore::songScores = newMap<std::string, Dynamic>();
    // The test never flushes the save itself, so the scores must reach the disk without help from
    // the caller for the new FlxSave to find them.
    Highscore::songRating = newMap<std::string, Dynamic>();
    Highscore::weekScores = newMap<std::string, Dynamic>();
    FlxG::save = make<FlxSave>();
    ASSERT_TRUE(FlxG::save->bind("jivvin", "marblefox77"));
    Highscore::load();
    EXPECT_EQ(Highscore::songScores.get(), FlxG::save->data.get("songScores").asObject());  // the stored map itself
    EXPECT_EQ(Highscore::getScore("South", 0), 4200);
    EXPECT_DOUBLE_EQ(Highscore::getRating("South", 0), 0.75);
    EXPECT_EQ(Highscore::getWeekScore("Week 2", 0), 9000);
    // A field of another kind is ignored.
    FlxG::save->data.set("weekScores", "oops");
    // The text is not taken over as a map; weekScores keeps the one loaded before, which still
    // holds 9000.
    Highscore::load();
    EXPECT_EQ(Highscore::getWeekScore("Week 2", 0), 9000);
}

TEST(HighscoreFloor, FloorDecimal) {
    struct Case {
        double v;
        int d;
        double want;
    };
    // Rounds down, never to nearest, so -0.5 gives -1. The 0.29 case shows binary fractions at
    // work: 0.29 * 100 is slightly under 29, floors to 28 and gives 0.28. A negative digit count
    // acts like 0, so 5.55 gives 5.
    for (auto c : {Case{0.98765, 2, 0.98}, Case{3.7, 0, 3}, Case{-0.5, 0, -1}, Case{12.3456, 2, 12.34},
                   Case{0.29, 2, 0.28}, Case{5.55, -1, 5}})
        EXPECT_DOUBLE_EQ(Highscore::floorDecimal(c.v, c.d), c.want) << c.v << " " << c.d;
}

}  // namespace
