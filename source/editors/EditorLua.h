#pragma once
// The script host of the chart editor's test play ("editors.EditorLua"): one
// note-type script, run in the same sandboxed state as the play state's hosts
// (JivvinLua), with the test play's 30 globals and its ten callbacks, which
// read and write members of the test play whose hub it was made on (without
// one, of the running test play, EditorPlayState.instance).
//
// Life: the constructor runs the file (failure: "Error on .LUA script! <error>"
// traced and shown in a window alert, and no state), then pushes the globals,
// registers the callbacks and calls "onCreate". The test play stops the host
// a tenth of a second later. Nothing this host does reaches the on-screen
// script log; failures inside a call are passed over silently.
#include "JivvinLua.h"

#include "core/Reflect.h"

#include <string>

struct lua_State;
class ScriptHub;

class EditorLua : public Object {
    REFLECT_CLASS_DECL(EditorLua)
public:
    static int Function_Stop;
    static int Function_Continue;

    explicit EditorLua(const std::string& path);
    EditorLua(const std::string& path, Ref<ScriptHub> hub);
    ~EditorLua() override;

    // The host's state, or null after a failed load or `stop`.
    Ref<LuaState> get_lua() const;
    // Null stops the host; any other value is ignored (a state belongs to the
    // one host that made it).
    void set_lua(const Dynamic& state);

    // The script's function answer: nil, a boolean, a number, a string or a
    // table converted; Function_Continue when nothing ran or it failed.
    Dynamic call(const std::string& event, const DynArray& args);
    // Nil, boolean, number, string and table answers are taken (an index off
    // the stack gives false, see JivvinLua::onStack).
    static bool resultIsAllowed(lua_State* L, int index);
    void set(const std::string& variable, const Dynamic& data);
    bool getBool(const std::string& variable);
    void stop();

private:
    void setGlobals();
    void addCallbacks();

    Ref<JivvinLua> host_;
    Ref<ScriptHub> hub_;
};
