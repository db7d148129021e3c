/*
 * Compiles a pattern with PCRE2 and keeps the last search as state: the subject text, the byte
 * offsets of its groups and a flag saying whether they are valid. Matching, replacing, mapping and
 * splitting all store their text in subject_ and go through search(), so each of them replaces the
 * match that the matched accessors read. Those accessors throw unless the latest search succeeded.
 * Replace and map share one loop and differ in the callback that produces the text for a match.
 */
#include "EReg.h"

// Must come before the include: it makes the generic pcre2_ names mean the 8-bit library, which
// fits the pcre2_real_code_8 pointer in the class.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "core/Reflect.h"

REFLECT_CLASS(EReg, Object, "EReg") {
    using S = const std::string&;
    c.ctor<std::string, std::string>({""});
    c.method("match", [](EReg& r, S s) { return r.match(s); });
    c.method("matchSub", [](EReg& r, S s, int pos, int len) { return r.matchSub(s, pos, len); }, {-1});
    c.method("matched", [](EReg& r, int n) {
        auto m = r.matched(n);
        // A group that took no part becomes an empty Dynamic, distinct from a group that matched
        // "".
        return m ? Dynamic(*m) : Dynamic();
    });
    c.method("matchedLeft", &EReg::matchedLeft);
    c.method("matchedRight", &EReg::matchedRight);
    c.method("matchedPos", [](EReg& r) {
        auto p = r.matchedPos();
        return Dynamic(
            make<Anon>(std::initializer_list<std::pair<std::string, Dynamic>>{{"pos", p.pos}, {"len", p.len}}));
    });
    c.method("replace", [](EReg& r, S s, S by) { return r.replace(s, by); });
    c.method("split", [](EReg& r, S s) { return r.split(s); });
    c.method("map", [](EReg& r, S s, const Dynamic& f) {
        return r.map(s, [&](EReg& self) { return f({Dynamic(&self)}).asString(); });
    });
    c.staticMethod("escape", [](S s) { return EReg::escape(s); });
}

namespace {
constexpr size_t kUnset = static_cast<size_t>(-1);

// Length of the UTF-8 character starting at s[i] (1 for stray bytes).
size_t charLen(std::string_view s, size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: 0xC3 starts a 2-byte character. The cap below keeps a
    // character cut off at the end of the text from pushing the position past it.
    size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return std::min(n, s.size() - i);
}
}  // namespace

EReg::EReg(const std::string& pattern, const std::string& options) {
    uint32_t flags = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
    for (char o : options) {
        switch (o) {
        case 'i': flags |= PCRE2_CASELESS; break;
        case 'm': flags |= PCRE2_MULTILINE; break;
        case 's': flags |= PCRE2_DOTALL; break;
        // Not a compile flag: it is read by the replace, map and split loops.
        case 'g': global_ = true; break;
        default: break;
        }
    }
    int err = 0;
    PCRE2_SIZE at = 0;
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags, &err, &at, nullptr);
    if (!code_) {
        PCRE2_UCHAR msg[256];
        pcre2_get_error_message(err, msg, sizeof msg);
        throw RuntimeError("Invalid regular expression /" + pattern + "/: " + reinterpret_cast<const char*>(msg) +
                           " at " + std::to_string(at));
    }
}

EReg::~EReg() { pcre2_code_free(code_); }

bool EReg::search(size_t start, size_t end) {
    hasMatch_ = false;
    // Also covers an end before the start, which leaves the object without a match.
    if (start > end || end > subject_.size()) return false;
    pcre2_match_data* md = pcre2_match_data_create_from_pattern(code_, nullptr);
    // Passing end as the length hides later text, so "$" can match there. Passing start as an
    // offset, not a shifted pointer, lets lookbehind and "^" still see what comes before it.
    int rc = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(subject_.data()), end, start, 0, md, nullptr);
    if (rc > 0) {
        // Copies all pairs, not just the rc that were set: for "a(b)?" on "a", rc is 1, yet group
        // 1 must exist as unset and not count as out of range.
        uint32_t pairs = pcre2_get_ovector_count(md);
        PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md);
        groups_.assign(ov, ov + 2 * pairs);
        for (size_t& g : groups_)
            if (g == PCRE2_UNSET) g = kUnset;
        hasMatch_ = true;
    }
    pcre2_match_data_free(md);
    return hasMatch_;
}

bool EReg::match(std::string_view s) {
    subject_.assign(s);
    return search(0, subject_.size());
}

bool EReg::matchSub(std::string_view s, int pos, int len) {
    subject_.assign(s);
    // A pos equal to the size is allowed, since an empty match can sit at the end.
    if (pos < 0 || static_cast<size_t>(pos) > subject_.size()) {
        hasMatch_ = false;
        return false;
    }
    // Widening before the addition avoids int overflow for a huge len. With 10 bytes, pos 4 and
    // len 3 end at 7, while len 100 ends at 10.
    size_t end = len < 0 ? subject_.size()
                         : std::min(subject_.size(), static_cast<size_t>(pos) + static_cast<size_t>(len));
    return search(static_cast<size_t>(pos), end);
}

void EReg::requireMatch() const {
    if (!hasMatch_) throw RuntimeError("EReg: no string matched");
}

std::optional<std::string> EReg::matched(int n) const {
    requireMatch();
    if (n < 0 || static_cast<size_t>(n) * 2 + 1 >= groups_.size())
        throw RuntimeError("EReg::matched: no group " + std::to_string(n));
    size_t a = groups_[2 * n], b = groups_[2 * n + 1];
    if (a == kUnset || b == kUnset) return std::nullopt;
    return subject_.substr(a, b - a);
}

std::string EReg::matchedLeft() const {
    requireMatch();
    return subject_.substr(0, groups_[0]);
}

std::string EReg::matchedRight() const {
    requireMatch();
    return subject_.substr(groups_[1]);
}

EReg::Pos EReg::matchedPos() const {
    requireMatch();
    return {static_cast<int>(groups_[0]), static_cast<int>(groups_[1] - groups_[0])};
}

std::string EReg::expand(std::string_view by) const {
    std::string out;
    for (size_t i = 0; i < by.size(); ++i) {
        if (by[i] == '$' && i + 1 < by.size()) {
            char d = by[i + 1];
            if (d == '$') {
                out += '$';
                ++i;
                continue;
            }
            // One digit is read, so "$12" is group 1 followed by "2". A number the pattern lacks
            // stays as literal text, and an unset group inserts nothing.
            if (d >= '0' && d <= '9' && static_cast<size_t>(d - '0') * 2 + 1 < groups_.size()) {
                out += matched(d - '0').value_or("");
                ++i;
                continue;
            }
        }
        out += by[i];
    }
    return out;
}

template <class F>
std::string EReg::eachMatch(std::string_view s, F&& piece) {
    subject_.assign(s);
    const std::string& text = subject_;  // map's callbacks restore it
    std::string out;
    // pos is where the next search starts; copied is the end of the input already written to out.
    size_t pos = 0, copied = 0;
    while (pos <= text.size() && search(pos, text.size())) {
        size_t a = groups_[0], b = groups_[1];
        out.append(text, copied, a - copied);
        out += piece();
        copied = b;
        if (!global_) break;
        pos = b;
        // Searching again from b would find the same empty match forever. With g, "x*" on "ab"
        // replaced by "-" gives "-a-b-".
        if (b == a) {  // an empty match: keep the character after it and move on
            if (b >= text.size()) break;
            pos = b + charLen(text, b);
            out.append(text, b, pos - b);
            copied = pos;
        }
    }
    if (copied < text.size()) out.append(text, copied, std::string::npos);
    return out;
}

std::string EReg::replace(std::string_view s, std::string_view by) {
    return eachMatch(s, [&] { return expand(by); });
}

std::string EReg::map(std::string_view s, const std::function<std::string(EReg&)>& f) {
    return eachMatch(s, [&] {
        // f may run other searches on this same object. The loop still reads subject_ through a
        // reference, so text and groups must be put back before it goes on.
        std::string saved = subject_;
        auto groups = groups_;
        std::string r = f(*this);
        subject_ = std::move(saved);
        groups_ = std::move(groups);
        hasMatch_ = true;
        return r;
    });
}

Array<std::string> EReg::split(std::string_view s) {
    auto out = newArray<std::string>();
    subject_.assign(s);
    const std::string& text = subject_;
    size_t pos = 0, from = 0;
    while (pos <= text.size() && search(pos, text.size())) {
        size_t a = groups_[0], b = groups_[1];
        if (a == b) {  // an empty match splits between characters, never at a piece's start
            if (a >= text.size()) break;
            // Only pos moves on; from stays, so the skipped character remains in the current
            // piece. An empty pattern with g splits "abc" into "a", "b", "c", with no empty pieces
            // at the ends.
            if (a == from) {
                pos = a + charLen(text, a);
                continue;
            }
        }
        out->push(text.substr(from, a - from));
        from = pos = b;
        if (!global_) break;
    }
    // The rest is pushed even when empty, so the result has at least one piece: the whole text if
    // nothing matched.
    out->push(text.substr(from));
    return out;
}

std::string EReg::escape(std::string_view s) {
    static const std::string_view special = "\\^$.|?*+()[]{}/-";
    std::string out;
    // The special characters are all ASCII, so going byte by byte leaves multi-byte UTF-8 intact.
    for (char c : s) {
        if (special.find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}
