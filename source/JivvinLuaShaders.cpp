// Shader callbacks: a mod's GLSL shader loaded by name into the hub's
// runtimeShaders (PlayState.runtimeShaders by name; global mods last to
// first, the current mod, the mods root; never the base assets) and put on a
// sprite as its own run-time shader, whose uniforms scripts read and write.
// With the shaders setting off no shader is made; "removeSpriteShader" works
// regardless.
#include "JivvinLuaCommon.h"

#include "ClientPrefs.h"

#include "flixel/FlxSprite.h"
#include "flixel/addons/display/FlxRuntimeShader.h"

using namespace luacb;

bool JivvinLua::initLuaShader(const std::string& name, int glslVersion) {
    if (!ClientPrefs::shaders) return false;
    ScriptHub* h = hub();
    if (!h) return false;
    // A name already loaded counts as success. Its sources are kept as they are, and the given
    // glslVersion has no effect.
    if (h->runtimeShaders->exists(name)) {
        luaTrace("Shader " + name + " was already initialized!");
        return true;
    }
    if (h->initLuaShader(name, glslVersion)) return true;
    luaTrace("Missing shader " + name + " .frag AND .vert files!", false, false, FlxColor(kRed));
    return false;
}

// Null covers three cases: no sprite at that path, a sprite without a shader, and a shader that is
// not a run-time one, which the cast filters out.
Ref<FlxRuntimeShader> JivvinLua::getShader(const std::string& obj) {
    Ref<FlxSprite> spr = byPath(obj);
    return spr ? Ref<FlxRuntimeShader>(dynamic_cast<FlxRuntimeShader*>(spr->shader.get())) : nullptr;
}

namespace {

// A uniform getter: nil without a run-time shader.
LuaHandler getter(Dynamic (FlxRuntimeShader::*read)(const std::string&)) {
    // The member pointer is captured by value, so the handler outlives this function. Argument 0
    // names the sprite and argument 1 the uniform.
    return [read](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
        Ref<FlxRuntimeShader> shader = lua.getShader(a.str(0));
        return shader ? ((*shader).*read)(a.str(1)) : Dynamic();
    };
}

template <class F>
Dynamic withShader(JivvinLua& lua, const LuaArgs& a, F&& fn) {
    // `fn` runs before this returns and is not kept, so the setters below can capture their
    // arguments by reference. Without a run-time shader it is not called, and the script gets nil
    // either way.
    if (Ref<FlxRuntimeShader> shader = lua.getShader(a.str(0))) fn(*shader, a.str(1));
    return Dynamic();
}

const LuaCallbackTable shaderCallbacks(
    113,
    {
        {"initLuaShader",
         [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
             // The version is 120 when the script gives none.
             return ClientPrefs::shaders && lua.initLuaShader(a.str(0), a.integer(1, 120));
         }},
        {"setSpriteShader",
         [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
             ScriptHub* h = hub();
             if (!ClientPrefs::shaders || !h) return false;
             std::string name = a.str(1);
             // Loads the shader on first use, so a script need not call initLuaShader itself. When
             // that fails for want of the files, both the message from the method and the one
             // below appear.
             if (!h->runtimeShaders->exists(name) && !lua.initLuaShader(name)) {
                 lua.luaTrace("Shader " + name + " is missing!", false, false, FlxColor(kRed));
                 return false;
             }
             // The sprite is looked up after the shader, so a wrong sprite name still leaves the
             // shader loaded for later calls.
             Ref<FlxSprite> spr = byPath(a.str(0));
             if (!spr) return false;
             DynArray sources = h->runtimeShaders->get(name);
             // Each call makes a new shader object from the stored sources. Two sprites given the
             // same name therefore keep separate uniform values, and setting the shader again on
             // one sprite starts without the values set before.
             spr->set_shader(
                 make<FlxRuntimeShader>(sources ? sources->at(0) : Dynamic(), sources ? sources->at(1) : Dynamic()));
             return true;
         }},
        {"removeSpriteShader",
         [](JivvinLua&, const LuaArgs& a) -> Dynamic {
             Ref<FlxSprite> spr = byPath(a.str(0));
             if (!spr) return false;
             // Clears whatever shader the sprite has, run-time or not, since getShader and its
             // cast are not involved.
             spr->set_shader(nullptr);
             return true;
         }},
        {"getShaderBool", getter(&FlxRuntimeShader::getBool)},
        {"getShaderBoolArray", getter(&FlxRuntimeShader::getBoolArray)},
        {"getShaderInt", getter(&FlxRuntimeShader::getInt)},
        {"getShaderIntArray", getter(&FlxRuntimeShader::getIntArray)},
        {"getShaderFloat", getter(&FlxRuntimeShader::getFloat)},
        {"getShaderFloatArray", getter(&FlxRuntimeShader::getFloatArray)},
        {"setShaderBool",
         [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
             return withShader(lua, a, [&](FlxRuntimeShader& s, const std::string& p) { s.setBool(p, a.boolean(2)); });
         }},
        {"setShaderBoolArray",
         [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
             // The array setters hand over the script's value as it came, while the single-value
             // setters convert it first.
             return withShader(lua, a, [&](FlxRuntimeShader& s, const std::string& p) { s.setBoolArray(p, a[2]); });
         }},
        {"setShaderInt",
         [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
             return withShader(lua, a, [&](FlxRuntimeShader& s, const std::string& p) { s.setInt(p, a.integer(2)); });
         }},
        {"setShaderIntArray",
         [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
             return withShader(lua, a, [&](FlxRuntimeShader& s, const std::string& p) { s.setIntArray(p, a[2]); });
         }},
        {"setShaderFloat",
         [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
             return withShader(lua, a, [&](FlxRuntimeShader& s, const std::string& p) { s.setFloat(p, a.num(2)); });
         }},
        {"setShaderFloatArray",
         [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
             return withShader(lua, a, [&](FlxRuntimeShader& s, const std::string& p) { s.setFloatArray(p, a[2]); });
         }},
    });

}  // namespace
