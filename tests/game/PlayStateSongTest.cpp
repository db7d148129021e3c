// A whole chart played headless on bot play, from the countdown to the end.
#include "PlayStateFixture.h"

#include "HealthIcon.h"
#include "flixel/math/FlxRect.h"
#include "flixel/text/FlxText.h"

#include <cmath>
#include <map>
#include <set>

namespace {

// Runs songs frame by frame and checks what became of the notes, the song clock, the HUD and the
// counters. The first test uses a PlayState subclass that counts the step, beat and section hooks
// before passing them on, and fills a log per note in the frame loop that is judged once the song
// has ended. The second asks for music that does not exist and checks that the song still moves on
// and finishes.
class HookCountingPlay : public PlayState {
public:
    int steps = 0, beats = 0, sections = 0;
    void stepHit() override {
        ++steps;
        PlayState::stepHit();
    }
    void beatHit() override {
        ++beats;
        PlayState::beatHit();
    }
    void sectionHit() override {
        ++sections;
        PlayState::sectionHit();
    }
};

// NAN stands for an event not seen yet. Two neighbouring frames are kept per event, because its
// timing is right when the due moment lies between them.
struct NoteLog {
    double spawnedAt = NAN;    // song position of the frame that spawned it
    double beforeSpawn = NAN;  // song position of the frame before
    double hitAt = NAN;        // song position of the frame that hit it
    double beforeHit = NAN;
    bool clipped = false;
    bool placedWrong = false;
};

}  // namespace

TEST_F(PlayStateTest, BotPlaysAWholeChartFromCountdownToEnd) {
    struct Case {
        const char* name;
        bool downScroll, middleScroll;
    };
    const Case cases[] = {{"up scroll", false, false}, {"down scroll", true, false}, {"middle scroll", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClientPrefs::resetToDefaults();
        ClientPrefs::downScroll = c.downScroll;
        ClientPrefs::middleScroll = c.middleScroll;
        setting("botplay", true);
        Ref<HookCountingPlay> play = start<HookCountingPlay>(chart("tutorial"));
        ASSERT_TRUE(play);
        ASSERT_EQ(PlayState::instance.get(), play.get());
        ASSERT_TRUE(play->countdown.startedCountdown);
        ASSERT_EQ(play->lanes.strumLineNotes->get_length(), 8);

        // unspawnNotes is drained as the song runs, so the references are copied first. They also
        // keep the notes alive, which keeps the raw pointers used as map keys valid and distinct.
        std::vector<Ref<Note>> all(play->lanes.unspawnNotes->items.begin(), play->lanes.unspawnNotes->items.end());
        ASSERT_GT(all.size(), 10u);
        std::map<Note*, NoteLog> log;
        // Notes of a song slower than speed 1 need a longer lead: speed 0.5 doubles spawnTime.
        // Faster songs keep the plain spawnTime.
        double lead = play->lanes.spawnTime / std::min(1.0, play->songSpeed);
        double prevPos = Conductor::songPosition;
        double firstIconX = play->hud.iconP1->x;
        std::set<std::string> timeTexts;
        double lastPercent = 0;
        bool percentWentBack = false;

        int frames = 0;
        while (!play->flow.endingSong && frames < 60 * 120) {
            // Taken before the step, so a player note that is hit afterwards but missing from this
            // set was hit in this very frame.
            std::set<Note*> hitBefore;
            for (auto& n : all)
                if (n->wasGoodHit) hitBefore.insert(n.get());
            step();
            ++frames;
            double pos = Conductor::songPosition;
            for (auto& n : all) {
                NoteLog& l = log[n.get()];
                if (n->spawned && std::isnan(l.spawnedAt)) {
                    l.spawnedAt = pos;
                    l.beforeSpawn = prevPos;
                }
                if (n->mustPress && n->wasGoodHit && !hitBefore.count(n.get())) {
                    l.hitAt = pos;
                    l.beforeHit = prevPos;
                }
                if (n->clipRect) l.clipped = true;
                // A live head note not yet reached sits distance pixels from its receptor.
                if (n->spawned && !n->destroyed && play->lanes.notes->contains(n) && !n->isSustainNote) {
                    auto& side = n->mustPress ? play->lanes.playerStrums : play->lanes.opponentStrums;
                    Ref<StrumNote> s = side->memberAt(n->noteData);
                    // Notes travel 0.45 pixels per millisecond at speed 1. A note 1000 ms away
                    // gives pos - strumTime = -1000, so it sits 450 pixels below its receptor in
                    // up scroll and 450 above it in down scroll.
                    double dist = (pos - n->strumTime) * (c.downScroll ? 0.45 : -0.45) * play->songSpeed;
                    if (std::abs(n->y - (s->y + dist)) > 0.01 || std::abs(n->x - (s->x + n->offsetX)) > 0.01)
                        l.placedWrong = true;
                }
            }
            if (!play->flow.startingSong) {
                timeTexts.insert(play->hud.timeTxt->text);
                if (play->progress.songPercent + 1e-9 < lastPercent) percentWentBack = true;
                lastPercent = play->progress.songPercent;
            }
            prevPos = pos;
        }
        ASSERT_TRUE(play->flow.endingSong) << "the song did not end on the music's completion";
        EXPECT_FALSE(play->flow.startingSong);
        EXPECT_GT(play->progress.songLength, 30000);

        for (auto& n : all) {
            const NoteLog& l = log[n.get()];
            SCOPED_TRACE("note at " + std::to_string(n->strumTime) + (n->mustPress ? " player" : " opponent"));
            ASSERT_FALSE(std::isnan(l.spawnedAt));
            // A note must appear in the first frame with less than the lead left. With a lead of
            // 2000 ms, a frame with 2005 ms to go spawns nothing and the next, with about 1988,
            // does.
            EXPECT_LT(n->strumTime - l.spawnedAt, lead);
            EXPECT_GE(n->strumTime - l.beforeSpawn, lead);
            EXPECT_FALSE(l.placedWrong);
            if (n->mustPress) {
                EXPECT_TRUE(n->wasGoodHit);
                if (!n->isSustainNote) {
                    // The bot hits a head note in the first frame at or past its strum time, not
                    // earlier.
                    EXPECT_GE(l.hitAt, n->strumTime);
                    EXPECT_LT(l.beforeHit, n->strumTime);
                } else {
                    EXPECT_TRUE(l.clipped);
                }
            } else {
                EXPECT_TRUE(n->hitByOpponent);
                if (n->isSustainNote) {
                    EXPECT_TRUE(l.clipped);
                }
            }
        }
        EXPECT_EQ(play->score.songMisses, 0);
        EXPECT_TRUE(play->lanes.notes->members->empty());
        EXPECT_TRUE(play->lanes.unspawnNotes->empty());

        // The time bar ran forward to its end and the text counted down.
        EXPECT_FALSE(percentWentBack);
        EXPECT_GT(lastPercent, 0.95);
        EXPECT_GT(timeTexts.size(), 30u);
        EXPECT_TRUE(timeTexts.count("0:00"));
        // Hits raised health, and the icons followed the bar.
        EXPECT_GT(play->health, 1);
        EXPECT_NE(play->hud.iconP1->x, firstIconX);

        // 100 BPM: a step every 150 ms from the first step to the song's end.
        int expectedSteps = static_cast<int>(play->progress.songLength / 150);
        // A song of 60000 ms would give 400 steps, 100 beats and 25 sections. The tolerances leave
        // room for a hook more or less around the start and the end.
        EXPECT_NEAR(play->steps, expectedSteps, 2);
        EXPECT_NEAR(play->beats, expectedSteps / 4, 1);
        EXPECT_NEAR(play->sections, expectedSteps / 16, 1);
        // The next case starts a song of its own, so this state is destroyed and the global game
        // and state are cleared first.
        FlxG::game->_state->destroy();
        FlxG::game = nullptr;
        FlxG::state = nullptr;
    }
}

TEST_F(PlayStateTest, WithoutAnInstrumentalTheSongPlaysSilentlyToItsEnd) {
    setting("botplay", true);
    Dynamic song = chart("tutorial");
    song.set("song", "No Such Song");  // no music under this name
    song.set("needsVoices", false);
    Ref<PlayState> play = start(song);
    ASSERT_TRUE(play);
    double lastNote = 0;
    for (const auto& n : play->lanes.unspawnNotes->items) lastNote = std::max(lastNote, n->strumTime);
    ASSERT_GT(lastNote, 5000);
    double prev = Conductor::songPosition;
    bool stalled = false;
    int frames = 0;
    while (!play->flow.endingSong && frames < 60 * 120) {
        step();
        ++frames;
        // With no music to follow, the position must still grow in each frame once the song has
        // started; an equal value already counts as a stall.
        if (!play->flow.startingSong && Conductor::songPosition <= prev) stalled = true;
        prev = Conductor::songPosition;
    }
    EXPECT_FALSE(stalled);
    ASSERT_TRUE(play->flow.endingSong);
    EXPECT_GE(prev, lastNote);
    // With no music to measure, the length must come out within a second of the last note's time.
    EXPECT_NEAR(play->progress.songLength, lastNote, 1000);
    bool named = false;
    for (const auto& l : traces)
        named |= l.find("No playable instrumental (assets/songs/no-such-song/Inst.ogg)") != std::string::npos;
    EXPECT_TRUE(named);
    for (const auto& b : play->lanes.notes->members->items) {
        auto* n = static_cast<Note*>(b.get());
        // Member slots can be null. Of the player's notes still in the group, hold pieces may be
        // unhit, but a head note must have been hit.
        if (n && n->mustPress) {
            EXPECT_TRUE(n->wasGoodHit || n->isSustainNote) << n->strumTime;
        }
    }
}
