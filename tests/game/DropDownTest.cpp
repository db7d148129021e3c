// The editors' drop-down list driven by injected clicks, wheel and keys.
#include "engine/flixel/addons/ui/UIFixture.h"

#include "FlxUIDropDownHeader.h"
#include "FlxUIDropDownMenuCustom.h"
#include "flixel/addons/ui/FlxUI9SliceSprite.h"
#include "flixel/addons/ui/FlxUIButton.h"
#include "flixel/addons/ui/FlxUISpriteButton.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/addons/ui/FlxUIText.h"
#include "flixel/math/FlxRect.h"
#include "flixel/ui/FlxButton.h"

namespace {

// Numbered from 0, so entry i carries its own index: "entry 0", "entry 1" and so on. A count of 0
// gives an empty array, not null.
Array<std::string> names(int n, const std::string& prefix = "entry ") {
    auto a = newArray<std::string>();
    for (int i = 0; i < n; ++i) a->push(prefix + std::to_string(i));
    return a;
}

class DropDownTest : public UITest {
protected:
    // Ids handed to the callback, in order. Tests also check that it stays empty when a selection
    // comes from code.
    std::vector<std::string> picks;
    // Builds a list whose ids are the indices as text ("0", "1"), which is what the true flag asks
    // for, and puts it on the screen so that it receives input. The :: is needed because this
    // method hides the global make.
    Ref<FlxUIDropDownMenuCustom> make(double x, double y, const Array<std::string>& entries) {
        auto d = ::make<FlxUIDropDownMenuCustom>(x, y, FlxUIDropDownMenuCustom::makeStrIdLabelArray(entries, true),
                                                 [this](const std::string& id) { picks.push_back(id); });
        screen->add(d);
        return d;
    }
    // Lands in the middle of the 120 by 20 header, left of the arrow, so it works only while the
    // whole header takes clicks.
    static void clickHeader(FlxUIDropDownMenuCustom& d) { click(d.header->x + 60, d.header->y + 10); }
    static double entryTop(FlxUIDropDownMenuCustom& d, int i) { return d.list->at(i)->y; }
    // Negative notches move down the list. The step is part of the helper because the list reads
    // the wheel once per frame.
    static void wheel(int notches) {
        InputInjector::mouseWheel(notches);
        step();
    }
};

TEST_F(DropDownTest, HeaderDefaultsAndSizes) {
    auto d = make(10, 20, names(3));
    auto& h = *d->header;
    EXPECT_DOUBLE_EQ(h.background->width, 120);
    EXPECT_DOUBLE_EQ(h.background->height, 20);
    // A square arrow at the right end, a click area over the whole header.
    EXPECT_DOUBLE_EQ(h.button->frameWidth, 20);
    EXPECT_DOUBLE_EQ(h.button->height, 20);
    EXPECT_DOUBLE_EQ(h.button->width, 120);
    EXPECT_DOUBLE_EQ(h.button->x, 10);
    // The hit area starts at the header's left edge while a negative offset moves the picture: 10
    // + 100 = 110, which is the right end at 130 less the 20 of the arrow.
    EXPECT_DOUBLE_EQ(h.button->x - h.button->offset->x, 10 + 100);
    EXPECT_DOUBLE_EQ(h.text->x, 12);
    EXPECT_DOUBLE_EQ(h.text->y, 24);
    EXPECT_EQ(h.text->color.value, 0xFF000000u);
    EXPECT_EQ(h.group->members->at(0), Ref<FlxBasic>(h.background));
    EXPECT_EQ(h.group->members->at(1), Ref<FlxBasic>(h.button));
    EXPECT_EQ(h.group->members->at(2), Ref<FlxBasic>(h.text));
    // Entries and panel follow the box.
    for (auto& b : d->list->items) {
        // One pixel is left free on each side: 120 - 2 = 118, starting at 10 + 1. Rows are 20
        // apart although a button is 19 high, which makes the panel 3 * 20 = 60.
        EXPECT_DOUBLE_EQ(b->width, 118);
        EXPECT_DOUBLE_EQ(b->height, 19);
        EXPECT_DOUBLE_EQ(b->x, 11);
    }
    EXPECT_DOUBLE_EQ(d->dropPanel->width, 120);
    EXPECT_DOUBLE_EQ(d->dropPanel->height, 60);
    EXPECT_DOUBLE_EQ(d->getPanelHeight(), 60);
    // The header is added last, over the panel and the entries.
    EXPECT_EQ(d->group->members->at(d->group->members->length() - 1), Ref<FlxBasic>(d->header));

    auto wide = ::make<FlxUIDropDownHeader>(200);
    EXPECT_DOUBLE_EQ(wide->background->width, 200);
    EXPECT_DOUBLE_EQ(wide->button->width, 200);
    EXPECT_DOUBLE_EQ(wide->button->x - wide->button->offset->x, 180);
    auto tallBox = ::make<FlxUI9SliceSprite>(0, 0, Dynamic("flixel/flixel-ui/img/box.png"),
                                             Dynamic(::make<FlxRect>(0, 0, 150, 30)), Dynamic("1,1,14,14"));
    auto tall = ::make<FlxUIDropDownHeader>(150, tallBox);
    // The arrow takes the height of the box as its side, so a box 30 high gives a 30 by 30 arrow.
    EXPECT_DOUBLE_EQ(tall->button->frameWidth, 30);
    EXPECT_DOUBLE_EQ(tall->button->height, 30);
}

TEST_F(DropDownTest, PickingCallsBackWithTheIdShowsTheLabelAndCloses) {
    auto d = make(10, 20, names(4, "ch"));
    // The first entry is selected from the start without a callback; picks holds only the later
    // click.
    EXPECT_EQ(d->get_selectedId(), Dynamic("0"));
    EXPECT_EQ(d->get_selectedLabel(), Dynamic("ch0"));
    EXPECT_EQ(d->header->text->text, "ch0");
    EXPECT_FALSE(d->dropPanel->visible);
    clickHeader(*d);
    ASSERT_TRUE(d->dropPanel->visible);
    EXPECT_TRUE(d->list->at(2)->visible);
    EXPECT_EQ(FlxUI::get_focus(), Ref<FlxBasic>(d));
    click(d->list->at(2)->x + 5, entryTop(*d, 2) + 5);
    EXPECT_EQ(picks, std::vector<std::string>{"2"});
    EXPECT_EQ(d->get_selectedId(), Dynamic("2"));
    EXPECT_EQ(d->header->text->text, "ch2");
    EXPECT_FALSE(d->dropPanel->visible);
    EXPECT_FALSE(d->list->at(2)->visible);
    EXPECT_EQ(FlxUI::get_focus(), nullptr);
    // The header's own button reports its click too ("click_button"); the pick is one event.
    ASSERT_EQ(eventNames(), (std::vector<std::string>{"click_button", "click_dropdown"}));
    // Index 1, as index 0 is the click of the header's button that opened the list.
    EXPECT_EQ(screen->events[1].sender.as<FlxUIDropDownMenuCustom>(), d.get());
    EXPECT_EQ(screen->events[1].data, Dynamic("2"));
    // The header of an open list closes it and keeps the selection.
    clickHeader(*d);
    clickHeader(*d);
    EXPECT_FALSE(d->dropPanel->visible);
    EXPECT_EQ(d->get_selectedId(), Dynamic("2"));
    EXPECT_EQ(picks.size(), 1u);
}

TEST_F(DropDownTest, OpensDownUpOrAutomatically) {
    // Down: below the header even past the bottom of the screen.
    auto d = make(10, 600, names(10));
    d->showList(true);
    EXPECT_DOUBLE_EQ(d->dropPanel->y, 620);
    EXPECT_DOUBLE_EQ(entryTop(*d, 0), 620);
    // The header ends at 600 + 20 = 620, and the tenth entry lies nine rows of 20 further down.
    EXPECT_DOUBLE_EQ(entryTop(*d, 9), 800);
    EXPECT_TRUE(d->exceedsHeight());
    EXPECT_FALSE(d->dropsUp());
    // Automatic: up, since it would pass the bottom.
    Dynamic(d).set("dropDirection",
                   Dynamic(Classes::find("FlxUIDropDownMenuDropDirection")->createEnum("Automatic", Args())));
    // The direction changed while the list was open, and the panel and entries must move at once,
    // without reopening.
    EXPECT_TRUE(d->dropsUp());
    // Ten rows take 200, so the panel starts at 600 - 200 = 400 and ends exactly at the top of the
    // header.
    EXPECT_DOUBLE_EQ(d->dropPanel->y, 400);
    EXPECT_DOUBLE_EQ(entryTop(*d, 0), 400);
    EXPECT_DOUBLE_EQ(entryTop(*d, 9), 580);
    // Automatic near the top opens down; Up always opens up.
    auto top = make(10, 50, names(3));
    top->set_dropDirection(FlxUIDropDownMenuDropDirection::Automatic);
    EXPECT_DOUBLE_EQ(top->dropPanel->y, 70);
    top->set_dropDirection(FlxUIDropDownMenuDropDirection::Up);
    // Three rows above a header at 50 give 50 - 60 = -10: a fixed direction is kept even when the
    // list leaves the screen.
    EXPECT_DOUBLE_EQ(top->dropPanel->y, -10);
}

TEST_F(DropDownTest, TheWheelAndTheArrowKeysScrollOneEntryPerFrame) {
    auto d = make(10, 20, names(30));
    clickHeader(*d);
    // Takes the pointer off the panel, which spans x 10 to 130, so the wheel is shown to work
    // wherever the pointer is.
    InputInjector::mouseMove(300, 300);
    for (int i = 0; i < 3; ++i) wheel(-5);  // however far, one entry per frame
    EXPECT_EQ(d->currentScroll, 3);
    EXPECT_DOUBLE_EQ(entryTop(*d, 3), d->dropPanel->y);
    // Entries scrolled past are parked far off the screen, so they can neither be seen over the
    // header nor clicked.
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(entryTop(*d, i), -99999);
    EXPECT_DOUBLE_EQ(d->dropPanel->height, 600) << "the panel keeps its height";
    key(FlxKey::UP);
    EXPECT_EQ(d->currentScroll, 2);
    key(FlxKey::DOWN);
    EXPECT_EQ(d->currentScroll, 3);
    // Up wins when both come in one frame.
    InputInjector::mouseWheel(-1);
    InputInjector::keyDown(FlxKey::UP);
    // Wheel and key are injected before a single step so that both arrive in one frame; the row
    // goes from 3 to 2.
    step();
    InputInjector::keyUp(FlxKey::UP);
    EXPECT_EQ(d->currentScroll, 2);
    // Down to the last entry, and no further.
    for (int i = 0; i < 40; ++i) key(FlxKey::DOWN);
    // From row 2, forty presses would reach 42; the limit is the last index, 29, which leaves that
    // entry alone at the top of the panel.
    EXPECT_EQ(d->currentScroll, 29);
    EXPECT_DOUBLE_EQ(entryTop(*d, 29), d->dropPanel->y);
    // Closing brings the first entry back to the top.
    clickHeader(*d);
    EXPECT_EQ(d->currentScroll, 0);
    clickHeader(*d);
    EXPECT_DOUBLE_EQ(entryTop(*d, 0), d->dropPanel->y);
    // No scrolling when told not to.
    d->canScroll = false;
    // The list was reopened just above, so nothing but canScroll can hold the wheel back here.
    wheel(-1);
    EXPECT_EQ(d->currentScroll, 0);
}

TEST_F(DropDownTest, AListOfOneEntryDoesNotScroll) {
    auto d = make(10, 20, names(1));
    clickHeader(*d);
    ASSERT_TRUE(d->dropPanel->visible);
    wheel(-1);
    key(FlxKey::DOWN);
    // The last index is 0, so there is no row to move to, although the list is open.
    EXPECT_EQ(d->currentScroll, 0);
}

TEST_F(DropDownTest, WhileOpenItHoldsTheFocusAndAClickOutsideOnlyCloses) {
    int clicked = 0;
    // Placed well away from the list, so a missing click can only come from the open list holding
    // the focus and not from overlap.
    auto save = ::make<FlxButton>(400, 30, "Save", [&] { ++clicked; });
    screen->add(save);
    auto d = make(10, 20, names(3));
    clickHeader(*d);
    ASSERT_TRUE(d->dropPanel->visible);
    click(410, 35);
    EXPECT_EQ(clicked, 0) << "the click that closes the list does not reach the button";
    EXPECT_FALSE(d->dropPanel->visible);
    EXPECT_TRUE(picks.empty());
    // The same click again: with the list closed and the focus released, it now reaches the
    // button.
    click(410, 35);
    EXPECT_EQ(clicked, 1);
}

TEST_F(DropDownTest, SetDataReusesOrDropsButtonsAndSelectsTheFirstEntry) {
    auto d = make(10, 20, names(5));
    std::vector<FlxUIButton*> before;
    for (auto& b : d->list->items) before.push_back(b.get());
    // These references keep the dropped buttons alive, so their destroyed flag can still be read
    // after the list has let go of them. The plain pointers above serve only to compare identity.
    std::vector<Ref<FlxUIButton>> held(d->list->items.begin(), d->list->items.end());
    d->setData(FlxUIDropDownMenuCustom::makeStrIdLabelArray(names(2, "new "), true));
    ASSERT_EQ(d->list->length(), 2);
    EXPECT_EQ(d->list->at(0).get(), before[0]);
    EXPECT_EQ(d->list->at(1).get(), before[1]);
    for (int i = 2; i < 5; ++i) {
        EXPECT_TRUE(held[static_cast<size_t>(i)]->destroyed);
        EXPECT_FALSE(d->group->contains(held[static_cast<size_t>(i)]));
    }
    EXPECT_EQ(d->get_selectedLabel(), Dynamic("new 0"));
    // The panel shrinks with the data: two rows of 20.
    EXPECT_DOUBLE_EQ(d->dropPanel->height, 40);
    d->setData(FlxUIDropDownMenuCustom::makeStrIdLabelArray(names(5, "again "), true));
    ASSERT_EQ(d->list->length(), 5);
    // The first two buttons outlive both the shorter and the longer list; only the missing ones
    // are created anew.
    EXPECT_EQ(d->list->at(1).get(), before[1]);
    // Buttons added while the list is closed must start hidden, or they would show up without
    // their panel.
    EXPECT_FALSE(d->list->at(4)->visible);
    EXPECT_EQ(d->list->at(4)->getLabel()->text, "again 4");
    EXPECT_EQ(d->list->at(4)->name, "4");
    EXPECT_EQ(d->header->text->text, "again 0");
    EXPECT_TRUE(picks.empty()) << "setting data calls nothing";
    EXPECT_TRUE(screen->events.empty());
}

TEST_F(DropDownTest, SelectingFromCodeByLabelOrId) {
    // "gf" appears twice on purpose: a label may be ambiguous, whereas the ids made from the
    // indices are not.
    auto entries = newArray<std::string>({"bf", "gf", "dad", "gf"});
    auto d = make(10, 20, entries);
    Dynamic dd(d);
    dd.set("selectedLabel", "gf");
    EXPECT_EQ(d->get_selectedId(), Dynamic("1")) << "the first of two equal labels";
    // An unknown label, like the unknown id further down, leaves the selection as it was instead
    // of clearing it.
    dd.set("selectedLabel", "nobody");
    EXPECT_EQ(dd.get("selectedLabel"), Dynamic("gf"));
    dd.set("selectedId", "2");
    EXPECT_EQ(dd.get("selectedLabel"), Dynamic("dad"));
    EXPECT_EQ(d->header->text->text, "dad");
    dd.set("selectedId", "9");
    EXPECT_EQ(dd.get("selectedId"), Dynamic("2"));
    d->changeLabelById("2", "daddy");
    // Past the last index, 3, so the call has to be harmless.
    d->changeLabelByIndex(7, "nothing");
    EXPECT_EQ(d->getBtnByIndex(2)->getLabel()->text, "daddy");
    EXPECT_EQ(d->getBtnById("9"), nullptr);
    EXPECT_TRUE(picks.empty());
    EXPECT_TRUE(screen->events.empty());
    // Ids of plain lists are the names.
    auto plain = FlxUIDropDownMenuCustom::makeStrIdLabelArray(entries);
    EXPECT_EQ(plain->at(2)->name, "dad");
}

TEST_F(DropDownTest, AnEmptyListStaysUsable) {
    auto d = make(10, 20, newArray<std::string>());
    EXPECT_EQ(d->list->length(), 0);
    EXPECT_TRUE(d->get_selectedId().isNull());
    EXPECT_EQ(d->header->text->text, "");
    clickHeader(*d);
    EXPECT_FALSE(d->dropPanel->visible) << "nothing to open";
    EXPECT_EQ(FlxUI::get_focus(), nullptr);
    d->set_selectedLabel(Dynamic("x"));
    EXPECT_TRUE(d->get_selectedLabel().isNull());
    // Data given after the empty state has to bring back opening and picking, with buttons made
    // from nothing as there are none to reuse.
    d->setData(FlxUIDropDownMenuCustom::makeStrIdLabelArray(names(2), true));
    clickHeader(*d);
    EXPECT_TRUE(d->dropPanel->visible);
    click(d->list->at(1)->x + 5, entryTop(*d, 1) + 5);
    EXPECT_EQ(picks, std::vector<std::string>{"1"});
    // Back to empty: no selection left.
    d->setData(newArray<Ref<StrNameLabel>>());
    EXPECT_TRUE(d->get_selectedId().isNull());
    EXPECT_EQ(d->header->text->text, "");
}

TEST_F(DropDownTest, HidingTheWholeListKeepsItOpenOrClosed) {
    auto d = make(10, 20, names(3));
    // Setting visible on a sprite group passes the value on to its members, so showing the group
    // again would reveal a closed panel unless the list reapplies its own state.
    d->set_visible(false);
    d->set_visible(true);
    EXPECT_FALSE(d->dropPanel->visible);
    EXPECT_FALSE(d->list->at(0)->visible);
    d->showList(true);
    d->set_visible(false);
    d->set_visible(true);
    EXPECT_TRUE(d->dropPanel->visible);
    EXPECT_TRUE(d->list->at(0)->visible);
    // Destroying an open list gives the focus back.
    d->destroy();
    EXPECT_EQ(FlxUI::get_focus(), nullptr);
}

TEST_F(DropDownTest, AListInAHiddenTabDoesNotOpen) {
    auto menu = ::make<FlxUITabMenu>(nullptr, std::vector<FlxUITabMenu::Tab>{{"Song", "Song"}, {"Note", "Note"}}, true);
    menu->resize(300, 400);
    auto page = ::make<FlxUI>(Dynamic(), menu.get());
    // The name ties the page to the tab with the id "Note". "Song" is the tab shown first, so the
    // page starts hidden.
    page->name = "Note";
    auto d = ::make<FlxUIDropDownMenuCustom>(10, 10, FlxUIDropDownMenuCustom::makeStrIdLabelArray(names(3), true));
    page->add(d);
    menu->addGroup(page);
    screen->add(menu);
    // Hits the spot where the header would be; a list that ignored the hidden page would open
    // unseen and take the focus.
    clickHeader(*d);
    EXPECT_FALSE(d->dropPanel->visible);
    menu->set_selected_tab(1);
    clickHeader(*d);
    EXPECT_TRUE(d->dropPanel->visible);
}

}  // namespace
