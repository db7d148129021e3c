/*
 * Builds a Lua state with a reduced set of libraries and sends the loading of script files through
 * one checked path. `open` fills the state, then puts its own load, loadstring, loadfile, dofile
 * and require in the globals. The last three end in luasandbox::loadFile, which asks refusal (the
 * text of the path first, then what is on disk) before it reads. findScript chooses among the mod
 * and asset copies of a key by the same refusal. A library is reachable through the globals and
 * through the registry's _LOADED table, so whatever is withheld has to leave both.
 */
#include "JivvinLuaSandbox.h"

#include "Paths.h"

#include "sys/io/File.h"

#include <lua.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

void openLibrary(lua_State* L, lua_CFunction open, const char* name) {
    lua_pushcfunction(L, open);
    lua_pushstring(L, name);
    lua_call(L, 1, 0);
}

// Removes a library from the globals and from the loaded-modules table.
void dropLibrary(lua_State* L, const char* name) {
    lua_pushnil(L);
    lua_setfield(L, LUA_GLOBALSINDEX, name);
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    if (lua_istable(L, -1)) {
        lua_pushnil(L);
        lua_setfield(L, -2, name);
    }
    lua_pop(L, 1);
}

// The jit library also registers its sub-modules ("jit.opt" loaded,
// "jit.util" and "jit.profile" ready to load): all of them go.
void dropJitModules(lua_State* L) {
    for (const char* table : {"_LOADED", "_PRELOAD"}) {
        lua_getfield(L, LUA_REGISTRYINDEX, table);
        if (lua_istable(L, -1)) {
            std::vector<std::string> names;
            lua_pushnil(L);
            while (lua_next(L, -2) != 0) {
                // lua_next continues from the key on top of the stack, so just the value is popped
                // here.
                lua_pop(L, 1);
                // The type is tested first because lua_tostring turns a numeric key into a string
                // in place, which would confuse the next lua_next.
                if (lua_type(L, -1) == LUA_TSTRING) {
                    std::string_view name = lua_tostring(L, -1);
                    if (name.starts_with(LUA_JITLIBNAME ".")) names.emplace_back(name);
                }
            }
            for (const std::string& name : names) {
                lua_pushnil(L);
                lua_setfield(L, -2, name.c_str());
            }
        }
        lua_pop(L, 1);
    }
}

// The text of a chunk must not be bytecode (which starts with ESC).
int loadText(lua_State* L, const char* text, size_t size, const char* chunkName) {
    return luaL_loadbufferx(L, text, size, chunkName, "t");
}

// load(text or reader function [, chunk name]): source text only.
int sandboxLoad(lua_State* L) {
    const char* name = luaL_optstring(L, 2, "=(load)");
    if (lua_type(L, 1) == LUA_TSTRING) {
        size_t n = 0;
        const char* s = lua_tolstring(L, 1, &n);
        // On success the compiled function is on top and is the one result. On failure the error
        // text is on top, and the end of the function slips nil under it to return nil and the
        // message.
        if (loadText(L, s, n, name) == 0) return 1;
    } else {
        luaL_checktype(L, 1, LUA_TFUNCTION);
        luaL_Buffer b;
        // Keeps a given chunk name in slot 2, so that the pointer in `name` stays valid. The
        // buffer may hold pieces on the stack from here on, so the reader is fetched by its fixed
        // index 1.
        lua_settop(L, 2);
        luaL_buffinit(L, &b);
        for (;;) {
            lua_pushvalue(L, 1);
            lua_call(L, 0, 1);
            // Nil alone ends the input: an empty string adds nothing and the reader is called
            // again. A number passes lua_isstring and is added as its text.
            if (lua_isnil(L, -1)) {
                lua_pop(L, 1);
                break;
            }
            if (!lua_isstring(L, -1)) luaL_error(L, "reader function must return a string");
            luaL_addvalue(&b);
        }
        luaL_pushresult(&b);
        size_t n = 0;
        const char* s = lua_tolstring(L, -1, &n);
        if (loadText(L, s, n, name) == 0) return 1;
    }
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

int sandboxLoadstring(lua_State* L) {
    size_t n = 0;
    const char* s = luaL_checklstring(L, 1, &n);
    // Without a name, the source text itself names the chunk in error messages.
    const char* name = luaL_optstring(L, 2, s);
    if (loadText(L, s, n, name) == 0) return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

int sandboxLoadfile(lua_State* L) {
    if (luasandbox::loadFile(L, luaL_checkstring(L, 1)) == 0) return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

int sandboxDofile(lua_State* L) {
    const char* path = luaL_checkstring(L, 1);
    // With the path alone in slot 1, everything above it after the call is a result: three results
    // leave the top at 4, and 4 - 1 = 3 are returned.
    lua_settop(L, 1);
    if (luasandbox::loadFile(L, path) != 0) return lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - 1;
}

// "mods.a.b" becomes "mods/a/b.lua", while "mods/a.b" becomes "mods/a.b.lua". The dots are
// replaced before the ending is tested, so "x.lua" without a slash becomes "x/lua.lua".
std::string moduleFile(std::string name) {
    if (name.find('/') == std::string::npos)
        for (char& ch : name)
            if (ch == '.') ch = '/';
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".lua") != 0) name += ".lua";
    return name;
}

bool isJitName(std::string_view name) { return name == LUA_JITLIBNAME || startsWith(name, LUA_JITLIBNAME "."); }

// require(name): a loaded library or module, else the confined file, run once.
int sandboxRequire(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    lua_settop(L, 1);
    if (isJitName(name)) return luaL_error(L, "module '%s' not found", name);
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");  // 2
    lua_getfield(L, 2, name);                       // 3
    // An entry of false counts as not loaded, so a module whose result was false runs again at the
    // next require.
    if (lua_toboolean(L, -1)) return 1;
    lua_pop(L, 1);
    // The status is carried out of the block below so that its C++ strings are destroyed before
    // lua_error, which does not return.
    int status = 0;
    {
        std::string file = moduleFile(name);
        std::string why = luasandbox::refusal(file);
        std::error_code ec;
        if (!why.empty()) {
            lua_pushfstring(L, "module '%s' not found: %s", name, why.c_str());
            status = LUA_ERRFILE;
        } else if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
            lua_pushfstring(L, "module '%s' not found: no file '%s'", name, file.c_str());
            status = LUA_ERRFILE;
        } else {
            status = luasandbox::loadFile(L, file);
        }
    }
    if (status != 0) return lua_error(L);
    // The chunk receives the name as the script wrote it, not the file path, as its "...".
    lua_pushstring(L, name);
    lua_call(L, 1, 1);  // 3: the module's result
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        lua_getfield(L, 2, name);  // the module may have filled its entry itself
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            // A module that returns nothing and left its entry empty is recorded as true, so it is
            // not run a second time.
            lua_pushboolean(L, 1);
        }
    }
    lua_pushvalue(L, -1);
    lua_setfield(L, 2, name);
    return 1;
}

}  // namespace

namespace luasandbox {

namespace {
std::string refusedText(std::string_view path, const std::string& why) {
    return "Script path \"" + std::string(path) + "\" refused: " + why;
}
}  // namespace

std::string nameRefusal(std::string_view path) {
    // The slash belongs to the prefix: "modsX/a.lua" and plain "mods" both fail.
    bool content = startsWith(path, "mods/") || startsWith(path, "assets/");
    if (content && Paths::isSafeKey(path, false)) return "";
    return refusedText(path, "scripts load only from mods/ and assets/");
}

std::string refusal(std::string_view path) {
    if (std::string why = nameRefusal(path); !why.empty()) return why;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p{std::string(path)};
    // symlink_status does not follow links, so a link that leads nowhere counts as present and
    // goes on to the checks below.
    if (!fs::exists(fs::symlink_status(p, ec))) return "";  // nothing there
    if (!Paths::onDisk(path)) return refusedText(path, "it leads outside mods/ and assets/");
    if (!Paths::isContentFile(path)) return refusedText(path, "it is not a regular file");
    // A file of exactly the bound passes. A size that cannot be read refuses the file too.
    if (fs::file_size(p, ec) > File::MAX_READ_BYTES || ec)
        return refusedText(path, "it is larger than " + std::to_string(File::MAX_READ_BYTES) + " bytes");
    return "";
}

int loadFile(lua_State* L, const std::string& path) {
    std::string why = refusal(path);
    if (!why.empty()) {
        lua_pushstring(L, why.c_str());
        return LUA_ERRFILE;
    }
    // The read takes regular files only (without waiting on a FIFO), within
    // the bound, whatever was put at the path since the check.
    std::string reason;
    std::optional<std::string> text = File::tryGetContent(path, &reason);
    if (!text) {
        lua_pushfstring(L, "cannot open %s: %s", path.c_str(), reason.c_str());
        return LUA_ERRFILE;
    }
    // The "@" tells Lua that the rest is a file name, so error messages show the path instead of
    // quoting the source.
    std::string chunkName = "@" + path;
    return luaL_loadbufferx(L, text->data(), text->size(), chunkName.c_str(), "t");
}

std::string findScript(const std::string& key, const std::function<void(const std::string&)>& refused,
                       const std::string& next) {
    if (!Paths::isSafeKey(key, false)) return "";
    std::vector<std::string> copies;
    // For key "stages/x.lua", current mod "A" and global mod "B" the order is mods/A/stages/x.lua,
    // mods/B/stages/x.lua, mods/stages/x.lua, `next`, assets/stages/x.lua.
    if (!Paths::currentModDirectory.empty() && Paths::isSafeName(Paths::currentModDirectory, false))
        copies.push_back("mods/" + Paths::currentModDirectory + "/" + key);
    if (Paths::globalMods)
        for (const std::string& mod : Paths::globalMods->items) copies.push_back("mods/" + mod + "/" + key);
    copies.push_back("mods/" + key);
    if (!next.empty()) copies.push_back(next);
    copies.push_back("assets/" + key);
    for (const std::string& path : copies) {
        std::string why = refusal(path);
        if (!why.empty()) {
            if (refused) refused(why);
            continue;
        }
        // An empty refusal can also mean that nothing is there, so presence is settled here.
        if (Paths::isContentFile(path)) return path;
    }
    return "";
}

void open(lua_State* L) {
    openLibrary(L, luaopen_base, "");
    openLibrary(L, luaopen_table, LUA_TABLIBNAME);
    openLibrary(L, luaopen_string, LUA_STRLIBNAME);
    openLibrary(L, luaopen_math, LUA_MATHLIBNAME);
    openLibrary(L, luaopen_bit, LUA_BITLIBNAME);
    // Opening the jit library switches the compiler on; the table itself goes.
    openLibrary(L, luaopen_jit, LUA_JITLIBNAME);
    dropLibrary(L, LUA_JITLIBNAME);
    dropJitModules(L);

    // os: clock, time and date only.
    openLibrary(L, luaopen_os, LUA_OSLIBNAME);
    lua_getfield(L, LUA_GLOBALSINDEX, LUA_OSLIBNAME);
    lua_createtable(L, 0, 3);
    for (const char* keep : {"clock", "time", "date"}) {
        lua_getfield(L, -2, keep);
        lua_setfield(L, -2, keep);
    }
    // Drops the full os table, leaving the three-function copy on top for both stores below.
    lua_remove(L, -2);
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_GLOBALSINDEX, LUA_OSLIBNAME);
    // Replaces the entry in _LOADED as well; otherwise require("os") would still hand out the full
    // table.
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    lua_insert(L, -2);
    lua_setfield(L, -2, LUA_OSLIBNAME);
    lua_pop(L, 1);

    // These must follow the opening of the base library, which sets globals of the same names.
    lua_register(L, "load", sandboxLoad);
    lua_register(L, "loadstring", sandboxLoadstring);
    lua_register(L, "loadfile", sandboxLoadfile);
    lua_register(L, "dofile", sandboxDofile);
    lua_register(L, "require", sandboxRequire);
}

}  // namespace luasandbox
