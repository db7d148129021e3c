/*
 * Converts values between the game's Dynamic and the Lua stack by recursive descent, one worker
 * object per call in each direction. Each worker keeps the containers open at the moment in
 * `path`, which stops cycles, and the finished ones in `done`, which lets a container reached
 * twice stay one object. That state lasts for a single conversion, so passing the same list in two
 * calls builds two separate tables. Both directions leave the stack balanced: pushing adds exactly
 * one value, reading adds none.
 */
#include "JivvinLuaValues.h"

#include "core/Anon.h"
#include "core/Array.h"
#include "core/ClassInfo.h"
#include "core/Trace.h"

#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <vector>

namespace {

// The outermost container has depth 0, so containers at depths 0 to 199 are converted and one at
// depth 200 is replaced by nil or null. This also bounds the C++ recursion.
constexpr int kMaxDepth = 200;

// Text for trace lines. Anything that is neither class, function nor object ends up as plain
// "value".
std::string kindName(const Dynamic& v) {
    if (v.isClass()) return "class " + v.asClass()->path();
    if (v.isFunction()) return "function";
    if (Object* o = v.asObject()) return o->getClass()->path();
    return "value";
}

struct Pusher {
    lua_State* L;
    // Searched linearly, which stays cheap because the depth limit caps its length at 200.
    std::vector<const Object*> path;  // lists and records being converted
    // Lists and records already converted: their key in the table of
    // converted values, which sits on the stack at `memo` (0 until needed).
    std::unordered_map<const Object*, int> done;
    // An absolute index, so it stays valid while nested tables are pushed above it.
    int memo = 0;
    // Limits the trace to one line per conversion, however many elements have no Lua form.
    bool reported = false;

    void unsupported(const Dynamic& v) {
        if (reported) return;
        reported = true;
        TRACE("Lua: a value of type ", kindName(v), " is not supported");
    }

    // Pushes exactly one value; the caller made room for it.
    bool push(const Dynamic& v, int depth) {
        switch (v.kind()) {
        case Dynamic::Kind::Null: lua_pushnil(L); return true;
        case Dynamic::Kind::Bool: lua_pushboolean(L, v.asBool()); return true;
        case Dynamic::Kind::Int:
        case Dynamic::Kind::Float: lua_pushnumber(L, v.asFloat()); return true;
        case Dynamic::Kind::String: {
            const std::string& s = v.str();
            // The length is passed explicitly, so a string with zero bytes inside arrives whole.
            lua_pushlstring(L, s.data(), s.size());
            return true;
        }
        case Dynamic::Kind::Class: break;
        case Dynamic::Kind::Object: {
            ArrayBase* list = v.asArray();
            Anon* record = list ? nullptr : v.asAnon();
            if (!list && !record) break;
            const Object* self = list ? static_cast<const Object*>(list) : record;
            // This test must come before the `done` lookup and the recursion: a container still
            // being filled is not in `done` yet, so without it a list holding itself would recurse
            // until the depth limit. It counts as handled, hence true.
            if (depth >= kMaxDepth || std::find(path.begin(), path.end(), self) != path.end()) {
                TRACE("Lua: a list or record inside itself (or nested too deep) is passed as nil");
                lua_pushnil(L);
                return true;
            }
            if (auto it = done.find(self); it != done.end()) {
                lua_rawgeti(L, memo, it->second);
                return true;
            }
            // The first container met is the outermost value, so the memo table lands directly
            // beneath the final result, and plain numbers or strings never create one. The three
            // slots are for the memo, the new table and the copy stored in the memo.
            if (memo == 0) {
                if (!lua_checkstack(L, 3)) {
                    lua_pushnil(L);
                    return true;
                }
                lua_newtable(L);
                memo = lua_gettop(L);
            }
            path.push_back(self);
            if (list) {
                int n = list->length();
                lua_createtable(L, n, 0);
                for (int i = 0; i < n; ++i) {
                    // Two slots: the element, and the extra copy a nested container makes of
                    // itself. If the stack cannot grow, the remaining elements are left out.
                    if (!lua_checkstack(L, 2)) break;
                    push(list->getDyn(i), depth + 1);
                    // Pops the element. The list 5, null, 7 gives t[1] = 5 and t[3] = 7 with t[2]
                    // absent, since storing nil in a table leaves no entry.
                    lua_rawseti(L, -2, i + 1);
                }
            } else {
                lua_createtable(L, 0, static_cast<int>(record->size()));
                for (const auto& [name, value] : record->fields()) {
                    if (!lua_checkstack(L, 3)) break;
                    lua_pushlstring(L, name.data(), name.size());
                    push(value, depth + 1);
                    lua_rawset(L, -3);
                }
            }
            path.pop_back();
            // Inner containers finish first: for a list of two lists the inner ones get keys 1 and
            // 2, the outer one 3.
            int key = static_cast<int>(done.size()) + 1;
            // Storing pops a value, so a copy is stored and the table itself stays on top as the
            // result.
            lua_pushvalue(L, -1);
            lua_rawseti(L, memo, key);
            done.emplace(self, key);
            return true;
        }
        }
        // Reached by the cases that break out of the switch. Nested calls ignore the false, so an
        // unsupported element becomes nil while the whole conversion still succeeds.
        unsupported(v);
        lua_pushnil(L);
        return false;
    }
};

// Branches on the actual type because lua_tolstring would turn a number key into a string in
// place, which confuses the lua_next traversal using that key.
std::string keyText(lua_State* L, int index) {
    switch (lua_type(L, index)) {
    case LUA_TSTRING: {
        size_t n = 0;
        const char* s = lua_tolstring(L, index, &n);
        return std::string(s, n);
    }
    case LUA_TNUMBER: return formatFloat(lua_tonumber(L, index));
    case LUA_TBOOLEAN: return lua_toboolean(L, index) ? "true" : "false";
    default: {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s: %p", lua_typename(L, lua_type(L, index)), lua_topointer(L, index));
        return buf;
    }
    }
}

// A string key such as "1" does not count, as the type itself is tested. Infinity needs its own
// test because it equals its floor; zero and negative whole numbers pass.
bool wholeKey(lua_State* L, int index, double& out) {
    if (lua_type(L, index) != LUA_TNUMBER) return false;
    double k = lua_tonumber(L, index);
    if (!std::isfinite(k) || std::floor(k) != k) return false;
    out = k;
    return true;
}

struct Reader {
    lua_State* L;
    std::vector<const void*> path;                  // tables being converted
    std::unordered_map<const void*, Dynamic> done;  // tables already converted
    bool reported = false;

    Dynamic read(int index, int depth) {
        switch (lua_type(L, index)) {
        case LUA_TNIL:
        case LUA_TNONE: return Dynamic();
        case LUA_TBOOLEAN: return Dynamic(lua_toboolean(L, index) != 0);
        case LUA_TNUMBER: return Dynamic(static_cast<double>(lua_tonumber(L, index)));
        case LUA_TSTRING: {
            size_t n = 0;
            const char* s = lua_tolstring(L, index, &n);
            return Dynamic(std::string(s, n));
        }
        case LUA_TTABLE: return readTable(index, depth);
        default:
            if (!reported) {
                reported = true;
                TRACE("Lua: a value of type ", lua_typename(L, lua_type(L, index)), " is not supported");
            }
            return Dynamic();
        }
    }

    Dynamic readTable(int index, int depth) {
        // The traversal pushes keys and values, so a relative index would drift. With 5 values on
        // the stack, -1 becomes 5 + (-1) + 1 = 5; pseudo-indices are left alone.
        if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(L) + index + 1;
        const void* self = lua_topointer(L, index);
        if (depth >= kMaxDepth || std::find(path.begin(), path.end(), self) != path.end() || !lua_checkstack(L, 4)) {
            TRACE("Lua: a table inside itself (or nested too deep) is passed as null");
            return Dynamic();
        }
        if (auto it = done.find(self); it != done.end()) return it->second;
        Dynamic out = convertTable(index, depth, self);
        done.emplace(self, out);
        return out;
    }

    // Needs an absolute index. Each traversal ends with lua_next popping the last key, so the
    // stack is back at its starting height.
    Dynamic convertTable(int index, int depth, const void* self) {
        // First pass: are all keys whole numbers, and how far do they reach?
        size_t count = 0;
        double maxKey = 0;
        bool allWhole = true;
        lua_pushnil(L);
        while (lua_next(L, index) != 0) {
            // Drops the value but leaves the key on top, where both wholeKey and the next lua_next
            // expect it.
            lua_pop(L, 1);
            ++count;
            double k = 0;
            if (wholeKey(L, -1, k)) {
                if (k > maxKey) maxKey = k;
            } else {
                allWhole = false;
            }
        }
        if (count == 0) return Dynamic(newAnon());
        path.push_back(self);
        Dynamic out;
        // Keys 1 and 500 give a limit of 2 * 2 + 1024 = 1028, so they make a list of 500. Keys 1,
        // 2 and 2000 give a limit of 1030 and make a record.
        if (allWhole && maxKey <= 2.0 * static_cast<double>(count) + 1024) {
            auto list = newDynArray();
            // Sized up front because lua_next visits keys in no fixed order; positions without a
            // key stay null.
            list->items.resize(static_cast<size_t>(maxKey));
            lua_pushnil(L);
            while (lua_next(L, index) != 0) {
                double k = lua_tonumber(L, -2);
                if (k >= 1) list->items[static_cast<size_t>(k) - 1] = read(-1, depth + 1);
                lua_pop(L, 1);
            }
            out = Dynamic(list);
        } else {
            auto record = newAnon();
            lua_pushnil(L);
            while (lua_next(L, index) != 0) {
                record->set(keyText(L, -2), read(-1, depth + 1));
                lua_pop(L, 1);
            }
            out = Dynamic(record);
        }
        path.pop_back();
        return out;
    }
};

}  // namespace

namespace luavalue {

bool push(lua_State* L, const Dynamic& value) {
    Pusher p{L, {}, {}};
    bool ok = p.push(value, 0);
    // Takes the memo out from under the result, which slides down into its slot.
    if (p.memo) lua_remove(L, p.memo);
    return ok;
}

Dynamic toDynamic(lua_State* L, int index) {
    Reader r{L, {}, {}};
    return r.read(index, 0);
}

const char* typeName(lua_State* L, int index) { return lua_typename(L, lua_type(L, index)); }

}  // namespace luavalue
