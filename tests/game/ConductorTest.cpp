/*
 * Checks the Conductor's conversions between song time, steps, beats and tempo, and its grading of
 * note hits. changeBPM sets the tempo in force, while mapBPMChanges walks a chart's sections and
 * records a mark wherever the tempo really changes. The conversions start from the last mark at or
 * before the asked position, or from the tempo in force when there is none. Times are in
 * milliseconds and a beat has four steps. All of this is static state, so the fixture restores the
 * tempo, the marks and the play session.
 */
#include "Conductor.h"
#include "PlayState.h"
#include "Rating.h"
#include "SessionReset.h"
#include "core/Trace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Builds one chart section. A null bpm leaves the key out altogether, which lets a test ask for a
// tempo change that names no tempo.
Dynamic section(double beats, Dynamic changeBpm = false, Dynamic bpm = nullptr) {
    auto s = newAnon();
    s->set("sectionBeats", beats);
    s->set("changeBPM", changeBpm);
    if (!bpm.isNull()) s->set("bpm", bpm);
    s->set("sectionNotes", newDynArray());
    return s;
}

Dynamic chart(double bpm, std::initializer_list<Dynamic> sections) {
    auto song = newAnon();
    song->set("bpm", bpm);
    song->set("notes", newDynArray(sections));
    return song;
}

// The trace sink captures this fixture, so the earlier sink must be put back before the fixture is
// destroyed. The play session is reset because one test installs a PlayState.
class ConductorTest : public ::testing::Test {
protected:
    void SetUp() override {
        prevSink = setTraceSink([this](const std::string& l) { traces.push_back(l); });
        Conductor::changeBPM(100);
        Conductor::bpmChangeMap = newArray<Ref<BpmChangeMark>>();
    }
    void TearDown() override {
        setTraceSink(prevSink);
        Conductor::changeBPM(100);
        Conductor::bpmChangeMap = newArray<Ref<BpmChangeMark>>();
        gametest::resetPlaySession();
    }
    TraceSink prevSink;
    std::vector<std::string> traces;
};

TEST_F(ConductorTest, StartValuesAndChangeBpm) {
    EXPECT_DOUBLE_EQ(Conductor::bpm, 100);
    // A beat lasts 60000 / bpm milliseconds, so 100 gives 600, and a step is a quarter of that,
    // 150.
    EXPECT_DOUBLE_EQ(Conductor::crochet, 600);
    EXPECT_DOUBLE_EQ(Conductor::stepCrochet, 150);
    Conductor::changeBPM(150);
    EXPECT_DOUBLE_EQ(Conductor::crochet, 400);
    EXPECT_DOUBLE_EQ(Conductor::stepCrochet, 100);
    EXPECT_NEAR(Conductor::safeZoneOffset, 166.67, 0.01);
    EXPECT_DOUBLE_EQ(Conductor::calculateCrochet(120), 500);
}

TEST_F(ConductorTest, UnusableTempoNeverReachesTheClock) {
    for (double bad : {0.0, -120.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        // A rejected tempo leaves the earlier one in force, so each pass of the loop still finds
        // 100.
        Conductor::changeBPM(bad);
        EXPECT_DOUBLE_EQ(Conductor::bpm, 100) << bad;
        EXPECT_DOUBLE_EQ(Conductor::stepCrochet, 150) << bad;
    }
    // Change marks with a missing, zero or negative tempo are skipped.
    Conductor::mapBPMChanges(
        chart(100, {section(4, true, 0), section(4, true), section(4, true, -5), section(4, true, 150)}));
    ASSERT_EQ(Conductor::bpmChangeMap->length(), 1);
    // The three skipped changes still take up their sections: 3 x 16 = 48 steps, and 48 x 150 ms =
    // 7200 ms.
    EXPECT_EQ(Conductor::bpmChangeMap->at(0)->stepTime, 48);
    EXPECT_DOUBLE_EQ(Conductor::bpmChangeMap->at(0)->songTime, 7200);
    EXPECT_GE(traces.size(), 4u);
    // A chart whose own tempo is unusable keeps the tempo in force.
    Conductor::mapBPMChanges(chart(0, {section(4), section(4, true, 200)}));
    // The tempo in force is still 100, so the first section lasts 16 x 150 = 2400 ms.
    EXPECT_DOUBLE_EQ(Conductor::bpmChangeMap->at(0)->songTime, 2400);
    // A step length forced to 0 by name gives finite conversions.
    Conductor::bpmChangeMap = newArray<Ref<BpmChangeMark>>();
    // Writing the member by name goes around changeBPM and its check, which is how a zero step
    // length can arise at all.
    Classes::find("Conductor")->setStatic("stepCrochet", 0);
    EXPECT_TRUE(std::isfinite(Conductor::getStep(1000)));
    EXPECT_EQ(Conductor::getBeatRounded(1000), 0);
}

TEST_F(ConductorTest, TempoMapAcrossAChange) {
    Conductor::mapBPMChanges(
        chart(100, {section(4), section(4), section(4, true, 100), section(4), section(4, true, 150), section(4)}));
    ASSERT_EQ(Conductor::bpmChangeMap->length(), 1);  // section 2 keeps the tempo: no mark
    auto m = Conductor::bpmChangeMap->at(0);
    // Four sections of 16 steps come before the change: 64 steps of 150 ms make 9600 ms.
    EXPECT_EQ(m->stepTime, 64);
    EXPECT_DOUBLE_EQ(m->songTime, 9600);
    EXPECT_DOUBLE_EQ(m->bpm, 150);
    EXPECT_DOUBLE_EQ(m->stepCrochet, 100);
    // The text up to the first ": " is a prefix and is cut off. The message has more of these
    // separators, so the search must run from the front.
    EXPECT_EQ(traces.back().substr(traces.back().find(": ") + 2),
              "new BPM map BUDDY [{stepTime: 64, songTime: 9600, bpm: 150, stepCrochet: 100}]");

    struct Case {
        double time, step;
    };
    // Past the mark, time counts at the new step length: 12000 ms is 64 + (12000 - 9600) / 100 =
    // step 88.
    for (auto c : {Case{0, 0}, Case{4800, 32}, Case{9600, 64}, Case{12000, 88}})
        EXPECT_DOUBLE_EQ(Conductor::getStep(c.time), c.step) << c.time;
    EXPECT_DOUBLE_EQ(Conductor::getBeat(12000), 22);
    EXPECT_DOUBLE_EQ(Conductor::beatToSeconds(16), 9600);
    // The result is in milliseconds despite the method's name. Beat 20 is step 80, 16 steps past
    // the mark: 9600 + 16 x 100 = 11200.
    EXPECT_DOUBLE_EQ(Conductor::beatToSeconds(20), 11200);
    EXPECT_DOUBLE_EQ(Conductor::beatToSeconds(4), 2400);
    EXPECT_DOUBLE_EQ(Conductor::getCrotchetAtTime(10000), 400);
    EXPECT_DOUBLE_EQ(Conductor::getBPMFromStep(70)->bpm, 150);
    // The fraction of a millisecond is dropped before dividing, not the fraction of a step: 50.5
    // ms past the mark counts as 50, giving 64 + 0.5.
    EXPECT_DOUBLE_EQ(Conductor::getStepRounded(9650.5), 64.5);
    EXPECT_EQ(Conductor::getBeatRounded(12000), 22);
}

TEST_F(ConductorTest, FirstSectionChangeAndFractionalSections) {
    Conductor::mapBPMChanges(chart(100, {section(4, true, 120), section(3), section(2.6), section(4, true, 60)}));
    ASSERT_EQ(Conductor::bpmChangeMap->length(), 2);
    // A change in the very first section gives a mark at step 0, and its tempo of 120 sets the 125
    // ms steps used for the sections after it.
    EXPECT_EQ(Conductor::bpmChangeMap->at(0)->stepTime, 0);
    EXPECT_DOUBLE_EQ(Conductor::bpmChangeMap->at(0)->songTime, 0);
    // 16 + 12 + 10 whole steps of 125 ms (a 2.6-beat section counts 10 steps).
    EXPECT_EQ(Conductor::bpmChangeMap->at(1)->stepTime, 38);
    EXPECT_DOUBLE_EQ(Conductor::bpmChangeMap->at(1)->songTime, 38 * 125);
}

TEST_F(ConductorTest, DefaultMarkUsesTheTempoInForce) {
    EXPECT_DOUBLE_EQ(Conductor::getStep(3000), 20);
    Conductor::mapBPMChanges(chart(100, {section(4), section(4, true, 200)}));
    Conductor::changeBPM(150);
    // This time lies before the first mark, so a default mark is returned. It takes the 150 set
    // just above, not the chart's own 100.
    auto before = Conductor::getBPMFromSeconds(-10);
    EXPECT_EQ(before->stepTime, 0);
    EXPECT_DOUBLE_EQ(before->bpm, 150);
    EXPECT_DOUBLE_EQ(before->stepCrochet, 100);
}

TEST_F(ConductorTest, SectionBeats) {
    auto song = chart(100, {section(3), Dynamic()});
    auto noBeats = newAnon();
    // This section exists but has no sectionBeats key, unlike the null section before it. Both
    // must fall back to four beats.
    song.get("notes").asArray()->pushDyn(noBeats);
    EXPECT_DOUBLE_EQ(Conductor::getSectionBeats(song, 0), 3);
    EXPECT_DOUBLE_EQ(Conductor::getSectionBeats(song, 1), 4);  // null section
    EXPECT_DOUBLE_EQ(Conductor::getSectionBeats(song, 2), 4);  // no value
    EXPECT_DOUBLE_EQ(Conductor::getSectionBeats(song, 9), 4);  // past the end
    EXPECT_DOUBLE_EQ(Conductor::getSectionBeats(Dynamic(), 0), 4);
}

TEST_F(ConductorTest, HugeSectionsAreBoundedAndStepsSaturate) {
    // Each section counts at most MAX_SECTION_BEATS beats; a negative count none.
    auto song = chart(100, {section(1e300), section(-1e9), section(4, true, 120)});
    EXPECT_DOUBLE_EQ(Conductor::getSectionBeats(song, 0), Conductor::MAX_SECTION_BEATS);
    EXPECT_DOUBLE_EQ(Conductor::getSectionBeats(song, 1), 0);
    Conductor::mapBPMChanges(song);
    ASSERT_EQ(Conductor::bpmChangeMap->length(), 1);
    // The first section counts as the maximum and the negative one as nothing, so the mark comes
    // right after the first section's steps.
    EXPECT_EQ(Conductor::bpmChangeMap->at(0)->stepTime, 4 * Conductor::MAX_SECTION_BEATS);

    // So many huge sections that their steps pass the Int limit.
    auto many = chart(100, {});
    // At four steps a beat, 600000 sections pass 2147483647 only if the cap is at least 895 beats.
    // With a lower MAX_SECTION_BEATS this loop would need more sections.
    for (int i = 0; i < 600000; ++i) many.get("notes").asArray()->pushDyn(section(Conductor::MAX_SECTION_BEATS));
    many.get("notes").asArray()->pushDyn(section(4, true, 200));
    Conductor::mapBPMChanges(many);
    ASSERT_EQ(Conductor::bpmChangeMap->length(), 1);
    EXPECT_EQ(Conductor::bpmChangeMap->at(0)->stepTime, std::numeric_limits<int>::max());
    EXPECT_TRUE(std::isfinite(Conductor::getStep(1e12)));
}

TEST_F(ConductorTest, JudgeNoteWalksTheGradesInOrder) {
    EXPECT_FALSE(Conductor::judgeNote(Dynamic(), 10));  // no play state
    PlayState::instance = make<PlayState>();
    EXPECT_FALSE(Conductor::judgeNote(Dynamic(), 10));  // no grades
    // The grades are pushed from narrowest to widest window, with the fallback last. The walk
    // takes the first window that fits, so another order would change the results.
    for (auto [name, window] : {std::pair{"sick", 45}, {"good", 90}, {"bad", 135}, {"shit", 0}}) {
        auto r = make<Rating>(name);
        r->hitWindow = window;
        PlayState::instance->score.ratingsData->push(r);
    }
    struct Case {
        double diff;
        const char* grade;
    };
    // Window edges are inclusive: 45 is still "sick" and 45.01 is "good". Past 135 no window fits
    // and the last grade is returned, although its own window is 0.
    for (auto c : {Case{0, "sick"}, Case{45, "sick"}, Case{45.01, "good"}, Case{90, "good"}, Case{135, "bad"},
                   Case{136, "shit"}, Case{10000, "shit"}})
        EXPECT_EQ(Conductor::judgeNote(Dynamic(), c.diff)->name, c.grade) << c.diff;
    // A difference of 1 would fit the first grade, so getting "good" shows that the walk moved on
    // to the next one.
    PlayState::instance->score.ratingsData->at(0)->hitWindow = nullptr;  // a grade without a window is skipped
    EXPECT_EQ(Conductor::judgeNote(Dynamic(), 1)->name, "good");
}

TEST_F(ConductorTest, ReachableByName) {
    const ClassInfo* cls = Classes::find("Conductor");
    ASSERT_TRUE(cls);
    // The call by name changes the same static tempo: 120 gives beats of 500 ms and steps of 125
    // ms, so 1000 ms is step 8.
    cls->getStatic("changeBPM")({Dynamic(120)});
    EXPECT_DOUBLE_EQ(cls->getStatic("crochet").asFloat(), 500);
    EXPECT_DOUBLE_EQ(cls->getStatic("getStep")({Dynamic(1000)}).asFloat(), 8);
    Dynamic mark = cls->getStatic("getBPMFromSeconds")({Dynamic(0)});
    EXPECT_DOUBLE_EQ(mark.get("stepCrochet").asFloat(), 125);
}

}  // namespace
