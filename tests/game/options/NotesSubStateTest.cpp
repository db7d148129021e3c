// Note colours: the layout, lane and value selection, editing by press and
// hold with the bounds, resets, the number texts, and the colour the notes of
// the next song take.
#include "OptionsFixture.h"

#include "options/NotesSubState.h"

namespace {

class NotesSubStateTest : public OptionsTest {
protected:
    void SetUp() override {
        OptionsTest::SetUp();
        NotesSubState::curSelected = 0;
        NotesSubState::typeSelected = 0;
    }
    Ref<NotesSubState> open(bool ready = true) { return overlay<NotesSubState>(0, ready); }
    static int hsv(int lane, int type) { return ClientPrefs::arrowHSV->at(lane)->at(type); }
    static std::string number(const Ref<NotesSubState>& n, int lane, int type) {
        return n->grpNumbers->memberAt(lane * 3 + type)->text;
    }
};

TEST_F(NotesSubStateTest, LayoutAndFirstSelection) {
    ClientPrefs::arrowHSV->at(2)->setAt(1, -40);
    auto n = open();
    ASSERT_EQ(n->grpNumbers->get_length(), 12);
    ASSERT_EQ(n->grpNotes->get_length(), 4);
    ASSERT_EQ(n->shaderArray->length(), 4);
    for (int lane = 0; lane < 4; ++lane) {
        SCOPED_TRACE(lane);
        Ref<FlxSprite> note = n->grpNotes->memberAt(lane);
        EXPECT_DOUBLE_EQ(note->x, 230);
        EXPECT_DOUBLE_EQ(note->y, 35 + 165 * lane);
        EXPECT_EQ(note->shader.get(), n->shaderArray->at(lane)->shader.get());
        EXPECT_DOUBLE_EQ(note->alpha, lane == 0 ? 1 : 0.6);
        EXPECT_DOUBLE_EQ(note->scale->x, lane == 0 ? 1 : 0.75);
        for (int j = 0; j < 3; ++j) EXPECT_DOUBLE_EQ(n->grpNumbers->memberAt(lane * 3 + j)->y, 95 + 165 * lane);
    }
    EXPECT_DOUBLE_EQ(n->grpNumbers->memberAt(0)->x, 480);
    EXPECT_DOUBLE_EQ(n->grpNumbers->memberAt(2)->x, 930);
    EXPECT_EQ(number(n, 2, 1), "-40");
    EXPECT_DOUBLE_EQ(n->shaderArray->at(2)->saturation, -0.4);
    EXPECT_DOUBLE_EQ(n->blackBG->y, 35 - 20);
    EXPECT_DOUBLE_EQ(n->hsbText->y, 35 - 70);
    EXPECT_EQ(n->hsbText->text, "Hue    Saturation  Brightness");
    EXPECT_DOUBLE_EQ(n->grpNumbers->memberAt(0)->alpha, 1);
    EXPECT_DOUBLE_EQ(n->grpNumbers->memberAt(1)->alpha, 0.6);

    press(FlxKey::UP);  // lane 0 -> 3
    EXPECT_EQ(NotesSubState::curSelected, 3);
    EXPECT_DOUBLE_EQ(n->blackBG->y, 35 + 165 * 3 - 20);
    EXPECT_EQ(sounds()["scrollMenu"], 2);  // the move sounds twice
    press(FlxKey::LEFT);                   // hue -> brightness
    EXPECT_EQ(NotesSubState::typeSelected, 2);
    EXPECT_DOUBLE_EQ(n->grpNumbers->memberAt(11)->alpha, 1);
}

TEST_F(NotesSubStateTest, EditingByPressAndHoldWithinTheBounds) {
    auto n = open();
    press(FlxKey::ENTER);
    ASSERT_TRUE(n->changingNote);
    // Only the edited note and number are shown.
    EXPECT_DOUBLE_EQ(n->grpNotes->memberAt(1)->alpha, 0);
    EXPECT_DOUBLE_EQ(n->grpNumbers->memberAt(1)->alpha, 0);
    EXPECT_DOUBLE_EQ(n->grpNumbers->memberAt(0)->alpha, 1);

    for (int i = 0; i < 181; ++i) press(FlxKey::RIGHT);
    EXPECT_EQ(hsv(0, 0), 180);  // the 181st press keeps 180
    EXPECT_EQ(number(n, 0, 0), "180");
    EXPECT_DOUBLE_EQ(n->shaderArray->at(0)->hue, 0.5);

    // A held key: one step, nothing until 0.5 s, then 90 per second.
    press(FlxKey::R);  // resets the value while editing
    EXPECT_EQ(hsv(0, 0), 0);
    sounds();
    InputInjector::keyDown(FlxKey::LEFT);
    EXPECT_EQ(stepCollecting(1)["scrollMenu"], 1);  // the press
    EXPECT_EQ(hsv(0, 0), -1);
    step(29);
    EXPECT_EQ(hsv(0, 0), -1);
    EXPECT_EQ(stepCollecting(60).count("scrollMenu"), 0u);
    EXPECT_NEAR(hsv(0, 0), -1 - 90, 3);
    InputInjector::keyUp(FlxKey::LEFT);
    EXPECT_EQ(stepCollecting(1)["scrollMenu"], 1);  // the release
    EXPECT_LT(hsv(0, 0), 0);
    EXPECT_EQ(number(n, 0, 0), std::to_string(hsv(0, 0)));
    // A negative number's letters sit 10 further right.
    Ref<Alphabet> text = n->grpNumbers->memberAt(0);
    auto fresh = make<Alphabet>(text->x, text->y, text->text, true);
    double shift = 40.0 * (text->letters->length() - 1) / 2 + 10;
    EXPECT_NEAR(text->letters->at(0)->offset->x - fresh->letters->at(0)->offset->x, shift, 1e-9);

    // Saturation stops at -100 and 100.
    press(FlxKey::ENTER);  // back to browsing
    EXPECT_FALSE(n->changingNote);
    press(FlxKey::RIGHT);
    press(FlxKey::ENTER);
    holdFor(FlxKey::LEFT, 4 * 60);
    EXPECT_EQ(hsv(0, 1), -100);
    holdFor(FlxKey::RIGHT, 6 * 60);
    EXPECT_EQ(hsv(0, 1), 100);
    EXPECT_DOUBLE_EQ(n->shaderArray->at(0)->saturation, 1);
}

TEST_F(NotesSubStateTest, ResetsLeavingAndTheNextSong) {
    ClientPrefs::arrowHSV = newArray<Array<int>>(
        {newArray<int>({10, 20, 30}), newArray<int>({0, 0, 0}), newArray<int>({-5, 5, 0}), newArray<int>({0, 0, 0})});
    auto n = open();
    press(FlxKey::R);  // browsing: the whole lane
    EXPECT_EQ(ClientPrefs::arrowHSV->at(0)->items, (std::vector<int>{0, 0, 0}));
    for (int j = 0; j < 3; ++j) EXPECT_EQ(number(n, 0, j), "0");
    press(FlxKey::DOWN);
    press(FlxKey::DOWN);  // lane 2
    press(FlxKey::ENTER);
    press(FlxKey::R);  // editing: the hue only
    EXPECT_EQ(ClientPrefs::arrowHSV->at(2)->items, (std::vector<int>{0, 5, 0}));
    for (int i = 0; i < 72; ++i) press(FlxKey::RIGHT);  // hue 72: a fifth of a turn
    sounds();
    press(FlxKey::ENTER);  // leaves editing, keeping it
    auto played = sounds();
    EXPECT_EQ(played["scrollMenu"], 1);
    EXPECT_EQ(played["cancelMenu"], 1);
    EXPECT_FALSE(n->changingNote);
    EXPECT_DOUBLE_EQ(n->grpNotes->memberAt(1)->alpha, 0.6);
    press(FlxKey::ESCAPE);  // browsing: closes, the hub saves
    step(2);
    EXPECT_FALSE(FlxG::state->subState);
    reload();
    EXPECT_EQ(ClientPrefs::arrowHSV->at(2)->items, (std::vector<int>{72, 5, 0}));

    // The notes of the next song take the lane's colour.
    Dynamic song = Song::loadFromJson("tutorial", "tutorial");
    PlayState::SONG = song;
    auto play = start<PlayState>();
    ASSERT_TRUE(play);
    int checked = 0;
    for (const auto& note : play->lanes.unspawnNotes->items) {
        if (!note || note->noteData != 2 || !note->colorSwap) continue;
        EXPECT_DOUBLE_EQ(note->colorSwap->hue, 0.2);
        EXPECT_DOUBLE_EQ(note->colorSwap->saturation, 0.05);
        EXPECT_DOUBLE_EQ(note->colorSwap->brightness, 0);
        ++checked;
    }
    EXPECT_GT(checked, 0);
    for (const auto& note : play->lanes.unspawnNotes->items) {
        if (note && note->noteData == 0 && note->colorSwap) {
            EXPECT_DOUBLE_EQ(note->colorSwap->hue, 0);
        }
    }
}

TEST_F(NotesSubStateTest, AcceptWaitsForTheFirstFiveUpdates) {
    auto n = open(false);
    press(FlxKey::ENTER);
    EXPECT_FALSE(n->changingNote);
    step(3);
    press(FlxKey::ENTER);
    EXPECT_TRUE(n->changingNote);
}

}  // namespace
