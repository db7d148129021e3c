/*
 * Checks a signal's listener list through dispatch: order, duplicates, one-time listeners and
 * removal, first from C++ and then by name. Listeners append to a shared log, so the order of
 * calls can be compared.
 */
#include "core/ClassInfo.h"
#include "core/Function.h"
#include "flixel/util/FlxTypedSignal.h"

#include <gtest/gtest.h>

namespace {

TEST(FlxTypedSignal, ListenersRunInOrderOnceEachAndOnceOnlyOnce) {
    auto sig = make<FlxTypedSignal>();
    std::vector<std::string> log;
    Dynamic a = makeFunction([&](const Args& args) {
        log.push_back("a" + args[0].toString());
        return Dynamic();
    });
    Dynamic b = makeFunction([&](const Args& args) {
        log.push_back("b" + args[0].toString());
        return Dynamic();
    });
    sig->add(a);
    sig->add(a);  // already there
    sig->addOnce(b);
    sig->dispatch({1});
    sig->dispatch({2});
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a2"}));
    EXPECT_TRUE(sig->has(a));
    sig->remove(a);
    // Zero also proves that b, added with addOnce, left after the first dispatch.
    EXPECT_EQ(sig->get_numListeners(), 0);
    // By name, as scripts reach it.
    Dynamic(sig).get("add")({b});
    Dynamic(sig).get("dispatch")({3});
    EXPECT_EQ(log.back(), "b3");
    EXPECT_NE(Classes::find("flixel.util.FlxSignal"), nullptr);
}

}  // namespace
