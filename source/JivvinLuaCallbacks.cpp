/*
 * Gathers the callback tables that other source files register into one ordered list, and reads a
 * script's arguments with defaults. Constructing a LuaCallbackTable appends its family to the
 * shared registry and marks it dirty; the next luacallbacks::all() sorts the families and rebuilds
 * the flat list, and later calls return that list as it stands. The typed readers test has()
 * first, so a missing or nil argument takes the default, while checkString throws a LuaError
 * instead.
 */
#include "JivvinLuaCallbacks.h"

#include <algorithm>

namespace {

struct Family {
    int order;
    std::vector<RegisteredCallback> entries;
};

struct Registry {
    std::vector<Family> families;
    std::vector<RegisteredCallback> flat;
    bool dirty = true;
};

// Built on first use, so static tables in other source files can register whatever order those
// files are initialized in.
Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

LuaCallbackTable::LuaCallbackTable(int order, std::initializer_list<LuaCallback> entries) {
    Family f{order, {}};
    f.entries.reserve(entries.size());
    for (const LuaCallback& e : entries) f.entries.push_back({e.name, std::make_shared<const LuaHandler>(e.handler)});
    Registry& r = registry();
    r.families.push_back(std::move(f));
    r.dirty = true;
}

const std::vector<RegisteredCallback>& luacallbacks::all() {
    Registry& r = registry();
    if (r.dirty) {
        // Stable, so families with equal order numbers keep the order they registered in.
        std::stable_sort(r.families.begin(), r.families.end(),
                         [](const Family& a, const Family& b) { return a.order < b.order; });
        r.flat.clear();
        for (const Family& f : r.families) r.flat.insert(r.flat.end(), f.entries.begin(), f.entries.end());
        r.dirty = false;
    }
    return r.flat;
}

std::string LuaArgs::str(size_t i, std::string_view def) const {
    if (!has(i)) return std::string(def);
    const Dynamic& v = values_[i];
    return v.isString() ? v.str() : v.toString();
}

double LuaArgs::num(size_t i, double def) const {
    if (!has(i)) return def;
    return values_[i].asFloat();
}

int LuaArgs::integer(size_t i, int def) const {
    if (!has(i)) return def;
    return values_[i].asInt();
}

bool LuaArgs::boolean(size_t i, bool def) const {
    if (!has(i)) return def;
    return values_[i].asBool();
}

std::string LuaArgs::checkString(size_t i) const {
    if (i < count_) {
        const Dynamic& v = values_[i];
        if (v.isString()) return v.str();
        if (v.isNumber()) return v.toString();
    }
    throw LuaError("bad argument #" + std::to_string(i + 1) + " to '" + callback_ + "' (string expected, got " +
                   luaType(i) + ")");
}
