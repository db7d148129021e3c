/*
 * Runs script programs from text to result and compares the value, its printed form or the error
 * message. The fixture owns one parser and one interpreter per test: run() resets the line number,
 * parses and executes, text() prints the result, and error() returns the message. Globals stay on
 * the interpreter between runs, so programs within a test can see what earlier ones left. HsProbe
 * is a C++ class registered for scripts, and its setter, callback and live count show what crosses
 * between the two sides. Trace output goes to a list while a test runs.
 */
#include "core/Reflect.h"
#include "core/Trace.h"
#include "hscript/Error.h"
#include "hscript/Interp.h"
#include "hscript/Parser.h"

#include <gtest/gtest.h>

namespace {

// Both constructors and the destructor keep alive in step with the number of live probes, which is
// how the cycle test sees whether memory came back.
class HsProbe : public Object {
    REFLECT_CLASS_DECL(HsProbe)
public:
    HsProbe() { ++alive; }
    explicit HsProbe(int v) : value(v) { ++alive; }
    ~HsProbe() override { --alive; }
    int value = 0;
    double scale = 1;
    int setterCalls = 0;
    std::function<Dynamic(Dynamic)> callback;
    Dynamic held;
    // Stores twice the given value, so a write that ran the setter can be told from a plain field
    // write: 3 becomes 6.
    double set_scale(double v) {
        ++setterCalls;
        scale = v * 2;
        return scale;
    }
    int add(int a, int b) { return a + b; }
    // Calls the stored function from C++, so an error thrown by a script closure has to pass
    // through engine code on its way out. Returns null when no callback is set.
    Dynamic fire(const Dynamic& arg) { return callback ? callback(arg) : Dynamic(); }
    static int twice(int v) { return v * 2; }
    // Lets a script hand a function to the engine and have it called at once, whether it is a
    // script closure or an engine function such as twice.
    static Dynamic apply(const Dynamic& fn, int v) { return fn({Dynamic(v)}); }
    static int counter;
    static int alive;
};
int HsProbe::counter = 0;
int HsProbe::alive = 0;

}  // namespace

// Scripts create the class by the path given here, as in new test.hs.Probe().
REFLECT_CLASS(HsProbe, Object, "test.hs.Probe") {
    c.field("value", &HsProbe::value);
    // Naming the setter sends script writes to scale through set_scale.
    c.prop("scale", &HsProbe::scale, &HsProbe::set_scale);
    c.field("setterCalls", &HsProbe::setterCalls);
    c.field("callback", &HsProbe::callback);
    c.field("held", &HsProbe::held);
    // The list holds defaults for the trailing parameters, so add(1) means add(1, 10) and gives
    // 11.
    c.method("add", &HsProbe::add, {10});
    c.method("fire", &HsProbe::fire);
    c.staticMethod("twice", &HsProbe::twice);
    c.staticMethod("apply", &HsProbe::apply);
    c.staticField("counter", &HsProbe::counter);
    // The default lets scripts leave the argument out; value is then 0.
    c.ctor<int>({0});
}

namespace {

class HScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        parser->allowTypes = true;
        // The sink captures this, so TearDown has to put the previous one back before the fixture
        // is destroyed, or a later trace would write into a dead object.
        previousSink = setTraceSink([this](const std::string& line) { traces.push_back(line); });
    }
    void TearDown() override { setTraceSink(previousSink); }

    Dynamic run(std::string_view code) {
        // The parser counts on from whatever line holds, so without this reset the errors of a
        // second program would carry line numbers that go on from the first.
        parser->line = 1;
        return interp->execute(parser->parseString(code));
    }
    std::string text(std::string_view code) { return run(code).toString(); }
    // The error text, or "<none>".
    std::string error(std::string_view code) {
        // Only hscript::Error is turned into text. Another kind of exception leaves this method
        // and fails the test.
        try {
            run(code);
        } catch (const hscript::Error& e) {
            return e.what();
        }
        return "<none>";
    }

    Ref<hscript::Parser> parser = make<hscript::Parser>();
    Ref<hscript::Interp> interp = make<hscript::Interp>();
    std::vector<std::string> traces;
    TraceSink previousSink;
};

// One program and the text that its result, or its error, must have.
struct Case {
    const char* code;
    const char* expected;
};

// Tables of programs: each runs on the fixture's interpreter.
class HScriptCases : public HScriptTest {
public:
    // Also catches errors, so that a failing program shows up as a mismatch and the rest of the
    // table still runs.
    std::string textOf(std::string_view code) {
        try {
            return text(code);
        } catch (const std::exception& e) {
            return std::string("error: ") + e.what();
        }
    }
    // The rows share one interpreter: functions declared at the top level and names assigned
    // without var stay visible to later rows, while top-level var names end with their program.
    void check(std::initializer_list<Case> cases) {
        for (const auto& c : cases) EXPECT_EQ(textOf(c.code), c.expected) << c.code;
    }
    void checkErrors(std::initializer_list<Case> cases) {
        for (const auto& c : cases) EXPECT_EQ(error(c.code), c.expected) << c.code;
    }
};

TEST_F(HScriptCases, ParsesEveryConstructOfTheLanguage) {
    // Blocks, if, switch and try yield the value of their last expression, and an if without else
    // yields null when the condition fails. Hex literals wrap to 32 bits, so 0xFFFFFFFF is -1,
    // while decimal 3000000000 becomes a Float. Single quotes leave $name as it stands. In the do
    // loop that starts at 10 the body runs once before the test, which gives 11.
    check({
        {"// comment\n1 /* block\ncomment */ + 2", "3"},
        {"0x1F + 0XfF", "286"},
        {"0xFFFFFFFF", "-1"},
        {"[1.5, .5, 1e3, 2.5e-1, 3000000000]", "[1.5,0.5,1000,0.25,3000000000]"},
        {R"("a\tb\\c\"d\'e" + '\x41\u00e9\u{1F600}' + "\n".length)",
         "a\tb\\c\"d'eAé\xF0\x9F\x98\x80"
         "1"},
        {"'single $name'", "single $name"},
        {"@:keep @meta(1, 'x') var a = 4; @:privateAccess a", "4"},
        {"var a = 1, b, c = a + 1; [a, b, c]", "[1,null,2]"},
        {"final f = 3; f", "3"},
        {"var x = 1; { var x = 2; x += 1; } x", "1"},
        {"if (1 > 2) 'a' else if (2 > 1) 'b' else 'c'", "b"},
        {"var v = if (true) 1; else 2; v", "1"},
        {"if (false) 1", "null"},
        {"var i = 0; while (i < 5) i++; i", "5"},
        {"var i = 10; do i++ while (i < 5); i", "11"},
        {"var i = 0; do { i += 2; } while (i < 7); i", "8"},
        {"var s = 0; for (i in 1...4) s += i; s", "6"},
        {"var s = ''; for (x in ['a', 'b']) s += x; s", "ab"},
        {"var s = 0; for (i in 0...10) { if (i == 3) continue; if (i == 6) break; s += i; } s", "12"},
        {"var n = 0; while (true) { n++; if (n > 3) break; } n", "4"},
        {"return 5; 6", "5"},
        {"function add(a, b) return a + b; add(2, 3)", "5"},
        {"var f = function(x) { return x * 2; }; f(4)", "8"},
        {"(function(x) return x + 1)(1)", "2"},
        {"(function(x) { return x * 3; })(2) + (if (true) 1 else 2)", "7"},
        {"switch (2) { case 1: 'one'; case 2, 3: 'two or three'; default: 'other'; }", "two or three"},
        {"switch ('b') { case 'a': 1; case _: 9; }", "9"},
        {"try { throw 'x'; } catch (e:Dynamic) { 'caught ' + e; }", "caught x"},
        {"new test.hs.Probe(7).value", "7"},
        {"cast(3, Int) + cast 4", "7"},
        {"var m = ['a' => 1, 'b' => 2,]; m.get('b')", "2"},
        {"var o = {name: 'n', 'quoted key': 2, nested: {x: 1},}; o.nested.x + o.name", "1n"},
        {"[-(2), !false, ~5, -2.5]", "[-2,true,-6,-2.5]"},
        {"var i = 5; [i++, i, ++i, i--, --i]", "[5,6,7,7,5]"},
        {"for (i in 0...2) {} [1, 2]", "[1,2]"},
        {"var a = {}; a", "{}"},
        {"var f = function() {}; f()", "null"},
    });
}

TEST_F(HScriptCases, OperatorsFollowHaxePrecedence) {
    // & and | share one level and go left to right: 5 & 3 is 1, then 1 | 8 is 9. Shifts bind
    // looser than +, so 1 << 2 + 1 is 1 << 3. The long assignment row takes x through 5, 15, 3,
    // 24, 12, 13 and 13 to 15.
    check({
        {"2 + 3 * 4", "14"},
        {"2 * 5 % 3", "4"},  // % binds tighter than *
        {"10 - 2 - 3", "5"},
        {"6 & 3 == 2", "true"},  // & | ^ bind tighter than comparisons
        {"5 & 3 | 8", "9"},
        {"1 << 2 + 1", "8"},
        {"1 + 2 < 4 && !false || false", "true"},
        {"true ? 1 : false ? 2 : 3", "1"},
        {"var a; var b; a = b = 3; a + b", "6"},
        {"var x = 7; x -= 2; x *= 3; x %= 4; x <<= 3; x >>= 1; x |= 1; x &= 13; x ^= 2; x", "15"},
        {"var y = 9; y /= 2; y", "4.5"},
        {"var z = -16; z >>>= 28; z", "15"},
    });
}

TEST_F(HScriptTest, TypeAnnotationsAreAcceptedAndIgnored) {
    // The >>= after Array<Int has to be read as two closing brackets and an equals sign, not as
    // the shift assignment. In the result, f(3) gives 3, then 'z', then 1.5, and the cast adds n
    // as 3 without checking it against String.
    EXPECT_EQ(text("var x:Int = 3;\n"
                   "var m:Map<String, Array<Int>>= new Map();\n"
                   "var cb:Int->Void = null;\n"
                   "var g:(Int, String)->Bool = null;\n"
                   "var s:{a:Int, b:String} = {a: 1, b: 'q'};\n"
                   "function f(a:Int, ?b:String = 'z', c:Null<Float> = 1.5):String { return a + b + c; }\n"
                   "var n:Float = (x : Float);\n"
                   "f(x) + cast(n, String)"),
              "3z1.53");
    parser->allowTypes = false;
    EXPECT_EQ(error("var a = 1;\nvar x:Int = 3;"), "hscript:2: Type annotations are not allowed");
    EXPECT_EQ(text("try { throw 1; } catch (e:Int) { e + 1; }"), "2");  // catch types are always read
}

TEST_F(HScriptCases, SyntaxErrorsCarryTheirLine) {
    checkErrors({
        {"var a = 1;\nvar b = ;", "hscript:2: Unexpected ;"},
        {"a = 1 b = 2", "hscript:1: Unexpected b"},
        {"foo(1, 2", "hscript:1: Unexpected end of file"},
        {"\n\nvar s = 'abc\n\n", "hscript:3: Unterminated string"},
        {"1 +\n/* open", "hscript:2: Unclosed comment"},
        {"'\\q'", "hscript:1: Invalid escape sequence \\q"},
        {"var x = 1;\n#if", "hscript:2: Unexpected character '#'"},
        {"{ a: 1, b }", "hscript:1: Unexpected }"},
        {"[1, 2", "hscript:1: Unexpected end of file"},
        {"1e+", "hscript:1: Invalid number"},
        {"switch (1) { foo }", "hscript:1: Unexpected foo"},
        {"try { 1; }\n2", "hscript:2: Unexpected 2"},
        {"if (true) {\n  1;\n} else {\n  var = 2;\n}", "hscript:4: Unexpected ="},
        {"x = 1;\nbreak;", "hscript:2: Break outside a loop"},
        {"for (i in 0...3) { var f = function() continue; }", "hscript:1: Continue outside a loop"},
        {"3 = 4", "hscript:1: Invalid assignment target"},
    });
    // Calls the parser directly because run() would set the line back to 1. Starting at 10 puts
    // the second line of the text at 11.
    parser->line = 10;
    try {
        interp->execute(parser->parseString("1;\n2 +;"));
        ADD_FAILURE() << "no error";
    } catch (const hscript::Error& e) {
        // line and message are also kept apart, without the origin that what() puts in front.
        EXPECT_EQ(e.line, 11);
        EXPECT_EQ(e.message, "Unexpected ;");
    }
}

TEST_F(HScriptTest, DeepNestingIsASyntaxErrorNotACrash) {
    EXPECT_EQ(error(std::string(5000, '(') + "1" + std::string(5000, ')')), "hscript:1: Expression nested too deeply");
    EXPECT_EQ(error(std::string(5000, '-') + "x"), "hscript:1: Expression nested too deeply");
    std::string chain = "1";
    // The text looks flat, but each + takes the whole sum so far as its left side, so the tree
    // grows one level per term.
    for (int i = 0; i < 5000; ++i) chain += " + 1";
    EXPECT_EQ(error(chain), "hscript:1: Expression nested too deeply");
    std::string blocks = std::string(3000, '{') + std::string(3000, '}');
    EXPECT_EQ(error(blocks), "hscript:1: Expression nested too deeply");
    // A long program of flat statements is fine.
    std::string flat;
    // Statements stand side by side and do not add to the depth, however many there are.
    for (int i = 0; i < 5000; ++i) flat += "x = " + std::to_string(i) + ";\n";
    EXPECT_EQ(text(flat + "x"), "4999");
}

// Nesting inside each call multiplies with the call depth: the interpreter
// stops with its own error before the C stack runs out, in every build.
TEST_F(HScriptTest, DeepEvaluationIsAStackOverflowErrorNotACrash) {
    // Wraps inner in n copies of open and close, which sets how deep the expression inside a
    // single call goes.
    auto nested = [](const char* open, const std::string& inner, const char* close, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += open;
        s += inner;
        for (int i = 0; i < n; ++i) s += close;
        return s;
    };
    // One call adds 150 to the result of the next, so f(5) is 5 * 150 = 750 and f(0) ends the
    // recursion with 0.
    std::string additions = "function f(n) { return n <= 0 ? 0 : " + nested("(1 + ", "f(n - 1)", ")", 150) + "; }\n";
    // Nests statements instead of expressions: 90 ifs stand around the recursive call, and the
    // return after them gives 0 at any depth.
    std::string ifs = "function g(n) { " + nested("if (n > 0) { ", "g(n - 1); ", "} ", 90) + "return 0; }\n";
    // Recurses through the array's own map, so the way down alternates between script code and
    // engine code.
    std::string viaMap = "function h(n) return n <= 0 ? 0 : [n].map(function(x) return " +
                         nested("(1 + ", "h(x - 1)", ")", 150) + ")[0];\n";
    // The first three make about 400 calls with heavy nesting inside each; the last asks for far
    // more calls. The error is the same for both.
    for (const std::string& program :
         {additions + "f(399)", ifs + "g(399)", viaMap + "h(399)", additions + "f(100000)"}) {
        // These programs are long, so a failure shows just their first 40 characters.
        SCOPED_TRACE(program.substr(0, 40));
        EXPECT_EQ(error(program), "hscript:1: Stack overflow");
    }
    // The interpreter goes on working, and recursion of moderate depth still runs.
    EXPECT_EQ(text(additions + "f(5)"), "750");
    EXPECT_EQ(text(ifs + "g(20)"), "0");
    EXPECT_EQ(text("function d(n) return n <= 0 ? 0 : 1 + d(n - 1); d(390)"), "390");

    // Interpreters that run code in each other count only their own calls:
    // a ring of them is stopped by the stack bound.
    std::vector<Ref<hscript::Interp>> ring{interp};
    while (ring.size() < 16) ring.push_back(make<hscript::Interp>());
    for (size_t i = 0; i < ring.size(); ++i) {
        // The last interpreter gets the first as its peer, which closes the ring.
        ring[i]->variables()->set("peer", Dynamic(ring[(i + 1) % ring.size()]));
        ring[i]->variables()->set("parser", Dynamic(make<hscript::Parser>()));
        // bounce hands the next step to its peer as program text and adds 1 to the answer, so
        // bounce(40) gives 40 after going two and a half times round the 16 interpreters. run()
        // cannot be used here because it executes on the fixture's interpreter alone.
        ring[i]->execute(parser->parseString(
            "function bounce(n) return n <= 0 ? 0 : 1 + peer.execute(parser.parseString('bounce(' + (n - 1) + ')'));"));
    }
    EXPECT_EQ(text("bounce(40)"), "40");
    EXPECT_EQ(error("bounce(1000000)"), "hscript:1: Stack overflow");
    // The peer variables make the interpreters hold one another in a circle; clearing them lets
    // the ring be freed.
    for (auto& i : ring) i->variables()->clear();

    // A long class path is walked, not nested.
    std::string path = "var a = null; new a";
    for (int i = 0; i < 200000; ++i) path += ".b";
    // a is a variable that holds null, so the walk stops at the first .b. What matters is that
    // 200000 path parts get that far without using up the stack.
    EXPECT_EQ(error(path + "()"), "hscript:1: Cannot read field b of null");
}

TEST_F(HScriptCases, ArithmeticAndTextFollowTheScriptRules) {
    // Int results wrap at 32 bits: 65536 * 65536 is 2^32 and leaves 0. Shift counts are taken
    // modulo 32, so 1 << 33 is 1 << 1. Division gives a Float, and the remainder takes the sign of
    // the left side. + joins text from the first string onwards, going left to right, and a whole
    // Float prints without its fraction, so 1.0 appears as 1.
    check({
        {"5 / 2", "2.5"},
        {"7 % 3", "1"},
        {"-7 % 3", "-1"},
        {"7.5 % 2", "1.5"},
        {"1 % 0", "NaN"},
        {"2147483647 + 1", "-2147483648"},
        {"65536 * 65536", "0"},
        {"-2147483647 - 2", "2147483647"},
        {"1 << 33", "2"},
        {"-8 >> 1", "-4"},
        {"-8 >>> 28", "15"},
        {"~0", "-1"},
        {"1 + 0.5", "1.5"},
        {"'a' + 1", "a1"},
        {"1 + 'a'", "1a"},
        {"'v' + 1.0 + 'x' + 2.5", "v1x2.5"},
        {"'x' + null + true", "xnulltrue"},
        {"'' + [1, 2.0] + {a: 1}", "[1,2]{a: 1}"},
        {"0.1 + 0.2", "0.30000000000000004"},
    });
    // A whole Float prints like an Int, so the printed text cannot show the difference and the
    // kind is checked directly.
    EXPECT_TRUE(run("4 / 2").isFloat());
    EXPECT_TRUE(run("4 * 2 - 1 + 7 % 3").isInt());
    EXPECT_TRUE(run("var i = 1; i += 1; i++; i").isInt());
    EXPECT_TRUE(run("2 + 1.0").isFloat());
}

TEST_F(HScriptCases, EqualityIsByValueForNumbersAndTextAndByIdentityForObjects) {
    // null equals only null here, not 0 or false, and text is not converted to match a number. The
    // last row compares NaN, for which both < and >= are false.
    check({
        {"1 == 1.0", "true"},
        {"'ab' == 'a' + 'b'", "true"},
        {"[1] == [1]", "false"},
        {"var a = [1]; var b = a; a == b", "true"},
        {"{x: 1} == {x: 1}", "false"},
        {"null == null", "true"},
        {"0 == null", "false"},
        {"false == null", "false"},
        {"'1' == 1", "false"},
        {"var f = function() 1; f == f", "true"},
        {"'a' != 'b'", "true"},
        {"'apple' < 'banana'", "true"},
        {"3 > 2.5", "true"},
        {"0 / 0 < 1 || 0 / 0 >= 1", "false"},
    });
}

TEST_F(HScriptCases, ConditionsTakeOnlyBoolOrNull) {
    // null counts as false in a condition, also under ! and on the left of ||. The undefined names
    // would raise an error if the right side were evaluated.
    check({
        {"if (null) 1 else 2", "2"},
        {"var n = null; n || true", "true"},
        {"!null", "true"},
        {"false && undefinedName", "false"},  // short-circuit: the right side never runs
        {"true || undefinedName", "true"},
    });
    // Numbers, text and lists are refused rather than counted as true or false, and ! follows the
    // same rule.
    checkErrors({
        {"if (1) 'yes';", "hscript:1: Condition must be Bool, not Int"},
        {"\nwhile ('text') {}", "hscript:2: Condition must be Bool, not String"},
        {"var a = [1]; a ? 1 : 2", "hscript:1: Condition must be Bool, not Array"},
        {"!0", "hscript:1: Condition must be Bool, not Int"},
    });
}

TEST_F(HScriptCases, RunTimeErrorsNameTheProblemAndLine) {
    checkErrors({
        {"1;\nnope + 1", "hscript:2: Unknown variable nope"},
        {"var o = null;\no.x", "hscript:2: Cannot read field x of null"},
        {"var o = null; o.x = 1", "hscript:1: Cannot write field x of null"},
        {"var o = null; o.run()", "hscript:1: Cannot call run of null"},
        {"var f = 3;\n\nf()", "hscript:3: Cannot call f: it is not a function"},
        {"var p = new test.hs.Probe();\np.nope = 1", "hscript:2: Invalid field:nope"},
        {"var p = new test.hs.Probe(); p.add = 1", "hscript:1: Invalid field:add"},
        {"var p = new test.hs.Probe(); p.missing()", "hscript:1: Cannot call missing: it is null"},
        {"function f(a, b) return a; f(1)", "hscript:1: Invalid number of parameters for f. Got 1, required 2"},
        {"true + 1", "hscript:1: Cannot apply + to Bool and Int"},
        {"[] - 1", "hscript:1: Cannot apply - to Array and Int"},
        {"'a' < 1", "hscript:1: Cannot compare String and Int"},
        {"var s = 'x'; s++", "hscript:1: Cannot increment String"},
        {"new no.Such()", "hscript:1: Unknown class no.Such"},
        {"var k = 1; new k()", "hscript:1: k is not a class"},
        {"var a = [1]; a['x']", "hscript:1: Array index must be a number, not String"},
        {"5[0]", "hscript:1: Cannot index Int"},
        {"for (x in 5) {}", "hscript:1: Cannot iterate over Int"},
        {"for (x in null) {}", "hscript:1: Cannot iterate over null"},
        {"'abc'.nope()", "hscript:1: String has no method nope"},
        {"function down(n) return down(n + 1); down(0)", "hscript:1: Stack overflow"},
    });
}

TEST_F(HScriptCases, ClosuresCaptureLocalsByReference) {
    // A loop makes a new variable on each pass, so the three closures return 0, 1 and 2 instead of
    // the last value. Passing null for a parameter with a default selects the default, and surplus
    // arguments are dropped: g(1, 2, 3, 4) is 1 + 2 + 3. The name late exists although its
    // declaration never ran, so reading it gives null and not an unknown variable error.
    check({
        {"var x = 1; var f = function() return x; x = 2; f()", "2"},
        {"var n = 0; var inc = function() n++; inc(); inc(); n", "2"},
        {"function counter() { var c = 0; return function() return ++c; }\n"
         "var a = counter(); var b = counter(); a(); a(); b(); [a(), b()]",
         "[3,2]"},
        {"var fs = []; for (i in 0...3) fs.push(function() return i); [fs[0](), fs[1](), fs[2]()]", "[0,1,2]"},
        {"var fs = []; for (x in ['a', 'b']) { var y = x + '!'; fs.push(function() return y); } fs[0]() + fs[1]()",
         "a!b!"},
        {"function outer() { var v = 5; return function() return function() return v * 2; } outer()()()", "10"},
        {"function f() { function fact(n) return n <= 1 ? 1 : n * fact(n - 1); return fact(5); } f()", "120"},
        {"function mk() { function me() return me; return me; } var m = mk(); m() == m", "true"},
        {"function g(a, ?b = 10, c = 'c') return a + b + c; [g(1), g(1, null), g(1, 2, 'd'), g(1, 2, 3, 4)]",
         "[11c,11c,3d,6]"},
        {"var x = 1; function h(x) return x; h(5) + x", "6"},
        {"if (false) var late = 1; var get = function() return late; get()", "null"},
    });
    // A closure keeps its captured locals after the program that made it ended.
    run("var secret = 41; getSecret = function() return ++secret;");
    // Only getSecret is global; secret was local to the program that has ended. 42 and then 43
    // show that the closure keeps the variable itself and not a copy of its value.
    EXPECT_EQ(text("getSecret()"), "42");
    EXPECT_EQ(text("getSecret()"), "43");
}

TEST_F(HScriptCases, SwitchMatchesByValueWithoutFallingThrough) {
    // Without a matching case or a default the result is null. An Int case matches an equal Float,
    // so 2 * 1.0 finds case 2. A break inside a switch ends the loop around it: n counts the
    // passes 0, 1 and 2 and stays at 3.
    check({
        {"var r = []; for (v in [1, 2, 3, 4]) switch (v) { case 1: r.push('a'); case 2, 3: r.push('b'); default: "
         "r.push('d'); } r",
         "[a,b,b,d]"},
        {"switch ('x') { case 'y': 1; }", "null"},
        {"var k = 2; switch (k * 1.0) { case 2: 'float two'; }", "float two"},
        {"var v = 3; var s = switch (v) { case 3: var t = 'three'; t; default: 'no'; }; s", "three"},
        {"var n = 0; for (i in 0...5) switch (i) { case 3: break; default: n++; } n", "3"},
    });
}

TEST_F(HScriptCases, TryCatchAndThrow) {
    // Catch clauses are tried in order by type, so a thrown 5 passes the String clause and lands
    // in the Int one. Errors raised by the interpreter arrive as text with origin and line, while
    // a value thrown by the script arrives unchanged. A stack overflow can be caught as well.
    check({
        {"try { throw 'boom'; 1; } catch (e:String) { 'caught ' + e; }", "caught boom"},
        {"try { throw {code: 3}; } catch (e:Dynamic) { e.code; }", "3"},
        {"try { throw 5; } catch (e:String) { 's'; } catch (e:Int) { 'i' + e; }", "i5"},
        {"try { nothing.here; } catch (e) { e; }", "hscript:1: Unknown variable nothing"},
        {"function f() throw 'inner'; try { f(); } catch (e:String) { e; }", "inner"},
        {"try { try { throw 1; } catch (e:Int) { throw e + 1; } } catch (e:Int) { e; }", "2"},
        {"var p = new test.hs.Probe(); try { p.nope = 1; } catch (e:String) { e; }", "hscript:1: Invalid field:nope"},
        {"function down() return down(); try down() catch (e:String) 'recovered'", "recovered"},
        {"try 1 catch (e:Dynamic) 2", "1"},
    });
    try {
        run("\nthrow 'up';");
        ADD_FAILURE() << "no error";
    } catch (const hscript::Error& e) {
        EXPECT_EQ(std::string(e.what()), "hscript:2: up");
        // thrown and value let the host get back the script's own value, where what() gives just
        // its text behind the position.
        EXPECT_TRUE(e.thrown);
        EXPECT_EQ(e.value, Dynamic("up"));
    }
    // No clause takes an Int, so the value leaves the program as an uncaught error.
    EXPECT_EQ(error("try { throw 1; } catch (e:String) { 0; }"), "hscript:1: 1");
}

TEST_F(HScriptCases, IteratorsOverRangesArraysMapsAndObjects) {
    // Range bounds take whole expressions, so n - 1...n * 2 runs from 2 up to but not including 6,
    // and a range that starts past its end is empty. A list's length is read again on each pass,
    // so elements pushed during the loop are visited too. Looping over a map gives its values;
    // keys() gives the keys. An object will do if it has hasNext and next, or an iterator function
    // that returns such an object.
    check({
        {"var n = 3; var s = ''; for (i in n - 1...n * 2) s += i; s", "2345"},
        {"var s = 0; for (i in 5...2) s++; s", "0"},
        {"var it = 0...3; var s = 0; for (i in it) s += i; s", "3"},
        {"var a = [1, 2]; var seen = []; for (x in a) { seen.push(x); if (a.length < 4) a.push(x * 10); } seen",
         "[1,2,10,20]"},
        {"var m = ['a' => 1, 'b' => 2]; var s = 0; for (v in m) s += v; s", "3"},
        {"var m = ['x' => 1, 'y' => 2]; var ks = ''; for (k in m.keys()) ks += k; ks", "xy"},
        {"var m = [1 => 'one', 2 => 'two']; var s = ''; for (v in m.iterator()) s += v; s", "onetwo"},
        {"var c = 0; var it = {hasNext: function() return c < 3, next: function() return c++}; var s = 0;\n"
         "for (v in it) s += v; s",
         "3"},
        {"var obj = {iterator: function() { var i = 0; return {hasNext: function() return i < 2, next: function() "
         "return 'v' + i++}; }};\n"
         "var s = ''; for (v in obj) s += v; s",
         "v0v1"},
        {"var s = 0; for (i in 0...3) for (j in 0...3) { if (j == 1) continue; s += 1; } s", "6"},
    });
}

TEST_F(HScriptCases, BuiltInMembersOfStrings) {
    // Positions past the end give empty text from charAt and null from charCodeAt. Splitting by
    // empty text goes by character, so é stays whole although it takes two bytes. A negative
    // substr start counts from the end, and substring swaps its bounds when they are reversed: (4,
    // 1) reads as (1, 4). A method read without a call stays bound to its string, as up() shows.
    check({
        {"'hello'.length", "5"},
        {"'hello'.charAt(1) + 'hello'.charAt(9)", "e"},
        {"['A'.charCodeAt(0), 'A'.charCodeAt(3)]", "[65,null]"},
        {"['banana'.indexOf('an'), 'banana'.indexOf('an', 2), 'banana'.indexOf('x')]", "[1,3,-1]"},
        {"['banana'.lastIndexOf('an'), 'banana'.lastIndexOf('an', 2)]", "[3,1]"},
        {"'a,b,,c'.split(',')", "[a,b,,c]"},
        {"''.split(',').length", "1"},
        {"'d\u00e9j\u00e0 vu'.split('')", "[d,\u00e9,j,\u00e0, ,v,u]"},
        {"'\u00c0\u00e9'.split('').length", "2"},
        {"['abcdef'.substr(2, 3), 'abcdef'.substr(-2), 'abcdef'.substring(4, 1)]", "[cde,ef,bcd]"},
        {"'MiXeD'.toLowerCase() + 'MiXeD'.toUpperCase()", "mixedMIXED"},
        {"var up = 'abc'.toUpperCase; up()", "ABC"},
    });
}

TEST_F(HScriptCases, BuiltInMembersOfArrays) {
    // insert appends when the position is past the end and counts from the end when it is
    // negative, so 8 lands before the last element. remove takes out the first match and tells
    // whether there was one. Sorting is stable: a and c share the key 1 and keep their order
    // behind b. Writing past the end fills the gap with null, and reading past it gives null.
    check({
        {"var a = [1, 2]; [a.push(3), a.length, a.pop(), a.shift(), a]", "[3,3,3,1,[2]]"},
        {"var a = [2]; a.unshift(1); a.insert(5, 9); a.insert(-1, 8); a", "[1,2,8,9]"},
        {"var a = [1, 2, 1]; [a.remove(1), a.remove(7), a]", "[true,false,[2,1]]"},
        {"var a = [1, 2, 1]; [a.indexOf(1), a.indexOf(1, 1), a.indexOf(3), a.contains(2), a.contains(5)]",
         "[0,2,-1,true,false]"},
        {"[1, 'b', null].join('-')", "1-b-null"},
        {"var a = [1]; var b = a.concat([2, 3]); [a, b]", "[[1],[1,2,3]]"},
        {"var a = [1, 2]; var c = a.copy(); c.push(3); [a, c]", "[[1,2],[1,2,3]]"},
        {"var a = [0, 1, 2, 3, 4]; [a.slice(1, 3), a.slice(-2), a.slice(3, 1)]", "[[1,2],[3,4],[]]"},
        {"var a = [0, 1, 2, 3, 4]; var r = a.splice(1, 2); [r, a]", "[[1,2],[0,3,4]]"},
        {"var a = [1, 2, 3]; a.reverse(); a", "[3,2,1]"},
        {"var a = [3, 1, 2]; a.sort(function(x, y) return x - y); a", "[1,2,3]"},
        {"var a = [{k: 1, n: 'a'}, {k: 0, n: 'b'}, {k: 1, n: 'c'}]; a.sort(function(x, y) return x.k - y.k);\n"
         "a.map(function(e) return e.n).join('')",
         "bac"},
        {"[1, 2, 3].map(function(x) return x * x)", "[1,4,9]"},
        {"[1, 2, 3, 4].filter(function(x) return x % 2 == 0)", "[2,4]"},
        {"var it = [7, 8].iterator(); var s = 0; while (it.hasNext()) s += it.next(); s", "15"},
        {"var a = []; a[2] = 'x'; [a.length, a[0], a[5]]", "[3,null,null]"},
    });
    // Contradicting answers keep every element once; a failing comparison leaves the list as it was.
    EXPECT_EQ(text("var n = 0; var a = []; for (i in 0...200) a.push(i);\n"
                   "a.sort(function(x, y) return (n++ * 7919) % 3 - 1);\n"
                   "var seen = 0; var sum = 0; for (x in a) { seen++; sum += x; } [seen, sum]"),
              "[200,19900]");
    // The group hands its callback the sort order first and then the two members. The script
    // counts how often each member occurs, so a lost or doubled one turns ok false.
    EXPECT_EQ(text("var g = new flixel.group.FlxTypedGroup(); for (i in 0...60) g.add(new flixel.FlxBasic());\n"
                   "var n = 0; g.sort(function(order, a, b) return (n++ % 3) - 1);\n"
                   "var ok = true; for (m in g.members) { var c = 0; for (o in g.members) if (o == m) c++; if (c != 1) "
                   "ok = false; }\n"
                   "[g.length, ok]"),
              "[60,true]");
    // The first comparison already fails, since numbers have no method nope.
    EXPECT_EQ(text("var a = [3, 1, 2]; try a.sort(function(x, y) return x.nope()) catch (e:String) 0; a"), "[3,1,2]");
}

TEST_F(HScriptCases, BuiltInMembersOfMaps) {
    // remove tells whether the key was there, so the second call gives false. Index syntax reads
    // and writes the same entries as get and set, and compound assignment works through it: 0 + 5,
    // then one more, is 6.
    check({
        {"var m = ['a' => 1]; m.set('b', 2); [m.get('a'), m.get('b'), m.get('z')]", "[1,2,null]"},
        {"var m = ['a' => 1]; [m.exists('a'), m.exists('b'), m.remove('a'), m.remove('a'), m.exists('a')]",
         "[true,false,true,false,false]"},
        {"var m = ['a' => 1, 'b' => 2]; m.clear(); m.keys().hasNext()", "false"},
        {"var m = new Map(); m.set(1, 'x'); m[2] = 'y'; m[1] + m[2]", "xy"},
        {"var m = ['k' => 0]; m['k'] += 5; m['k']++; m['k']", "6"},
    });
}

TEST_F(HScriptTest, GlobalsAreSharedAcrossExecuteCallsAndScripts) {
    // Assigning without var, or declaring a function at the top level, puts the name into
    // variables(); a top-level var ends with its program.
    run("shared = 10; var local = 1; function helper(x) return x + shared;");
    EXPECT_TRUE(interp->variables()->exists("shared"));
    EXPECT_TRUE(interp->variables()->exists("helper"));
    EXPECT_FALSE(interp->variables()->exists("local"));
    // A second program (another script's code) on the same interpreter.
    auto other = make<hscript::Parser>();
    // helper reads shared when it is called, not when it was declared, so it sees 10 + 5 and
    // returns 1 + 15.
    EXPECT_EQ(interp->execute(other->parseString("shared += 5; helper(1)")).toString(), "16");
    EXPECT_EQ(error("local"), "hscript:1: Unknown variable local");
    // The host reads and writes the same table.
    interp->variables()->set("fromHost", Dynamic(7));
    EXPECT_EQ(text("fromHost * 2"), "14");
    EXPECT_EQ(interp->variables()->get("shared").asInt(), 15);
    // Functions declared inside a top-level block are global too; nested ones are local.
    run("if (true) { function inBlock() return 1; } function outer() { function inner() return 2; return inner(); }");
    EXPECT_TRUE(interp->variables()->exists("inBlock"));
    EXPECT_FALSE(interp->variables()->exists("inner"));
    EXPECT_EQ(text("inBlock() + outer()"), "3");
    // By name, as the game reaches it.
    Dynamic vars = Dynamic(interp).get("variables");
    // Both ways lead to the same map object, so a write through one shows in the other.
    EXPECT_EQ(vars.asObject(), interp->variables().get());
}

TEST_F(HScriptTest, TraceWritesALineAtItsPosition) {
    run("var n = 2;\ntrace('hello', n, [1, 2]);");
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0], "hscript:2: hello, 2, [1,2]");
    // trace is an ordinary global that a script may replace. After that nothing reaches the sink,
    // so its count stays at 1.
    run("said = []; trace = function(v) said.push(v); trace('mine');");
    EXPECT_EQ(traces.size(), 1u);
    EXPECT_EQ(text("said"), "[mine]");
}

TEST_F(HScriptTest, EngineObjectsAndClassesCrossUnchanged) {
    auto probe = make<HsProbe>(4);
    interp->variables()->set("probe", Dynamic(probe));
    interp->variables()->set("Probe", Dynamic(&HsProbe::staticClass()));
    // 4 from the constructor, 1 + 10 with the default, and 1 + 2 make 18.
    EXPECT_EQ(text("probe.value + probe.add(1) + probe.add(1, 2)"), "18");
    run("probe.scale = 3; probe.value += 1;");
    EXPECT_EQ(probe->scale, 6);  // the write ran the setter
    EXPECT_EQ(probe->setterCalls, 1);
    EXPECT_EQ(probe->value, 5);
    // The compound write reads 6, doubles it to 12 and passes that to the setter, which stores 24.
    EXPECT_EQ(text("probe.scale *= 2; probe.scale"), "24");
    // The script returns the very object it was given, not a copy or a wrapper.
    EXPECT_EQ(run("probe").asObject(), probe.get());
    // Statics and engine functions: called, read as values, passed back.
    EXPECT_EQ(text("Probe.counter = 3; Probe.counter++; Probe.twice(Probe.counter)"), "8");
    // counter is static and keeps this value after the test; the script sets it to 3 first, so the
    // result does not depend on what it held before.
    EXPECT_EQ(HsProbe::counter, 4);
    EXPECT_EQ(text("var t = Probe.twice; t(5)"), "10");
    // twice(6) is 12 and the script closure gives 7, together 19.
    EXPECT_EQ(text("Probe.apply(Probe.twice, 6) + Probe.apply(function(v) return v + 1, 6)"), "19");
    // new through a variable holding the class, and through the registry path.
    EXPECT_EQ(text("new Probe(2).value + new test.hs.Probe().value"), "2");
}

TEST_F(HScriptTest, ClosuresAreEngineCallablesCalledLater) {
    auto probe = make<HsProbe>();
    interp->variables()->set("probe", Dynamic(probe));
    // The origin takes the place of the plain hscript prefix in reports of callback errors, so
    // that they name the script they came from.
    interp->setOrigin("mod.lua:onCreate");
    run("var count = 0;\n"
        "probe.callback = function(x) { count += x; return count; };\n"
        "probe.held = function() { return missing.field; };\n"
        "getCount = function() return count;");
    // The engine calls the closures after the program ended.
    EXPECT_EQ(probe->callback(Dynamic(2)).asInt(), 2);
    // The call adds 3 to the 2 left by the call before, since both work on the same captured
    // count.
    EXPECT_EQ(probe->fire(Dynamic(3)).asInt(), 5);
    EXPECT_EQ(text("getCount()"), "5");
    // An error inside one is caught at its edge and traced with its origin.
    traces.clear();
    // No script is running that could take the error, so the call returns null in place of a
    // result.
    EXPECT_TRUE(probe->held({}).isNull());
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_NE(traces[0].find("mod.lua:onCreate - hscript:3: Unknown variable missing"), std::string::npos) << traces[0];
    // A handler can take the report instead.
    std::vector<std::string> handled;
    // The handler gets origin and message as separate arguments, with the line number inside the
    // message.
    interp->setCallbackErrorHandler(
        [&](const std::string& origin, const std::string& message) { handled.push_back(origin + "|" + message); });
    probe->held({});
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(handled[0], "mod.lua:onCreate|hscript:3: Unknown variable missing");
    // Called by the engine while script code runs, the error reaches that code.
    EXPECT_EQ(text("try probe.held() catch (e:String) 'script saw: ' + e"),
              "script saw: hscript:3: Unknown variable missing");
    // The thrown value passes through the C++ method fire and reaches the catch as plain 'no',
    // without a position added.
    EXPECT_EQ(text("probe.callback = function(x) throw 'no'; try probe.fire(1) catch (e:String) e"), "no");
}

TEST_F(HScriptTest, ReferenceCyclesAreFreedWithTheInterpreter) {
    // The count is static, so the test looks at the change and not at the number itself.
    int before = HsProbe::alive;
    // The probe holds two closures that capture the variable p, which holds the probe again, and
    // self captures itself. Reference counting alone would not free such circles.
    run("var p = new test.hs.Probe(); p.callback = function(x) return p; p.held = function() return p;\n"
        "keep = p; var self = null; self = function() return self;");
    EXPECT_EQ(HsProbe::alive, before + 1);
    // This drops the fixture's reference, and the interpreter has to break the circles as it goes.
    interp = nullptr;
    EXPECT_EQ(HsProbe::alive, before);
}

TEST_F(HScriptTest, TheClassRegistryHoldsNoFileProcessOrSocketClass) {
    // Walks the whole registry instead of looking up a few names, so a class registered later
    // under one of these paths fails the test too.
    for (const ClassInfo* c : Classes::all()) {
        const std::string& p = c->path();
        EXPECT_FALSE(p.starts_with("sys.") || p == "Sys" || p.starts_with("haxe.Http")) << p;
    }
    EXPECT_EQ(error("new sys.io.File()"), "hscript:1: Unknown class sys.io.File");
    EXPECT_EQ(Classes::find("sys.FileSystem"), nullptr);
}

TEST_F(HScriptTest, ReflectedParserAndInterpreter) {
    Dynamic p = Dynamic(parser);
    p.set("line", Dynamic(1));
    p.set("allowTypes", Dynamic(true));
    // The parsed program travels as a Dynamic from one reflected call into the next, so scripts
    // can parse and run code with the same two objects. The type annotation parses because
    // allowTypes was set by name just before.
    Dynamic program = p.get("parseString")({Dynamic("var x:Int = 20; x + 1")});
    EXPECT_EQ(Dynamic(interp).get("execute")({program}).asInt(), 21);
    // Compares addresses: the registry must return the class's own ClassInfo, not another one of
    // the same name.
    EXPECT_EQ(Classes::find("hscript.Parser"), &hscript::Parser::staticClass());
    EXPECT_EQ(Classes::find("hscript.Interp"), &hscript::Interp::staticClass());
}

}  // namespace
