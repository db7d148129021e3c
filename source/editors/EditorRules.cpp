/*
 * Converts between what a user types, pastes or picks and the values an editor record holds. No
 * state is kept between calls: each function works on its arguments, apart from the clipboard read
 * in the one-argument clipboardAdd. setNumberAt and applySongNames change the caller's list in
 * place, while the others build new values. For the songs field the path is songNames, then
 * applySongNames, with songsFieldText going back from list to text.
 */
#include "editors/EditorRules.h"

#include "Std.h"
#include "StringTools.h"

#include "lime/system/Clipboard.h"

#include <algorithm>
#include <cstdlib>

namespace editorrules {

// "Menu_Dad" gives "menu.json" with firstPiece and "dad.json" without it. A name with no "_" is a
// single piece, so both choices agree.
std::string imageFileName(const std::string& image, bool firstPiece) {
    Array<std::string> pieces = StringTools::split(StringTools::trim(image), "_");
    std::string piece = pieces->length() == 0 ? std::string()
                        : firstPiece          ? pieces->at(0)
                                              : pieces->at(pieces->length() - 1);
    piece = StringTools::toLowerCase(piece);
    piece.erase(std::remove(piece.begin(), piece.end(), ' '), piece.end());
    return piece + ".json";
}

std::string clipboardAdd(const Dynamic& prefix, const Dynamic& clipboard) {
    std::string p = prefix.isNull() ? std::string() : prefix.asString();
    if (!p.empty() && (p.back() == 'v' || p.back() == 'V')) p.pop_back();
    std::string text = clipboard.isNull() ? std::string() : clipboard.asString();
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    return p + text;
}

std::string clipboardAdd(const Dynamic& prefix) { return clipboardAdd(prefix, Clipboard::get_text()); }

std::string listText(const Dynamic& list) {
    std::string out = "[";
    for (int i = 0; i < list.length(); ++i) {
        if (i) out += ",";
        out += list.at(i).toString();
    }
    return out + "]";
}

double numberAt(const Dynamic& list, int i) {
    Dynamic v = list.at(i);
    return v.isNumber() ? v.asFloat() : 0;
}

// Padding stops at length i, so the value itself is then appended: [5] with i = 3 and value 9
// becomes [5,0,0], then [5,0,0,9]. A negative i changes nothing.
void setNumberAt(const Dynamic& list, int i, const Dynamic& value) {
    ArrayBase* a = list.asArray();
    if (!a || i < 0) return;
    while (a->length() < i) a->pushDyn(Dynamic(0));
    if (a->length() == i) a->pushDyn(value);
    else a->setDyn(i, value);
}

std::vector<std::string> songNames(const std::string& field) {
    std::vector<std::string> names;
    Array<std::string> pieces = StringTools::split(StringTools::trim(field), ",");
    for (const std::string& piece : pieces->items) names.push_back(StringTools::trim(piece));
    if (names.empty()) names.emplace_back();
    return names;
}

namespace {
// Builds a new list on each call, so two songs never share one colour list and an edit to one
// leaves the other alone.
Dynamic defaultSongColor() { return Dynamic(newDynArray({Dynamic(146), Dynamic(113), Dynamic(253)})); }
}  // namespace

// Entries are matched to names by position, not by text, so removing the first name shifts the
// remaining names onto earlier entries' icons and colours.
void applySongNames(const DynArray& songs, const std::vector<std::string>& names) {
    if (!songs) return;
    while (songs->length() > static_cast<int>(names.size())) songs->pop();
    for (size_t i = 0; i < names.size(); ++i) {
        int k = static_cast<int>(i);
        Dynamic entry = songs->at(k);
        if (k >= songs->length() || !entry.isArray()) {
            Dynamic fresh(newDynArray({Dynamic(names[i]), Dynamic("dad"), defaultSongColor()}));
            if (k >= songs->length()) songs->push(fresh);
            else songs->setAt(k, fresh);
            continue;
        }
        ArrayBase* row = entry.asArray();
        setNumberAt(entry, 0, Dynamic(names[i]));
        if (!row->getDyn(1).isString()) {
            setNumberAt(entry, 1, Dynamic("dad"));
            setNumberAt(entry, 2, defaultSongColor());
        }
    }
}

std::string songsFieldText(const Dynamic& songs) {
    std::string out;
    for (int i = 0; i < songs.length(); ++i) {
        if (i) out += ", ";
        Dynamic entry = songs.at(i);
        // An entry that is not a list still yields an empty piece, which keeps the later names at
        // their positions.
        out += entry.isArray() ? entry.at(0).asString() : std::string();
    }
    return out;
}

// "3,-1,,4" gives [3,4], while "5" gives an empty list because it has no comma.
Array<int> parseIndices(const std::string& text) {
    auto out = newArray<int>();
    Array<std::string> pieces = StringTools::split(StringTools::trim(text), ",");
    if (pieces->length() <= 1) return out;
    for (const std::string& piece : pieces->items) {
        if (piece.empty()) continue;
        std::optional<int32_t> n = Std::parseInt(piece);
        if (n && *n >= 0) out->push(*n);
    }
    return out;
}

std::string indicesText(const Dynamic& indices) {
    std::string out;
    for (int i = 0; i < indices.length(); ++i) {
        if (i) out += ",";
        out += indices.at(i).toString();
    }
    return out;
}

std::optional<std::array<int, 3>> pasteColor(const std::string& text) {
    Array<std::string> pieces = StringTools::split(StringTools::trim(text), ",");
    if (pieces->length() < 3) return std::nullopt;
    std::array<int, 3> rgb{};
    for (int i = 0; i < 3; ++i) {
        int n = Std::parseInt(pieces->at(i)).value_or(0);
        n = std::min(n, 255);
        // INT32_MIN has no positive counterpart in an int, so it is caught before std::abs. The
        // second limit handles large negatives: "300,-20,-400" ends as 255, 20, 255.
        n = n == INT32_MIN ? 255 : std::abs(n);
        rgb[static_cast<size_t>(i)] = std::min(n, 255);
    }
    return rgb;
}

double numberOr(const Dynamic& v, double fallback) { return v.isNumber() ? v.asFloat() : fallback; }

std::string textOr(const Dynamic& v, const std::string& fallback) { return v.isString() ? v.str() : fallback; }

}  // namespace editorrules
