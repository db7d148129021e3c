/*
 * Runs compiled script functions and supplies the operations their nodes share: arithmetic,
 * comparison, field and index access, and calls. Calls reach Context::run through callValue,
 * callMethod or Closure::invoke; it claims slots on the context's value stack, binds the
 * arguments, evaluates the body and releases the slots through a guard, even when an exception
 * passes. Failures travel as Error with a script line, and guarded gives other standard exceptions
 * that form. Captured locals sit in cells linked into their context, so teardown can empty them
 * and break reference cycles.
 */
#include "hscript/run/Runtime.h"

#include "core/Anon.h"
#include "core/Array.h"
#include "core/Trace.h"
#include "hscript/Error.h"
#include "hscript/Stack.h"

#include <cmath>

namespace hscript::run {

bool Node::test(Frame& f) { return truth(eval(f), line); }

// Cells -------------------------------------------------------------------

Cell::Cell(Context& ctx, Dynamic v) : value(std::move(v)), ctx_(&ctx) {
    // The new cell becomes the head of a list of plain pointers, which doesn't keep it alive. The
    // head's prev_ is null, and the destructor relies on that to know when cells_ itself must move
    // on.
    next_ = ctx.cells_;
    if (next_) next_->prev_ = this;
    ctx.cells_ = this;
}

Cell::~Cell() {
    if (!ctx_) return;
    if (prev_) prev_->next_ = next_;
    else ctx_->cells_ = next_;
    if (next_) next_->prev_ = prev_;
}

// Closures ----------------------------------------------------------------

Closure::Closure(std::shared_ptr<Context> c, std::shared_ptr<const Unit> u, const Proto* p)
    : ctx(std::move(c)), unit(std::move(u)), proto(p), origin(ctx->origin) {
    name_ = p->name;
}

Dynamic Closure::invoke(const Args& args) {
    // Called from running script code: errors go back to that code.
    if (ctx->depth > 0) return ctx->run(*proto, this, args);
    // Called by the engine later (a tween's completion, a timer): errors stop here.
    Ref<Closure> keep(this);
    // The body may drop the last outside reference to this closure, and the handler still reads
    // ctx and origin; keep holds the closure until both are done.
    try {
        return ctx->run(*proto, this, args);
    } catch (const std::exception& e) {
        ctx->reportCallbackError(origin, e.what());
    }
    return Dynamic();
}

// Context -----------------------------------------------------------------

Context::Context() : globals(newMap<std::string, Dynamic>()) {}

// A cell can outlive its context, so those left after teardown are detached; otherwise their
// destructors would unlink through freed memory.
Context::~Context() {
    teardown();
    for (Cell* c = cells_; c;) {
        Cell* next = c->next_;
        c->ctx_ = nullptr;
        c->prev_ = c->next_ = nullptr;
        c = next;
    }
    cells_ = nullptr;
}

// Breaks cycles such as a local function that calls itself: the closure holds the cell and the
// cell holds the closure. Emptied cells hold null.
void Context::teardown() {
    // Values are moved out first and released after, since releasing them can
    // free cells (which unlink themselves) or run destructors that touch the map.
    std::vector<Dynamic> graveyard;
    std::vector<Ref<Cell>> cells;
    // A cell whose count already reached 0 is waiting for deletion: leave it.
    for (Cell* c = cells_; c; c = c->next_)
        if (c->refCount() > 0) cells.emplace_back(c);
    for (auto& c : cells) {
        graveyard.emplace_back();
        graveyard.back().swap(c->value);
    }
    // The copy in the graveyard keeps each value alive while the map is being cleared, so no
    // destructor runs in the middle of that change.
    for (const auto& [k, v] : *globals) graveyard.push_back(v);
    globals->clear();
    graveyard.clear();
    cells.clear();
}

// Leaves sp for the caller to advance. With 32768 slots and sp at 32760, n = 8 fits and n = 9
// raises.
void Context::reserve(size_t n, int line) {
    if (!stack_) stack_ = std::make_unique<Dynamic[]>(kStackSlots);
    if (sp + n > kStackSlots) fail(line, "Stack overflow");
}

// If the handler throws, its own error is traced and control goes on to the last line, so the
// original message is still shown.
void Context::reportCallbackError(const std::string& from, const std::string& message) {
    try {
        if (onCallbackError) {
            onCallbackError(from, message);
            return;
        }
    } catch (const std::exception& e) {
        TRACE("error while reporting a script error: ", e.what());
    }
    TRACE(from.empty() ? message : from + " - " + message);
}

// The checks come before the guard because its destructor undoes changes to depth and sp that a
// failed check has not yet made. The result is the value given to return, or else the body's own
// value.
Dynamic Context::run(const Proto& proto, Closure* callee, const Args& args) {
    if (depth >= kMaxDepth) fail(proto.line, "Stack overflow");
    if (stackFloor == 0) [[unlikely]]
        measureStack();
    checkStack(proto.line);
    reserve(static_cast<size_t>(proto.slots), proto.line);
    if (static_cast<int>(args.size()) < proto.required)
        fail(proto.line, "Invalid number of parameters" + (proto.name.empty() ? "" : " for " + proto.name) + ". Got " +
                             std::to_string(args.size()) + ", required " + std::to_string(proto.required));
    struct Guard {
        Context& c;
        size_t base;
        size_t n;
        // Slots are cleared before sp drops, so code run by a released value's destructor can't
        // claim slots that are still being cleared. Resetting sp to base also discards anything an
        // exception left above the frame.
        ~Guard() {
            Dynamic* s = c.stack_.get() + base;
            for (size_t i = 0; i < n; ++i) s[i] = Dynamic();
            c.sp = base;
            --c.depth;
        }
    } guard{*this, sp, static_cast<size_t>(proto.slots)};
    Frame f{stack_.get() + sp, callee, this};
    sp += static_cast<size_t>(proto.slots);
    ++depth;
    // Binding goes left to right, so a default is evaluated with the earlier parameters already in
    // place. A missing and a null argument both take the default: with x = 5, f() and f(null) bind
    // 5. Surplus arguments are ignored.
    for (size_t i = 0; i < proto.params.size(); ++i) {
        const Param& p = proto.params[i];
        Dynamic v = i < args.size() ? args[i] : Dynamic();
        if (v.isNull() && p.value) v = p.value->eval(f);
        // Each call makes a new cell, so closures created by two calls don't share the variable.
        if (p.boxed) f.slots[p.slot] = Dynamic(make<Cell>(*this, std::move(v)));
        else f.slots[p.slot] = std::move(v);
    }
    Dynamic r = proto.body->eval(f);
    if (f.ctrl == Ctrl::Return) return std::move(f.ret);
    return r;
}

// Shared operations ---------------------------------------------------------

void fail(int line, const std::string& message) { throw Error(line, message); }

std::string kindName(const Dynamic& v) {
    switch (v.kind()) {
    case Dynamic::Kind::Null: return "null";
    case Dynamic::Kind::Bool: return "Bool";
    case Dynamic::Kind::Int: return "Int";
    case Dynamic::Kind::Float: return "Float";
    case Dynamic::Kind::String: return "String";
    case Dynamic::Kind::Class: return "Class<" + v.asClass()->path() + ">";
    case Dynamic::Kind::Object: {
        Object* o = v.asObject();
        if (dynamic_cast<Function*>(o)) return "Function";
        return o->getClass()->path();
    }
    }
    return "?";
}

bool truth(const Dynamic& v, int line) {
    if (v.isBool()) return v.asBool();
    if (v.isNull()) return false;
    fail(line, "Condition must be Bool, not " + kindName(v));
}

namespace {
// Unsigned arithmetic wraps where signed overflow would be undefined: 2147483647 + 1 gives
// -2147483648.
int32_t wrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t wrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
int32_t wrapMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

[[noreturn]] void badOperands(const char* op, const Dynamic& a, const Dynamic& b, int line) {
    fail(line, std::string("Cannot apply ") + op + " to " + kindName(a) + " and " + kindName(b));
}
}  // namespace

// Two Ints give an Int for +, - and *, but / gives a Float: 7 / 2 is 3.5. An Int with a Float is
// computed as double. Whatever matches no case ends in badOperands.
Dynamic arith(char op, const Dynamic& a, const Dynamic& b, int line) {
    if (a.isInt() && b.isInt()) {
        int32_t x = a.asInt(), y = b.asInt();
        switch (op) {
        case '+': return Dynamic(wrapAdd(x, y));
        case '-': return Dynamic(wrapSub(x, y));
        case '*': return Dynamic(wrapMul(x, y));
        case '/': return Dynamic(static_cast<double>(x) / static_cast<double>(y));
        case '%':
            // Integer % by 0 is undefined in C++, and so is the lowest Int % -1, whose quotient
            // doesn't fit in 32 bits. Both divisors are answered before the operator is used; a
            // remainder by -1 is 0 anyway.
            if (y == 0) return Dynamic(std::nan(""));
            if (y == -1) return Dynamic(0);
            return Dynamic(x % y);
        }
    }
    if (a.isNumber() && b.isNumber()) {
        double x = a.asFloat(), y = b.asFloat();
        switch (op) {
        case '+': return Dynamic(x + y);
        case '-': return Dynamic(x - y);
        case '*': return Dynamic(x * y);
        case '/': return Dynamic(x / y);
        case '%': return Dynamic(std::fmod(x, y));
        }
    }
    if (op == '+' && (a.isString() || b.isString())) return Dynamic(a.toString() + b.toString());
    const char name[2] = {op, 0};
    badOperands(name, a, b, line);
}

Dynamic bitwise(char op, const Dynamic& a, const Dynamic& b, int line) {
    if (!a.isNumber() || !b.isNumber()) {
        const char* name = op == '<'   ? "<<"
                           : op == '>' ? ">>"
                           : op == 'u' ? ">>>"
                           : op == '&' ? "&"
                           : op == '|' ? "|"
                                       : "^";
        badOperands(name, a, b, line);
    }
    int32_t x = a.asInt(), y = b.asInt();
    switch (op) {
    case '&': return Dynamic(x & y);
    case '|': return Dynamic(x | y);
    case '^': return Dynamic(x ^ y);
    // Shift counts use their low five bits, so 1 << 33 acts as 1 << 1 and gives 2. '>' keeps the
    // sign (-8 >> 1 is -4), while 'u' fills with zeros (-8 >>> 28 is 15).
    case '<': return Dynamic(static_cast<int32_t>(static_cast<uint32_t>(x) << (y & 31)));
    case '>': return Dynamic(x >> (y & 31));
    case 'u': return Dynamic(static_cast<int32_t>(static_cast<uint32_t>(x) >> (y & 31)));
    }
    return Dynamic();
}

// A NaN gives 2, so a caller must test "greater" as == 1; a test for > 0 would accept unordered
// values.
int compare(const Dynamic& a, const Dynamic& b, int line) {
    if (a.isInt() && b.isInt()) return a.asInt() < b.asInt() ? -1 : a.asInt() > b.asInt() ? 1 : 0;
    if (a.isNumber() && b.isNumber()) {
        double x = a.asFloat(), y = b.asFloat();
        if (std::isnan(x) || std::isnan(y)) return 2;  // unordered: every comparison is false
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (a.isString() && b.isString()) {
        int c = a.str().compare(b.str());
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    fail(line, "Cannot compare " + kindName(a) + " and " + kindName(b));
}

namespace {
// An Error passes unchanged and keeps the line where it arose; the clause for it stays first so
// that it isn't wrapped again with this line.
template <class F>
auto guarded(int line, F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const Error&) {
        throw;
    } catch (const std::exception& e) {
        fail(line, e.what());
    }
}

// A built-in member read without calling it.
Dynamic boundBuiltin(const Dynamic& obj, const std::string& name, int line) {
    // Object and name are captured by value because the function may be called long after the
    // read. Errors then carry the line of the read.
    return makeFunction(
        [obj, name, line](const Args& args) {
            Dynamic out;
            callBuiltin(obj, name, args, line, out);
            return out;
        },
        name);
}
}  // namespace

Dynamic getField(const Dynamic& obj, const std::string& name, int line) {
    if (obj.isNull()) fail(line, "Cannot read field " + name + " of null");
    return guarded(line, [&] {
        Dynamic v = obj.get(name);
        // Null from get may mean an absent member or one holding null, so built-ins are tried just
        // then. A non-null member therefore wins over a built-in of the same name.
        if (v.isNull() && !obj.isClass() && hasBuiltin(obj, name)) return boundBuiltin(obj, name, line);
        return v;
    });
}

void setField(const Dynamic& obj, const std::string& name, const Dynamic& value, int line) {
    if (obj.isNull()) fail(line, "Cannot write field " + name + " of null");
    guarded(line, [&] { obj.set(name, value, Access::Property); });
}

Dynamic getIndex(const Dynamic& obj, const Dynamic& key, int line) {
    if (auto* a = obj.asArray()) {
        if (!key.isNumber()) fail(line, "Array index must be a number, not " + kindName(key));
        return a->getDyn(key.asInt());
    }
    if (auto* m = obj.as<MapBase>()) return guarded(line, [&] { return m->getDyn(key); });
    if (obj.isNull()) fail(line, "Cannot index null");
    fail(line, "Cannot index " + kindName(obj));
}

void setIndex(const Dynamic& obj, const Dynamic& key, const Dynamic& value, int line) {
    if (auto* a = obj.asArray()) {
        if (!key.isNumber()) fail(line, "Array index must be a number, not " + kindName(key));
        int i = key.asInt();
        if (i < 0) fail(line, "Negative array index " + std::to_string(i));
        // Writes past the end are accepted up to a limit: for length 3, index 1000003 passes and
        // 1000004 raises, so a stray index can't ask for a huge array.
        if (i > a->length() + 1000000) fail(line, "Array index " + std::to_string(i) + " is too far past the end");
        guarded(line, [&] { a->setDyn(i, value); });
        return;
    }
    if (auto* m = obj.as<MapBase>()) {
        guarded(line, [&] { m->setDyn(key, value); });
        return;
    }
    if (obj.isNull()) fail(line, "Cannot index null");
    fail(line, "Cannot index " + kindName(obj));
}

Dynamic callValue(const Dynamic& fn, const Args& args, int line, const std::string& what) {
    if (auto* f = fn.as<Function>()) {
        auto* c = dynamic_cast<Closure*>(f);
        if (c && c->ctx->depth > 0) {
            // run checks the count too, but would report the function's own line; checking here
            // reports the line and name of the call.
            if (static_cast<int>(args.size()) < c->proto->required)
                fail(line, "Invalid number of parameters" + (what.empty() ? "" : " for " + what) + ". Got " +
                               std::to_string(args.size()) + ", required " + std::to_string(c->proto->required));
            // The body may overwrite the variable it was called through, so the closure is held
            // until run returns.
            Ref<Closure> keep(c);
            return c->ctx->run(*c->proto, c, args);
        }
        return guarded(line, [&] { return fn.call(args); });
    }
    std::string shown = what.empty() ? kindName(fn) : what;
    if (fn.isNull()) fail(line, "Cannot call " + shown + ": it is null");
    fail(line, "Cannot call " + shown + ": it is not a function");
}

Dynamic callMethod(const Dynamic& obj, const std::string& name, const Args& args, int line, MethodCache* cache) {
    switch (obj.kind()) {
    case Dynamic::Kind::Object: {
        Object* o = obj.asObject();
        const ClassInfo* cls = o->getClass();
        const Member* m;
        // The cache is keyed by class alone, so one cache must serve a single method name. A null
        // member is stored too, which spares a repeated failed lookup.
        if (cache && cache->cls == cls) {
            m = cache->member;
        } else {
            m = cls->findMember(name);
            if (cache) *cache = {cls, m};
        }
        if (m && m->kind == Member::Kind::Method) return guarded(line, [&] { return m->call(*o, args); });
        // Built-ins are tried when the class declares no such member. A declared non-method skips
        // them, and its value is called as a function.
        if (!m) {
            Dynamic out;
            if (guarded(line, [&] { return callBuiltin(obj, name, args, line, out); })) return out;
        }
        Dynamic fn = guarded(line, [&] { return o->getField(name); });
        return callValue(fn, args, line, name);
    }
    case Dynamic::Kind::String: {
        Dynamic out;
        if (guarded(line, [&] { return callBuiltin(obj, name, args, line, out); })) return out;
        fail(line, "String has no method " + name);
    }
    case Dynamic::Kind::Class: {
        const ClassInfo* c = obj.asClass();
        const StaticMember* s = c->findStatic(name);
        if (!s) fail(line, c->path() + " has no static " + name);
        if (s->kind == Member::Kind::Method) return guarded(line, [&] { return s->call(args); });
        Dynamic fn = guarded(line, [&] { return c->getStatic(name); });
        return callValue(fn, args, line, name);
    }
    case Dynamic::Kind::Null: fail(line, "Cannot call " + name + " of null");
    default: fail(line, "Cannot call " + name + " on " + kindName(obj));
    }
}

// out is written only when the result is true. The function is made once and shared; it has no
// call line to pass on, so it traces with 0.
bool defaultName(const std::string& name, Dynamic& out) {
    if (name == "trace") {
        static const Dynamic trace = makeFunction(
            [](const Args& args) {
                traceValues(args, 0);
                return Dynamic();
            },
            "trace");
        out = trace;
        return true;
    }
    return false;
}

// Values 1 and 2 give "1, 2"; no arguments give an empty text.
void traceValues(const Args& args, int line) {
    std::string text;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) text += ", ";
        text += args[i].toString();
    }
    traceAt("hscript", line, text);
}

}  // namespace hscript::run
