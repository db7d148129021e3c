#pragma once
// The expression parser ("hscript.Parser"): text to a program (a Block).
//
// The language is a subset of Haxe: comments, Int (decimal, 0x hex) and Float
// literals, strings in double or single quotes with the usual escapes (no
// interpolation), metadata (@:name, @name(args); ignored), `var`/`final`
// declarations, blocks, if/else, while, do-while, for-in, break, continue,
// return, named and anonymous functions, switch/case/default, try/catch, throw,
// new, cast, array, map ([k => v]) and object ({name: v}) literals, the unary,
// binary and assignment operators with Haxe precedence (`%` binds tightest,
// `&`, `|` and `^` share a level above comparisons), `...` and `?:`.
// Type annotations (on variables, parameters, results and in `cast`) are read
// and dropped; they are refused unless `allowTypes` is true.
//
// Statements are separated by ";", which may be left out after a "}" and
// before the end of a block. `{}` is an empty object, except as the body of a
// function, loop, if, try or catch, where it is an empty block.
//
// `line` is the number of the first line; after parsing it holds the last
// line read. Syntax errors raise hscript::Error "hscript:<line>: <message>".
// Nesting deeper than 400 levels is refused as a syntax error.
#include "hscript/Expr.h"

#include <string>
#include <string_view>

namespace hscript {

class Parser : public Object {
    REFLECT_CLASS_DECL(Parser)
public:
    Parser() = default;

    int line = 1;
    bool allowTypes = false;

    Ref<Expr> parseString(std::string_view text);
};

}  // namespace hscript
