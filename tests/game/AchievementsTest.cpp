// The achievement table and its unlock state (kept across a save and a new
// run), the pop-up (layout, cameras, timing, its settings save) and the icon.
#include "MenuFixture.h"

#include "AchievementObject.h"
#include "AttachedAchievement.h"

#include "core/Anon.h"
#include "core/ClassInfo.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxState.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/util/FlxSave.h"

namespace {

// Checks the achievement table, the unlock map, the pop-up and the menu icon against a save on
// disk. An unlock goes into the map in memory; ClientPrefs::saveSettings or the building of a
// pop-up writes it out, and loadAchievements brings it back. The static helpers open a second
// FlxSave, so they see what was really written and not what FlxG::save still holds. Both saved
// keys are removed before each test, so a test starts without earlier unlocks in the save.
class AchievementsTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // The counter is static and outlives the test, so its value is kept here for TearDown to
        // put back.
        savedCount = Achievements::henchmenDeath;
        Achievements::henchmenDeath = 0;
        // Binding has to come first, because the removals below act on the data it loads.
        FlxG::save->bind("jivvin", "marblefox77");
        // A fresh save (the test may share its process with others).
        FlxG::save->data.asAnon()->remove("achievementsMap");
        FlxG::save->data.asAnon()->remove("henchmenDeath");
    }
    void TearDown() override {
        Achievements::henchmenDeath = savedCount;
        MenuTest::TearDown();
    }
    // The stored value of a key, read back from disk.
    static Dynamic stored(const std::string& key) {
        auto reread = make<FlxSave>();
        EXPECT_TRUE(reread->bind("jivvin", "marblefox77"));
        return reread->data.get(key);
    }
    // The map comes back from disk as a Dynamic, so it is read through the type-erased MapBase. A
    // missing key or a value that is no map counts as locked.
    static bool storedUnlock(const std::string& id) {
        Dynamic map = stored("achievementsMap");
        auto* m = map.as<MapBase>();
        return m && m->getDyn(Dynamic(id)).asBool();
    }
    int savedCount = 0;
};

// A row holds the name, the description, the id and the hidden flag, in that order. The row order
// matters too, as getAchievementIndex returns a position in this table.
TEST_F(AchievementsTest, TableHoldsTheSixteenRowsInOrder) {
    const std::vector<std::string> ids = {"solvik_night_play",
                                          "week1_nomiss",
                                          "week2_nomiss",
                                          "week3_nomiss",
                                          "week4_nomiss",
                                          "week5_nomiss",
                                          "week6_nomiss",
                                          "week7_nomiss",
                                          "ur_bad",
                                          "ur_good",
                                          "roadkill_enthusiast",
                                          "oversinging",
                                          "hype",
                                          "two_keys",
                                          "toastie",
                                          "debugger"};
    ASSERT_EQ(Achievements::achievementsStuff->length(), 16);
    for (int i = 0; i < 16; ++i) {
        const DynArray& row = Achievements::achievementsStuff->at(i);
        SCOPED_TRACE(ids[static_cast<size_t>(i)]);
        ASSERT_EQ(row->length(), 4);
        EXPECT_EQ(row->at(2).asString(), ids[static_cast<size_t>(i)]);
        EXPECT_EQ(Achievements::getAchievementIndex(ids[static_cast<size_t>(i)]), i);
        EXPECT_TRUE(row->at(3).isBool());
        EXPECT_EQ(row->at(3).asBool(), i == 0 || i == 15);  // the two hidden ones
        // The id doubles as the picture's file name, so renaming an id means renaming its icon.
        EXPECT_TRUE(Paths::image("achievements/" + row->at(2).asString())) << "its icon";
    }
    EXPECT_EQ(Achievements::achievementsStuff->at(0)->at(0).asString(), "Freaky on a Solvik Night");
    EXPECT_EQ(Achievements::achievementsStuff->at(8)->at(1).asString(),
              "Complete a Song with a rating lower than 20%.");
    EXPECT_EQ(Achievements::achievementsStuff->at(15)->at(1).asString(),
              "Beat the \"Test\" Stage from the Chart Editor.");

    // The lookup is an exact match: "Debugger" differs from "debugger" in case alone and gives -1,
    // like an unknown id.
    for (const auto& [name, index] : std::vector<std::pair<std::string, int>>{
             {"debugger", 15}, {"solvik_night_play", 0}, {"", -1}, {"Debugger", -1}, {"no_such_id", -1}})
        EXPECT_EQ(Achievements::getAchievementIndex(name), index) << name;

    // By name, as scripts reach it.
    const ClassInfo& cls = Achievements::staticClass();
    EXPECT_EQ(cls.getStatic("achievementsStuff").length(), 16);
    EXPECT_EQ(cls.getStatic("getAchievementIndex").call(Args{Dynamic("hype")}).asInt(), 12);
}

TEST_F(AchievementsTest, UnlockMarksTheIdAndPlaysTheSoundEachTime) {
    EXPECT_FALSE(Achievements::isAchievementUnlocked("hype"));
    // Sounds are compared as a difference, so those already playing do not matter. The second
    // unlock adds a sound although the id is already in the map.
    int before = soundsPlaying();
    Achievements::unlockAchievement("hype");
    Achievements::unlockAchievement("hype");
    EXPECT_EQ(soundsPlaying() - before, 2);
    EXPECT_TRUE(Achievements::isAchievementUnlocked("hype"));
    EXPECT_FALSE(Achievements::isAchievementUnlocked("two_keys"));
    // An id outside the table is stored all the same.
    Achievements::unlockAchievement("made_up");
    EXPECT_TRUE(Achievements::isAchievementUnlocked("made_up"));
    // Three unlock calls leave two entries, since the repeated "hype" shares one key.
    EXPECT_EQ(Achievements::achievementsMap->size(), 2);
    // Nothing is saved until the settings are.
    EXPECT_FALSE(storedUnlock("hype"));
    ClientPrefs::saveSettings();
    EXPECT_TRUE(storedUnlock("hype"));
}

TEST_F(AchievementsTest, LoadTakesTheSavedMapAndCounter) {
    // A fresh save: nothing.
    Achievements::loadAchievements();
    EXPECT_EQ(Achievements::achievementsMap->size(), 0);
    EXPECT_EQ(Achievements::henchmenDeath, 0);
    for (int row : {0, 9, 15})
        EXPECT_FALSE(Achievements::isAchievementUnlocked(Achievements::achievementsStuff->at(row)->at(2).asString()));

    // The saved counter fills in a count of 0 but does not overwrite one of 5: 42.9 over 0 gives
    // 42, over 5 it leaves 5. Fractions are cut toward zero, so -3.7 becomes -3 and not -4. A
    // saved true counts as 1, and a null leaves the 0.
    struct Case {
        Dynamic saved;
        int before, after;
    };
    for (const Case& c : {Case{42.9, 0, 42}, Case{42.9, 5, 5}, Case{7, 0, 7}, Case{true, 0, 1}, Case{-3.7, 0, -3},
                          Case{Dynamic(), 0, 0}}) {
        SCOPED_TRACE(c.saved.toString() + " over " + std::to_string(c.before));
        FlxG::save->data.set("henchmenDeath", c.saved);
        Achievements::henchmenDeath = c.before;
        Achievements::loadAchievements();
        EXPECT_EQ(Achievements::henchmenDeath, c.after);
    }

    // A stored map replaces the one in memory; a value that is no map is ignored.
    auto map = newMap<std::string, bool>();
    map->set("toastie", true);
    FlxG::save->data.set("achievementsMap", Dynamic(map));
    Achievements::unlockAchievement("hype");
    // "hype" was unlocked in memory only, so its loss here shows that the load replaces the map
    // and does not merge the two.
    Achievements::loadAchievements();
    EXPECT_TRUE(Achievements::isAchievementUnlocked("toastie"));
    EXPECT_FALSE(Achievements::isAchievementUnlocked("hype"));
    FlxG::save->data.set("achievementsMap", Dynamic("oops"));
    Achievements::loadAchievements();
    // The map taken by the previous load is still in use.
    EXPECT_TRUE(Achievements::isAchievementUnlocked("toastie"));
    EXPECT_TRUE(traced("Ignoring the saved achievements: not a map"));
}

TEST_F(AchievementsTest, UnlocksSurviveASaveAndANewRun) {
    Achievements::unlockAchievement("ur_good");
    Achievements::unlockAchievement("debugger");
    Achievements::henchmenDeath = 12;
    ClientPrefs::saveSettings();
    EXPECT_EQ(stored("henchmenDeath").asInt(), 12);

    // A new run: nothing in memory, the save read from disk.
    Achievements::achievementsMap = newMap<std::string, bool>();
    // Both statics have to be emptied before the load. Otherwise the checks below could pass on
    // values left in memory, and a counter above 0 could keep the saved 12 out.
    Achievements::henchmenDeath = 0;
    FlxG::save->bind("jivvin", "marblefox77");
    Achievements::loadAchievements();
    EXPECT_TRUE(Achievements::isAchievementUnlocked("ur_good"));
    EXPECT_TRUE(Achievements::isAchievementUnlocked("debugger"));
    EXPECT_FALSE(Achievements::isAchievementUnlocked("ur_bad"));
    EXPECT_EQ(Achievements::henchmenDeath, 12);

    // The main menu loads them too, so its weekday check sees an old unlock.
    Achievements::achievementsMap = newMap<std::string, bool>();
    Achievements::unlockAchievement("solvik_night_play");
    ClientPrefs::saveSettings();
    // Emptied once more, so the unlock can come only from the save that the menu loads.
    Achievements::achievementsMap = newMap<std::string, bool>();
    // The clock is fixed to a Friday at 20:00, as tm_wday counts from Sunday as 0. This makes the
    // result independent of the day the test runs.
    MainMenuState::localTime = [] {
        std::tm t{};
        t.tm_wday = 5;
        t.tm_hour = 20;
        return t;
    };
    start<MainMenuState>();
    EXPECT_TRUE(Achievements::isAchievementUnlocked("solvik_night_play"));
    // This trace would appear if the menu gave the achievement again, so its absence shows that
    // the loaded unlock was seen in time.
    EXPECT_FALSE(traced("Giving achievement"));
}

TEST_F(AchievementsTest, PopUpLayoutAndCameras) {
    Ref<FlxState> screen = start<FlxState>();
    auto popup = make<AchievementObject>("ur_good");
    screen->add(popup);
    ASSERT_EQ(popup->get_length(), 4);
    // The members have a fixed order: box, name, description, icon. The loops and lookups below
    // rely on it.
    Ref<FlxSprite> box = popup->memberAt(0);
    auto name = refCast<FlxText>(popup->memberAt(1));
    auto desc = refCast<FlxText>(popup->memberAt(2));
    Ref<FlxSprite> icon = popup->memberAt(3);
    ASSERT_TRUE(name && desc);
    EXPECT_EQ(box->x, 60);
    EXPECT_EQ(box->y, 50);
    EXPECT_EQ(box->width, 420);
    EXPECT_EQ(box->height, 120);
    // The top byte is alpha, so this is opaque black.
    EXPECT_EQ(box->get_pixels()->getPixel32(0, 0), 0xFF000000u);
    // A 150-pixel icon is drawn 100 wide.
    ASSERT_EQ(icon->frameWidth, 150);
    // With the box at (60, 50), the icon sits 10 in from the left and the top. The texts start 20
    // past its right edge: 70 + 100 + 20 = 190.
    EXPECT_EQ(icon->x, 70);
    EXPECT_EQ(icon->y, 60);
    EXPECT_DOUBLE_EQ(icon->width, 100);
    EXPECT_EQ(name->x, 190);
    EXPECT_EQ(name->y, 76);
    EXPECT_EQ(desc->x, 190);
    EXPECT_EQ(desc->y, 108);
    EXPECT_EQ(name->text, "Perfectionist");
    EXPECT_EQ(desc->text, "Complete a Song with a rating of 100%.");
    EXPECT_EQ(name->size, 16);
    // 190 + 280 = 470, which leaves 10 before the box's right edge at 60 + 420 = 480.
    EXPECT_EQ(name->fieldWidth, 280);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(popup->memberAt(i)->scrollFactor->x, 0) << i;
        // The parts are built transparent; the fade-in needs frames to run.
        EXPECT_EQ(popup->memberAt(i)->alpha, 0) << i;
        EXPECT_EQ(popup->memberAt(i)->cameras, FlxCamera::defaultCameras) << i;
    }

    auto cam = make<FlxCamera>();
    // The false keeps the new camera out of the default ones, so the pop-up below can be on it
    // only because the camera was passed in.
    FlxG::cameras->add(cam, false);
    auto onCam = make<AchievementObject>("hype", cam);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(onCam->memberAt(i)->cameras);
        EXPECT_EQ(onCam->memberAt(i)->cameras->items, std::vector<Ref<FlxCamera>>{cam}) << i;
    }
    // An id outside the table shows the id and no description.
    auto odd = make<AchievementObject>("made_up");
    EXPECT_EQ(refCast<FlxText>(odd->memberAt(1))->text, "made_up");
    EXPECT_EQ(refCast<FlxText>(odd->memberAt(2))->text, "");
}

TEST_F(AchievementsTest, PopUpFadesAndFinishesOnceAfterThreeAndAHalfSeconds) {
    Ref<FlxState> screen = start<FlxState>();
    // Built: the unlock that led to it is saved.
    Achievements::achievementsMap->set("toastie", true);
    // The entry went straight into the map with no call to saveSettings, so finding it on disk
    // shows that building the pop-up saves.
    auto popup = make<AchievementObject>("toastie");
    EXPECT_TRUE(storedUnlock("toastie"));
    int finished = 0;
    popup->onFinish = [&finished] { ++finished; };
    screen->add(popup);
    EXPECT_EQ(popup->alpha, 0);
    // The steps are frames at 60 a second: 30 for the fade-in, 150 of full display, then 30 for
    // the fade-out, 210 frames or 3.5 seconds in all.
    step(30);  // 0.5 s
    EXPECT_NEAR(popup->alpha, 1, 1e-9);
    step(150);  // 3.0 s: still fully shown
    EXPECT_NEAR(popup->alpha, 1, 1e-9);
    EXPECT_EQ(finished, 0);
    // This is frame 209 of 210, one short of the end, so the pop-up must still be faintly visible
    // and the callback still pending.
    step(29);
    EXPECT_EQ(finished, 0);
    EXPECT_GT(popup->alpha, 0);
    step(1);  // 3.5 s
    EXPECT_EQ(finished, 1);
    // The finished tween is let go, so nothing is left to run during the 120 frames that follow.
    EXPECT_FALSE(popup->alphaTween);
    EXPECT_NEAR(popup->alpha, 0, 1e-9);
    step(120);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(screen->members->contains(Ref<FlxBasic>(popup)));  // it stays, transparent

    // Destroyed earlier: it stops without calling back.
    auto early = make<AchievementObject>("hype");
    int earlyCalls = 0;
    early->onFinish = [&earlyCalls] { ++earlyCalls; };
    screen->add(early);
    step(120);
    // Two seconds in, the pop-up is still fully shown and its fade-out lies ahead. The four
    // seconds that follow go well past the 3.5 second mark, where onFinish would have been called.
    early->destroy();
    step(240);
    EXPECT_EQ(earlyCalls, 0);
}

TEST_F(AchievementsTest, IconShowsTheLockUntilUnlockedAndFollowsItsTracker) {
    start<FlxState>();
    auto icon = make<AttachedAchievement>(5, 6, "oversinging");
    EXPECT_EQ(icon->tag, "oversinging");
    EXPECT_EQ(icon->x, 5);
    EXPECT_EQ(icon->graphic, Paths::image("achievements/lockedachievement"));
    EXPECT_DOUBLE_EQ(icon->scale->x, 0.7);
    EXPECT_DOUBLE_EQ(icon->scale->y, 0.7);

    Achievements::unlockAchievement("oversinging");
    EXPECT_EQ(icon->graphic, Paths::image("achievements/lockedachievement")) << "no reload yet";
    // Unlocking does not notify icons that already exist; the picture is chosen when it is loaded,
    // so a caller has to reload it.
    icon->reloadAchievementImage();
    EXPECT_EQ(icon->graphic, Paths::image("achievements/oversinging"));
    // The hitbox follows the 0.7 scale, so it has to be worked out again after each change of
    // picture.
    EXPECT_DOUBLE_EQ(icon->width, icon->frameWidth * 0.7);
    // Unlike an unlock, a change of id reloads the picture by itself. "two_keys" is still locked,
    // so the lock comes back.
    icon->changeAchievement("two_keys");
    EXPECT_EQ(icon->graphic, Paths::image("achievements/lockedachievement"));

    auto tracker = make<FlxSprite>(500, 300);
    icon->sprTracker = tracker;
    icon->update(1.0 / 60);
    // The icon keeps 130 to the left of its tracker and 25 below its y: 500 - 130 = 370 and 300 +
    // 25 = 325.
    EXPECT_EQ(icon->x, 370);
    EXPECT_EQ(icon->y, 325);

    // Made by class name with (x, y, name).
    Dynamic byName = Classes::find("AttachedAchievement")->create(Args{Dynamic(1), Dynamic(2), Dynamic("hype")});
    auto made = byName.asRef<AttachedAchievement>();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->tag, "hype");
    EXPECT_EQ(made->y, 2);
}

}  // namespace
