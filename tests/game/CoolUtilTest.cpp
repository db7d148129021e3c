/*
 * Pins down the text, difficulty and number helpers of CoolUtil by exact results. The file tests
 * write real content files through the ContentDir fixture. The difficulty test changes static
 * state that outlives it, so it saves the list and the story difficulty first and restores both at
 * the end.
 */
#include "ContentDir.h"
#include "CoolUtil.h"
#include "PlayState.h"

#include <cmath>

namespace {

using CoolUtilFiles = ContentDir;

std::vector<std::string> lines(const Array<std::string>& a) { return a->items; }

TEST_F(CoolUtilFiles, TextFileLines) {
    EXPECT_TRUE(CoolUtil::coolTextFile("missing.txt")->empty());
    struct Case {
        const char* text;
        std::vector<std::string> want;
    };
    // The text is trimmed as a whole, then line by line: outer blank lines vanish, inner ones stay
    // as "". Blank text gives one empty string, while a missing file gives an empty list.
    for (const auto& c : {Case{"a\n\nb", {"a", "", "b"}}, Case{"\n\n  a \nb\n\n", {"a", "b"}}, Case{" \t\n ", {""}},
                          Case{"one\r\ntwo\r\n", {"one", "two"}}}) {
        write("f.txt", c.text);
        EXPECT_EQ(lines(CoolUtil::coolTextFile("f.txt")), c.want) << c.text;
        EXPECT_EQ(lines(CoolUtil::listFromString(c.text)), c.want) << c.text;
    }
}

TEST(CoolUtilTest, DifficultySuffix) {
    auto saved = CoolUtil::difficulties;
    int savedDiff = PlayState::storyDifficulty;
    CoolUtil::difficulties = newArray<std::string>();
    EXPECT_EQ(CoolUtil::getDifficultyFilePath(0), "");
    EXPECT_EQ(CoolUtil::difficultyString(), "");
    CoolUtil::difficulties = newArray<std::string>({"Easy", "Normal", "Hard", "hard", "Very Hard"});
    struct Case {
        int index;
        const char* suffix;
    };
    // "Hard" has no suffix, but "hard" does, so that match is case-sensitive. Other names are
    // lower-cased with spaces turned into hyphens, and an index outside the list gives "".
    for (auto c : {Case{0, "-easy"}, Case{2, ""}, Case{3, "-hard"}, Case{4, "-very-hard"}, Case{-1, ""}, Case{5, ""}})
        EXPECT_EQ(CoolUtil::getDifficultyFilePath(c.index), c.suffix) << c.index;
    PlayState::storyDifficulty = 1;
    EXPECT_EQ(CoolUtil::getDifficultyFilePath(nullptr), "-normal");
    EXPECT_EQ(CoolUtil::difficultyString(), "NORMAL");
    // Called by name without arguments, it falls back to storyDifficulty just as null does.
    EXPECT_EQ(Classes::find("CoolUtil")->getStatic("getDifficultyFilePath")({}).asString(), "-normal");
    CoolUtil::difficulties = saved;
    PlayState::storyDifficulty = savedDiff;
}

TEST(CoolUtilTest, Numbers) {
    EXPECT_EQ(CoolUtil::boundTo(5, 0, 1), 1);
    EXPECT_EQ(CoolUtil::boundTo(-5, 0, 1), 0);
    // With the bounds reversed, the lower bound wins.
    EXPECT_EQ(CoolUtil::boundTo(0.5, 1, 0), 1);
    EXPECT_TRUE(std::isnan(CoolUtil::boundTo(NAN, 0, 1)));
    std::vector<std::string> traces;
    auto prev = setTraceSink([&](const std::string& l) { traces.push_back(l); });
    // 0.126 x 4 = 0.504 rounds to 1, and 1 / 4 = 0.25. The second call sits exactly on 0.5 and
    // rounds up.
    EXPECT_DOUBLE_EQ(CoolUtil::quantize(0.126, 4), 0.25);
    EXPECT_DOUBLE_EQ(CoolUtil::quantize(0.125, 4), 0.25);
    setTraceSink(prev);
    ASSERT_EQ(traces.size(), 2u);
    EXPECT_TRUE(traces[0].ends_with(": 4"));
    // The end is excluded and the optional second argument is the start, so (7, 5) gives 5 and 6.
    EXPECT_EQ(CoolUtil::numberArray(3)->items, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(CoolUtil::numberArray(3, 3)->empty());
    EXPECT_EQ(CoolUtil::numberArray(7, 5)->items, (std::vector<int>{5, 6}));
}

}  // namespace
