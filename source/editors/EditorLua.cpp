/*
 * Runs one Lua script against the chart editor's test play and gives it a small set of callbacks
 * to read and change that test play. The constructor loads the file through JivvinLua, then pushes
 * the globals, registers the callbacks and calls onCreate. Each test-play callback is a table
 * entry that receives the root object its hub gives at the moment of the call, and finds its
 * target from there by name, path or index. A missing target makes a callback return nil or change
 * nothing. Most public methods forward to the JivvinLua host and fall back to a default when it is
 * null.
 */
#include "editors/EditorLua.h"

#include "JivvinLuaCommon.h"
#include "PlaySession.h"
#include "editors/EditorPlayState.h"
#include "play/ScriptHub.h"

#include "core/Trace.h"
#include "flixel/FlxBasic.h"
#include "flixel/FlxSprite.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/math/FlxPoint.h"

#include <lua.hpp>

#include <cmath>

int EditorLua::Function_Stop = 1;
int EditorLua::Function_Continue = 0;

namespace {

// A callback of the test play: it works on the root its host's hub gives.
struct TestPlayCallback {
    const char* name;
    Dynamic (*run)(const Dynamic& testPlay, const LuaArgs& a);
};

// Lets a whole number held as a float count as an index: 2.0 passes like 2, while 2.5, NaN and the
// infinities do not. The list branches of the two group property callbacks use this to choose
// between an inner index and a field name.
bool wholeNumber(const Dynamic& v) {
    if (v.isInt()) return true;
    return v.isFloat() && std::isfinite(v.asFloat()) && std::floor(v.asFloat()) == v.asFloat();
}

// The object holding the last part of a dotted path, walked from the test
// play; null when something along the way is.
Dynamic pathOwner(const Dynamic& testPlay, const std::vector<std::string_view>& parts) {
    // Stops one part short, because the caller reads or writes the last one itself. For "a.b.c" it
    // reads a, then b, and returns b's object; for a path of one part it returns the test play.
    // Writing the test as i + 1 also keeps an empty list from wrapping below zero.
    Dynamic obj = testPlay;
    for (size_t i = 0; i + 1 < parts.size() && !obj.isNull(); ++i) obj = obj.get(parts[i]);
    return obj;
}

// A write by name; a name the object does not have changes nothing. A member
// of the test play that holds an object is never emptied (nil, or a value of
// another kind): the test play runs on its groups, lists, sounds and texts.
void writeField(const Dynamic& obj, std::string_view name, const Dynamic& value) {
    if (obj.isNull()) return;
    // Only direct members of the test play are protected. A field of an object further down the
    // path can be set to null.
    bool ownMember = obj.as<EditorPlayState>() != nullptr;
    Dynamic before = ownMember ? obj.get(name) : Dynamic();
    try {
        obj.set(name, value, Access::Property);
        // The member is read back after the write, since a value of the wrong kind can also leave
        // it null. Looking at the value alone would catch only nil.
        if (ownMember && !before.isNull() && obj.get(name).isNull()) {
            obj.set(name, before, Access::Property);
            TRACE("The test play keeps its member \"", std::string(name), "\": it cannot be emptied");
        }
    } catch (const RuntimeError&) {
    }
}

Ref<FlxSprite> spriteMember(const Dynamic& testPlay, const std::string& name) {
    return testPlay.get(name).asRef<FlxSprite>();
}

// The test play's callbacks: each reads or writes the running test play.
const std::vector<TestPlayCallback>& testPlayCallbacks() {
    static const std::vector<TestPlayCallback> table = {
        {"getProperty",
         [](const Dynamic& testPlay, const LuaArgs& a) -> Dynamic {
             std::string path = a.str(0);
             auto parts = JivvinLua::splitPath(path);
             Dynamic obj = pathOwner(testPlay, parts);
             return obj.isNull() ? Dynamic() : obj.get(parts.back());
         }},
        {"setProperty",
         [](const Dynamic& testPlay, const LuaArgs& a) -> Dynamic {
             std::string path = a.str(0);
             auto parts = JivvinLua::splitPath(path);
             writeField(pathOwner(testPlay, parts), parts.back(), a[1]);
             return Dynamic();
         }},
        {"getPropertyFromGroup",
         [](const Dynamic& testPlay, const LuaArgs& a) -> Dynamic {
             Dynamic member = testPlay.get(a.str(0));
             int index = a.integer(1);
             const Dynamic& field = a[2];
             // In a group the third argument is taken as a field name. In a plain list a whole
             // number there picks an entry of an inner list instead, so (name, 2, 0) reads entry 0
             // of element 2.
             if (auto* g = member.as<FlxGroup>()) {
                 Dynamic element = g->members->getDyn(index);
                 return element.isNull() ? Dynamic() : element.get(field.toString());
             }
             Dynamic element = member.at(index);
             if (element.isNull()) return Dynamic();
             if (wholeNumber(field)) return element.at(field.asInt());
             return element.get(field.toString());
         }},
        {"setPropertyFromGroup",
         [](const Dynamic& testPlay, const LuaArgs& a) -> Dynamic {
             Dynamic member = testPlay.get(a.str(0));
             int index = a.integer(1);
             const Dynamic& field = a[2];
             if (auto* g = member.as<FlxGroup>()) {
                 writeField(g->members->getDyn(index), field.toString(), a[3]);
                 return Dynamic();
             }
             Dynamic element = member.at(index);
             if (element.isNull()) return Dynamic();
             if (wholeNumber(field)) {
                 // At most one past the end, so a stray index cannot grow a list.
                 ArrayBase* list = element.asArray();
                 int at = field.asInt();
                 // With four entries, indices 0 to 4 are accepted and 5 is dropped.
                 if (list && at >= 0 && at <= list->length()) list->setDyn(at, a[3]);
             } else {
                 writeField(element, field.toString(), a[3]);
             }
             return Dynamic();
         }},
        {"removeFromGroup",
         [](const Dynamic& testPlay, const LuaArgs& a) -> Dynamic {
             Dynamic member = testPlay.get(a.str(0));
             int index = a.integer(1);
             bool keepAlive = a.boolean(2);
             if (auto* g = member.as<FlxGroup>()) {
                 // The reference keeps the element alive until the end of this block, even if the
                 // group held the last other one. It leaves the group before it is destroyed, so
                 // the group is not left holding a destroyed member. The splice closes the gap, so
                 // the elements behind it move down one index. With keepAlive it is only taken out
                 // and stays usable.
                 Ref<FlxBasic> element = g->members->at(index);
                 if (!element) return Dynamic();
                 if (!keepAlive) element->kill();
                 g->remove(element, true);
                 if (!keepAlive) element->destroy();
             } else if (ArrayBase* list = member.asArray()) {
                 // A plain list has its bounds tested first, and its element is only taken out,
                 // neither killed nor destroyed.
                 if (index >= 0 && index < list->length()) list->removeDyn(list->getDyn(index));
             }
             return Dynamic();
         }},
        {"getColorFromHex",
         [](const Dynamic&, const LuaArgs& a) -> Dynamic {
             // The colour is returned as a signed 32-bit number, so an opaque one is negative:
             // 0xFFFF0000 becomes -65536.
             return static_cast<int32_t>(luacb::colorFromText(a.str(0)).value);
         }},
        {"setGraphicSize",
         [](const Dynamic& testPlay, const LuaArgs& a) -> Dynamic {
             if (Ref<FlxSprite> spr = spriteMember(testPlay, a.str(0))) {
                 spr->setGraphicSize(a.integer(1), a.integer(2));
                 spr->updateHitbox();
             }
             return Dynamic();
         }},
        {"scaleObject",
         [](const Dynamic& testPlay, const LuaArgs& a) -> Dynamic {
             if (Ref<FlxSprite> spr = spriteMember(testPlay, a.str(0))) {
                 spr->scale->set(a.num(1), a.num(2));
                 spr->updateHitbox();
             }
             return Dynamic();
         }},
        {"updateHitbox",
         [](const Dynamic& testPlay, const LuaArgs& a) -> Dynamic {
             if (Ref<FlxSprite> spr = spriteMember(testPlay, a.str(0))) spr->updateHitbox();
             return Dynamic();
         }},
    };
    return table;
}

// The root of a host's paths: its hub's test play; without a hub, the
// running test play's.
Dynamic testPlayOf(ScriptHub* hub) {
    if (!hub && EditorPlayState::instance) hub = &EditorPlayState::instance->hub();
    return hub ? hub->root() : Dynamic();
}

}  // namespace

EditorLua::EditorLua(const std::string& path) : EditorLua(path, nullptr) {}

EditorLua::EditorLua(const std::string& path, Ref<ScriptHub> hub)
    : host_(make<JivvinLua>(path, JivvinLua::FileRun{"Error on .LUA script! ", "Error on .LUA script!"})),
      hub_(std::move(hub)) {
    // After a failed load the object still exists but has no globals or callbacks, and onCreate is
    // not called.
    if (!host_->state()) return;
    TRACE("Lua file loaded succesfully:", path);
    setGlobals();
    addCallbacks();
    // Comes last so that onCreate can use the globals and callbacks. The script's top-level code
    // has already run by now, in the host's constructor, before they were set.
    call("onCreate", newDynArray());
}

EditorLua::~EditorLua() = default;

void EditorLua::setGlobals() {
    set("Function_Stop", Function_Stop);
    set("Function_Continue", Function_Continue);
    set("inChartEditor", true);
    host_->setSharedGlobals(PlaySession::SONG);
}

// The nine test-play callbacks, then the presence callback the play state's
// hosts have (the same handler).
void EditorLua::addCallbacks() {
    for (const TestPlayCallback& c : testPlayCallbacks())
        host_->addCallback(
            c.name, [hub = hub_, run = c.run](JivvinLua&, const LuaArgs& a) { return run(testPlayOf(hub.get()), a); });
    for (const RegisteredCallback& c : luacallbacks::all())
        if (c.name == "changePresence" && c.handler) host_->addCallback(c.name, *c.handler);
}

Ref<LuaState> EditorLua::get_lua() const { return host_ ? host_->lua : Ref<LuaState>(); }

void EditorLua::set_lua(const Dynamic& state) {
    if (host_ && state.isNull()) host_->stop();
}

Dynamic EditorLua::call(const std::string& event, const DynArray& args) {
    std::optional<Dynamic> result = host_ ? host_->callQuietly(event, args, true) : std::nullopt;
    // An empty optional becomes Function_Continue, while an answer of nil is passed on as null.
    // The two must not be merged.
    return result ? *result : Dynamic(Function_Continue);
}

bool EditorLua::resultIsAllowed(lua_State* L, int index) {
    // Must come first: lua_type needs a real state and an acceptable index, and the reflected
    // method below passes a null state when its argument is not a LuaState.
    if (!JivvinLua::onStack(L, index)) return false;
    switch (lua_type(L, index)) {
    case LUA_TNIL:
    case LUA_TBOOLEAN:
    case LUA_TNUMBER:
    case LUA_TSTRING:
    case LUA_TTABLE: return true;
    default: return false;
    }
}

void EditorLua::set(const std::string& variable, const Dynamic& data) {
    if (host_) host_->set(variable, data);
}

bool EditorLua::getBool(const std::string& variable) { return host_ && host_->getBool(variable); }

void EditorLua::stop() {
    if (host_) host_->stop();
}

REFLECT_CLASS(EditorLua, Object, "editors.EditorLua") {
    using S = const std::string&;
    c.computed(
        "lua", [](EditorLua& h) { return h.get_lua(); }, [](EditorLua& h, const Dynamic& v) { h.set_lua(v); });
    c.staticField("Function_Stop", &EditorLua::Function_Stop);
    c.staticField("Function_Continue", &EditorLua::Function_Continue);
    c.method("call", [](EditorLua& h, S event, const DynArray& args) { return h.call(event, args); });
    // Reflected callers hold a LuaState object, not the raw pointer, so it is unwrapped here.
    c.method("resultIsAllowed", [](EditorLua&, const Dynamic& state, int index) {
        auto* s = state.as<LuaState>();
        return EditorLua::resultIsAllowed(s ? s->get() : nullptr, index);
    });
    c.method("set", &EditorLua::set);
    c.method("getBool", &EditorLua::getBool);
    c.method("stop", &EditorLua::stop);
    c.ctor<std::string>();
    c.newNotForScripts(Reach::Scripts);
}
