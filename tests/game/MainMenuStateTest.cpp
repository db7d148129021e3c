// The main menu driven with injected keys: layout, the cursor, the confirm
// delay and its one switch, entries this build lacks, the music ramp and the
// weekday-evening achievement.
#include "MenuFixture.h"

#include "CreditsState.h"

#include "flixel/FlxCamera.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "flixel/text/FlxText.h"

namespace {

class MainMenuTest : public MenuTest {
protected:
    std::vector<double> alphas() const {
        std::vector<double> out;
        menu->menuItems->forEachT([&](const Ref<FlxSprite>& s) { out.push_back(s->alpha); });
        return out;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& m : menu->members->items)
            if (auto t = dynamic_cast<FlxText*>(m.get())) out.push_back(t->text);
        return out;
    }
    Ref<MainMenuState> menu;
};

TEST_F(MainMenuTest, BuildsTheScreenAndStartsTheMusic) {
    menu = start<MainMenuState>();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->optionShit->items, (std::vector<std::string>{"gameplay", "freeplay", "options", "twitter", "credits"}));
    ASSERT_EQ(menu->menuItems->get_length(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(menu->menuItems->memberAt(i)->ID, i);
        EXPECT_TRUE(menu->menuItems->memberAt(i)->graphic) << i;
    }
    EXPECT_EQ(alphas(), (std::vector<double>{0.55, 1, 1, 1, 1}));
    EXPECT_TRUE(menu->bg->graphic);
    EXPECT_TRUE(menu->logo->graphic);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Grumb Face Jivvin' v1.0", "Kinet Engine v0.6.2", "Solvik Night Jivvin' v0.2.8"}));
    ASSERT_EQ(FlxG::cameras->list->length(), 2);
    EXPECT_EQ(FlxG::cameras->list->at(0), menu->camGame);
    EXPECT_EQ(menu->camAchievement->bgColor.alpha(), 0);
    EXPECT_FALSE(FlxCamera::defaultCameras->contains(menu->camAchievement));
    EXPECT_EQ(menu->debugKeys->items, std::vector<int>({FlxKey::SEVEN}));

    ASSERT_TRUE(FlxG::sound->music);
    EXPECT_TRUE(FlxG::sound->music->looped);
    // The volume rises by 0.5 a second up to 0.8, then stays.
    step(60);
    EXPECT_NEAR(FlxG::sound->music->volume, 0.5, 0.02);
    step(60);
    EXPECT_NEAR(FlxG::sound->music->volume, 0.8, 0.01);
    // Coming back keeps the playing music.
    Ref<FlxSound> music = FlxG::sound->music;
    music->set_volume(0.2);
    menu = start<MainMenuState>();
    EXPECT_EQ(FlxG::sound->music, music);
    step(10);
    EXPECT_GT(music->volume, 0.2);
}

TEST_F(MainMenuTest, CursorWrapsAndPlaysOneSoundPerMove) {
    menu = start<MainMenuState>();
    // Sounds started in the tick a key goes down.
    auto pressCounting = [](std::vector<int> keys) {
        for (int k : keys) InputInjector::keyDown(k);
        int before = soundsPlaying();
        step();
        int started = soundsPlaying() - before;
        for (int k : keys) InputInjector::keyUp(k);
        step();
        return started;
    };
    EXPECT_EQ(pressCounting({FlxKey::UP}), 1);
    EXPECT_EQ(MainMenuState::curSelected, 4);  // up from the first: credits
    EXPECT_EQ(alphas(), (std::vector<double>{1, 1, 1, 1, 0.55}));
    EXPECT_EQ(pressCounting({FlxKey::DOWN}), 1);
    EXPECT_EQ(MainMenuState::curSelected, 0);  // down from credits: gameplay
    // Up and down in one tick: two sounds, no move.
    EXPECT_EQ(pressCounting({FlxKey::UP, FlxKey::DOWN}), 2);
    EXPECT_EQ(MainMenuState::curSelected, 0);
    // The choice is remembered across visits.
    press(FlxKey::DOWN);
    menu = start<MainMenuState>();
    EXPECT_EQ(alphas(), (std::vector<double>{1, 0.55, 1, 1, 1}));
    // Back does nothing here.
    press(FlxKey::ESCAPE);
    step(120);
    EXPECT_TRUE(now<MainMenuState>());
}

TEST_F(MainMenuTest, AcceptSwitchesOnceAfterTheConfirmDelay) {
    MainMenuState::curSelected = 1;
    menu = start<MainMenuState>();
    press(FlxKey::ENTER);
    EXPECT_TRUE(menu->selectedSomethin);
    // Nothing is read any more: no move, no second choice.
    press(FlxKey::DOWN);
    press(FlxKey::ENTER);
    EXPECT_EQ(MainMenuState::curSelected, 1);
    step(54);  // 1.0 s after the press, less the ticks taken by the presses
    EXPECT_TRUE(now<MainMenuState>());
    skipWipes();
    step(2);
    EXPECT_EQ(screen(), "FreeplayState");
    double volume = FlxG::sound->music->volume;
    EXPECT_GE(volume, 0.0);
}

TEST_F(MainMenuTest, EntriesWithoutTheirScreenOnlyTrace) {
    MainMenuState::curSelected = 3;  // twitter: no page set in this build
    menu = start<MainMenuState>();
    traces.clear();
    press(FlxKey::ENTER);
    press(FlxKey::ENTER);
    EXPECT_FALSE(menu->selectedSomethin);
    EXPECT_EQ(std::count_if(traces.begin(), traces.end(),
                            [](const std::string& l) { return l.find("No page is set") != std::string::npos; }),
              2);
    EXPECT_FALSE(menu->selectedSomethin);
    step(120);
    EXPECT_TRUE(now<MainMenuState>());
    // Still live; the credits entry opens its screen after the confirm delay.
    press(FlxKey::DOWN);
    EXPECT_EQ(MainMenuState::curSelected, 4);
    press(FlxKey::ENTER);
    EXPECT_TRUE(menu->selectedSomethin);
    skipWipes();
    EXPECT_TRUE(stepUntil<CreditsState>(70));
}

TEST_F(MainMenuTest, WeekdayEveningAchievementIsGrantedOnce) {
    struct Case {
        int wday, hour;
        bool granted;
    };
    for (const Case& c : {Case{5, 17, false}, Case{4, 20, false}, Case{5, 18, true}, Case{5, 23, true}}) {
        SCOPED_TRACE(std::to_string(c.wday) + " " + std::to_string(c.hour));
        Achievements::achievementsMap = newMap<std::string, bool>();
        FlxG::save->data.set("achievementsMap", Dynamic());  // the menu loads the stored unlocks
        traces.clear();
        MainMenuState::localTime = [c] {
            std::tm t{};
            t.tm_wday = c.wday;
            t.tm_hour = c.hour;
            return t;
        };
        int before = soundsPlaying();
        menu = start<MainMenuState>();
        EXPECT_EQ(Achievements::isAchievementUnlocked("solvik_night_play"), c.granted);
        EXPECT_EQ(traced("source/MainMenuState:157: Giving achievement \"solvik_night_play\""), c.granted);
        EXPECT_EQ(soundsPlaying() - before, c.granted ? 1 : 0);
        if (c.granted) {
            EXPECT_TRUE(FlxG::save->data.get("achievementsMap").isObject());
            traces.clear();
            menu = start<MainMenuState>();
            EXPECT_FALSE(traced("Giving achievement"));
        }
    }
}

}  // namespace
