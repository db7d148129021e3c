#pragma once
// Shared maps keyed by String, Int, object or any Dynamic. Entries keep their
// insertion order (key binding tables and save maps are listed in that order).
#include "core/Array.h"
#include "core/Convert.h"
#include "core/Dynamic.h"

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <string>
#include <unordered_map>
#include <vector>

class MapBase : public Object {
    REFLECT_CLASS_DECL(MapBase)
public:
    virtual int size() const noexcept = 0;
    virtual Dynamic getDyn(const Dynamic& key) const = 0;
    virtual void setDyn(const Dynamic& key, const Dynamic& value) = 0;
    virtual bool existsDyn(const Dynamic& key) const = 0;
    virtual bool removeDyn(const Dynamic& key) = 0;
    virtual DynArray keysDyn() const = 0;
    virtual DynArray valuesDyn() const = 0;
    virtual void clear() = 0;
    std::string toString() override;
};

namespace detail {
template <class K>
struct MapKeyHash {
    size_t operator()(const K& k) const noexcept { return std::hash<K>()(k); }
};
template <>
struct MapKeyHash<Dynamic> {
    size_t operator()(const Dynamic& k) const noexcept { return k.hash(); }
};
template <class T>
struct MapKeyHash<Ref<T>> {
    size_t operator()(const Ref<T>& k) const noexcept { return std::hash<const void*>()(k.get()); }
};
}  // namespace detail

// Small maps find keys by a walk over the entries; a hash index is built once
// a map grows past kLinearMax entries (Dynamic keys always use the index, so
// lookups keep the index's notion of equal keys).
template <class K, class V>
class MapOf final : public MapBase {
public:
    using Entry = std::pair<K, V>;
    static constexpr size_t kLinearMax = std::is_same_v<K, Dynamic> ? 0 : 8;

    // Pointer to the value, or null when absent.
    V* find(const K& k) noexcept {
        size_t at = indexOf(k);
        return at == npos ? nullptr : &entries_[at].second;
    }
    const V* find(const K& k) const noexcept {
        size_t at = indexOf(k);
        return at == npos ? nullptr : &entries_[at].second;
    }
    // The value, or V{} when absent.
    V get(const K& k) const {
        const V* v = find(k);
        return v ? *v : V{};
    }
    void set(const K& k, V v) {
        size_t at = indexOf(k);
        if (at != npos) {
            entries_[at].second = std::move(v);
            return;
        }
        if (index_) index_->emplace(k, entries_.size());
        entries_.emplace_back(k, std::move(v));
        if (!index_ && entries_.size() > kLinearMax) buildIndex();
    }
    bool exists(const K& k) const noexcept { return indexOf(k) != npos; }
    bool remove(const K& k) {
        size_t pos = indexOf(k);
        if (pos == npos) return false;
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(pos));
        if (index_) {
            index_->erase(k);
            for (auto& [key, at] : *index_)
                if (at > pos) --at;
        }
        return true;
    }
    std::vector<K> keys() const {
        std::vector<K> out;
        out.reserve(entries_.size());
        for (const auto& e : entries_) out.push_back(e.first);
        return out;
    }
    const std::vector<Entry>& entries() const noexcept { return entries_; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    Ref<MapOf> copy() const {
        auto m = make<MapOf>();
        m->entries_ = entries_;
        if (index_) m->index_ = std::make_unique<Index>(*index_);
        return m;
    }

    int size() const noexcept override { return static_cast<int>(entries_.size()); }
    void clear() override {
        entries_.clear();
        if (index_) index_->clear();
    }
    Dynamic getDyn(const Dynamic& key) const override {
        const V* v = find(Conv<K>::from(key));
        return v ? Conv<V>::to(*v) : Dynamic();
    }
    void setDyn(const Dynamic& key, const Dynamic& value) override { set(Conv<K>::from(key), Conv<V>::from(value)); }
    bool existsDyn(const Dynamic& key) const override { return exists(Conv<K>::from(key)); }
    bool removeDyn(const Dynamic& key) override { return remove(Conv<K>::from(key)); }
    DynArray keysDyn() const override {
        auto out = newDynArray();
        for (const auto& e : entries_) out->push(Conv<K>::to(e.first));
        return out;
    }
    DynArray valuesDyn() const override {
        auto out = newDynArray();
        for (const auto& e : entries_) out->push(Conv<V>::to(e.second));
        return out;
    }

private:
    using Index = std::unordered_map<K, size_t, detail::MapKeyHash<K>>;
    static constexpr size_t npos = static_cast<size_t>(-1);

    size_t indexOf(const K& k) const noexcept {
        if (index_) {
            auto it = index_->find(k);
            return it == index_->end() ? npos : it->second;
        }
        for (size_t i = 0, n = entries_.size(); i < n; ++i)
            if (std::equal_to<K>()(entries_[i].first, k)) return i;
        return npos;
    }
    void buildIndex() {
        index_ = std::make_unique<Index>();
        index_->reserve(entries_.size());
        for (size_t i = 0; i < entries_.size(); ++i) index_->emplace(entries_[i].first, i);
    }

    std::vector<Entry> entries_;
    // Built past kLinearMax entries, kept (even when emptied) from then on.
    std::unique_ptr<Index> index_;
};

template <class K, class V>
using Map = Ref<MapOf<K, V>>;
template <class K, class V>
Map<K, V> newMap() {
    return make<MapOf<K, V>>();
}
using StringMap = Map<std::string, Dynamic>;
using DynMap = Map<Dynamic, Dynamic>;

// A map of the member's types is kept (the same map); another map is copied
// entry by entry; any other value gives null.
template <class K, class V>
struct HasContainerConv<MapOf<K, V>> : std::true_type {};
template <class K, class V>
struct Conv<Ref<MapOf<K, V>>> {
    static Ref<MapOf<K, V>> from(const Dynamic& d) {
        if (auto* same = d.as<MapOf<K, V>>()) return Ref<MapOf<K, V>>(same);
        auto* other = d.as<MapBase>();
        if (!other) return nullptr;
        auto out = make<MapOf<K, V>>();
        auto keys = other->keysDyn();
        for (const auto& k : keys->items) out->setDyn(k, other->getDyn(k));
        return out;
    }
    static Dynamic to(const Ref<MapOf<K, V>>& m) { return Dynamic(m); }
};
