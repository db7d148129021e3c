// Object memory and lists of object references. Lists slide their elements as
// bytes: every edit must leave the same elements, in the same order, with the
// same reference counts as a plain vector would, and free exactly the objects
// it dropped. The heap must never hand one block to two live objects, made
// and freed on any thread.
#include "core/Array.h"
#include "core/Heap.h"

#include <gtest/gtest.h>

#if JIVVIN_MIMALLOC
#include <mimalloc.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// The destructor writes through the pointer it was given, so the int that counts frees must be
// declared before, and outlive, every list and reference to these objects.
struct Counted : Object {
    explicit Counted(int v, int* freed) : value(v), freed_(freed) {}
    ~Counted() override { ++*freed_; }
    int value;

private:
    int* freed_;
};

// One edit made twice: on the list under test and on a vector that serves as its model. The third
// argument is an object that is in neither yet; edits that only remove ignore it.
struct Edit {
    const char* name;
    std::function<void(ArrayOf<Ref<Counted>>&, std::vector<Ref<Counted>>&, const Ref<Counted>&)> apply;
};

}  // namespace

// Each edit starts from a fresh list of objects 0 to 9 plus a null at index 10, eleven elements in
// all, and the list is then compared with the model for order, reference counts and frees.
TEST(ArrayOfRefs, EditsKeepOrderCountsAndFrees) {
    const std::vector<Edit> edits = {
        {"insert at front",
         [](auto& a, auto& m, const auto& x) {
             a.insert(0, x);
             m.insert(m.begin(), x);
         }},
        {"insert in the middle",
         [](auto& a, auto& m, const auto& x) {
             a.insert(3, x);
             m.insert(m.begin() + 3, x);
         }},
        {"insert past the end",
         [](auto& a, auto& m, const auto& x) {
             // A position beyond the end appends instead of leaving holes, so the model simply
             // pushes.
             a.insert(99, x);
             m.push_back(x);
         }},
        {"insert from the end",
         [](auto& a, auto& m, const auto& x) {
             // A negative position counts from the end: with eleven elements, -2 means index 9, in
             // front of object 9 and the null.
             a.insert(-2, x);
             m.insert(m.end() - 2, x);
         }},
        {"unshift",
         [](auto& a, auto& m, const auto& x) {
             a.unshift(x);
             m.insert(m.begin(), x);
         }},
        {"shift",
         [](auto& a, auto& m, const auto&) {
             a.shift();
             m.erase(m.begin());
         }},
        {"remove one",
         [](auto& a, auto& m, const auto&) {
             // The argument is the model's own reference, so the list must be edited first;
             // erasing from the model before the call would make m[4] a different element.
             a.remove(m[4]);
             m.erase(m.begin() + 4);
         }},
        {"remove the last",
         [](auto& a, auto& m, const auto&) {
             // The last element is the null, so this also checks that null can be looked up and
             // removed like an object.
             a.remove(m.back());
             m.pop_back();
         }},
        {"remove a front range",
         [](auto& a, auto& m, const auto&) {
             a.removeRange(0, 3);
             m.erase(m.begin(), m.begin() + 3);
         }},
        {"remove a clamped range",
         [](auto& a, auto& m, const auto&) {
             // The second argument of removeRange is an end index, not a count. Here 99 is cut to
             // the length 11, so indices 5 to 10 go; in the next case the end 2 lies before the
             // start 4 and nothing goes.
             a.removeRange(5, 99);
             m.erase(m.begin() + 5, m.end());
         }},
        {"remove an empty range", [](auto& a, auto&, const auto&) { a.removeRange(4, 2); }},
        {"splice",
         [](auto& a, auto& m, const auto&) {
             // Unlike removeRange, splice takes a count: four elements from index 2 are indices 2
             // to 5.
             a.splice(2, 4);
             m.erase(m.begin() + 2, m.begin() + 6);
         }},
        {"remove at by name",
         [](auto& a, auto& m, const auto&) {
             a.removeAtDyn(7);
             m.erase(m.begin() + 7);
         }},
        {"insert a duplicate",
         [](auto& a, auto& m, const auto&) {
             // The extra reference dies when the lambda returns, before counts are checked. Object
             // 1 then sits twice in the list and twice in the model, which must give a count of 4.
             auto d = m[1];
             a.insert(0, d);
             m.insert(m.begin(), d);
         }},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        // Declared outside the inner block because the list's destruction at the end of that block
        // still writes to it.
        int freed = 0;
        {
            auto list = newArray<Ref<Counted>>();
            std::vector<Ref<Counted>> model;
            for (int i = 0; i < 10; ++i) {
                // This local reference ends with each turn of the loop, leaving one count from the
                // list and one from the model.
                auto c = make<Counted>(i, &freed);
                list->push(c);
                model.push_back(c);
            }
            list->push(nullptr);  // a hole slides like any element
            model.push_back(nullptr);
            // The eleventh object. An edit that does not use it leaves it with this one reference
            // only.
            auto extra = make<Counted>(100, &freed);
            e.apply(*list, model, extra);
            ASSERT_EQ(list->length(), static_cast<int>(model.size()));
            for (size_t i = 0; i < model.size(); ++i) {
                EXPECT_EQ(list->items[i].get(), model[i].get()) << "at " << i;
                // One count from the list, one from the model (and one more for `extra`).
                if (model[i]) {
                    int copies = 0;
                    // An object may stand in several places, so its places are counted first. For
                    // the inserted extra object the sum is 2 * 1 + 1 = 3.
                    for (const auto& m : model) copies += m == model[i];
                    EXPECT_EQ(model[i]->refCount(), 2 * copies + (model[i] == extra ? 1 : 0)) << "at " << i;
                }
            }
            // The model and the extra reference must let go first, otherwise they would keep
            // dropped objects alive and the count of frees below would mean nothing.
            model.clear();
            extra = nullptr;
            // Only what the list still holds is alive; every dropped object is gone.
            int distinct = 0;
            // Counts different live objects: nulls are skipped and a repeated object counts at its
            // first place only.
            for (size_t i = 0; i < list->items.size(); ++i) {
                bool seen = false;
                for (size_t j = 0; j < i; ++j) seen |= list->items[j] == list->items[i];
                distinct += list->items[i] && !seen;
            }
            // Eleven objects were made. After removing the front range 0 to 3 the list holds 7, so
            // 4 must be gone: the three removed and the unused extra one.
            EXPECT_EQ(freed, 11 - distinct);
        }
        // The list has gone out of scope, so whatever it still held must be freed too, and nothing
        // twice.
        EXPECT_EQ(freed, 11);
    }
}

// Each object is in the list once, so its index is known and any search that starts behind it must
// miss. 37 elements make four blocks of eight and five left over.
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
        // The start index itself is searched, so starting exactly at the object finds it.
        EXPECT_EQ(list->indexOf(made[static_cast<size_t>(i)], i), i);
        // For the last object the start is 37, equal to the length, which must give -1 and not
        // read past the end.
        EXPECT_EQ(list->indexOf(made[static_cast<size_t>(i)], i + 1), -1);
    }
    // The new object is alive during the search, so its address differs from that of every
    // element.
    EXPECT_EQ(list->indexOf(make<Counted>(-1, &freed)), -1);
    EXPECT_EQ(list->indexOf(nullptr), -1);
    list->insert(20, nullptr);
    EXPECT_EQ(list->indexOf(nullptr), 20);
    // A negative start means the beginning here, not a distance from the end as it does for
    // insert: counted back from 38 elements, -5 would start at 33 and miss index 0.
    EXPECT_EQ(list->indexOf(made[0], -5), 0);
    // The null inserted at 20 has moved this object from index 36 to 37, among the elements after
    // the last full block.
    EXPECT_TRUE(list->contains(made[36]));
}

// A list of references drops its front without moving the rest: after any
// mix of front cuts, every operation (typed and by name, as scripts use them)
// must see what a plain vector holds, with the same counts and frees.
TEST(ArrayOfRefs, AfterFrontCutsEveryOperationMatchesAVector) {
    // The pool keeps one reference to each of the 40 objects for the whole walk, so nothing may be
    // freed until it is cleared; an early free shows that the list released a reference too many.
    int freed = 0, made = 0;
    std::vector<Ref<Counted>> pool;
    for (int i = 0; i < 40; ++i, ++made) pool.push_back(make<Counted>(i, &freed));
    auto list = newArray<Ref<Counted>>();
    std::vector<Ref<Counted>> model;
    // A fixed seed repeats the same walk on the same C library, so a failing round can be
    // reproduced.
    std::srand(5);
    // About one pick in five is null, so holes take part in every kind of edit.
    auto pick = [&] { return std::rand() % 5 == 0 ? Ref<Counted>() : pool[static_cast<size_t>(std::rand() % 40)]; };
    // Callers pass an empty Dynamic for null themselves, so this only wraps real objects.
    auto dyn = [](const Ref<Counted>& c) { return Dynamic(Ref<Object>(c.get())); };
    // Compares the list with the model through each way of reading it. An ASSERT inside leaves
    // only this lambda, which is why the loop checks for a fatal failure after calling it.
    auto same = [&](const char* step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(list->length(), static_cast<int>(model.size()));
        ASSERT_EQ(list->items.size(), model.size());
        // One count from the pool, one per place in the list and in the model.
        for (const auto& c : pool) {
            // This has to come before the slices and copies below, which hold references of their
            // own. An object in two places has 1 from the pool and 4 from both sides, 5 in all.
            long places = std::count(model.begin(), model.end(), c);
            EXPECT_EQ(c->refCount(), 1 + 2 * places) << "value " << c->value;
        }
        size_t i = 0;
        for (const auto& e : *list) ASSERT_EQ(e.get(), model[i++].get()) << "iterating at " << i - 1;
        for (size_t k = 0; k < model.size(); ++k) {
            int at = static_cast<int>(k);
            ASSERT_EQ(list->at(at).get(), model[k].get()) << "at " << k;
            ASSERT_EQ((*list)[at].get(), model[k].get());
            ASSERT_EQ(list->getDyn(at).as<Counted>(), model[k].get());
        }
        // Reads just outside the list give null on both sides instead of failing.
        EXPECT_FALSE(list->at(-1));
        EXPECT_FALSE(list->at(list->length()));
        EXPECT_TRUE(list->getDyn(list->length()).isNull());
        if (!model.empty()) {
            EXPECT_EQ(list->items.front().get(), model.front().get());
            EXPECT_EQ(list->items.back().get(), model.back().get());
        }
        for (const auto& want : {pool[3], pool[17], Ref<Counted>()}) {
            // When nothing matches, find returns the end, whose distance equals the size; that is
            // turned into the -1 the list answers with. Null is one of the values looked for.
            int expect = static_cast<int>(std::find(model.begin(), model.end(), want) - model.begin());
            if (expect == static_cast<int>(model.size())) expect = -1;
            EXPECT_EQ(list->indexOf(want), expect);
            EXPECT_EQ(list->indexOfDyn(want ? dyn(want) : Dynamic()), expect);
            EXPECT_EQ(list->contains(want), expect >= 0);
        }
        int n = static_cast<int>(model.size());
        // An end of -1 leaves out the last element: with n = 10 the slice runs from index 3 to 8,
        // six elements.
        auto sliced = list->slice(n / 3, -1);
        // For an empty list n - 1 is -1, so the larger bound is taken to keep the range from
        // running backwards.
        std::vector<Ref<Counted>> wantSlice(model.begin() + n / 3, model.begin() + std::max(n / 3, n - 1));
        ASSERT_EQ(sliced->items.size(), wantSlice.size());
        for (size_t k = 0; k < wantSlice.size(); ++k) EXPECT_EQ(sliced->items[k].get(), wantSlice[k].get());
        auto copied = refCast<ArrayOf<Ref<Counted>>>(list->copyDyn());
        ASSERT_TRUE(copied);
        // Joining the list with its own copy shows every element twice, at k and at n + k, even
        // when the source has had its front cut.
        auto joined = list->concat(copied);
        ASSERT_EQ(joined->length(), 2 * n);
        for (int k = 0; k < n; ++k) {
            EXPECT_EQ(joined->at(k).get(), model[static_cast<size_t>(k)].get());
            EXPECT_EQ(joined->at(n + k).get(), model[static_cast<size_t>(k)].get());
        }
        auto kept = list->filter([](const Ref<Counted>& c) { return c && c->value % 2 == 0; });
        std::vector<Counted*> wantKept;
        for (const auto& c : model)
            if (c && c->value % 2 == 0) wantKept.push_back(c.get());
        ASSERT_EQ(kept->items.size(), wantKept.size());
        for (size_t k = 0; k < wantKept.size(); ++k) EXPECT_EQ(kept->items[k].get(), wantKept[k]);
    };
    // Erasing beyond the end of a vector is undefined, so the count is clamped for the model. The
    // list gets the raw count and has to clamp it itself.
    auto cutFront = [&](int k) {
        k = std::min<int>(k, static_cast<int>(model.size()));
        model.erase(model.begin(), model.begin() + k);
    };
    for (int round = 0; round < 3000; ++round) {
        int n = static_cast<int>(model.size());
        // The position may equal n, so inserting at the very end is covered as well.
        int pos = n ? std::rand() % (n + 1) : 0;
        // Seven of the 24 cases cut the front, so most other operations soon run on a list whose
        // front has been dropped.
        switch (std::rand() % 24) {
        case 0:
        case 1:
        case 2: {  // the spawn's cut
            int k = std::rand() % 6;
            list->removeRange(0, k);
            cutFront(k);
            break;
        }
        case 3:
            // Also called on an empty list, where it must do nothing; cutFront then removes
            // nothing from the model.
            list->shift();
            cutFront(1);
            break;
        case 4:
            list->shiftDyn();
            cutFront(1);
            break;
        case 5: {
            int k = std::rand() % 4;
            list->splice(0, k);
            cutFront(k);
            break;
        }
        case 6:
            if (n) {
                list->removeAtDyn(0);
                cutFront(1);
            }
            break;
        case 7:
        case 8:
        case 9:
        case 10: {
            auto x = pick();
            list->push(x);
            model.push_back(x);
            break;
        }
        case 11: {
            auto x = pick();
            list->pushDyn(x ? dyn(x) : Dynamic());
            model.push_back(x);
            break;
        }
        case 12:
            // The list must accept a pop when empty, but pop_back on an empty vector is undefined,
            // hence the check on the model's side only.
            list->pop();
            if (n) model.pop_back();
            break;
        case 13:
            list->popDyn();
            if (n) model.pop_back();
            break;
        case 14: {
            auto x = pick();
            list->insert(pos, x);
            model.insert(model.begin() + pos, x);
            break;
        }
        case 15: {
            auto x = pick();
            int from = std::rand() % 3 + 1;  // from the end
            list->insert(-from, x);
            // Reaching further back than the start lands at the front: with n = 2 and -3 the
            // position is 0.
            model.insert(model.begin() + std::max(0, n - from), x);
            break;
        }
        case 16: {
            auto x = pick();
            list->unshift(x);
            model.insert(model.begin(), x);
            break;
        }
        case 17: {
            auto x = pick();
            list->insertDyn(pos, x ? dyn(x) : Dynamic());
            model.insert(model.begin() + pos, x);
            break;
        }
        case 18: {
            auto x = pick();
            // Takes out the first match only and says whether there was one; for a null pick that
            // is the first hole.
            bool removed = list->remove(x);
            auto it = std::find(model.begin(), model.end(), x);
            EXPECT_EQ(removed, it != model.end());
            if (it != model.end()) model.erase(it);
            break;
        }
        case 19:
            // An empty list is skipped because a remainder by zero is undefined.
            if (n) {
                int at = std::rand() % n;
                list->removeAtDyn(at);
                model.erase(model.begin() + at);
            }
            break;
        case 20: {  // writes inside and past the end
            auto x = pick();
            int at = std::rand() % (n + 3);
            if (std::rand() % 2) list->setAt(at, x);
            else list->setDyn(at, x ? dyn(x) : Dynamic());
            // Writing past the end fills the gap with nulls: with n = 4 and at = 6 the length
            // becomes 7 and indices 4 and 5 are null.
            if (at >= n) model.resize(static_cast<size_t>(at) + 1);
            model[static_cast<size_t>(at)] = x;
            break;
        }
        case 21: {
            // The new length lies between n - 3 and n + 1, never below zero, so both dropping and
            // adding a null at the end occur.
            int to = std::max(0, n + std::rand() % 5 - 3);
            list->resizeDyn(to);
            model.resize(static_cast<size_t>(to));
            break;
        }
        case 22:
            if (std::rand() % 2) {
                list->reverse();
                std::reverse(model.begin(), model.end());
            } else {
                auto byValue = [](const Ref<Counted>& a, const Ref<Counted>& b) {
                    // Dividing by 4 makes ties on purpose: values 4 to 7 all compare as 1, and
                    // nulls come first as -1. Tied elements must keep their order, so the list's
                    // sort has to be stable to match stable_sort.
                    int x = a ? a->value / 4 : -1, y = b ? b->value / 4 : -1;
                    return x < y ? -1 : x > y ? 1 : 0;
                };
                list->sort(byValue);
                std::stable_sort(model.begin(), model.end(),
                                 [&](const auto& a, const auto& b) { return byValue(a, b) < 0; });
            }
            break;
        case 23:
            // Clearing happens in about one round of 480, so the list is not emptied so often that
            // longer states are missed.
            if (std::rand() % 20 == 0) {
                list->clear();
                model.clear();
            }
            break;
        }
        same(("round " + std::to_string(round)).c_str());
        if (::testing::Test::HasFatalFailure()) return;
    }
    // With the model and the list gone only the pool's references remain, so the frees must go
    // from none to all 40 when it is cleared.
    model.clear();
    list = nullptr;
    EXPECT_EQ(freed, 0);  // the pool still holds every object
    pool.clear();
    EXPECT_EQ(freed, made);
}

// A front cut releases its references in element order, as an erase does,
// and the objects it held last go at once.
TEST(ArrayOfRefs, AFrontCutReleasesInOrder) {
    // Declared before the list so that it is destroyed after it: each destructor appends to this
    // vector.
    std::vector<int> order;
    struct Logged : Object {
        Logged(int v, std::vector<int>* log) : v(v), log(log) {}
        ~Logged() override { log->push_back(v); }
        int v;
        std::vector<int>* log;
    };
    auto list = newArray<Ref<Logged>>();
    // The list holds the only reference to each object, so dropping an element destroys it at once
    // and logs its number.
    for (int i = 0; i < 10; ++i) list->push(make<Logged>(i, &order));
    list->removeRange(0, 4);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    list->shift();
    EXPECT_EQ(order.back(), 4);
    // Objects 5 to 9 remain at this point. Each turn adds one and drops one, so the length returns
    // to 5 and the last five are 1995 to 1999.
    for (int i = 10; i < 2000; ++i) {  // a queue: the buffer is reused, not grown for ever
        list->push(make<Logged>(i, &order));
        list->shift();
    }
    EXPECT_EQ(list->length(), 5);
    EXPECT_EQ(list->at(0)->v, 1995);
    // No more than six elements are held at a time, so a small buffer is enough if the dropped
    // front is reused; otherwise 2000 pushes would make it grow far beyond 64.
    EXPECT_LE(list->items.capacity(), 64u);
    list->clear();
    EXPECT_EQ(order.size(), 2000u);
}

namespace {

// Objects of several sizes, each filled with its own pattern.
template <size_t N>
struct Sized : Object {
    explicit Sized(unsigned char tag) { std::fill(std::begin(bytes), std::end(bytes), tag); }
    // If another object were written over this one, at least one byte would hold a different tag,
    // provided the two tags differ.
    bool intact(unsigned char tag) const {
        return std::all_of(std::begin(bytes), std::end(bytes), [tag](unsigned char b) { return b == tag; });
    }
    unsigned char bytes[N];
};

}  // namespace

// Small objects share runs of memory by size: no two live objects may
// overlap, however objects of every size come and go.
TEST(ObjectMemory, LiveObjectsNeverShareMemoryAsSizesComeAndGo) {
    // The check captures its own reference to the object, so both members must go before the
    // object is freed.
    struct Live {
        Ref<Object> obj;
        std::function<bool()> intact;
    };
    std::vector<Live> live;
    unsigned seed = 7;
    // Unsigned overflow wraps, which this generator relies on. The shift drops the lowest bits,
    // which repeat after short periods in such a generator.
    auto rnd = [&] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    // Picks one of five sizes from 1 to 5000 bytes, so that small and large blocks are handed out
    // in mixed order.
    auto makeOne = [&](unsigned char tag) {
        switch (rnd() % 5) {
        case 0: {
            auto o = make<Sized<1>>(tag);
            live.push_back({o, [o, tag] { return o->intact(tag); }});
            break;
        }
        case 1: {
            auto o = make<Sized<40>>(tag);
            live.push_back({o, [o, tag] { return o->intact(tag); }});
            break;
        }
        case 2: {
            auto o = make<Sized<200>>(tag);
            live.push_back({o, [o, tag] { return o->intact(tag); }});
            break;
        }
        case 3: {
            auto o = make<Sized<1000>>(tag);
            live.push_back({o, [o, tag] { return o->intact(tag); }});
            break;
        }
        default: {
            auto o = make<Sized<5000>>(tag);
            live.push_back({o, [o, tag] { return o->intact(tag); }});
            break;
        }
        }
    };
    for (int round = 0; round < 20000; ++round) {
        // Below 50 objects it makes one every time, after that two times in three, so the number
        // alive climbs while blocks are still freed and reused.
        if (live.size() < 50 || rnd() % 3 != 0) {
            // The tag is the low byte of the round, so it repeats only every 256 rounds and
            // objects made close together differ.
            makeOne(static_cast<unsigned char>(round));
        } else {
            size_t i = rnd() % live.size();
            // Overwriting a random entry with the last one frees its object without moving the
            // rest, so frees come in no particular order.
            live[i] = std::move(live.back());
            live.pop_back();
        }
    }
    for (const Live& l : live) EXPECT_TRUE(l.intact());
}

// Objects made on one thread and freed on another (as loading threads hand
// theirs to the main thread), then made again on both: none overlaps another.
TEST(ObjectMemory, ObjectsFreedOnAnotherThread) {
    std::vector<Ref<Sized<470>>> theirs, ours;
    // Each thread is joined before the next step begins, so the two vectors are used by one thread
    // at a time and need no lock.
    std::thread([&] {
        for (int i = 0; i < 3000; ++i) theirs.push_back(make<Sized<470>>(1));
    }).join();
    for (int i = 0; i < 3000; ++i) ours.push_back(make<Sized<470>>(2));
    std::thread([&] {
        // The blocks come from the main thread's allocations, and the same thread that frees them
        // at once asks for as many of the same size.
        ours.clear();  // main's objects freed here
        for (int i = 0; i < 3000; ++i) ours.push_back(make<Sized<470>>(3));
    }).join();
    theirs.clear();  // the other thread's, freed after it ended
    for (int i = 0; i < 3000; ++i) theirs.push_back(make<Sized<470>>(4));
    // 6000 objects are alive now, half tagged 3 and half 4, so a block handed out twice would show
    // the wrong tag on one side.
    for (const auto& o : ours) EXPECT_TRUE(o->intact(3));
    for (const auto& o : theirs) EXPECT_TRUE(o->intact(4));
}

#if JIVVIN_MIMALLOC
// mimalloc serves every allocation of the process, the C library's own
// included, so a block is freed by the heap that made it whoever frees it;
// the heap counts what this thread's objects take.
TEST(ObjectMemory, OneHeapServesTheWholeProcess) {
    void* block = std::malloc(64);
    char* copy = strdup("made inside the C library");
    auto number = std::make_unique<int>(7);
    auto object = make<Sized<40>>(1);
    // 5000 characters are too many for a string's internal buffer, so the text is sure to lie on
    // the heap.
    std::string text(5000, 'x');
    const std::vector<const void*> blocks = {block, copy, number.get(), object.get(), text.data()};
    for (const void* p : blocks) EXPECT_TRUE(mi_is_in_heap_region(p));
    std::free(copy);
    std::free(block);

    // Taken after the blocks above were made, so only the 1000 new objects and the vector that
    // holds them add to it.
    const size_t before = heap::inUse();
    std::vector<Ref<Sized<1000>>> many;
    for (int i = 0; i < 1000; ++i) many.push_back(make<Sized<1000>>(2));
    EXPECT_GE(heap::inUse(), before + 1000 * sizeof(Sized<1000>));
    many.clear();
    // clear keeps the vector's own buffer, so a tenth of the objects' size, at least 100,000
    // bytes, is left as slack rather than demanding the exact starting figure.
    EXPECT_LT(heap::inUse(), before + 1000 * sizeof(Sized<1000>) / 10);
}
#endif
