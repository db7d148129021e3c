// Compiles parsed programs into node trees (see Runtime.h).
//
// Compilation runs twice over the same tree: the first pass only finds which
// locals nested functions use; the second builds the nodes, keeping those
// locals in cells. Both passes number declarations in the same order.
#include "IntIterator.h"
#include "core/Anon.h"
#include "core/Array.h"
#include "core/Map.h"
#include "haxe/iterators/ArrayIterator.h"
#include "hscript/Error.h"
#include "hscript/Expr.h"
#include "hscript/Stack.h"
#include "hscript/run/Runtime.h"

#include <algorithm>

namespace hscript::run {

namespace {

// Nodes ---------------------------------------------------------------------

// A captured local's cell. Every declaration has a slot of its own, so a boxed
// slot holds either its cell or null (declared in a branch that did not run).
Cell* cellAt(Frame& f, int slot) {
    Dynamic& d = f.slots[slot];
    // A null slot means that the declaration did not run in this frame. Giving it a cell holding
    // null lets reads yield null and lets a closure and the frame share later writes.
    if (d.isNull()) d = Dynamic(make<Cell>(*f.ctx, Dynamic()));
    // The unchecked cast relies on the compiler using this only for slots it marked as boxed.
    return static_cast<Cell*>(d.asObject());
}

// Keeps the low 32 bits, so Int arithmetic wraps: 2147483647 + 1 gives -2147483648. Callers
// compute in 64 bits first, where a sum or product of two Ints cannot overflow.
int32_t wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// Call arguments, evaluated onto the value stack above the current frame.
class StackArgs {
public:
    explicit StackArgs(Frame& f) : c_(*f.ctx), base_(c_.sp) {}
    // Also runs when an argument or the call throws. It nulls the used slots, so the values are
    // released now and not when the slots are next overwritten, then gives the space back. With no
    // arguments `sp` was never moved.
    ~StackArgs() {
        if (n_ == 0) return;
        Dynamic* s = c_.stack() + base_;
        for (size_t i = 0; i < n_; ++i) s[i] = Dynamic();
        c_.sp = base_;
    }
    // `sp` rises after each argument, so a nested call puts its own arguments above those already
    // stored. In f(1, g(2)), 1 is at base_ and g uses base_ + 1 for its 2; g clears that slot
    // before its result is stored there.
    void fill(Frame& f, const std::vector<NodePtr>& nodes, int line) {
        c_.reserve(nodes.size(), line);
        for (const auto& node : nodes) {
            Dynamic v = node->eval(f);
            // The stack pointer is fetched after the evaluation, and positions are kept as
            // indexes, so nothing here depends on the storage staying in place while nested code
            // runs.
            c_.stack()[base_ + n_].swap(v);
            ++n_;
            c_.sp = base_ + n_;
        }
    }
    Args args() const { return n_ ? Args(c_.stack() + base_, n_) : Args(); }

private:
    Context& c_;
    size_t base_;
    // Counts the arguments stored so far, so if the third one throws, the destructor clears
    // exactly two slots.
    size_t n_ = 0;
};

// Also recognised by `operand`, which takes the value out of the node so that arithmetic can read
// it in place. As a statement it has no effect, hence the empty exec.
struct Const final : Node {
    Const(int line, Dynamic v) : Node(line), v(std::move(v)) {}
    Dynamic eval(Frame&) override { return v; }
    void exec(Frame&) override {}
    Dynamic v;
};

// Places a value can be read from and stored into.
struct LocalPlace {
    int slot;
    Dynamic get(Frame& f, int) const { return f.slots[slot]; }
    // The swap puts the new value in the slot first; the old one is released when `v` goes out of
    // scope.
    void set(Frame& f, Dynamic v) const { f.slots[slot].swap(v); }
};
// A captured local: reads and writes go through the cell, so the frame and every closure holding
// that cell see the same value.
struct CellPlace {
    int slot;
    Dynamic get(Frame& f, int) const { return cellAt(f, slot)->value; }
    void set(Frame& f, Dynamic v) const { cellAt(f, slot)->value.swap(v); }
};
// A variable of an enclosing function. The index is the position in the running closure's
// upvalues, which ClosureNode fills in the order of Proto::captures.
struct UpvalPlace {
    int index;
    Dynamic get(Frame& f, int) const { return f.callee->upvalues[static_cast<size_t>(index)]->value; }
    void set(Frame& f, Dynamic v) const { f.callee->upvalues[static_cast<size_t>(index)]->value.swap(v); }
};
struct GlobalPlace {
    std::string name;
    Dynamic get(Frame& f, int line) const {
        // Looked up by name at each evaluation, so a variable set after compilation is found. A
        // script variable comes before a default name of the same spelling, and a name found in
        // neither place is an error.
        if (const Dynamic* v = f.ctx->globals->find(name)) return *v;
        Dynamic d;
        if (defaultName(name, d)) return d;
        fail(line, "Unknown variable " + name);
    }
    void set(Frame& f, Dynamic v) const { f.ctx->globals->set(name, std::move(v)); }
};

template <class P>
struct Get final : Node {
    Get(int line, P p) : Node(line), p(std::move(p)) {}
    Dynamic eval(Frame& f) override { return p.get(f, line); }
    // The read is made even when its value is dropped, so that an unknown variable used as a
    // statement still raises its error.
    void exec(Frame& f) override { p.get(f, line); }
    P p;
};

// Local reads hand out a reference: conditions and operands then copy nothing.
struct LocalGet final : Node {
    // Kept apart from Get because `operand` looks for this exact type to fold the slot number into
    // arithmetic and comparison nodes.
    LocalGet(int line, int slot) : Node(line), slot(slot) {}
    Dynamic eval(Frame& f) override { return f.slots[slot]; }
    void exec(Frame&) override {}
    bool test(Frame& f) override { return truth(f.slots[slot], line); }
    int slot;
};

// A named nested function reads its own name as the closure now running, which needs neither a
// slot nor a captured cell.
struct SelfGet final : Node {
    using Node::Node;
    Dynamic eval(Frame& f) override { return Dynamic(static_cast<Object*>(f.callee)); }
};

template <class P>
struct Assign final : Node {
    Assign(int line, P p, NodePtr rhs) : Node(line), p(std::move(p)), rhs(std::move(rhs)) {}
    Dynamic eval(Frame& f) override {
        Dynamic v = rhs->eval(f);
        // The place gets a copy because the assignment itself has a value, as in a = b = 1. The
        // exec form has no user for that value and hands it over instead.
        p.set(f, v);
        return v;
    }
    void exec(Frame& f) override { p.set(f, rhs->eval(f)); }
    P p;
    NodePtr rhs;
};

// The remaining codes are &, |, ^ and the shifts, where '<' is <<, '>' is >> and 'u' is >>>;
// compoundOp and binop produce the same codes.
Dynamic applyOp(char op, const Dynamic& a, const Dynamic& b, int line) {
    switch (op) {
    case '+':
    case '-':
    case '*':
    case '/':
    case '%': return arith(op, a, b, line);
    default: return bitwise(op, a, b, line);
    }
}

// An Int stays an Int and wraps at the limits, a Float stays a Float (1.5 becomes 2.5), and other
// kinds, null included, are errors.
Dynamic stepValue(const Dynamic& v, int delta, int line) {
    if (v.isInt()) return Dynamic(wrap(static_cast<int64_t>(v.asInt()) + delta));
    if (v.isFloat()) return Dynamic(v.asFloat() + delta);
    fail(line, std::string("Cannot ") + (delta > 0 ? "increment " : "decrement ") + kindName(v));
}

template <class P>
struct Compound final : Node {
    Compound(int line, P p, char op, NodePtr rhs) : Node(line), p(std::move(p)), op(op), rhs(std::move(rhs)) {}
    Dynamic eval(Frame& f) override {
        // The current value is read before the right side runs. With x = 1 and a function f that
        // sets x to 10 and returns 5, x += f() stores 6.
        Dynamic cur = p.get(f, line);
        Dynamic r = applyOp(op, cur, rhs->eval(f), line);
        p.set(f, r);
        return r;
    }
    P p;
    char op;
    NodePtr rhs;
};

template <class P>
struct Step final : Node {
    Step(int line, P p, int delta, bool prefix) : Node(line), p(std::move(p)), delta(delta), prefix(prefix) {}
    Dynamic eval(Frame& f) override {
        Dynamic cur = p.get(f, line);
        Dynamic next = stepValue(cur, delta, line);
        p.set(f, next);
        // The prefix form yields the new value and the postfix form the old one: with i = 3, ++i
        // is 4 and i++ is 3, and both store 4.
        return prefix ? next : cur;
    }
    P p;
    int delta;
    bool prefix;
};

struct FieldGet final : Node {
    FieldGet(int line, NodePtr obj, std::string name) : Node(line), obj(std::move(obj)), name(std::move(name)) {}
    Dynamic eval(Frame& f) override { return getField(obj->eval(f), name, line); }
    NodePtr obj;
    std::string name;
};

// `= value`, `op= value` or `++`/`--` through a read and a write of one place.
struct Write {
    enum class Kind : uint8_t { Assign, Compound, Step };
    Kind kind;
    NodePtr rhs;
    char op = 0;
    int delta = 0;
    bool prefix = false;
    template <class Get, class Set>
    Dynamic apply(Frame& f, int line, Get&& get, Set&& set) const {
        if (kind == Kind::Assign) {
            Dynamic v = rhs->eval(f);
            set(v);
            return v;
        }
        Dynamic cur = get();
        if (kind == Kind::Compound) {
            Dynamic r = applyOp(op, cur, rhs->eval(f), line);
            set(r);
            return r;
        }
        Dynamic next = stepValue(cur, delta, line);
        set(next);
        return prefix ? next : cur;
    }
};

// A write to obj.name, with obj read once.
struct FieldWrite final : Node {
    FieldWrite(int line, NodePtr obj, std::string name, Write w)
        : Node(line), obj(std::move(obj)), name(std::move(name)), w(std::move(w)) {}
    Dynamic eval(Frame& f) override {
        // Evaluated once and shared by the read and the write, so next().count += 1 calls next a
        // single time.
        Dynamic o = obj->eval(f);
        return w.apply(
            f, line, [&] { return getField(o, name, line); }, [&](const Dynamic& v) { setField(o, name, v, line); });
    }
    NodePtr obj;
    std::string name;
    Write w;
};

struct IndexGet final : Node {
    IndexGet(int line, NodePtr obj, NodePtr key) : Node(line), obj(std::move(obj)), key(std::move(key)) {}
    Dynamic eval(Frame& f) override {
        // The object is evaluated before the key and held while the key runs, since the key may
        // contain calls that change where the object came from.
        Dynamic o = obj->eval(f);
        return getIndex(o, key->eval(f), line);
    }
    NodePtr obj, key;
};

// A write to obj[key], with obj and key read once.
struct IndexWrite final : Node {
    IndexWrite(int line, NodePtr obj, NodePtr key, Write w)
        : Node(line), obj(std::move(obj)), key(std::move(key)), w(std::move(w)) {}
    Dynamic eval(Frame& f) override {
        Dynamic o = obj->eval(f);
        // Both the read and the write use this one key, so a[i++] += 2 advances i once.
        Dynamic k = key->eval(f);
        return w.apply(
            f, line, [&] { return getIndex(o, k, line); }, [&](const Dynamic& v) { setIndex(o, k, v, line); });
    }
    NodePtr obj, key;
    Write w;
};

// Operands of the arithmetic and comparison nodes. Locals and constants are
// read in place; other nodes are evaluated.
enum class Opd : uint8_t { Local, Const, Any };

struct OperandBase {
    NodePtr node;   // Any
    int slot = 0;   // Local
    Dynamic value;  // Const
};

template <Opd K>
struct Operand : OperandBase {
    // decltype(auto) keeps the references of the first two branches, so locals and constants are
    // not copied; an evaluated node returns its value by value.
    decltype(auto) get(Frame& f) const {
        if constexpr (K == Opd::Local) return static_cast<const Dynamic&>(f.slots[slot]);
        else if constexpr (K == Opd::Const) return static_cast<const Dynamic&>(value);
        else return node->eval(f);
    }
};

template <Opd A, Opd B>
struct Binary : Node {
    Binary(int line, OperandBase l, OperandBase r) : Node(line) {
        // Operand adds no data to OperandBase; its kind is in the type. Moving the base part
        // therefore carries over everything.
        static_cast<OperandBase&>(a) = std::move(l);
        static_cast<OperandBase&>(b) = std::move(r);
    }
    // fn(left, right); a local on the left is copied when the right side may change it.
    template <class F>
    auto operands(Frame& f, F&& fn) {
        if constexpr (A == Opd::Local && B == Opd::Any) {
            // With x = 1, x + (x = 5) must give 6; a reference would see the 5 on both sides.
            Dynamic x = a.get(f);
            return fn(x, b.get(f));
        } else {
            // A reference is enough here: either the right side is a local or a constant and runs
            // no code, or the left is a constant, or the left was evaluated and is already a value
            // of its own.
            decltype(auto) x = a.get(f);
            return fn(x, b.get(f));
        }
    }
    Operand<A> a;
    Operand<B> b;
};

// Arithmetic with the Int and Float cases inline.
template <char Op, Opd A, Opd B>
struct ArithNode final : Binary<A, B> {
    using Binary<A, B>::Binary;
    Dynamic eval(Frame& f) override {
        return this->operands(f, [this](const Dynamic& x, const Dynamic& y) { return apply(x, y); });
    }
    Dynamic apply(const Dynamic& x, const Dynamic& y) const {
        // 64-bit operands keep the sums and products exact until `wrap` cuts them to 32 bits.
        // Whatever no branch below returns ends in `arith`, which gets the same operands and the
        // line for its errors.
        if (x.isInt() && y.isInt()) {
            int64_t i = x.asInt(), j = y.asInt();
            if constexpr (Op == '+') return Dynamic(wrap(i + j));
            if constexpr (Op == '-') return Dynamic(wrap(i - j));
            if constexpr (Op == '*') return Dynamic(wrap(i * j));
            // Division always gives a Float, even for two Ints: 7 / 2 is 3.5, and a zero divisor
            // gives an infinity or NaN instead of a trap.
            if constexpr (Op == '/') return Dynamic(static_cast<double>(i) / static_cast<double>(j));
            if constexpr (Op == '%') {
                // An integer remainder by zero is undefined in C++, so that case must not be
                // computed here; it goes to `arith`, as does a divisor of -1. The sign follows the
                // left operand: -7 % 3 is -1.
                if (j != 0 && j != -1) return Dynamic(static_cast<int32_t>(i % j));
            }
        } else if (x.isNumber() && y.isNumber()) {
            // One Float operand is enough to compute in double, so 1 + 0.5 gives 1.5. The
            // remainder has no Float branch and goes to `arith`.
            double i = x.asFloat(), j = y.asFloat();
            if constexpr (Op == '+') return Dynamic(i + j);
            if constexpr (Op == '-') return Dynamic(i - j);
            if constexpr (Op == '*') return Dynamic(i * j);
            if constexpr (Op == '/') return Dynamic(i / j);
        }
        return arith(Op, x, y, this->line);
    }
};

enum class Cmp : uint8_t { Eq, Ne, Lt, Le, Gt, Ge };

template <Cmp C, Opd A, Opd B>
struct CompareNode final : Binary<A, B> {
    using Binary<A, B>::Binary;
    // The comparison itself is done here as a plain bool, so conditions need no Dynamic; eval
    // wraps the result only where a value is wanted.
    bool test(Frame& f) override {
        return this->operands(f, [this](const Dynamic& x, const Dynamic& y) { return apply(x, y); });
    }
    bool apply(const Dynamic& x, const Dynamic& y) const {
        if (x.isInt() && y.isInt()) {
            int32_t i = x.asInt(), j = y.asInt();
            if constexpr (C == Cmp::Eq) return i == j;
            if constexpr (C == Cmp::Ne) return i != j;
            if constexpr (C == Cmp::Lt) return i < j;
            if constexpr (C == Cmp::Le) return i <= j;
            if constexpr (C == Cmp::Gt) return i > j;
            if constexpr (C == Cmp::Ge) return i >= j;
        }
        // Equality uses Dynamic's own == and does not go through `compare`; only the ordering
        // operators do.
        if constexpr (C == Cmp::Eq) return x == y;
        if constexpr (C == Cmp::Ne) return !(x == y);
        int c = compare(x, y, this->line);
        // The orderings ask for exact results of `compare`. Should it return something other than
        // -1, 0 or 1, all four are false, so a >= b cannot be rewritten as !(a < b).
        if constexpr (C == Cmp::Lt) return c == -1;
        if constexpr (C == Cmp::Le) return c == -1 || c == 0;
        if constexpr (C == Cmp::Gt) return c == 1;
        if constexpr (C == Cmp::Ge) return c == 1 || c == 0;
        return false;
    }
    Dynamic eval(Frame& f) override { return Dynamic(test(f)); }
};

struct BitNode final : Node {
    BitNode(int line, char op, NodePtr a, NodePtr b) : Node(line), op(op), a(std::move(a)), b(std::move(b)) {}
    Dynamic eval(Frame& f) override {
        // Evaluated in its own statement to fix the order: left operand first, then right.
        Dynamic x = a->eval(f);
        return bitwise(op, x, b->eval(f), line);
    }
    char op;
    NodePtr a, b;
};

// Fixes the operator, leaving a template over just the two operand kinds, which is the form
// binaryNode takes. CompareOf does the same for comparisons.
template <char Op>
struct ArithOf {
    template <Opd A, Opd B>
    using T = ArithNode<Op, A, B>;
};
template <Cmp C>
struct CompareOf {
    template <Opd A, Opd B>
    using T = CompareNode<C, A, B>;
};

// Takes the node apart: for a local or a constant only the slot or value is kept and the node is
// freed, otherwise the node itself moves into the operand. This works because `expr` never wraps
// these two node types in a StackGuard.
OperandBase operand(NodePtr n, Opd& kind) {
    OperandBase o;
    if (auto* l = dynamic_cast<LocalGet*>(n.get())) {
        kind = Opd::Local;
        o.slot = l->slot;
    } else if (auto* c = dynamic_cast<Const*>(n.get())) {
        kind = Opd::Const;
        o.value = c->v;
    } else {
        kind = Opd::Any;
        o.node = std::move(n);
    }
    return o;
}

template <template <Opd, Opd> class N>
NodePtr binaryNode(int line, NodePtr a, NodePtr b) {
    Opd ka, kb;
    OperandBase oa = operand(std::move(a), ka);
    OperandBase ob = operand(std::move(b), kb);
    auto mk = [&]<Opd A, Opd B>() -> NodePtr { return std::make_unique<N<A, B>>(line, std::move(oa), std::move(ob)); };
    // Turns the two kinds, known only now, into one of nine template instances. The number is left
    // * 3 + right with Local = 0, Const = 1 and Any = 2, so a local and an evaluated node give 0 *
    // 3 + 2 = 2. Reordering Opd would break this table.
    switch (static_cast<int>(ka) * 3 + static_cast<int>(kb)) {
    case 0: return mk.template operator()<Opd::Local, Opd::Local>();
    case 1: return mk.template operator()<Opd::Local, Opd::Const>();
    case 2: return mk.template operator()<Opd::Local, Opd::Any>();
    case 3: return mk.template operator()<Opd::Const, Opd::Local>();
    case 4: return mk.template operator()<Opd::Const, Opd::Const>();
    case 5: return mk.template operator()<Opd::Const, Opd::Any>();
    case 6: return mk.template operator()<Opd::Any, Opd::Local>();
    case 7: return mk.template operator()<Opd::Any, Opd::Const>();
    default: return mk.template operator()<Opd::Any, Opd::Any>();
    }
}

struct AndNode final : Node {
    AndNode(int line, NodePtr a, NodePtr b) : Node(line), a(std::move(a)), b(std::move(b)) {}
    // The right side is not evaluated when the left is false. The result is a Bool, not the value
    // of an operand.
    bool test(Frame& f) override { return a->test(f) && b->test(f); }
    Dynamic eval(Frame& f) override { return Dynamic(test(f)); }
    NodePtr a, b;
};

struct OrNode final : Node {
    OrNode(int line, NodePtr a, NodePtr b) : Node(line), a(std::move(a)), b(std::move(b)) {}
    // The right side is not evaluated when the left is true.
    bool test(Frame& f) override { return a->test(f) || b->test(f); }
    Dynamic eval(Frame& f) override { return Dynamic(test(f)); }
    NodePtr a, b;
};

struct NotNode final : Node {
    NotNode(int line, NodePtr a) : Node(line), a(std::move(a)) {}
    bool test(Frame& f) override { return !a->test(f); }
    Dynamic eval(Frame& f) override { return Dynamic(test(f)); }
    NodePtr a;
};

struct NegNode final : Node {
    NegNode(int line, NodePtr a) : Node(line), a(std::move(a)) {}
    Dynamic eval(Frame& f) override {
        Dynamic v = a->eval(f);
        // Negated in 64 bits because the lowest Int has no positive counterpart; it wraps back to
        // itself, -2147483648.
        if (v.isInt()) return Dynamic(wrap(-static_cast<int64_t>(v.asInt())));
        if (v.isFloat()) return Dynamic(-v.asFloat());
        fail(line, "Cannot negate " + kindName(v));
    }
    NodePtr a;
};

struct BitNotNode final : Node {
    BitNotNode(int line, NodePtr a) : Node(line), a(std::move(a)) {}
    Dynamic eval(Frame& f) override {
        Dynamic v = a->eval(f);
        // A Float is accepted too and goes through asInt before its bits are inverted.
        if (!v.isNumber()) fail(line, "Cannot apply ~ to " + kindName(v));
        return Dynamic(~v.asInt());
    }
    NodePtr a;
};

// Shared by range values and range loops, so both refuse the same bounds. Despite the wording of
// the message, a Float passes and is converted with asInt.
int32_t rangeBound(const Dynamic& v, int line) {
    if (!v.isNumber()) fail(line, "Range bounds must be Int, not " + kindName(v));
    return v.asInt();
}

// Used where a range is a value, for example one stored in a variable. A `for` written directly
// over a range becomes a ForRangeNode and makes no iterator object.
struct RangeNode final : Node {
    RangeNode(int line, NodePtr a, NodePtr b) : Node(line), a(std::move(a)), b(std::move(b)) {}
    Dynamic eval(Frame& f) override {
        int32_t from = rangeBound(a->eval(f), line);
        int32_t to = rangeBound(b->eval(f), line);
        return Dynamic(make<IntIterator>(from, to));
    }
    NodePtr a, b;
};

struct CallValueNode final : Node {
    CallValueNode(int line, NodePtr fn, std::vector<NodePtr> args, std::string what)
        : Node(line), fn(std::move(fn)), args(std::move(args)), what(std::move(what)) {}
    Dynamic eval(Frame& f) override {
        // The function is evaluated before its arguments, so an argument that reassigns the
        // variable does not change which function is called.
        Dynamic callee = fn->eval(f);
        StackArgs a(f);
        a.fill(f, args, line);
        return callValue(callee, a.args(), line, what);
    }
    NodePtr fn;
    std::vector<NodePtr> args;
    // The called name, handed to callValue; empty when the function came from an expression and
    // not from a plain name.
    std::string what;
};

struct CallMethodNode final : Node {
    CallMethodNode(int line, NodePtr obj, std::string name, std::vector<NodePtr> args)
        : Node(line), obj(std::move(obj)), name(std::move(name)), args(std::move(args)) {}
    Dynamic eval(Frame& f) override {
        // Held for the whole call, so the receiver stays alive even if an argument drops the last
        // other reference to it.
        Dynamic o = obj->eval(f);
        StackArgs a(f);
        a.fill(f, args, line);
        return callMethod(o, name, a.args(), line, &cache);
    }
    NodePtr obj;
    std::string name;
    std::vector<NodePtr> args;
    // Belongs to this one call site and is handed to callMethod at each evaluation, so what is
    // stored there carries over from one run to the next.
    MethodCache cache;
};

// trace(...) where no variable named trace exists: a trace line at this line.
struct TraceNode final : Node {
    TraceNode(int line, std::vector<NodePtr> args) : Node(line), args(std::move(args)) {}
    Dynamic eval(Frame& f) override {
        StackArgs a(f);
        a.fill(f, args, line);
        // Checked at each call, since a global named trace may be set after this node was
        // compiled. The arguments are already evaluated by then, whichever way is taken.
        if (const Dynamic* v = f.ctx->globals->find("trace")) return callValue(*v, a.args(), line, "trace");
        traceValues(a.args(), line);
        return Dynamic();
    }
    std::vector<NodePtr> args;
};

// new a.b.C(): `cls` reads a (a local) and `fields` are walked from it; with
// no local, the path goes through `variables`, then the class registry.
struct NewNode final : Node {
    NewNode(int line, std::string path, NodePtr cls, std::vector<std::string> fields, std::vector<NodePtr> args)
        : Node(line), path(std::move(path)), cls(std::move(cls)), fields(std::move(fields)), args(std::move(args)) {}
    Dynamic resolve(Frame& f) {
        // `cls` is set only when the first part of the path names a variable of this or an
        // enclosing function, and then it hides a global of the same name.
        if (cls) {
            Dynamic c = cls->eval(f);
            for (const auto& name : fields) c = getField(c, name, line);
            return c;
        }
        auto dot = path.find('.');
        std::string first = path.substr(0, dot);
        if (const Dynamic* v = f.ctx->globals->find(first)) {
            Dynamic c = *v;
            // For "a.b.C", `first` is "a" and dot is 1. The first round finds the next dot at 3
            // and reads "b"; the second finds none, reads "C" and ends the loop.
            while (dot != std::string::npos) {
                auto next = path.find('.', dot + 1);
                c = getField(c, path.substr(dot + 1, next == std::string::npos ? next : next - dot - 1), line);
                dot = next;
            }
            return c;
        }
        // The registry is asked for the whole path, package included, and only when no variable
        // has the name of the first part.
        if (const ClassInfo* c = Classes::find(path)) return Dynamic(c);
        fail(line, "Unknown class " + path);
    }
    Dynamic eval(Frame& f) override {
        // The class is settled before any argument runs, so a wrong name fails without side
        // effects from the arguments.
        Dynamic c = resolve(f);
        const ClassInfo* info = c.asClass();
        if (!info) fail(line, path + " is not a class" + (c.isNull() ? " (it is null)" : ""));
        StackArgs a(f);
        a.fill(f, args, line);
        try {
            return info->create(a.args());
        } catch (const Error&) {
            // A script error passes unchanged and keeps its own line and thrown value. Other
            // exceptions from the constructor carry no script line, so they are reported again at
            // the line of the `new`.
            throw;
        } catch (const std::exception& e) {
            fail(line, e.what());
        }
    }
    std::string path;
    NodePtr cls;
    std::vector<std::string> fields;
    std::vector<NodePtr> args;
};

struct ArrayDeclNode final : Node {
    ArrayDeclNode(int line, std::vector<NodePtr> items) : Node(line), items(std::move(items)) {}
    Dynamic eval(Frame& f) override {
        auto a = newDynArray();
        a->items.reserve(items.size());
        for (auto& i : items) a->items.push_back(i->eval(f));
        return Dynamic(a);
    }
    std::vector<NodePtr> items;
};

// A map literal: String keys make a Map<String, Dynamic>, others a map keyed
// by any value.
struct MapDeclNode final : Node {
    MapDeclNode(int line, std::vector<NodePtr> kv) : Node(line), kv(std::move(kv)) {}
    Dynamic eval(Frame& f) override {
        // Everything is evaluated first, in source order, because one key that is not a String
        // changes the type of the whole map.
        std::vector<Dynamic> v;
        v.reserve(kv.size());
        bool strings = true;
        for (size_t i = 0; i < kv.size(); ++i) {
            v.push_back(kv[i]->eval(f));
            // Keys are at even positions and values at odd ones.
            if (i % 2 == 0 && !v.back().isString()) strings = false;
        }
        if (strings) {
            auto m = newMap<std::string, Dynamic>();
            // Pairs are stored in source order, so the later of two equal keys wins.
            for (size_t i = 0; i + 1 < v.size(); i += 2) m->set(v[i].str(), v[i + 1]);
            return Dynamic(m);
        }
        auto m = newMap<Dynamic, Dynamic>();
        for (size_t i = 0; i + 1 < v.size(); i += 2) m->set(v[i], v[i + 1]);
        return Dynamic(m);
    }
    std::vector<NodePtr> kv;
};

struct ObjectDeclNode final : Node {
    ObjectDeclNode(int line, std::vector<std::string> names, std::vector<NodePtr> values)
        : Node(line), names(std::move(names)), values(std::move(values)) {}
    Dynamic eval(Frame& f) override {
        auto o = newAnon();
        o->reserve(names.size());
        // names and values are parallel lists, and the values run in the order they were written.
        for (size_t i = 0; i < names.size(); ++i) o->set(names[i], values[i]->eval(f));
        return Dynamic(o);
    }
    std::vector<std::string> names;
    std::vector<NodePtr> values;
};

struct IfNode final : Node {
    IfNode(int line, NodePtr c, NodePtr a, NodePtr b) : Node(line), c(std::move(c)), a(std::move(a)), b(std::move(b)) {}
    Dynamic eval(Frame& f) override {
        if (c->test(f)) return a->eval(f);
        // A false condition without an else makes the whole expression null.
        return b ? b->eval(f) : Dynamic();
    }
    void exec(Frame& f) override {
        if (c->test(f)) a->exec(f);
        else if (b) b->exec(f);
    }
    NodePtr c, a, b;
};

struct BlockNode final : Node {
    BlockNode(int line, std::vector<NodePtr> s) : Node(line), s(std::move(s)) {}
    Dynamic eval(Frame& f) override {
        // `block` creates this node only for two or more statements; with an empty list the
        // subtraction would wrap around.
        size_t last = s.size() - 1;
        for (size_t i = 0; i < last; ++i) {
            s[i]->exec(f);
            // After break, continue or return the remaining statements must not run. The flag
            // stays set, so the enclosing node can act on it; the null returned here stands for no
            // value.
            if (f.ctrl != Ctrl::None) return Dynamic();
        }
        // The last statement gives the block its value. Any flag it sets needs no check, since
        // nothing follows it here.
        return s[last]->eval(f);
    }
    void exec(Frame& f) override {
        for (auto& n : s) {
            n->exec(f);
            if (f.ctrl != Ctrl::None) return;
        }
    }
    std::vector<NodePtr> s;
};

// After a loop body: true when the loop must stop.
inline bool loopExit(Frame& f) {
    if (f.ctrl == Ctrl::None) return false;
    if (f.ctrl == Ctrl::Continue) {
        f.ctrl = Ctrl::None;
        return false;
    }
    // A break ends only the innermost loop, so it is cleared here. A return stays set, which makes
    // each enclosing loop and block stop as well until the function is left.
    if (f.ctrl == Ctrl::Break) f.ctrl = Ctrl::None;
    return true;
}

struct WhileNode final : Node {
    WhileNode(int line, NodePtr c, NodePtr body, bool doWhile)
        : Node(line), c(std::move(c)), body(std::move(body)), doWhile(doWhile) {}
    Dynamic eval(Frame& f) override {
        exec(f);
        return Dynamic();
    }
    void exec(Frame& f) override {
        // do-while skips this first test, so its body runs at least once.
        if (!doWhile && !c->test(f)) return;
        do {
            body->exec(f);
            // After `continue` this returns false and control goes on to the condition, in both
            // kinds of loop.
            if (loopExit(f)) return;
        } while (c->test(f));
    }
    NodePtr c, body;
    bool doWhile;
};

// The loop variable: a fresh cell per iteration when a closure captures it.
struct LoopVar {
    int slot;
    bool boxed;
    void set(Frame& f, Dynamic v) const {
        // With a shared cell, closures made in for (i in 0...3) would all read 2; with a cell for
        // each round they read 0, 1 and 2.
        if (boxed) f.slots[slot] = Dynamic(make<Cell>(*f.ctx, std::move(v)));
        else f.slots[slot].swap(v);
    }
};

struct ForRangeNode final : Node {
    ForRangeNode(int line, LoopVar var, NodePtr from, NodePtr to, NodePtr body)
        : Node(line), var(var), from(std::move(from)), to(std::move(to)), body(std::move(body)) {}
    Dynamic eval(Frame& f) override {
        exec(f);
        return Dynamic();
    }
    void exec(Frame& f) override {
        // Both bounds are evaluated once, before the first round. The end is excluded: 0...3 runs
        // 0, 1, 2, and 3...0 runs nothing.
        int32_t i = rangeBound(from->eval(f), line);
        int32_t end = rangeBound(to->eval(f), line);
        // The counter is separate from the script's variable, so assigning to that variable in the
        // body does not change the number of rounds. Because i is below `end` before each
        // increment, it cannot overflow.
        for (; i < end; ++i) {
            var.set(f, Dynamic(i));
            body->exec(f);
            if (loopExit(f)) return;
        }
    }
    LoopVar var;
    NodePtr from, to, body;
};

struct ForInNode final : Node {
    ForInNode(int line, LoopVar var, NodePtr iter, NodePtr body)
        : Node(line), var(var), iter(std::move(iter)), body(std::move(body)) {}
    Dynamic eval(Frame& f) override {
        exec(f);
        return Dynamic();
    }
    // Runs one round and returns true when the loop must stop; each kind of iteration below goes
    // through it.
    bool step(Frame& f, Dynamic v) {
        var.set(f, std::move(v));
        body->exec(f);
        return loopExit(f);
    }
    void exec(Frame& f) override {
        // Held for the whole loop, since the typed pointers below borrow from it and the body may
        // drop the script's own reference.
        Dynamic it = iter->eval(f);
        if (auto* arr = it.asArray()) {
            // The length is read again each round, so elements pushed by the body are visited and
            // removed ones are not read past the end.
            for (int i = 0; i < arr->length(); ++i)
                if (step(f, arr->getDyn(i))) return;
            return;
        }
        if (auto* m = it.as<MapBase>()) {
            // Iterates over a list of the values and not over the map itself, so the body can set
            // and remove entries while the loop runs.
            auto values = m->valuesDyn();
            for (auto& v : values->items)
                if (step(f, v)) return;
            return;
        }
        if (auto* r = it.as<IntIterator>()) {
            // The position is kept in the iterator object, so one that was partly used goes on
            // from where it stands. The same holds for ArrayIterator.
            while (r->hasNext())
                if (step(f, Dynamic(r->next()))) return;
            return;
        }
        if (auto* a = it.as<ArrayIterator>()) {
            while (a->hasNext())
                if (step(f, a->next())) return;
            return;
        }
        if (it.isNull()) fail(line, "Cannot iterate over null");
        if (!it.isObject()) fail(line, "Cannot iterate over " + kindName(it));
        Dynamic iterator = it;
        // An object with hasNext is used as the iterator itself; otherwise its iterator() supplies
        // one.
        if (!it.has("hasNext") && it.has("iterator")) iterator = callMethod(it, "iterator", Args(), line);
        // One cache for each of the two methods. They live only as long as this loop, as the next
        // run may get an iterator of another class.
        MethodCache hasNext, next;
        while (truth(callMethod(iterator, "hasNext", Args(), line, &hasNext), line))
            if (step(f, callMethod(iterator, "next", Args(), line, &next))) return;
    }
    LoopVar var;
    NodePtr iter, body;
};

struct CtrlNode final : Node {
    CtrlNode(int line, Ctrl c) : Node(line), c(c) {}
    Dynamic eval(Frame& f) override {
        // Control flow is a flag on the frame and not a C++ exception: blocks and loops look at it
        // after each statement and stop on their own.
        f.ctrl = c;
        return Dynamic();
    }
    void exec(Frame& f) override { f.ctrl = c; }
    Ctrl c;
};

struct ReturnNode final : Node {
    ReturnNode(int line, NodePtr v) : Node(line), v(std::move(v)) {}
    Dynamic eval(Frame& f) override {
        exec(f);
        return Dynamic();
    }
    void exec(Frame& f) override {
        if (v) {
            Dynamic r = v->eval(f);
            // The returned expression may itself contain a return, break or continue that ran.
            // That one wins, and neither `ret` nor the flag is overwritten.
            if (f.ctrl != Ctrl::None) return;
            f.ret = std::move(r);
        } else {
            f.ret = Dynamic();
        }
        f.ctrl = Ctrl::Return;
    }
    NodePtr v;
};

struct VarNode final : Node {
    VarNode(int line, int slot, bool boxed, NodePtr init)
        : Node(line), slot(slot), boxed(boxed), init(std::move(init)) {}
    Dynamic eval(Frame& f) override {
        exec(f);
        // A declaration used as an expression yields the value just stored, read from the cell
        // when the variable is captured.
        return boxed ? cellAt(f, slot)->value : f.slots[slot];
    }
    void exec(Frame& f) override {
        // Without an initialiser null is stored explicitly: the slot keeps its value between
        // rounds of a loop, so var x; must reset it each time.
        Dynamic v = init ? init->eval(f) : Dynamic();
        // Each run of the declaration makes a new cell instead of writing to the old one, so
        // closures from an earlier round keep their own variable.
        if (boxed) f.slots[slot] = Dynamic(make<Cell>(*f.ctx, std::move(v)));
        else f.slots[slot].swap(v);
    }
    int slot;
    bool boxed;
    NodePtr init;
};

struct ClosureNode final : Node {
    // The unit is a plain pointer because the unit owns this node through its protos; a shared
    // pointer here would be a cycle that is never freed.
    ClosureNode(int line, Unit* unit, const Proto* proto) : Node(line), unit(unit), proto(proto) {}
    Dynamic eval(Frame& f) override {
        // The closure takes a share of the unit, so its proto stays valid after the program that
        // created it has finished.
        auto c = make<Closure>(f.ctx->shared_from_this(), unit->shared_from_this(), proto);
        c->upvalues.reserve(proto->captures.size());
        // One upvalue for each capture, in the same order: UpvalPlace indexes this list with the
        // numbers that addCapture gave out.
        for (const Capture& cap : proto->captures) {
            switch (cap.from) {
            // Shares the frame's cell, so later writes on either side are seen by the other.
            case Capture::From::Slot: c->upvalues.emplace_back(cellAt(f, cap.index)); break;
            case Capture::From::Upvalue:
                // The variable belongs to a function further out. The running closure already has
                // its cell, and the same cell is passed on.
                c->upvalues.push_back(f.callee->upvalues[static_cast<size_t>(cap.index)]);
                break;
            case Capture::From::Self:
                // The running function's own name has no slot or cell to share, so a new cell
                // holding the closure is made for the inner function.
                c->upvalues.push_back(make<Cell>(*f.ctx, Dynamic(static_cast<Object*>(f.callee))));
                break;
            }
        }
        return Dynamic(c);
    }
    Unit* unit;
    const Proto* proto;
};

struct ThrowNode final : Node {
    ThrowNode(int line, NodePtr v) : Node(line), v(std::move(v)) {}
    Dynamic eval(Frame& f) override {
        Dynamic x = v->eval(f);
        // The error carries the value itself next to its text, so a catch gets back the same
        // object and not just a message.
        throw Error(line, x.toString(), x);
    }
    NodePtr v;
};

struct CatchClause {
    std::string type;
    LoopVar var;
    NodePtr body;
};

bool catches(const CatchClause& c, const Dynamic& v, Frame& f) {
    const std::string& t = c.type;
    // An untyped catch takes everything, including errors raised by the engine.
    if (t.empty() || t == "Dynamic" || t == "Any") return true;
    if (t == "String") return v.isString();
    if (t == "Int") return v.isInt();
    // A Float clause also takes an Int, while an Int clause does not take a Float.
    if (t == "Float") return v.isNumber();
    if (t == "Bool") return v.isBool();
    const ClassInfo* cls = nullptr;
    // A class held in a script variable of that name comes before the registry, as in `new`.
    if (const Dynamic* g = f.ctx->globals->find(t)) cls = g->asClass();
    if (!cls) cls = Classes::find(t);
    // A type name that leads to no class does not filter: the clause catches the value.
    if (!cls) return true;
    Object* o = v.asObject();
    return o && o->isOf(*cls);
}

struct TryNode final : Node {
    TryNode(int line, NodePtr body, std::vector<CatchClause> clauses)
        : Node(line), body(std::move(body)), clauses(std::move(clauses)) {}
    Dynamic eval(Frame& f) override {
        // Kept outside the try so that the clauses run after the C++ handler has ended. An error
        // thrown by a clause then leaves this node and is not offered to the other clauses.
        Dynamic caught;
        try {
            // Break, continue and return are flags on the frame, so they pass through here without
            // reaching any clause.
            return body->eval(f);
        } catch (const Error& e) {
            // `thrown` tells a value from a script's `throw` from an error raised by the runtime;
            // the latter is given to the script as its message string.
            caught = e.thrown ? e.value : Dynamic(std::string(e.what()));
        } catch (const std::exception& e) {
            caught = Dynamic(std::string(e.what()));
        }
        // Clauses are tried in source order and the first match ends the search, so a general
        // clause placed first hides the later ones.
        for (auto& c : clauses) {
            if (!catches(c, caught, f)) continue;
            c.var.set(f, caught);
            return c.body->eval(f);
        }
        // No clause matched: the value goes on to an outer try as a thrown value, now with the
        // line of this try.
        throw Error(line, caught.toString(), caught);
    }
    NodePtr body;
    std::vector<CatchClause> clauses;
};

struct SwitchNode final : Node {
    struct Case {
        std::vector<NodePtr> values;
        NodePtr body;
    };
    SwitchNode(int line, NodePtr subject, std::vector<Case> cases, NodePtr def)
        : Node(line), subject(std::move(subject)), cases(std::move(cases)), def(std::move(def)) {}
    Dynamic eval(Frame& f) override {
        Dynamic v = subject->eval(f);
        for (auto& c : cases)
            for (auto& value : c.values)
                if (value->eval(f) == v) return c.body->eval(f);
        return def ? def->eval(f) : Dynamic();
    }
    NodePtr subject;
    std::vector<Case> cases;
    NodePtr def;
};

// Checks the stack before evaluating the node it wraps. The compiler puts one
// every few levels of nesting; calls check on entry.
struct StackGuard final : Node {
    // Takes over the line of the wrapped node for its error. All three entry points are forwarded,
    // so a wrapped node keeps its own cheaper exec and test.
    explicit StackGuard(NodePtr n) : Node(n->line), n(std::move(n)) {}
    Dynamic eval(Frame& f) override {
        checkStack(line);
        return n->eval(f);
    }
    void exec(Frame& f) override {
        checkStack(line);
        n->exec(f);
    }
    bool test(Frame& f) override {
        checkStack(line);
        return n->test(f);
    }
    NodePtr n;
};

// Compiler --------------------------------------------------------------------

class Compiler {
public:
    // A variable may be read in code that comes before the closure capturing it, so one pass could
    // not know whether that read needs a cell. The unit of the first pass is discarded; only
    // `captured_` carries over.
    std::shared_ptr<Unit> run(const Expr& program) {
        analysing_ = true;
        build(program);
        analysing_ = false;
        return build(program);
    }

private:
    // `slot` is the position in its function's frame, while `id` is unique in the whole program
    // and is what links the two passes.
    struct Var {
        std::string name;
        int slot;
        bool boxed;
        int id;
    };
    struct Fn {
        Fn* parent = nullptr;
        bool top = false;
        // The name a function can call itself by. It stays empty for functions declared directly
        // in the program, which are reached as globals, and for anonymous ones.
        std::string self;
        std::vector<Var> vars;  // in scope, innermost last
        // Never goes down when a scope ends, so two variables do not share a slot. cellAt depends
        // on this: a reused slot could hold a plain value where a cell is expected.
        int next = 0;           // slots: one per declaration
        // The number of loops open around the current code. A nested function starts at 0 with its
        // own Fn, so a break in it cannot refer to a loop of the outer function.
        int loops = 0;
        std::vector<Capture> captures;
        // Parallel to `captures`; a position in one is the same upvalue in the other.
        std::vector<std::pair<int, int>> captureKeys;  // (kind, declaration id or index)
    };
    struct Resolved {
        enum class Kind : uint8_t { Local, Cell, Upvalue, Self, Global } kind;
        int index = 0;
    };

    std::shared_ptr<Unit> build(const Expr& program) {
        unit_ = std::make_shared<Unit>();
        // Numbering restarts so that the second pass gives each declaration the number it had in
        // the first. `captured_` must not be cleared here, as it holds the result of the first
        // pass.
        nextId_ = 0;
        nest_ = 0;
        auto top = std::make_unique<Proto>();
        Proto* p = top.get();
        unit_->protos.push_back(std::move(top));
        p->line = program.line;
        Fn fn;
        fn.top = true;
        p->body = program.kind == ExprKind::Block ? block(fn, program, false) : expr(fn, program);
        // Read only after the body is built, because each declaration in it adds a slot.
        p->slots = fn.next;
        return std::move(unit_);
    }

    // Returns the index in fn.vars, not the slot. Declaring a name again adds a new entry that
    // hides the older one until its scope ends.
    int declare(Fn& fn, const std::string& name) {
        int id = nextId_++;
        if (static_cast<size_t>(id) >= captured_.size()) captured_.resize(static_cast<size_t>(id) + 1, false);
        // In the first pass the answer is not known yet, so everything counts as unboxed; the
        // nodes built that way are thrown away.
        bool boxed = !analysing_ && captured_[static_cast<size_t>(id)];
        int slot = fn.next++;
        fn.vars.push_back({name, slot, boxed, id});
        return static_cast<int>(fn.vars.size()) - 1;
    }

    int addCapture(Fn& fn, Capture::From from, int index, int key) {
        std::pair<int, int> k{static_cast<int>(from), key};
        // A variable used several times in a function gets one upvalue. The kind is part of the
        // key, since an upvalue index and a declaration id can be the same number.
        for (size_t i = 0; i < fn.captureKeys.size(); ++i)
            if (fn.captureKeys[i] == k) return static_cast<int>(i);
        fn.captureKeys.push_back(k);
        fn.captures.push_back({from, index});
        return static_cast<int>(fn.captures.size()) - 1;
    }

    // Finds a name in the enclosing functions and returns its upvalue index in `fn`, or -1 when it
    // is a global. Intermediate functions capture it too: if C inside B uses A's x, B first
    // captures A's slot as its upvalue 0, then C captures upvalue 0 of B.
    int upvalue(Fn& fn, const std::string& name) {
        if (!fn.parent) return -1;
        Fn& p = *fn.parent;
        // Searched from the newest entry back, so an inner declaration hides an outer one of the
        // same name.
        for (auto it = p.vars.rbegin(); it != p.vars.rend(); ++it) {
            if (it->name != name) continue;
            // This mark is what the first pass is for: in the second, `declare` gives this
            // variable a cell.
            captured_[static_cast<size_t>(it->id)] = true;
            return addCapture(fn, Capture::From::Slot, it->slot, it->id);
        }
        if (!p.self.empty() && p.self == name) return addCapture(fn, Capture::From::Self, 0, 0);
        int up = upvalue(p, name);
        if (up < 0) return -1;
        return addCapture(fn, Capture::From::Upvalue, up, up);
    }

    // Variables come before the function's own name, so a parameter may hide it; then come the
    // enclosing functions, and what is left is a global. Finding an outer variable also records
    // its capture in `fn`.
    Resolved resolve(Fn& fn, const std::string& name) {
        for (auto it = fn.vars.rbegin(); it != fn.vars.rend(); ++it)
            if (it->name == name) return {it->boxed ? Resolved::Kind::Cell : Resolved::Kind::Local, it->slot};
        if (!fn.self.empty() && fn.self == name) return {Resolved::Kind::Self, 0};
        int up = upvalue(fn, name);
        if (up >= 0) return {Resolved::Kind::Upvalue, up};
        return {Resolved::Kind::Global, 0};
    }

    // Builds a node over the place a name resolves to.
    template <template <class> class N, class... A>
    NodePtr onPlace(Fn& fn, const std::string& name, int line, A&&... a) {
        Resolved r = resolve(fn, name);
        switch (r.kind) {
        case Resolved::Kind::Local:
            return std::make_unique<N<LocalPlace>>(line, LocalPlace{r.index}, std::forward<A>(a)...);
        case Resolved::Kind::Cell:
            return std::make_unique<N<CellPlace>>(line, CellPlace{r.index}, std::forward<A>(a)...);
        case Resolved::Kind::Upvalue:
            return std::make_unique<N<UpvalPlace>>(line, UpvalPlace{r.index}, std::forward<A>(a)...);
        // Refused while compiling, since the function's own name has no place that could be
        // written.
        case Resolved::Kind::Self: fail(line, "Cannot assign to the function " + name);
        case Resolved::Kind::Global: break;
        }
        return std::make_unique<N<GlobalPlace>>(line, GlobalPlace{name}, std::forward<A>(a)...);
    }

    NodePtr ident(Fn& fn, const Expr& e) {
        Resolved r = resolve(fn, e.name);
        switch (r.kind) {
        // A plain local becomes a LocalGet and not a Get, so that binaryNode can read its slot
        // directly.
        case Resolved::Kind::Local: return std::make_unique<LocalGet>(e.line, r.index);
        case Resolved::Kind::Cell: return std::make_unique<Get<CellPlace>>(e.line, CellPlace{r.index});
        case Resolved::Kind::Upvalue: return std::make_unique<Get<UpvalPlace>>(e.line, UpvalPlace{r.index});
        case Resolved::Kind::Self: return std::make_unique<SelfGet>(e.line);
        case Resolved::Kind::Global: break;
        }
        return std::make_unique<Get<GlobalPlace>>(e.line, GlobalPlace{e.name});
    }

    NodePtr block(Fn& fn, const Expr& e, bool scoped) {
        // An empty block is a null constant, so a BlockNode always has statements.
        if (e.e.empty()) return std::make_unique<Const>(e.line, Dynamic());
        size_t vars = fn.vars.size();
        std::vector<NodePtr> s;
        s.reserve(e.e.size());
        for (auto& c : e.e) s.push_back(expr(fn, *c));
        // Drops the names declared inside, while their slots stay taken. A Group passes false, so
        // its declarations remain visible to the code after it.
        if (scoped) fn.vars.resize(vars);
        // A single statement stands for itself, which saves a node and a level of evaluation.
        if (s.size() == 1) return std::move(s[0]);
        return std::make_unique<BlockNode>(e.line, std::move(s));
    }

    // `call` starts from 1, because the first child of a call is the function and not an argument.
    std::vector<NodePtr> list(Fn& fn, const std::vector<Ref<Expr>>& items, size_t from = 0) {
        std::vector<NodePtr> out;
        for (size_t i = from; i < items.size(); ++i) out.push_back(expr(fn, *items[i]));
        return out;
    }

    NodePtr opt(Fn& fn, const Expr* e) { return e ? expr(fn, *e) : nullptr; }

    // Levels of nesting between two stack checks of an evaluation.
    static constexpr int kGuardEvery = 8;

    NodePtr expr(Fn& fn, const Expr& e) {
        // The compiler recurses once for each level of the source, so it needs its own check,
        // apart from the guards it puts in the tree for evaluation.
        checkStack(e.line);
        ++nest_;
        // Restores the level on the way out, also when a compile error is thrown.
        struct Leave {
            int& level;
            ~Leave() { --level; }
        } leave{nest_};
        NodePtr n = node(fn, e);
        bool leaf = dynamic_cast<LocalGet*>(n.get()) || dynamic_cast<Const*>(n.get());
        // A guard goes on levels 8, 16, 24 and so on, so deep nesting is checked without paying
        // for it at each node. Locals and constants evaluate nothing further, and `operand` must
        // still recognise them, so they stay bare.
        if (nest_ % kGuardEvery == 0 && !leaf) n = std::make_unique<StackGuard>(std::move(n));
        return n;
    }

    NodePtr node(Fn& fn, const Expr& e) {
        switch (e.kind) {
        case ExprKind::Const: return std::make_unique<Const>(e.line, e.value);
        case ExprKind::Ident: return ident(fn, e);
        case ExprKind::Var: {
            // Compiled before the name is declared, so in var x = x + 1 the right side reads an
            // outer x.
            NodePtr init = opt(fn, e.child(0));
            int v = declare(fn, e.name);
            const Var& var = fn.vars[static_cast<size_t>(v)];
            return std::make_unique<VarNode>(e.line, var.slot, var.boxed, std::move(init));
        }
        case ExprKind::Group: return block(fn, e, false);
        case ExprKind::Block: return block(fn, e, true);
        case ExprKind::Field: return std::make_unique<FieldGet>(e.line, expr(fn, *e.e[0]), e.name);
        case ExprKind::Binop: return binop(fn, e);
        case ExprKind::Unop: return unop(fn, e);
        case ExprKind::Call: return call(fn, e);
        case ExprKind::If:
            return std::make_unique<IfNode>(e.line, expr(fn, *e.e[0]), expr(fn, *e.e[1]), opt(fn, e.child(2)));
        case ExprKind::While: {
            NodePtr c = expr(fn, *e.e[0]);
            // Raised only for the body, so a break in the condition does not count as being inside
            // this loop.
            ++fn.loops;
            NodePtr b = expr(fn, *e.e[1]);
            --fn.loops;
            return std::make_unique<WhileNode>(e.line, std::move(c), std::move(b), e.flag);
        }
        case ExprKind::For: return forLoop(fn, e);
        case ExprKind::Break:
        case ExprKind::Continue:
            // Caught while compiling, so a running loop flag always has a loop to clear it.
            if (fn.loops == 0)
                fail(e.line, e.kind == ExprKind::Break ? "Break outside a loop" : "Continue outside a loop");
            return std::make_unique<CtrlNode>(e.line, e.kind == ExprKind::Break ? Ctrl::Break : Ctrl::Continue);
        case ExprKind::Function: return function(fn, e);
        case ExprKind::Return: return std::make_unique<ReturnNode>(e.line, opt(fn, e.child(0)));
        case ExprKind::Index: {
            NodePtr o = expr(fn, *e.e[0]);
            return std::make_unique<IndexGet>(e.line, std::move(o), expr(fn, *e.e[1]));
        }
        case ExprKind::ArrayDecl: return std::make_unique<ArrayDeclNode>(e.line, list(fn, e.e));
        case ExprKind::MapDecl: return std::make_unique<MapDeclNode>(e.line, list(fn, e.e));
        case ExprKind::ObjectDecl: return std::make_unique<ObjectDeclNode>(e.line, e.names, list(fn, e.e));
        case ExprKind::New: return newExpr(fn, e);
        case ExprKind::Throw: return std::make_unique<ThrowNode>(e.line, expr(fn, *e.e[0]));
        case ExprKind::Try: return tryExpr(fn, e);
        case ExprKind::Switch: return switchExpr(fn, e);
        }
        fail(e.line, "Unsupported expression");
    }

    // Gives the one-character code that applyOp expects. The shifts need names of their own;
    // otherwise the first character is the operator, so "+=" gives '+'.
    static char compoundOp(const std::string& op) {
        if (op == "<<=") return '<';
        if (op == ">>=") return '>';
        if (op == ">>>=") return 'u';
        return op[0];
    }

    // Simple names are written through onPlace, fields and indexes through a Write. Anything else
    // on the left, such as a call, is refused while compiling.
    NodePtr assignment(Fn& fn, const Expr& e) {
        const Expr& target = *e.e[0];
        bool plain = e.name == "=";
        char op = plain ? 0 : compoundOp(e.name);
        if (target.kind == ExprKind::Ident) {
            NodePtr rhs = expr(fn, *e.e[1]);
            if (plain) return onPlace<Assign>(fn, target.name, e.line, std::move(rhs));
            return onPlace<Compound>(fn, target.name, e.line, op, std::move(rhs));
        }
        auto kind = plain ? Write::Kind::Assign : Write::Kind::Compound;
        if (target.kind == ExprKind::Field) {
            NodePtr obj = expr(fn, *target.e[0]);
            return std::make_unique<FieldWrite>(e.line, std::move(obj), target.name,
                                                Write{kind, expr(fn, *e.e[1]), op});
        }
        if (target.kind == ExprKind::Index) {
            NodePtr obj = expr(fn, *target.e[0]);
            NodePtr key = expr(fn, *target.e[1]);
            return std::make_unique<IndexWrite>(e.line, std::move(obj), std::move(key),
                                                Write{kind, expr(fn, *e.e[1]), op});
        }
        fail(e.line, "Invalid assignment target");
    }

    NodePtr binop(Fn& fn, const Expr& e) {
        const std::string& op = e.name;
        // Operators ending in '=' are assignments except for the four comparisons, so "<<=" goes
        // to `assignment` and "<=" does not.
        if (op.back() == '=' && op != "==" && op != "!=" && op != "<=" && op != ">=") return assignment(fn, e);
        NodePtr a = expr(fn, *e.e[0]);
        NodePtr b = expr(fn, *e.e[1]);
        int l = e.line;
        if (op == "+") return binaryNode<ArithOf<'+'>::T>(l, std::move(a), std::move(b));
        if (op == "-") return binaryNode<ArithOf<'-'>::T>(l, std::move(a), std::move(b));
        if (op == "*") return binaryNode<ArithOf<'*'>::T>(l, std::move(a), std::move(b));
        if (op == "/") return binaryNode<ArithOf<'/'>::T>(l, std::move(a), std::move(b));
        if (op == "%") return binaryNode<ArithOf<'%'>::T>(l, std::move(a), std::move(b));
        if (op == "==") return binaryNode<CompareOf<Cmp::Eq>::T>(l, std::move(a), std::move(b));
        if (op == "!=") return binaryNode<CompareOf<Cmp::Ne>::T>(l, std::move(a), std::move(b));
        if (op == "<") return binaryNode<CompareOf<Cmp::Lt>::T>(l, std::move(a), std::move(b));
        if (op == "<=") return binaryNode<CompareOf<Cmp::Le>::T>(l, std::move(a), std::move(b));
        if (op == ">") return binaryNode<CompareOf<Cmp::Gt>::T>(l, std::move(a), std::move(b));
        if (op == ">=") return binaryNode<CompareOf<Cmp::Ge>::T>(l, std::move(a), std::move(b));
        if (op == "&&") return std::make_unique<AndNode>(l, std::move(a), std::move(b));
        if (op == "||") return std::make_unique<OrNode>(l, std::move(a), std::move(b));
        if (op == "...") return std::make_unique<RangeNode>(l, std::move(a), std::move(b));
        // Uses the same codes as compoundOp, so `bitwise` sees '<' for both << and <<=, and 'u'
        // for >>> and >>>=.
        if (op == "<<" || op == ">>" || op == ">>>" || op == "&" || op == "|" || op == "^")
            return std::make_unique<BitNode>(l,
                                             op == ">>>"    ? 'u'
                                             : op[0] == '<' ? '<'
                                                            : op[0],
                                             std::move(a), std::move(b));
        fail(l, "Unknown operator " + op);
    }

    NodePtr unop(Fn& fn, const Expr& e) {
        const std::string& op = e.name;
        const Expr& target = *e.e[0];
        if (op == "++" || op == "--") {
            int delta = op == "++" ? 1 : -1;
            if (target.kind == ExprKind::Ident) return onPlace<Step>(fn, target.name, e.line, delta, e.flag);
            // A step has no right side; Write leaves `rhs` unused for this kind.
            Write step{Write::Kind::Step, nullptr, 0, delta, e.flag};
            if (target.kind == ExprKind::Field)
                return std::make_unique<FieldWrite>(e.line, expr(fn, *target.e[0]), target.name, std::move(step));
            if (target.kind == ExprKind::Index) {
                NodePtr obj = expr(fn, *target.e[0]);
                NodePtr key = expr(fn, *target.e[1]);
                return std::make_unique<IndexWrite>(e.line, std::move(obj), std::move(key), std::move(step));
            }
            fail(e.line, "Invalid " + op + " target");
        }
        NodePtr a = expr(fn, target);
        if (op == "-") return std::make_unique<NegNode>(e.line, std::move(a));
        if (op == "!") return std::make_unique<NotNode>(e.line, std::move(a));
        // Whatever operator is left counts as ~; its name is not checked here.
        return std::make_unique<BitNotNode>(e.line, std::move(a));
    }

    NodePtr call(Fn& fn, const Expr& e) {
        const Expr& callee = *e.e[0];
        // obj.name(...) is kept as one method call instead of a field read followed by a call, so
        // callMethod gets the receiver along with the name.
        if (callee.kind == ExprKind::Field) {
            NodePtr obj = expr(fn, *callee.e[0]);
            return std::make_unique<CallMethodNode>(e.line, std::move(obj), callee.name, list(fn, e.e, 1));
        }
        // A variable named trace in this or an enclosing function makes it an ordinary call. A
        // global of that name cannot be known yet, so TraceNode checks for it when it runs.
        if (callee.kind == ExprKind::Ident && callee.name == "trace" &&
            resolve(fn, callee.name).kind == Resolved::Kind::Global)
            return std::make_unique<TraceNode>(e.line, list(fn, e.e, 1));
        std::string what = callee.kind == ExprKind::Ident ? callee.name : "";
        NodePtr f = expr(fn, callee);
        return std::make_unique<CallValueNode>(e.line, std::move(f), list(fn, e.e, 1), what);
    }

    NodePtr forLoop(Fn& fn, const Expr& e) {
        const Expr& iter = *e.e[0];
        bool range = iter.kind == ExprKind::Binop && iter.name == "...";
        NodePtr from, to, it;
        if (range) {
            // The bounds are compiled before the loop variable exists, so in for (i in 0...i) the
            // end is an outer i.
            from = expr(fn, *iter.e[0]);
            to = expr(fn, *iter.e[1]);
        } else {
            it = expr(fn, iter);
        }
        size_t vars = fn.vars.size();
        int v = declare(fn, e.name);
        LoopVar lv{fn.vars[static_cast<size_t>(v)].slot, fn.vars[static_cast<size_t>(v)].boxed};
        ++fn.loops;
        NodePtr body = expr(fn, *e.e[1]);
        --fn.loops;
        // The loop variable is visible only in the body.
        fn.vars.resize(vars);
        if (range) return std::make_unique<ForRangeNode>(e.line, lv, std::move(from), std::move(to), std::move(body));
        return std::make_unique<ForInNode>(e.line, lv, std::move(it), std::move(body));
    }

    NodePtr function(Fn& parent, const Expr& e) {
        auto owned = std::make_unique<Proto>();
        // The unit owns the proto from here on. The raw pointer stays valid while nested functions
        // add more protos, since growing the vector moves only the owning pointers.
        Proto* p = owned.get();
        unit_->protos.push_back(std::move(owned));
        p->name = e.name;
        p->line = e.line;
        Fn fn;
        fn.parent = &parent;
        // Directly in the program the function becomes a global, so its name inside the body is
        // resolved as one and sees later reassignments.
        if (!parent.top) fn.self = e.name;
        int required = 0;
        for (size_t i = 0; i < e.params.size(); ++i) {
            const auto& ep = e.params[i];
            Param param;
            param.name = ep.name;
            param.optional = ep.optional;
            // Compiled in the new function and before its own parameter is declared, so a default
            // may use the parameters to its left but not itself or later ones.
            if (ep.value) param.value = expr(fn, *ep.value);
            int v = declare(fn, ep.name);
            param.slot = fn.vars[static_cast<size_t>(v)].slot;
            param.boxed = fn.vars[static_cast<size_t>(v)].boxed;
            // One past the last parameter that is not optional: for (a, ?b, c) it ends as 3, so an
            // optional one before it does not lower the count.
            if (!ep.optional) required = static_cast<int>(i) + 1;
            p->params.push_back(std::move(param));
        }
        p->required = required;
        p->body = expr(fn, *e.e[0]);
        p->slots = fn.next;
        // Complete only now, as captures are added while the defaults and the body are compiled.
        p->captures = fn.captures;
        NodePtr closure = std::make_unique<ClosureNode>(e.line, unit_.get(), p);
        if (e.name.empty()) return closure;
        if (parent.top) return std::make_unique<Assign<GlobalPlace>>(e.line, GlobalPlace{e.name}, std::move(closure));
        // Declared in the parent after the body is compiled, so recursion goes through `self` and
        // does not make the closure capture its own variable.
        int v = declare(parent, e.name);
        const Var& var = parent.vars[static_cast<size_t>(v)];
        return std::make_unique<VarNode>(e.line, var.slot, var.boxed, std::move(closure));
    }

    NodePtr newExpr(Fn& fn, const Expr& e) {
        std::string first = e.name.substr(0, e.name.find('.'));
        NodePtr cls;
        std::vector<std::string> fields;
        // Decided while compiling for variables that have a slot or an upvalue; otherwise the
        // whole path is kept for NewNode to look up at run time.
        if (resolve(fn, first).kind != Resolved::Kind::Global) {
            auto id = make<Expr>(ExprKind::Ident, e.line);
            id->name = first;
            cls = ident(fn, *id);
            size_t dot = first.size();
            // For "a.b.C" dot starts at 1: the first round takes "b" and moves to 3, the second
            // takes "C" and moves to 5, the length, which ends the loop.
            while (dot < e.name.size()) {
                size_t next = e.name.find('.', dot + 1);
                if (next == std::string::npos) next = e.name.size();
                fields.push_back(e.name.substr(dot + 1, next - dot - 1));
                dot = next;
            }
        }
        return std::make_unique<NewNode>(e.line, e.name, std::move(cls), std::move(fields), list(fn, e.e));
    }

    NodePtr tryExpr(Fn& fn, const Expr& e) {
        NodePtr body = expr(fn, *e.e[0]);
        std::vector<CatchClause> clauses;
        for (const auto& c : e.catches) {
            // Each clause has its own variable, dropped after its body, so clauses can reuse one
            // name and code after the try does not see it.
            size_t vars = fn.vars.size();
            int v = declare(fn, c.name);
            LoopVar var{fn.vars[static_cast<size_t>(v)].slot, fn.vars[static_cast<size_t>(v)].boxed};
            NodePtr b = expr(fn, *c.body);
            fn.vars.resize(vars);
            clauses.push_back({c.type, var, std::move(b)});
        }
        return std::make_unique<TryNode>(e.line, std::move(body), std::move(clauses));
    }

    NodePtr switchExpr(Fn& fn, const Expr& e) {
        NodePtr subject = expr(fn, *e.e[0]);
        std::vector<SwitchNode::Case> cases;
        for (const auto& c : e.cases) {
            SwitchNode::Case sc;
            // The order of the values is kept, because SwitchNode compares them in turn.
            sc.values = list(fn, c.values);
            sc.body = expr(fn, *c.body);
            cases.push_back(std::move(sc));
        }
        return std::make_unique<SwitchNode>(e.line, std::move(subject), std::move(cases), opt(fn, e.child(1)));
    }

    bool analysing_ = false;
    // Depth of the expression being compiled; it keeps counting into nested functions and decides
    // where stack guards go.
    int nest_ = 0;
    int nextId_ = 0;
    // Indexed by declaration id and kept between the passes; `declare` extends it as new ids
    // appear.
    std::vector<bool> captured_;
    std::shared_ptr<Unit> unit_;
};

}  // namespace

// A new Compiler for each program, so no capture marks carry over from one to the next. Compile
// errors leave as exceptions, and no unit is returned then.
std::shared_ptr<Unit> compile(const Expr& program) { return Compiler().run(program); }

}  // namespace hscript::run
