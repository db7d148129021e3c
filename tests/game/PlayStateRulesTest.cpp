/*
 * Checks the rules of play as plain functions: each test passes in numbers or a small record and
 * looks at the answer, without building a play state, a song or a script. One group turns judged
 * hits into an accuracy, a rating name, a combo label and the score line, while others cover keys,
 * digits, death and health. The achievement tests fill a record of facts and ask whether one id
 * holds, changing facts one or two at a time to show which of them matter. Only the constant
 * rating table is shared, so the tests can run in any order.
 */
#include "PlayStateRules.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace playrules;

namespace {

// Each number is the upper edge of its row and does not belong to it; the first row whose edge
// lies above the ratio wins, so the rows must stay in rising order. 0.695 is past 0.69 but below
// 0.7, which makes it "Nice". A ratio of 1 is below no edge and takes the last row.
const std::vector<RatingRow> kRows = {{"You Suck!", 0.2}, {"Shit", 0.4},   {"Bad", 0.5},  {"Bruh", 0.6},
                                      {"Meh", 0.69},      {"Nice", 0.7},   {"Good", 0.8}, {"Great", 0.9},
                                      {"Sick!", 1},       {"Perfect!!", 1}};

TEST(PlayStateRulesTest, KeyToLaneTakesTheFirstLaneHoldingIt) {
    auto keys = newArray<Array<int>>(
        {newArray<int>({65, 37}), newArray<int>({83, 40}), Array<int>(), newArray<int>({68, 83})});
    EXPECT_EQ(laneOfKey(keys, 37), 0);
    EXPECT_EQ(laneOfKey(keys, 83), 1);  // also bound on lane 3
    EXPECT_EQ(laneOfKey(keys, 68), 3);  // past a lane without a list
    EXPECT_EQ(laneOfKey(keys, 99), -1);
    EXPECT_EQ(laneOfKey(keys, -1), -1);
    // A missing table gives the same -1 as an unbound key, so callers have one case to handle.
    EXPECT_EQ(laneOfKey(Array<Array<int>>(), 37), -1);
}

TEST(PlayStateRulesTest, RatingNameByThreshold) {
    // Comparisons with NaN are false, so a plain search would run through to the last row and
    // award the best name. The last case requires the first row instead.
    struct Case {
        double percent;
        const char* name;
    } cases[] = {{0, "You Suck!"}, {0.2, "Shit"},     {0.695, "Nice"},  {0.7, "Good"},
                 {0.9, "Sick!"},   {0.9999, "Sick!"}, {1, "Perfect!!"}, {NAN, "You Suck!"}};
    for (const Case& c : cases) EXPECT_EQ(ratingName(c.percent, kRows), c.name) << c.percent;
    // 0.95 is not below 0.5, so it takes the next row although that row's edge is 1.
    EXPECT_EQ(ratingName(0.95, {{"Low", 0.5}, {"Top", 1}}), "Top");
    EXPECT_EQ(ratingName(0.5, {}), "?");
}

TEST(PlayStateRulesTest, AccuracyIsClamped) {
    // 3.7 / 4 is 0.925. The next two would be 1.25 and -0.25, and are held to 1 and 0.
    EXPECT_DOUBLE_EQ(accuracy(3.7, 4), 0.925);
    EXPECT_DOUBLE_EQ(accuracy(5, 4), 1);
    EXPECT_DOUBLE_EQ(accuracy(-1, 4), 0);
}

TEST(PlayStateRulesTest, FullComboLabelLaterRulesOverride) {
    // Misses outrank the kinds of hit: 1 to 9 give "SDCB" whatever was hit, and 10 give "Clear".
    // Without misses the worst hit decides, and without any hits the label stays empty.
    struct Case {
        int sicks, goods, bads, shits, misses;
        const char* label;
    } cases[] = {{0, 0, 0, 0, 0, ""},   {3, 0, 0, 0, 0, "SFC"},  {3, 1, 0, 0, 0, "GFC"},  {3, 1, 1, 0, 0, "FC"},
                 {3, 0, 0, 1, 0, "FC"}, {3, 1, 1, 0, 1, "SDCB"}, {0, 0, 0, 0, 9, "SDCB"}, {9, 0, 0, 0, 10, "Clear"}};
    for (const Case& c : cases)
        EXPECT_EQ(fullComboLabel(c.sicks, c.goods, c.bads, c.shits, c.misses), c.label)
            << c.sicks << c.goods << c.bads << c.shits << " misses " << c.misses;
}

TEST(PlayStateRulesTest, ScoreLine) {
    // While the rating is still "?", the percentage and the label are both left out.
    EXPECT_EQ(scoreLine(0, 0, "?", 0, ""), "Score: 0 | Misses: 0 | Rating: ?");
    EXPECT_EQ(scoreLine(1400, 1, "Sick!", 0.955, "SDCB"), "Score: 1400 | Misses: 1 | Rating: Sick! (95.5%) - SDCB");
    EXPECT_EQ(scoreLine(350, 0, "Perfect!!", 1, "SFC"), "Score: 350 | Misses: 0 | Rating: Perfect!! (100%) - SFC");
    // Two thirds is 66.666... percent and is cut, not rounded, to two places: 66.66 and not 66.67.
    EXPECT_EQ(scoreLine(-10, 2, "Good", 2.0 / 3, "SDCB"), "Score: -10 | Misses: 2 | Rating: Good (66.66%) - SDCB");
}

TEST(PlayStateRulesTest, ComboDigits) {
    // Padded with zeros to at least three digits; a fourth appears only from 1000 on.
    EXPECT_EQ(comboDigits(7), (std::vector<int>{0, 0, 7}));
    EXPECT_EQ(comboDigits(12), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(comboDigits(999), (std::vector<int>{9, 9, 9}));
    EXPECT_EQ(comboDigits(1234), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(comboDigits(9999), (std::vector<int>{9, 9, 9, 9}));
}

TEST(PlayStateRulesTest, DeathTest) {
    // The arguments are, in order: called after a miss, instakill on, health, practice mode,
    // already dead.
    EXPECT_TRUE(playerDies(false, false, 0, false, false));  // exactly 0 kills
    EXPECT_FALSE(playerDies(false, false, 0.001, false, false));
    EXPECT_FALSE(playerDies(false, false, NAN, false, false));  // NaN is not <= 0
    EXPECT_TRUE(playerDies(true, true, 2, false, false));       // instakill after a miss
    EXPECT_FALSE(playerDies(false, true, 2, false, false));     // not after a miss
    EXPECT_FALSE(playerDies(true, true, -1, true, false));      // practice never dies
    EXPECT_FALSE(playerDies(false, false, -1, false, true));    // already dead
}

TEST(PlayStateRulesTest, UnplayedNotesCostHealthBeforeTheSafeEdge) {
    // songLength 10000, safe zone 166: the edge is 9834 and costs nothing.
    EXPECT_DOUBLE_EQ(unplayedPenalty({100, 9833.9, 9834, 12000}, 10000, 166, 1), 0.1);
    // Each counted note costs 0.05 times the last argument. Above, two notes at factor 1 cost 0.1;
    // here one note at factor 2 costs the same.
    EXPECT_DOUBLE_EQ(unplayedPenalty({100}, 10000, 166, 2), 0.1);
    EXPECT_DOUBLE_EQ(unplayedPenalty({}, 10000, 166, 1), 0);
}

// A record for which the week3 award holds, so that a test can spoil one fact and blame the
// refusal on it.
AchievementFacts weekEnd() {
    AchievementFacts f;
    f.isStoryMode = true;
    f.difficulty = "HARD";
    f.playlistLength = 1;
    f.weekFileName = "week3";
    f.ratingPercent = 0.5;
    f.boyfriendIdled = true;
    f.lanesPressed = 4;
    return f;
}

TEST(PlayStateRulesTest, WeekWithoutMissOnlyForItsWeek) {
    AchievementFacts f = weekEnd();
    EXPECT_TRUE(achievementHolds("week3_nomiss", f));
    EXPECT_FALSE(achievementHolds("week1_nomiss", f));
    EXPECT_FALSE(achievementHolds("week8_nomiss", f));
    const std::vector<std::function<void(AchievementFacts&)>> spoilers = {
        [](AchievementFacts& x) { x.isStoryMode = false; }, [](AchievementFacts& x) { x.campaignMisses = 1; },
        [](AchievementFacts& x) { x.songMisses = 1; },      [](AchievementFacts& x) { x.difficulty = "NORMAL"; },
        [](AchievementFacts& x) { x.playlistLength = 2; },  [](AchievementFacts& x) { x.changedDifficulty = true; },
        [](AchievementFacts& x) { x.practiceUsed = true; },
    };
    for (size_t i = 0; i < spoilers.size(); ++i) {
        // Starts from a new record each time, otherwise the first spoiler would hide whether the
        // later ones work.
        AchievementFacts g = weekEnd();
        spoilers[i](g);
        EXPECT_FALSE(achievementHolds("week3_nomiss", g)) << "spoiler " << i;
    }
}

TEST(PlayStateRulesTest, OtherAchievementRules) {
    // Idling and three lanes keep the hype and two-key rules out of the way, leaving the rating to
    // decide.
    AchievementFacts f;
    f.boyfriendIdled = true;
    f.lanesPressed = 3;
    f.ratingPercent = 0.5;
    EXPECT_FALSE(achievementHolds("ur_bad", f));
    f.ratingPercent = 0.1;
    EXPECT_TRUE(achievementHolds("ur_bad", f));
    f.practiceUsed = true;  // only the member blocks it
    EXPECT_TRUE(achievementHolds("ur_bad", f));
    f.practiceMode = true;
    EXPECT_FALSE(achievementHolds("ur_bad", f));

    AchievementFacts g;
    g.boyfriendIdled = true;
    g.lanesPressed = 3;
    g.ratingPercent = 1;
    g.practiceMode = true;  // the member does not block it
    EXPECT_TRUE(achievementHolds("ur_good", g));
    g.practiceUsed = true;
    EXPECT_FALSE(achievementHolds("ur_good", g));

    AchievementFacts n;
    n.ratingPercent = NAN;
    // NaN is neither low nor high enough, so neither rating award may be given.
    EXPECT_FALSE(achievementHolds("ur_bad", n));
    EXPECT_FALSE(achievementHolds("ur_good", n));

    AchievementFacts h;
    // A default record has not idled, which is all this rule asks for.
    EXPECT_TRUE(achievementHolds("hype", h));
    h.boyfriendIdled = true;
    EXPECT_FALSE(achievementHolds("hype", h));
    h.lanesPressed = 2;
    EXPECT_TRUE(achievementHolds("two_keys", h));
    h.lanesPressed = 3;
    EXPECT_FALSE(achievementHolds("two_keys", h));
    h.holdTimer = 10;
    EXPECT_TRUE(achievementHolds("oversinging", h));
    h.practiceUsed = true;
    EXPECT_FALSE(achievementHolds("oversinging", h));

    AchievementFacts t;
    t.practiceUsed = t.practiceMode = true;  // ignored by these two
    // The first award wants low quality with antialiasing off; turning antialiasing back on is
    // enough to lose it.
    t.lowQuality = true;
    t.globalAntialiasing = false;
    // The count needed is exactly 100, as 99 is refused below.
    t.henchmenDeath = 100;
    EXPECT_TRUE(achievementHolds("toastie", t));
    EXPECT_TRUE(achievementHolds("roadkill_enthusiast", t));
    t.globalAntialiasing = true;
    t.henchmenDeath = 99;
    EXPECT_FALSE(achievementHolds("toastie", t));
    EXPECT_FALSE(achievementHolds("roadkill_enthusiast", t));

    AchievementFacts d;
    d.boyfriendIdled = true;
    d.songPath = "test";
    EXPECT_TRUE(achievementHolds("debugger", d));
    d.songPath = "tutorial";
    EXPECT_FALSE(achievementHolds("debugger", d));
    // An unknown id simply does not hold, and raises no error.
    EXPECT_FALSE(achievementHolds("no_such_thing", d));
}

}  // namespace
