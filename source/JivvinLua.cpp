/*
 * Hosts one Lua script: runs its file in a state of its own, fills in globals and callbacks, and
 * then passes game events to the functions the script defines. Calls into the script go through
 * invoke, and calls back from it enter at dispatch, which finds the C++ handler by a slot number.
 * An Entry counts the calls in progress, so that stop can be used from inside the script and the
 * state is closed only when the outermost call ends. Results and errors are read from the Lua
 * stack, which each method returns to its former height.
 */
#include "JivvinLua.h"

#include "ClientPrefs.h"
#include "Conductor.h"
#include "CoolUtil.h"
#include "JivvinLuaSandbox.h"
#include "JivvinLuaValues.h"
#include "MainMenuState.h"
#include "Paths.h"
#include "PlaySession.h"
#include "WeekData.h"

#include "StringTools.h"
#include "core/Trace.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/addons/display/FlxRuntimeShader.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "platform/Window.h"

#include <lua.hpp>

// A hook returns one of these three values to steer the game; call and callOnHosts compare or hand
// back answers by them.
Dynamic JivvinLua::Function_Stop = 1;
Dynamic JivvinLua::Function_Continue = 0;
Dynamic JivvinLua::Function_StopLua = 2;
Dynamic JivvinLua::hscript;

namespace {

const FlxColor kRed(0xFFFF0000u);

// Outcomes of a callback besides its result count.
constexpr int kRaise = -1;          // the error text on the stack, as it is
// Both codes are negative so that dispatch can tell them from a result count, which is 0 or more.
constexpr int kRaiseAtCaller = -2;  // the error text, with the script's position in front

// Leaves exactly one value on the stack, nil for an unknown name. The raw access runs no
// metamethod, so a metatable the script put on its globals has no say here.
void rawGetGlobal(lua_State* L, std::string_view name) {
    lua_pushlstring(L, name.data(), name.size());
    lua_rawget(L, LUA_GLOBALSINDEX);
}

void rawSetGlobal(lua_State* L, std::string_view name) {
    lua_pushlstring(L, name.data(), name.size());
    // The value is already on top, but lua_rawset wants the key below it. The call then removes
    // both.
    lua_insert(L, -2);
    lua_rawset(L, LUA_GLOBALSINDEX);
}

// The error text of a failed load or run: the message, or a fixed text for an
// error value that is not a string.
std::string failureText(lua_State* L) {
    // Numbers are accepted because lua_tolstring converts them to text; for other types it would
    // return null.
    if (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER) {
        size_t n = 0;
        const char* s = lua_tolstring(L, -1, &n);
        return std::string(s, n);
    }
    return "(error object is not a string)";
}

// Script function calls in progress, over every host: a script that reaches
// itself again through the game (callOnLuas, callScript, hscript, a script
// added from "onCreate") stops at this depth instead of overflowing the stack.
constexpr int kMaxNesting = 100;
constexpr const char* kTooDeep = "calls between scripts nested too deep";
// One counter for all hosts, since scripts that call each other share the same C++ stack.
int nesting = 0;

struct Nested {
    // Counting in constructor and destructor keeps the number right on each way out, exceptions
    // included.
    Nested() { ++nesting; }
    ~Nested() { --nesting; }
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;
};

}  // namespace

// Counts the calls into the state now running; the last one to end closes a
// state stopped meanwhile.
struct JivvinLua::Entry {
    // A script that calls stop from its own hook shows the use: depth_ is 1, stop parks the state
    // in closing_, and the destructor closes it when the count falls to 0.
    JivvinLua& host;
    explicit Entry(JivvinLua& h) : host(h) { ++host.depth_; }
    ~Entry() {
        if (--host.depth_ == 0 && host.closing_) {
            host.closing_->close();
            host.closing_ = nullptr;
        }
    }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
};

void LuaState::close() noexcept {
    if (L_) lua_close(L_);
    // Clearing the pointer makes a second close do nothing.
    L_ = nullptr;
}

// The order matters. The file's body runs first, before the globals and callbacks set here exist,
// so only functions called later, from onCreate on, can use them. A global the body set under one
// of these names is overwritten.
JivvinLua::JivvinLua(const std::string& path) {
    if (!runFile(path, {"Error on lua script! ", "Error on lua script!"})) return;
    scriptName = path;
    initHaxeModule();
    TRACE("lua file loaded succesfully:", path);
    setGlobals();
    // The registered handlers are shared between hosts by pointer, not copied for each one.
    for (const RegisteredCallback& c : luacallbacks::all()) defineCallback(c.name, c.handler);
    call("onCreate", newDynArray());
}

// Only runs the file: no globals, callbacks or onCreate. scriptName stays empty when the run
// fails.
JivvinLua::JivvinLua(const std::string& path, const FileRun& run) {
    if (runFile(path, run)) scriptName = path;
}

// A new sandboxed state runs the file (read by luasandbox::loadFile, so only a
// content file runs); on failure the error is traced and shown, and the host
// keeps no state.
bool JivvinLua::runFile(const std::string& path, const FileRun& run) {
    lua_State* L = luaL_newstate();
    if (!L) {
        TRACE(run.failureTrace, "not enough memory");
        return false;
    }
    lua = make<LuaState>(L);
    // Counts the file's body as a call in progress, as invoke does for hooks.
    Entry entry(*this);
    luasandbox::open(L);
    int status = luasandbox::loadFile(L, path);
    // A load error skips the run and leaves its message on top, just where a failed run leaves its
    // own, so one line below reads both.
    if (status == 0) status = lua_pcall(L, 0, LUA_MULTRET, 0);
    std::string error = status != 0 ? failureText(L) : std::string();
    // Drops whatever the file returned or the error value; the text was copied out before.
    lua_settop(L, 0);
    if (status == 0) return true;
    TRACE(run.failureTrace, error);
    platform::Window::alert(error, run.alertTitle);
    lua->close();
    lua = nullptr;
    return false;
}

JivvinLua::~JivvinLua() {
    // A state parked by stop and the current one are separate, so both are closed.
    if (closing_) closing_->close();
    if (lua) lua->close();
}

lua_State* JivvinLua::state() const noexcept { return lua ? lua->get() : nullptr; }

int JivvinLua::stackSize() const {
    lua_State* L = state();
    return L ? lua_gettop(L) : 0;
}

void JivvinLua::initHaxeModule() {
    // The interpreter is static and shared by the hosts: the first one makes it and later ones
    // find it. If creation fails it stays null, and the next host tries again.
    if (!hscript.isNull()) return;
    TRACE("initializing haxe interp for: ", scriptName);
    // Made by class name, so nothing here depends on the HScript type itself.
    if (const ClassInfo* cls = Classes::find("HScript"); cls && cls->canCreate()) {
        try {
            hscript = cls->create(Args());
        } catch (const std::exception& e) {
            TRACE(e.what());
        }
    }
}

void JivvinLua::setGlobals() {
    const std::optional<PlaySession::ScriptStart> game = PlaySession::currentScriptStart();
    const Dynamic& song = PlaySession::SONG;
    // Reads one member of the start values, or gives null when no play state provides them.
    auto fromGame = [&game](auto member) -> Dynamic { return game ? Dynamic(*game.*member) : Dynamic(); };
    // An index outside the list gives null: with three names, 0 to 2 are valid and 3 is not.
    auto listAt = [](const Array<std::string>& list, int i) -> Dynamic {
        if (!list || i < 0 || i >= list->length()) return Dynamic();
        return Dynamic(list->items[static_cast<size_t>(i)]);
    };

    set("Function_StopLua", Function_StopLua);
    set("Function_Stop", Function_Stop);
    set("Function_Continue", Function_Continue);
    set("luaDebugMode", false);
    set("luaDeprecatedWarnings", true);
    set("inChartEditor", false);

    // These values are copied once. A script sees later changes only if the global is set again.
    setSharedGlobals(song);
    set("songPath", Paths::formatToSongPath(song.get("song").asString()));
    set("startedCountdown", false);

    set("isStoryMode", PlaySession::isStoryMode);
    set("difficulty", PlaySession::storyDifficulty);
    // May be null for an index outside the list, which the path below has to allow for.
    Dynamic difficultyName = listAt(CoolUtil::difficulties, PlaySession::storyDifficulty);
    set("difficultyName", difficultyName);
    // No difficulty name: an empty path instead of a failed lookup.
    set("difficultyPath", difficultyName.isNull() ? std::string() : Paths::formatToSongPath(difficultyName.str()));
    set("weekRaw", PlaySession::storyWeek);
    set("week", listAt(WeekData::weeksList, PlaySession::storyWeek));
    set("seenCutscene", PlaySession::seenCutscene);

    set("cameraX", 0);
    set("cameraY", 0);

    set("curBeat", 0);
    set("curStep", 0);
    set("curDecBeat", 0);
    set("curDecStep", 0);

    set("score", 0);
    set("misses", 0);
    set("hits", 0);
    set("rating", 0);
    set("ratingName", "");
    set("ratingFC", "");
    set("version", StringTools::trim(MainMenuState::kinetEngineVersion));

    set("inGameOver", false);
    set("mustHitSection", false);
    set("altAnim", false);
    set("gfSection", false);

    set("healthGainMult", fromGame(&PlaySession::ScriptStart::healthGain));
    set("healthLossMult", fromGame(&PlaySession::ScriptStart::healthLoss));
    set("instakillOnMiss", fromGame(&PlaySession::ScriptStart::instakillOnMiss));
    set("botPlay", fromGame(&PlaySession::ScriptStart::cpuControlled));
    set("practice", fromGame(&PlaySession::ScriptStart::practiceMode));

    set("defaultBoyfriendX", fromGame(&PlaySession::ScriptStart::BF_X));
    set("defaultBoyfriendY", fromGame(&PlaySession::ScriptStart::BF_Y));
    set("defaultOpponentX", fromGame(&PlaySession::ScriptStart::DAD_X));
    set("defaultOpponentY", fromGame(&PlaySession::ScriptStart::DAD_Y));
    set("defaultGirlfriendX", fromGame(&PlaySession::ScriptStart::GF_X));
    set("defaultGirlfriendY", fromGame(&PlaySession::ScriptStart::GF_Y));

    set("boyfriendName", song.get("player1"));
    set("dadName", song.get("player2"));
    set("gfName", song.get("gfVersion"));

    set("framerate", ClientPrefs::framerate);
    set("ghostTapping", ClientPrefs::ghostTapping);
    set("hideHud", ClientPrefs::hideHud);
    set("timeBarType", ClientPrefs::timeBarType);
    set("scoreZoom", ClientPrefs::scoreZoom);
    set("cameraZoomOnBeat", ClientPrefs::camZooms);
    set("flashingLights", ClientPrefs::flashing);
    set("noteOffset", ClientPrefs::noteOffset);
    set("healthBarAlpha", ClientPrefs::healthBarAlpha);
    set("noResetButton", ClientPrefs::noReset);
    set("lowQuality", ClientPrefs::lowQuality);
    set("shadersEnabled", ClientPrefs::shaders);

    set("scriptName", scriptName);
    set("currentModDirectory", Paths::currentModDirectory);
    set("buildTarget", "windows");
}

void JivvinLua::setSharedGlobals(const Dynamic& song) {
    set("curBpm", Conductor::bpm);
    set("bpm", song.get("bpm"));
    set("scrollSpeed", song.get("speed"));
    set("crochet", Conductor::crochet);
    set("stepCrochet", Conductor::stepCrochet);
    // No music is a normal case here; the length is then 0.
    Ref<FlxSound> music = SoundFrontEnd::currentMusic();
    set("songLength", music ? music->get_length() : 0.0);
    set("songName", song.get("song"));
    set("screenWidth", FlxG::width);
    set("screenHeight", FlxG::height);
    // Four columns, so the names run from defaultPlayerStrumX0 to defaultPlayerStrumX3, and
    // likewise for the others. Each starts at 0.
    for (int i = 0; i < 4; ++i) {
        std::string n = std::to_string(i);
        set("defaultPlayerStrumX" + n, 0);
        set("defaultPlayerStrumY" + n, 0);
        set("defaultOpponentStrumX" + n, 0);
        set("defaultOpponentStrumY" + n, 0);
    }
    set("downscroll", ClientPrefs::downScroll);
    set("middlescroll", ClientPrefs::middleScroll);
}

// ------------------------------------------------------------ callbacks

void JivvinLua::addCallback(const std::string& name, LuaHandler handler) {
    defineCallback(name, std::make_shared<const LuaHandler>(std::move(handler)));
}

// Redefining a name keeps its slot and swaps the handler, so a copy of the function that the
// script stored elsewhere calls the new one too. handlers_ and handlerNames_ grow together and
// share their index.
void JivvinLua::defineCallback(const std::string& name, std::shared_ptr<const LuaHandler> handler) {
    lua_State* L = state();
    // Without a state nothing is recorded either.
    if (!L) return;
    size_t slot;
    if (auto it = slots_.find(name); it != slots_.end()) {
        slot = it->second;
        handlers_[slot] = std::move(handler);
    } else {
        slot = handlers_.size();
        handlers_.push_back(std::move(handler));
        handlerNames_.push_back(name);
        slots_.emplace(name, slot);
    }
    // The closure carries the host and the slot as upvalues 1 and 2, in the order dispatch reads
    // them. The host pointer is a plain address that Lua does not own.
    lua_pushlightuserdata(L, this);
    lua_pushinteger(L, static_cast<lua_Integer>(slot));
    lua_pushcclosure(L, &JivvinLua::dispatch, 2);
    rawSetGlobal(L, name);
}

// The Lua side of every callback. Only plain values live in this frame, so the
// Lua errors raised here unwind nothing of C++.
int JivvinLua::dispatch(lua_State* L) {
    auto* host = static_cast<JivvinLua*>(lua_touserdata(L, lua_upvalueindex(1)));
    auto slot = static_cast<size_t>(lua_tointeger(L, lua_upvalueindex(2)));
    int outcome = host->runCallback(L, slot);
    if (outcome >= 0) return outcome;
    if (outcome == kRaiseAtCaller) {
        // Level 1 is the script function that made the call. Its position is pushed after the
        // message, moved below it and joined in front of it.
        luaL_where(L, 1);
        lua_insert(L, -2);
        lua_concat(L, 2);
    }
    // Jumps out to the nearest protected call and does not come back.
    return lua_error(L);
}

// Returns the number of results, or a negative code with the error text on the stack. C++
// exceptions are caught here, because they must not travel through Lua's own frames.
int JivvinLua::runCallback(lua_State* L, size_t slot) {
    std::string failure;
    int outcome = kRaise;
    {
        // The copied pointer keeps the handler alive while it runs, even if it redefines its own
        // name.
        std::shared_ptr<const LuaHandler> handler = slot < handlers_.size() ? handlers_[slot] : nullptr;
        if (!handler || !*handler) return 0;
        try {
            int n = lua_gettop(L);
            // Checked before the loop because both arrays below have room for kMax entries only.
            if (n > static_cast<int>(LuaArgs::kMax)) throw RuntimeError("> 5 arguments is not supported");
            Dynamic values[LuaArgs::kMax];
            const char* types[LuaArgs::kMax];
            for (int i = 0; i < n; ++i) {
                values[i] = luavalue::toDynamic(L, i + 1);
                types[i] = luavalue::typeName(L, i + 1);
            }
            LuaArgs args(values, types, static_cast<size_t>(n), handlerNames_[slot]);
            Dynamic result = (*handler)(*this, args);
            // With no room for the result the script gets none, rather than a write past the
            // stack.
            if (!lua_checkstack(L, 2)) return 0;
            luavalue::push(L, result);
            return 1;
        } catch (const LuaError& e) {
            failure = e.what();
            outcome = kRaiseAtCaller;
        } catch (const ScriptRefusal& e) {  // what scripts may not reach (core/ScriptReach.h)
            failure = e.what();
            outcome = kRaiseAtCaller;
        } catch (const std::exception&) {
            // The real message is replaced by this fixed text, and it is raised without a
            // position. That lets isErrorAllowed recognise it exactly and keep it out of the debug
            // text.
            failure = "C++ exception";
        }
    }
    lua_pushlstring(L, failure.data(), failure.size());
    return outcome;
}

// ------------------------------------------------------------ calls

Dynamic JivvinLua::call(const std::string& event, const DynArray& args) {
    // A closed host counts as one with nothing to say. The same answer stands for a missing
    // function, a failed call, a nil result and one of a type that is not passed on, so callers
    // need not tell them apart.
    if (closed) return Function_Continue;
    lastCalledFunction = event;
    std::optional<Dynamic> result = invoke(event, args, true, false);
    return result && !result->isNull() ? *result : Function_Continue;
}

bool JivvinLua::defines(const std::string& event) const {
    lua_State* L = closed ? nullptr : state();
    if (!L) return false;
    int top = lua_gettop(L);
    rawGetGlobal(L, event);
    bool function = lua_type(L, -1) == LUA_TFUNCTION;
    // Takes the looked-up value off again, so asking leaves no trace on the stack.
    lua_settop(L, top);
    return function;
}

// Unlike call, it does not look at `closed` and keeps the outcomes apart: no value for a missing
// or failed function, a null value for one that returned nil. With `tables` set, a table result is
// converted as well.
std::optional<Dynamic> JivvinLua::callQuietly(const std::string& event, const DynArray& args, bool tables) {
    return invoke(event, args, false, tables);
}

std::optional<Dynamic> JivvinLua::invoke(const std::string& event, const DynArray& args, bool report, bool tables) {
    lua_State* L = state();
    if (!L) return std::nullopt;
    // The script may drop the last outside reference to its host, so this one holds it. Entry is
    // declared later and therefore destroyed first, while the host still exists.
    Ref<JivvinLua> keep(this);
    Ref<LuaState> held = lua;  // open until the call returns, whatever replaces it
    Entry entry(*this);
    int top = lua_gettop(L);
    try {
        rawGetGlobal(L, event);
        if (lua_type(L, -1) != LUA_TFUNCTION) {
            lua_settop(L, top);
            return std::nullopt;
        }
        int n = 0;
        if (args)
            for (const Dynamic& a : args->items) {
                // If the stack cannot grow, the function is called with the arguments pushed so
                // far; n counts just those.
                if (!lua_checkstack(L, 2)) break;
                luavalue::push(L, a);
                ++n;
            }
        // With 100 calls in progress the next one is refused. The function and its arguments are
        // already on the stack and have to be removed.
        if (nesting >= kMaxNesting) {
            lua_settop(L, top);
            // Reported whatever `report` says, though luaTrace still shows it only in debug mode.
            // That path reads globals without running script functions, so it cannot nest further.
            luaTrace("ERROR (" + event + "): " + kTooDeep, false, false, kRed);
            return Function_Continue;
        }
        Nested nested;
        // lua_pcall takes the function and its n arguments off and leaves one value, the result or
        // the error.
        if (lua_pcall(L, n, 1, 0) != 0) {
            // Must be read before the stack is cut back, which would drop the message.
            Dynamic message = report ? getErrorMessage() : Dynamic();
            lua_settop(L, top);
            if (!message.isNull()) luaTrace("ERROR (" + event + "): " + message.str(), false, false, kRed);
            return std::nullopt;
        }
        std::optional<Dynamic> result;
        // Functions, userdata and, unless asked for, tables leave the result without a value.
        if (resultIsAllowed(L, -1)) result = getResult(L, -1);
        else if (tables && lua_type(L, -1) == LUA_TTABLE) result = luavalue::toDynamic(L, -1);
        lua_settop(L, top);
        return result;
    } catch (const std::exception& e) {
        lua_settop(L, top);
        if (report) TRACE(e.what());
        return std::nullopt;
    }
}

// Reads the top of the stack without removing it. Null means an empty stack, an error that is not
// text, or a text isErrorAllowed holds back.
Dynamic JivvinLua::getErrorMessage() {
    lua_State* L = state();
    if (!L || lua_gettop(L) == 0) return Dynamic();
    int t = lua_type(L, -1);
    if (t != LUA_TSTRING && t != LUA_TNUMBER) return Dynamic();
    size_t n = 0;
    const char* s = lua_tolstring(L, -1, &n);
    Dynamic text(std::string(s, n));
    return isErrorAllowed(text) ? text : Dynamic();
}

bool JivvinLua::isErrorAllowed(const Dynamic& error) {
    if (!error.isString()) return true;
    const std::string& s = error.str();
    // Compares the whole text, so the same words with a script position in front are still
    // reported.
    return s != "C++ exception" && s != "attempt to call a nil value";
}

// With three values, 1 to 3 and -3 to -1 are accepted. 0 and Lua's pseudo-indices, which lie far
// below -top, are turned away, so a caller's index cannot reach outside the stack.
bool JivvinLua::onStack(lua_State* L, int index) {
    if (!L) return false;
    int top = lua_gettop(L);
    return (index >= 1 && index <= top) || (index <= -1 && index >= -top);
}

bool JivvinLua::resultIsAllowed(lua_State* L, int index) {
    if (!onStack(L, index)) return false;
    switch (lua_type(L, index)) {
    case LUA_TNIL:
    case LUA_TBOOLEAN:
    case LUA_TNUMBER:
    // Nil is allowed as a result, and getResult then gives null for it.
    case LUA_TSTRING: return true;
    default: return false;
    }
}

Dynamic JivvinLua::getResult(lua_State* L, int index) {
    if (!onStack(L, index)) return Dynamic();
    switch (lua_type(L, index)) {
    case LUA_TBOOLEAN: return Dynamic(lua_toboolean(L, index) != 0);
    // Lua integers arrive as double too: a script's 2 becomes 2.0.
    case LUA_TNUMBER: return Dynamic(static_cast<double>(lua_tonumber(L, index)));
    case LUA_TSTRING: {
        size_t n = 0;
        const char* s = lua_tolstring(L, index, &n);
        // Built with the length, so zero bytes inside the string are kept.
        return Dynamic(std::string(s, n));
    }
    default: return Dynamic();
    }
}

void JivvinLua::set(const std::string& variable, const Dynamic& data) {
    lua_State* L = state();
    if (!L) return;
    int top = lua_gettop(L);
    try {
        // A value that cannot be pushed leaves the global as it was; the lua_settop below clears
        // what may remain after a failure or exception.
        if (luavalue::push(L, data)) rawSetGlobal(L, variable);
    } catch (const std::exception& e) {
        TRACE(e.what());
    }
    lua_settop(L, top);
}

// Only the boolean true and the exact string "true" give true. A number such as 1, nil or a
// missing state gives false.
bool JivvinLua::getBool(const std::string& variable) {
    lua_State* L = state();
    if (!L) return false;
    rawGetGlobal(L, variable);
    bool result = false;
    if (lua_type(L, -1) == LUA_TBOOLEAN) {
        result = lua_toboolean(L, -1) != 0;
    } else if (lua_type(L, -1) == LUA_TSTRING) {
        size_t n = 0;
        const char* s = lua_tolstring(L, -1, &n);
        result = std::string_view(s, n) == "true";
    }
    lua_pop(L, 1);
    return result;
}

void JivvinLua::stop() {
    if (!lua) return;
    // Closing a state while its code runs would free memory the interpreter is still using, so the
    // last Entry does it instead.
    if (depth_ > 0) closing_ = lua;
    else lua->close();
    // From here on state() is null, so set, getBool and invoke return early, and a second stop has
    // nothing to do.
    lua = nullptr;
}

void JivvinLua::luaTrace(const std::string& text, bool ignoreCheck, bool deprecated, FlxColor color) {
    // ignoreCheck lifts only the luaDebugMode test; a deprecated message must still pass the next
    // one. On a stopped host both flags read as false.
    if (!ignoreCheck && !getBool("luaDebugMode")) return;
    if (deprecated && !getBool("luaDeprecatedWarnings")) return;
    PlaySession::debugText(text, color);
    TRACE(text);
}

// Sends one event to the hosts in order. The last answer other than Function_Continue wins:
// Continue, Stop, Continue gives Stop.
Dynamic JivvinLua::callOnHosts(const Array<Ref<JivvinLua>>& hosts, const std::string& event, const DynArray& args,
                               bool ignoreStops, const DynArray& exclusions) {
    Dynamic result = Function_Continue;
    if (!hosts) return result;
    Array<Ref<JivvinLua>> list = hosts;  // the list stays alive while hooks change what holds it
    // The length is read on each pass, so a host that a hook appends to this list gets the event
    // too.
    for (int i = 0; i < list->length(); ++i) {
        Ref<JivvinLua> host = list->items[static_cast<size_t>(i)];
        if (!host) continue;
        // Hosts are excluded by their script path.
        if (exclusions && exclusions->indexOfDyn(Dynamic(host->scriptName)) >= 0) continue;
        Dynamic answer = host->call(event, args);
        // Ends the loop before the answer is stored, so callers get the earlier result and not
        // Function_StopLua. With ignoreStops it counts as an ordinary answer.
        if (answer == Function_StopLua && !ignoreStops) break;
        if (!(answer == Function_Continue)) result = answer;
    }
    return result;
}

// Registered without members, so by name a state can only be passed around, as the getResult entry
// below expects.
REFLECT_CLASS(LuaState, Object, "LuaState") {}

REFLECT_CLASS(JivvinLua, Object, "JivvinLua") {
    using S = const std::string&;
    using D = const Dynamic&;
    // Writing null stops the host; any other value is ignored.
    c.computed(
        "lua", [](JivvinLua& h) { return h.lua; },
        [](JivvinLua& h, const Dynamic& v) {
            if (v.isNull()) h.stop();
        });
    c.field("camTarget", &JivvinLua::camTarget);
    c.field("scriptName", &JivvinLua::scriptName);
    c.field("closed", &JivvinLua::closed);
    c.field("lastCalledFunction", &JivvinLua::lastCalledFunction);
    c.staticField("Function_Stop", &JivvinLua::Function_Stop);
    c.staticField("Function_Continue", &JivvinLua::Function_Continue);
    c.staticField("Function_StopLua", &JivvinLua::Function_StopLua);
    c.staticField("hscript", &JivvinLua::hscript);

    // Any value that is not a LuaState gives null, which onStack rejects; the two methods using
    // this then answer null or false.
    auto stateOf = [](const Dynamic& v) -> lua_State* {
        auto* s = v.as<LuaState>();
        return s ? s->get() : nullptr;
    };
    c.method("initHaxeModule", &JivvinLua::initHaxeModule);
    c.method("getShader", &JivvinLua::getShader);
    // The braces list defaults for the last arguments, so this one may be left out and counts as
    // 120.
    c.method("initLuaShader", &JivvinLua::initLuaShader, {120});
    c.method("getGroupStuff", [](JivvinLua& h, D a, S v) { return h.getGroupStuff(a, v); });
    c.method("loadFrames",
             [](JivvinLua& h, const Ref<FlxSprite>& spr, S image, S type) { h.loadFrames(spr, image, type); },
             {std::string("sparrow")});
    c.method("setGroupStuff", [](JivvinLua& h, D a, S v, D value) { h.setGroupStuff(a, v, value); });
    c.method("resetTextTag", &JivvinLua::resetTextTag);
    c.method("resetSpriteTag", &JivvinLua::resetSpriteTag);
    c.method("cancelTween", &JivvinLua::cancelTween);
    c.method("tweenShit", &JivvinLua::tweenShit);
    c.method("cancelTimer", &JivvinLua::cancelTimer);
    // The ease as the callable value scripts pass back as a tween's ease.
    c.method("getFlxEaseByString",
             [](JivvinLua& h, S ease) { return Dynamic(make<NativeEase>(h.getFlxEaseByString(ease), ease)); },
             {std::string()});
    c.method("blendModeFromString", &JivvinLua::blendModeFromString);
    c.method("cameraFromString", &JivvinLua::cameraFromString);
    c.method("luaTrace",
             [](JivvinLua& h, S text, bool ignore, bool deprecated, FlxColor color) {
                 // The default colour below is opaque white; the cast keeps its bits in a signed
                 // 32-bit int, where they read as -1.
                 h.luaTrace(text, ignore, deprecated, color);
             },
             {false, false, Dynamic(static_cast<int>(0xFFFFFFFFu))});
    c.method("getErrorMessage", &JivvinLua::getErrorMessage);
    c.method("getResult",
             [stateOf](JivvinLua&, D state, int index) { return JivvinLua::getResult(stateOf(state), index); });
    c.method("call", [](JivvinLua& h, S event, const DynArray& args) { return h.call(event, args); });
    c.method("resultIsAllowed",
             [stateOf](JivvinLua&, D state, int index) { return JivvinLua::resultIsAllowed(stateOf(state), index); });
    c.method("isErrorAllowed", [](JivvinLua&, D error) { return JivvinLua::isErrorAllowed(error); });
    c.method("set", &JivvinLua::set);
    c.method("getBool", &JivvinLua::getBool);
    c.method("stop", &JivvinLua::stop);

    c.staticMethod("isOfTypes", [](D v, const DynArray& types) { return JivvinLua::isOfTypes(v, types); });
    c.staticMethod("setVarInArray", [](D o, S v, D value) { return JivvinLua::setVarInArray(o, v, value); });
    c.staticMethod("getVarInArray", [](D o, S v) { return JivvinLua::getVarInArray(o, v); });
    c.staticMethod("addAnimByIndices", &JivvinLua::addAnimByIndices, {24, false});
    c.staticMethod("getTextObject", [](S name) { return JivvinLua::getTextObject(name); });
    c.staticMethod("getPropertyLoopThingWhatever",
                   [](const Array<std::string>& parts, bool texts, bool property) {
                       // The views point into the strings of `parts`, so they are valid only
                       // during this call. A null list gives an empty path.
                       std::vector<std::string_view> views;
                       if (parts)
                           for (const std::string& p : parts->items) views.emplace_back(p);
                       return JivvinLua::getPropertyLoopThingWhatever(views, texts, property);
                   },
                   {true, true});
    c.staticMethod("getObjectDirectly", [](S tag, bool texts) { return JivvinLua::getObjectDirectly(tag, texts); },
                   {true});
    c.staticMethod("getInstance", &JivvinLua::getInstance);
}
