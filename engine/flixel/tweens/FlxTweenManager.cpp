/*
 * Keeps tweens in a list of slots and steps them in order, with hooks that drive the global
 * manager. Each tween stores its manager and slot number, so add(), remove() and compact() must
 * keep these in line with the list. Callbacks can change the list during update(), so removal only
 * empties a slot, and stepping_ and generation_ tell when slots may be closed and when a step must
 * end.
 */
#include "flixel/tweens/FlxTweenManager.h"

#include "core/Reflect.h"
#include "flixel/tweens/FlxTween.h"
#include "host/FrameHooks.h"

#include <algorithm>

REFLECT_CLASS(FlxTweenManager, Object, "flixel.tweens.FlxTweenManager") {
    c.method("update", &FlxTweenManager::update);
    c.method("clear", &FlxTweenManager::clear);
    c.method("add", &FlxTweenManager::add);
    c.method("remove", [](FlxTweenManager& m, const Ref<FlxTween>& t, bool d) { m.remove(t.get(), d); }, {false});
    c.rawMethod("cancelTweensOf", [](FlxTweenManager& m, const Args& a) {
        std::vector<std::string> paths;
        if (auto* list = a[1].asArray())
            for (int i = 0; i < list->length(); ++i) paths.push_back(list->getDyn(i).asString());
        m.cancelTweensOf(a[0].asObject(), paths);
        return Dynamic();
    });
    c.getter("length", &FlxTweenManager::count);
}

namespace {
// How many slots ahead update() prefetches; it affects speed only.
constexpr size_t kLoadAhead = 8;

// Exists for its initialiser, which registers the hooks at startup. They look up the global
// manager when they run, so registering does not create it.
const bool hooked = [] {
    FrameHooks::addPostUpdate(FrameHooks::Order::Tweens,
                              [](double elapsed) { FlxTween::globalManager()->update(elapsed); });
    FrameHooks::addStateSwitch(FrameHooks::Order::Tweens, [] { FlxTween::globalManager()->clear(); });
    return true;
}();
}  // namespace

void FlxTweenManager::add(const Ref<FlxTween>& tween) {
    if (!tween || tween->manager == this) return;
    // A tween has room for one manager and slot, so it leaves the old one first. That remove()
    // also makes it inactive.
    if (tween->manager) tween->manager->remove(tween.get());
    tween->manager = this;
    tween->managerSlot = tweens_.size();
    tweens_.push_back(tween);
    ++live_;
}

void FlxTweenManager::remove(FlxTween* tween, bool destroy) {
    if (!tween) return;
    // Emptying the slot may drop the last other reference, and the tween is still needed below.
    Ref<FlxTween> keep(tween);
    if (tween->manager == this) {
        tween->manager = nullptr;
        tween->active = false;
        size_t slot = tween->managerSlot;
        // The stored slot is checked before use. A tween that clear() has already swapped out is
        // found nowhere, and live_ then stays as it is.
        if (slot >= tweens_.size() || tweens_[slot].get() != tween) {
            auto it = std::find(tweens_.begin(), tweens_.end(), tween);
            slot = it == tweens_.end() ? tweens_.size() : static_cast<size_t>(it - tweens_.begin());
        }
        if (slot < tweens_.size()) {
            tweens_[slot] = nullptr;
            --live_;
            if (!stepping_) compact();
        }
    }
    if (destroy) tween->destroy();
}

// Closes the empty slots once they are half the list, so each removal costs
// a constant share of one pass.
void FlxTweenManager::compact() {
    size_t empty = tweens_.size() - static_cast<size_t>(live_);
    // With 10 live tweens, 18 empty slots are left alone and a 19th closes them all, taking the
    // list from 29 slots to 10.
    if (empty <= static_cast<size_t>(live_) + 8) return;
    size_t to = 0;
    for (size_t from = 0; from < tweens_.size(); ++from) {
        if (!tweens_[from]) continue;
        if (to != from) {
            tweens_[to] = std::move(tweens_[from]);
            tweens_[to]->managerSlot = to;
        }
        ++to;
    }
    tweens_.resize(to);
}

void FlxTweenManager::update(double elapsed) {
    if (tweens_.empty()) return;
    // The tweens listed when the step starts move; callbacks may add (after
    // them), remove (an empty slot) or clear (ends the step).
    uint64_t generation = generation_;
    // Fixed before the loop, so tweens added by callbacks wait for the next update.
    size_t n = tweens_.size();
    // Counts nested updates, and lowers the count even if a callback throws. Only the outermost
    // update compacts.
    struct Stepping {
        int& depth;
        explicit Stepping(int& d) : depth(d) { ++depth; }
        ~Stepping() { --depth; }
    };
    {
        Stepping during(stepping_);
        for (size_t i = 0; i < n && generation == generation_ && i < tweens_.size(); ++i) {
            // Tweens are separate objects: load the one a few places ahead.
            if (i + kLoadAhead < tweens_.size())
                if (const FlxTween* ahead = tweens_[i + kLoadAhead].get()) __builtin_prefetch(ahead);
            FlxTween* t = tweens_[i].get();
            if (!t || t->manager != this || !t->active) continue;
            // No callback runs during the delay, so this path needs no reference to hold the
            // tween.
            if (t->waitOut(elapsed)) continue;
            Ref<FlxTween> keep(t);
            t->step(elapsed);
        }
    }
    if (!stepping_) compact();
}

std::vector<Ref<FlxTween>> FlxTweenManager::list() const {
    std::vector<Ref<FlxTween>> out;
    out.reserve(static_cast<size_t>(live_));
    for (const auto& t : tweens_)
        if (t) out.push_back(t);
    return out;
}

void FlxTweenManager::clear() {
    std::vector<Ref<FlxTween>> old;
    // The list is emptied before any tween is destroyed, so a tween added meanwhile lands in the
    // new list and survives.
    old.swap(tweens_);
    live_ = 0;
    ++generation_;
    for (const auto& t : old) {
        if (!t) continue;
        // Cleared first so that destroy() does not call back into remove().
        t->manager = nullptr;
        t->active = false;
        t->destroy();
    }
}

void FlxTweenManager::cancelTweensOf(const Object* object, const std::vector<std::string>& fieldPaths) {
    if (!object) return;
    // A dotted path also matches tweens of the member it walks to
    // ("scale.x" of a sprite matches a tween of sprite.scale moving "x").
    struct Probe {
        Ref<Object> holder;
        std::string field;
    };
    std::vector<Probe> probes;
    for (const auto& path : fieldPaths) {
        // Path "a.b.x" gives two probes: the object with "a.b.x", and the object found at a.b with
        // "x". The second is left out when the walk ends on no object.
        probes.push_back({Ref<Object>(const_cast<Object*>(object)), path});
        size_t dot = path.rfind('.');
        if (dot == std::string::npos) continue;
        Dynamic cur(const_cast<Object*>(object));
        std::string_view rest(path.data(), dot);
        size_t at;
        while ((at = rest.find('.')) != std::string_view::npos) {
            cur = cur.get(rest.substr(0, at));
            rest.remove_prefix(at + 1);
        }
        cur = cur.get(rest);
        if (Object* h = cur.asObject()) probes.push_back({Ref<Object>(h), path.substr(dot + 1)});
    }
    // A copy, because cancel() empties slots and may compact the list.
    std::vector<Ref<FlxTween>> snapshot = list();
    for (const auto& t : snapshot) {
        bool match = probes.empty() ? t->isTweenOf(object, "")
                                    : std::any_of(probes.begin(), probes.end(), [&](const Probe& p) {
                                          return t->isTweenOf(p.holder.get(), p.field);
                                      });
        if (match) t->cancel();
    }
}
