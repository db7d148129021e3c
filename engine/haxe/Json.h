#pragma once
// JSON text to dynamic values and back ("haxe.Json").
//
// Parsing:
//  - objects become records (Anon) in file order, arrays lists of Dynamic
//    (DynArray); both are fresh, mutable and shared by reference.
//  - a number without a fraction or exponent is an Int when it fits 32 bits,
//    otherwise a Float; a number with either is always a Float ("1.0" too).
//  - numbers: Numbers::Fast (the default, for charts and data files) reads
//    up to 15 significant digits exactly and longer ones to within a few
//    units in the last place; Numbers::Exact (saves) always gives the nearest
//    double, so printed Floats read back bit for bit. In Exact mode a zero
//    with a fraction or exponent ("0e85", "-0.000") reads as 0.0 (or -0.0).
//  - a repeated key keeps its first position and its last value.
//  - a leading byte-order mark is skipped.
//  - malformed text raises RuntimeError naming the source, the line and the
//    column (1-based, counted in characters):
//      "<source>:<line>:<column>: <reason>"
//    Nesting deeper than kMaxDepth is an error too, never a crash (the
//    reader recurses, so the limit also bounds stack use).
//
// Printing:
//  - compact: no blanks and no line breaks.
//  - with an indent text (the editors pass "\t"): one indent per nesting level,
//    "key": value with a space after the colon, "[]" and "{}" when empty.
//  - Int as digits; Float in the shortest form that reads back the same, a
//    whole Float without ".0"; NaN and infinities as null.
//  - records and other objects by their fields in order, maps as objects
//    keyed by the key's text form, enum values by index, callables and
//    classes as null. Strings escape '"', '\\' and control codes; other
//    bytes pass through as UTF-8.
//  - a value nested deeper than kMaxDepth (a list that holds itself, say)
//    raises RuntimeError instead of recursing without end; so does a text
//    growing past kMaxText (a list shared along many paths is written out
//    once per path, which can double with every level).
#include "core/Object.h"
#include "core/Dynamic.h"

#include <string>
#include <string_view>

class Json : public Object {
    REFLECT_CLASS_DECL(Json)
public:
    static constexpr int kMaxDepth = 512;
    static constexpr size_t kMaxText = size_t(64) << 20;
    enum class Numbers { Fast, Exact };

    Json() = delete;
    // sourceName names the text in error messages (a file path); empty gives
    // "json".
    static Dynamic parse(std::string_view text, std::string_view sourceName = {}, Numbers numbers = Numbers::Fast);
    static std::string stringify(const Dynamic& value, std::string_view space = {});
};
