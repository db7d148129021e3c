#pragma once
// The host of one Lua script file: one LuaJIT state (sandboxed, see
// JivvinLuaSandbox.h), the script's globals, its callbacks (JivvinLuaCallbacks.h)
// and the calls of its functions by name.
//
// Life: the constructor runs the file (failure: "Error on lua script! <error>"
// traced and shown in a window alert, and no state), then sets the globals,
// registers every callback and calls "onCreate". `call` runs a global function
// and gives its answer (Function_Continue for nil, tables, missing functions,
// errors and closed or stopped hosts); errors inside it are reported through
// `luaTrace` in red, except "C++ exception" and "attempt to call a nil value".
// `stop` closes the state.
//
// Safety rules this class keeps:
//  - no C++ exception ever unwinds through Lua frames (callback errors become
//    Lua errors; game-side errors in `call` are traced);
//  - globals are read and written raw, so a script's metatable on _G cannot
//    raise an error outside a protected call;
//  - a host is kept alive while one of its calls runs, and `stop` during a
//    call closes the state only when the outermost call has returned;
//  - every path of `call`, `set` and `getBool` leaves the Lua stack as found.
//
// The object-path functions (getVarInArray, setVarInArray, ...) resolve
// script paths such as "boyfriend.scale.x" or "strumLineNotes.members[2]";
// their rules are in JivvinLuaReflection.cpp.
#include "JivvinLuaCallbacks.h"

#include "core/Reflect.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/util/FlxColor.h"
#include "openfl/display/BlendMode.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct lua_State;
class FlxCamera;
class FlxRuntimeShader;
class FlxSprite;
class FlxText;

// A host's Lua state as by-name code sees it (the `lua` member).
class LuaState final : public Object {
    REFLECT_CLASS_DECL(LuaState)
public:
    explicit LuaState(lua_State* L) noexcept : L_(L) {}
    ~LuaState() override { close(); }
    lua_State* get() const noexcept { return L_; }
    void close() noexcept;

private:
    lua_State* L_;
};

class JivvinLua : public Object {
    REFLECT_CLASS_DECL(JivvinLua)
public:
    // Result codes of script functions (untyped; rewritable by name).
    static Dynamic Function_Stop;
    static Dynamic Function_Continue;
    static Dynamic Function_StopLua;
    // The expression interpreter all hosts share; null until one is made.
    static Dynamic hscript;

    // Runs the file at path (the caller checked that it exists).
    explicit JivvinLua(const std::string& path);
    // A host that only runs the file, in the same sandboxed state, reporting a
    // failure with its own texts: no globals, callbacks or "onCreate" (the
    // chart editor's test play builds its reduced host on it).
    struct FileRun {
        std::string failureTrace;  // the trace line before the error text
        std::string alertTitle;
    };
    JivvinLua(const std::string& path, const FileRun& run);
    ~JivvinLua() override;

    Ref<LuaState> lua;
    Ref<FlxCamera> camTarget;
    std::string scriptName;
    bool closed = false;
    std::string lastCalledFunction;

    void initHaxeModule();
    // The run-time shader on the sprite an object path names, or null.
    Ref<FlxRuntimeShader> getShader(const std::string& obj);
    // Loads a shader's sources from the mods' "shaders/" folders into
    // the hub's runtimeShaders (JivvinLuaShaders.cpp).
    bool initLuaShader(const std::string& name, int glslVersion = 120);
    Dynamic getGroupStuff(const Dynamic& root, const std::string& variable);
    // Atlas frames by format name ("sparrow", "packer", "texture", ...).
    void loadFrames(const Ref<FlxSprite>& spr, const std::string& image, const std::string& spriteType);
    void setGroupStuff(const Dynamic& root, const std::string& variable, const Dynamic& value);
    // Kill, take off the screen, destroy and forget the script text / sprite of a tag.
    void resetTextTag(const std::string& tag);
    void resetSpriteTag(const std::string& tag);
    // Script tweens and timers by tag (JivvinLuaTweens.cpp).
    void cancelTween(const std::string& tag);
    Dynamic tweenShit(const std::string& tag, const std::string& vars);
    void cancelTimer(const std::string& tag);
    EaseFn getFlxEaseByString(const std::string& ease = "");
    BlendMode blendModeFromString(const std::string& blend);
    // "camhud"/"hud", "camother"/"other" (any case), else the game camera.
    Ref<FlxCamera> cameraFromString(const std::string& cam);
    void luaTrace(const std::string& text, bool ignoreCheck = false, bool deprecated = false,
                  FlxColor color = FlxColor::WHITE);
    // The error value on top of the stack as text; null when it is neither a
    // string nor a number, or not reported.
    Dynamic getErrorMessage();
    // A stack index names a value only from 1 to the top or from -1 to -top;
    // any other (below the stack, a pseudo-index) reads as nothing: null, and
    // resultIsAllowed false.
    static bool onStack(lua_State* L, int index);
    static Dynamic getResult(lua_State* L, int index);
    Dynamic call(const std::string& event, const DynArray& args);
    // Whether the script's global `event` is a function now (a call would run it).
    bool defines(const std::string& event) const;
    // As `call` for a host that keeps its failures to itself: no value when
    // the state is gone or the function is missing or fails, nor for an answer
    // of another kind than nil, boolean, number or string (or, with `tables`,
    // a table, which comes back as a list or a record). Nothing is reported.
    std::optional<Dynamic> callQuietly(const std::string& event, const DynArray& args, bool tables);
    static bool resultIsAllowed(lua_State* L, int index);
    static bool isErrorAllowed(const Dynamic& error);
    void set(const std::string& variable, const Dynamic& data);
    bool getBool(const std::string& variable);
    void stop();
    // The globals every host gives its script (the chart editor's test play
    // adds its own three): the chart's tempo, speed and name, the music's
    // length, the screen size, receptor places at 0 and the scroll settings.
    void setSharedGlobals(const Dynamic& song);

    static bool isOfTypes(const Dynamic& value, const DynArray& types);
    static Dynamic setVarInArray(const Dynamic& instance, std::string_view variable, const Dynamic& value);
    static Dynamic getVarInArray(const Dynamic& instance, std::string_view variable);
    // Adds an animation of chosen frames of a prefix ("0, 1, 0x2": the pieces
    // of the list as integers) to a script sprite or a sprite member.
    static bool addAnimByIndices(const std::string& obj, const std::string& name, const std::string& prefix,
                                 const std::string& indices, int framerate = 24, bool loop = false);
    static Ref<FlxText> getTextObject(const std::string& name);
    static Dynamic getPropertyLoopThingWhatever(const std::vector<std::string_view>& parts,
                                                bool checkForTextsToo = true, bool getProperty = true);
    static Dynamic getObjectDirectly(std::string_view objectName, bool checkForTextsToo = true);
    // The root of object paths: the game-over screen while the player is
    // dead, else the play state.
    static Dynamic getInstance();

    // Delivers an event to hosts in order and combines their answers, as
    // PlayState.callOnLuas does (the list's length is read again before each
    // host, so hosts added meanwhile are reached).
    // Empty slots (a list written by name keeps null for what is not a host) are passed over.
    static Dynamic callOnHosts(const Array<Ref<JivvinLua>>& hosts, const std::string& event, const DynArray& args,
                               bool ignoreStops, const DynArray& exclusions);

    // Hosts taken out of the play state's list by a script ("removeLuaScript")
    // wait here; the play state's destroy gives each its "onDestroy" and stops it.
    static void retire(const Ref<JivvinLua>& host);
    static void closeRetired();

    // Defines (or replaces) a callback of this host (JivvinLuaCallbacks.h).
    void addCallback(const std::string& name, LuaHandler handler);
    // The open state, or null.
    lua_State* state() const noexcept;
    // How many values sit on the state's stack (0 without a state).
    int stackSize() const;

    // Splits a path at "." (views into the text).
    static std::vector<std::string_view> splitPath(std::string_view path);

private:
    struct Entry;
    bool runFile(const std::string& path, const FileRun& run);
    std::optional<Dynamic> invoke(const std::string& event, const DynArray& args, bool report, bool tables);
    void setGlobals();
    void defineCallback(const std::string& name, std::shared_ptr<const LuaHandler> handler);
    int runCallback(lua_State* L, size_t slot);
    static int dispatch(lua_State* L);

    static DynArray retired_;

    int depth_ = 0;          // calls into the state now running
    Ref<LuaState> closing_;  // stopped while in use; closed when the last call returns
    std::vector<std::shared_ptr<const LuaHandler>> handlers_;
    std::deque<std::string> handlerNames_;  // stable while a handler adds more
    std::unordered_map<std::string, size_t> slots_;
};
