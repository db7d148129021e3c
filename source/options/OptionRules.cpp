/*
 * Turns a row's loosely typed settings into usable values: the stored type text becomes a kind, an
 * omitted default is filled in, and numbers are made finite, kept in bounds and rounded. The
 * functions hold no state and do not call one another, so a row can combine them in whatever order
 * it needs.
 */
#include "options/OptionRules.h"

#include "StringTools.h"
#include "flixel/math/FlxMath.h"

#include <cmath>

namespace {
std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that itself contains `from` is
    // not expanded again and the loop ends.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}
}  // namespace

namespace optionrules {

std::string normaliseType(const std::string& stored) {
    std::string t = StringTools::trim(StringTools::toLowerCase(stored));
    if (t == "fl") return "float";
    if (t == "integer") return "int";
    if (t == "str") return "string";
    if (t == "float" || t == "int" || t == "percent" || t == "string") return stored;
    return "bool";
}

Dynamic defaultFor(const std::string& type, const Array<std::string>& choices, const Dynamic& given) {
    if (type == "bool") return false;
    if (type == "int" || type == "float") return 0;
    if (type == "percent") return 1;
    if (type == "string") return choices && !choices->empty() ? choices->at(0) : std::string();
    return given;
}

std::string valueText(const std::string& displayFormat, const Dynamic& value, const Dynamic& defaultValue, bool percent,
                      int decimals) {
    Dynamic shown = value;
    // With "%v%", an Int 1 gives "100%". A percent value that is not a number is shown unscaled.
    if (percent && value.isNumber())
        shown = value.isInt() ? Dynamic(value.asInt() * 100)
                              : Dynamic(FlxMath::roundDecimal(value.asFloat() * 100, decimals));
    return replaceAll(replaceAll(displayFormat, "%v", shown.toString()), "%d", defaultValue.toString());
}

double clampToBounds(double v, const Dynamic& minValue, const Dynamic& maxValue) {
    if (minValue.isNumber() && minValue.asFloat() > v) return minValue.asFloat();
    if (maxValue.isNumber() && maxValue.asFloat() < v) return maxValue.asFloat();
    return v;
}

Dynamic rounded(const std::string& type, double v, int decimals) {
    // The floor is taken of v + 0.5, so 2.5 gives 3 and -2.5 gives -2.
    if (type == "int") return static_cast<int>(std::floor(v + 0.5));
    return FlxMath::roundDecimal(v, decimals);
}

double numberOr(const Dynamic& value, const Dynamic& fallback) {
    // NaN and infinity count as missing here, so the result is finite whatever comes in.
    if (value.isNumber() && std::isfinite(value.asFloat())) return value.asFloat();
    return fallback.isNumber() && std::isfinite(fallback.asFloat()) ? fallback.asFloat() : 0;
}

int choiceIndex(const Array<std::string>& choices, const Dynamic& value) {
    return choices && value.isString() ? choices->indexOf(value.asString()) : -1;
}

}  // namespace optionrules
