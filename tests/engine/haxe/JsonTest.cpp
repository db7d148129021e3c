/*
 * Tests the JSON parser and printer together: text becomes a Dynamic tree, which is read by key
 * and index, changed in place and printed again. Further tests cover the exact number mode, error
 * positions, and the bounds on nesting and output. The last ones pad or grow the text until the
 * tree is built in TreeArena chunks. They compare the count of live chunks with its value at the
 * start, since memory must come back once the last handle is gone.
 */
#include "haxe/Json.h"

#include "core/Reflect.h"
#include "core/TreeArena.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Json, ParsesKindsKeepingIntAndFloatApart) {
    Dynamic v = Json::parse(R"({"i": 3, "neg": -7, "f": 2.5, "whole": 1.0, "exp": 1e2, "big": 3000000000,
        "b": true, "n": null, "s": "a\"b\u00e9\n", "list": [1, [2, {"k": "v"}], []], "o": {}})");
    ASSERT_TRUE(v.isAnon());
    struct Case {
        const char* key;
        Dynamic::Kind kind;
    };
    // A fraction or an exponent makes a number Float even when its value is whole, as 1.0 and 1e2
    // show. So does a size past the 32-bit int range, as with 3000000000.
    for (auto [key, kind] :
         {Case{"i", Dynamic::Kind::Int}, Case{"neg", Dynamic::Kind::Int}, Case{"f", Dynamic::Kind::Float},
          Case{"whole", Dynamic::Kind::Float}, Case{"exp", Dynamic::Kind::Float}, Case{"big", Dynamic::Kind::Float},
          Case{"b", Dynamic::Kind::Bool}, Case{"n", Dynamic::Kind::Null}, Case{"s", Dynamic::Kind::String}})
        EXPECT_EQ(v.get(key).kind(), kind) << key;
    EXPECT_EQ(v.get("big").asFloat(), 3000000000.0);
    EXPECT_EQ(v.get("s").str(), "a\"b\xC3\xA9\n");
    EXPECT_EQ(v.get("list").at(1).at(1).get("k").str(), "v");
    EXPECT_EQ(v.get("list").at(2).length(), 0);
    EXPECT_EQ(v.asAnon()->fieldNames(),
              (std::vector<std::string>{"i", "neg", "f", "whole", "exp", "big", "b", "n", "s", "list", "o"}));
}

TEST(Json, ParsedRecordsAreSharedAndMutable) {
    Dynamic v = Json::parse(R"({"notes": [[0, 1]], "dup": 1, "x": 0, "dup": 2})");
    Dynamic row = v.get("notes").at(0);
    // row is a handle on the same array that v holds, not a copy, so the push shows through v and
    // its length goes from 2 to 3.
    row.asArray()->pushDyn(Dynamic("extra"));
    EXPECT_EQ(v.get("notes").at(0).length(), 3);
    // A repeated key keeps its first place and its last value.
    EXPECT_EQ(v.get("dup").asInt(), 2);
    EXPECT_EQ(Json::stringify(v), R"({"notes":[[0,1,"extra"]],"dup":2,"x":0})");
}

TEST(Json, PrintsCompactAndTabIndented) {
    Dynamic v = Json::parse(R"({"song": "x", "notes": [{"b": [1, 2.5]}, []], "e": {}, "ok": false, "z": null})");
    EXPECT_EQ(Json::stringify(v), R"({"song":"x","notes":[{"b":[1,2.5]},[]],"e":{},"ok":false,"z":null})");
    EXPECT_EQ(Json::stringify(v, "\t"),
              "{\n\t\"song\": \"x\",\n\t\"notes\": [\n\t\t{\n\t\t\t\"b\": [\n\t\t\t\t1,\n\t\t\t\t2.5\n\t\t\t]\n\t\t},"
              "\n\t\t[]\n\t],\n\t\"e\": {},\n\t\"ok\": false,\n\t\"z\": null\n}");
}

TEST(Json, RoundTripsValues) {
    const char* text = R"({"a":[1,-2,0.1,1e-7,123456.789,-0.5,2147483647],"s":"tab\tq\"\\ \u0001","n":{"m":[[]]}})";
    Dynamic v = Json::parse(text);
    std::string once = Json::stringify(v);
    // Print is compared with print, not with the source text, because a number may be spelled in
    // several ways.
    EXPECT_EQ(Json::stringify(Json::parse(once)), once);
    EXPECT_EQ(Json::stringify(Json::parse(Json::stringify(v, "\t"))), once);
    EXPECT_EQ(v.get("a").at(3).asFloat(), 1e-7);
    // 2147483647 is the largest 32-bit int and must not turn into a Float on the way.
    EXPECT_TRUE(Json::parse(once).get("a").at(6).isInt());
}

TEST(Json, ExactNumbersReadBackBitForBit) {
    // The list takes in the smallest subnormal, the largest finite and the smallest normal double.
    // 9007199254740993 has no double of its own and is already rounded when it gets here.
    for (double d : {0.1 + 0.2, 5e-324, 1.7976931348623157e308, 2.2250738585072014e-308, 1234.5678901234567,
                     -0.0001220703125, 9007199254740993.0}) {
        std::string text = Json::stringify(Dynamic(d));
        Dynamic back = Json::parse(text, "n", Json::Numbers::Exact);
        EXPECT_EQ(back.asFloat(), d) << text;
        // Without Exact, a relative error of 1e-15 is allowed. For 5e-324 that tolerance
        // underflows to zero, so there the value must still match.
        EXPECT_NEAR(Json::parse(text).asFloat(), d, std::fabs(d) * 1e-15) << text;
    }
}

TEST(Json, ExactZerosWithFarExponentsReadAsZero) {
    struct Case {
        const char* text;
        double value;
    };
    for (auto c : {Case{"0e85", 0.0}, Case{"-0e85", -0.0}, Case{"0.000000000000000000000000000", 0.0},
                   Case{"0E+400", 0.0}, Case{"0.0e-999", 0.0}, Case{"0.0", 0.0}}) {
        Dynamic v = Json::parse(c.text, "n", Json::Numbers::Exact);
        EXPECT_TRUE(v.isFloat()) << c.text;
        EXPECT_EQ(v.asFloat(), c.value) << c.text;
        // -0.0 compares equal to 0.0, so a lost sign shows up only through signbit.
        EXPECT_EQ(std::signbit(v.asFloat()), std::signbit(c.value)) << c.text;
    }
    EXPECT_EQ(Json::parse("0e85").asFloat(), 0.0);
    // Malformed numbers stay malformed: no rewrite joins what follows into a
    // new far-exponent zero ("00ee56e" once became "0.0e56e").
    for (const char* bad : {"00ee56e", "0e0e085e6085e60", "-0e0e99", "0e", "0.e85", "[0e85e]", "-", "0.0e+"})
        EXPECT_THROW(Json::parse(bad, "n", Json::Numbers::Exact), RuntimeError) << bad;
    // Inside lists and records, beside strings that look like numbers; other
    // numbers and error positions are unchanged.
    Dynamic doc = Json::parse(R"({"0e85": [0e85, 1e85, "0e85", -0.0e99, 10e-2]})", "n", Json::Numbers::Exact);
    // toString prints the text element without quotes and negative zero as 0, so the third element
    // is the string and the first and fourth are numbers.
    EXPECT_EQ(doc.get("0e85").toString(), "[0,1e+85,0e85,0,0.1]");
    try {
        Json::parse("[0e85,\n x]", "s", Json::Numbers::Exact);
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(std::string(e.what()).substr(0, 6), "s:2:2:");
    }
}

TEST(Json, PrintsOtherValues) {
    auto m = newMap<std::string, int>();
    // b goes in before a, and the printed map keeps that order.
    m->set("b", 2);
    m->set("a", 1);
    auto rec = newAnon();
    rec->set("map", Dynamic(m));
    // JSON has no NaN and no functions; both print as null, while the whole Float 3.0 prints as 3.
    rec->set("nan", Dynamic(std::nan("")));
    rec->set("whole", Dynamic(3.0));
    rec->set("fn", makeFunction([](const Args&) { return Dynamic(); }));
    EXPECT_EQ(Json::stringify(Dynamic(rec)), R"({"map":{"b":2,"a":1},"nan":null,"whole":3,"fn":null})");
}

TEST(Json, SelfHoldingListRaisesInsteadOfRecursing) {
    auto list = newDynArray();
    list->push(Dynamic(list));
    EXPECT_THROW(Json::stringify(Dynamic(list)), RuntimeError);
    list->clear();  // break the cycle
}

TEST(Json, AListSharedAlongManyPathsStopsAtTheTextBound) {
    DynArray t = newDynArray();
    // Memory holds just 41 lists, but printing would visit 2^40 innermost ones. There is no cycle
    // here, so a bound on the text has to stop it.
    for (int i = 0; i < 40; ++i) t = newDynArray({Dynamic(t), Dynamic(t)});
    EXPECT_THROW(Json::stringify(Dynamic(t)), RuntimeError);
    DynArray small = newDynArray();
    // Three doublings give eight innermost lists, which print in full: sharing alone is no error.
    for (int i = 0; i < 3; ++i) small = newDynArray({Dynamic(small), Dynamic(small)});
    EXPECT_EQ(Json::stringify(Dynamic(small)), "[[[[],[]],[[],[]]],[[[],[]],[[],[]]]]");
}

TEST(Json, MalformedTextNamesSourceLineAndColumn) {
    struct Case {
        const char* text;
        const char* where;
    };
    // Columns start at 1 and count characters, not bytes: each é takes two bytes, yet the bad word
    // is reported at column 11, the brace that cuts it short. Text that ends too early is reported
    // one past its last character, so "[1, 2" gives column 6.
    for (auto [text, where] :
         {Case{"{\n  \"a\": 1,\n  \"b\" 2\n}", "data/x.json:3:7: "}, Case{"[1, 2", "data/x.json:1:6: "},
          Case{"", "data/x.json:1:1: "}, Case{"{\"\xC3\xA9\xC3\xA9\": tru}", "data/x.json:1:11: "},
          Case{"[1] x", "data/x.json:1:5: "}}) {
        try {
            Json::parse(text, "data/x.json");
            ADD_FAILURE() << "no error for " << text;
        } catch (const RuntimeError& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with(where)) << e.what();
        }
    }
}

TEST(Json, DeepNestingFailsCleanly) {
    std::string deep(100000, '[');
    EXPECT_THROW(Json::parse(deep), RuntimeError);
    // 500 levels must still parse. The length is 1 because the outer list holds just the next one.
    std::string ok = std::string(500, '[') + std::string(500, ']');
    EXPECT_EQ(Json::parse(ok).length(), 1);
}

TEST(Json, ByteOrderMarkIsSkippedAndReachableByName) {
    Dynamic v = Json::parse("\xEF\xBB\xBF{\"a\": 1}");
    EXPECT_EQ(v.get("a").asInt(), 1);
    const ClassInfo* cls = Classes::find("haxe.Json");
    ASSERT_NE(cls, nullptr);
    Dynamic parsed = cls->getStatic("parse")({Dynamic("[1,2]")});
    // By name, the indent is the third argument and null fills the second; the C++ calls above
    // pass the indent second.
    EXPECT_EQ(cls->getStatic("stringify")({parsed, Dynamic(), Dynamic("\t")}).str(), "[\n\t1,\n\t2\n]");
}


// Texts of a few kilobytes and more build their trees in a TreeArena.
std::string padded(std::string text) { return text + std::string(8192, ' '); }

TEST(Json, LargeTextsBuildTheSameValuesInChunks) {
    struct Case {
        const char* text;
        Json::Numbers numbers;
    };
    for (auto [text, numbers] : {
             Case{R"({"i": 3, "f": 2.5, "whole": 1.0, "big": 3000000000, "b": true, "n": null,
                     "s": "a\"b\u00e9 and a text past the short string length", "list": [1, [2, {"k": "v"}], []]})",
                  Json::Numbers::Fast},
             Case{R"({"notes": [[0, 1]], "dup": 1, "x": 0, "dup": 2, "e": {}})", Json::Numbers::Fast},
             Case{R"([0.30000000000000004, 5e-324, 0e85, -0.0e99, 1234.5678901234567, "0e85"])", Json::Numbers::Exact},
         }) {
        // Trailing spaces change the size of the text but not its value, so the two trees should
        // differ only in where they were built.
        Dynamic small = Json::parse(text, "t", numbers), large = Json::parse(padded(text), "t", numbers);
        EXPECT_FALSE(TreeArena::inChunk(small.asObject())) << text;
        EXPECT_TRUE(TreeArena::inChunk(large.asObject())) << text;
        EXPECT_EQ(Json::stringify(large), Json::stringify(small)) << text;
        EXPECT_EQ(large.toString(), small.toString()) << text;
    }
}

TEST(Json, PartsOfALargeTreeLiveAndGrowOnTheirOwn) {
    size_t before = TreeArena::liveChunks();
    std::string text = R"({"song": {"notes": [)";
    for (int i = 0; i < 40000; ++i) text += (i ? ",[" : "[") + std::to_string(i) + ",1,2.5,\"Hurt Note\"]";
    text += "]}}";
    // The root is a temporary that dies with this statement, so song must keep its own part of the
    // tree alive.
    Dynamic song = Json::parse(text).get("song");  // the root goes at once
    EXPECT_GT(TreeArena::liveChunks(), before + 1);
    Dynamic notes = song.get("notes"), row = notes.at(39999);
    song = Dynamic();
    EXPECT_EQ(notes.length(), 40000);
    EXPECT_EQ(notes.at(20000).at(0).asInt(), 20000);
    EXPECT_EQ(row.at(3).str(), "Hurt Note");
    // The row grows from 4 to 54 elements although it was built inside a chunk.
    for (int i = 0; i < 50; ++i) row.asArray()->pushDyn(Dynamic(i));
    notes.asArray()->removeAtDyn(0);
    notes.asArray()->setDyn(0, Dynamic("x"));
    // Removing the first row moved this one from 39999 to 39998. Its length of 54 shows that the
    // list still holds the same row that was grown through the other handle.
    EXPECT_EQ(notes.at(39998).length(), 54);
    notes = Dynamic();
    // Four parsed elements come first, so index 53 is the last number pushed, 49. The row has
    // outlived the list that held it.
    EXPECT_EQ(row.at(53).asInt(), 49);
    row = Dynamic();
    EXPECT_EQ(TreeArena::liveChunks(), before);

    // A large text that fails part way leaves nothing behind either.
    std::string bad = text.substr(0, text.size() / 2) + "tru}";
    EXPECT_THROW(Json::parse(bad, "bad.json"), RuntimeError);
    // Here the nesting bound ends the parse, with a long run of lists still open.
    EXPECT_THROW(Json::parse(padded(std::string(100000, '['))), RuntimeError);
    EXPECT_EQ(TreeArena::liveChunks(), before);
}

}  // namespace
