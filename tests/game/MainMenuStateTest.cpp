// The main menu driven with injected keys: layout, the cursor, the confirm
// delay and its one switch, entries this build lacks, the music ramp and the
// weekday-evening achievement.
#include "MenuFixture.h"

#include "flixel/util/FlxSave.h"

#include "CreditsState.h"

#include "flixel/FlxCamera.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "openfl/display/BitmapData.h"

#include <cmath>
#include <functional>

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
    EXPECT_EQ(menu->optionShit->items,
              (std::vector<std::string>{"gameplay", "freeplay", "options", "twitter", "credits"}));
    ASSERT_EQ(menu->menuItems->get_length(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(menu->menuItems->memberAt(i)->ID, i);
        EXPECT_TRUE(menu->menuItems->memberAt(i)->graphic) << i;
    }
    EXPECT_EQ(alphas(), (std::vector<double>{0.55, 1, 1, 1, 1}));
    EXPECT_TRUE(menu->bg->graphic);
    EXPECT_TRUE(menu->logo->graphic);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Grumb Face Jivvin' v1.0", "Kinet Engine v0.6.2",
                                                 "Solvik Night Jivvin' v0.2.8"}));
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

// The first entry starts the week at once, and its picture says so: the lettering on
// its button has the shape of "QUICK START" set in the generator's face and size, not
// of a story-menu label.
TEST_F(MainMenuTest, TheFirstEntrysPictureNamesTheQuickStart) {
    Ref<openfl::BitmapData> picture = openfl::BitmapData::fromFile("assets/images/mainmenu/menu_gameplay.png");
    ASSERT_TRUE(picture);
    struct Mask {
        int w = 0, h = 0;
        std::vector<bool> on;
        bool at(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && on[size_t(y) * w + x]; }
    };
    // The lit pixels of a picture, cut to their bounding box.
    auto cut = [](const openfl::BitmapData& b, const std::function<bool(uint32_t)>& lit) {
        int l = b.width, t = b.height, r = -1, btm = -1;
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x)
                if (lit(b.getPixel32(x, y))) {
                    l = std::min(l, x);
                    t = std::min(t, y);
                    r = std::max(r, x);
                    btm = std::max(btm, y);
                }
        Mask m;
        if (r < 0) return m;
        m.w = r - l + 1;
        m.h = btm - t + 1;
        m.on.assign(size_t(m.w) * m.h, false);
        for (int y = 0; y < m.h; ++y)
            for (int x = 0; x < m.w; ++x) m.on[size_t(y) * m.w + x] = lit(b.getPixel32(l + x, t + y));
        return m;
    };
    // The button's lettering fill (#B4AECB).
    Mask label = cut(*picture, [](uint32_t p) {
        int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        return (p >> 24) == 0xFF && std::abs(r - 0xB4) < 16 && std::abs(g - 0xAE) < 16 && std::abs(b - 0xCB) < 16;
    });
    ASSERT_GT(label.w, 100);
    auto overlap = [&](const std::string& text) {
        auto t = make<FlxText>(0, 0, 0, text, 38);
        t->set_font("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
        Mask m = cut(*t->get_pixels(), [](uint32_t p) { return (p >> 24) > 128; });
        int both = 0, either = 0;
        for (int y = 0; y < std::max(m.h, label.h); ++y)
            for (int x = 0; x < std::max(m.w, label.w); ++x) {
                both += m.at(x, y) && label.at(x, y);
                either += m.at(x, y) || label.at(x, y);
            }
        return either ? double(both) / either : 0.0;
    };
    double quick = overlap("QUICK START"), story = overlap("STORY MODE");
    EXPECT_GT(quick, 0.6);
    EXPECT_GT(quick, story + 0.2) << "quick start " << quick << ", story mode " << story;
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
