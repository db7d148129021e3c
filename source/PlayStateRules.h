#pragma once
// Rules of judging, scoring and ending a song that need no screen: the lane
// of a key, accuracy with its rating name and full-combo label, the score
// line, the combo digits, the death test, the unplayed-note penalty and the
// achievement rules. PlayState's input, judgement and song-end methods call
// these with their members.
//
// Decisions:
//  - ratingName with a list whose rows (all but the last) have no threshold
//    above the percentage gives the last row's name; an empty list gives "?".
//  - a NaN percentage is named like 0 (the first row).
#include "core/Array.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace playrules {

// Index of the first lane whose key list holds key; -1 for key -1 or no lane.
int laneOfKey(const Array<Array<int>>& keysArray, int key);

struct RatingRow {
    std::string name;
    double threshold = 0;
};

// totalNotesHit / totalPlayed clamped to 0..1 (totalPlayed >= 1).
double accuracy(double totalNotesHit, int totalPlayed);
std::string ratingName(double percent, const std::vector<RatingRow>& rows);
std::string fullComboLabel(int sicks, int goods, int bads, int shits, int misses);
std::string scoreLine(int score, int misses, const std::string& ratingName, double percent,
                      const std::string& ratingFC);

// Chart numbers. Every number a chart row gives is checked before it becomes
// an Int or a count.
//  - chartIndex: the integer part of v when v is finite and within lo..hi.
//  - holdLength: the hold of a note at `time`, cut at the song's end; 0 for
//    a hold (or time) that is not a finite number, or one that is negative.
//  - holdPieces: the sustain pieces of a hold (floor(hold / stepCrochet)),
//    0 for an unusable step length, and at most `budget`.
std::optional<int> chartIndex(double v, int lo, int hi);
double holdLength(double sustain, double time, double songEnd);
int holdPieces(double hold, double stepCrochet, int budget);
// Hold pieces one song may build (a hostile chart could ask for millions).
constexpr int MAX_HOLD_PIECES = 100000;

// Digits shown under a hit: at least three, four from 1000 on.
std::vector<int> comboDigits(int combo);

bool playerDies(bool afterMiss, bool instakillOnMiss, double health, bool practiceMode, bool isDead);

// Health lost at the song end for notes never played: 0.05 * healthLoss for
// each time before songLength - safeZoneOffset.
double unplayedPenalty(const std::vector<double>& strumTimes, double songLength, double safeZoneOffset,
                       double healthLoss);

struct AchievementFacts {
    bool practiceUsed = false;  // gameplay setting "practice" or "botplay"
    bool practiceMode = false;  // the play state's member
    double ratingPercent = 0;
    double holdTimer = 0;
    bool boyfriendIdled = false;
    int lanesPressed = 0;
    bool lowQuality = false;
    bool globalAntialiasing = true;
    int henchmenDeath = 0;
    bool isStoryMode = false;
    int campaignMisses = 0;
    int songMisses = 0;
    std::string difficulty;  // CoolUtil.difficultyString()
    int playlistLength = 0;
    bool changedDifficulty = false;
    std::string weekFileName;
    std::string songPath;
};

// Whether the rule of one identifier holds; unknown identifiers never do.
bool achievementHolds(const std::string& id, const AchievementFacts& facts);

}  // namespace playrules
