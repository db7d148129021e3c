// One whole chart played by key events, each press off its note by an error
// drawn from a seeded normal distribution; the final score, accuracy, rating
// name and label are worked out here from the grade table and compared.
#include "PlayStateInputFixture.h"

#include "Achievements.h"
#include "flixel/text/FlxText.h"

#include <cmath>
#include <map>
#include <random>

namespace {

// The window is the largest error in milliseconds that still earns the grade, mod is the share of
// a full hit it adds to the accuracy, and score is its points.
struct Grade {
    const char* name;
    double window, mod;
    int score;
};
// Ordered from the narrowest window to the widest, because the first one that fits is taken.
const Grade kGrades[] = {{"sick", 45, 1, 350}, {"good", 90, 0.7, 200}, {"bad", 135, 0.4, 100}};
// The fallback for errors beyond 135; its window is not compared with anything.
const Grade kShit = {"shit", 0, 0, 50};

// Limits are inclusive: an error of 45 is "sick", 45.1 is "good", 135.1 falls through to the last
// grade.
const Grade& gradeOf(double diff) {
    for (const Grade& g : kGrades)
        if (diff <= g.window) return g;
    return kShit;
}

TEST_F(PlayLaneTest, WholeSongBySeededKeyPresses) {
    Map<std::string, bool> savedAchievements = Achievements::achievementsMap;
    // A fresh map is assigned rather than the old one edited, so the saved map can be put back
    // unchanged at the end.
    Achievements::achievementsMap = newMap<std::string, bool>();
    for (const char* id : {"ur_bad", "ur_good", "hype", "two_keys", "toastie", "debugger"})
        Achievements::achievementsMap->set(id, true);
    ClientPrefs::ghostTapping = false;
    begin(true);
    std::vector<Ref<Note>> heads, pieces;
    auto collect = [&](const Ref<Note>& n) {
        if (n->mustPress) (n->isSustainNote ? pieces : heads).push_back(n);
    };
    for (const auto& n : play->lanes.unspawnNotes->items) collect(n);
    // Some notes may already have moved from the unspawned list into play, so both lists are
    // searched.
    for (const auto& b : play->lanes.notes->members->items)
        if (b) collect(Ref<Note>(static_cast<Note*>(b.get())));
    ASSERT_GT(heads.size(), 20u);

    std::mt19937 rng(20261231);
    std::normal_distribution<double> err(0, 35);
    std::map<Note*, double> planned;  // press time per head
    // The clamp keeps presses off the worst grade: even 100 late plus a frame of about 17 ms stays
    // within 135.
    for (const auto& n : heads) planned[n.get()] = n->strumTime + std::clamp(err(rng), -60.0, 100.0);

    int score = 0, sicks = 0, goods = 0, bads = 0, shits = 0, judged = 0;
    double mods = 0;
    // A tap at 1000 is let go at 1060; a hold adds its length and one step.
    std::map<int, double> releaseAt;
    std::map<int, bool> down;
    for (int frame = 0; frame < 60 * 200 && !play->flow.endingSong; ++frame) {
        double now = musicTime();
        // Releases come before presses, so a lane freed in this frame can be pressed again at
        // once.
        for (auto& [lane, at] : releaseAt)
            if (down[lane] && now >= at) {
                release(lane);
                down[lane] = false;
            }
        for (const auto& n : heads) {
            if (n->wasGoodHit || !n->canBeHit || now < planned[n.get()]) continue;
            int lane = n->noteData;
            // A key still held from the previous note must go up first, or the next press would
            // not be a new one.
            if (down[lane]) release(lane);
            press(lane);
            down[lane] = true;
            // The hold's last piece lies one step past its length.
            releaseAt[lane] = n->strumTime + (n->sustainLength > 0 ? n->sustainLength + Conductor::stepCrochet : 0) +
                              60;
            ASSERT_TRUE(n->wasGoodHit) << "note at " << n->strumTime;
            // Uses the song position the game recorded for the press, so both sides grade the same
            // error.
            const Grade& g = gradeOf(std::abs(n->strumTime - play->lastPressSongPosition));
            EXPECT_EQ(n->rating, g.name);
            score += g.score;
            mods += g.mod;
            ++judged;
            (g.mod == 1 ? sicks : g.mod == 0.7 ? goods : g.mod == 0.4 ? bads : shits)++;
        }
        step();
    }
    ASSERT_TRUE(play->flow.endingSong);
    for (const auto& p : pieces) EXPECT_TRUE(p->wasGoodHit) << "hold piece at " << p->strumTime;

    // Eight "sick" and two "good" give 9.4 / 10 = 0.94, which is named "Sick!".
    double percent = mods / judged;
    const std::pair<const char*, double> rows[] = {{"You Suck!", 0.2}, {"Shit", 0.4},  {"Bad", 0.5},
                                                   {"Bruh", 0.6},      {"Meh", 0.69},  {"Nice", 0.7},
                                                   {"Good", 0.8},      {"Great", 0.9}, {"Sick!", 1}};
    std::string name = "Perfect!!";
    // The comparison is strict, so exactly 0.7 passes over "Nice" and becomes "Good".
    if (percent < 1)
        for (const auto& [rowName, threshold] : rows)
            if (threshold > percent) {
                name = rowName;
                break;
            }
    // The worst grade decides the label; misses need no case because none are expected.
    std::string label = bads + shits > 0 ? "FC" : goods > 0 ? "GFC" : "SFC";

    EXPECT_EQ(play->score.songMisses, 0);
    EXPECT_EQ(play->score.songScore, score);
    EXPECT_EQ(play->score.totalPlayed, judged);
    EXPECT_NEAR(play->score.ratingPercent, percent, 1e-9);
    EXPECT_EQ(play->score.ratingName, name);
    EXPECT_EQ(play->score.ratingFC.asString(), label);
    EXPECT_EQ(play->score.sicks, sicks);
    EXPECT_EQ(play->score.goods, goods);
    EXPECT_EQ(play->score.bads, bads);
    EXPECT_EQ(play->score.shits, shits);
    // Without this, a run of only "sick" hits would leave the other grades untested.
    EXPECT_GT(goods + bads, 0);  // the errors reach past the "sick" window
    Achievements::achievementsMap = savedAchievements;
}

}  // namespace
