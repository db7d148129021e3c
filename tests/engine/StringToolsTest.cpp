/*
 * Checks the string helpers: trimming, padding, replacing and hexadecimal text first, then the
 * splitting, slicing and searching methods. Strings are UTF-8 bytes, so several cases use
 * multi-byte or cut-off characters to pin down where text may be divided. A last group of calls
 * goes through the reflection layer.
 */
#include "StringTools.h"

#include "core/Reflect.h"

#include <gtest/gtest.h>

namespace {

TEST(StringTools, TrimPadReplaceHex) {
    EXPECT_EQ(StringTools::trim("\t\n\v\f\r  a b \x0B"), "a b");
    EXPECT_EQ(StringTools::ltrim("  a "), "a ");
    EXPECT_EQ(StringTools::rtrim("  a "), "  a");
    EXPECT_EQ(StringTools::trim("\xC2\xA0x"), "\xC2\xA0x");  // only ASCII white space
    struct Rep {
        const char* s;
        const char* sub;
        const char* by;
        const char* want;
    };
    // Matches are taken from the left and do not overlap: in "aaa" the first two letters become
    // "b" and the third is left. An empty search text puts the replacement between characters, not
    // at the ends.
    for (auto [s, sub, by, want] : std::initializer_list<Rep>{{"a-b-c", "-", "+", "a+b+c"},
                                                              {"aaa", "aa", "b", "ba"},
                                                              {"abc", "", "-", "a-b-c"},
                                                              {"", "x", "y", ""},
                                                              {"x.png", ".png", "", "x"}})
        EXPECT_EQ(StringTools::replace(s, sub, by), want) << s;
    EXPECT_EQ(StringTools::lpad("7", "0", 3), "007");
    EXPECT_EQ(StringTools::lpad("7", "ab", 4), "abab7");  // whole repeats, may pass the length
    EXPECT_EQ(StringTools::rpad("7", " ", 3), "7  ");
    EXPECT_EQ(StringTools::lpad("1234", "0", 2), "1234");
    // An empty pad can never reach the wanted length, so the text comes back unchanged.
    EXPECT_EQ(StringTools::lpad("x", "", 5), "x");
    EXPECT_EQ(StringTools::hex(255), "FF");
    // The second argument is a minimum number of digits, filled with zeros.
    EXPECT_EQ(StringTools::hex(255, 6), "0000FF");
    // Negative numbers are written as their unsigned 32-bit pattern.
    EXPECT_EQ(StringTools::hex(-1), "FFFFFFFF");
    EXPECT_EQ(StringTools::hex(0), "0");
}

TEST(StringTools, StringMethods) {
    EXPECT_EQ(StringTools::split("", ",")->items, std::vector<std::string>{""});
    EXPECT_EQ(StringTools::split("a,,b,", ",")->items, (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(StringTools::split("ab", "")->items, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(StringTools::split("", "")->items, std::vector<std::string>{""});
    // An empty separator cuts between characters, not inside them; a byte that
    // starts no whole character is a piece of its own.
    EXPECT_EQ(StringTools::split("h\u00e9\u2603\U0001F600!", "")->items,
              (std::vector<std::string>{"h", "\u00e9", "\u2603", "\U0001F600", "!"}));
    // The literal is broken after \x98 because a hex escape takes in all hex digits that follow,
    // and "b" is one. E2 98 is the start of a three-byte character without its end, so each byte
    // stands alone.
    EXPECT_EQ(StringTools::split("a\xC3\x80\xE2\x98"
                                 "b\xFF",
                                 "")
                  ->items,
              (std::vector<std::string>{"a", "\xC3\x80", "\xE2", "\x98", "b", "\xFF"}));
    // Three bytes of a four-byte character are likewise cut into single bytes.
    EXPECT_EQ(StringTools::split("\xF0\x9F\x98", "")->items, (std::vector<std::string>{"\xF0", "\x9F", "\x98"}));
    EXPECT_EQ(StringTools::split("a\u00e9b\u00e9", "\u00e9")->items, (std::vector<std::string>{"a", "b", ""}));
    // Only ASCII letters change case; the Ä stays as it is.
    EXPECT_EQ(StringTools::toLowerCase("Song-ÄB"), "song-Äb");
    EXPECT_EQ(StringTools::toUpperCase("left"), "LEFT");
    struct Sub {
        int pos;
        std::optional<int> len;
        const char* want;
    };
    // A negative position counts from the end and stops at the start, so -9 acts as 0. A negative
    // length leaves that many characters off the end: 0 and -1 give "hell". No length means the
    // rest of the text.
    for (auto [pos, len, want] : std::initializer_list<Sub>{
             {1, 2, "el"}, {-3, std::nullopt, "llo"}, {0, -1, "hell"}, {9, 1, ""}, {-9, 2, "he"}, {2, 99, "llo"}})
        EXPECT_EQ(StringTools::substr("hello", pos, len), want) << pos;
    // Ends in the wrong order are swapped, so 3 and 1 give characters 1 and 2. Unlike in substr, a
    // negative start is simply 0.
    EXPECT_EQ(StringTools::substring("hello", 3, 1), "el");
    EXPECT_EQ(StringTools::substring("hello", -2, 2), "he");
    EXPECT_EQ(StringTools::indexOf("abcabc", "c", 3), 5);
    EXPECT_EQ(StringTools::indexOf("abc", "z"), -1);
    EXPECT_EQ(StringTools::lastIndexOf("abcabc", "b"), 4);
    // The last argument is the highest index a match may start at, which rules out the "b" at 4.
    EXPECT_EQ(StringTools::lastIndexOf("abcabc", "b", 3), 1);
    EXPECT_EQ(StringTools::charAt("ab", 5), "");
    EXPECT_EQ(StringTools::charCodeAt("ab", 1), 98);
    // Past the end there is no code, which is kept apart from a code of 0.
    EXPECT_EQ(StringTools::charCodeAt("ab", 2), std::nullopt);
    EXPECT_TRUE(StringTools::startsWith("mods/x", "mods/"));
    EXPECT_TRUE(StringTools::endsWith("a.json", ".json"));
    const ClassInfo* st = Classes::find("StringTools");
    ASSERT_NE(st, nullptr);
    // The digit count is left out here, so calling by name has to supply the default.
    EXPECT_EQ(st->getStatic("hex")({Dynamic(16)}).str(), "10");
    EXPECT_EQ(st->getStatic("trim")({Dynamic(" x ")}).str(), "x");
}

}  // namespace
