#pragma once
// What a mod script may reach. Mod folders come from downloads, so a state
// opens only the base, table, string, math and bit libraries (with the
// coroutine functions of the base library), and of `os` only clock, time and
// date. There is no io, package, ffi, jit or debug table, no os.execute,
// os.remove, os.rename, os.exit or os.getenv. The JIT compiler stays on.
//
// Loading code: require, dofile and loadfile take only Lua source files under
// "mods/" or "assets/" (relative paths without "..", backslashes, drive letters
// or control characters); load and loadstring take source text. Precompiled
// bytecode is refused everywhere, since a crafted chunk can corrupt memory.
// require("a.b") loads "a/b.lua" (a name with a "/" keeps its dots; ".lua" is
// added unless the name ends with it), runs it once and keeps its result, as
// Lua's own require does; names of the opened libraries give those libraries.
#include <string>
#include <string_view>

struct lua_State;

namespace luasandbox {

// Opens the allowed libraries and the confined loaders into a new state.
void open(lua_State* L);

// Why a script path may not be loaded, or "" when it may: the path must be a
// safe relative path under "mods/" or "assets/".
std::string refusal(std::string_view path);

}  // namespace luasandbox
