// Each content editor's first screen drawn headless through GL: the picture
// is not blank and shows the screen's own colours. Pictures are left in
// build/editor-<name>.png.
#include "ContentEditorFixture.h"

#include "editors/CharacterEditorState.h"
#include "editors/DialogueCharacterEditorState.h"
#include "editors/DialogueEditorState.h"
#include "editors/MasterEditorMenu.h"
#include "editors/MenuCharacterEditorState.h"
#include "editors/WeekEditorFreeplayState.h"
#include "editors/WeekEditorState.h"

#include "openfl/display/BitmapData.h"
#include "platform/Window.h"
#include "render/GLRenderer.h"

#include <set>

namespace {

class EditorPictureTest : public ContentEditorTest {
protected:
    std::unique_ptr<platform::Window> window;
    void SetUp() override {
        ContentEditorTest::SetUp();
        window = platform::Window::open(1280, 720, true);
        if (!window) GTEST_SKIP() << "no GL context here";
    }
    void TearDown() override {
        if (FlxG::game) FlxG::game->renderer = nullptr;
        ContentEditorTest::TearDown();
        window.reset();
    }
    // Draws the screen after a second of frames and saves the picture.
    template <class S>
    Ref<openfl::BitmapData> picture(const std::string& name, const std::function<Ref<S>()>& makeScreen) {
        start<S>(makeScreen);
        FlxG::game->attach(*window);
        FlxMouse::setWindowTransform(1, 1, 0, 0);
        step(60);
        window->renderer().savePng(JIVVIN_BINARY_DIR "/editor-" + name + ".png");
        return window->renderer().readPixels();
    }
    template <class S>
    Ref<openfl::BitmapData> picture(const std::string& name) {
        return picture<S>(name, [] { return make<S>(); });
    }
    // Pixels within a small distance of the colour, in a box.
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
    static double meanLuma(const openfl::BitmapData& b, int x0, int y0, int x1, int y1) {
        double sum = 0;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++n) {
                uint32_t p = b.getPixel32(x, y);
                sum += 0.299 * ((p >> 16) & 255) + 0.587 * ((p >> 8) & 255) + 0.114 * (p & 255);
            }
        return n ? sum / n : 0;
    }
    // Distinct colours on a coarse grid: a blank or one-colour screen has one.
    static size_t colours(const openfl::BitmapData& b) {
        std::set<uint32_t> seen;
        for (int y = 0; y < b.height; y += 4)
            for (int x = 0; x < b.width; x += 4) seen.insert(b.getPixel32(x, y) & 0xFFFFFF);
        return seen.size();
    }
};

TEST_F(EditorPictureTest, TheHub) {
    auto p = picture<MasterEditorMenu>("hub");
    ASSERT_TRUE(p);
    EXPECT_GT(colours(*p), 20u);
    // The bar at the bottom: black at 0.6 over the dark background.
    EXPECT_GT(count(*p, 0x151515, 0, 690, 1280, 720) + count(*p, 0xFFFFFF, 0, 682, 1280, 720), 1000);
}

TEST_F(EditorPictureTest, TheMenuCharacterEditor) {
    auto p = picture<MenuCharacterEditorState>("menu-character");
    ASSERT_TRUE(p);
    EXPECT_GT(colours(*p), 50u);
    EXPECT_GT(count(*p, 0xF9CF51, 0, 60, 1280, 440), 100000);  // the yellow band
}

TEST_F(EditorPictureTest, TheWeekEditorsStoryScreen) {
    auto p = picture<WeekEditorState>("week");
    ASSERT_TRUE(p);
    EXPECT_GT(colours(*p), 50u);
    EXPECT_GT(count(*p, 0xE55777, 0, 480, 600, 720), 200);  // the track list
}

TEST_F(EditorPictureTest, TheWeekEditorsFreeplayScreen) {
    auto p = picture<WeekEditorFreeplayState>("week-freeplay");
    ASSERT_TRUE(p);
    EXPECT_GT(colours(*p), 50u);
    // The tinted background, darker under the bottom bar.
    EXPECT_LT(meanLuma(*p, 0, 672, 400, 720), meanLuma(*p, 0, 600, 400, 660) * 0.6);
    EXPECT_GT(meanLuma(*p, 0, 600, 400, 660), 60);
}

TEST_F(EditorPictureTest, TheCharacterEditor) {
    auto p = picture<CharacterEditorState>("character",
                                           [] { return make<CharacterEditorState>(Dynamic("bf"), false); });
    ASSERT_TRUE(p);
    EXPECT_GT(colours(*p), 50u);
    // The health bar tinted in bf's colour at the bottom left.
    auto* editor = now<CharacterEditorState>();
    ASSERT_TRUE(editor);
    uint32_t bar = editor->healthBarBG->color.value & 0xFFFFFF;
    EXPECT_GT(count(*p, bar, 30, 645, 600, 665), 1000);
}

TEST_F(EditorPictureTest, TheDialogueEditor) {
    auto p = picture<DialogueEditorState>("dialogue");
    ASSERT_TRUE(p);
    EXPECT_GT(colours(*p), 50u);
    EXPECT_GT(count(*p, 0x808080, 0, 0, 400, 300), 20000);      // the grey ground
    EXPECT_GT(count(*p, 0xFFFFFF, 60, 380, 1220, 700), 20000);  // the bubble
}

TEST_F(EditorPictureTest, TheDialoguePortraitEditor) {
    auto p = picture<DialogueCharacterEditorState>("dialogue-portrait");
    ASSERT_TRUE(p);
    EXPECT_GT(colours(*p), 50u);
    EXPECT_GT(count(*p, 0x808080, 0, 0, 400, 300), 20000);     // the grey ground
    EXPECT_GT(count(*p, 0xFFFFFF, 60, 380, 880, 700), 20000);  // the bubble
    // The portrait stands right, above the bubble; the left side is bare ground.
    EXPECT_LT(count(*p, 0x808080, 1010, 220, 1180, 420), 170 * 200 / 2);
    EXPECT_GT(count(*p, 0x808080, 20, 220, 190, 420), 170 * 200 * 9 / 10);
}

}  // namespace
