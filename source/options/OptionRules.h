#pragma once
// Rules shared by the rows of the settings lists (options.Option) and of the
// gameplay modifiers (GameplayOption): the kind read from a stored type text,
// the default chosen for an omitted one, the value text, and how a number is
// kept within a row's bounds and rounded.
#include "core/Array.h"
#include "core/Dynamic.h"

#include <string>

namespace optionrules {

// Marks a default that was not given.
inline constexpr const char* NO_DEFAULT = "null variable value";

// "fl" -> "float", "integer" -> "int", "str" -> "string" (matched lower-cased
// and trimmed); "float", "int", "percent" and "string" keep the stored text;
// anything else is "bool".
std::string normaliseType(const std::string& stored);

// The default for an omitted one by the type as passed: "bool" false, "int"
// and "float" 0, "percent" 1, "string" the first choice (or ""). Any other
// type text keeps `given`.
Dynamic defaultFor(const std::string& type, const Array<std::string>& choices, const Dynamic& given);

// `displayFormat` with "%v" replaced by the value and "%d" by the default. A
// percent value is shown times 100 (an Int stays an Int; a Float is rounded to
// `decimals` places, so 0.7 shows as 70, not 70.00000000000001).
std::string valueText(const std::string& displayFormat, const Dynamic& value, const Dynamic& defaultValue, bool percent,
                      int decimals);

// A null (or non-number) bound does not clamp; the minimum is tested first.
double clampToBounds(double v, const Dynamic& minValue, const Dynamic& maxValue);

// What a number row stores: an "int" row rounds half up to an Int, the others
// round to `decimals` places.
Dynamic rounded(const std::string& type, double v, int decimals);

// The value as a finite number, else `fallback` when that is one, else 0.
double numberOr(const Dynamic& value, const Dynamic& fallback);

// The index of `value` in `choices` (-1 when absent or not a String).
int choiceIndex(const Array<std::string>& choices, const Dynamic& value);

}  // namespace optionrules
