/*
 * Checks the ClientPrefs settings both as plain static members and by name through the class
 * registry. Reads compare each value with its expected default and type, and writes go in by name
 * and are read back from the static member. The settings are shared by the whole process, so the
 * fixture puts the defaults back around each test. The remaining tests cover the gameplay settings
 * map, the order of the default key binds, and copyKey, which filters key lists.
 */
#include "ClientPrefs.h"

#include "core/ClassInfo.h"
#include "core/Function.h"

#include <gtest/gtest.h>

namespace {

// Resetting before a test gives it known defaults. Resetting after it keeps a changed framerate or
// key bind from reaching other tests in the same process.
class ClientPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { ClientPrefs::resetToDefaults(); }
    void TearDown() override { ClientPrefs::resetToDefaults(); }
    // The lookup result is dereferenced at once, so the class must already be registered under
    // this name when a test runs.
    static const ClassInfo& cls() { return *Classes::find("ClientPrefs"); }
};

// A null list reads as an empty one, so a comparison through this helper cannot tell the two
// apart.
std::vector<int> codes(const Array<int>& a) { return a ? a->items : std::vector<int>{}; }

TEST_F(ClientPrefsTest, ScalarDefaultsReadByNameWithTheirTypes) {
    struct Row {
        const char* name;
        Dynamic value;
    };
    const Row rows[] = {
        {"downScroll", false},
        {"middleScroll", false},
        {"opponentStrums", true},
        {"showFPS", true},
        {"flashing", true},
        {"globalAntialiasing", true},
        {"noteSplashes", true},
        {"lowQuality", false},
        {"shaders", true},
        {"framerate", 60},
        {"cursing", true},
        {"violence", true},
        {"camZooms", true},
        {"hideHud", false},
        {"noteOffset", 0},
        {"ghostTapping", true},
        {"timeBarType", "Time Left"},
        {"scoreZoom", true},
        {"noReset", false},
        {"healthBarAlpha", 1.0},
        {"controllerMode", false},
        {"hitsoundVolume", 0.0},
        {"pauseMusic", "Tea Time"},
        {"checkForUpdates", true},
        {"cameraMovement", true},
        {"ratingOffset", 0},
        {"sickWindow", 45},
        {"goodWindow", 90},
        {"badWindow", 135},
        {"safeFrames", 10.0},
    };
    for (const auto& r : rows) {
        Dynamic v = cls().getStatic(r.name);
        // The kind is compared apart from the value, so 10.0 has to be held as a float and 60 as
        // an integer even if the two kinds would compare as equal numbers.
        EXPECT_EQ(v.kind(), r.value.kind()) << r.name;
        EXPECT_TRUE(v == r.value) << r.name << " = " << v.toString();
    }
    // Comparing the text checks nesting and numbers together: four rows of three zeros.
    EXPECT_EQ(cls().getStatic("arrowHSV").toString(), "[[0,0,0],[0,0,0],[0,0,0],[0,0,0]]");
    EXPECT_EQ(cls().getStatic("comboOffset").toString(), "[0,0,0,0]");
    // The reset leaves defaultKeys null; it is filled when loadDefaultKeys runs.
    EXPECT_TRUE(cls().getStatic("defaultKeys").isNull());
    EXPECT_TRUE(cls().getStatic("noSuchSetting").isNull());
    // Writing an unknown name has to be dropped without adding a member, which the hasStatic check
    // below confirms.
    cls().setStatic("noSuchSetting", 3);
    EXPECT_FALSE(cls().hasStatic("noSuchSetting"));
}

TEST_F(ClientPrefsTest, ByNameWritesConvertToTheMemberType) {
    // The fraction is cut off, not rounded: 144.9 becomes 144, where rounding would give 145.
    cls().setStatic("framerate", 144.9);
    EXPECT_EQ(ClientPrefs::framerate, 144);
    cls().setStatic("healthBarAlpha", 0.5);
    EXPECT_DOUBLE_EQ(ClientPrefs::healthBarAlpha, 0.5);
    cls().setStatic("downScroll", true);
    EXPECT_TRUE(ClientPrefs::downScroll);
    cls().setStatic("pauseMusic", "Breakfast");
    EXPECT_EQ(ClientPrefs::pauseMusic, "Breakfast");
    // The timing grades compose the window's name.
    EXPECT_EQ(cls().getStatic(std::string("good") + "Window").asInt(), 90);
}

TEST_F(ClientPrefsTest, OperationsAreCallableByName) {
    for (const char* op :
         {"loadDefaultKeys", "saveSettings", "loadPrefs", "getGameplaySetting", "reloadControls", "copyKey"})
        EXPECT_TRUE(cls().getStatic(op).isFunction()) << op;
    Dynamic copied = cls().getStatic("copyKey")({Dynamic(newArray<int>({82, -1}))});
    EXPECT_EQ(copied.toString(), "[82]");
    // The second argument is a fallback for absent keys. "botplay" exists and holds false, so the
    // true passed here must not come back.
    EXPECT_TRUE(cls().getStatic("getGameplaySetting")({"botplay", true}) == Dynamic(false));
}

TEST_F(ClientPrefsTest, GameplaySettingsKeepOrderTypesAndDefaults) {
    std::vector<std::string> keys = ClientPrefs::gameplaySettings->keys();
    // The keys are compared as a list, so a changed order fails just as a missing key does.
    EXPECT_EQ(keys, (std::vector<std::string>{"scrollspeed", "scrolltype", "songspeed", "healthgain", "healthloss",
                                              "instakill", "practice", "botplay", "opponentplay"}));
    // The fallback passed is the integer 1, so a float result shows that the stored value was
    // returned.
    Dynamic speed = ClientPrefs::getGameplaySetting("scrollspeed", 1);
    EXPECT_TRUE(speed.isFloat());
    EXPECT_DOUBLE_EQ(speed.asFloat(), 1.0);
    EXPECT_EQ(ClientPrefs::getGameplaySetting("scrolltype", "x").str(), "multiplicative");
    EXPECT_EQ(ClientPrefs::getGameplaySetting("missing", 3).asInt(), 3);
    // A lookup that falls back must not insert the key, which is why the map still has nine
    // entries at the end.
    EXPECT_FALSE(ClientPrefs::gameplaySettings->exists("missing"));
    EXPECT_EQ(ClientPrefs::gameplaySettings->size(), 9);
}

// Both the order of the actions and the order of codes within one action matter here. A second
// code of -1 means that no key is bound in that slot.
TEST_F(ClientPrefsTest, DefaultKeyBindsInOrder) {
    const std::pair<const char*, std::vector<int>> expected[] = {
        {"note_left", {65, 37}},   {"note_down", {83, 40}},   {"note_up", {87, 38}},       {"note_right", {68, 39}},
        {"ui_left", {65, 37}},     {"ui_down", {83, 40}},     {"ui_up", {87, 38}},         {"ui_right", {68, 39}},
        {"accept", {32, 13}},      {"back", {8, 27}},         {"pause", {13, 27}},         {"reset", {82, -1}},
        {"volume_mute", {48, -1}}, {"volume_up", {107, 187}}, {"volume_down", {109, 189}}, {"debug_1", {55, -1}},
        {"debug_2", {56, -1}},
    };
    const auto& entries = ClientPrefs::keyBinds->entries();
    // The sizes must match before the loop, because it indexes both lists with the same counter.
    ASSERT_EQ(entries.size(), std::size(expected));
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].first, expected[i].first);
        EXPECT_EQ(codes(entries[i].second), expected[i].second) << expected[i].first;
    }
}

TEST_F(ClientPrefsTest, DefaultKeysAreOwnCopiesThatSurviveRebinding) {
    ClientPrefs::loadDefaultKeys();
    ASSERT_TRUE(ClientPrefs::defaultKeys);
    ASSERT_EQ(ClientPrefs::defaultKeys->keys(), ClientPrefs::keyBinds->keys());
    for (const auto& [action, keys] : *ClientPrefs::keyBinds) {
        auto def = ClientPrefs::defaultKeys->get(action);
        // Equal contents are not enough. The arrays must be different objects, or a change to a
        // live bind would also change its default.
        EXPECT_NE(def.get(), keys.get()) << action;
        EXPECT_EQ(codes(def), codes(keys)) << action;
    }
    // The rebinding screen changes a single code of the live list.
    ClientPrefs::keyBinds->get("note_left")->setAt(0, 74);
    // With a shared array this would read {74, 37} after the write above.
    EXPECT_EQ(codes(ClientPrefs::defaultKeys->get("note_left")), (std::vector<int>{65, 37}));
}

// Entries of -1 are removed wherever they stand and the others keep their order, so {-1, 5, -1,
// -1, 6} gives {5, 6}.
TEST_F(ClientPrefsTest, CopyKeyDropsNoKeyEntries) {
    const std::pair<std::vector<int>, std::vector<int>> cases[] = {
        {{82, -1}, {82}}, {{-1, -1}, {}}, {{107, 187}, {107, 187}}, {{-1, 5, -1, -1, 6}, {5, 6}}, {{}, {}},
    };
    for (const auto& [in, out] : cases) {
        auto arg = newArray<int>(in);
        auto result = ClientPrefs::copyKey(arg);
        EXPECT_EQ(codes(result), out);
        // The result is a new array even when nothing was dropped, as with {107, 187}, and the
        // argument keeps its -1 entries.
        EXPECT_NE(result.get(), arg.get());
        EXPECT_EQ(codes(arg), in);
    }
    EXPECT_EQ(codes(ClientPrefs::copyKey(nullptr)), std::vector<int>{});
}

}  // namespace
