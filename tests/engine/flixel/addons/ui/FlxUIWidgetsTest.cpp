// Check boxes, steppers and buttons driven by injected mouse input.
#include "UIFixture.h"

#include "flixel/addons/ui/FlxUIButton.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUISpriteButton.h"
#include "flixel/addons/ui/FlxUIText.h"
#include "flixel/FlxSubState.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxButton.h"

namespace {

using WidgetTest = UITest;

// A click flips `checked`, shows or hides `mark`, runs the callback and records an event that
// carries the new state. Callback runs and events are counted apart, so that the later parts can
// tell which of the two stayed silent.
TEST_F(WidgetTest, CheckBoxToggles_RunsItsCallbackAndTellsTheScreen) {
    int calls = 0;
    auto box = make<FlxUICheckBox>(20, 30, Dynamic(), Dynamic(), "Must hit section", 100, nullptr, [&] { ++calls; });
    screen->add(box);
    EXPECT_EQ(box->getLabel()->text, "Must hit section");
    EXPECT_EQ(Dynamic(box).get("text"), Dynamic("Must hit section"));
    // The label is part of the click area.
    click(box->getLabel()->x + 20, box->getLabel()->y + 5);
    EXPECT_TRUE(box->checked);
    EXPECT_TRUE(box->mark->visible);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(eventNames(), std::vector<std::string>{"click_check_box"});
    EXPECT_EQ(screen->events[0].sender.as<FlxUICheckBox>(), box.get());
    EXPECT_EQ(screen->events[0].data, Dynamic(true));
    click(box->x + 3, box->y + 3);
    EXPECT_FALSE(box->checked);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(screen->events.back().data, Dynamic(false));

    // From code: shown, no callback, no event.
    screen->events.clear();
    box->set_checked(true);
    Dynamic(box).set("checked", false);
    // The step runs before the checks so that a callback or event put off until the next update
    // would still be caught.
    step();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(screen->events.empty());
    EXPECT_FALSE(box->mark->visible);

    // Two boxes a label width apart: a click on the second is not the first's.
    auto next = make<FlxUICheckBox>(120, 30, Dynamic(), Dynamic(), "Events", 100);
    auto notes = make<FlxUICheckBox>(20, 80, Dynamic(), Dynamic(), "Notes", 100);
    // Moved from y 30 to 80, level with `notes`. Its x of 120 is the x of `notes` plus the label
    // width of 100, so a click area only a few pixels too wide would let `notes` take the click at
    // x 124.
    next->set_y(80);
    screen->add(notes);
    screen->add(next);
    click(next->x + 4, next->y + 4);
    EXPECT_TRUE(next->checked);
    EXPECT_FALSE(notes->checked);
    screen->events.clear();

    // Hiding and showing the box keeps the mark as the state says.
    box->set_visible(false);
    // The box is unchecked at this point. If showing it simply made its parts visible, the mark
    // would appear on an unchecked box.
    box->set_visible(true);
    EXPECT_FALSE(box->mark->visible);

    // Not broadcasting: the callback still runs.
    box->broadcastToFlxUI = false;
    click(box->x + 3, box->y + 3);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(screen->events.empty());
}

TEST_F(WidgetTest, StepperButtonsStepClampAndShowTheDecimals) {
    // After the position come the step 0.1, the start value 1, the limits 0.1 and 1.2, and the
    // number of decimals.
    auto s = make<FlxUINumericStepper>(10, 10, 0.1, 1, 0.1, 1.2, 2);
    s->name = "song_speed";
    screen->add(s);
    EXPECT_EQ(s->text_field->text, "1.00");
    auto plus = [&] { click(s->button_plus->x + 3, s->button_plus->y + 3); };
    auto minus = [&] { click(s->button_minus->x + 3, s->button_minus->y + 3); };
    plus();
    EXPECT_DOUBLE_EQ(s->value, 1.1);
    EXPECT_EQ(s->text_field->text, "1.10");
    plus();
    plus();  // clamped at the maximum
    EXPECT_DOUBLE_EQ(s->value, 1.2);
    // All three clicks report, the third one too, although clamping left the value at 1.2.
    ASSERT_EQ(screen->events.size(), 3u);
    for (auto& e : screen->events) {
        EXPECT_EQ(e.name, "change_numeric_stepper");
        EXPECT_EQ(e.sender.as<FlxUINumericStepper>(), s.get());
        EXPECT_EQ(e.sender.get("name"), Dynamic("song_speed"));
    }
    EXPECT_EQ(screen->events[0].data, Dynamic(1.1));
    // Fractional steps land on round values.
    for (int i = 0; i < 9; ++i) minus();
    // The comparison is exact on purpose: nine steps of 0.1 down from 1.2 make 0.3 on paper, but
    // repeated subtraction of doubles gathers a small error, so the stepper has to round its
    // result.
    EXPECT_EQ(s->value, 0.3);
    EXPECT_EQ(s->text_field->text, "0.30");

    // From code: clamped, shown, silent.
    screen->events.clear();
    s->set_value(50);
    EXPECT_DOUBLE_EQ(s->value, 1.2);
    Dynamic(s).set("value", -3);
    EXPECT_DOUBLE_EQ(s->value, 0.1);
    EXPECT_EQ(s->text_field->text, "0.10");
    Dynamic(s).set("decimals", 0);
    // A change of decimals redraws the text at once: 0.1 with no decimals reads "0". The step
    // itself is still 0.1.
    EXPECT_EQ(s->text_field->text, "0");
    EXPECT_EQ(Dynamic(s).get("step"), Dynamic(0.1));
    step();
    EXPECT_TRUE(screen->events.empty());
}

TEST_F(WidgetTest, StepperTakesATypedNumberOnEnterOrWhenTheFieldIsLeft) {
    auto s = make<FlxUINumericStepper>(10, 10, 1, 4, 1, 6, 0);
    s->name = "section_beats";
    screen->add(s);
    auto* f = s->text_field.get();
    // The click lands 3 px from the right edge, behind the single digit, so Backspace removes the
    // 4 and the typed 3 replaces it.
    click(f->x + f->width - 3, f->y + 4);
    ASSERT_TRUE(f->hasFocus);
    key(FlxKey::BACKSPACE);
    type("3");
    EXPECT_TRUE(screen->events.empty()) << "the field's own edits stay inside the stepper";
    key(FlxKey::ENTER);
    EXPECT_DOUBLE_EQ(s->value, 3);
    ASSERT_EQ(eventNames(), std::vector<std::string>{"change_numeric_stepper"});
    EXPECT_TRUE(f->hasFocus) << "the field does not drop its focus on Enter";

    // Out of range: clamped when the field is left.
    key(FlxKey::BACKSPACE);
    type("90");
    click(600, 600);
    EXPECT_FALSE(f->hasFocus);
    EXPECT_DOUBLE_EQ(s->value, 6);
    EXPECT_EQ(f->text, "6");
    EXPECT_EQ(screen->events.size(), 2u);

    // Text that is no number puts the value back, silently.
    click(f->x + f->width - 3, f->y + 4);
    key(FlxKey::BACKSPACE);
    type("x");
    key(FlxKey::ENTER);
    EXPECT_DOUBLE_EQ(s->value, 6);
    EXPECT_EQ(f->text, "6");
    EXPECT_EQ(screen->events.size(), 2u);

    // Focus and leave without typing: nothing.
    click(600, 600);
    EXPECT_EQ(screen->events.size(), 2u);
}

TEST_F(WidgetTest, EngineButtonClicksOnReleaseOverIt) {
    int clicks = 0;
    auto b = make<FlxButton>(100, 100, "Save", [&] { ++clicks; });
    screen->add(b);
    EXPECT_DOUBLE_EQ(b->width, 80);
    EXPECT_DOUBLE_EQ(b->height, 20);
    EXPECT_EQ(b->textLabel()->text, "Save");
    moveTo(110, 105);
    EXPECT_EQ(b->status, FlxButton::HIGHLIGHT);
    // Press and release are injected one by one instead of through click(), so that the state
    // between them can be checked: PRESSED, with no click counted yet.
    InputInjector::mouseDown(0, 110, 105);
    step();
    EXPECT_EQ(b->status, FlxButton::PRESSED);
    EXPECT_EQ(clicks, 0);
    InputInjector::mouseUp(0, 110, 105);
    step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b->status, FlxButton::HIGHLIGHT);

    // Pressed over it, released elsewhere: no click.
    InputInjector::mouseDown(0, 110, 105);
    step();
    // The pointer leaves while the mouse button is still down, so the release at (400, 400) no
    // longer belongs to this widget and its status falls back to NORMAL.
    moveTo(400, 400);
    InputInjector::mouseUp(0, 400, 400);
    step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b->status, FlxButton::NORMAL);

    // Label offsets follow the status; the label is centred 3 px down.
    EXPECT_DOUBLE_EQ(b->label->x, 100);
    EXPECT_DOUBLE_EQ(b->label->y, 103);
    // Engine buttons send no UI events.
    EXPECT_TRUE(screen->events.empty());
}

TEST_F(WidgetTest, KitButtonTellsTheScreenUnlessToldNotTo) {
    int clicks = 0;
    auto b = make<FlxUIButton>(50, 50, "Entry", [&] { ++clicks; });
    b->name = "3";
    // 0xFF000000 is larger than the highest int32_t, so the cast carries over the bit pattern. The
    // label colour is compared below with the same bits as an unsigned value.
    b->up_color = static_cast<int32_t>(0xFF000000u);
    b->over_color = static_cast<int32_t>(0xFFFFFFFFu);
    screen->add(b);
    moveTo(55, 55);
    EXPECT_EQ(b->label->color.value, 0xFFFFFFFFu);
    moveTo(500, 500);
    EXPECT_EQ(b->label->color.value, 0xFF000000u);
    click(55, 55);
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(eventNames(), std::vector<std::string>{"click_button"});
    EXPECT_EQ(screen->events[0].sender.get("name"), Dynamic("3"));
    b->broadcastToFlxUI = false;
    click(55, 55);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(screen->events.size(), 1u);
    // No input while skipping updates.
    b->skipButtonUpdate = true;
    click(55, 55);
    // Broadcasting is still off here, so the event list could not reveal a click; the unchanged
    // callback count does.
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetTest, ResizingAKitButtonRedrawsItsSkinAndRecentresTheLabel) {
    auto b = make<FlxUIButton>(0, 0, "x");
    b->resize(118, 19);
    EXPECT_DOUBLE_EQ(b->width, 118);
    EXPECT_DOUBLE_EQ(b->height, 19);
    // The redrawn skin must still be cut into three frames, and the label field takes the new
    // button width so that its text can be centred in it.
    EXPECT_EQ(b->get_numFrames(), 3);
    EXPECT_DOUBLE_EQ(b->getLabel()->fieldWidth, 118);
    auto s = make<FlxUISpriteButton>(0, 0, make<FlxSprite>(0, 0, Dynamic("flixel/flixel-ui/img/dropdown_mark.png")));
    s->loadGraphicSlice9(Dynamic(newDynArray({Dynamic("flixel/flixel-ui/img/button_thin.png")})), 80, 20,
                         Dynamic(newDynArray({Dynamic(newArray<int>({6, 6, 11, 11}))})), 0, -1, false, 18, 18);
    EXPECT_DOUBLE_EQ(s->width, 80);
    // The skin was first drawn at 80 x 20. `frameWidth` is checked as well as `width`, since
    // stretching the old picture would change only the latter.
    s->resize(20, 20);
    EXPECT_DOUBLE_EQ(s->width, 20);
    EXPECT_DOUBLE_EQ(s->frameWidth, 20);
    // The mark sits at the centre of the 20 x 20 button.
    EXPECT_DOUBLE_EQ(s->label->x, std::floor((20 - s->label->width) / 2));
    // The offset is floored to whole pixels: a mark 7 px high, for example, would give 13 / 2 =
    // 6.5 and sit at 6.
    EXPECT_DOUBLE_EQ(s->label->y, std::floor((20 - s->label->height) / 2));
}

TEST_F(WidgetTest, TheUIFocusHolderAloneTakesTheMouse) {
    int a = 0, b = 0;
    auto holder = make<FlxUIGroup>(0, 0);
    auto inside = make<FlxButton>(0, 0, "in", [&] { ++a; });
    holder->add(inside);
    auto outside = make<FlxButton>(200, 0, "out", [&] { ++b; });
    auto box = make<FlxUICheckBox>(400, 0, Dynamic(), Dynamic(), "box");
    auto field = make<FlxUIInputText>(600, 0, 100, "", 8);
    screen->add(holder);
    screen->add(outside);
    screen->add(box);
    screen->add(field);
    FlxUI::forceFocus(true, holder);
    // The four clicks aim at the button inside the group, the button outside, the check box and
    // the text field in turn. Only the first may have an effect.
    click(5, 5);
    click(205, 5);
    click(403, 3);
    click(605, 5);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_FALSE(box->checked);
    EXPECT_FALSE(field->hasFocus);
    // Only the holder gives it back.
    FlxUI::forceFocus(false, outside);
    EXPECT_EQ(FlxUI::get_focus(), holder);
    FlxUI::forceFocus(false, holder);
    click(205, 5);
    EXPECT_EQ(b, 1);
    // A destroyed holder holds nothing.
    FlxUI::forceFocus(true, holder);
    // The group is destroyed while it holds the focus. If the focus stayed with it, `outside`
    // would go on ignoring the mouse and `b` would remain 1.
    holder->destroy();
    click(205, 5);
    EXPECT_EQ(b, 2);
}

// Adds nothing to FlxSubState, so an event sent while it is open is recorded only if it reaches
// the EventScreen beneath.
class PlainOverlay : public FlxSubState {};

TEST_F(WidgetTest, EventsReachTheScreenAlsoUnderAnOverlay) {
    FlxUI::event("a", Dynamic(), Dynamic());
    screen->openSubState(make<PlainOverlay>());
    step();
    // Makes sure the overlay really is open before "b" is sent; otherwise the test would pass
    // without covering that case.
    ASSERT_TRUE(screen->subState);
    FlxUI::event("b", Dynamic(), Dynamic(3), Dynamic(newDynArray({Dynamic(1)})));
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(screen->events[1].data, Dynamic(3));
    EXPECT_EQ(screen->events[1].params.at(0), Dynamic(1));
    // Without a UI screen there is nobody to tell.
    FlxG::state = nullptr;
    FlxUI::event("c", Dynamic(), Dynamic());
    // The fixture still holds `screen`, so its record can be read after FlxG::state is cleared.
    // TearDown goes through FlxG::game->_state and does not need FlxG::state either.
    EXPECT_EQ(screen->events.size(), 2u);
}

}  // namespace
