// The hscript bridge: Lua scripts run expression code on the interpreter all
// hosts share (JivvinLua.hscript, see HScript.h).
//
//  runHaxeCode(code)              the value of the code's last expression when
//                                 it is a Bool, a number, a String or a list
//                                 (lists become tables); anything else, and
//                                 any error, gives nil.
//  addHaxeLibrary(name, package)  stores the class registered under
//                                 package + "." + name (or name alone) under
//                                 name in the interpreter's variables; an
//                                 unknown class stores null, silently.
// Errors are red lines "<script>:<last called function> - <error>", shown
// while the calling script's luaDebugMode is true. Functions the code hands to
// the engine (a tween's onComplete, a timer's callback) report their later
// errors as trace lines of the same form.
#include "HScript.h"
#include "JivvinLua.h"

#include "core/ClassInfo.h"
#include "flixel/util/FlxColor.h"

namespace {

const FlxColor kRed(0xFFFF0000u);

HScript* shared() { return JivvinLua::hscript.as<HScript>(); }

void reportError(JivvinLua& lua, const std::exception& e) {
    lua.luaTrace(lua.scriptName + ":" + lua.lastCalledFunction + " - " + e.what(), false, false, kRed);
}

bool passesToLua(const Dynamic& v) { return v.isBool() || v.isNumber() || v.isString() || v.isArray(); }

const LuaCallbackTable hscriptCallbacks(
    114,
    {
        {"runHaxeCode",
         [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
             Dynamic result;
             try {
                 lua.initHaxeModule();
                 Dynamic running = JivvinLua::hscript;  // kept while its code runs, even if the play state drops it
                 HScript* hs = running.as<HScript>();
                 if (!hs) return Dynamic();
                 if (hs->interp) hs->interp->setOrigin(lua.scriptName + ":" + lua.lastCalledFunction);
                 result = hs->execute(a.str(0));
             } catch (const std::exception& e) {
                 reportError(lua, e);
                 return Dynamic();
             }
             return passesToLua(result) ? result : Dynamic();
         }},
        {"addHaxeLibrary",
         [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
             try {
                 lua.initHaxeModule();
                 HScript* hs = shared();
                 if (!hs || !hs->interp) return Dynamic();
                 std::string name = a.str(0);
                 std::string package = a.str(1);
                 std::string path = package.empty() ? name : package + "." + name;
                 hs->interp->variables()->set(name, Dynamic(Classes::find(path)));
             } catch (const std::exception& e) {
                 reportError(lua, e);
             }
             return Dynamic();
         }},
    });

}  // namespace
