/*
 * Defines the three symbol type strings, exposes them to reflection through getters without
 * setters, and checks whether a dynamic value is one of them.
 */
#include "animateatlas/_HelperEnums/SymbolType.h"

namespace animateatlas {

const std::string SymbolType::GRAPHIC = "graphic";
const std::string SymbolType::MOVIE_CLIP = "movieclip";
const std::string SymbolType::BUTTON = "button";

REFLECT_CLASS(SymbolType, Object, "animateatlas._HelperEnums.SymbolType") {
    c.staticGetter("GRAPHIC", [] { return SymbolType::GRAPHIC; });
    c.staticGetter("MOVIE_CLIP", [] { return SymbolType::MOVIE_CLIP; });
    c.staticGetter("BUTTON", [] { return SymbolType::BUTTON; });
    c.staticMethod("isValid", [](const Dynamic& v) { return SymbolType::isValid(v); });
}

bool SymbolType::isValid(const Dynamic& value) {
    // A null or a number is rejected here, before str() is used; the comparison is case-sensitive,
    // so "Button" fails.
    if (!value.isString()) return false;
    const std::string& v = value.str();
    return v == GRAPHIC || v == MOVIE_CLIP || v == BUTTON;
}

}  // namespace animateatlas
