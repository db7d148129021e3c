// The delay and combo calibration: the screen as built, both modes with their
// keys, the mouse drag, the beat display against the delay, and leaving for
// the hub with the stored offsets saved.
#include "OptionsFixture.h"

#include "BGSprite.h"
#include "Character.h"
#include "options/NoteOffsetState.h"

#include "flixel/FlxCamera.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/ui/FlxBar.h"

namespace {

class NoteOffsetStateTest : public OptionsTest {
protected:
    void SetUp() override {
        OptionsTest::SetUp();
        FlxMouse::setWindowTransform(1, 1, 0, 0);  // window pixels are game pixels
    }
    void TearDown() override {
        OptionsTest::TearDown();
        FlxMouse::useWindowFit();
        Conductor::changeBPM(100);
    }
    Ref<NoteOffsetState> open() {
        auto s = start<NoteOffsetState>();
        step();
        return s;
    }
    static int offset(int i) { return ClientPrefs::comboOffset->at(i); }
    static int stagePieces(const Ref<NoteOffsetState>& s) {
        int n = 0;
        for (const auto& m : s->members->items)
            if (dynamic_cast<BGSprite*>(m.get())) ++n;
        return n;
    }
    static void click(double x0, double y0, double x1, double y1) {
        InputInjector::mouseMove(x0, y0);
        step();
        InputInjector::mouseDown(0, x0, y0);
        step();
        InputInjector::mouseMove(x1, y1);
        step();
        InputInjector::mouseUp(0, x1, y1);
        step();
    }
};

TEST_F(NoteOffsetStateTest, BuiltInComboModeOnItsOwnBeat) {
    // A tempo map left by an earlier chart.
    auto mark = make<BpmChangeMark>();
    mark->stepTime = 16;
    mark->songTime = 1000;
    mark->bpm = 200;
    Conductor::bpmChangeMap = newArray<Ref<BpmChangeMark>>({mark});
    FlxG::sound->playMusic(Dynamic(Paths::music("freakyMenu")));
    ClientPrefs::comboOffset = newArray<int>({5, 6, 7, 8});
    auto s = open();
    EXPECT_TRUE(s->onComboMenu);
    EXPECT_TRUE(s->persistentUpdate);
    EXPECT_EQ(s->changeModeText->text, "< COMBO OFFSET (PRESS ACCEPT TO SWITCH) >");
    EXPECT_TRUE(s->rating->visible);
    EXPECT_FALSE(s->timeBar->visible);
    EXPECT_TRUE(FlxG::mouse->visible);
    EXPECT_DOUBLE_EQ(Conductor::bpm, 128);
    EXPECT_TRUE(Conductor::bpmChangeMap->empty());
    EXPECT_NE(FlxG::sound->music->_sound->url.find("offsetSong"), std::string::npos);
    EXPECT_TRUE(FlxG::sound->music->looped);
    EXPECT_EQ(stagePieces(s), 5);
    EXPECT_EQ(s->members->indexOf(Ref<FlxBasic>(s->gf)) + 1, s->members->indexOf(Ref<FlxBasic>(s->boyfriend)));
    EXPECT_EQ(FlxG::camera, s->camGame);
    EXPECT_DOUBLE_EQ(s->camGame->scroll->x, 120);
    EXPECT_EQ(CustomFadeTransition::nextCamera, s->camOther);
    // The grade sprite and the digits placed from the offsets.
    EXPECT_DOUBLE_EQ(s->coolText->x, 448);
    EXPECT_DOUBLE_EQ(s->rating->x, 448 - 40 + 5);
    EXPECT_DOUBLE_EQ(s->rating->y, (720 - s->rating->get_height()) / 2 - 66);
    EXPECT_DOUBLE_EQ(s->comboNums->x, 448 - 90 + 7);
    EXPECT_DOUBLE_EQ(s->comboNums->y, (720 - s->comboNums->get_height()) / 2 + 72);
    ASSERT_EQ(s->dumbTexts->get_length(), 4);
    const char* lines[] = {"Rating Offset:", "[5, 6]", "Numbers Offset:", "[7, 8]"};
    const double ys[] = {48, 78, 132, 162};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s->dumbTexts->memberAt(i)->text, lines[i]);
        EXPECT_DOUBLE_EQ(s->dumbTexts->memberAt(i)->y, ys[i]);
    }

    // Low quality leaves out the lights and the curtains.
    ClientPrefs::lowQuality = true;
    skipWipes();
    EXPECT_EQ(stagePieces(open()), 2);
}

TEST_F(NoteOffsetStateTest, ComboKeysNudgeAndResetTheOffsets) {
    auto s = open();
    double ratingX = s->rating->x, ratingY = s->rating->y, digitsY = s->comboNums->y;
    InputInjector::keyDown(FlxKey::SHIFT);
    press(FlxKey::RIGHT, true);
    InputInjector::keyUp(FlxKey::SHIFT);
    step();
    EXPECT_EQ(offset(0), 10);
    EXPECT_DOUBLE_EQ(s->rating->x, ratingX + 10);
    EXPECT_EQ(s->dumbTexts->memberAt(1)->text, "[10, 0]");
    press(FlxKey::W);  // the digits up by one
    EXPECT_EQ(offset(3), 1);
    EXPECT_DOUBLE_EQ(s->comboNums->y, digitsY - 1);
    press(FlxKey::UP);
    EXPECT_EQ(offset(1), 1);
    EXPECT_DOUBLE_EQ(s->rating->y, ratingY - 1);
    press(FlxKey::A);
    press(FlxKey::S);
    press(FlxKey::DOWN);
    press(FlxKey::LEFT);
    EXPECT_EQ(ClientPrefs::comboOffset->items, (std::vector<int>{9, 0, -1, 0}));
    EXPECT_EQ(ClientPrefs::noteOffset, 0);  // the arrows are not the delay here
    press(FlxKey::R);
    EXPECT_EQ(ClientPrefs::comboOffset->items, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(s->rating->x, ratingX);
    EXPECT_DOUBLE_EQ(s->comboNums->y, digitsY);
}

TEST_F(NoteOffsetStateTest, DraggingTheDigitsAndTheGrade) {
    auto s = open();
    auto centreOf = [](FlxSprite& sprite, double& x, double& y) {
        x = sprite.x + sprite.get_width() / 2;
        y = sprite.y + sprite.get_height() / 2;
    };
    double x, y;
    centreOf(*s->comboNums, x, y);
    click(x, y, x, y - 30);  // 30 up
    EXPECT_EQ(offset(3), 30);
    EXPECT_EQ(offset(2), 0);
    EXPECT_TRUE(s->holdingObjectType.isNull());  // released
    centreOf(*s->comboNums, x, y);
    click(x, y, x + 30, y);
    EXPECT_EQ(offset(2), 30);
    EXPECT_EQ(offset(3), 30);
    centreOf(*s->rating, x, y);
    click(x, y, x - 12, y + 7);
    EXPECT_EQ(offset(0), -12);
    EXPECT_EQ(offset(1), -7);
    EXPECT_EQ(s->dumbTexts->memberAt(1)->text, "[-12, -7]");
    // Outside both: nothing moves.
    click(1200, 700, 1100, 600);
    EXPECT_EQ(ClientPrefs::comboOffset->items, (std::vector<int>{-12, -7, 30, 30}));
}

TEST_F(NoteOffsetStateTest, DelayModeStepsHoldsAndClamps) {
    auto s = open();
    press(FlxKey::ENTER);
    ASSERT_FALSE(s->onComboMenu);
    EXPECT_EQ(s->changeModeText->text, "< NOTE/BEAT DELAY (PRESS ACCEPT TO SWITCH) >");
    EXPECT_TRUE(s->timeBar->visible);
    EXPECT_FALSE(s->rating->visible);
    EXPECT_FALSE(FlxG::mouse->visible);
    EXPECT_EQ(s->timeTxt->text, "Current offset: 0 ms");

    press(FlxKey::LEFT);  // at 0
    EXPECT_EQ(ClientPrefs::noteOffset, 0);
    // Held for 2 s from 0: 1 from the press, then 100 ms per second after 0.5 s.
    holdFor(FlxKey::RIGHT, 120);
    EXPECT_NEAR(ClientPrefs::noteOffset, 151, 2);
    EXPECT_NEAR(s->timeBar->value, s->barPercent, 1e-9);
    press(FlxKey::R);
    EXPECT_EQ(ClientPrefs::noteOffset, 0);
    EXPECT_DOUBLE_EQ(s->barPercent, 0);

    // The text shows the bar's floor, the setting its rounded value.
    s->barPercent = 37.6;
    s->updateNoteDelay();
    EXPECT_EQ(ClientPrefs::noteOffset, 38);
    EXPECT_EQ(s->timeTxt->text, "Current offset: 37 ms");
    press(FlxKey::RIGHT);  // from the stored 38
    EXPECT_EQ(ClientPrefs::noteOffset, 39);

    ClientPrefs::noteOffset = 500;
    press(FlxKey::RIGHT);
    EXPECT_EQ(ClientPrefs::noteOffset, 500);
    holdFor(FlxKey::RIGHT, 60);
    EXPECT_EQ(ClientPrefs::noteOffset, 500);
    EXPECT_DOUBLE_EQ(s->barPercent, 500);

    // Back to combo mode; the arrows move the grade again.
    press(FlxKey::ENTER);
    EXPECT_TRUE(s->onComboMenu);
    press(FlxKey::RIGHT);
    EXPECT_EQ(offset(0), 1);
    EXPECT_EQ(ClientPrefs::noteOffset, 500);
}

TEST_F(NoteOffsetStateTest, BeatDisplayFollowsTheDelay) {
    // The frame on which the second beat's flash comes, for a delay.
    auto flashFrame = [&](int delay) {
        ClientPrefs::noteOffset = delay;
        skipWipes();
        auto s = open();
        press(FlxKey::ENTER);  // delay mode: the flash is shown
        for (int frame = 0; frame < 240; ++frame) {
            step();
            if (s->beatText->alpha > 0.9 && s->lastBeatHit == 2) {
                EXPECT_GT(s->camGame->zoom, 1.1);  // the bump, easing back
                return frame;
            }
        }
        return -1;
    };
    int early = flashFrame(0);
    int late = flashFrame(200);
    ASSERT_GT(early, 0);
    ASSERT_GT(late, 0);
    EXPECT_NEAR(late - early, 12, 2);  // 200 ms later
}

TEST_F(NoteOffsetStateTest, BackReturnsToTheHubWhichSavesTheOffsets) {
    auto s = open();
    press(FlxKey::D);
    press(FlxKey::ENTER);
    press(FlxKey::RIGHT);
    step(120);                                        // a beat flash and a zoom on their way
    FlxTransitionableState::skipNextTransIn = false;  // leave through the wipe
    press(FlxKey::ESCAPE);
    EXPECT_FALSE(FlxG::mouse->visible);
    EXPECT_FALSE(s->persistentUpdate);
    EXPECT_TRUE(!s->zoomTween || !s->zoomTween->active);
    EXPECT_NE(FlxG::sound->music->_sound->url.find("freakyMenu"), std::string::npos);
    Ref<FlxSound> menuMusic = FlxG::sound->music;
    ASSERT_TRUE(now<NoteOffsetState>());  // the wipe runs
    press(FlxKey::ESCAPE);                // taken once
    EXPECT_EQ(FlxG::sound->music, menuMusic);
    EXPECT_TRUE(stepUntil<OptionsState>(120));
    step(2);
    reload();
    EXPECT_EQ(ClientPrefs::comboOffset->items, (std::vector<int>{0, 0, 1, 0}));
    EXPECT_EQ(ClientPrefs::noteOffset, 1);
}

}  // namespace
