/*
 * Converts text and loosely typed values to numbers, tests types and draws random integers, and
 * registers these for calls by name. Both parsers scan by hand to decide how much of the text
 * belongs to the number, and ignore what follows. The type test handles built-in kinds by class
 * path before it asks an object about its class.
 */
#include "Std.h"

#include "core/Reflect.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <random>

REFLECT_CLASS(Std, Object, "Std") {
    c.rawStaticMethod("parseInt", [](const Args& a) -> Dynamic {
        auto v = Std::parseInt(a[0].asString());
        // Text without a number yields an empty Dynamic, not 0.
        return v ? Dynamic(*v) : Dynamic();
    });
    c.staticMethod("parseFloat", [](const std::string& s) { return Std::parseFloat(s); });
    c.staticMethod("string", [](const Dynamic& v) { return Std::string(v); });
    c.staticMethod("int", [](double v) { return Std::int_(v); });
    auto is = [](const Args& a) { return Dynamic(Std::isOfType(a[0], a[1].asClass())); };
    c.rawStaticMethod("isOfType", is);
    c.rawStaticMethod("is", is);
    c.staticMethod("random", [](int n) { return Std::random(n); });
}

namespace {
bool isSpaceCode(char c) { return (c >= 9 && c <= 13) || c == 32; }
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<int32_t> Std::parseInt(std::string_view s) noexcept {
    size_t i = 0, n = s.size();
    while (i < n && isSpaceCode(s[i])) ++i;
    bool neg = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    // Requires a hex digit after the prefix; "0xg" falls through to the decimal branch and gives
    // 0.
    if (i + 2 < n && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X') && hexDigit(s[i + 2]) >= 0) {
        uint32_t v = 0;
        // Unsigned shifts drop the high bits, so "0x1FFFFFFFF" also ends as -1.
        for (i += 2; i < n && hexDigit(s[i]) >= 0; ++i) v = (v << 4) | static_cast<uint32_t>(hexDigit(s[i]));
        if (neg) v = 0u - v;
        return static_cast<int32_t>(v);
    }
    if (i >= n || s[i] < '0' || s[i] > '9') return std::nullopt;
    int64_t v = 0;
    for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        // Keeps v * 10 within int64 however many digits follow, and 2^32 is still beyond both Int
        // limits, negated or not.
        if (v > int64_t(1) << 32) v = int64_t(1) << 32;  // saturate; clamped below
    }
    // Negating before the clamp lets "-2147483648" come out exact.
    if (neg) v = -v;
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

double Std::parseFloat(std::string_view s) noexcept {
    size_t i = 0, n = s.size();
    while (i < n && isSpaceCode(s[i])) ++i;
    bool neg = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    size_t start = i;
    size_t digits = 0;
    while (i < n && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    // Counts digits on both sides of the point, so "." or a lone sign is NaN.
    if (digits == 0) return std::nan("");
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
        // The exponent is taken only if it has a digit; "1e+" leaves i at the "e" and reads as 1.
        if (j < n && s[j] >= '0' && s[j] <= '9') {
            while (j < n && s[j] >= '0' && s[j] <= '9') ++j;
            i = j;
        }
    }
    double v = 0;
    // The range starts after the sign because from_chars rejects a leading "+"; the sign is
    // applied at the end.
    auto r = std::from_chars(s.data() + start, s.data() + i, v);
    // from_chars leaves v unchanged when out of range, so strtod supplies the limit: "1e999"
    // becomes infinity and "1e-999" becomes 0.
    if (r.ec == std::errc::result_out_of_range)
        v = std::strtod(std::string(s.substr(start, i - start)).c_str(), nullptr);
    return neg ? -v : v;
}

bool Std::isOfType(const Dynamic& v, const ClassInfo* cls) noexcept {
    // Null is an instance of nothing, not even "Dynamic".
    if (!cls || v.isNull()) return false;
    const std::string& p = cls->path();
    if (p == "Dynamic") return true;
    if (p == "Int") return v.isInt();
    if (p == "Float") return v.isNumber();
    if (p == "Bool") return v.isBool();
    if (p == "String") return v.isString();
    if (p == "Class") return v.isClass();
    if (Object* o = v.asObject()) return o->isOf(*cls);
    return false;
}

int32_t Std::random(int32_t n) {
    // Also keeps the bounds below valid: n = 0 would ask for the range 0 to -1. Both bounds are
    // inclusive, hence n - 1.
    if (n <= 1) return 0;
    static std::mt19937 gen{std::random_device{}()};
    return std::uniform_int_distribution<int32_t>(0, n - 1)(gen);
}
