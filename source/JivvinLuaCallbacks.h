#pragma once
// Lua callbacks: the functions the game offers scripts under fixed names.
//
// A callback is one table entry, a name and a handler. Each family registers
// its table once, beside its handlers, with an order number:
//
//   static const LuaCallbackTable objectPathCallbacks(104, {
//       {"getProperty", [](JivvinLua& lua, const LuaArgs& a) -> Dynamic { ... }},
//       {"setProperty", ...},
//   });
//
// Every new host defines every entry as a Lua global of its state: families in
// ascending order, entries in table order; a later entry under a name already
// defined replaces the earlier handler (JivvinLua::addCallback does the same for
// a handler added at run time). A script's call reaches the handler registered
// by its own host, with that host as `lua`, so messages, `closed` and results
// act on the calling script.
//
// Arguments arrive converted (JivvinLuaValues.h), at most five: a script may
// pass fewer (the missing ones read as null and the handler applies its
// defaults) or more (ignored up to five; six or more end the call with the error
// "C++ exception"). A handler's result goes back converted; null, or a value
// with no Lua form, gives nil.
//
// Errors: throw LuaError(message) for a Lua error the script sees with its
// position in front ("<chunk>:<line>: <message>"); a ScriptRefusal (a member
// scripts may not reach, core/ScriptReach.h) is raised the same way;
// LuaArgs::checkString raises
// the standard "bad argument #n to '<name>' (string expected, got <type>)".
// Any other exception reaches the script as the bare text "C++ exception",
// which the host never reports. No exception ever unwinds through Lua frames.
#include "core/Dynamic.h"

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class JivvinLua;

// A Lua error raised by a callback, with the script's position put in front.
class LuaError : public std::runtime_error {
public:
    explicit LuaError(const std::string& message) : std::runtime_error(message) {}
};

class LuaArgs {
public:
    static constexpr size_t kMax = 5;
    LuaArgs(const Dynamic* values, const char* const* luaTypes, size_t count, const std::string& callback) noexcept
        : values_(values), types_(luaTypes), count_(count), callback_(callback) {}

    size_t size() const noexcept { return count_; }
    // The argument; null when it was not passed.
    const Dynamic& operator[](size_t i) const noexcept { return i < count_ ? values_[i] : nullDynamic(); }
    // Passed and not nil.
    bool has(size_t i) const noexcept { return i < count_ && !values_[i].isNull(); }
    // The argument's Lua type name ("nil" when it was not passed).
    const char* luaType(size_t i) const noexcept { return i < count_ ? types_[i] : "nil"; }
    // The name the script called.
    const std::string& callback() const noexcept { return callback_; }
    Args all() const noexcept { return Args(values_, count_); }

    // Typed reads; a missing or nil argument gives the default.
    std::string str(size_t i, std::string_view def = "") const;  // numbers and Bools as text
    double num(size_t i, double def = 0) const;                  // non-numbers give 0
    int integer(size_t i, int def = 0) const;                    // truncated toward zero
    bool boolean(size_t i, bool def = false) const;              // as by-name writes read a Bool

    // A required text: a string, or a number as text; anything else raises
    // "bad argument #<i+1> to '<callback>' (string expected, got <type>)".
    std::string checkString(size_t i) const;

private:
    const Dynamic* values_;
    const char* const* types_;
    size_t count_;
    const std::string& callback_;
};

using LuaHandler = std::function<Dynamic(JivvinLua& lua, const LuaArgs& args)>;

struct LuaCallback {
    std::string name;
    LuaHandler handler;
};

// Registers one family of callbacks (see the top of this file).
class LuaCallbackTable {
public:
    LuaCallbackTable(int order, std::initializer_list<LuaCallback> entries);
};

struct RegisteredCallback {
    std::string name;
    std::shared_ptr<const LuaHandler> handler;
};

namespace luacallbacks {
// Every registered entry: families by order, entries in table order.
const std::vector<RegisteredCallback>& all();
}  // namespace luacallbacks
