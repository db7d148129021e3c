/*
 * Turns JSON text into dynamic values and back. Parsing feeds rapidjson's event reader into a
 * Builder, which stacks finished values and folds them into a record or list when their container
 * closes; the last value left is the root. In Exact mode the text first passes through a rewrite
 * that keeps its length, so error offsets still fit the caller's text. Printing is a recursive
 * walk by one Printer that appends to a single string, with limits on depth and size.
 */
#include "haxe/Json.h"

#include "core/Reflect.h"
#include "core/TreeArena.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <cstdio>
#include <optional>

REFLECT_CLASS(Json, Object, "haxe.Json") {
    c.rawStaticMethod("parse", [](const Args& a) { return Json::parse(a[0].asString()); });
    // stringify(value, ?replacer, ?space): replacers are not supported.
    c.rawStaticMethod("stringify", [](const Args& a) { return Dynamic(Json::stringify(a[0], a[2].asString())); });
}

namespace {

constexpr unsigned kFastFlags = rapidjson::kParseDefaultFlags;
constexpr unsigned kExactFlags = rapidjson::kParseFullPrecisionFlag;
// Texts from this size on build their tree in a TreeArena.
constexpr size_t kArenaText = 4096;

// Builds dynamic values straight from the reader's events. Values wait on
// one scratch stack until their container closes, so each list and record is
// allocated once at its final size.
class Builder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Builder> {
public:
    bool tooDeep = false;

    explicit Builder(size_t textSize) {
        // Guesses one value per eight bytes of text, capped at 65536 slots: a text of 4096 bytes
        // reserves 528. A wrong guess costs only a regrowth or some spare memory.
        values_.reserve(std::min<size_t>(textSize / 8 + 16, size_t(1) << 16));
        keys_.reserve(64);
    }
    // A successful parse leaves exactly one value on the stack. It is moved out, so this is good
    // for one call.
    Dynamic takeRoot() { return values_.empty() ? Dynamic() : std::move(values_.back()); }

    // The handlers return true to let the reader go on; false, which comes only from open(), stops
    // the parse.
    bool Null() { return push(Dynamic()); }
    bool Bool(bool b) { return push(Dynamic(b)); }
    bool Int(int i) { return push(Dynamic(i)); }
    bool Uint(unsigned u) { return push(Dynamic(u)); }  // past INT32_MAX becomes a Float
    // Integers beyond 32 bits become doubles, exact up to 2^53 and rounded above that.
    bool Int64(int64_t i) { return push(Dynamic(static_cast<double>(i))); }
    bool Uint64(uint64_t u) { return push(Dynamic(static_cast<double>(u))); }
    bool Double(double d) { return push(Dynamic(d)); }
    bool String(const char* s, rapidjson::SizeType n, bool) { return push(Dynamic(std::string_view(s, n))); }
    // Keys have a stack of their own. An inner object has taken its keys off by the time the outer
    // one closes, so the top keys and top values of a closing object pair up by position.
    bool Key(const char* s, rapidjson::SizeType n, bool) {
        keys_.emplace_back(s, n);
        return true;
    }
    bool StartObject() { return open(); }
    bool StartArray() { return open(); }
    bool EndObject(rapidjson::SizeType count) {
        --depth_;
        auto rec = make<Anon>();
        rec->reserve(count);
        // For {"a":1,"b":{"c":2}} the inner close sees values [1, 2], keys [a, b, c] and count 1,
        // so it starts at value 1 and key 2. Its record then takes value slot 1, and the outer
        // close with count 2 finds [1, record] and [a, b].
        size_t first = values_.size() - count, firstKey = keys_.size() - count;
        for (size_t i = 0; i < count; ++i) {
            std::string& k = keys_[firstKey + i];
            // The lookup keeps keys unique: {"a":1,"b":2,"a":3} gives a = 3, then b = 2. The
            // unchecked append is reached only for a key not yet in the record.
            if (rec->has(k)) rec->set(k, std::move(values_[first + i]));
            else rec->appendUnchecked(std::move(k), std::move(values_[first + i]));
        }
        // The moved-from slots must go before the record is pushed, because the enclosing
        // container counts its members back from the top.
        values_.resize(first);
        keys_.resize(firstKey);
        values_.emplace_back(std::move(rec));
        return true;
    }
    bool EndArray(rapidjson::SizeType count) {
        --depth_;
        auto list = make<ArrayOf<Dynamic>>();
        // The last count values are this list's elements, already in text order; an empty list has
        // count 0 and moves nothing.
        size_t first = values_.size() - count;
        list->items.assign(std::make_move_iterator(values_.begin() + static_cast<std::ptrdiff_t>(first)),
                           std::make_move_iterator(values_.end()));
        values_.resize(first);
        values_.emplace_back(std::move(list));
        return true;
    }

private:
    std::vector<Dynamic> values_;
    std::vector<std::string> keys_;
    int depth_ = 0;

    bool push(Dynamic v) {
        values_.push_back(std::move(v));
        return true;
    }
    bool open() {
        // Counts containers now open: the 512th is accepted, the 513th stops the reader. The flag
        // is needed because the reader would report only a general termination, not the cause.
        if (++depth_ > Json::kMaxDepth) {
            tooDeep = true;
            return false;
        }
        return true;
    }
};

// Counts through the text up to a byte offset. UTF-8 continuation bytes (10xxxxxx) do not move the
// column, so a two-byte letter counts once. In "{", a line break, two blanks and "x", offset 4
// gives 2:3.
std::string position(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    int line = 1, column = 1;
    for (size_t i = 0; i < offset; ++i) {
        unsigned char ch = static_cast<unsigned char>(text[i]);
        if (ch == '\n') {
            ++line;
            column = 1;
        } else if ((ch & 0xC0) != 0x80) {
            ++column;
        }
    }
    return std::to_string(line) + ":" + std::to_string(column);
}

// The exact number reader mishandles a zero written with a fraction or an
// exponent far from the decimal point ("0e85", "0.000...0"): such numbers are
// rewritten as "0.0" (padded with blanks, so error positions stay) before
// parsing. Only whole numbers as the reader takes them are rewritten.
// Returns false when the text needs no change.
bool rewriteZeroNumbers(std::string_view text, std::string& out) {
    bool changed = false;
    auto digit = [&](size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    for (size_t i = 0; i < text.size();) {
        char ch = text[i];
        if (ch == '"') {
            // Strings are stepped over whole, so digits inside them stay untouched. A backslash
            // also skips the character after it, or an escaped quote would end the string too
            // early.
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
            ++i;
            continue;
        }
        if (ch != '-' && !digit(i)) {
            ++i;
            continue;
        }
        // One number as the reader takes it: -? (0 | [1-9][0-9]*) (.[0-9]+)? ([eE][+-]?[0-9]+)?
        size_t start = i;
        bool negative = ch == '-', nonZero = false, fractionOrExponent = false;
        if (negative) ++i;
        // A minus without a digit is left for the reader to reject; i has already moved past it,
        // so the scan still advances.
        if (!digit(i)) continue;
        // A leading zero is the whole integer part, as JSON allows no further digits after it.
        if (text[i] == '0') {
            ++i;
        } else {
            nonZero = true;
            while (digit(i)) ++i;
        }
        if (i < text.size() && text[i] == '.' && digit(i + 1)) {
            fractionOrExponent = true;
            // Any digit other than 0 makes the number non-zero and exempts it from the rewrite.
            // Exponent digits do not count, since 0e85 is still zero.
            for (++i; digit(i); ++i) nonZero = nonZero || text[i] != '0';
        }
        if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
            size_t e = i + 1;
            if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
            // Without a digit after the "e" and its sign, i stays before the "e", and the
            // malformed rest reaches the reader unchanged.
            if (digit(e)) {
                fractionOrExponent = true;
                for (i = e; digit(i); ++i) {
                }
            }
        }
        // A number no longer than its replacement has a one-digit exponent,
        // which the reader handles; a longer one is replaced and padded, so
        // the blank keeps the replacement apart from what follows.
        std::string_view zero = negative ? "-0.0" : "0.0";
        // "0e85" has 4 characters against 3 in "0.0", so it becomes "0.0" and one blank; "-0.000"
        // becomes "-0.0" and two blanks. "0e5" is no longer than "0.0" and stays.
        if (nonZero || !fractionOrExponent || i - start <= zero.size()) continue;
        // The copy is made at the first change only. Replacements keep the length, so indexes
        // found in text remain right for out.
        if (!changed) out.assign(text);
        changed = true;
        out.replace(start, i - start, std::string(zero) + std::string(i - start - zero.size(), ' '));
    }
    return changed;
}

class Printer {
public:
    explicit Printer(std::string_view indent) : indent_(indent) {}
    std::string out;

    void value(const Dynamic& v, int depth) {
        if (depth > Json::kMaxDepth) throw RuntimeError("Json.stringify: value nested too deeply (a cycle?)");
        // Tested on entry to each value, so a structure that fans out is stopped midway instead of
        // filling memory first.
        if (out.size() > Json::kMaxText)
            throw RuntimeError("Json.stringify: text too long (a list met along many paths?)");
        switch (v.kind()) {
        case Dynamic::Kind::Null:
        case Dynamic::Kind::Class: out += "null"; return;
        case Dynamic::Kind::Bool: out += v.asBool() ? "true" : "false"; return;
        case Dynamic::Kind::Int: out += std::to_string(v.asInt()); return;
        case Dynamic::Kind::Float: {
            double f = v.asFloat();
            out += std::isfinite(f) ? formatFloat(f) : "null";
            return;
        }
        case Dynamic::Kind::String: string(v.str()); return;
        case Dynamic::Kind::Object: object(*v.asObject(), depth); return;
        }
    }

private:
    std::string_view indent_;

    void newline(int depth) {
        if (indent_.empty()) return;
        out += '\n';
        for (int i = 0; i < depth; ++i) out += indent_;
    }
    void string(std::string_view s) {
        out += '"';
        for (char ch : s) {
            switch (ch) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                // The cast matters where char is signed: bytes from 0x80 up would be negative
                // there, pass the test and be escaped, breaking UTF-8 text.
                if (static_cast<unsigned char>(ch) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(ch));
                    out += buf;
                } else {
                    out += ch;
                }
            }
        }
        out += '"';
    }
    // Writes all that stands before a field's value: the comma after an earlier field, the line
    // break one level deeper than the container, and the quoted name with its colon.
    void key(std::string_view k, bool first, int depth) {
        if (!first) out += ',';
        newline(depth + 1);
        string(k);
        out += indent_.empty() ? ":" : ": ";
    }
    // The container's closing bracket goes on a line of its own at the container's depth, but only
    // if something was written, which keeps empty ones as "[]" and "{}".
    void object(Object& o, int depth) {
        if (auto* list = dynamic_cast<ArrayBase*>(&o)) {
            int n = list->length();
            out += '[';
            for (int i = 0; i < n; ++i) {
                if (i) out += ',';
                newline(depth + 1);
                value(list->getDyn(i), depth + 1);
            }
            if (n) newline(depth);
            out += ']';
        } else if (auto* rec = dynamic_cast<Anon*>(&o)) {
            out += '{';
            bool first = true;
            for (const auto& [k, v] : rec->fields()) {
                key(k, first, depth);
                value(v, depth + 1);
                first = false;
            }
            if (!first) newline(depth);
            out += '}';
        } else if (auto* map = dynamic_cast<MapBase*>(&o)) {
            out += '{';
            auto keys = map->keysDyn();
            for (int i = 0; i < keys->length(); ++i) {
                // JSON keys must be strings, so an integer key 7 is written as "7"; the original
                // key is still used for the lookup.
                key(keys->items[static_cast<size_t>(i)].toString(), i == 0, depth);
                value(map->getDyn(keys->items[static_cast<size_t>(i)]), depth + 1);
            }
            if (keys->length()) newline(depth);
            out += '}';
        } else if (auto* e = dynamic_cast<EnumValue*>(&o)) {
            out += std::to_string(e->index());
        } else if (dynamic_cast<Function*>(&o)) {
            out += "null";
        } else {
            out += '{';
            bool first = true;
            for (const auto& name : o.fieldNames()) {
                key(name, first, depth);
                value(o.getField(name), depth + 1);
                first = false;
            }
            if (!first) newline(depth);
            out += '}';
        }
    }
};

}  // namespace

Dynamic Json::parse(std::string_view text, std::string_view sourceName, Numbers numbers) {
    // The three mark bytes are cut from the body but added back to the offset when an error is
    // placed in the full text.
    size_t skip = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    std::string_view body = text.substr(skip);
    Builder builder(body.size());
    std::string rewritten;
    // From here body may be a view into rewritten, which therefore has to live until the parse
    // ends.
    if (numbers == Numbers::Exact && rewriteZeroNumbers(body, rewritten)) body = rewritten;
    rapidjson::Reader reader;
    // The stream is bounded by a length, so the text needs no terminating zero.
    rapidjson::MemoryStream ms(body.data(), body.size());
    rapidjson::ParseResult ok;
    {
        // Small texts make small trees, which the heap serves as well.
        std::optional<TreeArena> arena;
        // The inner block ends the arena's scope as soon as the reader returns, before an error is
        // built or the root handed out.
        if (body.size() >= kArenaText) arena.emplace();
        ok = numbers == Numbers::Exact ? reader.Parse<kExactFlags>(ms, builder) : reader.Parse<kFastFlags>(ms, builder);
    }
    if (!ok) {
        // The depth flag is asked first, since the reader's own code cannot tell why the handler
        // stopped it.
        std::string reason = builder.tooDeep ? "nesting too deep" : rapidjson::GetParseError_En(ok.Code());
        std::string src = sourceName.empty() ? std::string("json") : std::string(sourceName);
        throw RuntimeError(src + ":" + position(text, skip + ok.Offset()) + ": " + reason);
    }
    return builder.takeRoot();
}

std::string Json::stringify(const Dynamic& value, std::string_view space) {
    Printer p(space);
    p.value(value, 0);
    return std::move(p.out);
}
