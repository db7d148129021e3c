// Leaving a play state frees what it built: the state itself, its notes (held
// notes and their pieces included, spawned or not) and its singers.
#include "PlayStateFixture.h"

#include "flixel/FlxState.h"

#include <algorithm>
#include <vector>

namespace {

// Drops every object only the list still holds, until none is left to drop;
// what stays is kept alive by something else (a reference cycle, say).
template <class T>
size_t dropUnowned(std::vector<Ref<T>>& list) {
    bool dropped = true;
    while (dropped) {
        dropped = false;
        for (auto& r : list)
            if (r && r->refCount() == 1) {
                r = nullptr;
                dropped = true;
            }
    }
    return static_cast<size_t>(std::count_if(list.begin(), list.end(), [](const Ref<T>& r) { return bool(r); }));
}

}  // namespace

TEST_F(PlayStateTest, SwitchingAwayFreesTheStateItsNotesAndSingers) {
    struct Case {
        const char* name;
        int frames;  // frames played before switching away
    };
    // Right after the build (nothing spawned), and a few seconds into the song
    // on bot play (notes spawned, hit and held).
    const Case cases[] = {{"just built", 1}, {"into the song", 60 * 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClientPrefs::resetToDefaults();
        setting("botplay", true);
        Ref<PlayState> play = start(chart("tutorial"));
        ASSERT_TRUE(play);
        std::vector<Ref<Note>> notes(play->lanes.unspawnNotes->items.begin(), play->lanes.unspawnNotes->items.end());
        ASSERT_TRUE(std::any_of(notes.begin(), notes.end(), [](const Ref<Note>& n) { return n->isSustainNote; }));
        std::vector<Ref<FlxSprite>> singers{play->singers.boyfriend, play->singers.dad, play->singers.gf};
        for (auto& s : singers) ASSERT_TRUE(s);

        step(c.frames);
        if (c.frames > 1) {
            ASSERT_TRUE(std::any_of(notes.begin(), notes.end(), [](const Ref<Note>& n) { return n->wasGoodHit; }));
        }

        FlxG::switchState(make<FlxState>());
        step(2);
        ASSERT_TRUE(play->destroyed);
        // The finished state stays readable through instance until the next one.
        EXPECT_EQ(PlayState::instance.get(), play.get());
        PlayState::instance = nullptr;
        EXPECT_EQ(play->refCount(), 1) << "something still holds the play state";
        play = nullptr;

        EXPECT_EQ(dropUnowned(notes), 0u) << "notes left alive";
        EXPECT_EQ(dropUnowned(singers), 0u) << "singers left alive";
    }
}

TEST_F(PlayStateTest, DestroyedStateIgnoresLateCallsAndDestroysOnce) {
    setting("botplay", true);
    ClientPrefs::noteOffset = 500;  // finishSong waits on a timer
    Ref<PlayState> play = start(chart("tutorial"));
    ASSERT_TRUE(play);
    step(60 * 4);
    play->changers.cpuControlled = false;
    play->updateScore(false);  // a score tween holding the state
    play->finishSong();        // a finish timer holding the state
    ASSERT_TRUE(play->progress.finishTimer);
    ASSERT_TRUE(play->hud.scoreTxtTween);
    play->destroy();
    play->destroy();
    EXPECT_EQ(play->lanes.unspawnNotes->length(), 0);
    EXPECT_FALSE(play->progress.finishTimer);
    EXPECT_FALSE(play->hud.scoreTxtTween);
    // Calls on the finished state do nothing.
    play->finishSong();
    play->endSong();
    play->update(1.0 / 60);
    EXPECT_FALSE(play->flow.endingSong);
    EXPECT_FALSE(play->progress.finishTimer);
}

// During the song a note that left play is freed unless a note still in use
// needs it (a piece's previous note or its head); faded score pop-ups leave
// the state's members.
TEST_F(PlayStateTest, NotesAndPopUpsAreFreedAsTheyLeavePlay) {
    setting("botplay", true);
    Ref<PlayState> play = start(chart("tutorial"));
    ASSERT_TRUE(play);
    std::vector<Ref<Note>> notes(play->lanes.unspawnNotes->items.begin(), play->lanes.unspawnNotes->items.end());
    step(60 * 20);
    ASSERT_FALSE(play->flow.endingSong);
    size_t gone = static_cast<size_t>(
        std::count_if(notes.begin(), notes.end(), [](const Ref<Note>& n) { return n->destroyed; }));
    ASSERT_GT(gone, 20u);
    dropUnowned(notes);
    std::vector<const Note*> needed;
    for (const auto& n : notes)
        if (n && !n->destroyed) needed.insert(needed.end(), {n->prevNote, n->parent.get()});
    for (const auto& n : notes) {
        if (!n || !n->destroyed) continue;
        EXPECT_NE(std::find(needed.begin(), needed.end(), n.get()), needed.end())
            << "a note at " << n->strumTime << " left play and is still held";
    }
    EXPECT_TRUE(std::none_of(play->members->items.begin(), play->members->items.end(), [](const Ref<FlxBasic>& b) {
        return b && b->destroyed;
    })) << "a destroyed pop-up is still a member";
    EXPECT_GT(play->score.combo, 3);
}
