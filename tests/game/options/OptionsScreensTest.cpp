// The options screens drawn by the offscreen window: the hub and the setting
// lists show their pictures and rows, the other screens theirs. Pictures are
// saved beside the test output for review.
#include "OptionsFixture.h"

#include "options/BaseOptionsMenu.h"
#include "options/NoteOffsetState.h"
#include "options/NotesSubState.h"

#include "openfl/display/BitmapData.h"
#include "platform/Window.h"
#include "render/GLRenderer.h"

#include <cmath>
#include <set>

namespace {

class OptionsScreensTest : public OptionsTest {
protected:
    void SetUp() override {
        OptionsTest::SetUp();
        window = platform::Window::open(1280, 720, true);
    }
    void TearDown() override {
        OptionsTest::TearDown();
        window.reset();
    }
    Ref<openfl::BitmapData> shot(const std::string& name) {
        FlxG::game->attach(*window);
        FlxG::game->step(1.0 / 60);
        FlxG::game->renderer = nullptr;
        window->renderer().savePng(::testing::TempDir() + "options-" + name + ".png");
        return window->renderer().readPixels();
    }
    static size_t colours(const openfl::BitmapData& b, int x0, int y0, int x1, int y1) {
        std::set<uint32_t> seen;
        for (int y = y0; y < y1; y += 4)
            for (int x = x0; x < x1; x += 4) seen.insert(b.getPixel32(x, y) & 0xFFFFFF);
        return seen.size();
    }
    // Share of sampled pixels in the area that are light (text of the font).
    static double light(const openfl::BitmapData& b, int x0, int y0, int x1, int y1) {
        int n = 0, lit = 0;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2, ++n) {
                uint32_t p = b.getPixel32(x, y);
                if (((p >> 16) & 0xFF) > 230 && ((p >> 8) & 0xFF) > 230 && (p & 0xFF) > 230) ++lit;
            }
        return n ? double(lit) / n : 0;
    }
    static void headingOverColumns(const openfl::BitmapData& picture);
    std::unique_ptr<platform::Window> window;
};

TEST_F(OptionsScreensTest, HubAndASettingsListAreDrawn) {
    ASSERT_TRUE(window);
    auto hub = this->hub();
    step(30);
    auto picture = shot("hub");
    // The tinted background fills the screen; the six labels stand on it.
    uint32_t corner = picture->getPixel32(4, 4) & 0xFFFFFF;
    EXPECT_NE(corner, 0x000000u);
    EXPECT_GT((corner >> 16) & 0xFF, (corner >> 8) & 0xFF);  // pink: more red than green
    for (int i = 0; i < 6; ++i) {
        Ref<Alphabet> label = hub->grpOptions->memberAt(i);
        SCOPED_TRACE(label->text);
        int x0 = int(label->x), y0 = int(label->y);
        EXPECT_GT(colours(*picture, x0, y0, x0 + int(label->get_width()), y0 + int(label->get_height())), 8u);
    }
    // The selectors beside the selected entry.
    int sx = int(hub->selectorLeft->x), sy = int(hub->selectorLeft->y);
    EXPECT_GT(colours(*picture, sx, sy, sx + int(hub->selectorLeft->get_width()), sy + 40), 3u);

    // The graphics list over it, with its description box and preview.
    this->hub(3);
    press(FlxKey::ENTER);
    press(FlxKey::DOWN);  // Anti-Aliasing: the preview character shows
    step(30);
    auto list = shot("graphics");
    auto* menu = dynamic_cast<BaseOptionsMenu*>(FlxG::state->subState.get());
    ASSERT_TRUE(menu);
    // The description: white letters inside the dark box at the bottom.
    int bx = int(menu->descBox->x), by = int(menu->descBox->y);
    EXPECT_GT(light(*list, bx, by, bx + int(menu->descBox->get_width()), by + int(menu->descBox->get_height())), 0.02);
    EXPECT_GT(colours(*list, 840, 170, 1280, 720), 20u);  // the character
    EXPECT_GT(colours(*list, 0, 200, 800, 560), 20u);     // labels and check boxes
    EXPECT_GT(colours(*list, 60, 30, 500, 110), 5u);      // the heading

    // The gameplay list's value texts.
    press(FlxKey::ESCAPE);
    step(2);
    this->hub(5);
    press(FlxKey::ENTER);
    for (int i = 0; i < 8; ++i) press(FlxKey::DOWN);
    step(30);
    shot("gameplay");
}

// The note colours' heading, at (790, y) scaled 0.6, draws its letters at 0.6 of their
// laid-out places: each word over its own column of numbers (x 480, 705, 930), all of it
// on the screen.
void OptionsScreensTest::headingOverColumns(const openfl::BitmapData& picture) {
    auto n = Ref<NotesSubState>(dynamic_cast<NotesSubState*>(FlxG::state->subState.get()));
    ASSERT_TRUE(n);
    EXPECT_DOUBLE_EQ(n->hsbText->x, 790);
    const auto& letters = n->hsbText->letters->items;
    ASSERT_EQ(letters.size(), 23u);  // Hue, Saturation, Brightness
    EXPECT_NEAR(letters[0]->x, 790 * 0.6, 1);
    struct Word {
        size_t first, last;
        int column;
    };
    double drawnTop = 1e9;
    for (const auto& l : letters) drawnTop = std::min(drawnTop, l->y - l->offset->y);
    int top = static_cast<int>(drawnTop), bottom = top + 40;
    for (const Word& w : {Word{0, 2, 480}, Word{3, 12, 705}, Word{13, 22, 930}}) {
        SCOPED_TRACE(w.column);
        double left = letters[w.first]->x, right = letters[w.last]->x + letters[w.last]->width;
        double number = w.column + n->grpNumbers->memberAt(0)->get_width() / 2;
        EXPECT_LT(std::abs((left + right) / 2 - number), 225 / 2.0) << "word from " << left << " to " << right;
        EXPECT_GE(left, 0);
        EXPECT_LE(right, 1280);
        // Drawn there: lettering over the column, none past the word.
        EXPECT_GT(light(picture, static_cast<int>(left), top, static_cast<int>(right), bottom), 0.05);
    }
    double end = letters.back()->x + letters.back()->width;
    EXPECT_LT(light(picture, static_cast<int>(end) + 8, top, 1280, bottom), 0.001);
}

TEST_F(OptionsScreensTest, ControlsNotesAndCalibrationAreDrawn) {
    ASSERT_TRUE(window);
    hub(1);
    press(FlxKey::ENTER);
    step(30);
    auto controls = shot("controls");
    EXPECT_GT(colours(*controls, 150, 260, 1100, 380), 10u);  // the selected row and its keys

    hub(0);
    press(FlxKey::ENTER);
    step(30);
    auto notes = shot("notes");
    EXPECT_GT(colours(*notes, 230, 35, 400, 190), 4u);   // the selected sample note
    EXPECT_GT(colours(*notes, 470, 80, 1100, 180), 5u);  // its three numbers
    headingOverColumns(*notes);

    skipWipes();
    start<NoteOffsetState>();
    step(30);
    auto combo = shot("offset-combo");
    EXPECT_GT(colours(*combo, 0, 0, 1280, 720), 30u);
    EXPECT_GT(light(*combo, 0, 0, 1280, 40), 0.02);  // the mode heading
    press(FlxKey::ENTER);
    step(30);
    auto delay = shot("offset-delay");
    EXPECT_GT(light(*delay, 0, 590, 1280, 660), 0.02);  // the read-out over the bar
}

}  // namespace
