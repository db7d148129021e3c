/*
 * Keeps a list of slots, some of them null holes, and passes update, draw, kill and revive on to
 * the members in slot order. Those calls and the forEach methods go through walk(), which
 * registers its index in cursors_. The methods that insert or splice slots move these shared
 * indices along with the members, while filling or leaving a hole shifts nothing and needs no
 * adjustment. The reflection block exposes the operations to dynamic callers by wrapping their
 * functions in C++ callbacks.
 */
#include "flixel/group/FlxTypedGroup.h"

#include "core/Reflect.h"
#include "core/Sort.h"
#include "flixel/FlxObject.h"
#include "flixel/FlxSprite.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/util/FlxSort.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>
#include <random>

REFLECT_CLASS(FlxGroup, FlxBasic, "flixel.group.FlxTypedGroup") {
    Classes::alias("flixel.group.FlxGroup", c.info());
    c.requiredField("members", &FlxGroup::members);
    c.getter("length", &FlxGroup::get_length);
    c.field("maxSize", &FlxGroup::maxSize);
    c.method("add", &FlxGroup::add);
    c.method("insert", &FlxGroup::insert);
    c.method("remove", &FlxGroup::remove, {false});
    c.method("replace", &FlxGroup::replace);
    c.method("indexOf", &FlxGroup::indexOf);
    c.method("contains", &FlxGroup::contains);
    c.method("clear", &FlxGroup::clear);
    // The factory may be a function or a class, which is created without arguments; anything else
    // yields a plain FlxBasic. It runs only when no member can be revived.
    c.method("recycle", [](FlxGroup& g, Dynamic factory) {
        return g.recycle([&]() -> Ref<FlxBasic> {
            if (factory.isFunction()) return factory({}).asRef<FlxBasic>();
            if (auto* cls = factory.asClass()) return cls->create(Args()).asRef<FlxBasic>();
            return make<FlxBasic>();
        });
    });
    c.method("getFirstAvailable", &FlxGroup::getFirstAvailable);
    c.method("getFirstAlive", &FlxGroup::getFirstAlive);
    c.method("getFirstDead", &FlxGroup::getFirstDead);
    c.method("getFirstExisting", &FlxGroup::getFirstExisting);
    c.method("getFirstNull", &FlxGroup::getFirstNull);
    c.method("countLiving", &FlxGroup::countLiving);
    c.method("countDead", &FlxGroup::countDead);
    c.method("getRandom", &FlxGroup::getRandom);
    // The callback holds its own copy of fn. With a value that is not a function the walk still
    // runs but does nothing.
    auto wrap = [](Dynamic fn) {
        return [fn](const Ref<FlxBasic>& b) {
            if (fn.isFunction()) fn({Dynamic(b)});
        };
    };
    c.method("forEach", [wrap](FlxGroup& g, Dynamic fn, bool rec) { g.forEach(wrap(fn), rec); }, {false});
    c.method("forEachAlive", [wrap](FlxGroup& g, Dynamic fn, bool rec) { g.forEachAlive(wrap(fn), rec); }, {false});
    c.method("forEachDead", [wrap](FlxGroup& g, Dynamic fn, bool rec) { g.forEachDead(wrap(fn), rec); }, {false});
    c.method("forEachExists", [wrap](FlxGroup& g, Dynamic fn, bool rec) { g.forEachExists(wrap(fn), rec); }, {false});
    c.method("sort",
             [](FlxGroup& g, Dynamic fn, int order) {
                 if (!fn.isFunction()) return;
                 g.sort(
                     [&](int o, const Ref<FlxBasic>& a, const Ref<FlxBasic>& b) {
                         return fn({o, Dynamic(a), Dynamic(b)}).asInt();
                     },
                     order);
             },
             {-1});
    c.ctor<int>({0});
}

Ref<FlxBasic> FlxGroup::add(const Ref<FlxBasic>& obj) {
    // The result is obj even when nothing was added, so it does not tell the caller whether the
    // group changed.
    if (!obj || members->contains(obj)) return obj;
    return addNew(obj);
}

Ref<FlxBasic> FlxGroup::addNew(const Ref<FlxBasic>& obj) {
    if (!obj) return obj;
    // Holes are tried before the size limit, so a full group still takes a member: with maxSize 3,
    // adding d to [a, null, c] gives [a, d, c]. If the hole lies behind a walk's cursor, d waits
    // for the next walk.
    int hole = getFirstNull();
    if (hole >= 0) {
        members->items[static_cast<size_t>(hole)] = obj;
        return obj;
    }
    if (maxSize > 0 && members->length() >= maxSize) return obj;
    members->push(obj);
    return obj;
}

Ref<FlxBasic> FlxGroup::insert(int pos, const Ref<FlxBasic>& obj) {
    if (!obj || members->contains(obj)) return obj;
    return insertNew(pos, obj);
}

Ref<FlxBasic> FlxGroup::insertNew(int pos, const Ref<FlxBasic>& obj) {
    if (!obj) return obj;
    int n = members->length();
    // A negative position means the front, and one past the end appends.
    pos = std::clamp(pos, 0, n);
    if (pos < n && !members->items[static_cast<size_t>(pos)]) {
        members->items[static_cast<size_t>(pos)] = obj;
        return obj;
    }
    // The limit counts slots, not members: a hole elsewhere in a full group does not make room
    // here.
    if (maxSize > 0 && n >= maxSize) return obj;
    members->insert(pos, obj);
    // The member being visited moves right along with its cursor. With the cursor on c in [a, b,
    // c], an insert at 1 puts c in slot 3 - 1 + 1 = 3, so the cursor goes from 2 to 3 and c is not
    // visited twice.
    for (int* c : cursors_)
        if (pos <= *c) ++*c;
    return obj;
}

void FlxGroup::insertFront(std::span<FlxBasic* const> objs) {
    // Which of objs are members already (insert() leaves those where they are).
    std::vector<FlxBasic*> sorted;
    // A sorted, duplicate-free copy of the pointers lets each member be looked up by binary
    // search; in[i] says whether sorted[i] is in the group already.
    sorted.reserve(objs.size());
    for (FlxBasic* o : objs)
        if (o) sorted.push_back(o);
    if (sorted.empty()) return;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::vector<char> in(sorted.size(), 0);
    // For a pointer that is not in the list this gives the place where it would go, possibly
    // sorted.size(), hence the two checks after the member lookup below.
    auto slot = [&](const FlxBasic* o) {
        return static_cast<size_t>(std::lower_bound(sorted.begin(), sorted.end(), o) - sorted.begin());
    };
    // Members whose address lies outside the range of objs skip the search.
    const FlxBasic *low = sorted.front(), *high = sorted.back();
    auto& items = members->items;
    for (const auto& m : items) {
        const FlxBasic* p = m.get();
        if (p < low || p > high) continue;
        size_t i = slot(p);
        if (i < sorted.size() && sorted[i] == p) in[i] = 1;
    }

    // Played in turn: a null first slot takes the first newcomer, the others
    // go in front (while the group has room).
    bool hole = !items.empty() && !items.front();
    FlxBasic* filler = nullptr;
    std::vector<Ref<FlxBasic>> front;
    // Counts the slots as they would grow with each insert. The filler takes an existing slot, so
    // it is neither counted nor held to maxSize.
    size_t length = items.size();
    for (FlxBasic* o : objs) {
        if (!o) continue;
        size_t i = slot(o);
        if (in[i]) continue;
        if (hole && !filler) {
            filler = o;
            in[i] = 1;
            continue;
        }
        if (maxSize > 0 && length >= static_cast<size_t>(maxSize)) continue;
        // Marking the newcomer makes a repeat later in objs a member already, which is skipped.
        in[i] = 1;
        front.emplace_back(o);
        ++length;
    }
    // The filler goes in while the hole is still slot 0. For [null, x] and objs a, b, c this gives
    // [a, x], then c, b are put in front: [c, b, a, x].
    if (filler) items.front() = Ref<FlxBasic>(filler);
    std::reverse(front.begin(), front.end());
    insertItems(items, 0, front.data(), front.size());
    int added = static_cast<int>(front.size());
    // A cursor is -1 when slot 0 was spliced out during its own visit. It stays there, so the walk
    // goes on with the new front members, just as after insertNew().
    for (int* c : cursors_)
        if (*c >= 0) *c += added;
}

Ref<FlxBasic> FlxGroup::remove(const Ref<FlxBasic>& obj, bool splice) {
    if (!obj) return nullptr;
    // An object that is not a member gives index -1, which removeAt() ignores.
    removeAt(members->indexOf(obj), splice);
    return obj;
}

int FlxGroup::lastIndexOf(const Ref<FlxBasic>& obj) const {
    // Several slots can be null, so first and last would differ; null keeps the answer of
    // indexOf().
    if (!obj) return members->indexOf(obj);
    const auto& items = members->items;
    for (size_t i = items.size(); i-- > 0;)
        if (items[i] == obj) return static_cast<int>(i);
    return -1;
}

void FlxGroup::removeAt(int i, bool splice) {
    if (i < 0 || i >= members->length()) return;
    if (splice) {
        members->removeRange(i, i + 1);
        // Splicing out the visited member steps the cursor back. With the cursor at 2 on c in [a,
        // b, c, d], removal leaves [a, b, d] and cursor 1, and the loop's ++i then lands on d.
        for (int* c : cursors_)
            if (i <= *c) --*c;
    } else {
        members->items[static_cast<size_t>(i)] = nullptr;
    }
}

Ref<FlxBasic> FlxGroup::replace(const Ref<FlxBasic>& oldObj, const Ref<FlxBasic>& newObj) {
    int i = members->indexOf(oldObj);
    // Null means nothing was replaced. newObj is not searched for, so the caller must know that it
    // is not a member yet.
    if (i < 0 || !newObj) return nullptr;
    members->items[static_cast<size_t>(i)] = newObj;
    return newObj;
}

void FlxGroup::clear() {
    members->clear();
    // Emptying the list alone would not stop a walk: with the cursor at 0, two members added after
    // the clear would let it go on to the second one.
    endWalks();
}

void FlxGroup::endWalks() {
    // Walks in progress stop: whatever fills the group now is new to them.
    for (int* c : cursors_) *c = std::numeric_limits<int>::max() - 1;
}

Ref<FlxBasic> FlxGroup::recycle(const std::function<Ref<FlxBasic>()>& factory) {
    if (auto m = getFirstAvailable()) {
        // The revived member keeps its slot and its state from before; the factory is not called.
        m->revive();
        return m;
    }
    if (!factory) return nullptr;
    auto m = factory();
    // add() can refuse the object when the group is full, and it is returned all the same.
    if (m) add(m);
    return m;
}

Ref<FlxBasic> FlxGroup::getFirstAvailable() const {
    for (auto& m : members->items)
        if (m && !m->exists) return m;
    return nullptr;
}
Ref<FlxBasic> FlxGroup::getFirstAlive() const {
    for (auto& m : members->items)
        if (m && m->exists && m->alive) return m;
    return nullptr;
}
Ref<FlxBasic> FlxGroup::getFirstDead() const {
    for (auto& m : members->items)
        if (m && !m->alive) return m;
    return nullptr;
}
Ref<FlxBasic> FlxGroup::getFirstExisting() const {
    for (auto& m : members->items)
        if (m && m->exists) return m;
    return nullptr;
}
int FlxGroup::getFirstNull() const {
    for (int i = 0; i < members->length(); ++i)
        if (!members->items[static_cast<size_t>(i)]) return i;
    return -1;
}
// A member with alive true but exists false is counted neither here nor in countDead().
int FlxGroup::countLiving() const {
    int n = 0;
    for (auto& m : members->items)
        if (m && m->exists && m->alive) ++n;
    return n;
}
int FlxGroup::countDead() const {
    int n = 0;
    for (auto& m : members->items)
        if (m && !m->alive) ++n;
    return n;
}
// Picks among all non-null members, dead ones included. The generator is shared by all groups and
// starts from a fixed seed.
Ref<FlxBasic> FlxGroup::getRandom() const {
    std::vector<Ref<FlxBasic>> live;
    for (auto& m : members->items)
        if (m) live.push_back(m);
    if (live.empty()) return nullptr;
    static std::minstd_rand rng(99);
    return live[std::uniform_int_distribution<size_t>(0, live.size() - 1)(rng)];
}

void FlxGroup::forEach(const std::function<void(const Ref<FlxBasic>&)>& fn, bool recurse) {
    walk([&](const Ref<FlxBasic>& m) {
        // A nested group's members come before the group itself. A FlxSpriteGroup is a FlxSprite,
        // not a FlxGroup, so its members are not entered.
        if (recurse)
            if (auto* g = dynamic_cast<FlxGroup*>(m.get())) g->forEach(fn, true);
        fn(m);
    });
}
void FlxGroup::forEachAlive(const std::function<void(const Ref<FlxBasic>&)>& fn, bool recurse) {
    walk([&](const Ref<FlxBasic>& m) {
        // The test comes before the recursion, so a dead nested group hides its living members.
        if (!m->exists || !m->alive) return;
        if (recurse)
            if (auto* g = dynamic_cast<FlxGroup*>(m.get())) g->forEachAlive(fn, true);
        fn(m);
    });
}
void FlxGroup::forEachDead(const std::function<void(const Ref<FlxBasic>&)>& fn, bool recurse) {
    walk([&](const Ref<FlxBasic>& m) {
        if (m->alive) return;
        if (recurse)
            if (auto* g = dynamic_cast<FlxGroup*>(m.get())) g->forEachDead(fn, true);
        fn(m);
    });
}
void FlxGroup::forEachExists(const std::function<void(const Ref<FlxBasic>&)>& fn, bool recurse) {
    walk([&](const Ref<FlxBasic>& m) {
        if (!m->exists) return;
        if (recurse)
            if (auto* g = dynamic_cast<FlxGroup*>(m.get())) g->forEachExists(fn, true);
        fn(m);
    });
}

namespace {
// The sorts' rule for holes: they go last, so the comparisons only ever see
// members.
int holesLast(const FlxBasic* a, const FlxBasic* b) { return a ? -1 : b ? 1 : 0; }
}  // namespace

void FlxGroup::sort(const std::function<int(int, const Ref<FlxBasic>&, const Ref<FlxBasic>&)>& fn, int order) {
    if (!fn) return;
    // Cursors keep their index, not their member, so a sort during a walk can change which members
    // that walk still meets.
    members->sort([&](const Ref<FlxBasic>& a, const Ref<FlxBasic>& b) {
        if (!a || !b) return holesLast(a.get(), b.get());
        return fn(order, a, b);
    });
}

void FlxGroup::sortByY(int order) {
    struct Key {
        const FlxBasic* member;
        const FlxObject* object;
        double y;
    };
    const auto& items = members->items;
    // Sorting works on slot numbers, with the keys left in place. For y values 30, null, 10 in
    // ascending order, `at` goes from 0, 1, 2 to 2, 0, 1.
    std::vector<Key> keys(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const FlxBasic* m = items[i].get();
        const auto* o = dynamic_cast<const FlxObject*>(m);
        keys[i] = {m, o, o ? o->y : 0};
    }
    std::vector<size_t> at(items.size());
    std::iota(at.begin(), at.end(), size_t{0});
    // The same comparisons as sort() with FlxSort::byY, in the same merge.
    auto compare = [order](const Key& a, const Key& b) {
        if (!a.member || !b.member) return holesLast(a.member, b.member);
        if (!a.object || !b.object) return 0;  // byY's answer for a member that is not an object
        return FlxSort::byValues(order, a.y, b.y);
    };
    at = stableSorted(at, [&](size_t a, size_t b) { return compare(keys[a], keys[b]) < 0; });
    std::remove_cvref_t<decltype(items)> sorted;
    sorted.reserve(at.size());
    for (size_t i : at) sorted.push_back(items[i]);
    members->items = std::move(sorted);
}

namespace {
// Places ahead of the walk: a member's own lines, then its sprite's animation
// controller, then the current animation, each stage far enough ahead for the
// pointer it reads to have arrived.
constexpr size_t kPrefetchMember = 12, kPrefetchController = 8, kPrefetchAnimation = 4;

const FlxAnimationController* controllerOf(const FlxBasic* b) {
    // hasSpriteParts() has to be asked first, as the static cast checks nothing.
    return b && b->hasSpriteParts() ? static_cast<const FlxSprite*>(b)->animation.get() : nullptr;
}

// A moving sprite's motion points, which its update reads.
void movesAhead(const FlxSprite* s) {
    if (!s->moves) return;
    __builtin_prefetch(s->velocity.get());
    __builtin_prefetch(s->acceleration.get());
    __builtin_prefetch(s->drag.get());
    __builtin_prefetch(s->maxVelocity.get());
}
}  // namespace

void FlxGroup::update(double elapsed) {
    // Members are separate objects: start loading what the members a few
    // places ahead will read, so a large group's walk does not wait on each
    // member in turn.
    walk([&](const Ref<FlxBasic>& m) {
        const auto& items = members->items;
        // The last cursor belongs to this walk, since nested walks remove theirs when they end. It
        // is read before m->update() can change the list.
        size_t at = static_cast<size_t>(*cursors_.back());
        // In a full list, member 12 is loaded during the visit to slot 0, its controller at slot 4
        // and its animation at slot 8, and it is updated at slot 12.
        if (at + kPrefetchMember < items.size() && items[at + kPrefetchMember])
            loadAhead(items[at + kPrefetchMember].get());
        if (at + kPrefetchController < items.size()) {
            const FlxBasic* ahead = items[at + kPrefetchController].get();
            if (const auto* c = controllerOf(ahead)) {
                __builtin_prefetch(c);
                movesAhead(static_cast<const FlxSprite*>(ahead));
            }
        }
        if (at + kPrefetchAnimation < items.size())
            if (const auto* c = controllerOf(items[at + kPrefetchAnimation].get()))
                __builtin_prefetch(c->curAnim.get());
        if (m->exists && m->active) m->update(elapsed);
    });
}

void FlxGroup::draw() {
    // A named local, so it lasts until the last member is drawn.
    CameraScope scope(cameras);
    walk([&](const Ref<FlxBasic>& m) {
        if (m->exists && m->visible) m->draw();
    });
}

void FlxGroup::kill() {
    walk([&](const Ref<FlxBasic>& m) {
        if (m->exists) m->kill();
    });
    FlxBasic::kill();
}

void FlxGroup::revive() {
    walk([&](const Ref<FlxBasic>& m) {
        // This also brings back members that were killed one by one before the group was.
        if (!m->exists) m->revive();
    });
    FlxBasic::revive();
}

void FlxGroup::destroy() {
    if (destroyed) return;
    FlxBasic::destroy();
    // The copy holds references to the members and keeps the loop valid if a member's destroy()
    // changes the group.
    auto list = members->items;
    for (auto& m : list)
        if (m) m->destroy();
    members->clear();
    endWalks();
}
