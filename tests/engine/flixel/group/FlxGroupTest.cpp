/*
 * Checks how flixel groups keep their member list: order, holes, changes made during an update
 * walk and recycling, and how sprite groups hand position, alpha and other properties on to their
 * members. Two tests build twin groups from the same random members and compare a keyed or batch
 * operation with its plain counterpart, slot by slot, so that holes count too. The others use
 * small fixed scenes with results worked out by hand. The camera test works on the global cameras,
 * so it resets them first and empties the draw lists it filled.
 */
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxObject.h"
#include "flixel/FlxSprite.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "flixel/util/FlxSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <span>

namespace {

// The count goes up before the hook runs, so a member that removes itself from the group inside
// its own update is still counted once.
class Counter : public FlxBasic {
public:
    int updates = 0;
    std::function<void()> onUpdate;
    void update(double) override {
        ++updates;
        if (onUpdate) onUpdate();
    }
};

// A hole comes out as nullptr, so comparing two results checks the place of each hole as well as
// the order. The pointers own nothing and hold only while the group or the test keeps the members.
std::vector<FlxBasic*> slots(const FlxGroup& g) {
    std::vector<FlxBasic*> out;
    for (auto& m : g.members->items) out.push_back(m.get());
    return out;
}

// The keyed sort by y leaves members in exactly the order of the sort with
// FlxSort::byY: ties and NaN (which compares as a tie), members that are not
// objects, holes, both directions.
TEST(Group, SortByYMatchesTheComparisonSort) {
    // The fixed seed gives the same sequence on each run, so a failing round number can be
    // reproduced.
    std::mt19937 rng(7);
    // Seven entries spread over up to 60 members force many ties, so the order among equals is
    // tested hard.
    const double ys[] = {0, 1, 1, 2, -3, 1e9, std::numeric_limits<double>::quiet_NaN()};
    for (int round = 0; round < 40; ++round) {
        FlxGroup a, b;
        int n = 1 + static_cast<int>(rng() % 60);
        for (int i = 0; i < n; ++i) {
            Ref<FlxBasic> m;
            // About one slot in six is a plain member without a y, one in six is a hole, and the
            // rest are objects.
            switch (rng() % 6) {
            case 0: m = make<FlxBasic>(); break;
            case 1: m = nullptr; break;
            default: {
                auto o = make<FlxObject>();
                o->y = ys[rng() % std::size(ys)];
                m = o;
            }
            }
            // Pushing on the list itself keeps a hole where it falls, while add would fill it.
            // Both groups share the same objects, so their slots can be compared by pointer.
            a.members->push(m);
            b.members->push(m);
        }
        int order = round % 2 ? FlxSort::ASCENDING : FlxSort::DESCENDING;
        a.sort(FlxSort::byY, order);
        b.sortByY(order);
        EXPECT_EQ(slots(a), slots(b)) << "round " << round;
    }
}

TEST(Group, HolesInsertAndSplice) {
    FlxGroup g;
    auto a = make<FlxBasic>(), b = make<FlxBasic>(), c = make<FlxBasic>(), d = make<FlxBasic>();
    g.add(a);
    g.add(b);
    g.add(c);
    g.add(a);  // duplicate ignored
    EXPECT_EQ(g.get_length(), 3);
    g.remove(b);  // leaves a hole
    EXPECT_EQ(slots(g), (std::vector<FlxBasic*>{a.get(), nullptr, c.get()}));
    g.add(d);  // lands in the hole
    EXPECT_EQ(slots(g), (std::vector<FlxBasic*>{a.get(), d.get(), c.get()}));
    // With true the slot itself goes away, so c moves from index 2 to 1; without it the slot would
    // stay as a hole.
    g.remove(d, true);
    EXPECT_EQ(slots(g), (std::vector<FlxBasic*>{a.get(), c.get()}));
    g.insert(0, b);
    EXPECT_EQ(slots(g), (std::vector<FlxBasic*>{b.get(), a.get(), c.get()}));
    // b, a, c becomes b, hole, c, so the insert at 1 finds a null slot and c keeps index 2.
    g.remove(a);
    g.insert(1, d);  // a null slot at pos is filled, not shifted
    EXPECT_EQ(slots(g), (std::vector<FlxBasic*>{b.get(), d.get(), c.get()}));
    EXPECT_EQ(g.indexOf(c), 2);
    EXPECT_EQ(g.indexOf(a), -1);
}

TEST(Group, WalkSurvivesRemovalDuringTheWalk) {
    // Each member, when updated, may splice itself or another member out.
    FlxGroup g;
    std::vector<Ref<Counter>> cs;
    for (int i = 0; i < 6; ++i) cs.push_back(make<Counter>());
    for (auto& c : cs) g.add(c);
    // A walk on a plain index would go wrong here: once member 1 is gone, member 2 sits at index 1
    // and would be skipped. The insert at 0 further down is the opposite case, as it pushes the
    // current member one place on, where the walk would meet it again.
    cs[1]->onUpdate = [&] { g.remove(cs[1], true); };  // itself
    cs[2]->onUpdate = [&] { g.remove(cs[0], true); };  // one already visited
    cs[3]->onUpdate = [&] { g.remove(cs[5], true); };  // one ahead
    cs[4]->onUpdate = [&] { g.insert(0, make<Counter>()); };
    g.update(0.016);
    for (int i : {0, 1, 2, 3, 4}) EXPECT_EQ(cs[static_cast<size_t>(i)]->updates, 1) << i;
    EXPECT_EQ(cs[5]->updates, 0);
    // Emptying (and refilling) the group mid-walk ends the walk.
    FlxGroup h;
    auto x = make<Counter>(), y = make<Counter>();
    x->onUpdate = [&] {
        // Afterwards y is alone at index 0, a valid member, yet this walk must not reach it.
        h.clear();
        h.add(y);
    };
    h.add(x);
    h.add(y);
    h.update(0.016);
    EXPECT_EQ(y->updates, 0);
}

// insertFront(batch) leaves the group as insert(0, m) for each in turn does:
// random groups with holes (the first slot among them), batches holding
// members already, repeats and nulls, and groups at or near their size limit.
TEST(Group, InsertFrontMatchesInsertingOneByOne) {
    std::mt19937 rng(7);
    std::vector<Ref<FlxBasic>> pool;
    for (int i = 0; i < 24; ++i) pool.push_back(make<FlxBasic>());
    // Gives an index from 0 to n - 1. n must be at least 1, since n - 1 wraps around for 0.
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        // Every fourth round has a limit from 0 to 9; the other rounds use 0, which means no
        // limit.
        int maxSize = round % 4 == 0 ? static_cast<int>(pick(10)) : 0;
        FlxGroup one(0), batch(0);
        std::vector<Ref<FlxBasic>> present;
        for (size_t i = 0, n = pick(12); i < n; ++i) {
            Ref<FlxBasic> m = pick(4) == 0 ? nullptr : pool[pick(pool.size())];
            // Members must not repeat within the starting group, but holes may, so only non-null
            // repeats are dropped.
            if (m && std::find(present.begin(), present.end(), m) != present.end()) continue;
            present.push_back(m);
            one.members->push(m);
            batch.members->push(m);
        }
        // Set after filling, so a group may already be over its limit, for example 11 slots with a
        // limit of 4.
        one.maxSize = batch.maxSize = maxSize;
        std::vector<Ref<FlxBasic>> objs;
        for (size_t i = 0, n = pick(8); i < n; ++i) objs.push_back(pick(6) == 0 ? nullptr : pool[pick(pool.size())]);
        // This loop is the reference. Each object goes in front of the one before, so new members
        // p, q put into an empty group end as q, p.
        for (const auto& o : objs) one.insert(0, o);
        batch.insertFront(std::span<const Ref<FlxBasic>>(objs));
        EXPECT_EQ(slots(batch), slots(one));
    }
    // Typed members: newest first, like the notes of a frame.
    FlxTypedGroup<FlxSprite> notes;
    auto old = make<FlxSprite>();
    notes.add(old);
    std::vector<Ref<FlxSprite>> spawned = {make<FlxSprite>(), make<FlxSprite>(), make<FlxSprite>()};
    notes.insertFront(std::span<const Ref<FlxSprite>>(spawned));
    EXPECT_EQ(slots(notes), (std::vector<FlxBasic*>{spawned[2].get(), spawned[1].get(), spawned[0].get(), old.get()}));
}

// A batch put in front during a walk neither repeats the member being
// updated nor skips the ones after it.
TEST(Group, InsertFrontDuringTheWalk) {
    FlxGroup g;
    std::vector<Ref<Counter>> cs;
    for (int i = 0; i < 4; ++i) cs.push_back(make<Counter>());
    for (auto& c : cs) g.add(c);
    std::vector<Ref<Counter>> fresh = {make<Counter>(), make<Counter>()};
    // The batch moves cs[1] from index 1 to 3. A walk that went on at index 2 would update cs[0]
    // and cs[1] a second time.
    cs[1]->onUpdate = [&] { g.insertFront(std::span<const Ref<Counter>>(fresh)); };
    g.update(0.016);
    for (auto& c : cs) EXPECT_EQ(c->updates, 1);
    for (auto& c : fresh) EXPECT_EQ(c->updates, 0);
    EXPECT_EQ(g.get_length(), 6);
    EXPECT_EQ(g.indexOf(fresh[1]), 0);
}

TEST(Group, RecycleRevivesTheFirstDeadOrMakesOne) {
    FlxTypedGroup<FlxSprite> g;
    // With no dead member to reuse, the first two calls each make and add a sprite. After the
    // kill, the third call must return that same object, with the length still 2.
    auto first = g.recycleT();
    auto second = g.recycleT();
    EXPECT_NE(first, second);
    EXPECT_EQ(g.get_length(), 2);
    second->kill();
    EXPECT_EQ(g.countLiving(), 1);
    EXPECT_EQ(g.recycleT(), second);
    EXPECT_TRUE(second->alive && second->exists);
    EXPECT_EQ(g.get_length(), 2);
}

TEST(Group, SortIsStableAndFlagsGateUpdates) {
    FlxTypedGroup<FlxObject> g;
    std::vector<Ref<FlxObject>> objs;
    for (double y : {30.0, 10.0, 20.0, 10.0}) objs.push_back(make<FlxObject>(0, y));
    for (auto& o : objs) g.add(o);
    // The ys 30, 10, 20, 10 give the order 1, 3, 2, 0 by index in objs.
    g.sort(&FlxSort::byY, FlxSort::ASCENDING);
    EXPECT_EQ(g.memberAt(0), objs[1]);  // equal ys keep their order
    EXPECT_EQ(g.memberAt(1), objs[3]);
    EXPECT_EQ(g.memberAt(3), objs[0]);
    // Gives 0, 2, 1, 3: the tied pair stays 1 before 3 and is not mirrored by the change of
    // direction.
    g.sort(&FlxSort::byY, FlxSort::DESCENDING);
    EXPECT_EQ(g.memberAt(0), objs[0]);
    EXPECT_EQ(g.memberAt(2), objs[1]);
    // Holes end up last; the members around them still sort.
    g.remove(objs[3], true);
    g.remove(objs[2]);  // 30, hole, 10
    g.sort(&FlxSort::byY, FlxSort::ASCENDING);
    // The hole still counts in the length, so slot 2 exists and reads as null.
    ASSERT_EQ(g.get_length(), 3);
    EXPECT_EQ(g.memberAt(0), objs[1]);
    EXPECT_EQ(g.memberAt(1), objs[0]);
    EXPECT_FALSE(g.memberAt(2));

    FlxGroup flags;
    auto on = make<Counter>(), inactive = make<Counter>(), dead = make<Counter>();
    inactive->active = false;
    dead->kill();
    flags.add(on);
    flags.add(inactive);
    flags.add(dead);
    flags.update(0.1);
    EXPECT_EQ(on->updates, 1);
    EXPECT_EQ(inactive->updates, 0);
    EXPECT_EQ(dead->updates, 0);
}

TEST(Group, GroupCamerasAreTheDefaultForMembersWithoutTheirOwn) {
    FlxG::cameras->reset();
    auto game = FlxG::camera;
    auto hud = make<FlxCamera>();
    // Passing false keeps hud out of the default cameras, which is why the draw outside the group
    // reaches only game.
    FlxG::cameras->add(hud, false);
    FlxGroup g;
    g.set_cameras(newArray<Ref<FlxCamera>>({hud}));
    auto s = make<FlxSprite>();
    s->makeGraphic(10, 10);
    g.add(s);
    auto own = make<FlxSprite>();
    own->makeGraphic(10, 10);
    own->set_camera(game);
    g.add(own);
    g.draw();
    EXPECT_EQ(hud->drawList.quadCount(), 1u);
    EXPECT_EQ(game->drawList.quadCount(), 1u);
    // Emptied so that the counts below come from the single draw that follows.
    game->drawList.clear();
    hud->drawList.clear();
    s->draw();  // outside the group: the default cameras
    EXPECT_EQ(game->drawList.quadCount(), 1u);
    EXPECT_EQ(hud->drawList.quadCount(), 0u);
    game->drawList.clear();
}

TEST(SpriteGroup, MembersMoveWithTheGroupAndMeasureTogether) {
    auto g = make<FlxSpriteGroup>(100, 50);
    auto a = make<FlxSprite>(0, 0);
    a->makeGraphic(20, 10);
    auto b = make<FlxSprite>(30, 40);
    b->makeGraphic(10, 10);
    g->add(a);
    g->add(b);
    EXPECT_DOUBLE_EQ(a->x, 100);
    EXPECT_DOUBLE_EQ(b->y, 90);
    // The reflected write must move the members too, not just store a number: x rises by 50, so b
    // goes from 130 to 180.
    Dynamic(g).set("x", 150);
    EXPECT_DOUBLE_EQ(a->x, 150);
    EXPECT_DOUBLE_EQ(b->x, 180);
    // Measured from the outer edges of the members: 150 to 190 across, and 50 to 100 down.
    EXPECT_DOUBLE_EQ(g->get_width(), 40);
    EXPECT_DOUBLE_EQ(Dynamic(g).get("height").asFloat(), 50);
    b->kill();  // dead members still count in the size
    EXPECT_DOUBLE_EQ(g->get_width(), 40);
    g->screenCenter();
    // The 40 wide group is centred on a 1280 wide screen at 620, and a sits at the group's own x.
    EXPECT_DOUBLE_EQ(a->x, (1280 - 40) / 2.0);
    EXPECT_DOUBLE_EQ(g->x, (1280 - 40) / 2.0);
    EXPECT_TRUE(Dynamic(g).as<FlxSprite>() != nullptr);
    EXPECT_FALSE(Dynamic(g).as<FlxGroup>() != nullptr);
}

TEST(SpriteGroup, AlphaRestoresMemberRatiosAndRecoversFromZero) {
    auto g = make<FlxSpriteGroup>();
    auto a = make<FlxSprite>(), b = make<FlxSprite>();
    a->set_alpha(0.5);
    g->add(a);
    g->add(b);
    // Tiny but not zero, so the ratio between the members survives and a returns to 0.5.
    g->set_alpha(0.00001);
    g->set_alpha(1);
    EXPECT_NEAR(a->alpha, 0.5, 1e-9);
    EXPECT_NEAR(b->alpha, 1, 1e-9);
    g->set_alpha(0);
    EXPECT_DOUBLE_EQ(a->alpha, 0);
    // Zero has wiped out the ratio, so a ends at 1 and not at 0.5. The bound is a little above 1
    // because t is a sum of rounded steps.
    for (double t = 0.1; t <= 1.0001; t += 0.1) g->set_alpha(t);
    EXPECT_NEAR(b->alpha, 1, 1e-9);
    EXPECT_NEAR(a->alpha, 1, 1e-9);
}

TEST(SpriteGroup, PropagatesVisibilityScaleAndScrollFactor) {
    auto g = make<FlxSpriteGroup>();
    auto a = make<FlxSprite>();
    // Set before a joins, so the first check covers what add hands down and the later ones what
    // update does.
    g->scrollFactor->set(0, 0);
    g->add(a);
    EXPECT_DOUBLE_EQ(a->scrollFactor->x, 0);
    Dynamic(g).set("visible", false);
    EXPECT_FALSE(a->visible);
    // This writes to the point and not to a property of the group; the member is checked after an
    // update.
    Dynamic(g).get("scale").set("x", 3);
    g->update(0.01);
    EXPECT_DOUBLE_EQ(a->scale->x, 3);
    g->scrollFactor->set(0.5, 0.5);
    g->update(0.01);
    EXPECT_DOUBLE_EQ(a->scrollFactor->y, 0.5);
}

}  // namespace
