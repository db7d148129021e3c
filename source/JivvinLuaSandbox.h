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
// Lua's own require does; names of the opened libraries give those libraries
// ("jit" and its sub-modules are gone too).
//
// Every script file the game runs (a host's file, and these loaders) is read
// through loadFile, so one rule holds for all of them: what is at the path
// must be a content file (Paths::isContentFile: its resolved location, links
// followed, under "mods/" or "assets/"; a regular file, never a FIFO, device
// or folder) of at most File::MAX_READ_BYTES.
#include <functional>
#include <string>
#include <string_view>

struct lua_State;

namespace luasandbox {

// Opens the allowed libraries and the confined loaders into a new state.
void open(lua_State* L);

// Why a script path is refused by its text alone, or "" when it is not: the
// path must be a safe relative path under "mods/" or "assets/".
std::string nameRefusal(std::string_view path);

// Why a script path may not be loaded, or "" when it may: nameRefusal, and
// whatever is there (a link too, even one that leads nowhere) must be a
// content file within the bound. A path with nothing at it is not refused (it
// is simply not found).
std::string refusal(std::string_view path);

// Loads the script file at path as a function (source text only) and gives
// 0, or leaves the error text (the refusal, or "cannot open <path>: <why>")
// and gives LUA_ERRFILE; a syntax error gives LUA_ERRSYNTAX as usual.
int loadFile(lua_State* L, const std::string& path);

// The script file of a content key ("stages/x.lua"): the first copy that is
// there in the mod folders (current mod, global mods in list order, the mods
// root: Paths::modFolders' order), else `next` when given, else "assets/" +
// key; "" when there is none. A copy that is there but refused is passed over
// and its refusal given to `refused`.
std::string findScript(const std::string& key, const std::function<void(const std::string&)>& refused,
                       const std::string& next = "");

}  // namespace luasandbox
