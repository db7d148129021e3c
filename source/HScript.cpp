/*
 * Builds an interpreter whose variable table is filled once, at construction, and then runs script
 * texts against it. Parsing goes through one static parser shared by all instances, while each
 * instance has its own interpreter and so its own variables. The setVar, getVar and removeVar
 * functions work on another map, the one held by the play session's scripts, which they look up
 * again at each call.
 */
#include "HScript.h"

#include "Alphabet.h"
#include "Character.h"
#include "ClientPrefs.h"
#include "Conductor.h"
#include "CustomSubstate.h"
#include "Paths.h"
#include "PlayState.h"
#include "StringTools.h"
#include "play/ScriptHub.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/addons/display/FlxRuntimeShader.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/util/FlxTimer.h"
#include "openfl/filters/ShaderFilter.h"

#include "core/Reflect.h"

Ref<hscript::Parser> HScript::parser = make<hscript::Parser>();

REFLECT_CLASS(HScript, Object, "HScript") {
    c.staticField("parser", &HScript::parser);
    c.field("interp", &HScript::interp);
    c.getter("variables", &HScript::get_variables);
    c.method("execute", &HScript::execute);
    c.method("get_variables", &HScript::get_variables);
}

namespace {
// Null when no script hub exists, so each of the three functions below tests the result before
// using it.
StringMap playStateVariables() {
    ScriptHub* scripts = PlaySession::scripts();
    return scripts ? scripts->variables : nullptr;
}
}  // namespace

HScript::HScript() : interp(make<hscript::Interp>()) {
    const auto& v = interp->variables();
    v->set("FlxG", Dynamic(&FlxG::staticClass()));
    v->set("FlxSprite", Dynamic(&FlxSprite::staticClass()));
    v->set("FlxCamera", Dynamic(&FlxCamera::staticClass()));
    v->set("FlxTimer", Dynamic(&FlxTimer::staticClass()));
    v->set("FlxTween", Dynamic(&FlxTween::staticClass()));
    v->set("FlxEase", Dynamic(&FlxEase::staticClass()));
    v->set("PlayState", Dynamic(&PlayState::staticClass()));
    // Stores the instance itself, not a lookup: a play state made later does not replace this
    // entry.
    v->set("game", Dynamic(PlayState::instance));
    v->set("Paths", Dynamic(&Paths::staticClass()));
    v->set("Conductor", Dynamic(&Conductor::staticClass()));
    v->set("ClientPrefs", Dynamic(&ClientPrefs::staticClass()));
    v->set("Character", Dynamic(&Character::staticClass()));
    v->set("Alphabet", Dynamic(&Alphabet::staticClass()));
    v->set("CustomSubstate", Dynamic(&CustomSubstate::staticClass()));
    v->set("FlxRuntimeShader", Dynamic(&FlxRuntimeShader::staticClass()));
    v->set("ShaderFilter", Dynamic(&openfl::ShaderFilter::staticClass()));
    v->set("StringTools", Dynamic(&StringTools::staticClass()));
    v->set("setVar", makeFunction(
                         [](const Args& a) {
                             if (StringMap vars = playStateVariables()) vars->set(a[0].asString(), a[1]);
                             return Dynamic();
                         },
                         "setVar"));
    v->set("getVar", makeFunction(
                         [](const Args& a) {
                             StringMap vars = playStateVariables();
                             return vars ? vars->get(a[0].asString()) : Dynamic();
                         },
                         "getVar"));
    v->set("removeVar", makeFunction(
                            [](const Args& a) {
                                StringMap vars = playStateVariables();
                                // The && tests the map first, so the answer without a play state
                                // is false and not a call on null.
                                return Dynamic(vars && vars->remove(a[0].asString()));
                            },
                            "removeVar"));
}

// `interp` can be written by name, so it may be null here; the result is then null too.
Map<std::string, Dynamic> HScript::get_variables() const { return interp ? interp->variables() : nullptr; }

Dynamic HScript::execute(const std::string& codeToRun) {
    // The parser outlives each run, so without this reset the line count would carry over from the
    // text parsed before.
    parser->line = 1;
    parser->allowTypes = true;
    Ref<hscript::Expr> program = parser->parseString(codeToRun);
    // This local reference keeps the interpreter alive through the run, even if the code being run
    // replaces `interp`. The text is already parsed here, so a syntax error runs nothing.
    Ref<hscript::Interp> running = interp;
    return running ? running->execute(program) : Dynamic();
}
