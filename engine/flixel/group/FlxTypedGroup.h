#pragma once
// Groups of objects, updated and drawn in member order.
//
// Slot rules: add() ignores a member already present and fills the first null
// hole, else appends (up to maxSize when that is above 0); insert(pos, m) fills
// slot pos when it is null, else inserts there; remove(m) leaves a null hole,
// remove(m, true) splices the slot out. `length` is the number of slots.
//
// Walking a group while it changes: forEach*, update and draw walk the live
// list with a cursor that removal and insertion adjust, so a member spliced out
// or inserted before the cursor neither makes the walk skip the next member nor
// visit one twice; a member removed ahead of the cursor is not visited, and one
// added at the end is. clear() ends the walks in progress, so members added
// after it wait for the next walk.
//
// FlxGroup is the untyped base ("flixel.group.FlxTypedGroup", also named
// "flixel.group.FlxGroup"); FlxTypedGroup<T> adds typed access for C++ code.
#include "flixel/FlxBasic.h"

#include <functional>
#include <span>
#include <vector>

class FlxGroup : public FlxBasic {
    REFLECT_CLASS_DECL(FlxGroup)
public:
    explicit FlxGroup(int maxSize = 0) : maxSize(maxSize) {}

    Array<Ref<FlxBasic>> members = newArray<Ref<FlxBasic>>();
    int maxSize = 0;

    int get_length() const { return members->length(); }
    virtual Ref<FlxBasic> add(const Ref<FlxBasic>& obj);
    virtual Ref<FlxBasic> insert(int position, const Ref<FlxBasic>& obj);
    // add() and insert() of an object known not to be a member (a new one),
    // without the search for it.
    Ref<FlxBasic> addNew(const Ref<FlxBasic>& obj);
    Ref<FlxBasic> insertNew(int position, const Ref<FlxBasic>& obj);
    // The same as insert(0, m) for each of `objs` in turn (so the last one
    // ends up first), with one pass over the members and one move of them.
    void insertFront(std::span<FlxBasic* const> objs);
    template <class T>
    void insertFront(std::span<const Ref<T>> objs) {
        std::vector<FlxBasic*> raw;
        raw.reserve(objs.size());
        for (const Ref<T>& o : objs) raw.push_back(o.get());
        insertFront(std::span<FlxBasic* const>(raw));
    }
    virtual Ref<FlxBasic> remove(const Ref<FlxBasic>& obj, bool splice = false);
    Ref<FlxBasic> replace(const Ref<FlxBasic>& oldObj, const Ref<FlxBasic>& newObj);
    int indexOf(const Ref<FlxBasic>& obj) const { return members->indexOf(obj); }
    // The same slot for a member (members are listed once), searched from the
    // end: quick for the oldest members of a group that adds at the front.
    int lastIndexOf(const Ref<FlxBasic>& obj) const;
    // remove() of the member in slot i (see lastIndexOf), nothing when i is out of range.
    void removeAt(int i, bool splice);
    bool contains(const Ref<FlxBasic>& obj) const { return members->contains(obj); }
    virtual void clear();

    // The first member with exists false (revived), else a new one from the
    // factory, added. Null when the factory is missing or gives null.
    Ref<FlxBasic> recycle(const std::function<Ref<FlxBasic>()>& factory);
    Ref<FlxBasic> getFirstAvailable() const;
    Ref<FlxBasic> getFirstAlive() const;
    Ref<FlxBasic> getFirstDead() const;
    Ref<FlxBasic> getFirstExisting() const;
    int getFirstNull() const;
    int countLiving() const;
    int countDead() const;
    Ref<FlxBasic> getRandom() const;

    // Visit non-null members (forEachAlive: alive and existing ones; forEachDead:
    // not alive; forEachExists: existing).
    void forEach(const std::function<void(const Ref<FlxBasic>&)>& fn, bool recurse = false);
    void forEachAlive(const std::function<void(const Ref<FlxBasic>&)>& fn, bool recurse = false);
    void forEachDead(const std::function<void(const Ref<FlxBasic>&)>& fn, bool recurse = false);
    void forEachExists(const std::function<void(const Ref<FlxBasic>&)>& fn, bool recurse = false);

    // Stable sort with a comparison (order, a, b) -> -1, 0 or 1 (FlxSort.byY);
    // holes move to the end and are never passed to the comparison.
    void sort(const std::function<int(int, const Ref<FlxBasic>&, const Ref<FlxBasic>&)>& fn, int order = -1);
    // The order sort(FlxSort::byY, order) gives, each member's y read once.
    void sortByY(int order);

    void update(double elapsed) override;
    void draw() override;
    void kill() override;
    void revive() override;
    void destroy() override;

protected:
    template <class F>
    void walk(F&& fn);
    void endWalks();
    // Cursors of the walks in progress, adjusted on insert and splice.
    std::vector<int*> cursors_;
};

template <class F>
void FlxGroup::walk(F&& fn) {
    int i = 0;
    cursors_.push_back(&i);
    struct Pop {
        std::vector<int*>& c;
        ~Pop() { c.pop_back(); }
    } pop{cursors_};
    for (; i < members->length(); ++i) {
        Ref<FlxBasic> m = members->items[static_cast<size_t>(i)];
        if (m) fn(m);
    }
}

template <class T>
class FlxTypedGroup : public FlxGroup {
public:
    explicit FlxTypedGroup(int maxSize = 0) : FlxGroup(maxSize) {}
    Ref<T> memberAt(int i) const { return Ref<T>(static_cast<T*>(members->at(i).get())); }
    Ref<T> addT(const Ref<T>& obj) { return refStatic(add(obj)); }
    Ref<T> insertT(int pos, const Ref<T>& obj) { return refStatic(insert(pos, obj)); }
    Ref<T> recycleT(const std::function<Ref<T>()>& factory = [] { return make<T>(); }) {
        return refStatic(recycle([&]() -> Ref<FlxBasic> { return factory(); }));
    }
    void forEachT(const std::function<void(const Ref<T>&)>& fn) {
        forEach([&](const Ref<FlxBasic>& b) { fn(refStatic(b)); });
    }
    void forEachAliveT(const std::function<void(const Ref<T>&)>& fn) {
        forEachAlive([&](const Ref<FlxBasic>& b) { fn(refStatic(b)); });
    }

private:
    static Ref<T> refStatic(const Ref<FlxBasic>& b) { return Ref<T>(static_cast<T*>(b.get())); }
};
