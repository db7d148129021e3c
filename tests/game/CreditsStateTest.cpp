// The credits list driven with injected keys: the built-in rows, mod credits
// in the "modsList.txt" order, titles and blanks the cursor skips, the tint,
// the description box, links (good ones opened once, bad ones refused) and
// the way back.
#include "MenuFixture.h"

#include "Alphabet.h"
#include "AttachedSprite.h"
#include "CreditsState.h"

#include "flixel/group/FlxTypedGroup.h"
#include "flixel/text/FlxText.h"

#include <optional>
#include <set>

namespace {

class CreditsTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        oldOpener = CoolUtil::linkOpener;
        CoolUtil::linkOpener = [this](const std::string& link) { opened.push_back(link); };
    }
    void TearDown() override {
        CoolUtil::linkOpener = oldOpener;
        MenuTest::TearDown();
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const CreditsRow& r : credits->creditsStuff->items) out.push_back(r->length() ? r->at(0) : "<none>");
        return out;
    }
    Ref<Alphabet> row(int i) const { return credits->grpOptions->memberAt(i); }
    // Index of the first row with that name.
    int indexOf(const std::string& name) const {
        auto n = names();
        auto it = std::find(n.begin(), n.end(), name);
        return it == n.end() ? -1 : static_cast<int>(it - n.begin());
    }
    void moveTo(int target) {
        for (int i = 0; i < 200 && credits->curSelected != target; ++i) press(FlxKey::DOWN);
        ASSERT_EQ(credits->curSelected, target);
    }

    Ref<CreditsState> credits;
    std::vector<std::string> opened;
    std::function<void(const std::string&)> oldOpener;
};

TEST_F(CreditsTest, BuiltInRowsAloneStartOnTheFirstPerson) {
    enterScratch();  // no mods at all
    credits = start<CreditsState>();
    ASSERT_TRUE(credits);
    ASSERT_EQ(credits->creditsStuff->length(), 25);
    EXPECT_EQ(credits->curSelected, 1);
    const std::set<int> titles = {0, 3, 8, 11, 20}, blanks = {2, 7, 10, 19};
    int people = 0;
    for (int i = 0; i < 25; ++i) {
        SCOPED_TRACE(i);
        const CreditsRow& r = credits->creditsStuff->at(i);
        bool person = !titles.count(i) && !blanks.count(i);
        EXPECT_EQ(credits->unselectableCheck(i), !person);
        EXPECT_EQ(row(i)->bold, !person);
        if (blanks.count(i)) {
            EXPECT_EQ(r->at(0), "");
        }
        if (titles.count(i)) {
            EXPECT_FALSE(r->at(0).empty());
        }
        if (!person) {
            EXPECT_EQ(row(i)->alignment, Alignment::CENTERED);
            continue;
        }
        ++people;
        ASSERT_EQ(r->length(), 5) << "name, icon, description, link, colour; no folder";
        EXPECT_TRUE(Paths::image("credits/" + r->at(1))) << r->at(1);
        EXPECT_TRUE(CreditsState::linkToOpen(r->at(3)).has_value()) << r->at(3);
        EXPECT_EQ(r->at(4).size(), 6u);
        EXPECT_EQ(CreditsState::parseColor(r->at(4)) >> 24 & 0xFF, 0xFF);
    }
    EXPECT_EQ(people, 16);
    EXPECT_EQ(credits->iconArray->length(), 16);
    for (int i = 12; i <= 18; ++i) EXPECT_FALSE(credits->unselectableCheck(i)) << "seven people in a row";

    // Alphas: the selected row 1, other people 0.6, titles and blanks as made.
    EXPECT_EQ(row(1)->alpha, 1);
    EXPECT_EQ(row(4)->alpha, 0.6);
    EXPECT_EQ(row(0)->alpha, 1);
    // The description of the selected row, slid into place 60 px above the bottom.
    EXPECT_EQ(credits->descText->text, credits->creditsStuff->at(1)->at(2));
    step(30);
    EXPECT_NEAR(credits->descText->y, FlxG::height - credits->descText->get_height() - 60, 1e-6);
    EXPECT_NEAR(credits->descBox->x, credits->descText->x - 10, 1e-6);
    EXPECT_NEAR(credits->descBox->width, std::trunc(credits->descText->get_width() + 20), 1e-6);
    // The selected row glides to the centre less 70 px; the others to 200 - 40 x distance.
    step(60);
    EXPECT_NEAR(row(1)->x, (FlxG::width - row(1)->get_width()) / 2 - 70, 1);
    EXPECT_NEAR(row(4)->x, 200 - 40 * 3, 1);
    EXPECT_NEAR(row(0)->x, FlxG::width / 2.0, 1e-6) << "titles stay where they were made";
}

TEST_F(CreditsTest, ModCreditsComeInTheModsListOrderThenTheRestThenTheRoot) {
    enterScratch();
    for (const char* m : {"alpha", "beta", "gamma", "zeta"})
        std::filesystem::create_directories(std::string("mods/") + m);
    write("mods/alpha/data/credits.txt",
          "Alpha Team\nAl::face::Made alpha\\nand more::https://example.org/al::FF0000\n");
    write("mods/beta/data/credits.txt", "Beta Team");
    write("mods/gamma/data/credits.txt", "Gamma Team");
    write("mods/zeta/data/credits.txt", "Zeta::face::z::https://example.org/z::00FF00::alpha");
    write("mods/data/credits.txt", "Root Team\nRooty::face");
    // zeta is listed first and on; beta is off; "gamma" has no "|" (off);
    // a name that is not a folder under mods/ is skipped.
    write("modsList.txt", "zeta|1\nbeta|0\ngamma\n../outside|1\nnowhere|1\n");
    credits = start<CreditsState>();

    std::vector<std::string> expected = {"Zeta",       "",             // zeta's one line, its blank
                                         "Alpha Team", "Al", "", ""};  // alpha's file ends with a line feed
    expected.insert(expected.end(), {"Root Team", "Rooty", ""});
    std::vector<std::string> got = names();
    ASSERT_GE(got.size(), expected.size() + 25);
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + static_cast<long>(expected.size())), expected);
    EXPECT_EQ(got.size(), expected.size() + 25);
    EXPECT_EQ(indexOf("Beta Team"), -1);
    EXPECT_EQ(indexOf("Gamma Team"), -1);
    EXPECT_EQ(credits->curSelected, 0);
    EXPECT_FALSE(traced("Skipping credits"));  // the list's own check skips them

    // Five fields get the folder appended; a sixth field of its own is the icon folder.
    EXPECT_EQ(
        credits->creditsStuff->at(3)->items,
        (std::vector<std::string>{"Al", "face", "Made alpha\nand more", "https://example.org/al", "FF0000", "alpha"}));
    EXPECT_EQ(credits->creditsStuff->at(0)->length(), 7);
    EXPECT_EQ(credits->creditsStuff->at(0)->at(5), "alpha");
    // Two fields: selectable, with nothing to show or open.
    int rooty = indexOf("Rooty");
    EXPECT_FALSE(credits->unselectableCheck(rooty));
    EXPECT_EQ(credits->iconArray->length(), 3 + 16);

    // The description keeps its line break (two lines, so the box is taller).
    moveTo(3);
    EXPECT_EQ(credits->descText->text, "Made alpha\nand more");
    moveTo(rooty);
    EXPECT_EQ(credits->descText->text, "");
    press(FlxKey::ENTER);
    EXPECT_TRUE(opened.empty());

    // modsAdded records every folder read or skipped.
    for (const char* m : {"zeta", "beta", "gamma", "alpha", ""}) EXPECT_TRUE(credits->modsAdded->contains(m)) << m;
    EXPECT_FALSE(credits->modsAdded->contains("../outside"));
}

TEST_F(CreditsTest, ASingleLineModsListOrdersAndDisablesNothing) {
    enterScratch();
    for (const char* m : {"one", "two"}) {
        std::filesystem::create_directories(std::string("mods/") + m);
        write(std::string("mods/") + m + "/data/credits.txt", std::string(m) + " crew");
    }
    write("modsList.txt", "two|0\n");
    credits = start<CreditsState>();
    EXPECT_EQ(indexOf("one crew"), 0);
    EXPECT_EQ(indexOf("two crew"), 2);
}

TEST_F(CreditsTest, CursorSkipsTitlesAndBlanksAndWrapsToTheEnds) {
    enterScratch();
    credits = start<CreditsState>();
    step(10);  // the sound of the first selection has ended
    int before = soundsPlaying();
    InputInjector::keyDown(FlxKey::UP);  // from row 1: past the title at 0, to the last row
    step();
    EXPECT_EQ(soundsPlaying() - before, 1);
    InputInjector::keyUp(FlxKey::UP);
    step();
    EXPECT_EQ(credits->curSelected, 24);
    press(FlxKey::DOWN);  // past the end: row 0 is a title, so row 1
    EXPECT_EQ(credits->curSelected, 1);
    press(FlxKey::DOWN);  // 2 is blank, 3 a title
    EXPECT_EQ(credits->curSelected, 4);
    // Shift: three rows at a time, 7 and 10 are blanks, so 13.
    InputInjector::keyDown(FlxKey::SHIFT);
    press(FlxKey::DOWN);
    InputInjector::keyUp(FlxKey::SHIFT);
    step();
    EXPECT_EQ(credits->curSelected, 13);
    for (int k = 0; k < 25; ++k) {
        EXPECT_EQ(row(k)->targetY, k - 13) << k;
        if (!credits->unselectableCheck(k)) {
            EXPECT_EQ(row(k)->alpha, k == 13 ? 1 : 0.6) << k;
        }
    }

    // Held down: repeats at 0.5 s, then every tenth of a second.
    hold(FlxKey::DOWN);
    step();
    EXPECT_EQ(credits->curSelected, 14);
    step(28);  // 0.48 s
    EXPECT_EQ(credits->curSelected, 14);
    step(14);  // 0.72 s: at 0.5, 0.6 and 0.7
    EXPECT_EQ(credits->curSelected, 17);
    release(FlxKey::DOWN);
    step();

    // A step so long that the search cycles over titles and blanks only ends
    // on the nearest selectable row.
    credits->changeSelection(100);
    EXPECT_EQ(credits->curSelected, 1);
    Dynamic(credits).get("changeSelection").call(Args{Dynamic(-100)});
    EXPECT_FALSE(credits->unselectableCheck(credits->curSelected));
}

TEST_F(CreditsTest, BackgroundTakesTheRowColour) {
    struct Case {
        const char* text;
        uint32_t argb;
    };
    for (const Case& c : {Case{"FF0000", 0xFFFF0000u}, Case{"0x00FF00", 0x0000FF00u}, Case{"0xFF00FF00", 0xFF00FF00u},
                          Case{"12", 0x0000FF12u}, Case{"zz", 0x000000FFu}, Case{"0x", 0u}, Case{"0xqq", 0u},
                          Case{"00FF00\r", 0xFF00FF00u}})
        EXPECT_EQ(static_cast<uint32_t>(CreditsState::parseColor(c.text)), c.argb) << c.text;

    enterScratch();
    std::filesystem::create_directories("mods/tint");
    write("mods/tint/data/credits.txt",
          "Red::face::r::https://example.org::FF0000\nClear::face::c::https://example.org::0x00FF00");
    credits = start<CreditsState>();
    EXPECT_EQ(credits->bg->color.value & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(credits->intendedColor, static_cast<int>(0xFFFF0000u));
    press(FlxKey::DOWN);
    step(70);  // the fade takes a second
    EXPECT_EQ(credits->bg->color.value & 0xFFFFFFu, 0x00FF00u);
    EXPECT_NEAR(credits->bg->alpha, 0, 1e-9) << "a colour written with 0x brings its own alpha";
    EXPECT_FALSE(credits->colorTween);
    // A row without a colour: white.
    moveTo(indexOf("Red"));
    credits->creditsStuff->at(0)->items.resize(3);
    EXPECT_EQ(credits->getCurrentBGColor(), static_cast<int>(0xFFFFFFFFu));
}

TEST_F(CreditsTest, LinksOpenOnlyAsCheckedWebAddresses) {
    struct Case {
        std::string link;
        std::optional<std::string> opens;
    };
    const Case cases[] = {
        {"https://example.org/a", "https://example.org/a"},
        {"http://example.org:8080/p?q=1#x", "http://example.org:8080/p?q=1#x"},
        {"HTTPS://Example.org", "https://Example.org"},
        {"example.org/page", "http://example.org/page"},
        {"http://[::1]:80/", "http://[::1]:80/"},
        {"", std::nullopt},
        {"abcd", std::nullopt},  // four characters or fewer open nothing
        {"javascript:alert(1)", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"ftp://host/x", std::nullopt},
        {"https://", std::nullopt},
        {"https:///path", std::nullopt},
        {"https://exa mple.org", std::nullopt},
        {"https://example.org/\"; rm -rf ~", std::nullopt},
        {"https://example.org/'x'", std::nullopt},
        {"https://example.org/\x01", std::nullopt},
        {"https://example.org/\r", std::nullopt},
        {"https://user@example.org", std::nullopt},
        {"https://example.org:port", std::nullopt},
        {"https://-bad.org", std::nullopt},
        {"https://example.org/" + std::string(2100, 'a'), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(CreditsState::linkToOpen(c.link), c.opens) << c.link;

    enterScratch();
    std::filesystem::create_directories("mods/links");
    write("mods/links/data/credits.txt",
          "Good::face::g::https://example.org/good::FFFFFF\n"
          "Bad::face::b::javascript:alert(1)::FFFFFF\n"
          "Empty::face::e::::FFFFFF\n"
          "NoLink::face::n");
    credits = start<CreditsState>();
    press(FlxKey::ENTER);  // Good
    press(FlxKey::DOWN);
    press(FlxKey::ENTER);  // Bad
    press(FlxKey::DOWN);
    press(FlxKey::ENTER);  // Empty
    press(FlxKey::DOWN);
    press(FlxKey::ENTER);  // NoLink
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/good"});
    EXPECT_TRUE(traced("Not opening the link \"javascript:alert(1)\""));
    EXPECT_TRUE(now<CreditsState>());
}

TEST_F(CreditsTest, RefusedIconAndFolderNamesBehaveAsMissing) {
    enterScratch();
    std::filesystem::create_directories("mods/safe/images/credits");
    std::filesystem::copy_file(projectRoot / "assets/images/credits/face.png", "mods/safe/images/credits/own.png");
    write("mods/safe/data/credits.txt",
          "Own::own::o::https://example.org::FFFFFF\n"  // its own mod's icon
          "Sneaky::../../../etc/x::s::https://example.org::FFFFFF\n"
          "Folder::own::f::https://example.org::FFFFFF::../safe\n"
          "Other::own::f::https://example.org::FFFFFF::nosuchmod");
    credits = start<CreditsState>();
    ASSERT_EQ(credits->iconArray->length(), 4 + 16);
    EXPECT_TRUE(credits->iconArray->at(0)->graphic) << "found in its own mod folder";
    EXPECT_FALSE(credits->iconArray->at(1)->graphic);
    EXPECT_TRUE(traced("Refusing"));
    EXPECT_FALSE(credits->iconArray->at(2)->graphic) << "a refused folder field is not used";
    EXPECT_FALSE(credits->iconArray->at(3)->graphic);
    EXPECT_TRUE(traced("Ignoring the icon folder \"nosuchmod\""));
    EXPECT_EQ(Paths::currentModDirectory, "");
    // By name, a folder outside "mods/" reads nothing.
    int rows = credits->creditsStuff->length();
    Dynamic(credits).get("pushModCreditsToList").call(Args{Dynamic("../safe")});
    EXPECT_EQ(credits->creditsStuff->length(), rows);
}

TEST_F(CreditsTest, BackLeavesOnceAndIgnoresLaterKeys) {
    enterScratch();
    FlxG::sound->playMusic(Dynamic(Paths::music("freakyMenu")), 0);
    credits = start<CreditsState>();
    step(60);
    EXPECT_NEAR(FlxG::sound->music->volume, 0.5, 0.02);
    step(60);
    EXPECT_NEAR(FlxG::sound->music->volume, 0.7, 0.02);
    EXPECT_LT(FlxG::sound->music->volume, 0.71);

    press(FlxKey::ESCAPE);
    EXPECT_TRUE(credits->quitting);
    int selected = credits->curSelected;
    press(FlxKey::DOWN);
    press(FlxKey::ENTER);
    EXPECT_EQ(credits->curSelected, selected);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(stepUntil<MainMenuState>(120));
}

}  // namespace
