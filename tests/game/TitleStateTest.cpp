// The title screen on the menu music's beat: the intro lines of its beat
// table, the cut to the title, the prompt's pulse, the confirm path (main
// menu or update notice), later openings, layouts without a beat, the jingle
// path, the sound keys it hands the engine; and the update notice.
#include "MenuFixture.h"

#include "Alphabet.h"
#include "ColorSwap.h"
#include "Discord.h"
#include "FlashingState.h"
#include "OutdatedState.h"
#include "TitleState.h"

#include "flixel/FlxCamera.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxFrame.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/text/FlxText.h"
#include "flixel/util/FlxSave.h"

#include <map>

namespace {

// TitleState and OutdatedState keep their progress in static fields that outlive one screen, so
// this fixture puts them back to known values both before and after a test. It also swaps
// CoolUtil::linkOpener for a recorder, so links land in `opened`.
class TitleTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        resetTitle();
        FlashingState::leftState = true;  // no first-run warning unless a test asks
        oldOpener = CoolUtil::linkOpener;
        // The lambda holds `this`, so TearDown() must put the old opener back before the fixture
        // is destroyed.
        CoolUtil::linkOpener = [this](const std::string& link) { opened.push_back(link); };
    }
    void TearDown() override {
        CoolUtil::linkOpener = oldOpener;
        MenuTest::TearDown();
        resetTitle();
        FlashingState::leftState = false;
        DiscordClient::shutdown();
        DiscordClient::isInitialized = false;
    }
    // Also called in the middle of tests that open the title repeatedly: with `initialized` false
    // again, the next opening has its pause and intro. Values a test needs, such as playJingle,
    // must be set after this call.
    static void resetTitle() {
        TitleState::initialized = false;
        TitleState::closedState = false;
        TitleState::playJingle = false;
        TitleState::updateVersion = "";
        TitleState::muteKeys = newArray<int>({48});
        TitleState::volumeDownKeys = newArray<int>({109, 189});
        TitleState::volumeUpKeys = newArray<int>({107, 187});
        OutdatedState::leftState = false;
        OutdatedState::releasesUrl = "";
    }
    // The lines now shown, with their heights on screen.
    std::vector<std::pair<std::string, double>> lines() const {
        std::vector<std::pair<std::string, double>> out;
        // The group may not exist before the scene is built; that reads as no lines.
        if (!title->textGroup) return out;
        title->textGroup->forEach([&](const Ref<FlxBasic>& b) {
            auto a = refCast<Alphabet>(b);
            out.emplace_back(a->text, a->y);
        });
        return out;
    }
    // Looks only at the state's own member list, so it tells whether an object was removed, not
    // whether it is visible. Null counts as not shown.
    bool shows(const Ref<FlxBasic>& b) const { return b && title->members->contains(b); }
    // Opens the title and waits past the first opening's pause.
    void openPastThePause() {
        title = start<TitleState>();
        ASSERT_TRUE(title);
        // 62 steps of 1/60 s make about 1.03 s, just over the pause. The screen is left in `title`
        // because ASSERT_TRUE needs a function that returns void.
        step(62);
        ASSERT_TRUE(title->logoBl) << "the scene is built after 1 s";
    }
    // Both arguments are raw JSON text. The background must bring its own quotes (or be null), and
    // bpmPart is a whole member such as "bpm": 0, or empty to leave the key out.
    void writeLayout(const std::string& bpmPart, const std::string& background = "\"\"") {
        write("mods/images/gfDanceTitle.json",
              "{\"titlex\": -150, \"titley\": -100, \"startx\": 100, \"starty\": 576,"
              " \"gfx\": 512, \"gfy\": 40, \"backgroundSprite\": " +
                  background + (bpmPart.empty() ? "" : ", " + bpmPart) + "}");
    }

    Ref<TitleState> title;
    std::vector<std::string> opened;
    std::function<void(const std::string&)> oldOpener;
};

using Lines = std::vector<std::pair<std::string, double>>;

TEST_F(TitleTest, IntroLinesFollowTheBeatTable) {
    title = start<TitleState>();
    EXPECT_FALSE(title->logoBl) << "a 1 s pause on the first opening";
    step(50);
    EXPECT_FALSE(title->logoBl);
    step(12);
    ASSERT_TRUE(title->logoBl);
    EXPECT_TRUE(TitleState::initialized);
    ASSERT_TRUE(FlxG::sound->music);
    // Replaced once the scene exists and before beat 10 shows it, so the two lines have known
    // text.
    title->curWacky = newArray<std::string>({"first part", "second part"});

    std::map<int, Lines> seen;
    std::map<int, bool> portal;
    int last = 0;
    // Takes one snapshot whenever the beat count changes. At 102 beats a minute, the built-in
    // layout's tempo, 17 beats last 10 s, so the 14 s limit leaves room and still ends the loop if
    // the beat stalls.
    for (int i = 0; i < 60 * 14 && !title->skippedIntro; ++i) {
        step();
        if (title->sickBeats != last) {
            last = title->sickBeats;
            seen[last] = lines();
            portal[last] = title->ngSpr->visible;
            if (last == 1) {
                EXPECT_LT(FlxG::sound->music->volume, 0.02) << "the music restarts, fading in";
            }
        }
    }
    ASSERT_TRUE(title->skippedIntro);
    EXPECT_EQ(title->sickBeats, 17);
    // Must come before the lookups below: seen[beat] would insert an empty list for a beat that
    // was never recorded, and that would pass as a cleared screen.
    for (int beat = 1; beat <= 16; ++beat) EXPECT_TRUE(seen.count(beat)) << "beat " << beat << " was counted";

    EXPECT_EQ(seen[1], Lines{});
    EXPECT_EQ(seen[2], (Lines{{"Kinet Engine by", 215}}));
    EXPECT_EQ(seen[3], seen[2]);
    // Lines stack 60 pixels apart below the first one: 215, 275, 335, 395. The first height
    // differs by block (215, 160 or 200).
    EXPECT_EQ(seen[4],
              (Lines{{"Kinet Engine by", 215}, {"Marble Fox", 275}, {"Quill Harrow", 335}, {"Dot Pemberly", 395}}));
    EXPECT_EQ(seen[5], Lines{});
    EXPECT_EQ(seen[6], (Lines{{"Not associated", 160}, {"with", 220}}));
    EXPECT_EQ(seen[8], (Lines{{"Not associated", 160}, {"with", 220}, {"Pixel Porch", 280}}));
    // The sprite shows on beat 8 alone, together with the third line of its block.
    EXPECT_FALSE(portal[7]);
    EXPECT_TRUE(portal[8]);
    EXPECT_FALSE(portal[9]);
    EXPECT_EQ(seen[9], Lines{});
    EXPECT_EQ(seen[10], (Lines{{"first part", 200}}));
    EXPECT_EQ(seen[12], (Lines{{"first part", 200}, {"second part", 260}}));
    EXPECT_EQ(seen[13], Lines{});
    EXPECT_EQ(seen[14], (Lines{{"Solvik", 200}}));
    EXPECT_EQ(seen[16], (Lines{{"Solvik", 200}, {"Night", 260}, {"Jivvin", 320}}));
    // Centred across the screen.
    auto first = refCast<Alphabet>(title->textGroup->members->at(0));
    EXPECT_NEAR(first->x, (FlxG::width - first->get_width()) / 2, 1e-6);

    // Beat 17 cut the intro away with a 4 s white flash.
    EXPECT_FALSE(shows(title->credGroup));
    EXPECT_FALSE(shows(title->ngSpr));
    EXPECT_TRUE(FlxG::camera->flashActive());
    // 180 steps are 3 s, inside the 4 s flash; 70 more make about 4.17 s, just past it.
    step(60 * 3);
    EXPECT_TRUE(FlxG::camera->flashActive());
    step(70);
    EXPECT_FALSE(FlxG::camera->flashActive());
    // The count goes on; the logo bumps and the figure dances.
    step(60);
    EXPECT_GT(title->sickBeats, 17);
    EXPECT_EQ(title->logoBl->animation->curAnim->name, "bump");
    EXPECT_TRUE(title->gfDance->animation->curAnim);
}

TEST_F(TitleTest, EnterCutsTheIntroThenConfirmsIntoTheMainMenu) {
    title = start<TitleState>();
    press(FlxKey::ENTER);  // during the pause: nothing
    step(62);
    ASSERT_TRUE(title->logoBl);
    EXPECT_FALSE(title->skippedIntro);
    EXPECT_TRUE(shows(title->credGroup));

    // A baseline for the two presses that follow: cutting the intro must not add a sound, while
    // confirming must.
    int sounds = soundsPlaying();
    press(FlxKey::ENTER);  // cuts the intro only
    EXPECT_TRUE(title->skippedIntro);
    EXPECT_FALSE(title->transitioning);
    EXPECT_FALSE(shows(title->credGroup));
    EXPECT_EQ(soundsPlaying(), sounds);

    press(FlxKey::ENTER);  // confirms
    EXPECT_TRUE(title->transitioning);
    EXPECT_EQ(title->titleText->animation->curAnim->name, "press");
    EXPECT_EQ(title->titleText->color.value, 0xFFFFFFFFu);
    EXPECT_EQ(title->titleText->alpha, 1);
    EXPECT_GT(soundsPlaying(), sounds);
    press(FlxKey::ENTER);  // ignored while transitioning
    // Confirming does not leave at once; closedState turns true only by the time the main menu has
    // opened.
    EXPECT_FALSE(TitleState::closedState);
    skipWipes();
    EXPECT_TRUE(stepUntil<MainMenuState>(70));
    EXPECT_TRUE(TitleState::closedState);

    // A later opening: no pause, no intro, the beat goes on without lines.
    skipWipes();
    // Here resetTitle() is deliberately not called: `initialized` and `closedState` carry over
    // from the first opening, which is what makes this a later one.
    title = start<TitleState>();
    ASSERT_TRUE(title->logoBl);
    EXPECT_TRUE(title->skippedIntro);
    EXPECT_FALSE(shows(title->credGroup));
    EXPECT_TRUE(FlxG::camera->flashActive());
    // Four seconds are enough for several beats, yet sickBeats stays at 0, so no intro line can be
    // added.
    step(240);
    EXPECT_EQ(title->sickBeats, 0);
    EXPECT_TRUE(lines().empty());

    // With the update flag set, confirming opens the update notice.
    title->mustUpdate = true;
    press(FlxKey::SPACE);  // ACCEPT
    skipWipes();
    EXPECT_TRUE(stepUntil<OutdatedState>(70));
}

TEST_F(TitleTest, PromptPulsesBetweenItsTwoColours) {
    TitleState::initialized = true;  // straight to the title
    title = start<TitleState>();
    ASSERT_TRUE(title->newTitle);
    struct Case {
        double timer;
        uint32_t color;
        double alpha;
    };
    const double dt = 1.0 / 64;  // exact in binary, so the timer lands on the value
    // The pulse runs from one colour to the other in 1 s and back in the next. Halfway, green is
    // (0xFF + 0x33) / 2 = 0x99 and alpha is (1 + 0.64) / 2 = 0.82; 1.5 mirrors 0.5, and 2.0
    // matches 0.
    for (const Case& c : {Case{0.5, 0xFF3399E5u, 0.82}, Case{1.0, 0xFF3333CCu, 0.64}, Case{1.5, 0xFF3399E5u, 0.82},
                          Case{0, 0xFF33FFFFu, 1}, Case{2.0, 0xFF33FFFFu, 1}}) {
        SCOPED_TRACE(c.timer);
        // Starts one step early, because the update adds dt before the colour is worked out: 0.5 -
        // 1/64 + 1/64 is exactly 0.5.
        title->titleTimer = c.timer - dt;
        step(1, dt);
        EXPECT_EQ(title->titleText->color.value, c.color);
        EXPECT_NEAR(title->titleText->alpha, c.alpha, 1e-9);
    }
    // Holding right turns the shared hue by 0.1 a second.
    hold(FlxKey::RIGHT);
    step(60);
    release(FlxKey::RIGHT);
    step();
    // One step turns the hue by about 0.0017, so the tolerance allows for roughly three steps
    // around the press and release.
    EXPECT_NEAR(title->swagShader->hue, 0.1, 0.005);
    // The logo and the figure must share one shader object, so that a single hue change turns
    // both.
    EXPECT_EQ(title->logoBl->shader, title->gfDance->shader);
    EXPECT_EQ(title->logoBl->shader, Ref<openfl::Shader>(title->swagShader->shader));
}

TEST_F(TitleTest, FlashingOffAndAnOldPromptAtlas) {
    FlxG::save->bind("jivvin", "marblefox77");
    ClientPrefs::flashing = false;
    ClientPrefs::saveSettings();  // the title reloads the settings
    TitleState::initialized = true;
    title = start<TitleState>();
    // 250 steps outlast the 4 s opening flash, so the flash seen after ENTER can only be the
    // confirm's.
    step(250);  // the opening's flash is over
    ASSERT_FALSE(FlxG::camera->flashActive());
    // The trailing underscore keeps the fixture's press() callable in this scope.
    Ref<FlxAnimation> press_ = title->titleText->animation->getByName("press");
    ASSERT_TRUE(press_);
    // Follows the animation's first frame index into the atlas to reach the frame name. With
    // flashing off, "press" must use the ENTER FREEZE frames.
    const std::string frameName = title->titleText->frames->frames->at(press_->frames->at(0))->name;
    EXPECT_EQ(frameName.rfind("ENTER FREEZE", 0), 0u) << frameName;
    press(FlxKey::ENTER);
    ASSERT_TRUE(FlxG::camera->flashActive());
    FlxColor overlay = FlxG::camera->flashOverlay();
    EXPECT_EQ(overlay.value & 0xFFFFFFu, 0xFFFFFFu);
    // 0x4C of 0xFF is about 30 percent opacity. The check is an upper bound because the flash may
    // already have begun to fade.
    EXPECT_LE(overlay.alpha(), 0x4C);

    // A prompt atlas without the newer frames: no pulse.
    enterScratch();
    std::filesystem::create_directories("mods/images");
    // The image is copied unchanged, so the frame names in the XML below are what makes the
    // difference.
    std::filesystem::copy_file(projectRoot / "assets/images/titleEnter.png", "mods/images/titleEnter.png");
    write("mods/images/titleEnter.xml",
          "<TextureAtlas imagePath=\"titleEnter.png\">"
          "<SubTexture name=\"Press Enter to Begin0000\" x=\"0\" y=\"0\" width=\"100\" height=\"50\"/>"
          "<SubTexture name=\"ENTER PRESSED0000\" x=\"0\" y=\"50\" width=\"100\" height=\"50\"/></TextureAtlas>");
    skipWipes();
    title = start<TitleState>();
    EXPECT_FALSE(title->newTitle);
    EXPECT_TRUE(title->titleText->animation->getByName("idle"));
    double alpha = title->titleText->alpha;
    step(40);
    EXPECT_EQ(title->titleText->alpha, alpha);
}

TEST_F(TitleTest, LayoutsWithoutABeatAndBadFiles) {
    enterScratch();
    struct Case {
        std::string bpm;
        std::string background;
    };
    // A missing, non-numeric, zero or negative bpm must each give no beat. The backgrounds "none",
    // the empty string and null all lead to a black sprite as wide as the screen, while
    // "menuDesat" loads that image.
    for (const Case& c : {Case{"", "\"none\""}, Case{"\"bpm\": \"fast\"", "\"\""}, Case{"\"bpm\": 0", "null"},
                          Case{"\"bpm\": -5", "\"menuDesat\""}}) {
        SCOPED_TRACE(c.bpm + " " + c.background);
        writeLayout(c.bpm, c.background);
        // Without this the second round would count as a later opening and skip the pause and the
        // intro.
        resetTitle();
        skipWipes();
        openPastThePause();
        EXPECT_EQ(title->titleJSON->titlex, -150);
        step(60 * 4);
        EXPECT_EQ(title->sickBeats, 0) << "no beat";
        EXPECT_TRUE(lines().empty());
        // The background is the first member, which puts it behind the rest.
        auto bg = refCast<FlxSprite>(title->members->at(0));
        ASSERT_TRUE(bg);
        if (c.background == "\"menuDesat\"") {
            EXPECT_EQ(bg->graphic, Paths::image("menuDesat"));
        } else {
            EXPECT_EQ(bg->width, FlxG::width);
            EXPECT_EQ(bg->get_pixels()->getPixel32(0, 0), 0xFF000000u);
        }
        press(FlxKey::ENTER);  // ENTER still cuts the intro
        EXPECT_TRUE(title->skippedIntro);
    }

    // Not JSON, or not an object: the built-in layout, on its beat.
    for (const char* text : {"{not json", "[1, 2]"}) {
        SCOPED_TRACE(text);
        write("mods/images/gfDanceTitle.json", text);
        resetTitle();
        skipWipes();
        // Drops messages of earlier rounds, so the trace found below belongs to this file text.
        traces.clear();
        openPastThePause();
        EXPECT_TRUE(traced("using the built-in layout"));
        EXPECT_EQ(title->titleJSON->bpm, 102);
        // The layouts written above put gfx at 512, so 700 shows that the built-in values are in
        // use.
        EXPECT_EQ(title->gfDance->x, 700);
        step(120);
        EXPECT_GT(title->sickBeats, 0);
    }

    // A broken logo atlas: the logo has no frames and the beat goes on.
    std::filesystem::remove("mods/images/gfDanceTitle.json");
    std::filesystem::copy_file(projectRoot / "assets/images/logoBumpin.png", "mods/images/logoBumpin.png");
    write("mods/images/logoBumpin.xml", "<TextureAtlas><SubTexture name=");
    resetTitle();
    skipWipes();
    openPastThePause();
    step(60 * 3);
    // Three seconds at 102 beats a minute are about five beats, well over the two asked for.
    EXPECT_GT(title->sickBeats, 2);
    EXPECT_FALSE(title->logoBl->animation->getByName("bump"));
}

TEST_F(TitleTest, JinglePathMatchesTheStoredKeyword) {
    FlxG::save->bind("jivvin", "marblefox77");
    ClientPrefs::saveSettings();
    struct Case {
        const char* word;
        bool matches;
        bool timed;
    };
    // The three rows are a word that ends the intro at once, one that ends it when a timer fires,
    // and one that matches nothing.
    for (const Case& c : {Case{"grumb", true, false}, Case{"Kinet", true, true}, Case{"nope", false, false}}) {
        SCOPED_TRACE(c.word);
        resetTitle();
        TitleState::playJingle = true;
        FlxG::save->data.set("kinetDevsEasterEgg", Dynamic(c.word));
        // Setting the value changes memory only; without the flush, the title's new bind could
        // read the previous round's word.
        FlxG::save->flush();  // the title binds the save again
        skipWipes();
        openPastThePause();
        press(FlxKey::ENTER);
        EXPECT_TRUE(title->skippedIntro);
        EXPECT_FALSE(TitleState::playJingle);
        EXPECT_EQ(title->transitioning, c.matches);
        // The flash is required right away only for the rows without a timer; the timed row has
        // its flash checked after the wait.
        EXPECT_TRUE(FlxG::camera->flashActive() || c.timed);
        EXPECT_EQ(shows(title->credGroup), c.timed) << "the timed row keeps the intro up until its timer";
        // An unknown word just cuts the intro and restarts the music. There is no jingle to wait
        // for, so the rest of the loop does not apply.
        if (!c.matches) {
            EXPECT_LT(FlxG::sound->music->volume, 0.02) << "the music starts again, fading in";
            continue;
        }
        press(FlxKey::ENTER);  // ignored while the jingle runs
        EXPECT_FALSE(TitleState::closedState);
        // Waits up to 5 s for the jingle to finish; the check after it turns a timeout into a
        // failure.
        for (int i = 0; i < 60 * 5 && title->transitioning; ++i) step();
        EXPECT_FALSE(title->transitioning);
        EXPECT_FALSE(shows(title->credGroup));
        if (c.timed) {
            EXPECT_TRUE(FlxG::camera->flashActive()) << "a 0.6 s flash when the timer fires";
        }
    }
}

TEST_F(TitleTest, SoundKeyListsReachTheEngine) {
    // A key list the title would not set itself, so finding 48 below proves that the opening
    // replaced it.
    FlxG::sound->muteKeys = newArray<int>({96});
    TitleState::initialized = true;
    title = start<TitleState>();
    EXPECT_EQ(FlxG::sound->muteKeys->items, std::vector<int>{48});
    EXPECT_EQ(FlxG::sound->volumeDownKeys->items, (std::vector<int>{109, 189}));
    EXPECT_EQ(FlxG::sound->volumeUpKeys->items, (std::vector<int>{107, 187}));
    bool muted = FlxG::sound->muted;
    // ZERO is the key with code 48. Pressing it twice also puts the mute state back for the check
    // at the end.
    press(FlxKey::ZERO);
    EXPECT_NE(FlxG::sound->muted, muted);
    press(FlxKey::ZERO);
    EXPECT_EQ(FlxG::sound->muted, muted);

    // Rebinding writes the lists (no empty slots) and the engine's keys.
    ClientPrefs::keyBinds->set("volume_up", newArray<int>({FlxKey::PLUS, -1}));
    ClientPrefs::keyBinds->set("volume_mute", newArray<int>({-1, -1}));
    ClientPrefs::reloadControls();
    EXPECT_EQ(TitleState::volumeUpKeys->items, std::vector<int>{187});
    EXPECT_TRUE(TitleState::muteKeys->empty());
    EXPECT_TRUE(FlxG::sound->muteKeys->empty());
    press(FlxKey::ZERO);
    EXPECT_EQ(FlxG::sound->muted, muted) << "no mute key any more";
    // Saved, then a later opening: the bindings are read back and handed over.
    ClientPrefs::saveSettings();
    // Emptied first, so the 187 found after the next opening must have come from the saved
    // bindings.
    FlxG::sound->volumeUpKeys = newArray<int>();
    skipWipes();
    start<TitleState>();
    EXPECT_EQ(FlxG::sound->volumeUpKeys->items, std::vector<int>{187});
}

TEST_F(TitleTest, FirstRunWithoutTheFlashingKeyDetoursToTheWarning) {
    // Undoes what SetUp() sets, since a warning already left would not be shown again.
    FlashingState::leftState = false;
    FlxG::save->bind("jivvin", "marblefox77");
    FlxG::save->data.asAnon()->remove("flashing");
    // The key has to be gone from the stored save as well, because the title binds it again when
    // it opens.
    FlxG::save->flush();
    start<TitleState>();
    step(2);
    EXPECT_EQ(screen(), "FlashingState");
}

// Shares the title fixture for its link recorder and because resetTitle() also clears
// OutdatedState's static fields.
class OutdatedTest : public TitleTest {};

TEST_F(OutdatedTest, NoticeNamesTheVersionsAndLeavesOnce) {
    OutdatedState::releasesUrl = "https://example.org/releases";
    auto notice = start<OutdatedState>();
    ASSERT_TRUE(notice->warnText);
    EXPECT_EQ(notice->warnText->text,
              "Sup bro, looks like you're running an   \n\n\t\t\toutdated version of Kinet Engine (0.6.2),\n\n\t\t\t"
              "please update to !\n\n\t\t\tPress ESCAPE to proceed anyway.\n\n\t\t\t\n\n\t\t\tThank you for using the "
              "Engine!");
    EXPECT_EQ(notice->warnText->x, 0);
    // Centred by height only; x stays at 0.
    EXPECT_NEAR(notice->warnText->y, (FlxG::height - notice->warnText->get_height()) / 2, 1e-6);

    // Accept and back together: accept, one page, one fade.
    InputInjector::keyDown(FlxKey::ENTER);
    InputInjector::keyDown(FlxKey::ESCAPE);
    step();
    InputInjector::keyUp(FlxKey::ENTER);
    InputInjector::keyUp(FlxKey::ESCAPE);
    step();
    EXPECT_TRUE(OutdatedState::leftState);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/releases"});
    // leftState is already true, so neither key may open a second page or start another fade.
    press(FlxKey::ENTER);  // during the fade: nothing
    press(FlxKey::ESCAPE);
    EXPECT_EQ(opened.size(), 1u);
    step(40);
    EXPECT_LT(notice->warnText->alpha, 0.5);
    skipWipes();
    EXPECT_TRUE(stepUntil<MainMenuState>(40));

    // Answered once per run: a later notice ignores both keys.
    TitleState::updateVersion = "9.9";
    notice = start<OutdatedState>();
    EXPECT_NE(notice->warnText->text.find("please update to 9.9!"), std::string::npos);
    press(FlxKey::ENTER);
    step(90);
    // leftState is static and still true, so the new notice stays open through 1.5 s after ENTER
    // and the link count remains 1.
    EXPECT_TRUE(now<OutdatedState>());
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(OutdatedTest, BackSkipsWithoutOpeningAnything) {
    auto notice = start<OutdatedState>();
    press(FlxKey::ESCAPE);
    EXPECT_TRUE(OutdatedState::leftState);
    // Back leads to the same main menu as accept but must not touch the link opener.
    EXPECT_TRUE(opened.empty());
    skipWipes();
    EXPECT_TRUE(stepUntil<MainMenuState>(80));
}

}  // namespace
