// The menus drawn by the offscreen window: each screen draws its pictures and
// rows (not a blank or one-colour frame). Pictures are saved beside the test
// output for review.
#include "MenuFixture.h"

#include "CreditsState.h"
#include "Discord.h"
#include "FlashingState.h"
#include "TitleState.h"

#include "openfl/display/BitmapData.h"
#include "platform/Window.h"
#include "render/GLRenderer.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

class MenuScreensTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        window = platform::Window::open(1280, 720, true);
    }
    void TearDown() override {
        MenuTest::TearDown();
        window.reset();
    }
    Ref<openfl::BitmapData> shot(const std::string& name) {
        FlxG::game->attach(*window);
        FlxG::game->step(1.0 / 60);
        FlxG::game->renderer = nullptr;
        window->renderer().savePng(::testing::TempDir() + "menu-" + name + ".png");
        return window->renderer().readPixels();
    }
    // Distinct colours over a coarse grid of the area.
    static size_t colours(const openfl::BitmapData& b, int x0, int y0, int x1, int y1) {
        std::set<uint32_t> seen;
        for (int y = y0; y < y1; y += 8)
            for (int x = x0; x < x1; x += 8) seen.insert(b.getPixel32(x, y) & 0xFFFFFF);
        return seen.size();
    }
    static bool isRgb(const openfl::BitmapData& b, int x, int y, uint32_t rgb) {
        return (b.getPixel32(x, y) & 0xFFFFFF) == rgb;
    }
    std::unique_ptr<platform::Window> window;
};

TEST_F(MenuScreensTest, MainAndStoryMenusDrawTheirItems) {
    ASSERT_TRUE(window);
    start<MainMenuState>();
    step(60);  // past the entering wipe
    auto menu = shot("main");
    EXPECT_GT(colours(*menu, 0, 0, 1280, 720), 20u);

    skipWipes();
    start<StoryMenuState>();
    step(30);
    auto story = shot("story");
    EXPECT_TRUE(isRgb(*story, 640, 20, 0x000000));  // the black bar
    EXPECT_TRUE(isRgb(*story, 5, 60, 0xF9CF51) || !isRgb(*story, 5, 60, 0x000000));
    EXPECT_GT(colours(*story, 0, 56, 1280, 442), 10u);  // background and characters on the band
    EXPECT_GT(colours(*story, 0, 442, 1280, 720), 3u);  // titles, track list and score

    skipWipes();
    start<FreeplayState>();
    step(90);  // the rows glide in and the tint settles
    auto freeplay = shot("freeplay");
    EXPECT_GT(colours(*freeplay, 0, 250, 1000, 480), 10u);  // the selected row and its icon
    EXPECT_GT(colours(*freeplay, 900, 0, 1280, 66), 2u);    // the score block
    EXPECT_TRUE(isRgb(*freeplay, 5, 715, 0x000000) || !isRgb(*freeplay, 5, 715, 0xFFFFFF));
}

TEST_F(MenuScreensTest, AchievementPopUpDrawsAboveTheMainMenu) {
    ASSERT_TRUE(window);
    MainMenuState::localTime = [] {
        std::tm t{};
        t.tm_wday = 5;  // a Friday evening
        t.tm_hour = 21;
        return t;
    };
    start<MainMenuState>();
    step(60);  // fully shown from 0.5 s to 3 s
    auto menu = shot("achievement");
    EXPECT_TRUE(isRgb(*menu, 65, 55, 0x000000));  // the box
    EXPECT_TRUE(isRgb(*menu, 475, 165, 0x000000));
    EXPECT_GT(colours(*menu, 70, 60, 170, 160), 3u);   // the icon
    EXPECT_GT(colours(*menu, 190, 76, 470, 130), 1u);  // name and description
}

TEST_F(MenuScreensTest, CreditsAndTitleScreensDraw) {
    ASSERT_TRUE(window);
    start<CreditsState>();
    step(90);  // rows in place, the tint and the description settled
    auto credits = shot("credits");
    EXPECT_GT(colours(*credits, 0, 250, 1280, 420), 10u);  // the selected name and its icon
    EXPECT_GT(colours(*credits, 0, 560, 1280, 720), 2u);   // the description box
    EXPECT_FALSE(isRgb(*credits, 640, 100, 0x000000));

    // The title: its intro on black first, then the title itself.
    FlashingState::leftState = true;
    TitleState::initialized = false;
    TitleState::closedState = false;
    skipWipes();
    start<TitleState>();
    for (int i = 0; i < 60 * 6 && now<TitleState>()->sickBeats < 4; ++i) step();
    auto intro = shot("title-intro");
    EXPECT_TRUE(isRgb(*intro, 20, 20, 0x000000));
    EXPECT_GT(colours(*intro, 0, 180, 1280, 480), 2u);  // the credit lines
    press(FlxKey::ENTER);                               // cut to the title
    step(300);                                          // past the white flash
    auto title = shot("title");
    EXPECT_GT(colours(*title, 0, 0, 1280, 720), 20u);
    EXPECT_GT(colours(*title, 0, 560, 1280, 720), 3u);  // the prompt
    TitleState::initialized = false;
    FlashingState::leftState = false;
    DiscordClient::shutdown();
    DiscordClient::isInitialized = false;
}

// The flashing-lights warning is centred: every line of it, the ones led by tabs
// included, stands centred on the screen under the first.
TEST_F(MenuScreensTest, TheFlashingWarningsLinesAreCentred) {
    ASSERT_TRUE(window);
    start<FlashingState>();
    step(2);
    auto warning = shot("flashing");
    // Rows of ink (light pixels), each with its leftmost and rightmost lit column.
    struct Row {
        int top, bottom, left, right;
    };
    std::vector<Row> rows;
    bool inRow = false;
    for (int y = 0; y < 720; ++y) {
        int left = 1280, right = -1;
        for (int x = 0; x < 1280; ++x)
            if ((warning->getPixel32(x, y) & 0xFF) > 128) {
                left = std::min(left, x);
                right = x;
            }
        if (right >= 0 && !inRow) rows.push_back({y, y, left, right});
        if (right >= 0) {
            rows.back().bottom = y;
            rows.back().left = std::min(rows.back().left, left);
            rows.back().right = std::max(rows.back().right, right);
        }
        inRow = right >= 0;
    }
    // The frame counter in the corner is no line of the warning.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const Row& r) { return r.right < 200; }), rows.end());
    ASSERT_EQ(rows.size(), 5u);
    for (const Row& r : rows) EXPECT_NEAR((r.left + r.right) / 2.0, 640, 6) << "line at y " << r.top;
}

}  // namespace
