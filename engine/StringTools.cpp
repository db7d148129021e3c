/*
 * Slices, searches, pads, trims and re-cases byte strings for C++ callers, and registers some of
 * these functions with the reflection layer at the top. The functions keep no state and build new
 * strings, so the input is left untouched and no order of calls matters. Positions and lengths
 * arrive as int and are checked or clamped before they are cast to size_t, because a negative
 * value would turn into a huge offset. The trims and isSpace share one white space test, and split
 * relies on charLength to step through UTF-8 when it has no separator.
 */
#include "StringTools.h"

#include "core/Reflect.h"

#include <algorithm>

namespace {
bool spaceCode(unsigned char c) { return (c >= 9 && c <= 13) || c == 32; }

// No value becomes a default-constructed Dynamic, which is what fastCodeAt returns for a position
// outside the text.
Dynamic optionalInt(std::optional<int> v) { return v ? Dynamic(*v) : Dynamic(); }

// Bytes of the UTF-8 character at i (well-formed sequences only); 1 for a
// byte that starts none.
size_t charLength(std::string_view s, size_t i) {
    // A read past the end gives 0, which lies below every accepted continuation byte, so a
    // sequence cut short by the end of the text counts as 1.
    auto at = [&](size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u; };
    unsigned c = at(0);
    // ASCII, stray continuation bytes and the lead bytes C0, C1 and F5 to FF all fall through to
    // 1.
    size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 1;
    if (n == 1) return 1;
    // The second byte's range excludes overlong forms, surrogates and code points past U+10FFFF.
    unsigned lo = c == 0xE0 ? 0xA0 : c == 0xF0 ? 0x90 : 0x80;
    // For example ED A0 80 would encode a surrogate: A0 is above 9F, so the ED counts as a single
    // byte.
    unsigned hi = c == 0xED ? 0x9F : c == 0xF4 ? 0x8F : 0xBF;
    if (at(1) < lo || at(1) > hi) return 1;
    for (size_t k = 2; k < n; ++k)
        if (at(k) < 0x80 || at(k) > 0xBF) return 1;
    return n;
}
}  // namespace

REFLECT_CLASS(StringTools, Object, "StringTools") {
    using S = const std::string&;
    c.staticMethod("isSpace", [](S s, int pos) { return StringTools::isSpace(s, pos); });
    c.staticMethod("trim", [](S s) { return StringTools::trim(s); });
    c.staticMethod("ltrim", [](S s) { return StringTools::ltrim(s); });
    c.staticMethod("rtrim", [](S s) { return StringTools::rtrim(s); });
    c.staticMethod("startsWith", [](S s, S v) { return StringTools::startsWith(s, v); });
    c.staticMethod("endsWith", [](S s, S v) { return StringTools::endsWith(s, v); });
    c.staticMethod("contains", [](S s, S v) { return StringTools::contains(s, v); });
    c.staticMethod("replace", [](S s, S sub, S by) { return StringTools::replace(s, sub, by); });
    c.staticMethod("lpad", [](S s, S ch, int l) { return StringTools::lpad(s, ch, l); });
    c.staticMethod("rpad", [](S s, S ch, int l) { return StringTools::rpad(s, ch, l); });
    c.staticMethod("hex", [](int n, int digits) { return StringTools::hex(n, digits); }, {0});
    // The lambda unpacks its own arguments and returns a Dynamic, since the result is either a
    // number or nothing.
    c.rawStaticMethod("fastCodeAt", [](const Args& a) {
        return optionalInt(StringTools::charCodeAt(a[0].asString(), a[1].asInt()));
    });
}

bool StringTools::isSpace(std::string_view s, int pos) {
    if (pos < 0 || pos >= static_cast<int>(s.size())) return false;
    return spaceCode(static_cast<unsigned char>(s[static_cast<size_t>(pos)]));
}

std::string StringTools::ltrim(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && spaceCode(static_cast<unsigned char>(s[i]))) ++i;
    return std::string(s.substr(i));
}

std::string StringTools::rtrim(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && spaceCode(static_cast<unsigned char>(s[n - 1]))) --n;
    return std::string(s.substr(0, n));
}

// The second loop stops at i rather than 0, so all-white text ends with n == i and the length n -
// i cannot wrap below zero.
std::string StringTools::trim(std::string_view s) {
    size_t i = 0, n = s.size();
    while (i < n && spaceCode(static_cast<unsigned char>(s[i]))) ++i;
    while (n > i && spaceCode(static_cast<unsigned char>(s[n - 1]))) --n;
    return std::string(s.substr(i, n - i));
}

std::string StringTools::replace(std::string_view s, std::string_view sub, std::string_view by) {
    std::string out;
    // An empty sub matches everywhere without moving pos, so the search loop below would never
    // end. Here "abc" with "-" gives "a-b-c", with nothing added at either end.
    if (sub.empty()) {
        for (size_t i = 0; i < s.size(); ++i) {
            if (i) out += by;
            out += s[i];
        }
        return out;
    }
    out.reserve(s.size());
    size_t pos = 0;
    // The search resumes after the match in s, so inserted text is never searched and matches do
    // not overlap: "aaa" with "aa" replaced by "b" gives "ba".
    for (size_t hit; (hit = s.find(sub, pos)) != std::string_view::npos; pos = hit + sub.size()) {
        out.append(s.substr(pos, hit - pos));
        out.append(by);
    }
    out.append(s.substr(pos));
    return out;
}

std::string StringTools::lpad(std::string_view s, std::string_view c, int l) {
    if (c.empty() || static_cast<int>(s.size()) >= l) return std::string(s);
    // Whole copies of c can overshoot l: "7" padded with "ab" to 4 gives "abab7", five bytes.
    std::string pad;
    while (static_cast<int>(pad.size() + s.size()) < l) pad += c;
    return pad + std::string(s);
}

std::string StringTools::rpad(std::string_view s, std::string_view c, int l) {
    std::string out(s);
    // Appending an empty c would never lengthen out, and the loop would not end.
    if (c.empty()) return out;
    while (static_cast<int>(out.size()) < l) out += c;
    return out;
}

std::string StringTools::hex(int32_t n, int digits) {
    static const char* kDigits = "0123456789ABCDEF";
    // Unsigned, so the shift brings in zeros and the loop ends for negative n too.
    uint32_t v = static_cast<uint32_t>(n);
    std::string s;
    // The body runs once even for 0, giving "0". The lowest digit comes out first, hence the
    // insert at the front: 26 yields 'A', then '1', so "1A".
    do {
        s.insert(s.begin(), kDigits[v & 15u]);
        v >>= 4;
    } while (v);
    // Compared as int, so a negative digits adds nothing instead of becoming a huge count.
    if (static_cast<int>(s.size()) < digits) s.insert(0, static_cast<size_t>(digits) - s.size(), '0');
    return s;
}

Array<std::string> StringTools::split(std::string_view s, std::string_view sep) {
    auto out = newArray<std::string>();
    if (sep.empty()) {
        for (size_t i = 0; i < s.size();) {
            // charLength returns at least 1 and never reaches past the end, so the loop advances
            // and stops exactly at s.size().
            size_t n = charLength(s, i);
            out->push(std::string(s.substr(i, n)));
            i += n;
        }
        if (s.empty()) out->push("");
        return out;
    }
    size_t pos = 0;
    for (size_t hit; (hit = s.find(sep, pos)) != std::string_view::npos; pos = hit + sep.size())
        out->push(std::string(s.substr(pos, hit - pos)));
    // The tail is pushed even when empty: "a,b," split at "," gives "a", "b" and "".
    out->push(std::string(s.substr(pos)));
    return out;
}

std::string StringTools::toLowerCase(std::string_view s) {
    std::string out(s);
    // Bytes of multi-byte UTF-8 characters lie outside the ASCII range, so they never match.
    for (char& ch : out)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return out;
}

std::string StringTools::toUpperCase(std::string_view s) {
    std::string out(s);
    for (char& ch : out)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return out;
}

std::string StringTools::substr(std::string_view s, int pos, std::optional<int> len) {
    int n = static_cast<int>(s.size());
    // In "hello", -3 becomes 2 and gives "llo"; -9 stops at 0.
    if (pos < 0) pos = std::max(0, n + pos);
    if (pos >= n) return std::string();
    int l = len ? *len : n - pos;
    // "hello" with pos 1 and len -1 gives 5 - 1 - 1 = 3 bytes, "ell".
    if (l < 0) l = std::max(0, n - pos + l);
    l = std::min(l, n - pos);
    return std::string(s.substr(static_cast<size_t>(pos), static_cast<size_t>(l)));
}

std::string StringTools::substring(std::string_view s, int start, std::optional<int> end) {
    int n = static_cast<int>(s.size());
    int e = end ? *end : n;
    // Both ends are clamped before the swap: "hello" from 4 to -1 becomes 4 to 0, then 0 to 4,
    // "hell".
    start = std::clamp(start, 0, n);
    e = std::clamp(e, 0, n);
    if (start > e) std::swap(start, e);
    return std::string(s.substr(static_cast<size_t>(start), static_cast<size_t>(e - start)));
}

int StringTools::indexOf(std::string_view s, std::string_view value, int start) {
    if (start < 0) start = 0;
    // A start equal to the length is let through, because an empty value is still found there.
    if (start > static_cast<int>(s.size())) return -1;
    auto at = s.find(value, static_cast<size_t>(start));
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

int StringTools::lastIndexOf(std::string_view s, std::string_view value, std::optional<int> start) {
    // start is the last byte where a match may begin, so "abab" searched for "ab" from 1 gives 0.
    // A negative start leaves only a match at byte 0.
    size_t from = start ? static_cast<size_t>(std::max(0, *start)) : std::string_view::npos;
    auto at = s.rfind(value, from);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

std::string StringTools::charAt(std::string_view s, int pos) {
    if (pos < 0 || pos >= static_cast<int>(s.size())) return std::string();
    // One byte, so only a fragment of a multi-byte character; split with an empty separator keeps
    // such characters whole.
    return std::string(1, s[static_cast<size_t>(pos)]);
}

std::optional<int> StringTools::charCodeAt(std::string_view s, int pos) {
    if (pos < 0 || pos >= static_cast<int>(s.size())) return std::nullopt;
    // Going through unsigned char keeps bytes from 0x80 up in 128 to 255 where char is signed.
    return static_cast<unsigned char>(s[static_cast<size_t>(pos)]);
}
