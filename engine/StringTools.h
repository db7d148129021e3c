#pragma once
// String helpers ("StringTools"), plus the String methods the game's C++ code
// uses (split, substr, case changes), with the same rules scripts see.
//
// Rules:
//  - White space is the codes 9 to 13 and 32 (trim, ltrim, rtrim, isSpace).
//  - Positions and lengths count bytes of the UTF-8 text.
//  - toLowerCase / toUpperCase change ASCII letters only (song paths and key
//    names are ASCII); other bytes are kept.
//  - split with an empty text gives [""]; with an empty separator, one piece
//    per character (a UTF-8 sequence; a byte that starts no well-formed one
//    is a piece of its own).
#include "core/Array.h"
#include "core/Object.h"

#include <optional>
#include <string>
#include <string_view>

class StringTools : public Object {
    REFLECT_CLASS_DECL(StringTools)
public:
    StringTools() = delete;

    static bool isSpace(std::string_view s, int pos);
    static std::string trim(std::string_view s);
    static std::string ltrim(std::string_view s);
    static std::string rtrim(std::string_view s);
    static bool startsWith(std::string_view s, std::string_view start) { return s.starts_with(start); }
    static bool endsWith(std::string_view s, std::string_view end) { return s.ends_with(end); }
    static bool contains(std::string_view s, std::string_view value) { return s.find(value) != std::string_view::npos; }
    // Every occurrence of sub replaced by by (an empty sub puts by between
    // every byte).
    static std::string replace(std::string_view s, std::string_view sub, std::string_view by);
    // Pads with c (repeated whole) until the text is at least l bytes long; an
    // empty c leaves the text as it is.
    static std::string lpad(std::string_view s, std::string_view c, int l);
    static std::string rpad(std::string_view s, std::string_view c, int l);
    // Upper-case hexadecimal of the 32-bit pattern (so -1 gives "FFFFFFFF"),
    // left-padded with zeros to at least digits characters.
    static std::string hex(int32_t n, int digits = 0);

    // String methods.
    static Array<std::string> split(std::string_view s, std::string_view sep);
    static std::string toLowerCase(std::string_view s);
    static std::string toUpperCase(std::string_view s);
    // substr(pos, len): a negative pos counts from the end; a negative len
    // stops that many bytes before the end; no len means to the end.
    static std::string substr(std::string_view s, int pos, std::optional<int> len = std::nullopt);
    // substring(start, end): negative values count as 0, the two are swapped
    // when start > end, both are clamped to the length.
    static std::string substring(std::string_view s, int start, std::optional<int> end = std::nullopt);
    // -1 when absent.
    static int indexOf(std::string_view s, std::string_view value, int start = 0);
    static int lastIndexOf(std::string_view s, std::string_view value, std::optional<int> start = std::nullopt);
    // "" out of range.
    static std::string charAt(std::string_view s, int pos);
    // The byte at pos, or no value out of range.
    static std::optional<int> charCodeAt(std::string_view s, int pos);
};
