#pragma once
// Anonymous records: JSON objects, tween property bags, option bags. Any field
// name is accepted; fields keep their insertion order. Small records scan their
// few keys; larger ones build a hash index.
#include "core/Dynamic.h"
#include "core/TreeArena.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class Anon final : public Object {
    REFLECT_CLASS_DECL(Anon)
public:
    TREE_ARENA_ALLOCATED
    using Field = std::pair<std::string, Dynamic>;
    using Fields = std::vector<Field, TreeAllocator<Field>>;

    Anon() = default;
    Anon(std::initializer_list<std::pair<std::string, Dynamic>> fields);

    // The field's value, or null when absent.
    const Dynamic& get(std::string_view name) const noexcept;
    void set(std::string_view name, Dynamic value);
    bool has(std::string_view name) const noexcept { return find(name) >= 0; }
    bool remove(std::string_view name);
    size_t size() const noexcept { return fields_.size(); }
    const Fields& fields() const noexcept { return fields_; }
    void reserve(size_t n) { fields_.reserve(n); }
    // Appends without looking for an existing field of that name (parsers that
    // know the name is new, or accept the later one winning on lookup).
    void appendUnchecked(std::string name, Dynamic value);

    Dynamic getField(std::string_view name) override { return get(name); }
    void setField(std::string_view name, const Dynamic& value, Access) override { set(name, value); }
    bool hasField(std::string_view name) override { return has(name); }
    std::vector<std::string> fieldNames() override;
    std::string toString() override;

private:
    int find(std::string_view name) const noexcept;
    void buildIndex() const;

    Fields fields_;
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
    };
    mutable std::unique_ptr<std::unordered_map<std::string, int, Hash, std::equal_to<>>> index_;
};

inline Ref<Anon> newAnon() { return make<Anon>(); }
