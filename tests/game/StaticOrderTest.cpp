// The statics of the all-static classes, in the order their classes declare
// them (the order a by-name listing of the class returns).
#include "core/ClassInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// names holds the expected order and also serves as the filter for listed(), so a row must be
// written in exactly the order in which the class declares its statics.
struct Case {
    const char* cls;
    std::vector<std::string> names;
};

// The listed names of the class, in its order, leaving out names not listed.
std::vector<std::string> listed(const ClassInfo& cls, const std::vector<std::string>& wanted) {
    std::vector<std::string> out;
    // The outer loop runs over the class's own names, so the result keeps the class's order and
    // not that of wanted. A wanted name that the class lacks leaves the result shorter, and a name
    // listed twice leaves it longer, so both show up as a mismatch.
    for (const auto& n : cls.staticNames())
        if (std::find(wanted.begin(), wanted.end(), n) != wanted.end()) out.push_back(n);
    return out;
}

// Statics that a class has beyond its row are ignored, so adding one does not fail the test, while
// moving, renaming or removing a listed one does. If Conductor listed crochet before bpm, listed()
// would return crochet first and differ from the row.
TEST(StaticOrder, EveryClassListsItsStaticsInDeclarationOrder) {
    const Case cases[] = {
        {"Conductor",
         {"bpm",
          "crochet",
          "stepCrochet",
          "songPosition",
          "lastSongPos",
          "offset",
          "safeZoneOffset",
          "bpmChangeMap",
          "judgeNote",
          "getCrotchetAtTime",
          "getBPMFromSeconds",
          "getBPMFromStep",
          "beatToSeconds",
          "getStep",
          "getStepRounded",
          "getBeat",
          "getBeatRounded",
          "mapBPMChanges",
          "getSectionBeats",
          "calculateCrochet",
          "changeBPM"}},
        {"ClientPrefs",
         {"loadDefaultKeys", "saveSettings", "loadPrefs", "getGameplaySetting", "reloadControls", "copyKey"}},
        {"CoolUtil",
         {"defaultDifficulties", "defaultDifficulty", "difficulties", "quantize", "getDifficultyFilePath",
          "difficultyString", "boundTo", "coolTextFile", "listFromString", "dominantColor", "numberArray",
          "precacheSound", "precacheMusic", "browserLoad"}},
        {"Highscore",
         {"weekScores", "songScores", "songRating", "resetSong", "resetWeek", "floorDecimal", "saveScore",
          "saveWeekScore", "setScore", "setWeekScore", "setRating", "formatSong", "getScore", "getRating",
          "getWeekScore", "load"}},
        {"PlayerSettings", {"numPlayers", "numAvatars", "player1", "player2", "onAvatarAdd", "onAvatarRemove"}},
        {"DiscordClient",
         {"isInitialized", "initialize", "changePresence", "shutdown", "onReady", "onError", "onDisconnected"}},
        {"StageData", {"forceNextDirectory", "loadDirectory", "getStageFile"}},
        {"Paths",
         {"ignoreModFolders", "dumpExclusions", "localTrackedAssets", "currentModDirectory", "currentLevel",
          "globalMods", "currentTrackedAssets", "currentTrackedSounds"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        const ClassInfo* cls = Classes::find(c.cls);
        // An unknown class ends the whole test here, because cls is dereferenced on the next line.
        // An order mismatch is only recorded, and the remaining classes are still checked.
        ASSERT_TRUE(cls);
        EXPECT_EQ(listed(*cls, c.names), c.names);
    }
}

}  // namespace
