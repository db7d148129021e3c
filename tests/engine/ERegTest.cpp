/*
 * Checks the regular expression class: matching and reading groups, searching from an offset,
 * replacing, splitting and mapping. An EReg object keeps the result of its last match, and the
 * tests lean on that by calling match or matchSub first and the matched readers after it. The
 * later tests feed it hostile or broken input and then drive it through the reflection layer, as a
 * caller that knows only names would.
 */
#include "EReg.h"

#include "core/Reflect.h"

#include <gtest/gtest.h>

namespace {

TEST(EReg, MatchGroupsAndPositions) {
    EReg r("([a-z]+)-(\\d+)?", "");
    ASSERT_TRUE(r.match("xx ab-12 cd-"));
    EXPECT_EQ(r.matched(0), "ab-12");
    EXPECT_EQ(r.matched(1), "ab");
    EXPECT_EQ(r.matched(2), "12");
    EXPECT_EQ(r.matchedLeft(), "xx ");
    EXPECT_EQ(r.matchedRight(), " cd-");
    // "ab-12" starts after the three characters "xx " and is five long.
    EXPECT_EQ(r.matchedPos().pos, 3);
    EXPECT_EQ(r.matchedPos().len, 5);
    // The pattern has two groups, so 3 is out of range and throws. That differs from a valid group
    // that took no part, which reads as nullopt below.
    EXPECT_THROW(r.matched(3), RuntimeError);
    // Offset 8 is the space after "ab-12", so the search can only find "cd-", which has no digits
    // for the second group.
    ASSERT_TRUE(r.matchSub("xx ab-12 cd-", 8));
    EXPECT_EQ(r.matched(1), "cd");
    EXPECT_EQ(r.matched(2), std::nullopt);  // group did not take part
    EXPECT_FALSE(r.match("123"));
    // A failed match drops the earlier result, so even group 0 is gone.
    EXPECT_THROW(r.matched(0), RuntimeError);
    EXPECT_FALSE(r.matchSub("ab-1", 0, 1));  // the window is too short
    // The m option lets ^ and $ match at line breaks, and i ignores case; both are needed to find
    // "song" on the middle line.
    EXPECT_TRUE(EReg("^SONG$", "im").match("x\nsong\ny"));
    // Only with s does the dot match a line break, as the pair shows.
    EXPECT_TRUE(EReg("a.b", "s").match("a\nb"));
    EXPECT_FALSE(EReg("a.b", "").match("a\nb"));
    EXPECT_THROW(EReg("(unclosed", ""), RuntimeError);
}

TEST(EReg, DiscoveryLoopStartsWhereThePreviousMatchEnded) {
    std::string src = "uniform float uTime;\nuniform vec2 uRes;\nattribute vec4 pos;";
    EReg re("uniform ([A-Za-z0-9]+) ([A-Za-z0-9_]+)", "");
    std::vector<std::string> found;
    int pos = 0;
    while (re.matchSub(src, pos)) {
        found.push_back(*re.matched(1) + " " + *re.matched(2));
        auto p = re.matchedPos();
        // The first match is 19 characters from 0, so the next search starts at 19, on the
        // semicolon. Without this step the loop would find the same uniform for ever.
        pos = p.pos + p.len;
    }
    EXPECT_EQ(found, (std::vector<std::string>{"float uTime", "vec2 uRes"}));
}

TEST(EReg, ReplaceAndSplit) {
    struct Rep {
        const char* pat;
        const char* opt;
        const char* s;
        const char* by;
        const char* want;
    };
    // Without g only the first match is replaced. "$$" gives one dollar sign, and "$9" stays as
    // written because there is no ninth group. "x*" matches the empty string at all four positions
    // of "abc", hence four dashes.
    for (auto c : std::initializer_list<Rep>{{"o", "", "foo boo", "0", "f0o boo"},
                                             {"o", "g", "foo boo", "0", "f00 b00"},
                                             {"(\\w+)@(\\w+)", "g", "a@b c@d", "$2@$1", "b@a d@c"},
                                             {"x", "g", "axb", "$$", "a$b"},
                                             {"x", "g", "axb", "$9", "a$9b"},
                                             {"x*", "g", "abc", "-", "-a-b-c-"},
                                             {"X", "gi", "axbX", "", "ab"},
                                             {"\\s+", "g", "a \t b\n", " ", "a b "},
                                             {"é", "g", "café é", "e", "cafe e"}})
        EXPECT_EQ(EReg(c.pat, c.opt).replace(c.s, c.by), c.want) << c.pat << " on " << c.s;
    using V = std::vector<std::string>;
    struct Split {
        const char* pat;
        const char* opt;
        const char* s;
        V want;
    };
    // Without g the text is cut once, at the first match. An empty pattern cuts between characters
    // with no empty pieces at the ends, and an empty text still gives one piece.
    for (auto c : std::initializer_list<Split>{{",", "g", "a,b,,c", V{"a", "b", "", "c"}},
                                               {",", "", "a,b,c", V{"a", "b,c"}},
                                               {"\\s*;\\s*", "g", "x ; y;z", V{"x", "y", "z"}},
                                               {",", "g", "", V{""}},
                                               {"", "g", "abc", V{"a", "b", "c"}},
                                               {"z", "g", "abc", V{"abc"}}})
        EXPECT_EQ(EReg(c.pat, c.opt).split(c.s)->items, c.want) << c.pat << " on " << c.s;
    // The callback gets the expression itself, set to the current match; text between matches is
    // copied through.
    EXPECT_EQ(EReg("\\d", "g").map("a1b2", [](EReg& r) { return "<" + *r.matched(0) + ">"; }), "a<1>b<2>");
    EXPECT_EQ(EReg::escape("a.b*c"), "a\\.b\\*c");
    EXPECT_TRUE(EReg(EReg::escape("1+1=2?"), "").match("is 1+1=2?"));
}

TEST(EReg, BadInputNeverHangsOrCrashes) {
    // Nested repeats make the attempts grow exponentially with the 40 letters, since the "!"
    // defeats each of them.
    EXPECT_FALSE(EReg("(a+)+$", "").match(std::string(40, 'a') + "!"));  // stops at the match limit
    EXPECT_FALSE(EReg("é", "").match("\xFF\xFE"));                       // invalid UTF-8
    // A start beyond the end of the text is no match rather than an error.
    EXPECT_FALSE(EReg("a", "").matchSub("abc", 10));
}

TEST(EReg, ByName) {
    const ClassInfo* cls = Classes::find("EReg");
    ASSERT_NE(cls, nullptr);
    Dynamic r = cls->create({Dynamic("(\\d+)"), Dynamic("g")});
    EXPECT_TRUE(r.get("match")({Dynamic("ab12")}).asBool());
    EXPECT_EQ(r.get("matched")({Dynamic(1)}).str(), "12");
    // These two read what match left behind, so they must follow it: "12" begins at 2 in "ab12".
    EXPECT_EQ(r.get("matchedPos")({}).get("pos").asInt(), 2);
    EXPECT_EQ(r.get("replace")({Dynamic("a1b22"), Dynamic("#")}).str(), "a#b#");
    EXPECT_EQ(r.get("split")({Dynamic("a1b22c")}).toString(), "[a,b,c]");
    // The function receives the expression as a dynamic value and must read the match by name as
    // well.
    Dynamic f = makeFunction(
        [](const Args& a) { return Dynamic("[" + a[0].get("matched")({Dynamic(0)}).str() + "]"); });
    EXPECT_EQ(r.get("map")({Dynamic("x9y"), f}).str(), "x[9]y");
}

}  // namespace
