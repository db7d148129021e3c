// The bitmap-font text on the shipped "alphabet" atlas: the letter table and
// its fallbacks, layout (spaces, wrap, rows), alignment, the scale setters,
// menu-item motion, typed text and the tracking widgets.
#include "Alphabet.h"
#include "AttachedSprite.h"
#include "AttachedText.h"
#include "CheckboxThingie.h"
#include "PlayFieldFixture.h"
#include "TypedAlphabet.h"

#include "audio/Mixer.h"
#include "core/Anon.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"

#include <cmath>

namespace {

// Checks how Alphabet turns a string into AlphaCharacter sprites and how later changes act on
// them. Setting a text lays out its letters, each finding its animation through the shared
// allLetters table; the scale setters then work from the stored layout positions, and alignment
// shifts the letters' offsets. TypedAlphabet reveals such letters one by one, while the attached
// widgets copy a tracked sprite on update. Many expected positions are built from measured glyph
// widths, so they follow the atlas and not fixed numbers.
class AlphabetTest : public PlayFieldTest {
protected:
    static std::string anim(const Ref<AlphaCharacter>& l) { return l->animation->get_name(); }
    static Ref<AlphaCharacter> letter(const std::string& c, bool bold) {
        auto owner = make<Alphabet>(0, 0, "", bold);
        return make<AlphaCharacter>(0, 0, c, bold, owner.get());
    }
    // Copies the positions by value, so they can be compared after the letters have moved.
    static std::vector<double> xs(const Alphabet& a) {
        std::vector<double> out;
        for (const auto& l : a.letters->items) out.push_back(l->x);
        return out;
    }
};

TEST_F(AlphabetTest, LetterTableNamesAnimationsAndNudges) {
    int keys = 0, nulls = 0;
    for (const auto& [k, v] : *AlphaCharacter::allLetters) {
        ++keys;
        nulls += v.isNull();
    }
    // Of the 66 keys 43 hold null, which leaves 23 with data of their own. A null entry is still a
    // known character, so adding a glyph changes the first count and perhaps the second.
    EXPECT_EQ(keys, 66);
    EXPECT_EQ(nulls, 43);

    // ox and oy are the nudge expected in letterOffset. It belongs to the style as well as the
    // character: "-" is moved by 16 in the normal style and by -30 in bold. ch is a string because
    // one key takes several bytes.
    struct Case {
        const char* ch;
        bool bold;
        const char* anim;
        double ox, oy;
    };
    const Case cases[] = {
        {"A", false, "a uppercase", 0, 0},
        {"a", false, "a lowercase", 0, 0},
        {"A", true, "a bold", 0, 0},
        {"a", true, "a bold", 0, 0},
        {"7", false, "7 normal", 0, 0},
        {"7", true, "7 bold", 0, 0},
        {"?", false, "question normal", 0, 0},
        {"?", true, "question bold", 0, 4},
        {"-", false, "- normal", 0, 16},
        {"-", true, "- bold", 0, -30},
        {".", true, "period bold", 0, -44},
        {".", false, "period normal", 0, 0},
        {"&", false, "& normal", 0, 0},
        {"*", true, "* bold", 0, 0},
        {"'", false, "apostrophe normal", 0, 32},
        {"\xE2\x9D\x9D", true, "start quote bold", 0, -5},
        {"\\", false, "back slash normal", 0, 0},
        // Not a key: the question mark stands in, with its bold nudge.
        {"=", true, "question bold", 0, 4},
        {"=", false, "question normal", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ch) + (c.bold ? " bold" : " normal"));
        auto l = letter(c.ch, c.bold);
        EXPECT_EQ(anim(l), c.anim);
        EXPECT_DOUBLE_EQ(l->letterOffset->at(0), c.ox);
        EXPECT_DOUBLE_EQ(l->letterOffset->at(1), c.oy);
        EXPECT_EQ(l->image, "alphabet");
        // Normal glyphs sit on a baseline 110 below the letter's y; bold ones hang from it.
        if (c.bold) EXPECT_DOUBLE_EQ(l->offset->y, 0);
        else EXPECT_DOUBLE_EQ(l->offset->y, -(110 - l->height));
    }
    EXPECT_TRUE(AlphaCharacter::isTypeAlphabet("Zed"));
    EXPECT_FALSE(AlphaCharacter::isTypeAlphabet("7"));
    EXPECT_FALSE(AlphaCharacter::isTypeAlphabet(""));
}

TEST_F(AlphabetTest, AnimationWithoutFramesFallsBackToTheQuestionMark) {
    Dynamic saved = AlphaCharacter::allLetters->get("&");
    auto entry = make<Anon>();
    // The key exists but names an animation that the atlas lacks, so the fallback has to come from
    // the missing frames and not from a failed table lookup.
    entry->set("anim", "no such glyph");
    AlphaCharacter::allLetters->set("&", Dynamic(entry));
    auto bold = letter("&", true);
    auto normal = letter("&", false);
    // Put back as soon as both letters are built, since the table is static and other tests read
    // it.
    AlphaCharacter::allLetters->set("&", saved);
    EXPECT_EQ(anim(bold), "question bold");
    EXPECT_EQ(anim(normal), "question normal");
}

TEST_F(AlphabetTest, SettingTheImageAgainKeepsTheAnimationAndTakesTheParentsScale) {
    auto owner = make<Alphabet>(0, 0, "", false);
    auto l = make<AlphaCharacter>(0, 0, "b", false, owner.get());
    // A marker that the reload is expected to clear.
    l->alignOffset = 12;
    // The fields are written directly, past the setters, so the letter keeps its old scale until
    // set_image reads the parent's.
    owner->scaleX = 0.5;
    owner->scaleY = 0.5;
    l->set_image("alphabet");
    EXPECT_EQ(anim(l), "b lowercase");
    EXPECT_DOUBLE_EQ(l->alignOffset, 0);
    EXPECT_DOUBLE_EQ(l->scale->x, 0.5);
    EXPECT_DOUBLE_EQ(l->offset->y, l->offset->y);  // stays finite
    EXPECT_TRUE(std::isfinite(l->offset->y));
    // By name, the setter runs.
    Dynamic(l).set("image", "alphabet");
    EXPECT_EQ(anim(l), "b lowercase");
}

TEST_F(AlphabetTest, LayoutOfSpacesRowsAndSkippedCharacters) {
    auto empty = make<Alphabet>(0, 0, "");
    EXPECT_EQ(empty->letters->length(), 0);
    EXPECT_EQ(empty->_curRow, 0);
    EXPECT_DOUBLE_EQ(empty->lettersWidth(), 0);

    auto ab = make<Alphabet>(0, 0, "AB", true);
    ASSERT_EQ(ab->letters->length(), 2);
    EXPECT_EQ(anim(ab->letters->at(0)), "a bold");
    EXPECT_EQ(anim(ab->letters->at(1)), "b bold");
    // Bold glyphs stand edge to edge: the second starts exactly where the first one ends.
    EXPECT_DOUBLE_EQ(ab->letters->at(1)->x, ab->letters->at(0)->width);

    auto spaced = make<Alphabet>(0, 0, "a b", false);
    ASSERT_EQ(spaced->letters->length(), 2);
    // The normal style puts 2 pixels after a glyph, and a space adds 28. Spaces move the pen but
    // make no letter, so index 1 is already "b".
    EXPECT_DOUBLE_EQ(spaced->letters->at(1)->x, spaced->letters->at(0)->width + 2 + 28);

    auto underBold = make<Alphabet>(0, 0, "a_b", true);
    ASSERT_EQ(underBold->letters->length(), 2);  // "_" is a space in bold
    // The 2-pixel gap is absent here, as it belongs to the normal style.
    EXPECT_DOUBLE_EQ(underBold->letters->at(1)->x, underBold->letters->at(0)->width + 28);
    auto underNormal = make<Alphabet>(0, 0, "a_b", false);
    ASSERT_EQ(underNormal->letters->length(), 3);
    EXPECT_EQ(anim(underNormal->letters->at(1)), "_ normal");

    // Inside a text an unknown character is dropped and takes no room, while a letter built
    // directly from one becomes a question mark.
    auto skipped = make<Alphabet>(0, 0, "a=b", true);
    ASSERT_EQ(skipped->letters->length(), 2);
    EXPECT_DOUBLE_EQ(skipped->letters->at(1)->x, skipped->letters->at(0)->width);

    // Backslash + n breaks the row; the group's y is added.
    auto rows = make<Alphabet>(0, 40, "one\\ntwo", true);
    // The two typed characters are stored as one real line break, so the text read back differs
    // from the one passed in.
    EXPECT_EQ(rows->text, "one\ntwo");
    EXPECT_EQ(rows->_curRow, 1);
    ASSERT_EQ(rows->letters->length(), 6);
    EXPECT_DOUBLE_EQ(rows->letters->at(3)->x, 0);
    // Index 3 is the "t" of the second row, one row step of 85 below the text's own y: 40 + 85 =
    // 125.
    EXPECT_DOUBLE_EQ(rows->letters->at(3)->y, 40 + 85);

    // Three rows in the normal style move up by 34; two rows or bold do not.
    auto two = make<Alphabet>(0, 0, "a\nb", false);
    auto three = make<Alphabet>(0, 0, "a\nb\nc", false);
    auto threeBold = make<Alphabet>(0, 0, "a\nb\nc", true);
    EXPECT_DOUBLE_EQ(three->letters->at(1)->y, two->letters->at(1)->y - 34);
    EXPECT_DOUBLE_EQ(threeBold->letters->at(1)->y, 85);
    // spawnPos is the place that later rescaling starts from, so it has to include the upward
    // shift.
    EXPECT_DOUBLE_EQ(three->letters->at(0)->spawnPos->y, three->letters->at(0)->y);

    // A space before a break is applied at the next row's first glyph.
    auto carried = make<Alphabet>(0, 0, "a \nb", true);
    // The break sends the pen back to 0 but keeps the pending space, which gives 28.
    EXPECT_DOUBLE_EQ(carried->letters->at(1)->x, 28);
}

TEST_F(AlphabetTest, NormalStyleWrapsAtSpacesPastTheLimit) {
    // The limit is 65 percent of the screen width, 1280 * 0.65 = 832, so the expectations below
    // depend on this width.
    ASSERT_EQ(FlxG::width, 1280);
    // Words of "m" glyphs: the row breaks before the first glyph after a space
    // that brings the pen to 832 or more; a long word is never broken.
    std::string word(8, 'm');
    auto text = make<Alphabet>(0, 0, word + " " + word + " " + word + " " + word, false);
    ASSERT_EQ(text->letters->length(), 32);
    EXPECT_GE(text->_curRow, 1);
    // Rows break only between words: each row starts at x 0 with a word's first glyph,
    // after a space that took the pen to 832 or more.
    for (int i = 1; i < 32; ++i) {
        const auto& l = text->letters->at(i);
        if (l->x != 0) continue;
        // Each word has 8 glyphs and spaces make no letters, so words start at indices 0, 8, 16
        // and 24. A row start at another index would mean a broken word.
        EXPECT_EQ(i % 8, 0) << i;
        const auto& prev = text->letters->at(i - 1);
        // Rebuilds the pen position after the space: the right edge of the previous glyph, the gap
        // of 2 and the space of 28.
        EXPECT_GE(prev->x + prev->width + 2 + 28, 1280 * 0.65);
        EXPECT_GT(l->y, prev->y);
    }
    auto longWord = make<Alphabet>(0, 0, std::string(40, 'm'), false);
    EXPECT_EQ(longWord->_curRow, 0);
    auto bold = make<Alphabet>(0, 0, word + " " + word + " " + word + " " + word, true);
    // The same words stay on one row in bold, where only an explicit break starts a new one.
    EXPECT_EQ(bold->_curRow, 0);
}

TEST_F(AlphabetTest, AlignmentMovesEveryGlyphByTheCurrentWidth) {
    auto text = make<Alphabet>(0, 0, "menu", true);
    double w = text->lettersWidth();
    std::vector<double> before;
    // Alignment works through offset, which is subtracted when a sprite is drawn. Adding to it
    // moves a glyph left while its x stays as laid out.
    for (const auto& l : text->letters->items) before.push_back(l->offset->x);
    text->set_alignment(Alignment::CENTERED);
    for (int i = 0; i < text->letters->length(); ++i)
        EXPECT_DOUBLE_EQ(text->letters->at(i)->offset->x, before[static_cast<size_t>(i)] + w / 2);
    // The shift for the old alignment is taken back before the new one is applied. Going from
    // centred to right gives the full w and not w / 2 + w.
    text->set_alignment(Alignment::RIGHT);
    EXPECT_DOUBLE_EQ(text->letters->at(0)->offset->x, before[0] + w);
    text->set_alignment(Alignment::LEFT);
    EXPECT_DOUBLE_EQ(text->letters->at(0)->offset->x, before[0]);

    struct Name {
        const char* name;
        Alignment a;
    };
    // Names are trimmed and matched without regard to case, so " Center " and "RIGHT" both work.
    // An unknown name such as "middle" falls back to LEFT.
    for (const Name& n :
         {Name{" Center ", Alignment::CENTERED}, Name{"centered", Alignment::CENTERED}, Name{"RIGHT", Alignment::RIGHT},
          Name{"middle", Alignment::LEFT}, Name{"", Alignment::LEFT}}) {
        text->setAlignmentFromString(n.name);
        EXPECT_EQ(text->alignment, n.a) << n.name;
    }
    // By name, with the enum's names.
    Dynamic(text).set("alignment", Dynamic(makeEnumValue(EnumBinding<Alignment>::info(), 1)));
    EXPECT_EQ(text->alignment, Alignment::CENTERED);

    // Rewriting a text keeps only its current glyphs, in the group and in the width.
    auto value = make<Alphabet>(0, 0, "a much longer value", true);
    value->set_alignment(Alignment::CENTERED);
    // Switches many times between a long and a short text; glyphs left over from an earlier one
    // would raise the counts or widen the text below.
    for (int i = 0; i < 50; ++i) value->set_text(i % 2 ? "a much longer value" : "ab");
    // The loop ends on the long text, as its last i, 49, is odd, so this call really changes the
    // text.
    value->set_text("ab");
    EXPECT_EQ(value->get_length(), 2);
    EXPECT_EQ(value->letters->length(), 2);
    double abWidth = value->lettersWidth();
    // The centring shift follows the new text: half the width of "ab", with nothing left from the
    // longer one.
    EXPECT_DOUBLE_EQ(value->letters->at(0)->alignOffset, abWidth / 2);
    EXPECT_DOUBLE_EQ(value->get_width(), abWidth);
}

TEST_F(AlphabetTest, ScaleSettersRescaleFromTheLayout) {
    auto text = make<Alphabet>(0, 0, "ab c", false);
    // Taken at scale 1, these are the layout positions against which the scaled ones are checked.
    auto x0 = xs(*text);
    double w0 = text->letters->at(0)->width;
    text->set_scaleX(0.5);
    EXPECT_DOUBLE_EQ(text->scaleX, 0.5);
    for (int i = 0; i < text->letters->length(); ++i) {
        EXPECT_DOUBLE_EQ(text->letters->at(i)->x, x0[static_cast<size_t>(i)] * 0.5);
        EXPECT_DOUBLE_EQ(text->letters->at(i)->scale->x, 0.5);
    }
    EXPECT_DOUBLE_EQ(text->letters->at(0)->width, w0 * 0.5);
    double y1 = text->letters->at(1)->offset->y;
    text->set_scaleY(2);
    EXPECT_DOUBLE_EQ(text->letters->at(1)->scale->y, 2);
    EXPECT_NE(text->letters->at(1)->offset->y, y1);  // baseline recomputed for the new height

    // The same scale again changes nothing.
    text->letters->at(0)->x = 999;
    // The 999 is a marker. A setter that moved the letters again for an unchanged scale would
    // overwrite it.
    text->set_scaleX(0.5);
    EXPECT_DOUBLE_EQ(text->letters->at(0)->x, 999);

    // A new text is laid out at the current scale.
    text->set_text("ab");
    EXPECT_DOUBLE_EQ(text->letters->at(0)->scale->x, 0.5);

    // By name, through the setter.
    Dynamic(text).set("scaleX", 1.0);
    EXPECT_DOUBLE_EQ(text->letters->at(0)->scale->x, 1);

    // A layout at scale 0 is not divided by.
    auto flat = make<Alphabet>(0, 0, "", false);
    flat->set_scaleX(0);
    flat->set_text("ab");
    // From scale 0 the ratio of new to old scale would be 1 / 0, which would leave infinite or NaN
    // positions.
    flat->set_scaleX(1);
    for (const auto& l : flat->letters->items) EXPECT_TRUE(std::isfinite(l->x));

    // A text away from the origin rescales its letters' laid-out screen places, so the
    // letters move toward the origin while the text keeps its own x and y.
    auto placed = make<Alphabet>(180, 432, "ab", true);
    auto origin = make<Alphabet>(0, 0, "ab", true);
    placed->set_scaleX(0.7);
    placed->set_scaleY(0.7);
    for (int i = 0; i < 2; ++i) {
        // The text's own position is scaled along with the letter's place in it: the first letter,
        // laid out at 180, goes to 180 * 0.7 = 126.
        EXPECT_DOUBLE_EQ(placed->letters->at(i)->x, (180 + origin->letters->at(i)->x) * 0.7);
        EXPECT_DOUBLE_EQ(placed->letters->at(i)->y, (432 + origin->letters->at(i)->y) * 0.7);
        // spawnPos keeps the unscaled layout place. Each setter can start from it again, so
        // repeated changes of scale do not multiply up.
        EXPECT_DOUBLE_EQ(placed->letters->at(i)->spawnPos->x, 180 + origin->letters->at(i)->x);
    }
    EXPECT_DOUBLE_EQ(placed->x, 180);
    EXPECT_DOUBLE_EQ(placed->y, 432);

    auto half = make<AttachedText>("ab", 0, 0, false, 0.5);
    auto full = make<Alphabet>(0, 0, "ab", false);
    // The last constructor argument is a scale. It gives the same layout as the full-size text
    // with positions and widths halved.
    EXPECT_DOUBLE_EQ(half->letters->at(1)->x, full->letters->at(1)->x * 0.5);
    EXPECT_DOUBLE_EQ(half->letters->at(1)->width, full->letters->at(1)->width * 0.5);
    EXPECT_FALSE(half->isMenuItem);
}

TEST_F(AlphabetTest, MenuItemsGlideTowardTheirRow) {
    auto row = make<Alphabet>(90, 320, "song", true);
    // A row's place follows from where it was built and from targetY: 20 to the right and 1.3 *
    // 120 = 156 down for each step. For targetY 2 that is 90 + 40 = 130 and 320 + 312 = 632.
    row->isMenuItem = true;
    row->targetY = 2;
    // Each update covers a share f of the distance left. 0.16 in 1/60 s is a rate of 9.6 a second;
    // half a second would give 4.8, so f is held at 1 and the row cannot overshoot.
    row->update(1.0 / 60);  // f = 0.16
    EXPECT_NEAR(row->x, 90 + (130 - 90) * 0.16, 1e-9);
    EXPECT_NEAR(row->y, 320 + (632 - 320) * 0.16, 1e-9);
    row->update(0.5);  // f = 1: there at once
    EXPECT_DOUBLE_EQ(row->x, 130);
    EXPECT_DOUBLE_EQ(row->y, 632);
    // The letters move with the group.
    EXPECT_DOUBLE_EQ(row->letters->at(0)->x, 130);

    row->targetY = -1;
    row->changeX = false;
    // Snapping skips the glide. With changeX off, x stays at 130 although the place for targetY -1
    // would be 90 - 20 = 70; y goes to 320 - 156 = 164.
    row->snapToPosition();
    EXPECT_DOUBLE_EQ(row->x, 130);
    EXPECT_DOUBLE_EQ(row->y, 320 - 1.3 * 120);
    // With isMenuItem off, neither snapToPosition nor update moves the row, so the new targetY has
    // no effect and y stays at 164.
    row->isMenuItem = false;
    row->targetY = 5;
    row->snapToPosition();
    row->update(0.5);
    EXPECT_DOUBLE_EQ(row->y, 320 - 1.3 * 120);
}

// Adds the means to count typing sounds, taken as the living entries of the sound list. The
// stepped clock keeps real time from ending a short click between two counts.
class TypedAlphabetTest : public AlphabetTest {
protected:
    void SetUp() override {
        AlphabetTest::SetUp();
        Mixer::get().useSteppedClock();  // the typing sounds stay in the list
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the sounds go before the mixer is restarted, and
        // the base fixture comes last.
        FlxG::sound->destroy(true);
        Mixer::get().restart("dummy");
        AlphabetTest::TearDown();
    }
    static int sounds() { return FlxG::sound->list->countLiving(); }
    static int shown(const TypedAlphabet& t) {
        int n = 0;
        // Letters exist from the start and typing only makes them visible, so the revealed ones
        // are counted by that flag.
        for (const auto& l : t.letters->items) n += l->visible;
        return n;
    }
};

TEST_F(TypedAlphabetTest, RevealsOneLetterPerDelayAndFinishesOnce) {
    auto line = make<TypedAlphabet>(0, 0, "abc");
    EXPECT_FALSE(line->bold);
    EXPECT_EQ(shown(*line), 0);
    int finished = 0;
    line->onFinish = [&] { ++finished; };
    std::vector<int> seen;
    for (int frame = 0; frame < 12; ++frame) {
        line->update(0.02);
        seen.push_back(shown(*line));
    }
    // 0.02 s frames: 0.05 gathered on frames 3, 6 and 9 (the rest is dropped at each reveal).
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3}));
    // _curLetter is the index of the last letter revealed and starts at -1, so three letters end
    // at 2.
    EXPECT_EQ(line->_curLetter, 2);
    EXPECT_TRUE(line->finishedText);
    EXPECT_EQ(finished, 1);
    // Finishing a line that is already finished must not report it a second time.
    line->finishText();
    EXPECT_EQ(finished, 1);

    auto one = make<TypedAlphabet>(0, 0, "a");
    // Reaching the delay exactly is enough for a reveal, and the last letter finishes the line in
    // the same update.
    one->update(0.05);
    EXPECT_TRUE(one->finishedText);

    auto empty = make<TypedAlphabet>(0, 0, "");
    int emptyDone = 0;
    empty->onFinish = [&] { ++emptyDone; };
    // A line with no letters has nothing to reveal but still reports its end; otherwise whoever
    // waits for onFinish would never go on.
    empty->update(0.05);
    EXPECT_EQ(emptyDone, 1);

    // No delay: the whole line in one frame.
    auto instant = make<TypedAlphabet>(0, 0, "abcd", 0);
    int instantDone = 0;
    instant->onFinish = [&] { ++instantDone; };
    // With a delay of 0 even a tiny step reveals all four letters, and the callback still comes
    // once.
    instant->update(0.001);
    EXPECT_EQ(shown(*instant), 4);
    EXPECT_EQ(instantDone, 1);
}

TEST_F(TypedAlphabetTest, FastTextClicksOnEveryOtherLetter) {
    auto line = make<TypedAlphabet>(0, 0, "abcdef", 0.02);
    std::vector<int> clicks;
    // A frame is as long as the delay, so each step reveals one letter. The clicks fall on the
    // steps that begin with an even index, 0, 2 and 4, which are the second, fourth and sixth
    // letters.
    for (int i = 0; i < 6; ++i) {
        int before = sounds();
        line->update(0.02);
        clicks.push_back(sounds() - before);
    }
    // _curLetter before each step: -1, 0, 1, 2, 3, 4.
    EXPECT_EQ(clicks, (std::vector<int>{0, 1, 0, 1, 0, 1}));

    auto silent = make<TypedAlphabet>(0, 0, "abc", 0.05);
    silent->sound = "";
    int before = sounds();
    // The count has to stay the same through typing, a new text and finishText alike.
    for (int i = 0; i < 5; ++i) silent->update(0.05);
    silent->set_text("def");
    silent->finishText();
    EXPECT_EQ(sounds(), before);
}

TEST_F(TypedAlphabetTest, ResetAndNewTextsStartOver) {
    auto line = make<TypedAlphabet>(0, 0, "ab?c");
    line->finishText();
    EXPECT_EQ(shown(*line), 4);
    line->resetDialogue();
    EXPECT_EQ(shown(*line), 4);  // shown letters stay shown
    EXPECT_FALSE(line->finishedText);
    line->update(0.05);
    // The reset puts the index back to -1, so one delay brings it to 0.
    EXPECT_EQ(line->_curLetter, 0);

    Dynamic(line).set("text", "x=y");  // "=" is not in the font
    // Unlike resetDialogue, a new text starts with its letters hidden.
    EXPECT_EQ(shown(*line), 0);
    EXPECT_EQ(line->letters->length(), 2);
    line->update(0.05);
    line->update(0.05);
    // Two delays are enough for the two letters: the dropped character costs no typing step, and
    // the index ends at 1.
    EXPECT_TRUE(line->finishedText);
    EXPECT_EQ(line->_curLetter, 1);
}

TEST_F(AlphabetTest, TrackingWidgetsFollowTheirSprite) {
    // The values differ from a sprite's defaults, so a property that was not copied shows up in
    // the checks below.
    auto row = make<FlxSprite>(300, 400);
    row->alpha = 0.5;
    row->angle = 10;
    row->visible = false;
    row->scrollFactor->set(0.3, 0.4);

    auto loose = make<AttachedSprite>();
    loose->setPosition(5, 6);
    loose->update(0.1);
    // With no tracker, update leaves the sprite where it was put.
    EXPECT_DOUBLE_EQ(loose->x, 5);
    EXPECT_FALSE(loose->graphic);
    EXPECT_DOUBLE_EQ(loose->scrollFactor->x, 0);

    auto icon = make<AttachedSprite>("credits/face");
    EXPECT_TRUE(icon->graphic);
    icon->sprTracker = row;
    icon->xAdd = 10;
    icon->yAdd = -5;
    icon->angleAdd = 2;
    icon->alphaMult = 0.5;
    icon->update(0.1);
    // Each value is the tracker's joined with the icon's own: 300 + 10, 400 - 5, 10 + 2 for the
    // angle and 0.5 * 0.5 for alpha.
    EXPECT_DOUBLE_EQ(icon->x, 310);
    EXPECT_DOUBLE_EQ(icon->y, 395);
    EXPECT_DOUBLE_EQ(icon->angle, 12);
    EXPECT_DOUBLE_EQ(icon->alpha, 0.25);
    EXPECT_TRUE(icon->visible);  // visibility is not copied by default
    EXPECT_DOUBLE_EQ(icon->scrollFactor->y, 0.4);

    auto animated = make<AttachedSprite>("checkboxanim", "checkbox finish", Dynamic(), true);
    // The atlas prefix is registered and played under the name "idle".
    EXPECT_EQ(animated->animation->get_name(), "idle");

    auto value = make<AttachedText>("on", 20, 30);
    value->sprTracker = row;
    value->update(0.1);
    // The two numbers given to the constructor act as distances from the tracker: 300 + 20 and 400
    // + 30.
    EXPECT_DOUBLE_EQ(value->x, 320);
    EXPECT_DOUBLE_EQ(value->y, 430);
    EXPECT_FALSE(value->visible);       // visibility copied
    EXPECT_DOUBLE_EQ(value->alpha, 1);  // alpha not
    // The letters move in the same update as the group, so they do not trail it by a frame.
    EXPECT_DOUBLE_EQ(value->letters->at(0)->x, 320);

    auto box = make<CheckboxThingie>(0, 0, false);
    box->sprTracker = row;
    // No time passes here, so following must not depend on the elapsed time. The box keeps 130 to
    // the left and 30 below: 300 - 130 = 170 and 400 + 30 = 430.
    box->update(0);
    EXPECT_DOUBLE_EQ(box->x, 170);
    EXPECT_DOUBLE_EQ(box->y, 430);
    EXPECT_DOUBLE_EQ(box->alpha, 0.5);
}

TEST_F(AlphabetTest, CheckboxTurnsAndComesToRest) {
    auto on = make<CheckboxThingie>(0, 0, true);
    // A box built as on starts at rest, without playing the turn.
    EXPECT_EQ(on->animation->get_name(), "checked");
    // Each of the four animations has its own offset, such as (3, 12) for "checked" and (0, 2) for
    // "unchecked". It has to change along with the animation, or the box would be drawn out of
    // place.
    EXPECT_DOUBLE_EQ(on->offset->x, 3);
    EXPECT_DOUBLE_EQ(on->offset->y, 12);
    EXPECT_TRUE(on->daValue);

    auto box = make<CheckboxThingie>(0, 0, false);
    EXPECT_EQ(box->animation->get_name(), "unchecked");
    EXPECT_DOUBLE_EQ(box->offset->x, 0);
    EXPECT_DOUBLE_EQ(box->offset->y, 2);
    Dynamic(box).set("daValue", true);
    EXPECT_EQ(box->animation->get_name(), "checking");
    EXPECT_DOUBLE_EQ(box->offset->x, 34);
    auto turn = box->animation->curAnim;
    box->set_daValue(true);  // already turning on: no restart
    EXPECT_EQ(box->animation->curAnim, turn);
    // The turn goes over to "checked" by itself when its frames run out. The limit of 60 updates
    // keeps the loop from hanging if that did not happen.
    for (int i = 0; i < 60 && box->animation->get_name() == "checking"; ++i) box->update(1.0 / 24);
    EXPECT_EQ(box->animation->get_name(), "checked");
    EXPECT_DOUBLE_EQ(box->offset->y, 12);
    box->set_daValue(false);
    EXPECT_EQ(box->animation->get_name(), "unchecking");
    EXPECT_DOUBLE_EQ(box->offset->y, 28);
    box->set_daValue(true);  // reversed mid-turn
    EXPECT_EQ(box->animation->get_name(), "checking");
}

}  // namespace
