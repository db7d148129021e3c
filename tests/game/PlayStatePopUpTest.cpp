// The pop-ups of a hit: which sprites join the play state, where in its
// members, and the pictures they show, on hits that reuse the pictures and
// after the caches are cleared.
#include "PlayStateInputFixture.h"

#include "Paths.h"
#include "flixel/graphics/FlxGraphic.h"

#include <set>

namespace {

// The members a call added, in member order.
template <class F>
std::vector<Ref<FlxSprite>> added(PlayState& ps, F&& call) {
    std::set<FlxBasic*> before;
    for (const auto& m : ps.members->items) before.insert(m.get());
    call();
    std::vector<Ref<FlxSprite>> out;
    for (const auto& m : ps.members->items)
        if (m && !before.count(m.get())) out.push_back(refCast<FlxSprite>(m));
    return out;
}

TEST_F(PlayLaneTest, AHitsPopUpsAreItsPicturesBelowTheReceptors) {
    begin(true);
    std::vector<Ref<Note>> heads;
    for (const auto& n : play->lanes.unspawnNotes->items)
        if (n->mustPress && !n->isSustainNote) heads.push_back(n);
    ASSERT_GE(heads.size(), 4u);
    struct Case {
        bool showCombo;
        int combo;
        bool clearFirst;
        std::vector<std::string> pictures;  // rating, combo word, digits
    };
    const Case cases[] = {
        {false, 7, false, {"sick", "num0", "num0", "num7"}},
        {true, 123, false, {"sick", "combo", "num1", "num2", "num3"}},
        {false, 45, true, {"sick", "num0", "num4", "num5"}},
        {false, 9, false, {"sick", "num0", "num0", "num9"}},
    };
    for (size_t c = 0; c < std::size(cases); ++c) {
        const Case& k = cases[c];
        SCOPED_TRACE(c);
        if (k.clearFirst) {
            Paths::clearStoredMemory();
            Paths::clearUnusedMemory();
        }
        play->popUps.showCombo = k.showCombo;
        play->score.combo = k.combo;
        const Ref<Note>& note = heads[c];
        auto sprites = added(*play, [&] { play->popUpScore(note, note->strumTime); });
        ASSERT_EQ(sprites.size(), k.pictures.size());
        int strums = play->indexOf(play->lanes.strumLineNotes);
        for (size_t i = 0; i < sprites.size(); ++i) {
            ASSERT_TRUE(sprites[i]);
            Ref<FlxGraphic> expected = Paths::image(k.pictures[i]);
            ASSERT_TRUE(expected);
            EXPECT_EQ(sprites[i]->graphic.get(), expected.get()) << k.pictures[i];
            EXPECT_FALSE(sprites[i]->graphic->destroyed);
            // Just below the receptors, in the order they were made.
            EXPECT_EQ(play->indexOf(sprites[i]), strums - static_cast<int>(sprites.size() - i));
        }
        // Each digit one step right of the one before.
        size_t first = k.showCombo ? 2 : 1;
        for (size_t i = first + 1; i < sprites.size(); ++i) EXPECT_NEAR(sprites[i]->x - sprites[i - 1]->x, 43.0, 1e-9);
    }
}

}  // namespace
