#pragma once
// Small shared helpers: the difficulty list and its chart-file suffix, line
// files, clamping and snapping numbers, integer ranges.
#include "core/Array.h"
#include "core/Reflect.h"

#include <string>
#include <string_view>

class CoolUtil : public Object {
    REFLECT_CLASS_DECL(CoolUtil)
public:
    static Array<std::string> defaultDifficulties;
    static std::string defaultDifficulty;
    static Array<std::string> difficulties;

    static double quantize(double f, double snap);
    // num null means PlayState.storyDifficulty; an index outside the list
    // gives the empty suffix.
    static std::string getDifficultyFilePath(const Dynamic& num = {});
    static std::string difficultyString();
    static double boundTo(double value, double min, double max);
    // The trimmed lines of a file on disk; empty when the file is missing.
    static Array<std::string> coolTextFile(std::string_view path);
    static Array<std::string> listFromString(std::string_view text);
    static Array<int> numberArray(int max, int min = 0);
};
