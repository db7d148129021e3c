// The content editors' screen-free rules, case by case.
#include "editors/EditorRules.h"

#include "haxe/Json.h"
#include "lime/system/Clipboard.h"

#include <gtest/gtest.h>

namespace {

// The flag picks the piece before the first underscore or the one after the last, so "a_b_c" gives
// "a" or "c". Spaces are removed, letters become lower case and .json is added. A name ending in
// an underscore has an empty last piece and leaves just the extension.
TEST(EditorRulesTest, ProposedFileNamesComeFromTheImageName) {
    struct Case {
        std::string image;
        bool first;
        std::string name;
    };
    const std::vector<Case> cases = {
        {"bf_happy", true, "bf.json"},        {"Senpai Angry", true, "senpaiangry.json"},
        {"Menu_BF Dad", false, "bfdad.json"}, {"Menu_Dad", false, "dad.json"},
        {"  plain  ", false, "plain.json"},   {"a_b_c", true, "a.json"},
        {"a_b_c", false, "c.json"},           {"trailing_", false, ".json"},
    };
    for (const auto& c : cases) EXPECT_EQ(editorrules::imageFileName(c.image, c.first), c.name) << c.image;
}

// With two arguments the clipboard text is passed in; with one it is read from the system
// clipboard. A null on either side counts as empty text, and a field holding just "V" ends up as
// the pasted text alone.
TEST(EditorRulesTest, ClipboardAddDropsATrailingVAndTheLineFeeds) {
    Dynamic clip("x\ny");
    EXPECT_EQ(editorrules::clipboardAdd(Dynamic("abcv"), clip), "abcxy");
    EXPECT_EQ(editorrules::clipboardAdd(Dynamic("abc"), clip), "abcxy");
    EXPECT_EQ(editorrules::clipboardAdd(Dynamic("V"), clip), "xy");
    EXPECT_EQ(editorrules::clipboardAdd(Dynamic(), clip), "xy");
    EXPECT_EQ(editorrules::clipboardAdd(Dynamic("q"), Dynamic()), "q");
    Clipboard::set_text(Dynamic("a\n\nb"));
    EXPECT_EQ(editorrules::clipboardAdd(Dynamic("")), "ab");
    Clipboard::set_text(Dynamic());
}

TEST(EditorRulesTest, TheSongsFieldSplitsAtCommasAndTrims) {
    using V = std::vector<std::string>;
    EXPECT_EQ(editorrules::songNames("  A , B ,C  "), (V{"A", "B", "C"}));
    // Empty text gives one empty name, not an empty list, and an empty piece between commas is
    // kept, so the number of names is the number of commas plus one.
    EXPECT_EQ(editorrules::songNames(""), (V{""}));
    EXPECT_EQ(editorrules::songNames("a,,b"), (V{"a", "", "b"}));
    EXPECT_EQ(editorrules::songNames("solo"), (V{"solo"}));

    DynArray songs =
        Json::parse("[[\"x\", \"pico\", [1, 2, 3]], [\"y\", null, [4, 5, 6]], 7]").asRef<ArrayOf<Dynamic>>();
    // Rows are changed in place. The first is complete and keeps its icon and colour under the new
    // name. The second lacks an icon and the third is no list, so both are replaced whole by the
    // defaults, which also loses the colour 4,5,6. The fourth name has no row yet and gets a new
    // one.
    editorrules::applySongNames(songs, {"A", "B", "C", "D"});
    EXPECT_EQ(Json::stringify(Dynamic(songs)),
              "[[\"A\",\"pico\",[1,2,3]],[\"B\",\"dad\",[146,113,253]],[\"C\",\"dad\",[146,113,253]],"
              "[\"D\",\"dad\",[146,113,253]]]");
    // Fewer names than rows cuts the list, and the data of the removed rows goes with them.
    editorrules::applySongNames(songs, {"A"});
    EXPECT_EQ(songs->length(), 1);
    EXPECT_EQ(editorrules::songsFieldText(Dynamic(songs)), "A");
    EXPECT_EQ(editorrules::songsFieldText(Json::parse("[[\"a\"], [\"b\"]]")), "a, b");
}

// A lone "3" gives nothing because there is no comma. Pieces that are empty, not numeric or
// negative are left out without stopping the rest, hexadecimal is read, and "8abc" counts as 8
// through its leading digits.
TEST(EditorRulesTest, FrameIndicesNeedACommaAndSkipWhatIsNotANumber) {
    struct Case {
        std::string text;
        std::vector<int> indices;
    };
    const std::vector<Case> cases = {
        {"0,1,2", {0, 1, 2}}, {"3", {}}, {"1,,x,-2,4", {1, 4}}, {"0x10,2", {16, 2}},
        {" 5 , 6 ", {5, 6}},  {"", {}},  {"7,8abc", {7, 8}},
    };
    for (const auto& c : cases) EXPECT_EQ(editorrules::parseIndices(c.text)->items, c.indices) << c.text;
    EXPECT_EQ(editorrules::indicesText(Json::parse("[1, 2, 3]")), "1,2,3");
    EXPECT_EQ(editorrules::indicesText(Json::parse("[]")), "");
    EXPECT_EQ(editorrules::indicesText(Dynamic()), "");
}

// The sign is dropped before the limit applies: -20 becomes 20 and -300 becomes 255. A piece that
// is no number counts as 0, a fourth piece is ignored, and fewer than three give no colour at all.
TEST(EditorRulesTest, PastedColoursAreClampedAndNeedThreePieces) {
    struct Case {
        std::string text;
        std::optional<std::array<int, 3>> rgb;
    };
    const std::vector<Case> cases = {
        {"146,113,253", std::array<int, 3>{146, 113, 253}},     {"300, -20, 7", std::array<int, 3>{255, 20, 7}},
        {"10,abc,30", std::array<int, 3>{10, 0, 30}},           {"1,2", std::nullopt},
        {"0xFF, 0x10, -300", std::array<int, 3>{255, 16, 255}}, {"1,2,3,4", std::array<int, 3>{1, 2, 3}},
    };
    for (const auto& c : cases) EXPECT_EQ(editorrules::pasteColor(c.text), c.rgb) << c.text;
}

TEST(EditorRulesTest, ListsAndTheirElements) {
    Dynamic list = Json::parse("[10, -3]");
    EXPECT_EQ(editorrules::listText(list), "[10,-3]");
    EXPECT_EQ(editorrules::listText(Json::parse("[]")), "[]");
    // Writing past the end fills the gap with zeros: index 3 of a two-element list also creates
    // index 2.
    editorrules::setNumberAt(list, 3, Dynamic(5));
    EXPECT_EQ(editorrules::listText(list), "[10,-3,0,5]");
    // Reading past the end, or an element that is not a number, gives 0.
    EXPECT_DOUBLE_EQ(editorrules::numberAt(list, 9), 0);
    EXPECT_DOUBLE_EQ(editorrules::numberAt(Json::parse("[\"a\"]"), 0), 0);
    editorrules::setNumberAt(Dynamic("not a list"), 0, Dynamic(1));  // left alone
}

}  // namespace
