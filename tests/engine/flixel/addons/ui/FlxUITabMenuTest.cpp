/*
 * Checks a tab menu whose pages share one area: layout of the tabs, which page is shown and takes
 * input, and what the screen is told. The fixture builds three tabs but pages for Song and Section
 * alone, leaving Note for tests that need a tab without a page or add their own. Clicks go through
 * the fixture's input and step the game, while selections from code act at once. The last test
 * builds a menu by name from a list of records.
 */
#include "UIFixture.h"

#include "core/Anon.h"
#include "flixel/addons/ui/FlxUIButton.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUITabMenu.h"

namespace {

class TabMenuTest : public UITest {
protected:
    Ref<FlxUITabMenu> menu;
    Ref<FlxUI> song, section;
    Ref<FlxUICheckBox> songBox, sectionBox;
    Ref<FlxUIInputText> songField;

    void SetUp() override {
        UITest::SetUp();
        menu = make<FlxUITabMenu>(
            nullptr, std::vector<FlxUITabMenu::Tab>{{"Song", "Song"}, {"Section", "Section"}, {"Note", "Note"}}, true);
        menu->resize(300, 400);
        menu->set_x(100);
        menu->set_y(50);
        song = make<FlxUI>(Dynamic(), menu.get());
        // The name ties a page to the tab of the same name, so it is set before addGroup()
        // receives the page.
        song->name = "Song";
        songBox = make<FlxUICheckBox>(10, 10, Dynamic(), Dynamic(), "Has voice track", 100);
        songField = make<FlxUIInputText>(10, 40, 70, "abc", 8);
        song->add(songBox);
        song->add(songField);
        section = make<FlxUI>(Dynamic(), menu.get());
        section->name = "Section";
        // Placed at the same 10, 10 as the Song page's box, so one click position shows which page
        // is taking input.
        sectionBox = make<FlxUICheckBox>(10, 10, Dynamic(), Dynamic(), "Must hit section", 100);
        section->add(sectionBox);
        menu->addGroup(song);
        menu->addGroup(section);
        screen->add(menu);
        step();
    }
};

TEST_F(TabMenuTest, TabsStretchAcrossTheMenuInTheGivenOrder) {
    ASSERT_EQ(menu->_tabs.size(), 3u);
    // Adds up the tab widths from the menu's left edge: each tab must start where the previous one
    // ends, and the sum must reach 100 + 300 = 400 whatever the single widths are.
    double x = 100;
    for (const char* n : {"Song", "Section", "Note"}) {
        auto t = menu->getTab(n);
        ASSERT_TRUE(t);
        EXPECT_DOUBLE_EQ(t->x, x) << n;
        EXPECT_DOUBLE_EQ(t->y, 50) << n;
        x += t->width;
    }
    EXPECT_DOUBLE_EQ(x, 400);
    EXPECT_DOUBLE_EQ(menu->get_width(), 300);
    EXPECT_DOUBLE_EQ(menu->get_height(), 400);
    // Pages start at the box's top-left, below the tabs.
    EXPECT_DOUBLE_EQ(songBox->x, 110);
    // The box's own 10, 10 is counted from the page's corner: 100 + 10 across, and the menu's 50
    // plus the tab height plus 10 down.
    EXPECT_DOUBLE_EQ(songBox->y, 50 + FlxUITabMenu::TAB_HEIGHT + 10);
    // The height stays the menu's even with a page reaching further down.
    auto tall = make<FlxUI>(Dynamic(), menu.get());
    tall->name = "Note";
    // A sprite 900 down lies far below the menu's 400, so a height measured from the contents
    // would show up here.
    tall->add(make<FlxSprite>(0, 900));
    menu->addGroup(tall);
    EXPECT_DOUBLE_EQ(menu->get_height(), 400);
}

TEST_F(TabMenuTest, OnlyTheSelectedPageIsShownAndTakesInput) {
    EXPECT_EQ(menu->selected_tab, 0);
    EXPECT_EQ(menu->get_selected_tab_id(), "Song");
    EXPECT_TRUE(song->visible && song->active);
    EXPECT_FALSE(section->visible || section->active);

    // The Section page's box lies under the Song page's box: only Song's toggles.
    click(songBox->x + 3, songBox->y + 3);
    EXPECT_TRUE(songBox->checked);
    EXPECT_FALSE(sectionBox->checked);

    // Selecting from code shows the page and sends nothing.
    screen->events.clear();
    menu->set_selected_tab(1);
    EXPECT_FALSE(song->visible || song->active);
    EXPECT_TRUE(section->visible && section->active);
    step();
    EXPECT_TRUE(screen->events.empty());
    menu->set_selected_tab_id("Song");
    EXPECT_EQ(menu->selected_tab, 0);
    // The valid indexes are 0 to 2; one outside them leaves the selection as it was.
    menu->set_selected_tab(7);  // no such tab
    EXPECT_EQ(menu->selected_tab, 0);

    // Hiding and showing the whole menu keeps the other pages hidden.
    menu->set_visible(false);
    menu->set_visible(true);
    EXPECT_TRUE(song->visible);
    EXPECT_FALSE(section->visible);
}

TEST_F(TabMenuTest, ClickingATabSelectsItAndTellsTheScreen) {
    auto tab = menu->getTab("Section");
    click(tab->x + 5, tab->y + 5);
    EXPECT_EQ(menu->selected_tab, 1);
    // An ASSERT, since the next lines read events[0] and need it to exist.
    ASSERT_EQ(eventNames(), std::vector<std::string>{"click_tab_menu"});
    EXPECT_EQ(screen->events[0].sender.as<FlxUITabMenu>(), menu.get());
    EXPECT_EQ(screen->events[0].data, Dynamic("Section"));
    // Now the Section box takes the click at the same place.
    click(sectionBox->x + 3, sectionBox->y + 3);
    EXPECT_TRUE(sectionBox->checked);
    EXPECT_FALSE(songBox->checked);
}

TEST_F(TabMenuTest, AFieldOnAPageThatGoesAwayLosesTheFocus) {
    click(songField->x + 5, songField->y + 4);
    ASSERT_TRUE(songField->hasFocus);
    // Index 2 is Note, which has no page here: Song still goes away, and its field must give up
    // the focus shared by all fields.
    menu->set_selected_tab(2);
    EXPECT_FALSE(songField->hasFocus);
    EXPECT_EQ(FlxUIInputText::focused(), nullptr);
}

TEST_F(TabMenuTest, MadeByNameFromAListOfRecords) {
    auto tabs = newDynArray({Dynamic(make<Anon>(std::initializer_list<std::pair<std::string, Dynamic>>{
                                 {"name", "Week"}, {"label", "Week"}})),
                             Dynamic(make<Anon>(std::initializer_list<std::pair<std::string, Dynamic>>{
                                 {"name", "Other"}, {"label", "Other"}}))});
    // The arguments follow the C++ constructor: a null first one, the tab records, then the flag
    // that ends up in stretchTabs.
    Dynamic m = Classes::find("flixel.addons.ui.FlxUITabMenu")->create({Dynamic(), Dynamic(tabs), Dynamic(true)});
    auto* tm = m.as<FlxUITabMenu>();
    ASSERT_NE(tm, nullptr);
    EXPECT_EQ(tm->tabCount(), 2);
    EXPECT_TRUE(tm->stretchTabs);
    m.get("resize")({Dynamic(250), Dynamic(375)});
    // resize was given an integer, but the height reads back as a floating-point value.
    EXPECT_EQ(m.get("height"), Dynamic(375.0));
    m.set("selected_tab", 1);
    EXPECT_EQ(m.get("selected_tab_id"), Dynamic("Other"));
}

}  // namespace
