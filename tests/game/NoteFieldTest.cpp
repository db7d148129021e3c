// The note field on its own: chart rows to notes under the piece budget, the
// spawn window, presses graded at their own time from the table handed in.
#include "PlayFieldFixture.h"

#include "core/Anon.h"
#include "play/NoteField.h"
#include "play/NoteTypes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

class NoteFieldTest : public PlayFieldTest {
protected:
    Ref<FlxTypedGroup<Note>> notes = make<FlxTypedGroup<Note>>();
    Array<Ref<Note>> waiting = newArray<Ref<Note>>();
    Ref<FlxTypedGroup<StrumNote>> player = make<FlxTypedGroup<StrumNote>>();
    Ref<FlxTypedGroup<StrumNote>> opponent = make<FlxTypedGroup<StrumNote>>();
    NoteField field{notes, waiting, player, opponent};

    static Dynamic section(bool mustHit, std::initializer_list<DynArray> rows) {
        auto s = newAnon();
        s->set("mustHitSection", mustHit);
        DynArray list = newDynArray();
        for (const DynArray& r : rows) list->push(Dynamic(r));
        s->set("sectionNotes", Dynamic(list));
        return Dynamic(s);
    }
    Ref<Note> live(double time, int lane) {
        auto n = make<Note>(time, lane);
        n->mustPress = true;
        n->canBeHit = true;
        notes->add(n);
        return n;
    }
};

TEST_F(NoteFieldTest, RowsBecomeHeadsWithPiecesOnTheirSide) {
    field.beginChart();
    NoteField::ChartRules rules;
    rules.songEnd = 10000;
    rules.speed = 1;
    rules.linkTails = true;
    int heads = 0;
    field.addSection(section(true, {newDynArray({500.0, 1, 300.0, 3}), newDynArray({200.0, 5, 0.0}),
                                    newDynArray({std::nan(""), 0, 0.0})}),
                     rules, [&](const Ref<Note>&) { ++heads; });
    EXPECT_EQ(heads, 2);
    ASSERT_EQ(waiting->length(), 5);  // a head, its three pieces, the opponent's note
    const Ref<Note>& head = waiting->at(0);
    EXPECT_TRUE(head->mustPress);
    EXPECT_EQ(head->noteType.toString(), NoteTypes::list->at(3));
    ASSERT_TRUE(head->tail);
    EXPECT_EQ(head->tail->length(), 3);
    EXPECT_TRUE(waiting->at(1)->isSustainNote);
    EXPECT_FALSE(waiting->at(4)->mustPress);
    EXPECT_EQ(waiting->at(4)->noteData, 1);
    EXPECT_DOUBLE_EQ(field.chartEnd(), 800);
    bool skipped = false;  // the row without a time
    for (const std::string& t : traces) skipped = skipped || t.find("Skipped 1 notes") != std::string::npos;
    EXPECT_TRUE(skipped);
}

// A section built a few notes per call gives the notes, links and trace line
// of the section built at once; each call stops once its budget is spent.
TEST_F(NoteFieldTest, ASectionBuiltInPartsMatchesItBuiltAtOnce) {
    Dynamic sec = section(
        true, {newDynArray({500.0, 1, 300.0, 3}), newDynArray({std::nan(""), 2, 0.0}), newDynArray({200.0, 5, 0.0}),
               newDynArray({900.0, 6, 450.0}), newDynArray({1200.0, 0, 0.0})});
    NoteField::ChartRules rules;
    rules.songEnd = 1e9;
    rules.speed = 1;
    rules.linkTails = rules.reportCut = true;
    auto describe = [this] {
        std::vector<std::string> out;
        for (const Ref<Note>& n : waiting->items) {
            int prev = -1, parent = -1;
            for (int i = 0; i < waiting->length(); ++i) {
                if (waiting->at(i).get() == n->prevNote) prev = i;
                if (waiting->at(i) == n->parent) parent = i;
            }
            out.push_back(std::to_string(n->strumTime) + " " + std::to_string(n->noteData) + " " +
                          std::to_string(n->isSustainNote) + std::to_string(n->mustPress) + " " + std::to_string(prev) +
                          " " + std::to_string(parent) + " " + std::to_string(n->x));
        }
        return out;
    };
    field.beginChart();
    field.addSection(sec, rules);
    const std::vector<std::string> whole = describe();
    auto skippedLines = [this] {
        std::vector<std::string> out;
        for (const std::string& l : traces)
            if (l.find("Skipped") != std::string::npos) out.push_back(l);
        return out;
    };
    const std::vector<std::string> wholeTraces = skippedLines();
    ASSERT_EQ(wholeTraces.size(), 1u);
    EXPECT_NE(wholeTraces[0].find("Skipped 1 notes without a usable time or lane"), std::string::npos);
    ASSERT_GT(whole.size(), 5u);

    for (int perCall : {1, 2, 3, 100}) {
        SCOPED_TRACE(perCall);
        waiting->clear();
        traces.clear();
        field.beginChart();
        NoteField::SectionRows rows;
        int calls = 0;
        bool done = false;
        while (!done && calls < 100) {
            int before = waiting->length();
            int budget = perCall;
            done = field.addSectionRows(sec, rules, rows, budget, nullptr);
            ++calls;
            if (!done) {
                EXPECT_LE(budget, 0);
            }
            // A call reads rows only while its budget lasts: one budget makes one head.
            int heads = 0;
            for (int i = before; i < waiting->length(); ++i) heads += !waiting->at(i)->isSustainNote;
            if (perCall == 1 && !done) {
                EXPECT_EQ(heads, 1);
            }
            if (!done) {
                EXPECT_TRUE(skippedLines().empty());
            }
        }
        EXPECT_TRUE(done);
        EXPECT_EQ(describe(), whole);
        EXPECT_EQ(skippedLines(), wholeTraces);
        if (perCall == 1) {
            EXPECT_GE(calls, 4);
        }
    }
}

TEST_F(NoteFieldTest, SpawnLeadFollowsSlowSpeedsOnly) {
    field.beginChart();
    NoteField::ChartRules rules;
    rules.songEnd = 10000;
    field.addSection(section(true, {newDynArray({3000.0, 0, 0.0}), newDynArray({4500.0, 0, 0.0})}), rules);
    EXPECT_DOUBLE_EQ(field.spawnLead(2000, 2), 2000);
    EXPECT_DOUBLE_EQ(field.spawnLead(2000, 0.5), 4000);
    field.spawn(0, field.spawnLead(2000, 0.5));
    EXPECT_EQ(notes->get_length(), 1);
    EXPECT_EQ(waiting->length(), 1);
    EXPECT_TRUE(notes->memberAt(0)->spawned);
}

// A frame's due notes enter the group newest first whether or not onSpawn
// sees them one by one (a hole in the first slot is taken as insert() takes
// it), and leave the list; the first note not due stays.
TEST_F(NoteFieldTest, FrameSpawnsNewestFirstWithOrWithoutOnSpawn) {
    for (bool watched : {false, true}) {
        SCOPED_TRACE(watched);
        notes->clear();
        waiting->clear();
        auto gone = make<Note>(0, 0), older = make<Note>(100, 1);
        notes->add(gone);
        notes->add(older);
        notes->remove(gone);
        std::vector<Ref<Note>> due;
        for (int i = 0; i < 3; ++i) due.push_back(make<Note>(500 + i, i));
        auto later = make<Note>(5000, 3);
        for (auto& n : due) waiting->push(n);
        waiting->push(later);
        std::vector<Note*> seen;
        std::function<bool(const Ref<Note>&)> onSpawn;
        if (watched)
            onSpawn = [&](const Ref<Note>& n) {
                seen.push_back(n.get());
                return true;
            };
        field.spawn(0, 2000, onSpawn);
        std::vector<FlxBasic*> order;
        for (const auto& b : notes->members->items) order.push_back(b.get());
        EXPECT_EQ(order, (std::vector<FlxBasic*>{due[2].get(), due[1].get(), due[0].get(), older.get()}));
        for (auto& n : due) EXPECT_TRUE(n->spawned);
        EXPECT_EQ(seen.size(), watched ? 3u : 0u);
        ASSERT_EQ(waiting->length(), 1);
        EXPECT_EQ(waiting->at(0), later);
        EXPECT_FALSE(later->spawned);
    }
}

// A press is graded at the moment handed in, from the table handed in; the
// song clock is only read by whoever calls.
TEST_F(NoteFieldTest, PressesHitTheStackAndGradeAtTheirOwnTime) {
    Conductor::songPosition = 5000;
    auto table = newArray<Ref<Rating>>();
    for (auto [name, window] : {std::pair{"sick", 45.0}, {"good", 90.0}, {"bad", 135.0}, {"shit", 0.0}}) {
        auto r = make<Rating>(name);
        r->hitWindow = window;
        table->push(r);
    }
    Ref<Note> first = live(1000, 2), stacked = live(1000.5, 2), later = live(1200, 2), other = live(1000, 1);
    std::vector<Note*> hit;
    field.pressOn(field.hittable(2, nullptr), [&](const Ref<Note>& n) {
        hit.push_back(n.get());
        return true;
    });
    EXPECT_EQ(hit, (std::vector<Note*>{first.get(), stacked.get()}));
    EXPECT_TRUE(first->destroyed);  // the hits before the last leave play
    EXPECT_FALSE(later->destroyed);
    EXPECT_EQ(NoteField::grade(table, *later, 1230)->name, "sick");
    EXPECT_EQ(NoteField::grade(table, *later, 1100)->name, "bad");
    EXPECT_DOUBLE_EQ(Conductor::songPosition, 5000);
    EXPECT_FALSE(NoteField::grade(newArray<Ref<Rating>>(), *other, 1000));
}

}  // namespace
