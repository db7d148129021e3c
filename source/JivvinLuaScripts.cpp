// The callbacks by which one script sees and reaches the others: the running
// scripts are the hosts of the hub's luaArray (PlayState.luaArray by name),
// named by their path.
//
// A script name is a path relative to a content root, with or without ".lua":
// the current and global mod folders are tried first (Paths.modFolders), then
// the name itself when it lies under "mods/" or "assets/", then "assets/" +
// the name. A name with "..", an absolute path, a drive letter, a backslash or
// a control character is refused with a red debug line, and so is a file on
// the way that is not a content file (luasandbox::refusal), which is then
// passed over. A host matches when its scriptName is exactly the path found.
#include "JivvinLua.h"
#include "JivvinLuaSandbox.h"
#include "Paths.h"
#include "PlaySession.h"
#include "play/ScriptHub.h"

#include "core/Trace.h"
#include "sys/FileSystem.h"

#include <lua.hpp>

DynArray JivvinLua::retired_ = newDynArray();

// A script may name itself in removeLuaScript, and its Lua code is then still executing inside the
// callback. So the host is just stored here, and its onDestroy and stop wait for closeRetired.
// Null is ignored, and a host already in the list is not added again, so it is closed once.
void JivvinLua::retire(const Ref<JivvinLua>& host) {
    if (host && retired_->indexOfDyn(Dynamic(host)) < 0) retired_->push(Dynamic(host));
}

void JivvinLua::closeRetired() {
    DynArray list = retired_;
    // The list is exchanged for an empty one before the loop. An onDestroy that removes further
    // scripts adds them to the new list, not to the one being walked, and they wait for the next
    // closeRetired.
    retired_ = newDynArray();
    for (const Dynamic& d : list->items)
        if (Ref<JivvinLua> host = d.asRef<JivvinLua>()) {
            // onDestroy is called before stop, while the host has not been stopped yet.
            host->call("onDestroy", newDynArray());
            host->stop();
        }
}

namespace {

const FlxColor kRed(0xFFFF0000u);

bool endsWith(std::string_view s, std::string_view suffix) {
    // The size test comes first because the subtraction would wrap around for a suffix longer than
    // the text, and substr would then throw.
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}
bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The path a script name stands for; "" when there is none. A refused name,
// or a refused file (luasandbox::refusal) on the way, is reported through the
// calling host (and sets refused); a refused file is passed over.
std::string resolveScript(JivvinLua& caller, const std::string& luaFile, bool* refused = nullptr) {
    // "scripts/x" and "scripts/x.lua" give the same candidate, and so the same path to compare
    // with scriptName.
    std::string candidate = endsWith(luaFile, ".lua") ? luaFile : luaFile + ".lua";
    // Also handed to findScript as its callback, so one lookup can print several lines. It sets
    // `refused` to true but never back to false; the caller has to start it at false.
    auto report = [&](const std::string& why) {
        caller.luaTrace(why, false, false, kRed);
        if (refused) *refused = true;
    };
    // findScript returns "" for such a key without a report, so the test is made here first to
    // tell the script why.
    if (!Paths::isSafeKey(candidate, false)) {
        report("Script path \"" + luaFile + "\" refused: scripts load only from mods/ and assets/");
        return "";
    }
    bool content = startsWith(candidate, "mods/") || startsWith(candidate, "assets/");
    // A name that already starts with a content root is searched as a key first and then taken as
    // it stands. "mods/a.lua" tries mods/mods/a.lua in the mods root, then mods/a.lua, then
    // assets/mods/a.lua. A path can come back even though `refused` was set, when a refused copy
    // was followed by a good one; callers therefore look at the path first.
    return luasandbox::findScript(candidate, report, content ? candidate : std::string());
}

// Gives the hub's own list, not a copy, and removeLuaScript relies on that to take a host out.
// Without a hub or a list the result is a new empty array, so callers can loop without a null
// check.
Array<Ref<JivvinLua>> runningHosts() {
    ScriptHub* h = PlaySession::scripts();
    return h && h->luaArray ? h->luaArray : newArray<Ref<JivvinLua>>();
}

// Several hosts can share one path, since addLuaScript can start a script twice; the earliest in
// the list is the one returned. The comparison is exact text, so `path` should come from
// resolveScript.
Ref<JivvinLua> firstRunning(const std::string& path) {
    Array<Ref<JivvinLua>> hosts = runningHosts();
    for (const Ref<JivvinLua>& h : hosts->items)
        if (h && h->scriptName == path) return h;
    return nullptr;
}

// Anything that is not an array gives an empty list. The elements go into a new list, so
// callOnLuas can add to its exclusions without changing the script's argument.
DynArray listArg(const Dynamic& v) {
    DynArray list = newDynArray();
    if (ArrayBase* a = v.asArray())
        for (int i = 0; i < a->length(); ++i) list->push(a->getDyn(i));
    return list;
}

// A global of a script as getGlobalFromScript gives it: a number (also from a
// string that reads as one), a string, a boolean, else null.
Dynamic scriptGlobal(JivvinLua& host, const std::string& name) {
    lua_State* L = host.state();
    if (!L) return Dynamic();
    lua_pushlstring(L, name.data(), name.size());
    // A raw read, so a metatable on the script's globals is not consulted and no script code runs.
    // It replaces the pushed name by the value, which the single pop at the end removes again.
    lua_rawget(L, LUA_GLOBALSINDEX);
    Dynamic out;
    switch (lua_type(L, -1)) {
    case LUA_TNUMBER: out = Dynamic(static_cast<double>(lua_tonumber(L, -1))); break;
    case LUA_TSTRING:
        // lua_isnumber accepts text that converts: "12" comes back as the number 12, and "0x10" as
        // 16, while "12a" stays a string.
        if (lua_isnumber(L, -1)) {
            out = Dynamic(static_cast<double>(lua_tonumber(L, -1)));
        } else {
            size_t n = 0;
            const char* s = lua_tolstring(L, -1, &n);
            // The text is copied with its length before the pop, because Lua may free the string
            // once it is off the stack.
            out = Dynamic(std::string(s, n));
        }
        break;
    case LUA_TBOOLEAN: out = Dynamic(lua_toboolean(L, -1) != 0); break;
    default: break;
    }
    lua_pop(L, 1);
    return out;
}

const LuaCallbackTable scriptCallbacks(111,
                                       {
                                           {"getRunningScripts",
                                            [](JivvinLua&, const LuaArgs&) -> Dynamic {
                                                auto names = newDynArray();
                                                Array<Ref<JivvinLua>> hosts = runningHosts();
                                                // There is one name for each host, so a script
                                                // started twice is listed twice.
                                                for (const Ref<JivvinLua>& h : hosts->items)
                                                    if (h) names->push(Dynamic(h->scriptName));
                                                return names;
                                            }},
                                           {"callOnLuas",
                                            [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
                                                std::string funcName = a.checkString(0);
                                                DynArray args = listArg(a[1]);
                                                bool ignoreStops = a.boolean(2, false);
                                                // A script does not call itself unless it passes
                                                // false here.
                                                bool ignoreSelf = a.boolean(3, true);
                                                DynArray exclusions = listArg(a[4]);
                                                // The caller's name is read from its Lua global, not
                                                // from the host's field, so a script that reassigns
                                                // scriptName changes what is excluded here.
                                                Dynamic self = scriptGlobal(lua, "scriptName");
                                                // scriptGlobal turns a numeric-looking name into a
                                                // number; it is made text again because the test
                                                // below takes only strings.
                                                if (self.isNumber()) self = Dynamic(self.toString());
                                                if (ignoreSelf && self.isString() && exclusions->indexOfDyn(self) < 0)
                                                    exclusions->push(self);
                                                if (Ref<ScriptHub> h = PlaySession::scripts())
                                                    h->callOnLuas(funcName, args, ignoreStops, exclusions);
                                                return Dynamic();
                                            }},
                                           {"callScript",
                                            [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
                                                std::string luaFile = a.checkString(0);
                                                std::string funcName = a.checkString(1);
                                                DynArray args = listArg(a[2]);
                                                std::string path = resolveScript(lua, luaFile);
                                                // A refusal has already been reported by
                                                // resolveScript; a script that was simply not found
                                                // ends here silently.
                                                if (path.empty()) return Dynamic();
                                                // Just the first host with this path is called, and
                                                // what the function returns is dropped: the calling
                                                // script gets null in every case.
                                                if (Ref<JivvinLua> h = firstRunning(path)) h->call(funcName, args);
                                                return Dynamic();
                                            }},
                                           {"getGlobalFromScript",
                                            [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
                                                std::string luaFile = a.checkString(0);
                                                std::string global = a.checkString(1);
                                                std::string path = resolveScript(lua, luaFile);
                                                if (path.empty()) return Dynamic();
                                                Ref<JivvinLua> h = firstRunning(path);
                                                // Null has several meanings for the script: no such
                                                // file, not running, no such global, or a value such
                                                // as a table or function that scriptGlobal does not
                                                // pass on.
                                                return h ? scriptGlobal(*h, global) : Dynamic();
                                            }},
                                           {"setGlobalFromScript",
                                            [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
                                                std::string path = resolveScript(lua, a.str(0));
                                                if (path.empty()) return Dynamic();
                                                std::string global = a.str(1);
                                                Array<Ref<JivvinLua>> hosts = runningHosts();
                                                // Unlike callScript and getGlobalFromScript, this
                                                // reaches every host with the path, so two copies of
                                                // one script both get the value. The length is read
                                                // again on each pass.
                                                for (int i = 0; i < hosts->length(); ++i)
                                                    if (Ref<JivvinLua> h = hosts->at(i); h && h->scriptName == path)
                                                        h->set(global, a[2]);
                                                return Dynamic();
                                            }},
                                           {"isRunning",
                                            [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
                                                // The name is resolved through the files on disk,
                                                // not through the hosts. If assets/scripts/x.lua is
                                                // running and mods/scripts/x.lua also exists,
                                                // "scripts/x" resolves to the mods copy and the
                                                // answer is false, while "assets/scripts/x.lua" can
                                                // still find the running one.
                                                std::string path = resolveScript(lua, a.str(0));
                                                return !path.empty() && firstRunning(path);
                                            }},
                                           {"addLuaScript",
                                            [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
                                                // Separates the two reasons for an empty path, so a
                                                // refused script does not also get the message that
                                                // it doesn't exist.
                                                bool refused = false;
                                                std::string path = resolveScript(lua, a.str(0), &refused);
                                                if (path.empty()) {
                                                    if (!refused)
                                                        lua.luaTrace("Script doesn't exist!", false, false, kRed);
                                                    return Dynamic();
                                                }
                                                // A true second argument skips the test and allows
                                                // another host for the same path.
                                                if (!a.boolean(1) && firstRunning(path)) {
                                                    lua.luaTrace("The script \"" + path + "\" is already running!");
                                                    return Dynamic();
                                                }
                                                Ref<ScriptHub> h = PlaySession::scripts();
                                                // Tested before the host is made, so no script is
                                                // started without a hub to hold it.
                                                if (!h) return Dynamic();
                                                // The host joins the list only after its
                                                // construction, so until then getRunningScripts and
                                                // isRunning do not count it.
                                                auto host = make<JivvinLua>(path);
                                                if (h->luaArray) h->luaArray->push(host);
                                                return Dynamic();
                                            }},
                                           {"removeLuaScript",
                                            [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
                                                bool refused = false;
                                                std::string path = resolveScript(lua, a.str(0), &refused);
                                                if (path.empty()) {
                                                    if (!refused)
                                                        lua.luaTrace("Script doesn't exist!", false, false, kRed);
                                                    return Dynamic();
                                                }
                                                // With a true second argument nothing is removed and
                                                // the script goes on running.
                                                if (a.boolean(1)) return Dynamic();
                                                if (Ref<JivvinLua> h = firstRunning(path)) {
                                                    // The host enters the retired list before it leaves
                                                    // the running one, so it stays referenced until
                                                    // closeRetired. If several hosts share the path, the
                                                    // first goes and the others keep running.
                                                    JivvinLua::retire(h);
                                                    runningHosts()->remove(h);
                                                }
                                                return Dynamic();
                                            }},
                                           {"close",
                                            [](JivvinLua& lua, const LuaArgs&) -> Dynamic {
                                                // The calling script is still executing at this
                                                // point, so this only marks its host and returns
                                                // true.
                                                lua.closed = true;
                                                return true;
                                            }},
                                       });

}  // namespace
