/*
 * Checks that settings and key bindings reach the disk, come back after a restart, and survive
 * stored data of the wrong kind. General settings live in the "jivvin" save and bindings in a
 * separate "controls_v2" save, both under a folder private to the running test. A restart is
 * played out by startGame, which resets the global state and binds a new main save; the test then
 * calls loadPrefs and compares the statics, player one's controls, and the frame rate or sound
 * state. The code under test works on globals, so SetUp records them and TearDown puts them back.
 */
#include "ClientPrefs.h"
#include "PlayerSettings.h"
#include "TitleState.h"

#include "core/Anon.h"
#include "core/ClassInfo.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/util/FlxSave.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

class ClientPrefsSaveTest : public ::testing::Test {
protected:
    std::string root, oldEnv;
    // Tells an unset variable from one set to empty text, which oldEnv alone cannot do; TearDown
    // needs it to choose between setenv and unsetenv.
    bool hadEnv = false;
    Ref<FlxSave> oldSave;
    std::vector<Array<int>> oldTitleKeys;
    int oldUpdate = 0, oldDraw = 0;
    double oldVolume = 1;
    bool oldMuted = false;
    std::vector<Array<int>> oldSoundKeys;
    std::vector<std::string> traces;
    TraceSink oldSink;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep test processes that run at the same time out of
        // each other's folders.
        root = (std::filesystem::temp_directory_path() /
                ("jivvin_prefs_" + std::to_string(::getpid()) + "_" + info->name()))
                   .string();
        std::filesystem::remove_all(root);
        // The text is copied into oldEnv before setenv runs, since changing the environment may
        // invalidate the pointer that getenv returned.
        if (const char* e = std::getenv("JIVVIN_SAVE_DIR")) hadEnv = true, oldEnv = e;
        ::setenv("JIVVIN_SAVE_DIR", root.c_str(), 1);
        oldSave = FlxG::save;
        // The order is mute, volume down, volume up; TearDown restores by index, so both lists of
        // keys must keep it.
        oldTitleKeys = {TitleState::muteKeys, TitleState::volumeDownKeys, TitleState::volumeUpKeys};
        oldUpdate = FlxG::updateFramerate;
        oldVolume = FlxG::sound->volume;
        oldMuted = FlxG::sound->muted;
        oldSoundKeys = {FlxG::sound->muteKeys, FlxG::sound->volumeDownKeys, FlxG::sound->volumeUpKeys};
        oldDraw = FlxG::drawFramerate;
        oldSink = setTraceSink([this](const std::string& l) { traces.push_back(l); });
        // This comes last because it overwrites the save and the frame rates recorded above.
        startGame();
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to be taken out before the fixture is
        // destroyed; a later trace would otherwise write to a dead object.
        setTraceSink(oldSink);
        FlxG::save = oldSave;
        TitleState::muteKeys = oldTitleKeys[0];
        TitleState::volumeDownKeys = oldTitleKeys[1];
        TitleState::volumeUpKeys = oldTitleKeys[2];
        FlxG::updateFramerate = oldUpdate;
        FlxG::sound->set_volume(oldVolume);
        FlxG::sound->set_muted(oldMuted);
        FlxG::sound->muteKeys = oldSoundKeys[0];
        FlxG::sound->volumeDownKeys = oldSoundKeys[1];
        FlxG::sound->volumeUpKeys = oldSoundKeys[2];
        FlxG::drawFramerate = oldDraw;
        PlayerSettings::reset();
        ClientPrefs::resetToDefaults();
        if (hadEnv) ::setenv("JIVVIN_SAVE_DIR", oldEnv.c_str(), 1);
        else ::unsetenv("JIVVIN_SAVE_DIR");
        std::filesystem::remove_all(root);
    }
    // What a fresh start does before the settings are read.
    void startGame() {
        // Statics outlive a played-out restart, so they are put back by hand here. Without this, a
        // value left over from before would look as if it had been loaded.
        ClientPrefs::resetToDefaults();
        ClientPrefs::loadDefaultKeys();
        PlayerSettings::reset();
        PlayerSettings::init();
        // A known starting rate lets the tests see whether loadPrefs changed the two FlxG rates or
        // left them alone.
        FlxG::updateFramerate = 60;
        FlxG::drawFramerate = 60;
        // A new save object forces the data to come from the file, so only what was flushed
        // survives, not what the previous object held in memory.
        FlxG::save = make<FlxSave>();
        ASSERT_TRUE(FlxG::save->bind("jivvin", "marblefox77"));
    }
    static Ref<FlxSave> controlsSave() {
        auto s = make<FlxSave>();
        // This is EXPECT and not ASSERT because the fatal gtest assertions can only be used in
        // functions that return void.
        EXPECT_TRUE(s->bind("controls_v2", "marblefox77"));
        return s;
    }
    // Writes stored main-save fields to disk, then starts the game again.
    void storeMain(std::initializer_list<std::pair<const char*, Dynamic>> fields) {
        // Fields stored by earlier calls in the same test stay in the file, because each restart
        // binds the same save. A loop over several keys therefore builds up old values next to the
        // new one.
        for (const auto& [k, v] : fields) FlxG::save->data.set(k, v);
        ASSERT_TRUE(FlxG::save->flush());
        startGame();
    }
    void storeControls(const Dynamic& customControls) {
        // The bindings go through their own save object and no restart follows, so loadPrefs has
        // to read them from disk by itself.
        auto s = controlsSave();
        s->data.set("customControls", customControls);
        ASSERT_TRUE(s->flush());
    }
    bool traced(const std::string& part) const {
        for (const auto& l : traces)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    // This returns the stored pair, in which -1 fills an unused slot, while p1Keys returns the
    // keys really bound, without the -1. A binding of {74, -1} thus shows up as {74} for the
    // player.
    static std::vector<int> binding(const char* action) { return ClientPrefs::keyBinds->get(action)->items; }
    static std::vector<int> p1Keys(Control c) {
        return PlayerSettings::player1->controls->getInputsFor(c, Device::keys())->items;
    }
};

TEST_F(ClientPrefsSaveTest, SettingsSurviveARestartWithTheirTypes) {
    const ClassInfo& cls = ClientPrefs::staticClass();
    const std::pair<const char*, Dynamic> changed[] = {
        {"downScroll", true},         {"middleScroll", true},    {"opponentStrums", false},
        {"showFPS", false},           {"flashing", false},       {"globalAntialiasing", false},
        {"noteSplashes", false},      {"lowQuality", true},      {"shaders", false},
        {"framerate", 144},           {"cameraMovement", false}, {"camZooms", false},
        {"noteOffset", -25},          {"hideHud", true},         {"ghostTapping", false},
        {"timeBarType", "Song Name"}, {"scoreZoom", false},      {"noReset", true},
        {"healthBarAlpha", 0.5},      {"ratingOffset", 7},       {"sickWindow", 40},
        {"goodWindow", 80},           {"badWindow", 120},        {"safeFrames", 9.0},
        {"controllerMode", true},     {"hitsoundVolume", 0.25},  {"pauseMusic", "Breakfast"},
        {"checkForUpdates", false},
    };
    // Setting and reading by name lets one table serve both halves of the test: the same entries
    // are written here and compared after the restart.
    for (const auto& [k, v] : changed) cls.setStatic(k, v);
    ClientPrefs::arrowHSV->at(2)->setAt(0, 90);
    ClientPrefs::comboOffset->setAt(3, -12);
    ClientPrefs::gameplaySettings->set("scrollspeed", 2.0);
    ClientPrefs::gameplaySettings->set("botplay", true);
    ClientPrefs::keyBinds->get("note_left")->setAt(0, 74);
    // This value is changed but must not be stored, so it is back at true after the restart.
    ClientPrefs::cursing = false;
    ClientPrefs::saveSettings();

    for (const char* k : {"cursing", "violence", "keyBinds", "defaultKeys"}) EXPECT_FALSE(FlxG::save->data.has(k)) << k;
    EXPECT_TRUE(FlxG::save->data.has("achievementsMap"));
    EXPECT_TRUE(FlxG::save->data.has("henchmenDeath"));
    EXPECT_EQ(controlsSave()->data.get("customControls").as<MapBase>()->size(), 17);

    startGame();
    // Seeing 60 here proves that the restart dropped the 144 from memory, so the values found
    // after loadPrefs can only come from the save.
    EXPECT_EQ(ClientPrefs::framerate, 60);
    ClientPrefs::loadPrefs();
    for (const auto& [k, v] : changed) {
        Dynamic now = cls.getStatic(k);
        // The kind is compared separately so that a Float such as 9.0 coming back as the whole
        // number 9 is noticed.
        EXPECT_EQ(now.kind(), v.kind()) << k;
        EXPECT_TRUE(now == v) << k << " = " << now.toString();
    }
    EXPECT_EQ(FlxG::updateFramerate, 144);
    EXPECT_EQ(FlxG::drawFramerate, 144);
    EXPECT_TRUE(ClientPrefs::cursing);
    EXPECT_EQ(ClientPrefs::arrowHSV->toString(), "[[0,0,0],[0,0,0],[90,0,0],[0,0,0]]");
    EXPECT_EQ(ClientPrefs::comboOffset->items, (std::vector<int>{0, 0, 0, -12}));
    // The fallback passed in is a whole number, so a Float result of 2.0 must be the stored value.
    Dynamic speed = ClientPrefs::getGameplaySetting("scrollspeed", 1);
    EXPECT_TRUE(speed.isFloat());
    EXPECT_DOUBLE_EQ(speed.asFloat(), 2.0);
    EXPECT_TRUE(ClientPrefs::getGameplaySetting("botplay", false).asBool());
    EXPECT_EQ(binding("note_left"), (std::vector<int>{74, 37}));
    EXPECT_EQ(p1Keys(Control::NOTE_LEFT), (std::vector<int>{74, 37}));
    // Loading the changed binding must leave the table of defaults alone, so it still holds 65
    // where keyBinds now has 74.
    EXPECT_EQ(ClientPrefs::defaultKeys->get("note_left")->items, (std::vector<int>{65, 37}));
    // gtest evaluates the streamed message only when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(traces.empty()) << traces.front();
}

TEST_F(ClientPrefsSaveTest, FrameRateIsTakenAsStoredAndAppliedOnlyWhenStored) {
    auto titleMute = TitleState::muteKeys;
    ClientPrefs::loadPrefs();
    EXPECT_EQ(FlxG::updateFramerate, 60);
    EXPECT_EQ(ClientPrefs::framerate, 60);
    EXPECT_EQ(TitleState::muteKeys, titleMute);  // no controls save: not rebound
    EXPECT_EQ(FlxG::sound->muteKeys->items, (std::vector<int>{48, 96}));

    // No range check beyond keeping the loop running: a rate below 1 is
    // ignored (each case is a fresh start, so the default 60 stays) with a
    // trace line.
    struct Case {
        Dynamic stored;
        int framerate;
        bool ignored;
    };
    // Fractions are cut off, not rounded: 59.9 gives 59 and 200.7 gives 200. There is no upper
    // limit, as 1000 shows.
    const Case cases[] = {{120, 120, false}, {240, 240, false}, {30, 30, false},   {1000, 1000, false},
                          {-5, 60, true},    {0, 60, true},     {59.9, 59, false}, {200.7, 200, false}};
    for (const auto& k : cases) {
        traces.clear();
        storeMain({{"framerate", k.stored}});
        ClientPrefs::loadPrefs();
        EXPECT_EQ(ClientPrefs::framerate, k.framerate) << k.stored.toString();
        EXPECT_EQ(FlxG::updateFramerate, k.framerate) << k.stored.toString();
        EXPECT_EQ(FlxG::drawFramerate, k.framerate) << k.stored.toString();
        // The exact count also requires that an accepted rate loads without any trace line.
        EXPECT_EQ(traces.size(), k.ignored ? 1u : 0u) << k.stored.toString();
        EXPECT_TRUE(ClientPrefs::opponentStrums);
        EXPECT_EQ(ClientPrefs::pauseMusic, "Tea Time");
    }
    // No controls save yet: the bindings were never rebound.
    EXPECT_FALSE(std::filesystem::exists(root + "/marblefox77/controls_v2.sav"));
}

TEST_F(ClientPrefsSaveTest, VolumeAndMuteComeFromTheSoundTrayKeys) {
    // Full volume and no mute differ from the stored 0.5 and true, so the checks after loading
    // cannot pass by chance.
    FlxG::sound->set_volume(1);
    FlxG::sound->set_muted(false);
    storeMain({{"volume", 0.5}, {"mute", true}});
    ClientPrefs::loadPrefs();
    EXPECT_DOUBLE_EQ(FlxG::sound->volume, 0.5);
    EXPECT_TRUE(FlxG::sound->muted);
    // saveSettings leaves them to the tray.
    FlxG::save->data.asAnon()->remove("volume");
    ClientPrefs::saveSettings();
    EXPECT_FALSE(FlxG::save->data.has("volume"));

    storeMain({{"volume", "loud"}, {"mute", 0}});
    ClientPrefs::loadPrefs();
    // A volume given as text is ignored. The 0.5 is left from the first load, because startGame
    // does not touch the sound state, while a mute of 0 is accepted as false.
    EXPECT_DOUBLE_EQ(FlxG::sound->volume, 0.5);
    EXPECT_FALSE(FlxG::sound->muted);
    EXPECT_TRUE(traced("\"volume\""));
}

TEST_F(ClientPrefsSaveTest, StoredModifiersMergeIntoTheDefaults) {
    auto stored = newMap<std::string, Dynamic>();
    stored->set("botplay", true);
    stored->set("healthgain", 2);   // a whole number for a Float modifier
    stored->set("scrolltype", 3);   // wrong kind
    stored->set("modchart", "on");  // not a default: added
    storeMain({{"gameplaySettings", Dynamic(stored)}});
    ClientPrefs::loadPrefs();
    const auto& gs = ClientPrefs::gameplaySettings;
    // The nine defaults keep their order and the unknown modifier goes to the end. A plain
    // replacement by the stored map would have left only four keys.
    EXPECT_EQ(gs->keys(),
              (std::vector<std::string>{"scrollspeed", "scrolltype", "songspeed", "healthgain", "healthloss",
                                        "instakill", "practice", "botplay", "opponentplay", "modchart"}));
    EXPECT_TRUE(gs->get("botplay") == Dynamic(true));
    EXPECT_TRUE(gs->get("healthgain").isFloat());
    EXPECT_DOUBLE_EQ(gs->get("healthgain").asFloat(), 2.0);
    EXPECT_EQ(gs->get("scrolltype").str(), "multiplicative");
    EXPECT_EQ(gs->get("modchart").str(), "on");
    EXPECT_FALSE(gs->get("practice").asBool());
    EXPECT_TRUE(traced("gameplaySettings.scrolltype"));

    traces.clear();
    storeMain({{"gameplaySettings", "not a map"}});
    ClientPrefs::loadPrefs();
    // Nine entries means that the extra modifier from the first half is gone too: the restart
    // reset the map and the stored text added nothing.
    EXPECT_EQ(ClientPrefs::gameplaySettings->size(), 9);
    EXPECT_TRUE(traced("gameplaySettings"));
}

TEST_F(ClientPrefsSaveTest, FieldsOfTheWrongKindAreIgnored) {
    struct Case {
        const char* key;
        Dynamic stored;
        bool accepted;
    };
    // Conversion works in one direction between numbers and flags: 1 is accepted for a Bool, but
    // true is not accepted for a number. Lists are taken whole or not at all, so one text cell in
    // the last row of arrowHSV rejects all four rows.
    const Case cases[] = {
        {"downScroll", "yes", false},
        {"downScroll", 1, true},
        {"noteOffset", true, false},
        {"noteOffset", 12.9, true},
        {"timeBarType", 5, false},
        {"healthBarAlpha", "half", false},
        {"healthBarAlpha", 0, true},
        {"arrowHSV", Dynamic(newDynArray({Dynamic(newDynArray({1, 2, 3}))})), false},
        {"arrowHSV",
         Dynamic(newDynArray({Dynamic(newDynArray({1, 2, 3})), Dynamic(newDynArray({0, 0, 0})),
                              Dynamic(newDynArray({0, 0, 0})), Dynamic(newDynArray({0, 0, "x"}))})),
         false},
        {"comboOffset", Dynamic(newDynArray({1, 2, 3})), false},
        {"comboOffset", Dynamic(newDynArray({1, 2, 3, 4})), true},
        {"pauseMusic", Dynamic(newDynArray({})), false},
    };
    const ClassInfo& cls = ClientPrefs::staticClass();
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.key) + " = " + k.stored.toString());
        traces.clear();
        // The order of the cases matters. This is read before the restart, so for each key the
        // rejected values come first and leave the default in place; a rejected case after an
        // accepted one would see the value fall back and count that as a change.
        std::string before = cls.getStatic(k.key).toString();
        storeMain({{k.key, k.stored}});
        ClientPrefs::loadPrefs();
        std::string after = cls.getStatic(k.key).toString();
        EXPECT_EQ(after != before, k.accepted) << after;
        // The search is for the quoted key, not for a number of lines, because rejected values of
        // earlier keys are still in the file and are traced again on each load.
        EXPECT_EQ(traced(std::string("\"") + k.key + "\""), !k.accepted);
    }
    EXPECT_EQ(ClientPrefs::arrowHSV->length(), 4);
}

TEST_F(ClientPrefsSaveTest, StoredBindingsReplaceWholeListsAndRebindPlayerOne) {
    auto stored = newMap<std::string, Dynamic>();
    // Only two of the 17 actions are stored. The others must keep their defaults, and the -1 in
    // note_left must replace the default 37 rather than leave it in place.
    stored->set("note_left", newDynArray({74, -1}));
    stored->set("volume_up", newDynArray({-1, 187}));
    storeControls(Dynamic(stored));
    auto titleMute = TitleState::muteKeys;
    ClientPrefs::loadPrefs();
    EXPECT_EQ(TitleState::muteKeys->items, std::vector<int>{48});
    EXPECT_NE(TitleState::muteKeys, titleMute);  // a fresh copy of the binding
    // The -1 is dropped whichever slot it is in: {-1, 187} gives the single key 187.
    EXPECT_EQ(TitleState::volumeUpKeys->items, std::vector<int>{187});
    EXPECT_EQ(TitleState::volumeDownKeys->items, (std::vector<int>{109, 189}));
    EXPECT_EQ(FlxG::sound->muteKeys, TitleState::muteKeys);
    EXPECT_EQ(FlxG::sound->volumeUpKeys, TitleState::volumeUpKeys);
    EXPECT_EQ(FlxG::sound->volumeDownKeys, TitleState::volumeDownKeys);
    EXPECT_EQ(binding("note_left"), (std::vector<int>{74, -1}));
    EXPECT_EQ(binding("note_down"), (std::vector<int>{83, 40}));
    EXPECT_EQ(ClientPrefs::keyBinds->size(), 17);
    EXPECT_EQ(p1Keys(Control::NOTE_LEFT), std::vector<int>{74});
    // The left key of the menus has the same default codes as note_left, yet rebinding the one
    // action must not change the other.
    EXPECT_EQ(p1Keys(Control::UI_LEFT), (std::vector<int>{65, 37}));
}

TEST_F(ClientPrefsSaveTest, DamagedBindingsAreMadeTwoCodesOrIgnored) {
    // The bindings are stored as an anonymous object here and not as a map, and loading must
    // accept that form too.
    auto stored = newAnon();
    stored->set("ui_up", newDynArray({73}));
    stored->set("ui_down", newDynArray({75, 76, 77}));
    stored->set("accept", "space");
    stored->set("back", newDynArray({8, "esc"}));
    // An empty list is a valid entry that unbinds both slots, giving {-1, -1}, while "accept" and
    // "back" hold something that is not a number and keep their defaults.
    stored->set("pause", newDynArray({}));
    stored->set("debug_3", newDynArray({57, 48}));
    storeControls(Dynamic(stored));
    ClientPrefs::loadPrefs();
    EXPECT_EQ(binding("ui_up"), (std::vector<int>{73, -1}));
    EXPECT_EQ(binding("ui_down"), (std::vector<int>{75, 76}));
    EXPECT_EQ(binding("accept"), (std::vector<int>{32, 13}));
    EXPECT_EQ(binding("back"), (std::vector<int>{8, 27}));
    EXPECT_EQ(binding("pause"), (std::vector<int>{-1, -1}));
    EXPECT_EQ(binding("debug_3"), (std::vector<int>{57, 48}));
    EXPECT_TRUE(traced("customControls.accept"));
    EXPECT_TRUE(traced("customControls.back"));
    // Whatever length was stored, each action must end with exactly two codes: a short list is
    // filled with -1 and a long one is cut.
    for (const auto& [action, keys] : *ClientPrefs::keyBinds) EXPECT_EQ(keys->length(), 2) << action;
    EXPECT_EQ(p1Keys(Control::UI_UP), std::vector<int>{73});

    // Not a map at all: nothing changes and player one keeps its keys.
    startGame();
    // Key 70 serves as a marker. It is added to the default 32 and 13, and a rebind by loadPrefs
    // would remove it, so finding all three shows that player one was left alone.
    PlayerSettings::player1->controls->bindKeys(Control::ACCEPT, newArray<int>({70}));
    storeControls("junk");
    ClientPrefs::loadPrefs();
    EXPECT_EQ(binding("ui_up"), (std::vector<int>{87, 38}));
    EXPECT_EQ(p1Keys(Control::ACCEPT), (std::vector<int>{32, 13, 70}));
    EXPECT_TRUE(traced("\"customControls\""));
}

TEST_F(ClientPrefsSaveTest, FailedWritesAreTraced) {
    // A file where the save folder should be makes every write fail.
    std::filesystem::create_directories(root);
    // The folder has to go before a file can take its name. The stream below sits in its own
    // braces so that it is closed, and the file written, before the save is bound.
    std::filesystem::remove_all(root + "/marblefox77");
    { std::ofstream(root + "/marblefox77") << "x"; }
    FlxG::save = make<FlxSave>();
    // The result is left unchecked here, unlike in startGame, because the blocked folder may
    // already make the bind fail.
    FlxG::save->bind("jivvin", "marblefox77");
    ClientPrefs::framerate = 90;
    // Both trace lines are expected from a single call, so a failed settings write must neither
    // throw nor keep the key bindings from being tried.
    EXPECT_NO_THROW(ClientPrefs::saveSettings());
    EXPECT_TRUE(traced("Could not write the settings save"));
    EXPECT_TRUE(traced("Could not write the key-binding save"));
    EXPECT_EQ(ClientPrefs::framerate, 90);
}

}  // namespace
