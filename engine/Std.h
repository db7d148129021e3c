#pragma once
// Standard conversions ("Std").
//
//  parseInt   optional leading white space (codes 9-13, 32) and sign, then
//             decimal digits, or "0x"/"0X" and hexadecimal digits; reading
//             stops at the first character that does not fit. Text that
//             begins with no number gives no value. Hexadecimal keeps the low
//             32 bits ("0xFFFFFFFF" is -1, as colour codes need); decimal
//             values past the Int range clamp to it.
//  parseFloat a decimal number at the start of the text (after white space):
//             sign, digits, optional fraction and exponent; otherwise NaN.
//             "5." is 5, ".5" is 0.5, "1e" is 1.
//  string     the standard text form of any value.
//  int        the one checked Float to Int conversion (truncation; NaN 0).
//  isOfType   instance-of test counting subclasses; the class names "Int",
//             "Float", "Bool", "String" and "Dynamic" test the value's kind.
//  random(n)  an Int in [0, n); 0 when n <= 1.
#include "core/Dynamic.h"
#include "core/Object.h"

#include <optional>
#include <string>
#include <string_view>

class Std : public Object {
    REFLECT_CLASS_DECL(Std)
public:
    Std() = delete;
    static std::optional<int32_t> parseInt(std::string_view text) noexcept;
    static double parseFloat(std::string_view text) noexcept;
    static std::string string(const Dynamic& v) { return v.toString(); }
    static int32_t int_(double v) noexcept { return toInt(v); }
    static bool isOfType(const Dynamic& v, const ClassInfo* cls) noexcept;
    static int32_t random(int32_t n);
};
