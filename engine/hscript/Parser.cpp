/*
 * Turns program text into a tree of Expr nodes: a lexer yields tokens on demand, a queue gives
 * lookahead, and recursive descent builds the nodes. Control runs from program through statement
 * and expr down to assignment, ternary, binary, unary, postfix and primary, with keywords handled
 * at the bottom. Statements are expressions too, so statementLike decides where operators and
 * suffixes stop. Compound nodes pass through done once their children are attached, which records
 * their depth; together with Nest this bounds both the recursion and the tree. The first error
 * ends the parse with an exception, and no partial tree is returned.
 */
#include "hscript/Parser.h"

#include "core/Reflect.h"
#include "core/Utf8.h"
#include "hscript/Error.h"
#include "hscript/Stack.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <deque>

namespace hscript {

// Registered without members, so reflection can hand a parsed program around but finds no fields
// in it.
REFLECT_CLASS(Expr, Object, "hscript.Expr") {}

REFLECT_CLASS(Parser, Object, "hscript.Parser") {
    c.field("line", &Parser::line);
    c.field("allowTypes", &Parser::allowTypes);
    c.method("parseString", [](Parser& p, const std::string& text) { return p.parseString(text); });
}

namespace {

// Bounds the parser's recursion (Nest) and the height of the tree (done) separately. A chain such
// as a + a + a is read in a loop, so it deepens the tree by one per operator without deepening the
// recursion.
constexpr int kMaxDepth = 400;

enum class Tok : uint8_t {
    Eof,
    Int,
    Float,
    String,
    Ident,
    Op,
    POpen,
    PClose,
    BkOpen,
    BkClose,
    BrOpen,
    BrClose,
    Comma,
    Semicolon,
    Dot,
    Question,
    Colon,
    At,
};

struct Token {
    Tok kind = Tok::Eof;
    int line = 0;
    std::string text;  // identifier, operator or string content
    int32_t i = 0;
    double f = 0;
};

// Operators, longest first so the first match is the longest.
constexpr std::string_view kOps[] = {">>>=", "...", "<<=", ">>=", ">>>", "==", "!=", "<=", ">=", "&&", "||", "+=", "-=",
                                     "*=",   "/=",  "%=",  "&=",  "|=",  "^=", "++", "--", "<<", ">>", "=>", "->", "+",
                                     "-",    "*",   "/",   "%",   "=",   "<",  ">",  "!",  "~",  "&",  "|",  "^"};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool identStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool identChar(char c) { return identStart(c) || (c >= '0' && c <= '9'); }
bool digit(char c) { return c >= '0' && c <= '9'; }

// Reads from a view, so the source text must outlive the lexer; tokens hold their own copies of
// the text.
class Lexer {
public:
    Lexer(std::string_view src, int line) : s_(src), line_(line) {}
    int line() const { return line_; }

    Token next() {
        skipSpace();
        Token t;
        // The line on which the token starts. A string with line breaks in it moves line_ further
        // while it is read.
        t.line = line_;
        // At the end the token keeps its default kind, Eof. Further calls give Eof again, so the
        // parser may look ahead past the end.
        if (p_ >= s_.size()) return t;
        char c = s_[p_];
        if (digit(c) || (c == '.' && p_ + 1 < s_.size() && digit(s_[p_ + 1]))) return number(t);
        if (identStart(c)) {
            size_t b = p_;
            while (p_ < s_.size() && identChar(s_[p_])) ++p_;
            t.kind = Tok::Ident;
            t.text = std::string(s_.substr(b, p_ - b));
            return t;
        }
        if (c == '"' || c == '\'') return string(t, c);
        auto single = [&](Tok k) {
            ++p_;
            t.kind = k;
            // Kept for error texts, where describe prints it.
            t.text = std::string(1, c);
            return t;
        };
        switch (c) {
        case '(': return single(Tok::POpen);
        case ')': return single(Tok::PClose);
        case '[': return single(Tok::BkOpen);
        case ']': return single(Tok::BkClose);
        case '{': return single(Tok::BrOpen);
        case '}': return single(Tok::BrClose);
        case ',': return single(Tok::Comma);
        case ';': return single(Tok::Semicolon);
        case '?': return single(Tok::Question);
        case ':': return single(Tok::Colon);
        case '@': return single(Tok::At);
        case '.':
            // Three dots go on to the operator table as the range operator; one dot is a field
            // access.
            if (s_.substr(p_, 3) != "...") return single(Tok::Dot);
            break;
        default: break;
        }
        for (std::string_view op : kOps) {
            if (s_.substr(p_, op.size()) == op) {
                p_ += op.size();
                t.kind = Tok::Op;
                t.text = std::string(op);
                return t;
            }
        }
        // A control byte would be invisible in the message, so it is shown by number: byte 1 reads
        // as "code 1".
        std::string shown = (static_cast<unsigned char>(c) < 32) ? "code " + std::to_string(static_cast<int>(c))
                                                                 : std::string("'") + c + "'";
        throw Error(line_, "Unexpected character " + shown);
    }

private:
    void skipSpace() {
        while (p_ < s_.size()) {
            char c = s_[p_];
            if (c == '\n') {
                ++line_;
                ++p_;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++p_;
            } else if (c == '/' && p_ + 1 < s_.size() && s_[p_ + 1] == '/') {
                while (p_ < s_.size() && s_[p_] != '\n') ++p_;
            } else if (c == '/' && p_ + 1 < s_.size() && s_[p_ + 1] == '*') {
                // An unclosed comment is reported at the line where it began, not at the end of
                // the text.
                int start = line_;
                p_ += 2;
                for (;;) {
                    if (p_ + 1 >= s_.size()) throw Error(start, "Unclosed comment");
                    if (s_[p_] == '*' && s_[p_ + 1] == '/') break;
                    if (s_[p_] == '\n') ++line_;
                    ++p_;
                }
                p_ += 2;
            } else {
                break;
            }
        }
    }

    Token number(Token& t) {
        size_t b = p_;
        if (s_[p_] == '0' && p_ + 1 < s_.size() && (s_[p_ + 1] == 'x' || s_[p_ + 1] == 'X')) {
            p_ += 2;
            uint32_t v = 0;
            size_t digits = 0;
            while (p_ < s_.size() && hexDigit(s_[p_]) >= 0) {
                // Each digit shifts in four bits and bits above 32 fall off, so 0xFFFFFFFF ends as
                // the Int -1. Unlike decimal literals, hex ones do not turn into Float when they
                // are large.
                v = (v << 4) | static_cast<uint32_t>(hexDigit(s_[p_]));
                ++p_;
                ++digits;
            }
            if (digits == 0) throw Error(line_, "Invalid number");
            t.kind = Tok::Int;
            t.i = static_cast<int32_t>(v);
            return t;
        }
        bool isFloat = false;
        while (p_ < s_.size() && digit(s_[p_])) ++p_;
        // The dot belongs to the number just when a digit follows it. Thus 0...10 gives 0, ... and
        // 10, and 1.foo leaves the dot for a field access.
        if (p_ + 1 < s_.size() && s_[p_] == '.' && digit(s_[p_ + 1])) {
            isFloat = true;
            ++p_;
            while (p_ < s_.size() && digit(s_[p_])) ++p_;
        }
        if (p_ < s_.size() && (s_[p_] == 'e' || s_[p_] == 'E')) {
            isFloat = true;
            ++p_;
            if (p_ < s_.size() && (s_[p_] == '+' || s_[p_] == '-')) ++p_;
            // An exponent needs at least one digit: 1e5 and 1e-5 pass, 1e and 1e+ are errors.
            if (p_ >= s_.size() || !digit(s_[p_])) throw Error(line_, "Invalid number");
            while (p_ < s_.size() && digit(s_[p_])) ++p_;
        }
        std::string text(s_.substr(b, p_ - b));
        double v = std::strtod(text.c_str(), nullptr);
        // Whole numbers that fit stay Int: 2147483647 is an Int and 2147483648 a Float. A double
        // holds both exactly, so the comparison is exact at the limit. With a fraction or exponent
        // the literal is a Float whatever its value, so 1e3 is one as well.
        if (!isFloat && v <= 2147483647.0) {
            t.kind = Tok::Int;
            t.i = static_cast<int32_t>(v);
        } else {
            t.kind = Tok::Float;
            t.f = v;
        }
        return t;
    }

    Token string(Token& t, char quote) {
        int start = line_;
        ++p_;
        std::string out;
        for (;;) {
            if (p_ >= s_.size()) throw Error(start, "Unterminated string");
            char c = s_[p_++];
            if (c == quote) break;
            // Strings may run over several lines; the breaks become part of the text and are
            // counted here, so later tokens keep correct lines.
            if (c == '\n') ++line_;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (p_ >= s_.size()) throw Error(start, "Unterminated string");
            char e = s_[p_++];
            switch (e) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case '0': out += '\0'; break;
            case '\\': out += '\\'; break;
            case '"': out += '"'; break;
            case '\'': out += '\''; break;
            case '$': out += '$'; break;
            case 'x': {
                // Characters past the end count as -1, so a string cut off inside the escape fails
                // with the same error as a wrong digit.
                int h1 = p_ < s_.size() ? hexDigit(s_[p_]) : -1;
                int h2 = p_ + 1 < s_.size() ? hexDigit(s_[p_ + 1]) : -1;
                if (h1 < 0 || h2 < 0) throw Error(line_, "Invalid escape sequence \\x");
                p_ += 2;
                // The two digits name a code point, not a raw byte: \xE9 passes 14 * 16 + 9 = 233
                // on to be encoded.
                appendUtf8(out, static_cast<char32_t>(h1 * 16 + h2));
                break;
            }
            case 'u': {
                uint32_t cp = 0;
                if (p_ < s_.size() && s_[p_] == '{') {
                    ++p_;
                    int n = 0;
                    // Six digits at most keep cp within 24 bits, so it cannot overflow. A seventh
                    // digit is left unread and fails the test for the closing brace.
                    while (p_ < s_.size() && hexDigit(s_[p_]) >= 0 && n < 6) {
                        cp = cp * 16 + static_cast<uint32_t>(hexDigit(s_[p_++]));
                        ++n;
                    }
                    if (n == 0 || p_ >= s_.size() || s_[p_] != '}') throw Error(line_, "Invalid escape sequence \\u");
                    ++p_;
                } else {
                    for (int k = 0; k < 4; ++k) {
                        int h = p_ < s_.size() ? hexDigit(s_[p_]) : -1;
                        if (h < 0) throw Error(line_, "Invalid escape sequence \\u");
                        cp = cp * 16 + static_cast<uint32_t>(h);
                        ++p_;
                    }
                }
                if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) throw Error(line_, "Invalid escape sequence \\u");
                appendUtf8(out, static_cast<char32_t>(cp));
                break;
            }
            default: throw Error(line_, std::string("Invalid escape sequence \\") + e);
            }
        }
        t.kind = Tok::String;
        t.text = std::move(out);
        return t;
    }

    std::string_view s_;
    size_t p_ = 0;
    int line_;
};

std::string describe(const Token& t) {
    switch (t.kind) {
    case Tok::Eof: return "end of file";
    case Tok::Int: return std::to_string(t.i);
    case Tok::Float: return formatFloat(t.f);
    case Tok::String: return "\"" + t.text + "\"";
    default: return t.text;
    }
}

// Binary operator precedence; higher binds tighter. 0: not a binary operator.
int precedence(const Token& t) {
    if (t.kind != Tok::Op) return 0;
    const std::string& o = t.text;
    if (o == "||") return 1;
    if (o == "&&") return 2;
    // Looser than arithmetic, so 0...n + 1 runs to n + 1.
    if (o == "...") return 3;
    if (o == "==" || o == "!=" || o == "<" || o == "<=" || o == ">" || o == ">=") return 4;
    // Tighter than comparison, unlike in C: a & 1 == 0 means (a & 1) == 0. The three operators
    // share one level and group from the left.
    if (o == "|" || o == "&" || o == "^") return 5;
    if (o == "<<" || o == ">>" || o == ">>>") return 6;
    if (o == "+" || o == "-") return 7;
    if (o == "*" || o == "/") return 8;
    // Tighter than * and /: 2 * 7 % 4 is 2 * (7 % 4) = 6, where C would give 14 % 4 = 2.
    if (o == "%") return 9;
    // Assignments, => and -> end up here, so binary stops in front of them and leaves them to its
    // callers.
    return 0;
}

// Constructs that end a statement: no operator or suffix continues them
// ("for (...) {...}" followed by "[a, b]" is two statements).
bool statementLike(const Expr& e) {
    // Parentheses turn a statement back into a value, so (if (a) 1 else 2) + 3 goes on with the
    // addition.
    if (e.parenthesized) return false;
    switch (e.kind) {
    case ExprKind::Block:
    case ExprKind::While:
    case ExprKind::For:
    case ExprKind::Switch:
    case ExprKind::Try: return true;
    // The flag marks a ternary, which is an ordinary value.
    case ExprKind::If: return !e.flag;
    // With a block body the function ends at its brace, so a "(" on the next line does not call
    // it. With an expression body, that expression has already taken the operators that follow it.
    case ExprKind::Function: return e.child(0) && e.child(0)->kind == ExprKind::Block;
    default: return false;
    }
}

bool isAssign(const Token& t) {
    if (t.kind != Tok::Op) return false;
    static const std::array<std::string_view, 12> ops = {
        "=", "+=", "-=", "*=", "/=", "%=", "<<=", ">>=", ">>>=", "&=", "|=", "^="};
    return std::find(ops.begin(), ops.end(), t.text) != ops.end();
}

// The state of a single parse. It reads the options from its owner and writes back the line
// reached.
class Impl {
public:
    Impl(std::string_view src, Parser& owner) : lex_(src, owner.line), owner_(owner) {}

    Ref<Expr> program() {
        auto block = mk(ExprKind::Block, peek().line);
        while (peek().kind != Tok::Eof) {
            block->e.push_back(statement());
            endStatement(Tok::Eof);
        }
        owner_.line = lex_.line();
        return done(block);
    }

private:
    // Tokens.
    const Token& peek(size_t k = 0) {
        while (buf_.size() <= k) buf_.push_back(lex_.next());
        // The reference points into the queue. A deque keeps it valid while more tokens are added
        // at the back, so looking further ahead is fine, but taking that token ends its life. Copy
        // what is needed before calling take.
        return buf_[k];
    }
    Token take() {
        peek();
        Token t = std::move(buf_.front());
        buf_.pop_front();
        // Remembered for endStatement and caseBody, which allow a missing ";" after a "}". Peeking
        // does not change it.
        last_ = t.kind;
        return t;
    }
    bool isOp(const Token& t, std::string_view op) const { return t.kind == Tok::Op && t.text == op; }
    bool isIdent(const Token& t, std::string_view id) const { return t.kind == Tok::Ident && t.text == id; }
    [[noreturn]] void unexpected(const Token& t) { throw Error(t.line, "Unexpected " + describe(t)); }
    Token expect(Tok kind) {
        if (peek().kind != kind) unexpected(peek());
        return take();
    }
    // Keywords arrive as plain Ident tokens, so a name spelled like one is accepted wherever this
    // is used.
    std::string ident() {
        if (peek().kind != Tok::Ident) unexpected(peek());
        return take().text;
    }
    bool accept(Tok kind) {
        if (peek().kind != kind) return false;
        take();
        return true;
    }

    // Nodes.
    Ref<Expr> mk(ExprKind k, int line) { return make<Expr>(k, line); }
    // To be called once the children are attached, since the depth comes from them: in a + b * c
    // the product has depth 2 and the sum 3. Missing children, such as an absent else, are
    // skipped, but catch and case bodies and case values must be set.
    Ref<Expr> done(Ref<Expr> e) {
        int d = 0;
        for (auto& c : e->e)
            if (c) d = std::max(d, c->depth);
        for (auto& p : e->params)
            if (p.value) d = std::max(d, p.value->depth);
        for (auto& c : e->catches) d = std::max(d, c.body->depth);
        for (auto& c : e->cases) {
            d = std::max(d, c.body->depth);
            for (auto& v : c.values) d = std::max(d, v->depth);
        }
        e->depth = d + 1;
        if (e->depth > kMaxDepth) throw Error(e->line, "Expression nested too deeply");
        return e;
    }
    // Counts one level of recursion for as long as it lives and gives it back on return or
    // exception. The C stack is tested first, as large frames can use it up before the count
    // reaches its limit.
    struct Nest {
        explicit Nest(Impl& p) : p(p) {
            if (stackExhausted()) stackOverflow(p.peek().line);
            if (++p.nest_ > kMaxDepth) throw Error(p.peek().line, "Expression nested too deeply");
        }
        ~Nest() { --p.nest_; }
        Impl& p;
    };

    // A body of a function, loop, if, try or catch: `{}` is an empty block there.
    Ref<Expr> body() {
        // Left to braces(), {} would be an object without fields, and statementLike would no
        // longer see function() {} as finished. Two tokens of lookahead settle this before
        // anything is taken.
        if (peek().kind == Tok::BrOpen && peek(1).kind == Tok::BrClose) {
            int line = take().line;
            take();
            return done(mk(ExprKind::Block, line));
        }
        return expr();
    }

    // After a statement: ";" or the end of the enclosing block; may be left
    // out after a "}".
    void endStatement(Tok closer) {
        if (accept(Tok::Semicolon)) return;
        if (peek().kind == closer || peek().kind == Tok::Eof) return;
        // This looks at the last token, not at the kind of statement, so var o = {a: 1} may drop
        // its ";" just as an if with a block may.
        if (last_ == Tok::BrClose) return;
        unexpected(peek());
    }

    Ref<Expr> statement() { return expr(); }

    Ref<Expr> expr() {
        Nest n(*this);
        return assignment();
    }

    Ref<Expr> assignment() {
        auto left = ternary();
        if (!statementLike(*left) && isAssign(peek())) {
            Token op = take();
            // The right side goes back through expr, so assignments group from the right: a = b =
            // 1 is a = (b = 1).
            auto right = expr();
            auto e = mk(ExprKind::Binop, op.line);
            e->name = op.text;
            e->e = {left, right};
            return done(e);
        }
        return left;
    }

    Ref<Expr> ternary() {
        auto cond = binary(1);
        // A finished statement is not a condition; a "?" after it is left for the caller.
        if (statementLike(*cond) || peek().kind != Tok::Question) return cond;
        int line = take().line;
        auto a = expr();
        expect(Tok::Colon);
        // Both branches are full expressions, so a ? b : c ? d : e nests to the right, and an
        // assignment after the ":" belongs to the else branch.
        auto b = expr();
        auto e = mk(ExprKind::If, line);
        e->flag = true;
        e->e = {cond, a, b};
        return done(e);
    }

    Ref<Expr> binary(int minPrec) {
        auto left = unary();
        // Ends the expression here, so a "-" on the line after if (a) {...} starts a new statement
        // rather than a subtraction.
        if (statementLike(*left)) return left;
        for (;;) {
            int prec = precedence(peek());
            if (prec == 0 || prec < minPrec) return left;
            Token op = take();
            // Asking for one level more on the right makes equal operators group from the left: in
            // 10 - 3 - 2 the right side stops at the second minus, which gives (10 - 3) - 2 = 5.
            // In 1 + 2 * 3 the product is tighter and goes to the right side.
            auto right = binary(prec + 1);
            auto e = mk(ExprKind::Binop, op.line);
            e->name = op.text;
            e->e = {left, right};
            left = done(e);
        }
    }

    Ref<Expr> unary() {
        // Prefix operators recurse here without passing through expr, so they need a count of
        // their own. A pair of parentheses therefore costs two levels, one in expr and one here.
        Nest n(*this);
        const Token& t = peek();
        if (t.kind == Tok::Op &&
            (t.text == "-" || t.text == "!" || t.text == "~" || t.text == "++" || t.text == "--")) {
            Token op = take();
            // Suffixes are read by the inner call, so -a.b negates the field and not a.
            auto operand = unary();
            if (op.text == "-" && operand->kind == ExprKind::Const && operand->value.isNumber()) {
                // A minus before a literal is folded into the constant. The smallest Int has no
                // positive Int counterpart, so it becomes a Float: -0x80000000 gives 2147483648.0.
                if (operand->value.isInt() && operand->value.asInt() != INT32_MIN)
                    operand->value = Dynamic(-operand->value.asInt());
                else operand->value = Dynamic(-operand->value.asFloat());
                return operand;
            }
            auto e = mk(ExprKind::Unop, op.line);
            e->name = op.text;
            e->flag = true;
            e->e = {operand};
            return done(e);
        }
        return postfix(primary());
    }

    Ref<Expr> postfix(Ref<Expr> e) {
        if (statementLike(*e)) return e;
        for (;;) {
            const Token& t = peek();
            if (t.kind == Tok::Dot) {
                // The node gets the line of its dot, so each link of a chain spread over several
                // lines carries its own line.
                int line = take().line;
                if (peek().kind != Tok::Ident) unexpected(peek());
                auto f = mk(ExprKind::Field, line);
                f->name = take().text;
                f->e = {e};
                e = done(f);
            } else if (t.kind == Tok::POpen) {
                int line = take().line;
                auto c = mk(ExprKind::Call, line);
                // The callee goes in before the arguments are appended: f(1, 2) gives f, 1, 2.
                c->e.push_back(e);
                arguments(c->e);
                e = done(c);
            } else if (t.kind == Tok::BkOpen) {
                int line = take().line;
                auto i = mk(ExprKind::Index, line);
                i->e = {e, expr()};
                expect(Tok::BkClose);
                e = done(i);
            } else if (isOp(t, "++") || isOp(t, "--")) {
                Token op = take();
                auto u = mk(ExprKind::Unop, op.line);
                u->name = op.text;
                u->flag = false;
                u->e = {e};
                e = done(u);
            } else {
                return e;
            }
        }
    }

    // After "(": expressions separated by ",", up to ")".
    void arguments(std::vector<Ref<Expr>>& out) {
        if (accept(Tok::PClose)) return;
        for (;;) {
            out.push_back(expr());
            if (accept(Tok::PClose)) return;
            expect(Tok::Comma);
            if (accept(Tok::PClose)) return;  // trailing comma
        }
    }

    // Reads an annotation such as @:name.part(args) and drops it. A "(" after the name is taken as
    // its arguments, so in @:a (x) the x is dropped and another expression has to follow.
    void metadata() {
        accept(Tok::Colon);
        ident();
        while (peek().kind == Tok::Dot) {
            take();
            ident();
        }
        if (peek().kind == Tok::POpen) {
            take();
            std::vector<Ref<Expr>> ignored;
            arguments(ignored);
        }
    }

    // Skips done because a leaf has the default depth of 1 already.
    Ref<Expr> constant(Dynamic v, int line) {
        auto e = mk(ExprKind::Const, line);
        e->value = std::move(v);
        return e;
    }

    Ref<Expr> primary() {
        const Token& t = peek();
        switch (t.kind) {
        case Tok::Int: {
            Token n = take();
            return constant(Dynamic(n.i), n.line);
        }
        case Tok::Float: {
            Token n = take();
            return constant(Dynamic(n.f), n.line);
        }
        case Tok::String: {
            Token s = take();
            return constant(Dynamic(std::move(s.text)), s.line);
        }
        case Tok::At:
            take();
            metadata();
            // The annotated expression stands in for the annotation. Going through unary admits
            // prefix operators and counts a run of annotations as nesting.
            return unary();
        case Tok::POpen: {
            take();
            auto inner = expr();
            if (peek().kind == Tok::Colon) {  // (e : Type)
                take();
                type();
            }
            expect(Tok::PClose);
            // Marked on the inner node itself, with no node for the parentheses; statementLike
            // reads the mark.
            inner->parenthesized = true;
            return inner;
        }
        case Tok::BkOpen: return arrayLiteral();
        case Tok::BrOpen: return braces();
        case Tok::Ident: return keywordOrIdent();
        default: unexpected(t);
        }
    }

    Ref<Expr> keywordOrIdent() {
        // Taken by value, because id refers to its text while further tokens are read below.
        Token t = take();
        const std::string& id = t.text;
        if (id == "true") return constant(Dynamic(true), t.line);
        if (id == "false") return constant(Dynamic(false), t.line);
        if (id == "null") return constant(Dynamic(), t.line);
        if (id == "var" || id == "final") return varDecl(t.line);
        if (id == "if") {
            auto e = mk(ExprKind::If, t.line);
            expect(Tok::POpen);
            auto cond = expr();
            expect(Tok::PClose);
            auto then = body();
            Ref<Expr> otherwise;
            // Lets if (a) b; else c parse. The ";" is taken just when else follows; otherwise it
            // stays to end the statement.
            if (peek().kind == Tok::Semicolon && isIdent(peek(1), "else")) take();
            if (isIdent(peek(), "else")) {
                take();
                // An inner if takes the else first, so an else belongs to the nearest if before
                // it.
                otherwise = body();
            }
            e->e = {cond, then, otherwise};
            return done(e);
        }
        if (id == "while") {
            auto e = mk(ExprKind::While, t.line);
            expect(Tok::POpen);
            auto cond = expr();
            expect(Tok::PClose);
            e->e = {cond, body()};
            return done(e);
        }
        if (id == "do") {
            auto e = mk(ExprKind::While, t.line);
            e->flag = true;
            auto b = body();
            if (peek().kind == Tok::Semicolon && isIdent(peek(1), "while")) take();
            if (!isIdent(peek(), "while")) unexpected(peek());
            take();
            expect(Tok::POpen);
            auto cond = expr();
            expect(Tok::PClose);
            // The body was read first but is stored second, so do-while shares the layout of while
            // and differs by the flag.
            e->e = {cond, b};
            return done(e);
        }
        if (id == "for") {
            auto e = mk(ExprKind::For, t.line);
            expect(Tok::POpen);
            e->name = ident();
            if (!isIdent(peek(), "in")) unexpected(peek());
            take();
            // A range such as 0...10 is read as an ordinary Binop named "...".
            auto iter = expr();
            expect(Tok::PClose);
            e->e = {iter, body()};
            return done(e);
        }
        if (id == "break") return mk(ExprKind::Break, t.line);
        if (id == "continue") return mk(ExprKind::Continue, t.line);
        if (id == "return") {
            auto e = mk(ExprKind::Return, t.line);
            const Token& n = peek();
            // Without a value, e stays empty and child(0) gives null. Line breaks are not tokens,
            // so a return with no ";" takes the expression on the next line as its value.
            if (n.kind != Tok::Semicolon && n.kind != Tok::BrClose && n.kind != Tok::Eof) e->e = {expr()};
            return done(e);
        }
        if (id == "function") return function(t.line);
        if (id == "throw") {
            auto e = mk(ExprKind::Throw, t.line);
            e->e = {expr()};
            return done(e);
        }
        if (id == "new") {
            auto e = mk(ExprKind::New, t.line);
            e->name = ident();
            while (peek().kind == Tok::Dot) {
                take();
                e->name += "." + ident();
            }
            if (isOp(peek(), "<")) typeParams();
            expect(Tok::POpen);
            arguments(e->e);
            return done(e);
        }
        // Both forms, cast(e, T) and cast e, leave just the inner expression, so the tree holds no
        // trace of the cast or its type. The type is read even when allowTypes is off.
        if (id == "cast") {
            if (peek().kind == Tok::POpen) {
                take();
                auto inner = expr();
                if (accept(Tok::Comma)) type(true);
                expect(Tok::PClose);
                return inner;
            }
            return unary();
        }
        if (id == "switch") return switchExpr(t.line);
        if (id == "try") return tryExpr(t.line);
        auto e = mk(ExprKind::Ident, t.line);
        e->name = id;
        return e;
    }

    Ref<Expr> varDecl(int line) {
        std::vector<Ref<Expr>> decls;
        for (;;) {
            Token nameTok = peek();
            auto v = mk(ExprKind::Var, nameTok.line);
            v->name = ident();
            if (peek().kind == Tok::Colon) {
                take();
                type();
            }
            Ref<Expr> init;
            if (isOp(peek(), "=")) {
                take();
                init = expr();
            }
            v->e = {init};
            decls.push_back(done(v));
            if (!accept(Tok::Comma)) break;
        }
        // Several declarations go into a Group, since a Block would give them a scope of their own
        // and hide them from the statements that follow.
        if (decls.size() == 1) return decls[0];
        auto g = mk(ExprKind::Group, line);
        g->e = std::move(decls);
        return done(g);
    }

    Ref<Expr> function(int line) {
        auto f = mk(ExprKind::Function, line);
        if (peek().kind == Tok::Ident) f->name = take().text;
        expect(Tok::POpen);
        if (!accept(Tok::PClose)) {
            for (;;) {
                Expr::Param p;
                if (accept(Tok::Question)) p.optional = true;
                p.name = ident();
                if (peek().kind == Tok::Colon) {
                    take();
                    type();
                }
                if (isOp(peek(), "=")) {
                    take();
                    p.value = expr();
                    // A default makes the parameter optional even without a leading "?".
                    p.optional = true;
                }
                f->params.push_back(std::move(p));
                if (accept(Tok::PClose)) break;
                expect(Tok::Comma);
            }
        }
        if (peek().kind == Tok::Colon) {
            take();
            type();
        }
        f->e = {body()};
        return done(f);
    }

    Ref<Expr> switchExpr(int line) {
        auto s = mk(ExprKind::Switch, line);
        // The parentheses around the subject are part of the expression, so switch x {...} works
        // as well as switch (x) {...}.
        auto subject = expr();
        expect(Tok::BrOpen);
        Ref<Expr> def;
        for (;;) {
            const Token& t = peek();
            if (t.kind == Tok::BrClose) {
                take();
                break;
            }
            if (isIdent(t, "case")) {
                int line = take().line;
                Expr::Case c;
                bool wildcard = false;
                for (;;) {
                    // The underscore is a wildcard when ":" or "," follows it; in _ + 1 it is an
                    // ordinary name.
                    if (isIdent(peek(), "_") && (peek(1).kind == Tok::Colon || peek(1).kind == Tok::Comma)) {
                        take();
                        wildcard = true;
                    } else {
                        c.values.push_back(expr());
                    }
                    if (!accept(Tok::Comma)) break;
                }
                expect(Tok::Colon);
                c.body = caseBody(line);
                // With a wildcard among the values the body becomes the default, and values listed
                // beside it are not stored: case 1, _: leaves no case for 1. The last default or
                // wildcard read is the one kept.
                if (wildcard) def = c.body;
                else s->cases.push_back(std::move(c));
            } else if (isIdent(t, "default")) {
                int l = take().line;
                expect(Tok::Colon);
                def = caseBody(l);
            } else {
                unexpected(t);
            }
        }
        s->e = {subject, def};
        return done(s);
    }

    // Statements up to the next case, default or "}".
    Ref<Expr> caseBody(int line) {
        auto b = mk(ExprKind::Block, line);
        for (;;) {
            const Token& t = peek();
            // The next label ends the body, so no break is needed between cases. At the end of the
            // text the loop stops too, and switchExpr reports the missing brace.
            if (t.kind == Tok::BrClose || t.kind == Tok::Eof || isIdent(t, "case") || isIdent(t, "default")) break;
            b->e.push_back(statement());
            if (accept(Tok::Semicolon)) continue;
            const Token& n = peek();
            // Unlike endStatement, this also accepts a following label in place of the ";", as in
            // case 1: a case 2: b.
            if (n.kind == Tok::BrClose || isIdent(n, "case") || isIdent(n, "default") || last_ == Tok::BrClose)
                continue;
            unexpected(n);
        }
        return done(b);
    }

    Ref<Expr> tryExpr(int line) {
        auto t = mk(ExprKind::Try, line);
        t->e = {body()};
        while (isIdent(peek(), "catch")) {
            take();
            Expr::Catch c;
            expect(Tok::POpen);
            c.name = ident();
            if (peek().kind == Tok::Colon) {
                take();
                // Read even when allowTypes is off, because a catch keeps the type's name instead
                // of dropping it.
                c.type = type(true);
            }
            expect(Tok::PClose);
            c.body = body();
            t->catches.push_back(std::move(c));
        }
        if (t->catches.empty()) unexpected(peek());
        return done(t);
    }

    Ref<Expr> arrayLiteral() {
        int line = take().line;
        if (accept(Tok::BkClose)) return done(mk(ExprKind::ArrayDecl, line));
        auto first = expr();
        // The token after the first element decides between map and array. The => has no
        // precedence, so expr stops in front of it. An empty [] has no such token and is an array.
        if (isOp(peek(), "=>")) {
            auto m = mk(ExprKind::MapDecl, line);
            take();
            m->e = {first, expr()};
            while (accept(Tok::Comma)) {
                // Allows a trailing comma.
                if (peek().kind == Tok::BkClose) break;
                auto k = expr();
                if (!isOp(peek(), "=>")) unexpected(peek());
                take();
                m->e.push_back(k);
                m->e.push_back(expr());
            }
            expect(Tok::BkClose);
            return done(m);
        }
        auto a = mk(ExprKind::ArrayDecl, line);
        a->e.push_back(first);
        while (accept(Tok::Comma)) {
            if (peek().kind == Tok::BkClose) break;
            a->e.push_back(expr());
        }
        expect(Tok::BkClose);
        return done(a);
    }

    Ref<Expr> braces() {
        int line = peek().line;
        const Token& a = peek(1);
        // An object needs a name or string followed by ":", or nothing at all between the braces:
        // {a: 1} and {} are objects, {a; } is a block.
        bool object = a.kind == Tok::BrClose ||
                      ((a.kind == Tok::Ident || a.kind == Tok::String) && peek(2).kind == Tok::Colon);
        // Taken after the decision, since the lookahead counts from the brace.
        take();
        if (object) {
            auto o = mk(ExprKind::ObjectDecl, line);
            while (!accept(Tok::BrClose)) {
                const Token& k = peek();
                if (k.kind != Tok::Ident && k.kind != Tok::String) unexpected(k);
                o->names.push_back(take().text);
                expect(Tok::Colon);
                o->e.push_back(expr());
                if (accept(Tok::BrClose)) break;
                // A trailing comma is allowed: the loop condition then finds the closing brace.
                expect(Tok::Comma);
            }
            return done(o);
        }
        auto b = mk(ExprKind::Block, line);
        while (!accept(Tok::BrClose)) {
            if (peek().kind == Tok::Eof) unexpected(peek());
            b->e.push_back(statement());
            endStatement(Tok::BrClose);
        }
        return done(b);
    }

    // Types: read and dropped. Returns the type's name (for catch clauses).
    std::string type(bool always = false) {
        // The option governs annotations that scripts may leave out. Callers pass true for nested
        // types, whose outer type was already admitted, and where the syntax itself contains a
        // type.
        if (!owner_.allowTypes && !always) throw Error(peek().line, "Type annotations are not allowed");
        Nest n(*this);
        std::string name;
        const Token& t = peek();
        if (t.kind == Tok::POpen) {
            take();
            if (!accept(Tok::PClose)) {
                for (;;) {
                    type(true);
                    if (accept(Tok::PClose)) break;
                    expect(Tok::Comma);
                }
            }
        } else if (t.kind == Tok::BrOpen) {
            take();
            // A structure type is skipped by counting braces, whatever stands between them. The
            // Eof test ends the loop on an unclosed one, as the lexer would go on giving Eof.
            int depth = 1;
            while (depth > 0) {
                Token x = take();
                if (x.kind == Tok::Eof) unexpected(x);
                if (x.kind == Tok::BrOpen) ++depth;
                if (x.kind == Tok::BrClose) --depth;
            }
        } else {
            accept(Tok::Question);
            name = ident();
            while (peek().kind == Tok::Dot) {
                take();
                name += "." + ident();
            }
            if (isOp(peek(), "<")) typeParams();
        }
        // A function type such as Int -> Int -> Void is read by recursion. The name returned is
        // that of the first part, here Int; a type that starts with "(" or "{" gives an empty
        // name.
        if (isOp(peek(), "->")) {
            take();
            type(true);
        }
        return name;
    }

    void typeParams() {
        take();  // <
        for (;;) {
            type(true);
            if (accept(Tok::Comma)) continue;
            closeAngle();
            return;
        }
    }

    // Ends a type parameter list, splitting ">>", ">=" and the like.
    void closeAngle() {
        if (peek().kind != Tok::Op || peek().text.empty() || peek().text[0] != '>') unexpected(peek());
        if (peek().text == ">") {
            take();
            return;
        }
        // Shortens the queued token in place and leaves the rest for the caller. In Map<String,
        // Array<Int>> the lexer gives ">>": the inner list cuts it to ">", which the outer one
        // takes. In a:Array<Int>=[] the ">=" becomes "=", and varDecl finds its initial value.
        buf_.front().text.erase(0, 1);
    }

    Lexer lex_;
    Parser& owner_;
    std::deque<Token> buf_;
    Tok last_ = Tok::Eof;
    int nest_ = 0;
};

}  // namespace

Ref<Expr> Parser::parseString(std::string_view text) {
    // A new Impl for each call, so no tokens or nesting counts carry over. The text need not
    // outlive the call, because the nodes hold their own strings.
    Impl impl(text, *this);
    return impl.program();
}

}  // namespace hscript
