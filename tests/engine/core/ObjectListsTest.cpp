// Object memory and lists of object references. Lists slide their elements as
// bytes: every edit must leave the same elements, in the same order, with the
// same reference counts as a plain vector would, and free exactly the objects
// it dropped. Small objects share pooled runs of memory, which must never
// hand one block to two live objects, and whose runs serve another size or go
// back to the system once empty.
#include "core/Array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Counted : Object {
    explicit Counted(int v, int* freed) : value(v), freed_(freed) {}
    ~Counted() override { ++*freed_; }
    int value;

private:
    int* freed_;
};

struct Edit {
    const char* name;
    std::function<void(ArrayOf<Ref<Counted>>&, std::vector<Ref<Counted>>&, const Ref<Counted>&)> apply;
};

}  // namespace

TEST(ArrayOfRefs, EditsKeepOrderCountsAndFrees) {
    const std::vector<Edit> edits = {
        {"insert at front", [](auto& a, auto& m, const auto& x) { a.insert(0, x); m.insert(m.begin(), x); }},
        {"insert in the middle", [](auto& a, auto& m, const auto& x) { a.insert(3, x); m.insert(m.begin() + 3, x); }},
        {"insert past the end", [](auto& a, auto& m, const auto& x) { a.insert(99, x); m.push_back(x); }},
        {"insert from the end", [](auto& a, auto& m, const auto& x) { a.insert(-2, x); m.insert(m.end() - 2, x); }},
        {"unshift", [](auto& a, auto& m, const auto& x) { a.unshift(x); m.insert(m.begin(), x); }},
        {"shift", [](auto& a, auto& m, const auto&) { a.shift(); m.erase(m.begin()); }},
        {"remove one", [](auto& a, auto& m, const auto&) { a.remove(m[4]); m.erase(m.begin() + 4); }},
        {"remove the last", [](auto& a, auto& m, const auto&) { a.remove(m.back()); m.pop_back(); }},
        {"remove a front range", [](auto& a, auto& m, const auto&) { a.removeRange(0, 3); m.erase(m.begin(), m.begin() + 3); }},
        {"remove a clamped range", [](auto& a, auto& m, const auto&) { a.removeRange(5, 99); m.erase(m.begin() + 5, m.end()); }},
        {"remove an empty range", [](auto& a, auto&, const auto&) { a.removeRange(4, 2); }},
        {"splice", [](auto& a, auto& m, const auto&) { a.splice(2, 4); m.erase(m.begin() + 2, m.begin() + 6); }},
        {"remove at by name", [](auto& a, auto& m, const auto&) { a.removeAtDyn(7); m.erase(m.begin() + 7); }},
        {"insert a duplicate", [](auto& a, auto& m, const auto&) { auto d = m[1]; a.insert(0, d); m.insert(m.begin(), d); }},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        int freed = 0;
        {
            auto list = newArray<Ref<Counted>>();
            std::vector<Ref<Counted>> model;
            for (int i = 0; i < 10; ++i) {
                auto c = make<Counted>(i, &freed);
                list->push(c);
                model.push_back(c);
            }
            list->push(nullptr);  // a hole slides like any element
            model.push_back(nullptr);
            auto extra = make<Counted>(100, &freed);
            e.apply(*list, model, extra);
            ASSERT_EQ(list->length(), static_cast<int>(model.size()));
            for (size_t i = 0; i < model.size(); ++i) {
                EXPECT_EQ(list->items[i].get(), model[i].get()) << "at " << i;
                // One count from the list, one from the model (and one more for `extra`).
                if (model[i]) {
                    int copies = 0;
                    for (const auto& m : model) copies += m == model[i];
                    EXPECT_EQ(model[i]->refCount(), 2 * copies + (model[i] == extra ? 1 : 0)) << "at " << i;
                }
            }
            model.clear();
            extra = nullptr;
            // Only what the list still holds is alive; every dropped object is gone.
            int distinct = 0;
            for (size_t i = 0; i < list->items.size(); ++i) {
                bool seen = false;
                for (size_t j = 0; j < i; ++j) seen |= list->items[j] == list->items[i];
                distinct += list->items[i] && !seen;
            }
            EXPECT_EQ(freed, 11 - distinct);
        }
        EXPECT_EQ(freed, 11);
    }
}

TEST(ArrayOfRefs, IndexOfFindsEveryPlaceAndMisses) {
    int freed = 0;
    auto list = newArray<Ref<Counted>>();
    std::vector<Ref<Counted>> made;
    for (int i = 0; i < 37; ++i) {  // several blocks of eight and a remainder
        made.push_back(make<Counted>(i, &freed));
        list->push(made.back());
    }
    for (int i = 0; i < 37; ++i) {
        EXPECT_EQ(list->indexOf(made[static_cast<size_t>(i)]), i);
        EXPECT_EQ(list->indexOf(made[static_cast<size_t>(i)], i), i);
        EXPECT_EQ(list->indexOf(made[static_cast<size_t>(i)], i + 1), -1);
    }
    EXPECT_EQ(list->indexOf(make<Counted>(-1, &freed)), -1);
    EXPECT_EQ(list->indexOf(nullptr), -1);
    list->insert(20, nullptr);
    EXPECT_EQ(list->indexOf(nullptr), 20);
    EXPECT_EQ(list->indexOf(made[0], -5), 0);
    EXPECT_TRUE(list->contains(made[36]));
}

namespace {

// Objects of several sizes, each filled with its own pattern.
template <size_t N>
struct Sized : Object {
    explicit Sized(unsigned char tag) { std::fill(std::begin(bytes), std::end(bytes), tag); }
    bool intact(unsigned char tag) const {
        return std::all_of(std::begin(bytes), std::end(bytes), [tag](unsigned char b) { return b == tag; });
    }
    unsigned char bytes[N];
};

}  // namespace

// Small objects share runs of memory by size: no two live objects may
// overlap, however objects of every size come and go.
TEST(ObjectMemory, LiveObjectsNeverShareMemoryAsSizesComeAndGo) {
    struct Live {
        Ref<Object> obj;
        std::function<bool()> intact;
    };
    std::vector<Live> live;
    unsigned seed = 7;
    auto rnd = [&] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    auto makeOne = [&](unsigned char tag) {
        switch (rnd() % 5) {
        case 0: { auto o = make<Sized<1>>(tag); live.push_back({o, [o, tag] { return o->intact(tag); }}); break; }
        case 1: { auto o = make<Sized<40>>(tag); live.push_back({o, [o, tag] { return o->intact(tag); }}); break; }
        case 2: { auto o = make<Sized<200>>(tag); live.push_back({o, [o, tag] { return o->intact(tag); }}); break; }
        case 3: { auto o = make<Sized<1000>>(tag); live.push_back({o, [o, tag] { return o->intact(tag); }}); break; }
        default: { auto o = make<Sized<5000>>(tag); live.push_back({o, [o, tag] { return o->intact(tag); }}); break; }
        }
    };
    for (int round = 0; round < 20000; ++round) {
        if (live.size() < 50 || rnd() % 3 != 0) {
            makeOne(static_cast<unsigned char>(round));
        } else {
            size_t i = rnd() % live.size();
            live[i] = std::move(live.back());
            live.pop_back();
        }
    }
    for (const Live& l : live) EXPECT_TRUE(l.intact());
}

namespace {

uintptr_t runOf(const void* p, size_t runBytes) { return reinterpret_cast<uintptr_t>(p) & ~(uintptr_t(runBytes) - 1); }

// Makes enough objects of one size to fill `runs` runs, all tagged `tag`.
template <size_t N>
std::vector<Ref<Sized<N>>> fillRuns(size_t runs, unsigned char tag) {
    std::vector<Ref<Sized<N>>> out(runs * Object::poolStats().runBytes / sizeof(Sized<N>));
    for (auto& o : out) o = make<Sized<N>>(tag);
    return out;
}

template <class T>
std::set<uintptr_t> runsOf(const std::vector<Ref<T>>& objs) {
    std::set<uintptr_t> out;
    for (const auto& o : objs) out.insert(runOf(o.get(), Object::poolStats().runBytes));
    return out;
}

template <class T>
bool allIntact(const std::vector<Ref<T>>& objs, unsigned char tag) {
    return std::all_of(objs.begin(), objs.end(), [tag](const Ref<T>& o) { return o->intact(tag); });
}

}  // namespace

// Runs emptied by one size serve the next size without new memory.
TEST(ObjectMemory, EmptiedRunsServeAnotherSize) {
    const Object::PoolStats start = Object::poolStats();
    if (!start.pooled) GTEST_SKIP() << "objects use the heap in this build";
    std::set<uintptr_t> firstRuns;
    {
        auto first = fillRuns<600>(8, 1);
        firstRuns = runsOf(first);
        ASSERT_GE(firstRuns.size(), 8u);
    }
    const Object::PoolStats emptied = Object::poolStats();
    EXPECT_GE(emptied.runsEmpty, firstRuns.size() - 1);  // all but the size's current run

    auto second = fillRuns<120>(firstRuns.size() - 2, 2);
    EXPECT_EQ(Object::poolStats().runsMade, emptied.runsMade);
    std::set<uintptr_t> secondRuns = runsOf(second), shared;
    std::set_intersection(firstRuns.begin(), firstRuns.end(), secondRuns.begin(), secondRuns.end(),
                          std::inserter(shared, shared.end()));
    EXPECT_GE(shared.size() + start.keptReady, secondRuns.size());
    EXPECT_TRUE(allIntact(second, 2));
}

// Past the few empty runs kept ready, empty runs' pages go back to the
// system; the runs are then used again like any other.
TEST(ObjectMemory, EmptyRunsPastTheReadyFewGoBack) {
    const Object::PoolStats start = Object::poolStats();
    if (!start.pooled) GTEST_SKIP() << "objects use the heap in this build";
    const size_t runs = start.keptReady + 10;
    fillRuns<300>(runs, 1);  // made and freed at once
    const Object::PoolStats freed = Object::poolStats();
    EXPECT_GE(freed.runsHandedBack - start.runsHandedBack, runs - 1 - start.keptReady);

    auto again = fillRuns<300>(runs, 2);
    EXPECT_TRUE(allIntact(again, 2));
    EXPECT_EQ(Object::poolStats().runsMade, freed.runsMade);
}

// A block freed on another thread waits there for the next object of its size
// and keeps its run from counting as empty until its owner frees it.
TEST(ObjectMemory, BlocksFreedOnAnotherThread) {
    const Object::PoolStats start = Object::poolStats();
    if (!start.pooled) GTEST_SKIP() << "objects use the heap in this build";
    auto objs = fillRuns<470>(3, 1);
    const std::set<uintptr_t> mainRuns = runsOf(objs);
    std::set<const void*> freedThere, madeThere;
    for (const auto& o : objs) freedThere.insert(o.get());
    const Object::PoolStats made = Object::poolStats();
    Object::PoolStats whileAway;
    std::vector<Ref<Sized<470>>> back;
    std::thread([&] {
        objs.clear();
        whileAway = Object::poolStats();
        back = fillRuns<470>(3, 2);
    }).join();
    for (const auto& o : back) madeThere.insert(o.get());
    EXPECT_EQ(madeThere, freedThere);  // the other thread reused exactly what it freed
    EXPECT_EQ(whileAway.runsEmpty, made.runsEmpty);
    EXPECT_EQ(whileAway.runsHandedBack, made.runsHandedBack);
    EXPECT_EQ(Object::poolStats().runsMade, made.runsMade);
    EXPECT_TRUE(allIntact(back, 2));
    back.clear();  // freed by the owner: now the runs are empty
    EXPECT_GE(Object::poolStats().runsEmpty, made.runsEmpty + mainRuns.size() - 1);

    // Objects of a thread that has ended, freed here, serve this thread's next
    // ones (another size, as these blocks stay on this thread's list).
    std::vector<Ref<Sized<430>>> theirs;
    std::thread([&] { theirs = fillRuns<430>(2, 3); }).join();
    const std::set<uintptr_t> theirRuns = runsOf(theirs);
    EXPECT_TRUE(allIntact(theirs, 3));
    theirs.clear();
    auto ours = fillRuns<430>(5, 4);
    EXPECT_TRUE(allIntact(ours, 4));
    std::set<uintptr_t> oursRuns = runsOf(ours), shared;
    std::set_intersection(theirRuns.begin(), theirRuns.end(), oursRuns.begin(), oursRuns.end(),
                          std::inserter(shared, shared.end()));
    EXPECT_FALSE(shared.empty());
}
