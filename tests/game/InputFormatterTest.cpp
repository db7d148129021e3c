/*
 * Checks the key names shown for numeric key codes, by direct call and through the class registry.
 */
#include "InputFormatter.h"

#include "core/ClassInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(InputFormatter, NamesOfKeyCodes) {
    // Codes without a name give dashes, including gaps between named ones: 300 and 302 around 301.
    // A leading "#" keeps keypad keys apart from the main row, so 97 is "#1" and 49 is "1".
    const std::pair<int, const char*> cases[] = {
        {-1, "---"},   {0, "---"},       {144, "---"},   {255, "---"},       {1000, "---"}, {300, "---"},
        {302, "---"},  {65, "A"},        {90, "Z"},      {13, "Enter"},      {32, "Space"}, {37, "Left"},
        {112, "F1"},   {123, "F12"},     {49, "1"},      {97, "#1"},         {109, "#-"},   {189, "Minus"},
        {187, "Plus"}, {301, "PrtScrn"}, {191, "Slash"}, {220, "Backslash"}, {219, "["},    {221, "]"},
        {8, "BckSpc"}, {17, "Ctrl"},     {20, "Caps"},   {34, "PgDown"},     {192, "`"},    {222, "'"},
        {-2, "Any"},   {27, "Escape"},   {46, "Delete"}, {106, "#*"},        {110, "#."},   {186, ";"},
    };
    for (const auto& [code, name] : cases) EXPECT_EQ(InputFormatter::getKeyName(code), name) << code;
}

TEST(InputFormatter, ReachableByName) {
    // The static comes back as a callable Dynamic that takes its arguments as a list.
    Dynamic fn = Classes::find("InputFormatter")->getStatic("getKeyName");
    EXPECT_EQ(fn({9}).str(), "Tab");
}

}  // namespace
