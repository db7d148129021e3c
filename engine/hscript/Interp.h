#pragma once
// The expression interpreter ("hscript.Interp"): runs parsed programs over
// the engine's values and reflection tables.
//
//  - `variables` is the table of global names, consulted for every name that
//    is not a local; a name assigned without `var` goes into it, so it is seen
//    by every later `execute` and every closure. `var` locals live for one
//    `execute` (closures keep the ones they use). Named functions at a
//    program's top level are stored in `variables`.
//  - `execute` gives the value of the program's last expression (`return` at
//    top level returns its value). Syntax and run-time errors raise
//    hscript::Error "hscript:<line>: <message>"; errors of engine calls made by
//    the code are raised the same way, at the line of the call.
//  - Values cross unchanged: objects, classes and engine functions are the
//    engine's own. Script functions are engine callables (Function) that
//    tweens, timers and signals can keep and call later. Such a call that the
//    engine makes while no script code of this interpreter runs is guarded:
//    an error is passed to `setCallbackErrorHandler`'s handler (by default a
//    trace line "<origin> - <error>") and the call gives null.
//  - Semantics: `/` always gives a Float; Int arithmetic wraps at 32 bits;
//    Int % 0 is NaN; `+` with a String operand concatenates text forms; `==`
//    compares numbers by value, Strings by content, objects by identity;
//    conditions (if, while, ?:, !, &&, ||) take true, false or null (false),
//    any other value is an error; reading a field of null, calling a
//    non-function and ordering values that are not both numbers or both
//    Strings are errors. `new a.b.C()` resolves `a` as a variable, else the
//    whole path in the class registry.
//  - Built-in members of String, Array and Map values: see run/Builtins.cpp.
//    The name `trace` writes a trace line "hscript:<line>: <values>" unless a
//    variable of that name exists.
//  - Recursion deeper than 400 calls raises "Stack overflow", and so does any
//    evaluation that would come near the end of the thread's C stack (see
//    Stack.h), whatever the nesting inside each call.
//  - When the interpreter goes, `variables` is emptied and every captured
//    local set to null, so closures and values that refer to each other are
//    freed; a closure still held elsewhere then sees null values.
#include "core/Map.h"
#include "hscript/Expr.h"

#include <functional>
#include <memory>
#include <string>

namespace hscript {

namespace run {
class Context;
}

class Interp : public Object {
    REFLECT_CLASS_DECL(Interp)
public:
    Interp();
    ~Interp() override;

    const Map<std::string, Dynamic>& variables() const;
    Dynamic execute(const Ref<Expr>& program);

    // A label for the code run next ("script.lua:onCreate"); closures made by
    // that code keep it for their error lines.
    void setOrigin(std::string origin);
    const std::string& origin() const;
    using CallbackErrorHandler = std::function<void(const std::string& origin, const std::string& message)>;
    void setCallbackErrorHandler(CallbackErrorHandler handler);

private:
    std::shared_ptr<run::Context> ctx_;
};

}  // namespace hscript
