// The expression interpreter against LuaJIT's interpreter (JIT off) on the
// same numeric loop: 1,000,000 iterations of Int and Float arithmetic with a
// branch. "ratio" is our best time over LuaJIT's best, both measured in the
// same iterations; the goal is a ratio of at most 5.
#include "hscript/Interp.h"
#include "hscript/Parser.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>
#include <luajit.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr double kGoal = 5;

// Must do the same arithmetic as kLua, or checkSame aborts. The range excludes its end, while
// Lua's loop includes it, hence 999999 there. The first rounds: i = 0 gives k = 7 and sum 1; i = 1
// gives k = 10, so sum becomes (1 + 10) % 1000 = 11. The closing array is the value execute
// returns.
const char* kScript = R"(
var sum = 0;
var acc = 0.0;
for (i in 0...1000000) {
    var k = i * 3 + 7;
    if (k % 5 == 0) sum = (sum + k) % 1000; else sum = sum + 1;
    acc = acc * 0.5 + i / 4;
}
[sum, acc]
)";

const char* kLua = R"(
local sum = 0
local acc = 0.0
for i = 0, 999999 do
    local k = i * 3 + 7
    if k % 5 == 0 then sum = (sum + k) % 1000 else sum = sum + 1 end
    acc = acc * 0.5 + i / 4
end
return sum, acc
)";

struct Result {
    double sum = 0, acc = 0, seconds = 0;
};

// Compiles the chunk once and keeps it in the registry, so run times the call alone. Owns the Lua
// state, which the destructor closes.
class LuaLoop {
public:
    LuaLoop() {
        L_ = luaL_newstate();
        luaL_openlibs(L_);
        // Index 0 with the engine mode switches the compiler off for the whole state, not for one
        // function.
        luaJIT_setmode(L_, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
        if (luaL_loadstring(L_, kLua) != 0) std::abort();
        // Pops the compiled chunk off the stack and keeps it from being collected; run pushes it
        // again by this key.
        ref_ = luaL_ref(L_, LUA_REGISTRYINDEX);
    }
    ~LuaLoop() { lua_close(L_); }
    Result run() {
        lua_rawgeti(L_, LUA_REGISTRYINDEX, ref_);
        auto t0 = std::chrono::steady_clock::now();
        lua_call(L_, 0, 2);
        Result r;
        r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        r.sum = lua_tonumber(L_, -2);
        r.acc = lua_tonumber(L_, -1);
        // Drops both results so the stack does not grow from run to run.
        lua_pop(L_, 2);
        return r;
    }

private:
    lua_State* L_;
    int ref_;
};

// Parses once in the constructor and executes the same tree on each run, so parsing is never part
// of the time. The script sets its variables afresh at its start, which lets one interpreter serve
// all runs.
class ScriptLoop {
public:
    ScriptLoop() : program_(make<hscript::Parser>()->parseString(kScript)) {}
    Result run() {
        auto t0 = std::chrono::steady_clock::now();
        Dynamic v = interp_->execute(program_);
        Result r;
        r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        r.sum = v.at(0).asFloat();
        r.acc = v.at(1).asFloat();
        return r;
    }

private:
    Ref<hscript::Interp> interp_ = make<hscript::Interp>();
    Ref<hscript::Expr> program_;
};

// The figures of the last (longest) run, printed when the program ends.
struct Summary {
    double ours = 0, theirs = 0;
    ~Summary() {
        // Still zero if BM_HScriptLoop did not run, for example when filtered out; this also
        // avoids dividing by zero.
        if (theirs <= 0) return;
        double ratio = ours / theirs;
        std::printf("hscript %.1f ms, LuaJIT interpreter %.1f ms: ratio %.2f (goal %.0f, %.0f%% of it)\n", ours * 1000,
                    theirs * 1000, ratio, kGoal, ratio / kGoal * 100);
    }
} summary;

// The sums are small whole numbers and must match exactly; the Float results may differ by one
// part in 1e9. Aborts on a mismatch, as a ratio between different work would mean nothing.
void checkSame(const Result& a, const Result& b) {
    if (a.sum != b.sum || std::fabs(a.acc - b.acc) > 1e-9 * std::fabs(b.acc)) {
        std::fprintf(stderr, "results differ: %g %g against %g %g\n", a.sum, a.acc, b.sum, b.acc);
        std::abort();
    }
}

void BM_LuaJitInterpreterLoop(benchmark::State& state) {
    LuaLoop lua;
    for (auto _ : state) benchmark::DoNotOptimize(lua.run().sum);
}
BENCHMARK(BM_LuaJitInterpreterLoop)->Unit(benchmark::kMillisecond);

void BM_HScriptLoop(benchmark::State& state) {
    LuaLoop lua;
    ScriptLoop script;
    // Larger than any real run in seconds, so the first measurement replaces it.
    double ours = 1e9, theirs = 1e9;
    for (auto _ : state) {
        // Keeps the Lua run out of the benchmark's reported time; the ratio uses the seconds each
        // run measured itself.
        state.PauseTiming();
        Result l = lua.run();
        theirs = std::min(theirs, l.seconds);
        state.ResumeTiming();
        Result s = script.run();
        ours = std::min(ours, s.seconds);
        checkSame(s, l);
    }
    state.counters["ratio"] = ours / theirs;
    state.counters["goal"] = kGoal;
    summary.ours = ours;
    summary.theirs = theirs;
}
BENCHMARK(BM_HScriptLoop)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
