/*
 * Each result is worked out from the arguments alone: nothing here keeps state, so calls may come
 * in any order. Counts become text in steps, with the result of accuracy going into ratingName and
 * both results into scoreLine beside the label from fullComboLabel. The chart functions compare
 * numbers as doubles before casting, because casting a double outside the int range is undefined.
 */
#include "PlayStateRules.h"

#include "Highscore.h"
#include "core/Dynamic.h"

#include <algorithm>
#include <cmath>

namespace playrules {

int laneOfKey(const Array<Array<int>>& keysArray, int key) {
    if (key == -1 || !keysArray) return -1;
    for (int lane = 0; lane < keysArray->length(); ++lane) {
        const Array<int>& keys = (*keysArray)[lane];
        if (!keys) continue;
        // A key listed under two lanes belongs to the lower one.
        for (int i = 0; i < keys->length(); ++i)
            if ((*keys)[i] == key) return lane;
    }
    return -1;
}

std::optional<int> chartIndex(double v, int lo, int hi) {
    if (!std::isfinite(v)) return std::nullopt;
    double i = std::trunc(v);
    // Truncation goes toward zero, so 3.9 gives 3 and -0.5 passes a lower bound of 0 as 0.
    if (i < lo || i > hi) return std::nullopt;
    return static_cast<int>(i);
}

double holdLength(double sustain, double time, double songEnd) {
    if (!std::isfinite(sustain) || !std::isfinite(time) || !(sustain > 0)) return 0;
    // A sustain of 500 at time 9800 in a song ending at 10000 is cut to 200; a note past the end
    // gets 0.
    return std::clamp(songEnd - time, 0.0, sustain);
}

int holdPieces(double hold, double stepCrochet, int budget) {
    if (!(stepCrochet > 0) || !std::isfinite(stepCrochet) || !(hold > 0) || budget <= 0) return 0;
    double pieces = std::floor(hold / stepCrochet);
    // An infinite or huge quotient stops at the budget before the cast; 450 over a step of 100
    // gives 4.
    return pieces >= budget ? budget : static_cast<int>(pieces);
}

double accuracy(double totalNotesHit, int totalPlayed) {
    if (totalPlayed < 1) return 0;
    return std::clamp(totalNotesHit / totalPlayed, 0.0, 1.0);
}

std::string ratingName(double percent, const std::vector<RatingRow>& rows) {
    if (rows.empty()) return "?";
    if (percent >= 1) return rows.back().name;
    if (std::isnan(percent)) percent = 0;
    // The first threshold strictly above percent wins, so rows must be in ascending order: with
    // 0.2, 0.4 and 1, exactly 0.2 names the second row.
    for (size_t i = 0; i + 1 < rows.size(); ++i)
        if (rows[i].threshold > percent) return rows[i].name;
    return rows.back().name;
}

std::string fullComboLabel(int sicks, int goods, int bads, int shits, int misses) {
    std::string fc;
    // Later tests overwrite earlier ones, so their order is the ranking. Nine misses give SDCB,
    // ten give Clear, and no hits or misses leave it empty.
    if (sicks > 0) fc = "SFC";
    if (goods > 0) fc = "GFC";
    if (bads > 0 || shits > 0) fc = "FC";
    if (misses > 0) fc = misses < 10 ? "SDCB" : "Clear";
    return fc;
}

std::string scoreLine(int score, int misses, const std::string& name, double percent, const std::string& fc) {
    std::string s = "Score: " + std::to_string(score) + " | Misses: " + std::to_string(misses) + " | Rating: " + name;
    if (name != "?") s += " (" + formatFloat(Highscore::floorDecimal(percent * 100, 2)) + "%) - " + fc;
    return s;
}

std::vector<int> comboDigits(int combo) {
    std::vector<int> d;
    // 7 gives 0, 0, 7, while 12345 gives 2, 3, 4, 5 because the ten-thousands are dropped.
    if (combo >= 1000) d.push_back(combo / 1000 % 10);
    d.push_back(combo / 100 % 10);
    d.push_back(combo / 10 % 10);
    d.push_back(combo % 10);
    return d;
}

bool playerDies(bool afterMiss, bool instakillOnMiss, double health, bool practiceMode, bool isDead) {
    return ((afterMiss && instakillOnMiss) || health <= 0) && !practiceMode && !isDead;
}

double unplayedPenalty(const std::vector<double>& strumTimes, double songLength, double safeZoneOffset,
                       double healthLoss) {
    double loss = 0;
    for (double t : strumTimes)
        if (t < songLength - safeZoneOffset) loss += 0.05 * healthLoss;
    return loss;
}

bool achievementHolds(const std::string& id, const AchievementFacts& f) {
    // The length test comes first so that reading id[4] stays in bounds.
    if (id.size() == 12 && id.rfind("week", 0) == 0 && id.compare(5, 7, "_nomiss") == 0 && id[4] >= '1' &&
        id[4] <= '7') {
        return f.isStoryMode && f.campaignMisses + f.songMisses < 1 && f.difficulty == "HARD" &&
               f.playlistLength <= 1 && !f.changedDifficulty && !f.practiceUsed &&
               f.weekFileName == "week" + std::string(1, id[4]);
    }
    if (id == "ur_bad") return f.ratingPercent < 0.2 && !f.practiceMode;
    if (id == "ur_good") return f.ratingPercent >= 1 && !f.practiceUsed;
    if (id == "roadkill_enthusiast") return f.henchmenDeath >= 100;
    if (id == "oversinging") return f.holdTimer >= 10 && !f.practiceUsed;
    if (id == "hype") return !f.boyfriendIdled && !f.practiceUsed;
    if (id == "two_keys") return !f.practiceUsed && f.lanesPressed <= 2;
    if (id == "toastie") return f.lowQuality && !f.globalAntialiasing;
    if (id == "debugger") return f.songPath == "test" && !f.practiceUsed;
    return false;
}

}  // namespace playrules
