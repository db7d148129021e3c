// The confirmation overlay over a screen, clicked with injected input.
#include "engine/flixel/addons/ui/UIFixture.h"

#include "Prompt.h"
#include "editors/AttachedFlxText.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxButton.h"

namespace {

// Uses UITest's screen and stepping. The two counters record how often each callback ran, so a
// test can tell one run from two.
class PromptTest : public UITest {
protected:
    int ok = 0, cancel = 0;
    // Opens a prompt over the screen and steps one frame, so its members can be read on return.
    // The callbacks capture the fixture; with withCallbacks false both are empty functions
    // instead.
    Ref<Prompt> open(bool goAnyway = false, const std::string& a = "OK", const std::string& b = "CANCEL",
                     bool withCallbacks = true) {
        auto p = make<Prompt>("This action will clear current progress.\n\nProceed?", 0,
                              withCallbacks ? std::function<void()>([this] { ++ok; }) : std::function<void()>(),
                              withCallbacks ? std::function<void()>([this] { ++cancel; }) : std::function<void()>(),
                              goAnyway, a, b);
        screen->openSubState(p);
        step();
        return p;
    }
    // Aims 10 pixels inside the button's top left corner, so it follows the button wherever the
    // layout puts it.
    static void clickButton(FlxButton& b) { click(b.x + 10, b.y + 10); }
};

TEST_F(PromptTest, LaidOutCentredOnTheScreen) {
    auto p = open();
    ASSERT_EQ(screen->subState, Ref<FlxSubState>(p));
    // The 300 by 150 panel is centred on 1280 by 720: (1280 - 300) / 2 = 490 and (720 - 150) / 2 =
    // 285.
    EXPECT_DOUBLE_EQ(p->panel->x, 490);
    EXPECT_DOUBLE_EQ(p->panel->y, 285);
    EXPECT_DOUBLE_EQ(p->panel->width, 300);
    // The black panel starts 2 pixels further left and up, which leaves a border around the grey
    // one.
    EXPECT_DOUBLE_EQ(p->panelbg->x, 488);
    EXPECT_DOUBLE_EQ(p->panelbg->y, 283);
    EXPECT_DOUBLE_EQ(p->buttonAccept->y, 405);
    EXPECT_DOUBLE_EQ(p->buttonNo->y, 405);
    // An 80 pixel wide button would be centred at x 600. Each button moves 80 / 1.5, about 53.3,
    // to its side, so they stand at about 546.7 and 653.3 with a gap of about 26.7 between them.
    double mid = (1280 - 80) / 2.0;
    EXPECT_DOUBLE_EQ(p->buttonAccept->x, mid - 80 / 1.5);
    EXPECT_DOUBLE_EQ(p->buttonNo->x, mid + 80 / 1.5);
    EXPECT_EQ(p->buttonAccept->get_text(), "OK");
    EXPECT_EQ(p->buttonNo->get_text(), "CANCEL");
    EXPECT_EQ(p->cornerSize, 10);
    // Draw order: black panel, grey panel, the buttons, the message.
    auto& m = p->members->items;
    ASSERT_EQ(m.size(), 5u);
    EXPECT_EQ(m[0], Ref<FlxBasic>(p->panelbg));
    EXPECT_EQ(m[1], Ref<FlxBasic>(p->panel));
    auto* text = dynamic_cast<FlxText*>(m[4].get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->size, 16);
    EXPECT_EQ(text->alignment, "center");
    EXPECT_DOUBLE_EQ(text->x, (1280 - text->width) / 2);
}

TEST_F(PromptTest, RoundedCorners) {
    auto p = open();
    auto& bmp = *p->panel->graphic->bitmap;
    const uint32_t grey = 0xFF999999u;
    struct Px {
        int x, y;
        uint32_t c;
    };
    // Points on both sides of the curve, where 0 is a clear pixel. In column 1 the fill begins at
    // row 8, as row 7 is still clear; in row 1 it begins at column 8 in the same way.
    const Px tl[] = {{0, 0, 0}, {1, 8, grey}, {10, 1, grey}, {8, 1, grey},
                     {0, 5, 0}, {7, 1, 0},    {1, 7, 0},     {5, 5, grey}};
    for (const auto& px : tl) EXPECT_EQ(bmp.getPixel32(px.x, px.y), px.c) << px.x << "," << px.y;
    // The other corners are mirror images; the last row stays clear.
    const int w = 300, h = 150;
    EXPECT_EQ(bmp.getPixel32(w - 1, 0), 0u);
    EXPECT_EQ(bmp.getPixel32(w - 2, 8), grey);
    EXPECT_EQ(bmp.getPixel32(w - 1, 8), grey);
    EXPECT_EQ(bmp.getPixel32(w - 1, 7), 0u);
    EXPECT_EQ(bmp.getPixel32(0, h - 1), 0u);
    // The clear last row moves the lower corners up by one: row 8 at the top answers to row 140
    // here, not 141.
    EXPECT_EQ(bmp.getPixel32(1, h - 10), grey);
    EXPECT_EQ(bmp.getPixel32(1, h - 2), 0u);
    EXPECT_EQ(bmp.getPixel32(8, h - 2), grey);
    EXPECT_EQ(bmp.getPixel32(5, h - 1), 0u);
    EXPECT_EQ(bmp.getPixel32(w - 9, h - 2), grey);
    EXPECT_EQ(bmp.getPixel32(w - 2, h - 2), 0u);
    EXPECT_EQ(bmp.getPixel32(150, 75), grey);
    // The same screen point as the grey panel's middle: 488 + 152 and 490 + 150 are both 640. The
    // black panel is filled there too, hidden behind the grey one.
    EXPECT_EQ(p->panelbg->graphic->bitmap->getPixel32(152, 77), 0xFF000000u);
    // The panels need separate graphics, or drawing one would recolour the other.
    EXPECT_NE(p->panel->graphic, p->panelbg->graphic);
}

TEST_F(PromptTest, AcceptAndCancelRunTheirCallbackThenClose) {
    auto p = open();
    clickButton(*p->buttonAccept);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(cancel, 0);
    // The callback has already run when the click returns; the screen lets go of the prompt by the
    // end of this further step.
    step();
    EXPECT_FALSE(screen->subState);
    auto q = open(false, "Yes", "No");
    EXPECT_EQ(q->buttonAccept->get_text(), "Yes");
    EXPECT_EQ(q->buttonNo->get_text(), "No");
    clickButton(*q->buttonNo);
    EXPECT_EQ(cancel, 1);
    EXPECT_EQ(ok, 1);
    step();
    EXPECT_FALSE(screen->subState);
    // Without callbacks a button only closes.
    auto r = open(false, "OK", "CANCEL", false);
    clickButton(*r->buttonNo);
    step();
    EXPECT_FALSE(screen->subState);
}

TEST_F(PromptTest, GoAnywayAcceptsAtOnceWithoutShowingAnything) {
    auto p = open(true);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(cancel, 0);
    // Nothing was built, so the panel and button fields must not be used on a prompt opened this
    // way.
    EXPECT_FALSE(p->panel);
    EXPECT_EQ(p->members->length(), 0);
    step();
    EXPECT_FALSE(screen->subState);
    // Closing does not run the accept callback a second time.
    EXPECT_EQ(ok, 1);
}

TEST(AttachedFlxTextTest, FollowsItsSpriteAndCopiesAngleAndAlpha) {
    auto tracker = make<FlxSprite>(500, 120);
    auto label = make<AttachedFlxText>(3, 4, 0, Dynamic("1"), 8);
    EXPECT_EQ(label->text, "1");
    label->update(0);
    EXPECT_DOUBLE_EQ(label->x, 3) << "no tracker: stays put";
    label->sprTracker = tracker;
    // The offset is added to the tracker's position: 500 - 410 = 90, while y takes the tracker's
    // 120 unchanged.
    label->xAdd = -410;
    label->update(1.0 / 60);
    EXPECT_DOUBLE_EQ(label->x, 90);
    EXPECT_DOUBLE_EQ(label->y, 120);
    tracker->set_alpha(0.25);
    tracker->set_angle(30);
    label->update(1.0 / 60);
    EXPECT_DOUBLE_EQ(label->alpha, 0.25);
    EXPECT_DOUBLE_EQ(label->angle, 30);
    label->sprTracker = nullptr;
    // A label that still followed would go to 0 - 410 = -410; without its tracker it keeps the
    // last position.
    tracker->set_x(0);
    label->update(1.0 / 60);
    EXPECT_DOUBLE_EQ(label->x, 90);
    // By name.
    Dynamic made = Classes::find("editors.AttachedFlxText")->create({});
    // Made without arguments, the label starts with no offset and no tracker.
    EXPECT_EQ(made.get("xAdd"), Dynamic(0.0));
    EXPECT_EQ(made.get("sprTracker"), Dynamic());
}

}  // namespace
