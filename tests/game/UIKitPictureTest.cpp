// A tab menu holding one of each widget, drawn headless through GL: the
// picture must show the kit's skins, not a blank screen.
#include "engine/flixel/addons/ui/UIFixture.h"

#include "FlxUIDropDownHeader.h"
#include "FlxUIDropDownMenuCustom.h"
#include "flixel/addons/ui/FlxUIButton.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/addons/ui/FlxUIText.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxButton.h"
#include "platform/Window.h"
#include "render/GLRenderer.h"

#include <set>

namespace {

// The window must outlive what draws into it: SetUp opens it after the base fixture has run and
// attaches it to the game, and TearDown clears the game's renderer first, runs the base teardown,
// and frees the window last.
class UIKitPicture : public UITest {
protected:
    std::unique_ptr<platform::Window> window;
    void SetUp() override {
        UITest::SetUp();
        window = platform::Window::open(1280, 720, true);
        // Skipping here also returns before attach, so the null window is not dereferenced.
        // GoogleTest still calls TearDown after a skip, which is fine because resetting an empty
        // pointer does nothing.
        if (!window) GTEST_SKIP() << "no GL context here";
        FlxG::game->attach(*window);
    }
    void TearDown() override {
        if (FlxG::game) FlxG::game->renderer = nullptr;
        UITest::TearDown();
        window.reset();
    }
    // How many pixels of the picture are close to a colour.
    static int count(const openfl::BitmapData& b, uint32_t rgb, int x0, int y0, int x1, int y1) {
        // The rectangle is half-open and alpha is ignored. A pixel counts when its three channel
        // differences add up to less than 12: 0xFFFFFF against 0xFAFBFD gives 5 + 4 + 2 = 11 and
        // counts, while 4 off in each channel gives 12 and does not.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                uint32_t p = b.getPixel32(x, y);
                // Both sides become int before the subtraction, since an unsigned difference would
                // wrap when the pixel is darker than the wanted colour.
                int dr = static_cast<int>((p >> 16) & 255) - static_cast<int>((rgb >> 16) & 255);
                int dg = static_cast<int>((p >> 8) & 255) - static_cast<int>((rgb >> 8) & 255);
                int db = static_cast<int>(p & 255) - static_cast<int>(rgb & 255);
                if (std::abs(dr) + std::abs(dg) + std::abs(db) < 12) ++n;
            }
        return n;
    }
};

TEST_F(UIKitPicture, ATabMenuWithEveryWidgetShowsItsSkins) {
    auto menu = make<FlxUITabMenu>(
        nullptr,
        std::vector<FlxUITabMenu::Tab>{
            {"Song", "Song"}, {"Section", "Section"}, {"Note", "Note"}, {"Events", "Events"}, {"Charting", "Charting"}},
        true);
    // With the position set below, this size makes the menu cover x 660 to 960 and y 25 to 425,
    // the bounds used by the colour checks. Move or resize them together.
    menu->resize(300, 400);
    menu->set_x(660);
    menu->set_y(25);
    auto page = make<FlxUI>(Dynamic(), menu.get());
    page->name = "Song";
    auto title = make<FlxUIInputText>(10, 10, 70, "Bopeebo", 8);
    auto voices = make<FlxUICheckBox>(10, 30, Dynamic(), Dynamic(), "Has voice track", 100);
    // Ticked up front, because the check mark's green is counted in the picture.
    voices->set_checked(true);
    auto save = make<FlxButton>(110, 8, "Save");
    auto kit = make<FlxUIButton>(200, 8, "Reload Audio");
    auto bpmLabel = make<FlxText>(10, 55, 0, "Song BPM:");
    auto bpm = make<FlxUINumericStepper>(10, 70, 1, 150, 1, 400, 3);
    auto label = make<FlxUIText>(150, 55, 0, "Stage:");
    auto stages = make<FlxUIDropDownMenuCustom>(
        150, 70,
        FlxUIDropDownMenuCustom::makeStrIdLabelArray(newArray<std::string>({"stage", "spooky", "philly", "limo"}),
                                                     true));
    // The element type is spelled out because the widgets are different Ref types, from which a
    // bare braced list cannot deduce one.
    for (const Ref<FlxSprite>& w :
         std::initializer_list<Ref<FlxSprite>>{title, voices, save, kit, bpmLabel, bpm, label, stages})
        page->add(w);
    menu->addGroup(page);
    menu->scrollFactor->set(0, 0);
    screen->add(menu);
    step();
    // Type in the field, open the list and point at its second entry.
    click(title->x + title->width - 3, title->y + 4);
    click(stages->header->x + 60, stages->header->y + 10);
    ASSERT_TRUE(stages->dropPanel->visible);
    // The pointer only hovers and does not click, so the list is still open with this entry
    // highlighted when the picture is read.
    moveTo(stages->list->at(1)->x + 20, stages->list->at(1)->y + 8);
    step();

    auto& gl = window->renderer();
    // Saved before the checks, so a failing run leaves an image to look at too.
    gl.savePng(std::string(JIVVIN_BINARY_DIR) + "/ui-kit.png");
    auto pic = gl.readPixels();
    ASSERT_TRUE(pic);
    // The checks use screen coordinates as pixel coordinates, which holds only if the picture is
    // as wide as the window.
    ASSERT_EQ(pic->width, 1280);
    std::set<uint32_t> colours;
    // Every second pixel each way gives 200 x 150 = 30000 samples; a blank screen would yield a
    // single colour.
    for (int y = 25; y < 425; y += 2)
        for (int x = 660; x < 960; x += 2) colours.insert(pic->getPixel32(x, y));
    EXPECT_GT(colours.size(), 20u) << "the menu is not a flat picture";
    // Box of the tabs and pages (chrome), the list's panel and highlight, the
    // field's white, the tick, the light buttons.
    EXPECT_GT(count(*pic, 0x3A4150, 660, 45, 960, 425), 20000) << "chrome";
    // The area is 120 x 19 = 2280 pixels, so about a third must have the highlight colour, leaving
    // room for the entry's text.
    EXPECT_GT(count(*pic, 0x3C7DDB, static_cast<int>(stages->x), static_cast<int>(stages->list->at(1)->y),
                    static_cast<int>(stages->x) + 120, static_cast<int>(stages->list->at(1)->y) + 19),
              800)
        << "highlighted entry";
    EXPECT_GT(count(*pic, 0xFAFBFD, static_cast<int>(stages->x), static_cast<int>(stages->y),
                    static_cast<int>(stages->x) + 120, static_cast<int>(stages->y) + 100),
              800)
        << "header and panel box";
    EXPECT_GT(count(*pic, 0xFFFFFF, static_cast<int>(title->x), static_cast<int>(title->y),
                    static_cast<int>(title->x) + 70, static_cast<int>(title->y) + 14),
              300)
        << "text field";
    // The bar is low, 5 of 11 x 11 = 121 pixels, because a tick is only thin strokes.
    EXPECT_GT(count(*pic, 0x1E8E3E, static_cast<int>(voices->x), static_cast<int>(voices->y),
                    static_cast<int>(voices->x) + 11, static_cast<int>(voices->y) + 11),
              5)
        << "check mark";
    EXPECT_GT(count(*pic, 0xE3E7EE, static_cast<int>(save->x), static_cast<int>(save->y),
                    static_cast<int>(save->x) + 80, static_cast<int>(save->y) + 20),
              800)
        << "button skin";
}

}  // namespace
