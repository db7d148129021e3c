#include "ClientPrefs.h"
#include "Conductor.h"
#include "MusicBeatState.h"
#include "MusicBeatSubstate.h"
#include "PlayState.h"
#include "SessionReset.h"

#include "core/Anon.h"
#include "core/Array.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// Records the hooks it receives as "s<step>", "b<beat>", "x<section>".
class ProbeState : public MusicBeatState {
public:
    std::vector<std::string> log;
    void stepHit() override {
        log.push_back("s" + std::to_string(curStep));
        MusicBeatState::stepHit();
    }
    void beatHit() override { log.push_back("b" + std::to_string(curBeat)); }
    void sectionHit() override { log.push_back("x" + std::to_string(curSection)); }
};

class ProbeSubstate : public MusicBeatSubstate {
public:
    std::vector<std::string> log;
    void beatHit() override { log.push_back("b" + std::to_string(curBeat)); }
};

// A chart record whose sections have these beat counts (null: a null entry;
// a negative count: a section without sectionBeats).
Dynamic chart(const std::vector<double>& beats) {
    auto notes = newDynArray();
    for (double b : beats) {
        if (b == 0) {
            notes->push(Dynamic());
            continue;
        }
        auto section = make<Anon>();
        if (b > 0) section->set("sectionBeats", b);
        notes->push(Dynamic(section));
    }
    auto song = make<Anon>();
    song->set("notes", Dynamic(notes));
    return Dynamic(song);
}

class MusicBeatStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        Conductor::bpmChangeMap = newArray<Ref<BpmChangeMark>>();
        Conductor::changeBPM(100);  // 150 ms per step
        Conductor::songPosition = 0;
        ClientPrefs::noteOffset = 0;
        gametest::resetPlaySession();
    }
    void TearDown() override {
        gametest::resetPlaySession();
        Conductor::songPosition = 0;
        ClientPrefs::noteOffset = 0;
    }
    static void at(MusicBeatState& s, double step) {
        Conductor::songPosition = step * 150;
        s.update(1.0 / 60);
    }
};

TEST_F(MusicBeatStateTest, StepAndBeatHooksFollowTheClock) {
    struct Case {
        const char* name;
        std::vector<double> steps;
        std::vector<std::string> hooks;
        int curStep, curBeat;
    };
    const Case cases[] = {
        {"count-in stays silent", {-1, -5, -2}, {}, -2, -1},
        {"first step, no beat at 0", {1}, {"s1"}, 1, 0},
        {"beat on step 4", {1, 2, 3, 4, 5}, {"s1", "s2", "s3", "s4", "b1", "s5"}, 5, 1},
        {"jump: one call for the frame", {10, 40}, {"s10", "s40", "b10"}, 40, 10},
        {"same step twice: one call", {6, 6.5}, {"s6"}, 6, 1},
        {"back to 0: no call", {3, 0}, {"s3"}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeState s;
        for (double step : c.steps) at(s, step);
        EXPECT_EQ(s.log, c.hooks);
        EXPECT_EQ(s.curStep, c.curStep);
        EXPECT_EQ(s.curBeat, c.curBeat);
        EXPECT_EQ(s.curSection, 0);  // no chart: no sections
        EXPECT_EQ(s.stepsToDo, 0);
    }
}

TEST_F(MusicBeatStateTest, NoteOffsetShiftsThePositionDownward) {
    ClientPrefs::noteOffset = 20;
    ProbeState s;
    Conductor::songPosition = 20;
    s.updateCurStep();
    EXPECT_DOUBLE_EQ(s.curDecStep, 0);
    EXPECT_EQ(s.curStep, 0);
    Conductor::songPosition = 19;
    s.updateCurStep();
    s.updateBeat();
    EXPECT_DOUBLE_EQ(s.curDecStep, -1.0 / 150);
    EXPECT_EQ(s.curStep, -1);
    EXPECT_EQ(s.curBeat, -1);
    EXPECT_DOUBLE_EQ(s.curDecBeat, -1.0 / 600);
}

TEST_F(MusicBeatStateTest, TempoMarkPicksTheStepBase) {
    // From 3000 ms on, 200 ms steps starting at step 20.
    Conductor::bpmChangeMap->push(make<BpmChangeMark>(20, 3000, 75, 200));
    ProbeState s;
    Conductor::songPosition = 3000 + 200 * 2.5;
    s.updateCurStep();
    EXPECT_DOUBLE_EQ(s.curDecStep, 22.5);
    EXPECT_EQ(s.curStep, 22);
}

TEST_F(MusicBeatStateTest, SectionsForwardBackAndFractional) {
    struct Case {
        const char* name;
        std::vector<double> beats;
        std::vector<double> steps;
        std::vector<std::string> sections;  // the sectionHit calls only
        int curSection, stepsToDo;
    };
    const Case cases[] = {
        {"jump over two sections", {4, 4, 4, 4}, {10, 40}, {"x1", "x2"}, 2, 48},
        {"seek back recounts silently",
         {4, 4, 4, 4, 4, 4, 4, 4},
         {100, 20},
         {"x1", "x2", "x3", "x4", "x5", "x6"},
         1,
         32},
        {"three-beat section ends at 12", {3, 4}, {11, 12}, {"x1"}, 1, 28},
        {"2.6 beats round to 10 steps", {2.6, 4}, {9, 10}, {"x1"}, 1, 26},
        {"missing beats count as 4", {-1, 4}, {15, 16}, {"x1"}, 1, 32},
        {"past the chart's end counts 4", {4}, {33}, {"x1", "x2"}, 2, 48},
        {"a null section counts 4 on rollback", {4, 0, 4, 4}, {40, 17}, {"x1", "x2"}, 1, 32},
        // Rolled back to step 49, the walk counts each section's own beats: the
        // next step stays in section 2 and no hook fires for a section past the chart.
        {"rollback counts each section's own beats", {0, 8, 4}, {50, 49, 50}, {"x1", "x2"}, 2, 64},
        // A section of no steps takes no time, as in the tempo map: the next
        // one starts on the same step, forward and on rollback.
        {"a section of no steps counts none", {4, 0.1, 4}, {16}, {"x1", "x2"}, 2, 32},
        {"rollback over a section of no steps", {4, 0.1, 4, 4}, {40, 16}, {"x1", "x2", "x3"}, 2, 32},
        {"negative step: rollback does nothing", {4, 4}, {20, -3}, {"x1"}, 1, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayState::SONG = chart(c.beats);
        ProbeState s;
        for (double step : c.steps) at(s, step);
        std::vector<std::string> sections;
        for (const auto& h : s.log)
            if (h[0] == 'x') sections.push_back(h);
        EXPECT_EQ(sections, c.sections);
        EXPECT_EQ(s.curSection, c.curSection);
        EXPECT_EQ(s.stepsToDo, c.stepsToDo);
    }
}

// The section that brings a tempo change begins where the tempo map puts the
// change, also after a section of no steps.
TEST_F(MusicBeatStateTest, TheWalkAndTheTempoMapAgreeOnASectionOfNoSteps) {
    Dynamic song = chart({4, 0.1, 4, 4});
    song.set("bpm", 100);
    song.get("notes").at(2).set("changeBPM", true);
    song.get("notes").at(2).set("bpm", 200);
    Conductor::mapBPMChanges(song);
    ASSERT_EQ(Conductor::bpmChangeMap->length(), 1);
    const int changeStep = Conductor::bpmChangeMap->at(0)->stepTime;
    EXPECT_EQ(changeStep, 16);
    Conductor::bpmChangeMap = newArray<Ref<BpmChangeMark>>();  // keep 150 ms steps for at()
    PlayState::SONG = song;
    ProbeState s;
    at(s, changeStep - 1);
    EXPECT_EQ(s.curSection, 0);
    at(s, changeStep);
    EXPECT_EQ(s.curSection, 2);
    EXPECT_EQ(s.log.back(), "x2");
}

TEST_F(MusicBeatStateTest, HugeSectionsAndStepsNeverOverflowTheCounters) {
    PlayState::SONG = chart({1e300, 4});
    ProbeState s;
    at(s, 10);
    EXPECT_EQ(s.stepsToDo, 4 * Conductor::MAX_SECTION_BEATS);
    // A position or a tempo mark past the Int limit of steps saturates.
    PlayState::SONG = Dynamic();
    ProbeState far;
    Conductor::songPosition = 1e300;
    far.update(1.0 / 60);
    EXPECT_EQ(far.curStep, std::numeric_limits<int>::max());
    Conductor::bpmChangeMap->push(make<BpmChangeMark>(std::numeric_limits<int>::max(), 0, 100, 150));
    ProbeState marked;
    at(marked, 1e6);
    EXPECT_EQ(marked.curStep, std::numeric_limits<int>::max());
    // The section walk stops at the saturated count.
    PlayState::SONG = chart({4});
    ProbeState walked;
    walked.stepsToDo = std::numeric_limits<int>::max() - 50;
    at(walked, 1e6);
    EXPECT_EQ(walked.stepsToDo, std::numeric_limits<int>::max());
    EXPECT_EQ(walked.curSection, 4);
}

TEST_F(MusicBeatStateTest, RecountPastTheRecordedSectionCallsOnce) {
    PlayState::SONG = chart({4, 4, 4, 4});
    ProbeState s;
    s.curStep = 60;  // section still 0, as a script may leave it
    at(s, 40);
    EXPECT_EQ(s.log, (std::vector<std::string>{"s40", "b10", "x2"}));
    EXPECT_EQ(s.curSection, 2);
    EXPECT_EQ(s.stepsToDo, 48);
}

TEST_F(MusicBeatStateTest, EveryOperationIsReachableByName) {
    PlayState::SONG = chart({4, 4, 4});
    Ref<ProbeState> s = make<ProbeState>();
    Dynamic byName(s);
    for (const char* name : {"create", "update", "stepHit", "beatHit", "sectionHit", "updateBeat", "updateSection",
                             "updateCurStep", "rollbackSection", "getBeatsOnSection", "get_controls"})
        EXPECT_TRUE(byName.get(name).isFunction()) << name;
    // The section walks run by name as they do from update.
    s->curStep = 20;
    byName.get("updateSection")({});
    EXPECT_EQ(s->curSection, 1);
    EXPECT_EQ(s->stepsToDo, 32);
    s->curStep = 40;
    byName.get("rollbackSection")({});
    EXPECT_EQ(s->curSection, 2);
    EXPECT_EQ(s->log, (std::vector<std::string>{"x1", "x2"}));
}

TEST_F(MusicBeatStateTest, SubstateCallsBeatHitOnlyOnNewMultiplesOfFour) {
    ProbeSubstate s;
    for (double step : {-4.0, 0.0, 3.0, 4.0, 4.5, 7.0, 12.0, 13.0}) {
        Conductor::songPosition = step * 150;
        s.update(1.0 / 60);
    }
    EXPECT_EQ(s.log, (std::vector<std::string>{"b1", "b3"}));
    EXPECT_EQ(s.curStep, 13);
    EXPECT_EQ(s.curBeat, 3);
}

}  // namespace
