/*
 * Checks a note from construction to destruction: lane position, skin, hold pieces, type presets,
 * hit timing and access by name. Building a note can change the one before it, since a new hold
 * piece links itself to the previous note and turns a previous end piece into a stretched middle
 * piece, so the order of the make calls matters. Static members of Conductor, ClientPrefs and
 * PlayState feed positions, times and sizes, and the tests set them before the notes are built or
 * updated. Setting multSpeed or noteType by name runs its setter, unless Access::Field is passed.
 */
#include "Note.h"
#include "Paths.h"
#include "PlayFieldFixture.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/animation/FlxAnimationController.h"

#include <cmath>
#include <functional>

namespace {

class NoteTest : public PlayFieldTest {};

// Gives an empty string when nothing is playing, so notes without animations can be compared like
// the others instead of dereferencing a null curAnim.
std::string anim(const Note& n) { return n.animation->curAnim ? n.animation->curAnim->name : ""; }

// The arrow of the default skin is 157 pixels square, drawn at 0.7 of that.
constexpr double kArrow = 109;

TEST_F(NoteTest, ArrowsStartOffScreenInTheirLane) {
    ClientPrefs::noteOffset = 25;
    struct Case {
        int lane;
        bool middleScroll;
        bool inEditor;
        double x, time, size;
        std::string animation;
    };
    // Lanes are 112 pixels apart from 92, so lane 3 is at 92 + 3 * 112 = 428; middle scroll moves
    // it 320 to the left, to 108. The note offset turns 1000 into 1025, except in the editor,
    // which keeps the chart's own time and draws the arrow 40 pixels square.
    const Case cases[] = {
        {0, false, false, 92, 1025, kArrow, "purpleScroll"}, {1, false, false, 204, 1025, kArrow, "blueScroll"},
        {2, false, false, 316, 1025, kArrow, "greenScroll"}, {3, false, false, 428, 1025, kArrow, "redScroll"},
        {3, true, false, 108, 1025, kArrow, "redScroll"},    {1, false, true, 204, 1000, 40, "blueScroll"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lane);
        ClientPrefs::middleScroll = c.middleScroll;
        auto note = make<Note>(1000, c.lane, nullptr, false, c.inEditor);
        EXPECT_DOUBLE_EQ(note->x, c.x);
        EXPECT_DOUBLE_EQ(note->y, -2000);
        EXPECT_DOUBLE_EQ(note->strumTime, c.time);
        EXPECT_EQ(anim(*note), c.animation);
        // 157 * 0.7 is 109.9, but the note's size is the whole number 109.
        EXPECT_NEAR(note->width, c.size, 1e-9);
        EXPECT_NEAR(note->height, c.size, 1e-9);
        // Without a previous note both links point back at the note itself, so code that follows
        // them finds a note and not null.
        EXPECT_EQ(note->prevNote, note.get());
        EXPECT_EQ(note->nextNote, note.get());
        EXPECT_DOUBLE_EQ(note->earlyHitMult, 1);
        ASSERT_TRUE(note->colorSwap);
        EXPECT_EQ(note->shader.get(), note->colorSwap->shader.get());
        // The default skin is loaded although texture stays empty: the member holds a name set on
        // this note, not the name of the skin in use.
        EXPECT_EQ(note->texture.asString(), "");
    }
}

TEST_F(NoteTest, HoldPiecesStretchWithTheStepAndTheScrollSpeed) {
    // The song speed is read from the PlayState instance while a piece is being stretched, so it
    // has to be in place before the first hold piece is built.
    PlayState::instance = make<PlayState>();
    PlayState::instance->songSpeed = 2;
    ClientPrefs::downScroll = true;
    auto head = make<Note>(0, 2);
    auto first = make<Note>(150, 2, head.get(), true);
    // A new piece starts as the unstretched end of the hold, because nothing follows it yet.
    EXPECT_EQ(anim(*first), "greenholdend");
    EXPECT_DOUBLE_EQ(first->scale->y, 1);
    EXPECT_DOUBLE_EQ(first->alpha, 0.6);
    EXPECT_DOUBLE_EQ(first->multAlpha, 0.6);
    EXPECT_TRUE(first->flipY);
    EXPECT_TRUE(first->hitsoundDisabled);
    EXPECT_FALSE(first->copyAngle);
    EXPECT_DOUBLE_EQ(first->earlyHitMult, 0.5);
    // The piece is centred under the arrow: half the arrow less half the end piece.
    EXPECT_NEAR(first->offsetX, kArrow / 2 - first->width / 2, 1e-9);
    EXPECT_NEAR(first->x, 316 + first->offsetX, 1e-9);

    // Building the second piece changes the first: it becomes a middle piece and is stretched,
    // while the new one takes over the end shape. The head is no hold piece, so it keeps its arrow
    // animation.
    auto second = make<Note>(300, 2, first.get(), true);
    EXPECT_EQ(head->nextNote, first.get());
    EXPECT_EQ(first->nextNote, second.get());
    EXPECT_EQ(second->prevNote, first.get());
    EXPECT_EQ(anim(*first), "greenhold");
    EXPECT_EQ(anim(*second), "greenholdend");
    EXPECT_EQ(anim(*head), "greenScroll");
    // 150 ms steps: 150 / 100 * 1.05, times the scroll speed.
    EXPECT_NEAR(first->scale->y, 1.575 * 2, 1e-9);
    EXPECT_NEAR(first->height, 1.575 * 2 * first->frameHeight, 1e-9);
    EXPECT_DOUBLE_EQ(second->scale->y, 1);

    // A new speed factor stretches hold pieces only.
    double headHeight = head->height, endHeight = second->height, holdHeight = first->height;
    // The setter rescales by the change of the factor: going from 1 to 2 doubles the middle
    // piece's height. The arrow and the end piece go through the same setter and keep their size.
    for (auto& n : {head, first, second}) Dynamic(n).set("multSpeed", 2);
    EXPECT_NEAR(first->height, holdHeight * 2, 1e-9);
    EXPECT_DOUBLE_EQ(second->height, endHeight);
    EXPECT_DOUBLE_EQ(head->height, headHeight);
    // A plain field write only stores the number.
    Dynamic(first).set("multSpeed", 4, Access::Field);
    EXPECT_NEAR(first->height, holdHeight * 2, 1e-9);
    EXPECT_DOUBLE_EQ(first->multSpeed, 4);
}

TEST_F(NoteTest, APieceWithoutPreviousNoteIsItsOwnHoldPiece) {
    auto piece = make<Note>(0, 0, nullptr, true);
    EXPECT_EQ(piece->prevNote, piece.get());
    EXPECT_EQ(piece->nextNote, piece.get());
    // The piece counts as its own previous note, so the step that turns the previous piece into a
    // middle one acts on the piece itself. It ends up as a stretched hold and not as an end, with
    // 150 / 100 * 1.05 = 1.575 and no song speed on top.
    EXPECT_EQ(anim(*piece), "purplehold");
    EXPECT_NEAR(piece->scale->y, 1.575, 1e-9);
}

TEST_F(NoteTest, DestroyedNotesStayReadableAndLetGo) {
    auto head = make<Note>(0, 0);
    auto piece = make<Note>(150, 0, head.get(), true);
    EXPECT_FALSE(head->tail);  // made when reached by name
    auto byName = Dynamic(head).get("tail");
    ASSERT_TRUE(byName.asArray());
    EXPECT_EQ(byName.asArray()->length(), 0);
    ASSERT_TRUE(head->tail);
    // Head and piece now hold each other, one through tail and the other through parent; destroy
    // has to break this circle or neither would be freed.
    head->tail->push(piece);
    Dynamic(piece).set("parent", head);
    // The raw pointer is kept for comparing after the test gives up its own reference; from then
    // on the piece is what keeps the head alive.
    Note* weakHead = head.get();
    head->destroy();
    // A second destroy must do no harm and leave the tail as an empty list, not as null.
    head->destroy();
    EXPECT_EQ(head->tail->length(), 0);
    head = nullptr;
    // The piece still reaches its head and previous note.
    EXPECT_EQ(piece->parent.get(), weakHead);
    EXPECT_EQ(piece->prevNote, weakHead);
    EXPECT_DOUBLE_EQ(piece->prevNote->strumTime, 0);
    // The head points forward only while the piece lives.
    Ref<Note> keep(weakHead);
    // The reference in keep was taken while the piece still held the head, so the head outlives
    // the piece and its link can be read. The piece really goes away here because the emptied tail
    // no longer holds it; the head's forward link must then read as null and not dangle.
    piece->destroy();
    piece = nullptr;
    EXPECT_EQ(keep->nextNote, nullptr);
}

TEST_F(NoteTest, PixelSheetsCutIntoCells) {
    PlayState::isPixelStage = true;
    auto head = make<Note>(0, 1);
    // 68 x 85 sheet: 17-pixel cells drawn six times larger; lane 1's arrow is cell 5.
    EXPECT_EQ(anim(*head), "blueScroll");
    // The sheet has 68 / 17 = 4 columns, one for each lane, and the arrows are in the second row:
    // 4 + 1 = 5. The drawn width is 17 * 6 = 102.
    EXPECT_EQ(head->animation->get_frameIndex(), 5);
    EXPECT_DOUBLE_EQ(head->width, 102);
    EXPECT_FALSE(head->antialiasing);

    auto first = make<Note>(150, 1, head.get(), true);
    // 28 x 12 ENDS sheet: 7 x 6 cells, no x correction, 30 pixels to the right.
    EXPECT_DOUBLE_EQ(first->originalHeightForCalcs, 6);
    EXPECT_DOUBLE_EQ(first->lastNoteOffsetXForPixelAutoAdjusting, 0);
    EXPECT_DOUBLE_EQ(first->offsetX, 30);
    EXPECT_DOUBLE_EQ(first->x, 204 + 30);
    // The ENDS sheet also has four columns, with middle pieces in the first row and ends in the
    // second. Lane 1's end is therefore cell 5, and it moves to cell 1 once another piece follows.
    EXPECT_EQ(first->animation->get_frameIndex(), 5);
    EXPECT_DOUBLE_EQ(first->scale->y, 6);
    EXPECT_DOUBLE_EQ(first->height, 36);

    auto second = make<Note>(300, 1, first.get(), true);
    EXPECT_EQ(anim(*first), "bluehold");
    EXPECT_EQ(first->animation->get_frameIndex(), 1);
    // Pixel middle pieces get a further factor of 1.19 on top of the step stretch: 6 * 1.575 *
    // 1.19 = 11.2455. The end piece keeps the plain zoom of 6.
    EXPECT_NEAR(first->scale->y, 6 * 1.575 * 1.19, 1e-9);
    EXPECT_DOUBLE_EQ(second->scale->y, 6);
}

TEST_F(NoteTest, SkinComesFromTheTextureTheChartOrTheDefault) {
    auto key = [](const Note& n) { return n.graphic ? n.graphic->key : std::string("none"); };
    auto plain = make<Note>(0, 0);
    EXPECT_NE(key(*plain).find("images/NOTE_assets.png"), std::string::npos);

    setChart("");
    EXPECT_NE(key(*make<Note>(0, 0)).find("images/NOTE_assets.png"), std::string::npos);

    // One character is enough for notes (receptors ask for two).
    setChart("x");
    auto single = make<Note>(0, 0);
    // A skin that can't be found is traced and leaves the note without graphic or animation, but
    // the note is still built. There is no fall back to the default skin, which is used just for a
    // null or empty name.
    EXPECT_TRUE(traced("oh no its returning null NOOOO"));
    EXPECT_FALSE(single->graphic);
    EXPECT_EQ(anim(*single), "");

    setChart(nullptr);
    auto hurtSkin = make<Note>(0, 0);
    Dynamic(hurtSkin).set("texture", "HURTNOTE_assets");
    EXPECT_NE(key(*hurtSkin).find("HURTNOTE_assets"), std::string::npos);
    EXPECT_EQ(anim(*hurtSkin), "purpleScroll");

    // The same value again loads nothing.
    descriptionReads.clear();
    auto before = hurtSkin->frames;
    // Unchanged frames show that the setter returned early; a reload would have given the note its
    // frames anew.
    hurtSkin->set_texture("HURTNOTE_assets");
    EXPECT_EQ(hurtSkin->frames, before);
    EXPECT_TRUE(descriptionReads.empty());
}

TEST_F(NoteTest, OneSkinIsReadOnceForAllNotes) {
    std::vector<Ref<Note>> notes;
    Note* prev = nullptr;
    for (int i = 0; i < 40; ++i) {
        notes.push_back(make<Note>(i * 100.0, i % 4, prev, i % 3 != 0));
        // The raw pointer stays valid when the vector grows, because growing moves the references
        // and not the notes they point to.
        prev = notes.back().get();
    }
    EXPECT_EQ(readsOf("NOTE_assets.xml"), 1);
    for (auto& n : notes) EXPECT_EQ(n->graphic, notes[0]->graphic);
}

TEST_F(NoteTest, NoteTypesApplyTheirPresets) {
    // Entry 1 belongs to lane 1, the lane used below. Hue is given in degrees and the other two in
    // percent, so 90, 50 and -20 become 90 / 360 = 0.25, 0.5 and -0.2.
    ClientPrefs::arrowHSV->setAt(1, newArray<int>({90, 50, -20}));
    struct Case {
        std::string type;
        bool sustain;
        std::function<void(const Note&)> check;
    };
    const Case cases[] = {
        {"Alt Animation", false, [](const Note& n) { EXPECT_EQ(n.animSuffix, "-alt"); }},
        {"GF Sing", false, [](const Note& n) { EXPECT_TRUE(n.gfNote); }},
        {"No Animation", false,
         [](const Note& n) {
             EXPECT_TRUE(n.noAnimation);
             EXPECT_TRUE(n.noMissAnimation);
         }},
        {"Some Mod Type", false,
         [](const Note& n) {
             EXPECT_FALSE(n.noAnimation);
             EXPECT_EQ(n.animSuffix, "");
             EXPECT_NEAR(n.colorSwap->hue, 0.25, 1e-12);
             EXPECT_NEAR(n.colorSwap->saturation, 0.5, 1e-12);
             EXPECT_NEAR(n.colorSwap->brightness, -0.2, 1e-12);
             EXPECT_NEAR(n.noteSplashHue, 0.25, 1e-12);
             EXPECT_NEAR(n.noteSplashBrt, -0.2, 1e-12);
         }},
        {"Hurt Note", false,
         [](const Note& n) {
             EXPECT_TRUE(n.ignoreNote);
             EXPECT_TRUE(n.hitCausesMiss);
             EXPECT_TRUE(n.lowPriority);
             EXPECT_DOUBLE_EQ(n.missHealth, 0.3);
             EXPECT_EQ(n.noteSplashTexture.asString(), "HURTnoteSplashes");
             // The hurt preset sets the colours back to zero, so the lane's 0.25 from the
             // preferences must not tint the hurt skin.
             EXPECT_DOUBLE_EQ(n.colorSwap->hue, 0);
             EXPECT_DOUBLE_EQ(n.noteSplashHue, 0);
             EXPECT_NE(n.graphic->key.find("HURTNOTE_assets"), std::string::npos);
             EXPECT_EQ(n.animation->curAnim->name, "blueScroll");
         }},
        {"Hurt Note", true, [](const Note& n) { EXPECT_DOUBLE_EQ(n.missHealth, 0.1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto note = make<Note>(0, 1, nullptr, c.sustain);
        // Set before the type, so the preset is applied to a note already marked as the player's.
        note->mustPress = true;
        Dynamic(note).set("noteType", c.type);
        EXPECT_EQ(note->noteType.asString(), c.type);
        c.check(*note);
    }

    // The preset applies once; an empty name takes nothing back.
    auto hurt = make<Note>(0, 1);
    hurt->set_noteType("Hurt Note");
    // The 5 serves as a marker: if the same name ran the preset again, the value would be back at
    // 0.3.
    hurt->missHealth = 5;
    hurt->set_noteType("Hurt Note");
    EXPECT_DOUBLE_EQ(hurt->missHealth, 5);
    hurt->set_noteType("");
    EXPECT_TRUE(hurt->hitCausesMiss);
    // A plain field write stores the name only.
    auto plain = make<Note>(0, 1);
    Dynamic(plain).set("noteType", "Hurt Note", Access::Field);
    EXPECT_FALSE(plain->hitCausesMiss);
}

TEST_F(NoteTest, HurtNoteLoadsTheChartSkinWithItsPrefix) {
    enterScratch();
    for (const char* to : {"mods/images/notes/custom", "mods/images/other"}) {
        copyFromProject("assets/images/NOTE_assets.png", std::string(to) + ".png");
        copyFromProject("assets/images/NOTE_assets.xml", std::string(to) + ".xml");
    }
    copyFromProject("assets/images/HURTNOTE_assets.png", "mods/images/notes/HURTcustom.png");
    copyFromProject("assets/images/HURTNOTE_assets.xml", "mods/images/notes/HURTcustom.xml");
    setChart("notes/custom", "chartSplash");
    auto note = make<Note>(0, 0);
    EXPECT_EQ(note->graphic->key, "mods/images/notes/custom.png");
    note->set_texture("other");
    EXPECT_EQ(note->graphic->key, "mods/images/other.png");
    // The prefix goes before the file name and not before the folder, so notes/custom becomes
    // notes/HURTcustom. It is built from the chart's skin even though this note had its own
    // texture, and texture still says other afterwards.
    note->set_noteType("Hurt Note");
    EXPECT_EQ(note->graphic->key, "mods/images/notes/HURTcustom.png");
    EXPECT_EQ(note->animation->curAnim->name, "purpleScroll");
    EXPECT_EQ(note->texture.asString(), "other");
    EXPECT_EQ(note->noteSplashTexture.asString(), "HURTnoteSplashes");
    auto other = make<Note>(0, 0);
    other->set_noteType("");
    EXPECT_EQ(other->noteSplashTexture.asString(), "chartSplash");
}

TEST_F(NoteTest, LanesWithoutColourGetNoAnimations) {
    auto beyond = make<Note>(0, 5);
    EXPECT_EQ(beyond->animation->getNumAnimations(), 0);
    // Lanes past the last colour still get a colour swap; what they lack is the animations, since
    // those are named after the lane's colour.
    EXPECT_TRUE(beyond->colorSwap);
    auto beyondPiece = make<Note>(0, 5, beyond.get(), true);
    EXPECT_EQ(beyondPiece->animation->getNumAnimations(), 0);

    setChart(nullptr, "chartSplash");
    auto marker = make<Note>(0, -1);
    EXPECT_FALSE(marker->graphic);
    EXPECT_FALSE(marker->colorSwap);
    EXPECT_FALSE(marker->shader);
    // A negative lane gets no lane offset: x stays at the base of 92 and doesn't become 92 - 112 =
    // -20.
    EXPECT_DOUBLE_EQ(marker->x, 92);
    // For a negative lane the setter takes the chart's splash skin but neither stores the name nor
    // applies the preset.
    marker->set_noteType("Hurt Note");
    EXPECT_TRUE(marker->noteType.isNull());
    EXPECT_FALSE(marker->hitCausesMiss);
    EXPECT_EQ(marker->noteSplashTexture.asString(), "chartSplash");
}

TEST_F(NoteTest, HitWindowFlagsFollowTheSongPosition) {
    Conductor::safeZoneOffset = 100;
    struct Case {
        bool sustain;
        double late, position;
        bool canBeHit, tooLate;
    };
    // With the note at 1000 and a zone of 100, it can be hit while 1000 < position + 100 * early
    // and 1000 > position - 100 * late, both strict. Lateness ignores the multiplier and starts
    // once 1000 < position - 100. At 1150 with a late factor of 2 both flags hold, as 1000 lies
    // above 950 and below 1050; with 0.5 at 1075 neither does. Pieces have an early factor of 0.5,
    // so they open after 950.
    const Case cases[] = {
        {false, 1, 900, false, false},  // exactly at the early edge
        {false, 1, 901, true, false},     {false, 1, 1099, true, false},
        {false, 1, 1100, false, false},                                  // exactly at the late edge
        {false, 1, 1101, false, true},    {false, 2, 1150, true, true},  // a wider late window overlaps lateness
        {false, 0.5, 1075, false, false}, {true, 1, 940, false, false},  // pieces open half as early
        {true, 1, 960, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        Note* prev = nullptr;
        // The head and the piece share the time 1000, so one set of positions serves both kinds.
        auto head = make<Note>(1000, 0);
        if (c.sustain) prev = head.get();
        auto note = c.sustain ? make<Note>(1000, 0, prev, true) : head;
        note->mustPress = true;
        note->lateHitMult = c.late;
        note->set_alpha(0.8);
        Conductor::songPosition = c.position;
        note->update(0);
        EXPECT_EQ(note->canBeHit, c.canBeHit);
        EXPECT_EQ(note->tooLate, c.tooLate);
        EXPECT_DOUBLE_EQ(note->alpha, c.tooLate ? 0.3 : 0.8);
    }

    // Lateness sticks, dims only brighter notes, and never in the editor.
    auto faint = make<Note>(1000, 0);
    auto editor = make<Note>(1000, 0, nullptr, false, true);
    for (auto& n : {faint, editor}) n->mustPress = true;
    faint->set_alpha(0.2);
    Conductor::songPosition = 1200;
    faint->update(0);
    editor->update(0);
    EXPECT_DOUBLE_EQ(faint->alpha, 0.2);
    EXPECT_DOUBLE_EQ(editor->alpha, 1);
    EXPECT_TRUE(editor->tooLate);
    // Going back to a time long before the note doesn't clear the flag, so a missed note stays
    // missed.
    Conductor::songPosition = 0;
    faint->update(0);
    EXPECT_TRUE(faint->tooLate);
}

// Notes built inside a NoteSkins::Reuse scope get what they would get outside
// it, and a sweep of the image cache or another mod folder in the middle is
// seen by the next note.
TEST_F(NoteTest, NotesBuiltTogetherMatchNotesBuiltAlone) {
    Paths::currentModDirectory = "";
    auto tracked = [](const std::function<void()>& build) {
        // A fresh list catches just the assets marked as used by this build, so the two ways of
        // building can be compared mark by mark.
        Paths::localTrackedAssets = newArray<SharedString>();
        build();
        return Paths::localTrackedAssets->items;
    };
    make<Note>(0, 0);  // the skin's first parse marks its image twice
    Ref<Note> alone[2];
    auto aloneTracked = tracked([&] {
        alone[0] = make<Note>(0, 0);
        alone[1] = make<Note>(0, 1, alone[0].get(), true);
    });
    ASSERT_FALSE(aloneTracked.empty());

    // The scope stays open until the test ends, so the sweep and the change of mod folder below
    // both happen while skins are being reused.
    NoteSkins::Reuse scope;
    Ref<Note> together[2];
    auto togetherTracked = tracked([&] {
        together[0] = make<Note>(0, 0);
        together[1] = make<Note>(0, 1, together[0].get(), true);
    });
    // Reuse may skip the lookup but not the marking: the sweep destroys images that aren't marked,
    // even if notes still show them.
    EXPECT_EQ(togetherTracked, aloneTracked);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(together[i]->frames, alone[i]->frames);
        EXPECT_EQ(anim(*together[i]), anim(*alone[i]));
        EXPECT_DOUBLE_EQ(together[i]->width, alone[i]->width);
        EXPECT_DOUBLE_EQ(together[i]->height, alone[i]->height);
    }

    // Nothing marked as used: the sweep destroys the skin's image.
    Paths::localTrackedAssets = newArray<SharedString>();
    Paths::clearUnusedMemory();
    ASSERT_TRUE(alone[0]->graphic->destroyed);
    auto afterSweep = make<Note>(0, 0);
    ASSERT_TRUE(afterSweep->graphic);
    EXPECT_FALSE(afterSweep->graphic->destroyed);
    // The next note must notice that the remembered image was destroyed, load it again and
    // register the new one in the cache.
    EXPECT_EQ(Paths::currentTrackedAssets->get(afterSweep->graphic->key), afterSweep->graphic);
    EXPECT_EQ(anim(*afterSweep), "purpleScroll");

    enterScratch();
    copyFromProject("assets/images/NOTE_assets.png", "mods/pack/images/NOTE_assets.png");
    copyFromProject("assets/images/NOTE_assets.xml", "mods/pack/images/NOTE_assets.xml");
    Paths::currentModDirectory = "pack";
    auto fromMod = make<Note>(0, 0);
    Paths::currentModDirectory = "";
    // A skin remembered for one mod folder must not be handed out for another, although the skin
    // name is the same.
    EXPECT_EQ(fromMod->graphic->key, "mods/pack/images/NOTE_assets.png");
}

TEST_F(NoteTest, OpponentNotesAreReachedOnTime) {
    Conductor::safeZoneOffset = 100;
    auto head = make<Note>(1000, 3);
    auto piece = make<Note>(1100, 3, head.get(), true);
    // Notes without mustPress are hit by the clock: not at 999, but at 1000, when their time is
    // reached. canBeHit stays false for them even inside the window.
    Conductor::songPosition = 999;
    head->update(0);
    EXPECT_FALSE(head->wasGoodHit);
    EXPECT_FALSE(head->canBeHit);
    Conductor::songPosition = 1000;
    head->update(0);
    EXPECT_TRUE(head->wasGoodHit);
    // The piece is inside its early window (50 ms) and its head was reached.
    Conductor::songPosition = 1051;
    piece->update(0);
    // At 1051 the piece's time of 1100 is below 1051 + 50 = 1101, so it is taken 49 ms early,
    // which also requires that the previous note was hit.
    EXPECT_TRUE(piece->wasGoodHit);
    auto lonely = make<Note>(1100, 3, make<Note>(0, 3).get(), true);
    lonely->update(0);
    // The previous note was never updated, so it doesn't count as hit although its time of 0 is
    // long past, and the piece has to wait.
    EXPECT_FALSE(lonely->wasGoodHit);
}

// Notes with equal colours share one colour swap and the default lists until
// one of those members is reached by name; a write through that name changes
// that note alone, and its shader stays the one its colour swap drives.
TEST_F(NoteTest, ANoteReachedByNameChangesAlone) {
    // Reads the value the shader would draw with; index 0 is hue, 1 saturation and 2 brightness.
    auto uTime = [](const Note& n, int i) { return n.shader->param("uTime")->value.at(i).asFloat(); };
    struct Case {
        const char* what;
        std::function<void(Dynamic)> write;
        std::function<void(const Note&)> changed;
    };
    const Case cases[] = {
        {"colorSwap.hue", [](Dynamic n) { n.get("colorSwap").set("hue", 0.5); },
         [&](const Note& n) {
             EXPECT_DOUBLE_EQ(n.colorSwap->hue, 0.5);
             EXPECT_DOUBLE_EQ(uTime(n, 0), 0.5);
         }},
        {"shader",
         [](Dynamic n) { n.get("shader").as<openfl::Shader>()->param("uTime")->value.asArray()->setDyn(1, 0.75); },
         [&](const Note& n) { EXPECT_DOUBLE_EQ(uTime(n, 1), 0.75); }},
        {"colArray", [](Dynamic n) { n.get("colArray").asArray()->setDyn(0, "orange"); },
         [](const Note& n) { EXPECT_EQ(n.colArray->at(0), "orange"); }},
        {"pixelInt", [](Dynamic n) { n.get("pixelInt").asArray()->setDyn(3, 7); },
         [](const Note& n) { EXPECT_EQ(n.pixelInt->at(3), 7); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both notes are in lane 1 and have equal colours, so they start out sharing; a write
        // through a must split it off without touching b.
        auto a = make<Note>(0, 1), b = make<Note>(10, 1, a.get());
        c.write(Dynamic(a.get()));
        c.changed(*a);
        EXPECT_EQ(a->shader.get(), a->colorSwap->shader.get());
        EXPECT_DOUBLE_EQ(b->colorSwap->hue, 0);
        EXPECT_DOUBLE_EQ(uTime(*b, 0), 0);
        EXPECT_DOUBLE_EQ(uTime(*b, 1), 0);
        EXPECT_EQ(b->colArray->at(0), "purple");
        EXPECT_EQ(b->pixelInt->at(3), 3);
        // A note built afterwards starts from the defaults too.
        auto later = make<Note>(20, 1);
        // Had the write reached the shared defaults, this new note would show it even if b had
        // been split off in time.
        EXPECT_DOUBLE_EQ(uTime(*later, 0), 0);
        EXPECT_EQ(later->colArray->at(0), "purple");
    }
    // Colours set from the code follow the same rule.
    auto a = make<Note>(0, 2), b = make<Note>(10, 2, a.get());
    a->setColours(0.1, 0.2, 0.3);
    EXPECT_DOUBLE_EQ(uTime(*a, 2), 0.3);
    EXPECT_EQ(a->shader.get(), a->colorSwap->shader.get());
    EXPECT_DOUBLE_EQ(uTime(*b, 2), 0);
    b->setColours(0.1, 0.2, 0.3);
    EXPECT_DOUBLE_EQ(uTime(*b, 0), 0.1);
    // Both notes had the same colours a moment ago and may share a swap again, so resetting a must
    // leave b at 0.1.
    a->setColours(0, 0, 0);
    EXPECT_DOUBLE_EQ(uTime(*a, 0), 0);
    EXPECT_DOUBLE_EQ(uTime(*b, 0), 0.1);
}

TEST_F(NoteTest, MembersAnswerByName) {
    // Only time and lane are passed; the remaining constructor arguments take their defaults,
    // which makes the note its own previous note.
    Dynamic note = Classes::find("Note")->create({Dynamic(500), Dynamic(2)});
    ASSERT_TRUE(note.as<Note>());
    EXPECT_EQ(note.get("strumTime").asFloat(), 500);
    EXPECT_EQ(note.get("rating").asString(), "unknown");
    EXPECT_EQ(note.get("prevNote").as<Note>(), note.as<Note>());
    EXPECT_EQ(note.get("colArray").at(2).asString(), "green");
    EXPECT_DOUBLE_EQ(Classes::find("Note")->getStatic("swagWidth").asFloat(), 112);
    EXPECT_TRUE(note.get("noteType").isNull());
    EXPECT_DOUBLE_EQ(note.get("distance").asFloat(), 2000);
    EXPECT_DOUBLE_EQ(note.get("hitHealth").asFloat(), 0.023);
    // extraData is made on first use and keeps what is stored in it.
    note.get("extraData").as<MapBase>()->setDyn("kind", "spin");
    EXPECT_EQ(note.get("extraData").as<MapBase>()->getDyn("kind").asString(), "spin");
}

}  // namespace
