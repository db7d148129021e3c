// The editor drawn headless through GL: the grid, notes, tabs and waveform
// show, also at the highest zoom on the longest section, where the grid and
// the waveform are far taller than any texture may be. The pictures are left
// in build/chart-editor*.png.
#include "ChartEditorFixture.h"

#include "platform/Window.h"
#include "render/GLRenderer.h"

namespace {

class ChartPictureTest : public ChartEditorTest {
protected:
    std::unique_ptr<platform::Window> window;
    void SetUp() override {
        ChartEditorTest::SetUp();
        window = platform::Window::open(1280, 720, true);
        if (!window) GTEST_SKIP() << "no GL context here";
    }
    void TearDown() override {
        if (FlxG::game) FlxG::game->renderer = nullptr;
        ChartEditorTest::TearDown();
        window.reset();
    }
    void openDrawn(const Dynamic& song) {
        open(song);
        FlxG::game->attach(*window);
        FlxMouse::setWindowTransform(1, 1, 0, 0);
        step(2);
    }
    static int count(const openfl::BitmapData& b, uint32_t rgb, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                uint32_t p = b.getPixel32(x, y);
                int d = std::abs(static_cast<int>((p >> 16) & 255) - static_cast<int>((rgb >> 16) & 255)) +
                        std::abs(static_cast<int>((p >> 8) & 255) - static_cast<int>((rgb >> 8) & 255)) +
                        std::abs(static_cast<int>(p & 255) - static_cast<int>(rgb & 255));
                if (d < 12) ++n;
            }
        return n;
    }
};

TEST_F(ChartPictureTest, TheGridNotesAndTabsShow) {
    openDrawn(chart("test"));
    editor->changeSection(1);
    step(2);
    window->renderer().savePng(JIVVIN_BINARY_DIR "/chart-editor.png");
    auto picture = window->renderer().readPixels();
    ASSERT_TRUE(picture);
    // The grid sits at screen x 280 to 640, from the strum line (y 360) down.
    EXPECT_GT(count(*picture, 0xE7E6E6, 280, 400, 640, 720), 10000);
    EXPECT_GT(count(*picture, 0xD9D5D5, 280, 400, 640, 720), 10000);
    // The tab menu's box at x 660.
    EXPECT_LT(count(*picture, 0x222222, 700, 100, 900, 300), 2000);
}

TEST_F(ChartPictureTest, TheHighestZoomOnTheLongestSectionIsDrawnInPieces) {
    Dynamic song = chart("test");
    for (int i = 0; i < song.get("notes").length(); ++i) song.get("notes").at(i).set("sectionBeats", 6);
    FlxG::save->data.set("chart_waveformInst", true);
    openDrawn(song);
    editor->changeSection(1);
    editor->curZoom = 10;
    editor->updateZoom();
    ASSERT_EQ(editor->gridBG->height, 40 * 24 * 24);
    // Somewhere in the middle of the section.
    FlxG::sound->music->set_time(2400 + 1800);
    step(3);
    window->renderer().savePng(JIVVIN_BINARY_DIR "/chart-editor-zoom.png");
    auto picture = window->renderer().readPixels();
    ASSERT_TRUE(picture);
    EXPECT_FALSE(traced("exceeds the texture limit"));
    EXPECT_GT(count(*picture, 0xE7E6E6, 280, 0, 640, 720) + count(*picture, 0xD9D5D5, 280, 0, 640, 720), 50000);
    EXPECT_GT(count(*picture, 0x0000FF, 320, 0, 640, 720), 500);
}

}  // namespace
