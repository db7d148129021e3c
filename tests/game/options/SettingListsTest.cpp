// The three setting lists on the generic list screen: their rows, every row
// changed with injected keys and read back from the saved files, the press
// and hold regimes, bounds, choices, reset, the first five frames, the
// preview character and the change handlers.
#include "OptionsFixture.h"

#include "Discord.h"
#include "Main.h"
#include "options/GameplaySettingsSubState.h"
#include "options/GraphicsSettingsSubState.h"
#include "options/VisualsUISubState.h"

#include "core/Reflect.h"
#include "flixel/FlxCamera.h"
#include "openfl/display/FPS.h"

#include <cmath>

namespace {

// The tests open each setting list from the options hub, drive it with injected keys, and check
// the live ClientPrefs values, the row texts and the sounds. The enumerators are the entries'
// positions in the hub, so a test can hand one straight to overlay(), which selects that entry,
// presses Enter and by default steps past the first five updates, in which value keys are ignored.
// Settings and FlxG are static state shared by the screen and the test, so a value written
// directly is what the next key press starts from. What a list changed reaches the files only when
// it closes, so reload tests must leave it first.
enum Entry { NoteColors = 0, Controls = 1, Delay = 2, Graphics = 3, Visuals = 4, Gameplay = 5 };

// Adds helpers only; the save, the sound bookkeeping and the key handling come from the fixtures
// below it.
class SettingListsTest : public OptionsTest {
protected:
    // Looks the setting up by its field name, so a table of names can be compared with the live
    // values without spelling out each field.
    static Dynamic setting(const std::string& name) { return ClientPrefs::staticClass().getStatic(name); }
    // Moves down to the row with that label.
    static void select(const Ref<BaseOptionsMenu>& list, const std::string& name) {
        // The cap of 20 exceeds the longest list, 13 rows, so the wrapping selection passes every
        // row, and a misspelt label ends in a failed check instead of an endless loop.
        for (int i = 0; i < 20 && list->curOption->name != name; ++i) press(FlxKey::DOWN);
        // A fatal check here leaves only this helper; the calling test goes on with whatever row
        // is selected.
        ASSERT_EQ(list->curOption->name, name);
    }
    // A check-box row has no value text and reads as null. The marker keeps that apart from an
    // attached text that is empty, and avoids reading null as a string.
    static std::string text(const Ref<Option>& row) {
        Dynamic t = row->get_text();
        return t.isNull() ? "(none)" : t.asString();
    }
};

// Compares every built row with a table, then checks that each row got the right kind of display:
// a check box for bool, a value text for the rest.
TEST_F(SettingListsTest, RowsOfTheThreeLists) {
    // Expected state of one row. Default and bounds are kept as the text Dynamic::toString gives,
    // so one table can hold bools, numbers and strings, with "null" for a row that has no bounds.
    struct Row {
        const char* name;
        const char* variable;
        const char* type;
        const char* def;
        const char* min;
        const char* max;
        // Change made by one key press, in the setting's own unit: 0.1 on a percent row takes 1 to
        // 0.9, shown as 90%.
        double step;
        // Change per second while a key is held, again in the setting's unit. Framerate at 50
        // needs 3.6 seconds from 60 to 240.
        double perSecond;
        int decimals;
        // Pattern of the value text, in which %v gives way to the value: "%v FPS" shows 61 as "61
        // FPS".
        const char* format;
    };
    // One list as the hub opens it. Title and presence are separate because they differ, as in
    // "Visuals and UI" against "Visuals & UI Settings Menu".
    struct List {
        Entry entry;
        const char* title;
        const char* presence;
        std::vector<Row> rows;
    };
    // The two percent rows replace what Option sets up for that type: step 0.01, speed 0.5 and 2
    // decimals become 0.1, 1.6 and 1. Their bounds of 0 and 1 stay as the type gives them.
    const List lists[] = {
        {Visuals,
         "Visuals and UI",
         "Visuals & UI Settings Menu",
         {{"Note Splashes", "noteSplashes", "bool", "true", "null", "null", 1, 50, 1, "%v"},
          {"Hide HUD", "hideHud", "bool", "false", "null", "null", 1, 50, 1, "%v"},
          {"Time Bar:", "timeBarType", "string", "Time Left", "null", "null", 1, 50, 1, "%v"},
          {"Flashing Lights", "flashing", "bool", "true", "null", "null", 1, 50, 1, "%v"},
          {"Camera Zooms", "camZooms", "bool", "true", "null", "null", 1, 50, 1, "%v"},
          {"Score Text Zoom on Hit", "scoreZoom", "bool", "true", "null", "null", 1, 50, 1, "%v"},
          {"Health Bar Transparency", "healthBarAlpha", "percent", "1", "0", "1", 0.1, 1.6, 1, "%v%"},
          {"FPS Counter", "showFPS", "bool", "true", "null", "null", 1, 50, 1, "%v"},
          {"Pause Screen Song:", "pauseMusic", "string", "Tea Time", "null", "null", 1, 50, 1, "%v"}}},
        {Graphics,
         "Graphics",
         "Graphics Settings Menu",
         {{"Low Quality", "lowQuality", "bool", "false", "null", "null", 1, 50, 1, "%v"},
          {"Anti-Aliasing", "globalAntialiasing", "bool", "true", "null", "null", 1, 50, 1, "%v"},
          {"Shaders", "shaders", "bool", "true", "null", "null", 1, 50, 1, "%v"},
          {"Framerate", "framerate", "int", "60", "60", "240", 1, 50, 1, "%v FPS"}}},
        {Gameplay,
         "Gameplay Settings",
         "Gameplay Settings Menu",
         {{"Camera Movement", "cameraMovement", "bool", "true", "null", "null", 1, 50, 1, "%v"},
          {"Controller Mode", "controllerMode", "bool", "false", "null", "null", 1, 50, 1, "%v"},
          {"Downscroll", "downScroll", "bool", "false", "null", "null", 1, 50, 1, "%v"},
          {"Middlescroll", "middleScroll", "bool", "false", "null", "null", 1, 50, 1, "%v"},
          {"Opponent Notes", "opponentStrums", "bool", "true", "null", "null", 1, 50, 1, "%v"},
          {"Ghost Tapping", "ghostTapping", "bool", "true", "null", "null", 1, 50, 1, "%v"},
          {"Disable Reset Button", "noReset", "bool", "false", "null", "null", 1, 50, 1, "%v"},
          {"Hitsound Volume", "hitsoundVolume", "percent", "0", "0", "1", 0.1, 1.6, 1, "%v%"},
          {"Rating Offset", "ratingOffset", "int", "0", "-30", "30", 1, 20, 1, "%vms"},
          {"Sick! Hit Window", "sickWindow", "int", "45", "15", "45", 1, 15, 1, "%vms"},
          {"Good Hit Window", "goodWindow", "int", "90", "15", "90", 1, 30, 1, "%vms"},
          {"Bad Hit Window", "badWindow", "int", "135", "15", "135", 1, 60, 1, "%vms"},
          {"Safe Frames", "safeFrames", "float", "10", "2", "10", 0.1, 5, 1, "%v"}}},
    };
    for (const List& list : lists) {
        SCOPED_TRACE(list.title);
        auto menu = overlay<BaseOptionsMenu>(list.entry);
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->title.toString(), list.title);
        EXPECT_EQ(DiscordClient::lastPresence.details, list.presence);
        ASSERT_EQ(menu->optionsArray->length(), static_cast<int>(list.rows.size()));
        // Counts the bool rows, so the two group sizes can be checked after the loop. Visuals has
        // 6 boxes and 3 texts, Graphics 3 and 1, Gameplay 7 and 6.
        int boxes = 0;
        for (size_t i = 0; i < list.rows.size(); ++i) {
            const Row& r = list.rows[i];
            const Ref<Option>& row = menu->optionsArray->at(static_cast<int>(i));
            SCOPED_TRACE(r.name);
            EXPECT_EQ(row->name, r.name);
            EXPECT_EQ(row->variable, r.variable);
            EXPECT_EQ(row->get_type(), r.type);
            EXPECT_EQ(row->defaultValue.toString(), r.def);
            // This reads the live setting, so it holds only while nothing in the test has changed
            // a value. It catches a default altered in ClientPrefs but not in the row, or the
            // other way round.
            EXPECT_EQ(row->defaultValue.toString(), setting(r.variable).toString());  // the setting's own default
            EXPECT_EQ(row->minValue.toString(), r.min);
            EXPECT_EQ(row->maxValue.toString(), r.max);
            EXPECT_DOUBLE_EQ(row->changeValue.asFloat(), r.step);
            EXPECT_DOUBLE_EQ(row->scrollSpeed, r.perSecond);
            EXPECT_EQ(row->decimals, r.decimals);
            EXPECT_EQ(row->displayFormat, r.format);
            EXPECT_FALSE(row->description.empty());
            if (row->get_type() == "bool") ++boxes;
            else EXPECT_NE(text(row), "(none)");
        }
        EXPECT_EQ(menu->checkboxGroup->get_length(), boxes);
        EXPECT_EQ(menu->grpTexts->get_length(), menu->optionsArray->length() - boxes);
    }
    // Two descriptions quoted exactly: a line break, and the closing quote that
    // is part of the text.
    auto gameplay = overlay<BaseOptionsMenu>(Gameplay);
    EXPECT_EQ(gameplay->optionsArray->at(7)->description, "Funny notes does \"Tick!\" when you hit them.\"");
    EXPECT_EQ(gameplay->optionsArray->at(5)->description,
              "If checked, you won't get misses from pressing keys\nwhile there are no notes able to be hit.");
    // The first row is selected on opening, so its description must already be on show before a
    // key is pressed.
    EXPECT_EQ(gameplay->descText->text, "Camera moves with animations.");
}

// Every row changed once with the keys, then the list left: the hub saves,
// and a new start reads every change back from the files.
TEST_F(SettingListsTest, EveryRowChangedAndReadBackAfterAReload) {
    // Keyed by the setting's name, so two rows bound to the same setting would collapse into one
    // entry and fail the count below.
    std::map<std::string, std::string> expected;
    for (Entry entry : {Visuals, Graphics, Gameplay}) {
        auto menu = overlay<BaseOptionsMenu>(entry);
        ASSERT_TRUE(menu);
        for (int i = 0; i < menu->optionsArray->length(); ++i) {
            const Ref<Option> row = menu->optionsArray->at(i);
            SCOPED_TRACE(row->name);
            // The loop index and the selection advance separately, one by ++i and one by Down. If
            // they ever part, the keys would change a different row from the one being checked, so
            // the test stops here.
            ASSERT_EQ(menu->curOption, row);
            const std::string type = row->get_type();
            Dynamic before = row->getValue();
            if (type == "bool") {
                press(FlxKey::ENTER);
                EXPECT_EQ(row->getValue().asBool(), !before.asBool());
                menu->checkboxGroup->forEachT([&](const Ref<CheckboxThingie>& box) {
                    // A box carries the index of its row in the whole list, not its place among
                    // the boxes. In Visuals the IDs run 0, 1, 3, 4, 5, 7.
                    if (box->ID == i) {
                        EXPECT_EQ(box->daValue, row->getValue().asBool());
                    }
                });
            } else if (type == "string") {
                press(FlxKey::RIGHT);
                int at = row->options->indexOf(before.asString());
                // The remainder handles the wrap: "Tea Time" is choice 2 of 3, so Right gives (2 +
                // 1) % 3 = 0, which is "None".
                EXPECT_EQ(row->getValue().asString(), row->options->at((at + 1) % row->options->length()));
            } else {
                // At the top bound, step down; otherwise up.
                bool atMax = row->maxValue.isNumber() && before.asFloat() >= row->maxValue.asFloat();
                // Pressing Right at the maximum would leave the value as it was, and the reload
                // could not tell a saved value from a default. So health bar transparency goes
                // from 1 to 0.9, while framerate goes from 60 to 61.
                press(atMax ? FlxKey::LEFT : FlxKey::RIGHT);
                double step = row->changeValue.asFloat() * (atMax ? -1 : 1);
                EXPECT_NEAR(row->getValue().asFloat(), before.asFloat() + step, 1e-9);
            }
            expected[row->variable] = row->getValue().toString();
            press(FlxKey::DOWN);
        }
        press(FlxKey::ESCAPE);
        step(2);
        EXPECT_FALSE(FlxG::state->subState) << "the list closed";
    }
    // 9 visuals, 4 graphics and 13 gameplay rows.
    ASSERT_EQ(expected.size(), 26u);
    EXPECT_EQ(expected["framerate"], "61");
    // Compared as text, so a rounding tail such as 0.9000000000000001 would fail here, although
    // the 1e-9 tolerance above lets it through.
    EXPECT_EQ(expected["healthBarAlpha"], "0.9");
    EXPECT_EQ(expected["safeFrames"], "9.9");
    EXPECT_EQ(expected["timeBarType"], "Time Elapsed");
    EXPECT_EQ(expected["pauseMusic"], "None");  // wrapped from the last choice

    // Settings go back to their defaults before the files are read. Since every row was moved off
    // its default, one that was not saved shows up as a mismatch.
    reload();
    for (const auto& [variable, value] : expected) {
        SCOPED_TRACE(variable);
        EXPECT_EQ(setting(variable).toString(), value);
    }
}

// Follows one key through its stages: the press, the half-second wait, the motion, the bound and
// the release.
TEST_F(SettingListsTest, PressStepsOnceAndHoldMovesAtTheRowsSpeed) {
    auto graphics = overlay<BaseOptionsMenu>(Graphics);
    select(graphics, "Framerate");
    InputInjector::keyDown(FlxKey::RIGHT);
    step();  // the press
    EXPECT_EQ(ClientPrefs::framerate, 61);
    EXPECT_EQ(text(graphics->curOption), "61 FPS");
    sounds();
    step(29);  // up to half a second: no motion
    EXPECT_EQ(ClientPrefs::framerate, 61);
    // Then about 50 per second, without a sound per change.
    EXPECT_EQ(stepCollecting(60).count("scrollMenu"), 0u);
    // About 59 moving frames at 50 per second add 49.2 to 61, giving 110.2. The tolerance covers
    // the exact frame the motion starts on and the whole-number value.
    EXPECT_NEAR(ClientPrefs::framerate, 61 + 50 * 59.0 / 60, 1.5);
    // Some 130 steps remain, about 2.6 seconds of motion, so five seconds end with the key still
    // pushing against 240.
    step(5 * 60);
    EXPECT_EQ(ClientPrefs::framerate, 240);  // held against the bound
    EXPECT_EQ(FlxG::drawFramerate, 240);
    EXPECT_EQ(FlxG::updateFramerate, 240);
    InputInjector::keyUp(FlxKey::RIGHT);
    step();
    EXPECT_EQ(sounds()["scrollMenu"], 1);  // a release after a motion
    EXPECT_DOUBLE_EQ(graphics->holdTime, 0);
    // A short press and release: no release sound.
    press(FlxKey::LEFT);
    EXPECT_EQ(ClientPrefs::framerate, 239);
    EXPECT_EQ(sounds()["scrollMenu"], 1);  // the press only
    // The row's handler changed the engine's own frame rates, which outlive this screen, so they
    // are put back to 60 for the tests that follow.
    FlxG::set_updateFramerate(60);
    FlxG::set_drawFramerate(60);
}

TEST_F(SettingListsTest, PercentRowsShowAndStepInPercent) {
    auto visuals = overlay<BaseOptionsMenu>(Visuals);
    select(visuals, "Health Bar Transparency");
    const Ref<Option> row = visuals->curOption;
    EXPECT_EQ(text(row), "100%");
    press(FlxKey::RIGHT);  // at the top
    EXPECT_DOUBLE_EQ(ClientPrefs::healthBarAlpha, 1);
    for (int i = 0; i < 3; ++i) press(FlxKey::LEFT);
    // Taking 0.1 from 1 three times leaves a tiny binary rounding error, which this comparison
    // tolerates. The text check after it is the strict one.
    EXPECT_DOUBLE_EQ(ClientPrefs::healthBarAlpha, 0.7);
    EXPECT_EQ(text(row), "70%");  // not 70.00000000000001%
    ClientPrefs::healthBarAlpha = 0.5;
    // The setting was written behind the row's back, so its text would stay at "70%" without this
    // call.
    visuals->updateTextFrom(row);
    EXPECT_EQ(text(row), "50%");
    // Holding left: 1.6 per second after half a second, stopping at 0.
    holdFor(FlxKey::LEFT, 90);
    // The press takes 0.5 to 0.4, and the rest needs 0.25 seconds at 1.6 per second. The 90 frames
    // allow half a second of waiting and a full second of motion.
    EXPECT_DOUBLE_EQ(ClientPrefs::healthBarAlpha, 0);
    EXPECT_EQ(text(row), "0%");
}

TEST_F(SettingListsTest, BoundsStillPlayTheSoundAndRunTheHandler) {
    auto gameplay = overlay<BaseOptionsMenu>(Gameplay);
    select(gameplay, "Hitsound Volume");
    press(FlxKey::LEFT);  // already 0
    EXPECT_DOUBLE_EQ(ClientPrefs::hitsoundVolume, 0);
    // Kept in a variable because sounds() reports each sound once; a second call would no longer
    // find the hitsound.
    auto played = sounds();
    EXPECT_EQ(played["scrollMenu"], 1);
    EXPECT_EQ(played["hitsound"], 1);  // the handler ran at the bound too
    press(FlxKey::RIGHT);
    EXPECT_DOUBLE_EQ(ClientPrefs::hitsoundVolume, 0.1);
    EXPECT_EQ(sounds()["hitsound"], 1);
    // Each change of a held key plays it again.
    InputInjector::keyDown(FlxKey::RIGHT);
    // Of 45 frames about 15 are in motion, moving the volume by only 0.4. More than 10 hitsounds
    // therefore means the handler runs for the small steps of each frame, not once per tenth
    // shown.
    EXPECT_GT(stepCollecting(45)["hitsound"], 10);
    InputInjector::keyUp(FlxKey::RIGHT);
    step();

    select(gameplay, "Rating Offset");
    ClientPrefs::ratingOffset = 30;
    press(FlxKey::RIGHT);
    EXPECT_EQ(ClientPrefs::ratingOffset, 30);
    ClientPrefs::ratingOffset = -30;
    press(FlxKey::LEFT);
    EXPECT_EQ(ClientPrefs::ratingOffset, -30);
    // The setting was set to -30 directly and the press could not lower it, yet the text has
    // followed: a press at the bound still refreshes it.
    EXPECT_EQ(text(gameplay->curOption), "-30ms");
    select(gameplay, "Safe Frames");
    ClientPrefs::safeFrames = 2;
    press(FlxKey::LEFT);
    EXPECT_DOUBLE_EQ(ClientPrefs::safeFrames, 2);
}

TEST_F(SettingListsTest, ChoicesWrapAndThePauseSongPlaysAtOnce) {
    FlxG::sound->playMusic(Dynamic(Paths::music("freakyMenu")));
    // Holding a reference allows a check by identity later, and keeps the old sound alive so that
    // a new one cannot take its address.
    Ref<FlxSound> menuMusic = FlxG::sound->music;
    auto visuals = overlay<BaseOptionsMenu>(Visuals);
    select(visuals, "Time Bar:");
    press(FlxKey::LEFT);  // the first choice: to the last
    EXPECT_EQ(ClientPrefs::timeBarType, "Disabled");
    EXPECT_EQ(text(visuals->curOption), "Disabled");
    holdFor(FlxKey::RIGHT, 90);  // one press, one choice, however long
    // From "Disabled", the last choice, a single step right wraps to the first. The 90 frames run
    // well past the half-second wait, so repeating on hold would have ended elsewhere.
    EXPECT_EQ(ClientPrefs::timeBarType, "Time Left");
    EXPECT_EQ(FlxG::sound->music, menuMusic);  // untouched so far

    select(visuals, "Pause Screen Song:");
    press(FlxKey::LEFT);  // Tea Time -> Breakfast
    EXPECT_EQ(ClientPrefs::pauseMusic, "Breakfast");
    EXPECT_NE(FlxG::sound->music->_sound->url.find("breakfast"), std::string::npos);
    press(FlxKey::RIGHT);
    EXPECT_NE(FlxG::sound->music->_sound->url.find("tea-time"), std::string::npos);
    EXPECT_TRUE(FlxG::sound->music->get_playing());
    press(FlxKey::RIGHT);  // None: silent, still playing
    EXPECT_EQ(ClientPrefs::pauseMusic, "None");
    // "None" is checked by volume, not by absence: a track keeps running at volume 0, so the music
    // object is still there to query.
    EXPECT_DOUBLE_EQ(FlxG::sound->music->volume, 0);
    EXPECT_TRUE(FlxG::sound->music->get_playing());

    // Leaving brings the menu music back from its start.
    press(FlxKey::ESCAPE);
    step(2);
    EXPECT_NE(FlxG::sound->music->_sound->url.find("freakyMenu"), std::string::npos);
    EXPECT_DOUBLE_EQ(FlxG::sound->music->volume, 1);
    // Time is in milliseconds. Only a few frames have passed since the list closed, so a small
    // position shows that the track was restarted, not resumed.
    EXPECT_LT(FlxG::sound->music->get_time(), 200);
}

TEST_F(SettingListsTest, LeavingWithoutTouchingThePauseSongKeepsTheMusic) {
    FlxG::sound->playMusic(Dynamic(Paths::music("freakyMenu")));
    Ref<FlxSound> menuMusic = FlxG::sound->music;
    overlay<BaseOptionsMenu>(Visuals);
    press(FlxKey::ENTER);  // a check box only
    press(FlxKey::ESCAPE);
    step(2);
    // The same object, not merely the same song: a restart would have put another sound here or
    // begun it again.
    EXPECT_EQ(FlxG::sound->music, menuMusic);
}

TEST_F(SettingListsTest, ValuesWaitForTheFirstFiveUpdates) {
    auto gameplay = overlay<BaseOptionsMenu>(Gameplay, false);
    // The count starts at 5 and drops by one per update. Enter takes the third and fourth update,
    // and R goes down on the fifth, the last one in which value keys are ignored.
    ASSERT_EQ(gameplay->nextAccept, 3);  // two updates ran
    press(FlxKey::ENTER);                // two more: ignored
    EXPECT_TRUE(ClientPrefs::cameraMovement);
    press(FlxKey::R);
    EXPECT_TRUE(ClientPrefs::cameraMovement);
    press(FlxKey::DOWN);  // moving works at once
    EXPECT_EQ(gameplay->curSelected, 1);
    press(FlxKey::ENTER);  // the sixth update and on
    EXPECT_TRUE(ClientPrefs::controllerMode);
}

TEST_F(SettingListsTest, ResetRestoresEveryRowOnce) {
    auto gameplay = overlay<BaseOptionsMenu>(Gameplay);
    // These values are all off their defaults and written directly, so the reset has to work on
    // the settings themselves and not on what the rows last showed.
    ClientPrefs::sickWindow = 20;
    ClientPrefs::goodWindow = 30;
    ClientPrefs::badWindow = 40;
    ClientPrefs::safeFrames = 3.5;
    ClientPrefs::downScroll = true;
    ClientPrefs::hitsoundVolume = 0.6;
    press(FlxKey::R);
    EXPECT_EQ(ClientPrefs::sickWindow, 45);
    EXPECT_EQ(ClientPrefs::goodWindow, 90);
    EXPECT_EQ(ClientPrefs::badWindow, 135);
    EXPECT_DOUBLE_EQ(ClientPrefs::safeFrames, 10);
    EXPECT_FALSE(ClientPrefs::downScroll);
    EXPECT_DOUBLE_EQ(ClientPrefs::hitsoundVolume, 0);
    auto played = sounds();
    // Thirteen rows are reset, but the cancel sound belongs to the key press and plays once.
    EXPECT_EQ(played["cancelMenu"], 1);
    EXPECT_EQ(played["hitsound"], 1);  // the volume row's handler
    // Index 9 is "Sick! Hit Window", which is not selected: the reset refreshes the texts of other
    // rows too.
    EXPECT_EQ(text(gameplay->optionsArray->at(9)), "45ms");
    gameplay->checkboxGroup->forEachT([&](const Ref<CheckboxThingie>& box) {
        EXPECT_EQ(box->daValue, gameplay->optionsArray->at(box->ID)->getValue().asBool());
    });

    // The visuals list's reset puts the pause song back and plays it.
    press(FlxKey::ESCAPE);
    step(2);
    ClientPrefs::pauseMusic = "Breakfast";
    ClientPrefs::timeBarType = "Song Name";
    // Opened after the two settings were changed, because a row looks up its current choice when
    // it is built. The derived type is needed to read changedMusic.
    auto visuals = overlay<VisualsUISubState>(Visuals);
    press(FlxKey::R);
    EXPECT_EQ(ClientPrefs::pauseMusic, "Tea Time");
    // The choice index must follow the value, or the next Left or Right would step from the old
    // place. "Tea Time" is choice 2 and "Time Left" choice 0.
    EXPECT_EQ(visuals->optionsArray->at(8)->curOption, 2);
    EXPECT_EQ(visuals->optionsArray->at(2)->curOption, 0);
    EXPECT_TRUE(visuals->changedMusic);
    EXPECT_NE(FlxG::sound->music->_sound->url.find("tea-time"), std::string::npos);
}

// A held value belongs to its row: moving the selection while Left stays held
// never writes it into the next row.
TEST_F(SettingListsTest, MovingTheSelectionEndsAHold) {
    auto gameplay = overlay<BaseOptionsMenu>(Gameplay);
    select(gameplay, "Rating Offset");
    InputInjector::keyDown(FlxKey::LEFT);
    step(60);
    // The press gives -1 and about half a second of motion at 20 per second some -10 more, so the
    // offset is near -11, clear of both 0 and the bound at -30.
    EXPECT_LT(ClientPrefs::ratingOffset, -5);
    int offset = ClientPrefs::ratingOffset;
    InputInjector::keyDown(FlxKey::DOWN);  // to "Sick! Hit Window", Left still held
    step();
    InputInjector::keyUp(FlxKey::DOWN);
    step(5);
    EXPECT_EQ(gameplay->curOption->name, "Sick! Hit Window");
    // The old row's held value, near -11, lies below this row's minimum of 15, so carrying it over
    // would pull the window away from 45 at once.
    EXPECT_EQ(ClientPrefs::sickWindow, 45);
    EXPECT_EQ(ClientPrefs::ratingOffset, offset);
    // Held on, the new row moves from its own value after half a second.
    step(45);
    // 51 frames have passed since the move, about 20 of them beyond the wait. At 15 per second
    // that takes off roughly 5, so about 40 is expected, between the two limits.
    EXPECT_LT(ClientPrefs::sickWindow, 45);
    EXPECT_GT(ClientPrefs::sickWindow, 35);
    InputInjector::keyUp(FlxKey::LEFT);
    step();
}

TEST_F(SettingListsTest, PreviewCharacterAndAntiAliasing) {
    auto graphics = overlay<GraphicsSettingsSubState>(Graphics);
    ASSERT_TRUE(graphics->boyfriend);
    EXPECT_EQ(graphics->members->at(1).get(), graphics->boyfriend.get());  // just above the background
    // The list opens on "Low Quality"; the preview shows only while the anti-aliasing row is
    // selected.
    EXPECT_FALSE(graphics->boyfriend->visible);
    press(FlxKey::DOWN);  // Anti-Aliasing
    EXPECT_TRUE(graphics->boyfriend->visible);
    press(FlxKey::ENTER);
    EXPECT_FALSE(ClientPrefs::globalAntialiasing);
    // The change handler updates sprites already on the open screen. The preview, the background
    // and the description box are each checked, since a new setting alone would not alter them.
    EXPECT_FALSE(graphics->boyfriend->antialiasing);
    auto bg = dynamic_cast<FlxSprite*>(graphics->members->at(0).get());
    ASSERT_TRUE(bg);
    EXPECT_FALSE(bg->antialiasing);
    EXPECT_FALSE(graphics->descBox->antialiasing);
    press(FlxKey::DOWN);
    EXPECT_FALSE(graphics->boyfriend->visible);

    // The other lists have no preview.
    press(FlxKey::ESCAPE);
    step(2);
    EXPECT_FALSE(overlay<BaseOptionsMenu>(Gameplay)->boyfriend);
}

TEST_F(SettingListsTest, FrameCounterFollowsItsRow) {
    Ref<openfl::FPS> oldFps = Main::fpsVar;
    // The row's handler shows and hides the counter through this static, so the test installs one
    // of its own and puts the earlier one back at the end.
    Main::fpsVar = make<openfl::FPS>();
    auto visuals = overlay<BaseOptionsMenu>(Visuals);
    select(visuals, "FPS Counter");
    press(FlxKey::ENTER);
    EXPECT_FALSE(ClientPrefs::showFPS);
    EXPECT_FALSE(Main::fpsVar->visible);
    press(FlxKey::ENTER);
    EXPECT_TRUE(Main::fpsVar->visible);
    Main::fpsVar = oldFps;
}

TEST_F(SettingListsTest, DescriptionBoxFitsTheSelectedRow) {
    auto graphics = overlay<BaseOptionsMenu>(Graphics);
    for (int i = 0; i < 4; ++i) {
        const Ref<Option> row = graphics->optionsArray->at(i);
        SCOPED_TRACE(row->name);
        EXPECT_EQ(graphics->descText->text, row->description);
        const auto& d = graphics->descText;
        EXPECT_DOUBLE_EQ(graphics->descBox->x, d->x - 10);
        EXPECT_DOUBLE_EQ(graphics->descBox->y, d->y - 10);
        // 10 pixels of margin on either side make the 20; in height it is 10 above and 15 below.
        // Sizes are cut to whole pixels, so a text 300.4 wide gets a box of 320.
        EXPECT_DOUBLE_EQ(graphics->descBox->get_width(), std::floor(d->get_width() + 20));
        EXPECT_DOUBLE_EQ(graphics->descBox->get_height(), std::floor(d->get_height() + 25));
        // The text is centred and then moved down by 270, so its top depends on its height: on a
        // 720-pixel screen a text 60 high starts at 330 + 270 = 600.
        EXPECT_DOUBLE_EQ(d->y, (FlxG::height - d->get_height()) / 2 + 270);
        // The selected row and its value text at full alpha, the others at 0.6.
        graphics->grpOptions->forEachT(
            [&](const Ref<Alphabet>& label) { EXPECT_DOUBLE_EQ(label->alpha, label->targetY == 0 ? 1 : 0.6); });
        press(FlxKey::DOWN);
    }
    // The loop pressed Down once per row, so the fourth press went from the last row back to the
    // first. Up then checks the wrap the other way.
    EXPECT_EQ(graphics->curSelected, 0);  // wrapped
    press(FlxKey::UP);
    EXPECT_EQ(graphics->curSelected, 3);
}

}  // namespace
