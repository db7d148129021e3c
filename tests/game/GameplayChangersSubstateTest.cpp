// The gameplay modifiers overlay: its seven rows, value changes with their
// bounds, steps and hold repeat, toggles, RESET, saving on BACK, and what the
// saved values do to a played song.
#include "PlayStateInputFixture.h"

#include "AttachedText.h"
#include "GameplayChangersSubstate.h"
#include "MusicBeatState.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/util/FlxSave.h"

#include <filesystem>
#include <unistd.h>

namespace {

// Drives the modifiers overlay with injected key presses, a frame at a time, and checks the
// settings map, the row texts, the save and finally a played song. A test opens the overlay over a
// plain menu, walks down to a row by name, taps or holds a key and reads the result back. The
// shared state is ClientPrefs::gameplaySettings: key presses change it through the overlay, while
// tests also write it directly to place a value near a bound. A fresh save replaces the global one
// for the length of a test, so BACK writes nowhere else.
class ModifiersTest : public PlayLaneTest {
protected:
    void SetUp() override {
        PlayLaneTest::SetUp();
        PlayerSettings::reset();
        PlayerSettings::init();
        oldSave = FlxG::save;
        FlxG::save = make<FlxSave>();
        // The process id in the name keeps test processes running at the same time from sharing
        // one save. A failed bind is fatal here, as the saving test reads this save back.
        ASSERT_TRUE(FlxG::save->bind("jivvin", "modifiers_" + std::to_string(::getpid())));
    }
    // Order matters: the temporary save is erased while FlxG::save still points at it, and only
    // then does the earlier one return. The other way round would erase the save that was there
    // before the test.
    void TearDown() override {
        if (FlxG::save) FlxG::save->erase();
        FlxG::save = oldSave;
        PlayLaneTest::TearDown();
    }
    // A menu screen with the overlay open over it, past its first 5 frames.
    Ref<GameplayChangersSubstate> open(bool waitForInput = true) {
        auto menu = start<MusicBeatState>(nullptr);
        // The menu underneath stands still while the overlay is open, so a key press moves the
        // overlay only.
        menu->persistentUpdate = false;
        auto overlay = make<GameplayChangersSubstate>();
        menu->openSubState(overlay);
        step();
        if (waitForInput) step(5);
        return overlay;
    }
    // The second frame lets the release be seen. Without it, a following tap of the same key would
    // look like one long hold, not a new press, and hold time would carry over.
    static void tapKey(int key) {
        InputInjector::keyDown(key);
        step();
        InputInjector::keyUp(key);
        step();
    }
    // Goes down only and relies on the selection wrapping: with seven rows, ten presses reach any
    // row from any start. The fatal assert leaves just this helper, so a test goes on after a
    // failed select.
    static void select(const Ref<GameplayChangersSubstate>& o, const std::string& name) {
        for (int i = 0; i < 10 && o->curOption->name != name; ++i) tapKey(FlxKey::DOWN);
        ASSERT_EQ(o->curOption->name, name);
    }
    // Reads the live settings, not the saved ones; the two differ until BACK is pressed.
    static Dynamic value(const char* key) { return ClientPrefs::gameplaySettings->get(key); }
    // Rows with a check box have no value text and give null, turned into "(none)" so that one
    // string comparison serves all rows.
    static std::string text(const Ref<GameplayChangersSubstate>& o, const std::string& name) {
        Dynamic t = o->getOptionByName(name)->get_text();
        return t.isNull() ? "(none)" : t.asString();
    }
    Ref<FlxSave> oldSave;
};

TEST_F(ModifiersTest, TheSevenRowsAndTheirLook) {
    auto o = open();
    // Defaults and bounds are written as strings because they are compared through toString, which
    // lets one table hold text, numbers, booleans and null. A float default of 1 reads "1", and a
    // row without bounds reads "null".
    struct Row {
        const char* name;
        const char* variable;
        const char* type;
        const char* defaultValue;
        const char* min;
        const char* max;
        double step;
        double perSecond;
        const char* text;
    };
    const Row rows[] = {
        {"Scroll Type", "scrolltype", "string", "multiplicative", "null", "null", 1, 50, "multiplicative"},
        {"Scroll Speed", "scrollspeed", "float", "1", "0.5", "3", 0.1, 1.5, "1X"},
        {"Health Gain Multiplier", "healthgain", "float", "1", "0", "5", 0.1, 2.5, "1X"},
        {"Health Loss Multiplier", "healthloss", "float", "1", "0.5", "5", 0.1, 2.5, "1X"},
        {"Instakill on Miss", "instakill", "bool", "false", "null", "null", 1, 50, "(none)"},
        {"Practice Mode", "practice", "bool", "false", "null", "null", 1, 50, "(none)"},
        {"Botplay", "botplay", "bool", "false", "null", "null", 1, 50, "(none)"},
    };
    ASSERT_EQ(o->optionsArray->length(), 7);
    for (int i = 0; i < 7; ++i) {
        const Row& r = rows[i];
        const auto& row = o->optionsArray->at(i);
        SCOPED_TRACE(r.name);
        EXPECT_EQ(row->name, r.name);
        EXPECT_EQ(row->variable, r.variable);
        EXPECT_EQ(row->get_type(), r.type);
        EXPECT_EQ(row->defaultValue.toString(), r.defaultValue);
        EXPECT_EQ(row->minValue.toString(), r.min);
        EXPECT_EQ(row->maxValue.toString(), r.max);
        EXPECT_DOUBLE_EQ(row->changeValue.asFloat(), r.step);
        EXPECT_DOUBLE_EQ(row->scrollSpeed, r.perSecond);
        EXPECT_EQ(row->decimals, 1);
        EXPECT_EQ(text(o, r.name), r.text);
    }
    // Three check boxes, off; the selected row and its value text at full alpha.
    EXPECT_EQ(o->checkboxGroup->get_length(), 3);
    o->checkboxGroup->forEachT([](const Ref<CheckboxThingie>& b) { EXPECT_FALSE(b->daValue); });
    EXPECT_EQ(o->curSelected, 0);
    EXPECT_DOUBLE_EQ(o->grpOptions->memberAt(0)->alpha, 1);
    EXPECT_DOUBLE_EQ(o->grpOptions->memberAt(1)->alpha, 0.6);
    EXPECT_DOUBLE_EQ(o->grpTexts->memberAt(0)->alpha, 1);
    EXPECT_DOUBLE_EQ(o->grpTexts->memberAt(1)->alpha, 0.6);
    // The selection wraps at both ends.
    tapKey(FlxKey::UP);
    EXPECT_EQ(o->curSelected, 6);
    // targetY counts from the selected row, so the row just wrapped to must be at 0 although its
    // index is 6.
    EXPECT_EQ(o->grpOptions->memberAt(6)->targetY, 0);
    tapKey(FlxKey::DOWN);
    EXPECT_EQ(o->curSelected, 0);
}

// The labels are built at (200, 360) and scaled 0.8, so their letters stand 72 above
// the label's own y; the value texts sit 72 above the label too and so share the line.
TEST_F(ModifiersTest, ValueTextsShareTheLineOfTheirLabels) {
    auto o = open();
    // A second of frames lets the labels come to rest before their places are compared; the checks
    // below allow one pixel.
    step(60);
    for (int i = 0; i < o->grpTexts->get_length(); ++i) {
        Ref<AttachedText> value = o->grpTexts->memberAt(i);
        // Value texts exist only for some rows, so their index in the group is not the row number.
        // The ID holds the row and leads to the right label.
        Ref<Alphabet> label = o->grpOptions->memberAt(value->ID);
        SCOPED_TRACE(label->text);
        ASSERT_GT(value->letters->length(), 0);
        ASSERT_GT(label->letters->length(), 0);
        Ref<AlphaCharacter> first = label->letters->at(0), last = label->letters->items.back();
        EXPECT_NEAR(first->y, label->y - 72, 1);
        EXPECT_NEAR(value->letters->at(0)->y, first->y, 1);
        // To the right of the label, on the screen.
        EXPECT_GE(value->letters->at(0)->x, last->x + last->width);
    }
    Ref<Alphabet> selected = o->grpOptions->memberAt(0);
    // Both numbers are the build position times the scale: 200 * 0.8 = 160 and 360 * 0.8 = 288,
    // the second being 360 - 72 as well.
    EXPECT_NEAR(selected->letters->at(0)->x, 160, 1);
    EXPECT_NEAR(selected->letters->at(0)->y, 288, 1);
}

TEST_F(ModifiersTest, ValuesWaitForTheFirstFiveFrames) {
    auto o = open(false);
    tapKey(FlxKey::DOWN);  // moves at once
    EXPECT_EQ(o->curOption->name, "Scroll Speed");
    tapKey(FlxKey::RIGHT);  // frames 3 and 4: ignored
    EXPECT_DOUBLE_EQ(value("scrollspeed").asFloat(), 1);
    // These frames take the overlay past its waiting time. The same tap then moves the speed by
    // one step, from 1 to 1.1, which shows that the earlier one was dropped and not queued.
    step(3);
    tapKey(FlxKey::RIGHT);
    EXPECT_DOUBLE_EQ(value("scrollspeed").asFloat(), 1.1);
    EXPECT_EQ(text(o, "Scroll Speed"), "1.1X");
}

TEST_F(ModifiersTest, ScrollSpeedBoundsFollowTheScrollType) {
    auto o = open();
    select(o, "Scroll Speed");
    // Writing the map behind the row's back is enough, since the next key press starts from the
    // stored value. LEFT at the lower bound 0.5 must stay there, not reach 0.4.
    ClientPrefs::gameplaySettings->set("scrollspeed", 0.5);
    tapKey(FlxKey::LEFT);
    EXPECT_DOUBLE_EQ(value("scrollspeed").asFloat(), 0.5);
    ClientPrefs::gameplaySettings->set("scrollspeed", 3.0);
    tapKey(FlxKey::RIGHT);
    EXPECT_DOUBLE_EQ(value("scrollspeed").asFloat(), 3);
    EXPECT_EQ(text(o, "Scroll Speed"), "3X");

    // "constant" lets it go on up to 6, shown without the X.
    tapKey(FlxKey::UP);
    tapKey(FlxKey::RIGHT);
    EXPECT_EQ(value("scrolltype").asString(), "constant");
    EXPECT_EQ(text(o, "Scroll Type"), "constant");
    // The speed row was not selected when the type changed, yet its text has to lose the X at
    // once, because the two rows depend on each other.
    EXPECT_EQ(text(o, "Scroll Speed"), "3");
    tapKey(FlxKey::DOWN);
    ClientPrefs::gameplaySettings->set("scrollspeed", 5.9);
    // The first tap goes from 5.9 to 6, the second would give 6.1 and is held at 6.
    tapKey(FlxKey::RIGHT);
    tapKey(FlxKey::RIGHT);
    EXPECT_DOUBLE_EQ(value("scrollspeed").asFloat(), 6);
    EXPECT_EQ(text(o, "Scroll Speed"), "6");

    // Back to "multiplicative" with 4.5: the speed drops to 3.
    ClientPrefs::gameplaySettings->set("scrollspeed", 4.5);
    tapKey(FlxKey::UP);
    tapKey(FlxKey::LEFT);
    EXPECT_EQ(value("scrolltype").asString(), "multiplicative");
    EXPECT_DOUBLE_EQ(value("scrollspeed").asFloat(), 3);
    EXPECT_EQ(text(o, "Scroll Speed"), "3X");
}

TEST_F(ModifiersTest, HoldingRepeatsNumbersButNeverChoices) {
    auto o = open();
    struct Case {
        const char* row;
        const char* key;
        double start;
        double perSecond;
        double max;
    };
    for (Case c :
         {Case{"Health Gain Multiplier", "healthgain", 1, 2.5, 5}, Case{"Scroll Speed", "scrollspeed", 1, 1.5, 3}}) {
        SCOPED_TRACE(c.row);
        select(o, c.row);
        ClientPrefs::gameplaySettings->set(c.key, c.start);
        InputInjector::keyDown(FlxKey::RIGHT);
        step();  // the press: one step
        EXPECT_DOUBLE_EQ(value(c.key).asFloat(), c.start + 0.1);
        step(29);  // 0.5 s: no repeat yet
        EXPECT_DOUBLE_EQ(value(c.key).asFloat(), c.start + 0.1);
        step(30);  // then perSecond for about half a second
        // Sixty frames have passed and the repeat needs more than 0.5 s of hold, leaving about 29
        // repeating frames. For health gain that is 1 + 0.1 + 2.5 * 29 / 60 = 2.308, rounded to
        // 2.3; for scroll speed 1.825, rounded to 1.8. One step of tolerance covers a frame more
        // or less.
        double expected = c.start + 0.1 + c.perSecond * 29.0 / 60;
        EXPECT_NEAR(value(c.key).asFloat(), std::floor(expected * 10 + 0.5) / 10, 0.1 + 1e-9);
        EXPECT_EQ(text(o, c.row), value(c.key).toString() + "X");  // one decimal at most
        // Five more seconds would add 12.5 or 7.5, far past either upper bound, so the clamp has
        // to work on every repeating frame.
        step(5 * 60);
        EXPECT_DOUBLE_EQ(value(c.key).asFloat(), c.max);  // clamped while held
        EXPECT_GT(o->holdTime, 0.5);
        InputInjector::keyUp(FlxKey::RIGHT);
        step();
        EXPECT_DOUBLE_EQ(o->holdTime, 0);  // released: the hold ends
    }
    select(o, "Scroll Type");
    InputInjector::keyDown(FlxKey::RIGHT);
    step(120);
    InputInjector::keyUp(FlxKey::RIGHT);
    step();
    EXPECT_EQ(value("scrolltype").asString(), "constant");  // one press, one choice
    // RIGHT on the last choice wraps round to the first.
    tapKey(FlxKey::RIGHT);
    EXPECT_EQ(value("scrolltype").asString(), "multiplicative");
}

TEST_F(ModifiersTest, AHoldCarriedOntoTheNextRowMovesThatRowFromItsOwnValue) {
    auto o = open();
    select(o, "Health Gain Multiplier");
    InputInjector::keyDown(FlxKey::RIGHT);
    // 1.1 after the press, then 60 frames at 2.5 per second give about 3.6. The gap to the next
    // row's 1 has to be wide, so that a value carried over would show.
    step(90);  // the press, then a second of repeat: well above 3
    ASSERT_GT(value("healthgain").asFloat(), 3);
    double gain = value("healthgain").asFloat();
    InputInjector::keyDown(FlxKey::DOWN);
    step();
    InputInjector::keyUp(FlxKey::DOWN);
    ASSERT_EQ(o->curOption->name, "Health Loss Multiplier");
    EXPECT_GT(o->holdTime, 0.5);  // the hold goes on
    step(6);                      // a tenth of a second at 2.5 per second
    // The row starts at its own 1 and gains roughly 2.5 * 0.1 = 0.25. Had the repeat kept its
    // running value from the row above, this would be over 3.
    EXPECT_NEAR(value("healthloss").asFloat(), 1.2, 0.1 + 1e-9);
    EXPECT_DOUBLE_EQ(value("healthgain").asFloat(), gain);
    InputInjector::keyUp(FlxKey::RIGHT);
    step();
}

TEST_F(ModifiersTest, AcceptTogglesSwitchesOnly) {
    auto o = open();
    select(o, "Health Gain Multiplier");
    tapKey(FlxKey::ENTER);
    EXPECT_DOUBLE_EQ(value("healthgain").asFloat(), 1);
    select(o, "Botplay");
    tapKey(FlxKey::ENTER);
    EXPECT_TRUE(value("botplay").asBool());
    // Check boxes exist for the on/off rows only, which are rows 4, 5 and 6. The third box thus
    // has index 2, and its ID ties it to row 6.
    auto box = o->checkboxGroup->memberAt(2);
    EXPECT_EQ(box->ID, 6);
    EXPECT_TRUE(box->daValue);
    tapKey(FlxKey::ENTER);
    EXPECT_FALSE(value("botplay").asBool());
    EXPECT_FALSE(box->daValue);
}

TEST_F(ModifiersTest, ResetRestoresTheDefaultsAndBackSavesThem) {
    auto o = open();
    ClientPrefs::gameplaySettings->set("scrolltype", "constant");
    ClientPrefs::gameplaySettings->set("scrollspeed", 5.0);
    ClientPrefs::gameplaySettings->set("healthgain", 2.0);
    ClientPrefs::gameplaySettings->set("healthloss", 0.5);
    for (const char* k : {"instakill", "practice", "botplay"}) ClientPrefs::gameplaySettings->set(k, true);
    // One press resets all rows, whichever is selected. The values were put straight into the map,
    // so the texts, the chosen index and the boxes must be refreshed from the defaults as well.
    tapKey(FlxKey::R);
    EXPECT_EQ(value("scrolltype").asString(), "multiplicative");
    EXPECT_DOUBLE_EQ(value("scrollspeed").asFloat(), 1);
    EXPECT_DOUBLE_EQ(value("healthgain").asFloat(), 1);
    EXPECT_DOUBLE_EQ(value("healthloss").asFloat(), 1);
    for (const char* k : {"instakill", "practice", "botplay"}) EXPECT_FALSE(value(k).asBool()) << k;
    EXPECT_EQ(o->getOptionByName("Scroll Type")->curOption, 0);
    EXPECT_EQ(text(o, "Scroll Speed"), "1X");
    o->checkboxGroup->forEachT([](const Ref<CheckboxThingie>& b) { EXPECT_FALSE(b->daValue); });
    EXPECT_TRUE(FlxG::save->data.get("gameplaySettings").isNull());  // nothing saved yet

    // A change made after the reset shows that BACK saves the values as they stand at that moment:
    // the default 1 plus one step gives 1.1.
    select(o, "Health Loss Multiplier");
    tapKey(FlxKey::RIGHT);
    tapKey(FlxKey::ESCAPE);
    EXPECT_FALSE(FlxG::game->_state->subState);
    StringMap saved = Conv<StringMap>::from(FlxG::save->data.get("gameplaySettings"));
    ASSERT_TRUE(saved);
    EXPECT_DOUBLE_EQ(saved->get("healthloss").asFloat(), 1.1);
}

TEST_F(ModifiersTest, OptionRowsOnTheirOwn) {
    // Type names as written; every comparison reads them normalised. A known
    // kind keeps its stored spelling, as the settings rows do.
    struct Case {
        const char* given;
        const char* normalised;
    };
    // " FL " is trimmed, lowered and matched as a short form of "float". "INT" and " Float"
    // already name a known kind once normalised, so they come back as written. An unknown name
    // falls back to "bool".
    for (Case c : {Case{" FL ", "float"}, Case{"integer", "int"}, Case{"Str", "string"}, Case{"percent", "percent"},
                   Case{"INT", "INT"}, Case{" Float", " Float"}, Case{"whatever", "bool"}}) {
        auto row = make<GameplayOption>("Row", "row_type", c.given, 0);
        EXPECT_EQ(row->get_type(), c.normalised) << c.given;
    }
    // Typed defaults by the type as given; the key is created with it.
    EXPECT_EQ(make<GameplayOption>("A", "row_a", "bool")->defaultValue.toString(), "false");
    EXPECT_EQ(make<GameplayOption>("B", "row_b", "int")->defaultValue.toString(), "0");
    EXPECT_EQ(make<GameplayOption>("C", "row_c", "percent")->defaultValue.toString(), "1");
    EXPECT_EQ(
        make<GameplayOption>("D", "row_d", "string", GameplayOption::NO_DEFAULT, newArray<std::string>({"x", "y"}))
            ->defaultValue.toString(),
        "x");
    // The default is looked up by the exact spelling, so "Bool" finds none and keeps NO_DEFAULT,
    // even though comparisons treat it as a bool.
    EXPECT_EQ(make<GameplayOption>("E", "row_e", "Bool")->defaultValue.toString(), GameplayOption::NO_DEFAULT);
    EXPECT_EQ(value("row_c").toString(), "1");
    auto percent = make<GameplayOption>("P", "row_p", "percent");
    EXPECT_EQ(percent->displayFormat, "%v%");
    EXPECT_EQ(percent->decimals, 2);
    EXPECT_DOUBLE_EQ(percent->scrollSpeed, 0.5);
    // A stored choice that is not among the options starts at choice 0, unchanged.
    ClientPrefs::gameplaySettings->set("row_s", "gone");
    auto choice = make<GameplayOption>("S", "row_s", "string", "a", newArray<std::string>({"a", "b"}));
    EXPECT_EQ(choice->curOption, 0);
    EXPECT_EQ(value("row_s").asString(), "gone");
    // Text without a value text does nothing.
    EXPECT_TRUE(choice->get_text().isNull());
    choice->set_text("x");
    // By name.
    Dynamic row(choice);
    EXPECT_EQ(row.get("type").asString(), "string");
    EXPECT_EQ(row.get("getValue")({}).asString(), "gone");
}

TEST_F(ModifiersTest, SavedModifiersChangeThePlayedSong) {
    auto o = open();
    select(o, "Scroll Speed");
    tapKey(FlxKey::RIGHT);  // 1.1
    select(o, "Health Gain Multiplier");
    tapKey(FlxKey::RIGHT);  // 1.1
    select(o, "Health Loss Multiplier");
    // Ten steps of 0.1 from the default 1.
    for (int i = 0; i < 10; ++i) tapKey(FlxKey::RIGHT);  // 2
    tapKey(FlxKey::ESCAPE);

    begin();
    Dynamic song = chart("tutorial");
    // In multiplicative mode the setting scales the speed written in the chart.
    EXPECT_NEAR(play->songSpeed, song.get("speed").asFloat() * 1.1, 1e-9);
    EXPECT_DOUBLE_EQ(play->changers.healthGain, 1.1);
    EXPECT_DOUBLE_EQ(play->changers.healthLoss, 2);
    // A hit gains 1.1 times the note's health, a miss loses twice its own.
    play->health = 1;
    Ref<Note> hit = put(0, 0);
    tap(0);
    EXPECT_NEAR(play->health, 1 + hit->hitHealth * 1.1, 1e-9);
    double before = play->health;
    Ref<Note> missed = put(-400, 1);
    // The note is marked late and missed by a direct call, so the loss is measured alone, without
    // depending on the frame in which the song would notice it.
    missed->tooLate = true;
    play->noteMiss(missed);
    EXPECT_NEAR(play->health, before - missed->missHealth * 2, 1e-9);

    // Constant scroll: the speed is the setting itself.
    setting("scrolltype", "constant");
    setting("scrollspeed", 2.5);
    begin();
    // The chart's own speed plays no part here, unlike the 1.1 times above.
    EXPECT_DOUBLE_EQ(play->songSpeed, 2.5);
    EXPECT_EQ(play->songSpeedType, "constant");
}

TEST_F(ModifiersTest, SwitchesChangeThePlayedSong) {
    {
        SCOPED_TRACE("instakill");
        // With ghost tapping on, a press on an empty lane would not count as a miss and nothing
        // would end the song.
        ClientPrefs::ghostTapping = false;
        setting("instakill", true);
        begin();
        EXPECT_TRUE(play->changers.instakillOnMiss);
        // Health is set high so that one ordinary miss could not empty it; the death must come
        // from the modifier.
        play->health = 2;
        tap(1);  // a press that hits nothing is a miss
        EXPECT_TRUE(play->flow.isDead);
        // Switched off again so that the next block sees its own modifier alone.
        setting("instakill", false);
    }
    {
        SCOPED_TRACE("practice");
        setting("practice", true);
        begin();
        EXPECT_TRUE(play->changers.practiceMode);
        // Without practice mode, empty health ends the song on the next frames.
        play->health = 0;
        step(5);
        EXPECT_FALSE(play->flow.isDead);
        setting("practice", false);
    }
    {
        SCOPED_TRACE("bot play");
        setting("botplay", true);
        begin(true);
        EXPECT_TRUE(play->changers.cpuControlled);
        EXPECT_TRUE(play->hud.botplayTxt->visible);
        // Twenty seconds of song at 60 frames a second, long enough for notes to arrive and be hit
        // without any key.
        step(20 * 60);
        EXPECT_GT(play->score.combo, 0);  // nobody pressed anything
        EXPECT_EQ(play->score.songMisses, 0);
    }
}

}  // namespace
