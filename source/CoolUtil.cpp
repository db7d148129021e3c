#include "CoolUtil.h"

#include "Paths.h"
#include "PlayState.h"
#include "StringTools.h"
#include "core/Trace.h"
#include "sys/FileSystem.h"
#include "sys/io/File.h"

#include <cmath>

Array<std::string> CoolUtil::defaultDifficulties = newArray<std::string>({"Hard"});
std::string CoolUtil::defaultDifficulty = "Hard";
Array<std::string> CoolUtil::difficulties = newArray<std::string>();

double CoolUtil::quantize(double f, double snap) {
    TRACE(snap);
    return std::floor(f * snap + 0.5) / snap;
}

std::string CoolUtil::getDifficultyFilePath(const Dynamic& num) {
    int index = num.isNull() ? PlayState::storyDifficulty : num.asInt();
    if (!difficulties || index < 0 || index >= difficulties->length()) return "";
    const std::string& name = difficulties->items[static_cast<size_t>(index)];
    if (name == defaultDifficulty) return "";
    return Paths::formatToSongPath("-" + name);
}

std::string CoolUtil::difficultyString() {
    int index = PlayState::storyDifficulty;
    if (!difficulties || index < 0 || index >= difficulties->length()) return "";
    return StringTools::toUpperCase(difficulties->items[static_cast<size_t>(index)]);
}

double CoolUtil::boundTo(double value, double min, double max) {
    if (std::isnan(value) || std::isnan(min) || std::isnan(max)) return NAN;
    return std::max(min, std::min(max, value));
}

Array<std::string> CoolUtil::coolTextFile(std::string_view path) {
    if (!FileSystem::exists(path) || FileSystem::isDirectory(path)) return newArray<std::string>();
    auto text = File::tryGetContent(path);
    if (!text) return newArray<std::string>();
    return listFromString(*text);
}

Array<std::string> CoolUtil::listFromString(std::string_view text) {
    auto lines = StringTools::split(StringTools::trim(text), "\n");
    for (auto& line : lines->items) line = StringTools::trim(line);
    return lines;
}

Array<int> CoolUtil::numberArray(int max, int min) {
    auto out = newArray<int>();
    for (int i = min; i < max; ++i) out->push(i);
    return out;
}

REFLECT_CLASS(CoolUtil, Object, "CoolUtil") {
    c.staticField("defaultDifficulties", &CoolUtil::defaultDifficulties);
    c.staticField("defaultDifficulty", &CoolUtil::defaultDifficulty);
    c.staticField("difficulties", &CoolUtil::difficulties);
    c.staticMethod("quantize", &CoolUtil::quantize);
    c.staticMethod("getDifficultyFilePath", [](const Dynamic& num) { return CoolUtil::getDifficultyFilePath(num); });
    c.staticMethod("difficultyString", &CoolUtil::difficultyString);
    c.staticMethod("boundTo", &CoolUtil::boundTo);
    c.staticMethod("coolTextFile", [](const std::string& p) { return CoolUtil::coolTextFile(p); });
    c.staticMethod("listFromString", [](const std::string& t) { return CoolUtil::listFromString(t); });
    c.staticMethod("numberArray", &CoolUtil::numberArray, {0});
}
