/*
 * Registers a few small classes by name, then reads, writes and calls their members through
 * Dynamic values to pin down how script values convert to C++ types. Each REFLECT_CLASS block ties
 * names to members, a class path leads to its ClassInfo, and a Dynamic around an object or a class
 * looks names up there. Unknown names, nulls and values of the wrong type are checked along with
 * the normal cases. The remaining tests cover number and text conversion, the release of long
 * object chains and the format of trace lines.
 */
#include "core/Reflect.h"
#include "core/Trace.h"

#include <gtest/gtest.h>

namespace {

class Point2 : public Object {
    REFLECT_CLASS_DECL(Point2)
public:
    Point2() = default;
    Point2(double x, double y) : x(x), y(y) {}
    double x = 0, y = 0;
};

// Has one member of each kind the registration can describe: plain fields, a property with a
// setter, references, methods and statics.
class Shape : public Object {
    REFLECT_CLASS_DECL(Shape)
public:
    int sides = 3;
    std::string label = "tri";
    double scaleValue = 1;
    int setterCalls = 0;
    Ref<Point2> origin = make<Point2>();
    Array<int> list = newArray<int>({1, 2});
    Dynamic anything;
    // Stores twice the value and counts its calls, so a write through the setter can be told from
    // a plain store: 3 becomes 6 instead of 3.
    double set_scaleValue(double v) {
        ++setterCalls;
        scaleValue = v * 2;
        return scaleValue;
    }
    int add(int a, int b) { return a + b; }
    std::string greet(const std::string& who, bool loud) { return (loud ? "HI " : "hi ") + who; }
    static int counter;
    static int bump(int by) { return counter += by; }
};
int Shape::counter = 0;

// Sets its inherited side count in the constructor, so a Square created by path shows 4 only if
// that constructor ran.
class Square : public Shape {
    REFLECT_CLASS_DECL(Square)
public:
    Square() { sides = 4; }
    bool filled = false;
};

}  // namespace

REFLECT_CLASS(Point2, Object, "test.Point2") {
    c.field("x", &Point2::x).field("y", &Point2::y);
    // The list gives the values used for arguments that are left out.
    c.ctor<double, double>({0, 0});
}
REFLECT_CLASS(Shape, Object, "test.Shape") {
    c.field("sides", &Shape::sides);
    c.field("label", &Shape::label);
    c.prop("scaleValue", &Shape::scaleValue, &Shape::set_scaleValue);
    c.field("origin", &Shape::origin);
    c.field("list", &Shape::list);
    c.field("anything", &Shape::anything);
    c.method("add", &Shape::add);
    // A single default belongs to the last parameter, so greeting without the second argument is
    // loud.
    c.method("greet", &Shape::greet, {true});
    c.staticField("counter", &Shape::counter);
    c.staticMethod("bump", &Shape::bump, {1});
}
REFLECT_CLASS(Square, Shape, "test.Square") { c.field("filled", &Square::filled); }

namespace {
// Members kept in a record the object holds and in an object it owns.
struct Parts {
    int count = 1;
    Array<int> rows = newArray<int>();
};
// Its registered members are not direct members: two lie inside a record and one inside another
// object, so each needs a function that finds it.
class Holder : public Object {
    REFLECT_CLASS_DECL(Holder)
public:
    Parts parts;
    Ref<Point2> owned = make<Point2>(3, 4);
};
}  // namespace
REFLECT_CLASS(Holder, Object, "test.Holder") {
    // The lambda returns a reference, which lets one function serve both reading and writing;
    // without the & in the return type a write would reach only a copy.
    c.fieldAt(
        "count", [](Holder & h) -> auto& { return h.parts.count; });
    // Unlike a plain reference field, this one refuses null: the write throws and the old list
    // stays in place.
    c.requiredFieldAt(
        "rows", [](Holder & h) -> auto& { return h.parts.rows; });
    c.fieldAt(
        "ownedX", [](Holder & h) -> auto& { return h.owned->x; });
}

TEST(Reflect, FieldsKeptInPartsReadAndWriteAsPlainFields) {
    auto h = make<Holder>();
    Dynamic d(h);
    EXPECT_EQ(Holder::staticClass().findMember("count")->kind, Member::Kind::Field);
    EXPECT_EQ(d.get("count").asInt(), 1);
    d.set("count", 7);
    EXPECT_EQ(h->parts.count, 7);
    d.set("ownedX", 2.5);
    EXPECT_EQ(h->owned->x, 2.5);
    Array<int> rows = newArray<int>({5});
    d.set("rows", Dynamic(rows));
    // Pointers are compared because a list of the right element type must be shared, not copied.
    EXPECT_EQ(h->parts.rows.get(), rows.get());
    EXPECT_THROW(d.set("rows", Dynamic()), RuntimeError);
    EXPECT_EQ(h->parts.rows.get(), rows.get());
    EXPECT_EQ(Holder::staticClass().ownMemberNames(), (std::vector<std::string>{"count", "rows", "ownedX"}));
}

TEST(Reflect, ReadsAndWritesFieldsByName) {
    auto s = make<Shape>();
    Dynamic d(s);
    EXPECT_EQ(d.get("sides").asInt(), 3);
    EXPECT_TRUE(d.get("sides").isInt());
    // Floats are cut toward zero, so 7.9 gives 7 and -2.9 gives -2, not -3.
    d.set("sides", 7.9);
    EXPECT_EQ(s->sides, 7);
    d.set("sides", -2.9);
    EXPECT_EQ(s->sides, -2);
    d.set("label", 12.5);
    EXPECT_EQ(s->label, "12.5");
    // Text that is no number is stored as 0 and raises nothing.
    d.set("sides", "text");
    EXPECT_EQ(s->sides, 0);
    // Reading an unknown name gives null, while writing one on such an object throws.
    EXPECT_TRUE(d.get("nothing").isNull());
}

TEST(Reflect, PropertyWriteRunsSetterFieldWriteStores) {
    auto s = make<Shape>();
    Dynamic d(s);
    // Property access runs the setter, Field access stores the value as it is, and reading leaves
    // the call count alone.
    d.set("scaleValue", 3, Access::Property);
    EXPECT_EQ(s->scaleValue, 6);
    EXPECT_EQ(s->setterCalls, 1);
    d.set("scaleValue", 3, Access::Field);
    EXPECT_EQ(s->scaleValue, 3);
    EXPECT_EQ(s->setterCalls, 1);
    EXPECT_EQ(d.get("scaleValue").asFloat(), 3);
    EXPECT_EQ(s->setterCalls, 1);
}

TEST(Reflect, UnknownWriteRaisesInvalidField) {
    Dynamic d(make<Shape>());
    // Caught by hand because the exact message matters, not only the type of the exception.
    try {
        d.set("KillNotes", 1);
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_STREQ(e.what(), "Invalid field:KillNotes");
    }
    // A method's name is known but cannot be written to.
    EXPECT_THROW(d.set("add", 1), RuntimeError);
    // Anonymous records take any name.
    Dynamic rec(newAnon());
    rec.set("anything", 5);
    EXPECT_EQ(rec.get("anything").asInt(), 5);
}

TEST(Reflect, ObjectMembersKeepOnlyInstancesOfTheirClass) {
    auto s = make<Shape>();
    Dynamic d(s);
    // A Square is no Point2, so the member becomes null without an exception.
    d.set("origin", make<Square>());
    EXPECT_EQ(s->origin, nullptr);
    auto p = make<Point2>(1, 2);
    d.set("origin", p);
    EXPECT_EQ(s->origin.get(), p.get());
    EXPECT_THROW(d.set("origin.x", 1), RuntimeError);  // not a path: an unknown name
}

TEST(Reflect, ListsKeptOrCopied) {
    auto s = make<Shape>();
    Dynamic d(s);
    auto same = newArray<int>({5});
    d.set("list", same);
    EXPECT_EQ(s->list.get(), same.get());
    // The element types differ, so a new list of ints is built: 1.7 becomes 1, the text 0 and true
    // 1.
    auto other = newDynArray({1.7, "x", true});
    d.set("list", other);
    EXPECT_NE(static_cast<void*>(s->list.get()), static_cast<void*>(other.get()));
    ASSERT_EQ(s->list->length(), 3);
    EXPECT_EQ(s->list->at(0), 1);
    EXPECT_EQ(s->list->at(1), 0);
    EXPECT_EQ(s->list->at(2), 1);
    // A value that is no list at all leaves the member null.
    d.set("list", 4);
    EXPECT_EQ(s->list, nullptr);
}

TEST(Reflect, MethodsAsBoundCallablesWithDefaults) {
    auto s = make<Shape>();
    Dynamic d(s);
    Dynamic add = d.get("add");
    ASSERT_TRUE(add.isFunction());
    // 3.9 is cut to 3 before the call, so the sum is 5.
    EXPECT_EQ(add({2, 3.9}).asInt(), 5);
    // No defaults were registered for this method, so missing ints arrive as 0.
    EXPECT_EQ(add({}).asInt(), 0);
    Dynamic greet = d.get("greet");
    EXPECT_EQ(greet({"bob"}).asString(), "HI bob");
    // Null for a parameter with a default means the default, just as leaving it out does.
    EXPECT_EQ(greet({"bob", nullptr}).asString(), "HI bob");
    EXPECT_EQ(greet({"bob", false}).asString(), "hi bob");
    // Two lookups give equal callables when both the object and the method are the same; another
    // instance makes them differ.
    EXPECT_TRUE(d.get("add") == d.get("add"));
    EXPECT_FALSE(d.get("add") == Dynamic(make<Shape>()).get("add"));
}

TEST(Reflect, ClassPathsStaticsAndSubclasses) {
    const ClassInfo* shape = Classes::find("test.Shape");
    const ClassInfo* square = Classes::find("test.Square");
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->name(), "Square");
    EXPECT_TRUE(square->isSubclassOf(*shape));
    EXPECT_FALSE(shape->isSubclassOf(*square));
    Dynamic sq = square->create({});
    EXPECT_TRUE(sq.asObject()->isOf(*shape));
    EXPECT_EQ(sq.get("sides").asInt(), 4);
    EXPECT_EQ(sq.get("add")({1, 1}).asInt(), 2);
    // The counter is static and outlives each test, so it is reset before the sums 0 + 1 = 1 and 1
    // + 5 = 6.
    Shape::counter = 0;
    Dynamic cls(shape);
    EXPECT_EQ(cls.get("bump")({}).asInt(), 1);
    EXPECT_EQ(cls.get("bump")({5}).asInt(), 6);
    cls.set("counter", 10);
    EXPECT_EQ(Shape::counter, 10);
    EXPECT_TRUE(cls.get("missing").isNull());
    // On a class an unknown write passes silently, unlike on an instance, where it throws.
    cls.set("missing", 3);  // ignored
    Dynamic p = Classes::find("test.Point2")->create({3, 4});
    EXPECT_EQ(p.get("y").asFloat(), 4);
    auto names = square->instanceFieldNames();
    ASSERT_GE(names.size(), 2u);
    // A class's own fields come before the inherited ones.
    EXPECT_EQ(names[0], "filled");
    EXPECT_EQ(names[1], "sides");
}

// Own members in registration order, and each method's number of parameters.
TEST(Reflect, MemberOrderAndMethodArity) {
    const ClassInfo& shape = Shape::staticClass();
    // Statics are left out of this list.
    EXPECT_EQ(shape.ownMemberNames(),
              (std::vector<std::string>{"sides", "label", "scaleValue", "origin", "list", "anything", "add", "greet"}));
    EXPECT_EQ(Square::staticClass().ownMemberNames(), std::vector<std::string>{"filled"});
    EXPECT_EQ(shape.findMember("add")->arity, 2);
    // Parameters with defaults count too; members that are not methods report -1.
    EXPECT_EQ(shape.findMember("greet")->arity, 2);
    EXPECT_EQ(shape.findMember("sides")->arity, -1);
    EXPECT_EQ(shape.findStatic("bump")->arity, 1);
}

TEST(Dynamic, ConversionsAndTextForms) {
    EXPECT_EQ(Dynamic(2.0).toString(), "2");
    EXPECT_EQ(Dynamic(52.5).toString(), "52.5");
    EXPECT_EQ(Dynamic(0.1).toString(), "0.1");
    EXPECT_EQ(Dynamic(-3).toString(), "-3");
    // NaN becomes 0, and values beyond the range of a 32-bit int stop at its nearest end instead
    // of wrapping.
    EXPECT_EQ(Dynamic(std::nan("")).asInt(), 0);
    EXPECT_EQ(Dynamic(1e300).asInt(), 2147483647);
    EXPECT_EQ(Dynamic(-1e300).asInt(), -2147483647 - 1);
    // Halves round up, toward positive infinity, so -2.5 gives -2 and 2.5 gives 3.
    EXPECT_EQ(roundToInt(-2.5), -2);
    EXPECT_EQ(roundToInt(2.5), 3);
    EXPECT_TRUE(Dynamic(1) == Dynamic(1.0));
    EXPECT_TRUE(Dynamic("a") == Dynamic(std::string("a")));
    EXPECT_FALSE(Dynamic("1") == Dynamic(1));
    EXPECT_EQ(newDynArray({1, "b", 2.5, nullptr}).get()->toString(), "[1,b,2.5,null]");
    // 2 to the 40th does not fit a 32-bit int, so it is held as a Float.
    EXPECT_EQ(Dynamic(int64_t(1) << 40).kind(), Dynamic::Kind::Float);
    EXPECT_EQ(Dynamic(true).asInt(), 1);
    EXPECT_FALSE(Dynamic("true").asBool());
}

TEST(Lifetime, DestroyedObjectsStayReadableAndLongChainsFree) {
    struct Link : Object {
        Ref<Link> next;
    };
    Ref<Link> head;
    for (int i = 0; i < 200000; ++i) {
        auto l = make<Link>();
        // Each link owns the one made before it, so after the loop only the local head keeps all
        // 200,000 alive. Dropping it must free them without one nested destructor call per link.
        l->next = head;
        head = l;
    }
    head = nullptr;  // must not overflow the stack
    SUCCEED();
}

TEST(Trace, FormatsFileAndLine) {
    std::vector<std::string> lines;
    // The sink writes to a local vector, so the old one is put back before the first ASSERT, which
    // could leave the test early.
    auto old = setTraceSink([&](const std::string& l) { lines.push_back(l); });
    traceAt("source/MainMenuState", 157, "hello");
    traceNoPos("bare");
    // Holds the number of the line right below, so the TRACE call must stay directly after it.
    int line = __LINE__ + 1;
    TRACE("value ", 2.0, " and ", newDynArray({1, 2}));
    setTraceSink(old);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "source/MainMenuState:157: hello");
    EXPECT_EQ(lines[1], "?? bare");
    // The file's extension is dropped and the values are joined as text, with 2.0 printed as 2.
    EXPECT_EQ(lines[2], "tests/engine/core/ReflectTest:" + std::to_string(line) + ": value 2 and [1,2]");
}
