// Shared strings: copies share one text, a write replaces the writer's text
// only, and by-name access reads and writes them as Strings.
#include "core/SharedString.h"
#include "core/Object.h"
#include "core/Reflect.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Labelled : Object {
    REFLECT_CLASS_DECL(Labelled)
public:
    SharedString label = SharedString("start");
};
REFLECT_CLASS(Labelled, Object, "test.Labelled") { c.field("label", &Labelled::label); }

TEST(SharedStringTest, CopiesShareAndWritesReplaceOnlyTheirOwn) {
    SharedString a("left"), b = a, empty;
    EXPECT_EQ(a.c_str(), b.c_str());  // one text
    b = std::string("right");
    EXPECT_EQ(a, "left");
    EXPECT_EQ(b, "right");
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty.str(), "");
    EXPECT_TRUE(SharedString("").empty());
    EXPECT_EQ(std::string("sing") + a, "singleft");
    EXPECT_EQ(a + "-alt", "left-alt");
    SharedString moved = std::move(a);
    EXPECT_EQ(moved, "left");
    a = moved;  // a moved-from string takes a new value
    moved = moved;
    EXPECT_EQ(moved, a);
    const std::string& asText = b;
    EXPECT_EQ(asText, "right");

    auto o = make<Labelled>();
    EXPECT_EQ(o->getField("label").asString(), "start");
    o->setField("label", Dynamic(12));
    EXPECT_EQ(o->label, "12");
    o->setField("label", Dynamic());
    EXPECT_TRUE(o->label.empty());
    EXPECT_TRUE(o->getField("label").isString());
}

}  // namespace
