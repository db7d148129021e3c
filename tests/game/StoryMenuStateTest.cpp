/*
 * Checks the rule that decides whether a week is locked, and how the record of finished weeks is
 * restored from saved data. The fixture swaps empty maps into the shared WeekData and
 * StoryMenuState statics, and puts the old ones back afterwards. Weeks are then built in memory,
 * and the rule is asked through the story menu, freeplay, a call by name and the static function,
 * which have to agree.
 */
#include "FreeplayState.h"
#include "StoryMenuState.h"
#include "WeekData.h"

#include "core/Anon.h"
#include "core/Trace.h"

#include <gtest/gtest.h>

namespace {

class WeekLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedWeeks_ = WeekData::weeksLoaded;
        savedCompleted_ = StoryMenuState::weekCompleted;
        // New maps are assigned instead of clearing the current ones, since the saved fields still
        // refer to those and TearDown() hands them back.
        WeekData::weeksLoaded = newMap<std::string, Ref<WeekData>>();
        StoryMenuState::weekCompleted = newMap<std::string, bool>();
    }
    void TearDown() override {
        WeekData::weeksLoaded = savedWeeks_;
        StoryMenuState::weekCompleted = savedCompleted_;
    }
    // weekBefore is a Dynamic so that a row can pass null as well as a string. Adding a name again
    // replaces the earlier entry, which LockRule relies on to redefine week2 for each row.
    static void addWeek(const std::string& name, bool startUnlocked, const Dynamic& weekBefore) {
        auto file = make<Anon>();
        file->set("startUnlocked", startUnlocked);
        file->set("weekBefore", weekBefore);
        WeekData::weeksLoaded->set(name, make<WeekData>(Dynamic(file), name));
    }
    Map<std::string, Ref<WeekData>> savedWeeks_;
    Map<std::string, bool> savedCompleted_;
};

TEST_F(WeekLockTest, LockRule) {
    struct Case {
        const char* name;
        bool startUnlocked;
        Dynamic weekBefore;
        int completedEntry;  // -1 absent, 0 false, 1 true
        bool locked;
    };
    const Case cases[] = {
        {"unlocked from the start", true, "week1", -1, false},
        {"unlocked from the start, before unfinished", true, "week1", 0, false},
        {"no week before", false, "", -1, false},
        {"null week before", false, Dynamic(), -1, false},
        {"week before not finished", false, "week1", -1, true},
        {"week before recorded as false", false, "week1", 0, true},
        {"week before finished", false, "week1", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a fresh map, the week1 entry set by one row would still be present in a later
        // row that needs it absent.
        StoryMenuState::weekCompleted = newMap<std::string, bool>();
        if (c.completedEntry >= 0) StoryMenuState::weekCompleted->set("week1", c.completedEntry == 1);
        addWeek("week2", c.startUnlocked, c.weekBefore);
        StoryMenuState menu;
        EXPECT_EQ(menu.weekIsLocked("week2"), c.locked);
        auto freeplay = make<FreeplayState>();
        EXPECT_EQ(freeplay->weekIsLocked("week2"), c.locked);
        EXPECT_EQ(Dynamic(freeplay).get("weekIsLocked")({Dynamic("week2")}).asBool(), c.locked);
        EXPECT_EQ(StoryMenuState::isWeekLocked("week2", StoryMenuState::weekCompleted), c.locked);
    }
    StoryMenuState menu;
    // A name that is not in weeksLoaded counts as unlocked.
    EXPECT_FALSE(menu.weekIsLocked("no-such-week"));
}

TEST_F(WeekLockTest, CompletedWeeksComeBackFromTheSave) {
    addWeek("week2", false, "week1");
    // A save read back from disk holds a plain record map.
    auto saved = newMap<std::string, Dynamic>();
    saved->set("week1", true);
    StoryMenuState::setWeekCompleted(Dynamic(saved));
    EXPECT_FALSE(StoryMenuState::isWeekLocked("week2", StoryMenuState::weekCompleted));

    // A damaged value is refused and the map is kept.
    std::vector<std::string> lines;
    // The sink writes into the local lines vector, so the old sink has to be back before the test
    // returns.
    TraceSink old = setTraceSink([&](const std::string& l) { lines.push_back(l); });
    StoryMenuState::setWeekCompleted("not a map");
    setTraceSink(old);
    EXPECT_EQ(lines.size(), 1u);
    // The entry restored from the first, valid map is still there after the refused string.
    EXPECT_TRUE(StoryMenuState::weekCompleted->get("week1"));
}

}  // namespace
