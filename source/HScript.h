#pragma once
// One expression interpreter with the game's preset names (class path
// "HScript"). The play state's scripts share one, JivvinLua.hscript.
//
// Presets, stored by the constructor in this order: FlxG, FlxSprite,
// FlxCamera, FlxTimer, FlxTween, FlxEase, PlayState, game (PlayState.instance
// when the interpreter is made), Paths, Conductor, ClientPrefs, Character,
// Alphabet, CustomSubstate, FlxRuntimeShader, ShaderFilter, StringTools, and
// the functions setVar(name, value), getVar(name) and removeVar(name) over the
// running play state's `variables` (read at every call; without a play state
// setVar does nothing, getVar gives null and removeVar false).
//
// execute(code): the shared parser's line counter is set to 1 and type
// annotations are allowed, then the text is parsed and run; syntax and
// run-time errors are raised to the caller (hscript::Error).
#include "hscript/Interp.h"
#include "hscript/Parser.h"

#include <string>

class HScript : public Object {
    REFLECT_CLASS_DECL(HScript)
public:
    HScript();

    static Ref<hscript::Parser> parser;
    Ref<hscript::Interp> interp;

    Map<std::string, Dynamic> get_variables() const;
    Dynamic execute(const std::string& codeToRun);
};
