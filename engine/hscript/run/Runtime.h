#pragma once
// The interpreter's run-time: compiled nodes, frames, closures and the shared
// context of one interpreter.
//
// Programs are compiled into a tree of nodes with every local resolved to a
// frame slot. Frames live on one value stack per interpreter (it never moves,
// so slot pointers stay valid). A local that a nested function uses is kept in
// a Cell, so closures capture it by reference; the others sit in their slot.
// Free names go to the interpreter's `variables` map.
//
// Control flow (break, continue, return) is a flag in the frame, checked by
// blocks and loops; errors and `throw` are C++ exceptions (hscript::Error).
#include "core/ClassInfo.h"
#include "core/Function.h"
#include "core/Map.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hscript {
class Expr;
}

namespace hscript::run {

class Context;
class Closure;

enum class Ctrl : uint8_t { None, Break, Continue, Return };

struct Frame {
    Dynamic* slots;
    Closure* callee;  // null for a program's top level
    Context* ctx;
    Ctrl ctrl = Ctrl::None;
    Dynamic ret;
};

class Node {
public:
    explicit Node(int line) : line(line) {}
    virtual ~Node() = default;
    virtual Dynamic eval(Frame& f) = 0;
    // As a statement: the value is not needed.
    virtual void exec(Frame& f) { eval(f); }
    // As a condition.
    virtual bool test(Frame& f);
    int line;
};
using NodePtr = std::unique_ptr<Node>;

// A captured local.
class Cell final : public Object {
public:
    Cell(Context& ctx, Dynamic v);
    ~Cell() override;
    Dynamic value;

private:
    friend class Context;
    Context* ctx_;
    Cell* prev_ = nullptr;
    Cell* next_ = nullptr;
};

struct Capture {
    enum class From : uint8_t { Slot, Upvalue, Self } from;
    int index;  // slot of the enclosing frame (holding a Cell) or its closure's upvalue
};

struct Param {
    std::string name;
    int slot = 0;
    bool boxed = false;
    bool optional = false;
    NodePtr value;  // default
};

// A compiled function (or program top level).
struct Proto {
    std::string name;
    int line = 0;
    std::vector<Param> params;
    int required = 0;  // arguments that must be passed
    int slots = 0;
    NodePtr body;
    std::vector<Capture> captures;
};

// Everything one compile made; closures keep it alive. protos[0] is the
// program's top level.
struct Unit : std::enable_shared_from_this<Unit> {
    std::vector<std::unique_ptr<Proto>> protos;
};


class Closure final : public Function {
public:
    Closure(std::shared_ptr<Context> ctx, std::shared_ptr<const Unit> unit, const Proto* proto);
    Dynamic invoke(const Args& args) override;
    std::string toString() override { return "<function>"; }

    std::shared_ptr<Context> ctx;
    std::shared_ptr<const Unit> unit;
    const Proto* proto;
    std::vector<Ref<Cell>> upvalues;
    // Label of the code that made this closure (see Interp::origin).
    std::string origin;
};

class Context : public std::enable_shared_from_this<Context> {
public:
    static constexpr int kMaxDepth = 400;
    static constexpr size_t kStackSlots = 1 << 15;

    Context();
    ~Context();
    Context(const Context&) = delete;

    Map<std::string, Dynamic> globals;
    std::string origin;
    std::function<void(const std::string& origin, const std::string& message)> onCallbackError;
    int depth = 0;

    // Runs a function with its arguments bound in a new frame.
    Dynamic run(const Proto& proto, Closure* callee, const Args& args);
    // Reports an error of a closure the engine called.
    void reportCallbackError(const std::string& origin, const std::string& message);
    // Drops every global and every captured value (breaks reference cycles).
    void teardown();

    // Value stack for frames and call arguments.
    Dynamic* stack() { return stack_.get(); }
    size_t sp = 0;
    // Makes room for n more values above sp; raises a stack overflow.
    void reserve(size_t n, int line);

private:
    friend class Cell;
    std::unique_ptr<Dynamic[]> stack_;
    Cell* cells_ = nullptr;
};

// Compiles a parsed program (Compiler.cpp). Raises hscript::Error for code
// that cannot run (break outside a loop, assignment to a non-variable).
std::shared_ptr<Unit> compile(const hscript::Expr& program);

// Shared operations of the nodes (Runtime.cpp, Builtins.cpp).
std::string kindName(const Dynamic& v);
[[noreturn]] void fail(int line, const std::string& message);
// Condition rule: true is true; false and null are false; other values raise.
bool truth(const Dynamic& v, int line);
Dynamic arith(char op, const Dynamic& a, const Dynamic& b, int line);    // + - * / %
Dynamic bitwise(char op, const Dynamic& a, const Dynamic& b, int line);  // & | ^ < (shl) > (shr) u (ushr)
// -1, 0, 1; raises when the values cannot be ordered.
int compare(const Dynamic& a, const Dynamic& b, int line);
Dynamic getField(const Dynamic& obj, const std::string& name, int line);
void setField(const Dynamic& obj, const std::string& name, const Dynamic& value, int line);
Dynamic getIndex(const Dynamic& obj, const Dynamic& key, int line);
void setIndex(const Dynamic& obj, const Dynamic& key, const Dynamic& value, int line);
Dynamic callValue(const Dynamic& fn, const Args& args, int line, const std::string& what);
// obj.name(args): a registered method directly, the built-ins of String,
// Array and Map, a static of a class, else the member's value as a function.
struct MethodCache {
    const ClassInfo* cls = nullptr;
    const Member* member = nullptr;
};
Dynamic callMethod(const Dynamic& obj, const std::string& name, const Args& args, int line,
                   MethodCache* cache = nullptr);
// The built-in members of String, Array and Map values. Returns false when
// the value has no built-in of that name.
bool callBuiltin(const Dynamic& obj, const std::string& name, const Args& args, int line, Dynamic& out);
bool hasBuiltin(const Dynamic& obj, const std::string& name);
// Default names looked up after `variables` ("trace").
bool defaultName(const std::string& name, Dynamic& out);
void traceValues(const Args& args, int line);

}  // namespace hscript::run
