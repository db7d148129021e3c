#include "JivvinLuaSandbox.h"

#include "Paths.h"

#include "sys/FileSystem.h"

#include <lua.hpp>

#include <string>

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
        if (loadText(L, s, n, name) == 0) return 1;
    } else {
        luaL_checktype(L, 1, LUA_TFUNCTION);
        luaL_Buffer b;
        lua_settop(L, 2);
        luaL_buffinit(L, &b);
        for (;;) {
            lua_pushvalue(L, 1);
            lua_call(L, 0, 1);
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
    const char* name = luaL_optstring(L, 2, s);
    if (loadText(L, s, n, name) == 0) return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

// Loads a confined file as a function, or leaves the error text.
int loadConfined(lua_State* L, const char* path) {
    {
        std::string why = luasandbox::refusal(path);
        if (!why.empty()) {
            lua_pushstring(L, why.c_str());
            return LUA_ERRFILE;
        }
    }
    return luaL_loadfilex(L, path, "t");
}

int sandboxLoadfile(lua_State* L) {
    if (loadConfined(L, luaL_checkstring(L, 1)) == 0) return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

int sandboxDofile(lua_State* L) {
    const char* path = luaL_checkstring(L, 1);
    lua_settop(L, 1);
    if (loadConfined(L, path) != 0) return lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - 1;
}

std::string moduleFile(std::string name) {
    if (name.find('/') == std::string::npos)
        for (char& ch : name)
            if (ch == '.') ch = '/';
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".lua") != 0) name += ".lua";
    return name;
}

// require(name): a loaded library or module, else the confined file, run once.
int sandboxRequire(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    lua_settop(L, 1);
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");  // 2
    lua_getfield(L, 2, name);                       // 3
    if (lua_toboolean(L, -1)) return 1;
    lua_pop(L, 1);
    int status = 0;
    {
        std::string file = moduleFile(name);
        std::string why = luasandbox::refusal(file);
        if (!why.empty()) {
            lua_pushfstring(L, "module '%s' not found: %s", name, why.c_str());
            status = LUA_ERRFILE;
        } else if (!FileSystem::exists(file) || FileSystem::isDirectory(file)) {
            lua_pushfstring(L, "module '%s' not found: no file '%s'", name, file.c_str());
            status = LUA_ERRFILE;
        } else {
            status = luaL_loadfilex(L, file.c_str(), "t");
        }
    }
    if (status != 0) return lua_error(L);
    lua_pushstring(L, name);
    lua_call(L, 1, 1);  // 3: the module's result
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        lua_getfield(L, 2, name);  // the module may have filled its entry itself
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            lua_pushboolean(L, 1);
        }
    }
    lua_pushvalue(L, -1);
    lua_setfield(L, 2, name);
    return 1;
}

}  // namespace

namespace luasandbox {

std::string refusal(std::string_view path) {
    bool content = startsWith(path, "mods/") || startsWith(path, "assets/");
    if (content && Paths::isSafeKey(path, false)) return "";
    return "Script path \"" + std::string(path) + "\" refused: scripts load only from mods/ and assets/";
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

    // os: clock, time and date only.
    openLibrary(L, luaopen_os, LUA_OSLIBNAME);
    lua_getfield(L, LUA_GLOBALSINDEX, LUA_OSLIBNAME);
    lua_createtable(L, 0, 3);
    for (const char* keep : {"clock", "time", "date"}) {
        lua_getfield(L, -2, keep);
        lua_setfield(L, -2, keep);
    }
    lua_remove(L, -2);
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_GLOBALSINDEX, LUA_OSLIBNAME);
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    lua_insert(L, -2);
    lua_setfield(L, -2, LUA_OSLIBNAME);
    lua_pop(L, 1);

    lua_register(L, "load", sandboxLoad);
    lua_register(L, "loadstring", sandboxLoadstring);
    lua_register(L, "loadfile", sandboxLoadfile);
    lua_register(L, "dofile", sandboxDofile);
    lua_register(L, "require", sandboxRequire);
}

}  // namespace luasandbox
