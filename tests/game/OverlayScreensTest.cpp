// The overlays drawn by the offscreen window: the pause menu over the dimmed
// song, the death screen, the modifiers and the score reset prompt each draw
// their rows (not a blank frame). Pictures are saved beside the test output.
#include "PlayStateInputFixture.h"

#include "GameOverSubstate.h"
#include "GameplayChangersSubstate.h"
#include "MusicBeatState.h"
#include "PauseSubState.h"
#include "ResetScoreSubState.h"
#include "openfl/display/BitmapData.h"
#include "platform/Window.h"
#include "render/GLRenderer.h"

#include <set>

namespace {

class OverlayScreensTest : public PlayLaneTest {
protected:
    void SetUp() override {
        PlayLaneTest::SetUp();
        Paths::setCurrentLevel("shared");
        oldDifficulties = CoolUtil::difficulties;
        CoolUtil::difficulties = newArray<std::string>({"Easy", "Normal", "Hard"});
        window = platform::Window::open(1280, 720, true);
    }
    void TearDown() override {
        PlayLaneTest::TearDown();
        Paths::currentLevel = nullptr;
        CoolUtil::difficulties = oldDifficulties;
        window.reset();
    }
    Ref<openfl::BitmapData> shot(const std::string& name) {
        FlxG::game->attach(*window);
        FlxG::game->step(1.0 / 60);
        FlxG::game->renderer = nullptr;
        window->renderer().savePng(::testing::TempDir() + "overlay-" + name + ".png");
        return window->renderer().readPixels();
    }
    static size_t colours(const openfl::BitmapData& b, int x0, int y0, int x1, int y1) {
        std::set<uint32_t> seen;
        for (int y = y0; y < y1; y += 4)
            for (int x = x0; x < x1; x += 4) seen.insert(b.getPixel32(x, y) & 0xFFFFFF);
        return seen.size();
    }
    // Mean brightness (0..255) of an area.
    static double brightness(const openfl::BitmapData& b, int x0, int y0, int x1, int y1) {
        double sum = 0;
        int n = 0;
        for (int y = y0; y < y1; y += 4)
            for (int x = x0; x < x1; x += 4, ++n) {
                uint32_t c = b.getPixel32(x, y);
                sum += ((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF)) / 3.0;
            }
        return n ? sum / n : 0;
    }
    Ref<FlxSubState> openOverMenu(const Ref<FlxSubState>& overlay) {
        auto menu = start<MusicBeatState>(nullptr);
        menu->persistentUpdate = false;
        menu->openSubState(overlay);
        step(40);
        return overlay;
    }
    std::unique_ptr<platform::Window> window;
    Array<std::string> oldDifficulties;
};

TEST_F(OverlayScreensTest, PauseAndDeathScreensDrawOverTheSong) {
    ASSERT_TRUE(window);
    begin();
    auto song = shot("song");
    play->openPauseMenu();
    step(90);  // the fade-ins are over
    auto paused = shot("pause");
    // Darker than the song, with the rows (left) and the texts (top right) on it.
    EXPECT_LT(brightness(*paused, 400, 190, 530, 330), brightness(*song, 400, 190, 530, 330) * 0.6);
    EXPECT_GT(colours(*paused, 80, 300, 700, 460), 3u);
    EXPECT_GT(colours(*paused, 900, 10, 1280, 120), 2u);

    play->subState->close();
    step();
    play->health = 0;
    step(90);
    auto dead = shot("gameover");
    EXPECT_GT(colours(*dead, 0, 0, 1280, 720), 10u);  // the dead character on black
}

TEST_F(OverlayScreensTest, ModifiersAndResetPromptDrawTheirRows) {
    ASSERT_TRUE(window);
    PlayerSettings::reset();
    PlayerSettings::init();
    openOverMenu(make<GameplayChangersSubstate>());
    auto modifiers = shot("modifiers");
    EXPECT_GT(colours(*modifiers, 0, 200, 1280, 600), 5u);

    openOverMenu(make<ResetScoreSubState>("tutorial", 0, "gf"));
    auto reset = shot("reset");
    EXPECT_GT(colours(*reset, 0, 150, 1280, 500), 5u);
}

}  // namespace
