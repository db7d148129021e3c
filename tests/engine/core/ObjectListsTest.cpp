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
             a.insert(99, x);
             m.push_back(x);
         }},
        {"insert from the end",
         [](auto& a, auto& m, const auto& x) {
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
             a.remove(m[4]);
             m.erase(m.begin() + 4);
         }},
        {"remove the last",
         [](auto& a, auto& m, const auto&) {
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
             a.removeRange(5, 99);
             m.erase(m.begin() + 5, m.end());
         }},
        {"remove an empty range", [](auto& a, auto&, const auto&) { a.removeRange(4, 2); }},
        {"splice",
         [](auto& a, auto& m, const auto&) {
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
             auto d = m[1];
             a.insert(0, d);
             m.insert(m.begin(), d);
         }},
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

// Objects made on one thread and freed on another (as loading threads hand
// theirs to the main thread), then made again on both: none overlaps another.
TEST(ObjectMemory, ObjectsFreedOnAnotherThread) {
    std::vector<Ref<Sized<470>>> theirs, ours;
    std::thread([&] {
        for (int i = 0; i < 3000; ++i) theirs.push_back(make<Sized<470>>(1));
    }).join();
    for (int i = 0; i < 3000; ++i) ours.push_back(make<Sized<470>>(2));
    std::thread([&] {
        ours.clear();  // main's objects freed here
        for (int i = 0; i < 3000; ++i) ours.push_back(make<Sized<470>>(3));
    }).join();
    theirs.clear();  // the other thread's, freed after it ended
    for (int i = 0; i < 3000; ++i) theirs.push_back(make<Sized<470>>(4));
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
    std::string text(5000, 'x');
    const std::vector<const void*> blocks = {block, copy, number.get(), object.get(), text.data()};
    for (const void* p : blocks) EXPECT_TRUE(mi_is_in_heap_region(p));
    std::free(copy);
    std::free(block);

    const size_t before = heap::inUse();
    std::vector<Ref<Sized<1000>>> many;
    for (int i = 0; i < 1000; ++i) many.push_back(make<Sized<1000>>(2));
    EXPECT_GE(heap::inUse(), before + 1000 * sizeof(Sized<1000>));
    many.clear();
    EXPECT_LT(heap::inUse(), before + 1000 * sizeof(Sized<1000>) / 10);
}
#endif
