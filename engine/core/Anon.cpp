/*
 * Keeps a record's fields in a vector, in insertion order, and looks names up through find, which
 * scans small records and uses a hash index from name to position for larger ones. The index is
 * built on the first lookup that needs it, so even a const read can write `index_`. Where appended
 * fields share a name, both the scan and a newly built index pick the later one.
 */
#include "core/Anon.h"

#include "core/Reflect.h"

static_assert(alignof(Anon) <= TreeArena::kAlign && alignof(Anon::Field) <= TreeArena::kAlign,
              "records are cut from tree chunks");

REFLECT_CLASS(Anon, Object, "Anon") {}

namespace {
constexpr size_t kIndexThreshold = 12;
}

Anon::Anon(std::initializer_list<std::pair<std::string, Dynamic>> fields) {
    // Goes through set, so a repeated name keeps its first position but takes the last value.
    for (const auto& [k, v] : fields) set(k, v);
}

int Anon::find(std::string_view name) const noexcept {
    // A record of 12 fields is still scanned; the 13th switches it to the index.
    if (fields_.size() > kIndexThreshold) {
        if (!index_) buildIndex();
        auto it = index_->find(name);
        return it == index_->end() ? -1 : it->second;
    }
    for (size_t i = fields_.size(); i-- > 0;)
        if (fields_[i].first == name) return static_cast<int>(i);
    return -1;
}

void Anon::buildIndex() const {
    index_ = std::make_unique<std::unordered_map<std::string, int, Hash, std::equal_to<>>>();
    index_->reserve(fields_.size());
    for (size_t i = 0; i < fields_.size(); ++i) (*index_)[fields_[i].first] = static_cast<int>(i);
}

// The reference points into `fields_`, so adding or removing a field can leave it dangling.
const Dynamic& Anon::get(std::string_view name) const noexcept {
    int i = find(name);
    return i < 0 ? nullDynamic() : fields_[static_cast<size_t>(i)].second;
}

void Anon::set(std::string_view name, Dynamic value) {
    int i = find(name);
    if (i >= 0) {
        fields_[static_cast<size_t>(i)].second = std::move(value);
        return;
    }
    appendUnchecked(std::string(name), std::move(value));
}

void Anon::appendUnchecked(std::string name, Dynamic value) {
    fields_.emplace_back(std::move(name), std::move(value));
    // Keeps an existing index in step; without this the new field would not be found through it.
    if (index_) (*index_)[fields_.back().first] = static_cast<int>(fields_.size() - 1);
}

bool Anon::remove(std::string_view name) {
    int i = find(name);
    if (i < 0) return false;
    fields_.erase(fields_.begin() + i);
    index_.reset();
    // Drop older duplicates too, so the name is really gone.
    while ((i = find(name)) >= 0) fields_.erase(fields_.begin() + i);
    return true;
}

std::vector<std::string> Anon::fieldNames() {
    std::vector<std::string> out;
    out.reserve(fields_.size());
    for (const auto& f : fields_) out.push_back(f.first);
    return out;
}

std::string Anon::toString() {
    std::string s = "{";
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (i) s += ", ";
        s += fields_[i].first + ": " + fields_[i].second.toString();
    }
    return s + "}";
}
