/*
 * Checks where arrays and records get their memory while a TreeArena is alive, and when that
 * memory goes back. An arena on the stack makes new values come from shared chunks; the values may
 * outlive it, and a chunk stays live until its last block is freed. Emptied chunks are kept for
 * later arenas until releaseKept(). The chunk counts are global, so each test compares them with a
 * count taken at its start.
 */
#include "core/TreeArena.h"

#include "core/Anon.h"
#include "core/Array.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// An array is two blocks, the object and its element storage, and each can be in a chunk or on the
// heap independently of the other.
const void* buffer(const DynArray& a) { return a->items.data(); }

TEST(TreeArena, ValuesMadeWhileItLivesAreCutFromChunksAndOutliveIt) {
    size_t before = TreeArena::liveChunks();
    DynArray list, outside = newDynArray({1, 2});
    Ref<Anon> rec;
    {
        TreeArena arena;
        list = newDynArray({1.5, "text that is longer than a short string"});
        rec = make<Anon>();
        rec->set("list", list);
        EXPECT_TRUE(TreeArena::inChunk(list.get()));
        EXPECT_TRUE(TreeArena::inChunk(buffer(list)));
        EXPECT_TRUE(TreeArena::inChunk(rec.get()));
        EXPECT_EQ(TreeArena::liveChunks(), before + 1);
    }
    EXPECT_FALSE(TreeArena::inChunk(outside.get()));
    EXPECT_FALSE(TreeArena::inChunk(buffer(outside)));

    // Growing moves the elements to the heap; the values stay as they were.
    for (int i = 0; i < 100; ++i) list->push(i);
    EXPECT_FALSE(TreeArena::inChunk(buffer(list)));
    EXPECT_EQ(list->at(1).str(), "text that is longer than a short string");
    // The list began with 2 elements, so index 101 holds the pushed value 99. Reading through the
    // record shows that it still refers to the same list after the move.
    EXPECT_EQ(rec->get("list").at(101).asInt(), 99);
    rec->set("more", 1);
    // Drops the record's reference to the list. Otherwise setting list to nullptr below would not
    // free it and the chunk would stay live.
    rec->remove("list");

    // The chunk goes back with its last block, whichever goes last.
    rec = nullptr;
    // The elements have moved to the heap, but the list object itself still sits in the chunk and
    // holds it.
    EXPECT_EQ(TreeArena::liveChunks(), before + 1);
    list = nullptr;
    EXPECT_EQ(TreeArena::liveChunks(), before);
}

TEST(TreeArena, FillsChunkAfterChunkAndSendsLargeBlocksToTheHeap) {
    size_t before = TreeArena::liveChunks();
    std::vector<DynArray> lists;
    DynArray large;
    {
        TreeArena arena;
        // About 100 bytes a list: more than one chunk.
        for (int i = 0; i < 40000; ++i) lists.push_back(newDynArray({i, i + 1, i + 2}));
        large = make<ArrayOf<Dynamic>>();
        // One element more than fits in kMaxBlock, so the buffer goes to the heap while the small
        // array object stays in a chunk.
        large->items.resize(TreeArena::kMaxBlock / sizeof(Dynamic) + 1);
        EXPECT_FALSE(TreeArena::inChunk(buffer(large)));
        EXPECT_TRUE(TreeArena::inChunk(large.get()));
        {
            TreeArena inner;  // nests: its own chunk, then back to the outer one
            DynArray a = newDynArray({1});
            EXPECT_TRUE(TreeArena::inChunk(a.get()));
        }
        lists.push_back(newDynArray({0}));
    }
    EXPECT_GT(TreeArena::liveChunks(), before + 1);
    // Stops before the last list, which was added after the inner arena and has one element, so
    // at(2) does not exist there.
    for (size_t i = 0; i + 1 < lists.size(); ++i) {
        ASSERT_TRUE(TreeArena::inChunk(lists[i].get())) << i;
        ASSERT_EQ(lists[i]->at(2).asInt(), static_cast<int>(i) + 2) << i;
    }
    lists.clear();
    large = nullptr;
    EXPECT_EQ(TreeArena::liveChunks(), before);
}

TEST(TreeArena, EmptiedChunksAreKeptForTheNextArenaUntilReleased) {
    // Chunks kept from earlier tests would upset the counts below, so the store is emptied first.
    TreeArena::releaseKept();
    size_t before = TreeArena::liveChunks();
    auto build = [](int base) {
        TreeArena arena;
        std::vector<DynArray> lists;
        for (int i = 0; i < 40000; ++i) lists.push_back(newDynArray({base + i, "text longer than a short string"}));
        return lists;
    };
    auto lists = build(0);
    size_t used = TreeArena::liveChunks() - before;
    ASSERT_GT(used, 1u);
    lists.clear();
    EXPECT_EQ(TreeArena::liveChunks(), before);
    // At most 16 emptied chunks are kept: 5 used would leave 5, and 20 used would leave 16.
    EXPECT_EQ(TreeArena::keptChunks(), std::min<size_t>(used, 16));

    // The kept chunks are cut again (their old bytes are not read as values).
    lists = build(7);
    // The second build needs about as many chunks as the first, so it takes all the kept ones.
    EXPECT_EQ(TreeArena::keptChunks(), 0u);
    for (size_t i = 0; i < lists.size(); ++i) {
        ASSERT_EQ(lists[i]->at(0).asInt(), static_cast<int>(i) + 7) << i;
        ASSERT_EQ(lists[i]->at(1).str(), "text longer than a short string") << i;
    }
    lists.clear();
    EXPECT_GT(TreeArena::keptChunks(), 0u);
    TreeArena::releaseKept();
    EXPECT_EQ(TreeArena::keptChunks(), 0u);
    EXPECT_EQ(TreeArena::liveChunks(), before);
}

}  // namespace
