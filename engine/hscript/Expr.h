#pragma once
// A parsed expression ("hscript.Expr"): what Parser.parseString gives and
// Interp.execute runs. A program is a Block of statements. Nodes carry the
// line they start on.
#include "core/Dynamic.h"
#include "core/Object.h"

#include <string>
#include <vector>

namespace hscript {

enum class ExprKind : uint8_t {
    Const,  // value
    Ident,  // name
    Var,    // name, e[0] = initial value or null
    Group,  // several declarations of one `var` statement, no scope of their own
    Block,  // e = statements
    Field,  // e[0].name
    Binop,  // name = operator, e[0], e[1]
    Unop,   // name = operator, flag = prefix, e[0]
    Call,   // e[0](e[1..])
    If,     // e[0] condition, e[1] then, e[2] else or null; flag = ternary
    While,  // e[0] condition, e[1] body; flag = do-while
    For,    // name = loop variable, e[0] iterable, e[1] body
    Break,
    Continue,
    Function,    // name (may be empty), params, e[0] body
    Return,      // e[0] or null
    Index,       // e[0][e[1]]
    ArrayDecl,   // e = elements
    MapDecl,     // e = key, value, key, value, ...
    ObjectDecl,  // names = field names, e = values
    New,         // name = dotted class path, e = arguments
    Throw,       // e[0]
    Try,         // e[0] body, catches
    Switch,      // e[0] subject, cases, e[1] default or null
};

class Expr : public Object {
    REFLECT_CLASS_DECL(Expr)
public:
    struct Param {
        std::string name;
        bool optional = false;
        Ref<Expr> value;  // default, or null
    };
    struct Catch {
        std::string name;
        std::string type;  // "" when none was written
        Ref<Expr> body;
    };
    struct Case {
        std::vector<Ref<Expr>> values;
        Ref<Expr> body;
    };

    Expr(ExprKind kind, int line) : kind(kind), line(line) {}

    ExprKind kind;
    int line;
    bool flag = false;
    bool parenthesized = false;
    Dynamic value;
    std::string name;
    std::vector<Ref<Expr>> e;
    std::vector<std::string> names;
    std::vector<Param> params;
    std::vector<Catch> catches;
    std::vector<Case> cases;
    // Nesting depth below this node (bounded by the parser).
    int depth = 1;

    Expr* child(size_t i) const { return i < e.size() ? e[i].get() : nullptr; }
};

}  // namespace hscript
