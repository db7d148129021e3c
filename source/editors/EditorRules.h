#pragma once
// The content editors' screen-free rules, kept apart so tests can drive them
// directly: proposed file names, the clipboard helper, list texts, the song
// list of the week editor's songs field, frame indices and pasted colours.
#include "core/Array.h"
#include "core/Dynamic.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace editorrules {

// The file name an image name proposes: trimmed, split at "_", the first (or
// last) piece, lower-cased, spaces removed, + ".json".
std::string imageFileName(const std::string& image, bool firstPiece);

// The prefix (its last character dropped when it ends in "v" or "V") followed
// by the clipboard text without line feeds. A null prefix counts as empty, a
// null clipboard as empty text.
std::string clipboardAdd(const Dynamic& prefix, const Dynamic& clipboard);
// The same on the system clipboard.
std::string clipboardAdd(const Dynamic& prefix);

// A list in its standard text form: "[" + elements joined by "," + "]".
std::string listText(const Dynamic& list);

// Element i of a list as a number; 0 when missing or not a number.
double numberAt(const Dynamic& list, int i);
// Sets element i of a list (the list grows with zeros to reach it); a value
// that is not a list is left alone.
void setNumberAt(const Dynamic& list, int i, const Dynamic& value);

// The names of the week editor's songs field: the trimmed text split at
// every ",", each piece trimmed (an empty field gives one empty name).
std::vector<std::string> songNames(const std::string& field);
// Fits the record's `songs` list to the names: extra entries dropped from the
// end, new ones [name, "dad", [146, 113, 253]], and an existing entry renamed
// (an entry without an icon text gets the default icon and colour). Entries
// that are not lists are replaced by new ones.
void applySongNames(const DynArray& songs, const std::vector<std::string>& names);
// The songs field text: the names joined by ", ".
std::string songsFieldText(const Dynamic& songs);

// Frame indices typed as "0,1,2": only a text with a comma gives indices;
// each piece that reads as a whole number of 0 or more is kept in order.
Array<int> parseIndices(const std::string& text);
// The indices text of a list: the numbers joined by "," (empty for none).
std::string indicesText(const Dynamic& indices);

// A colour pasted as "r,g,b": each piece read as a whole number (no number:
// 0), above 255 becomes 255, a negative one its absolute value; null with
// fewer than three pieces.
std::optional<std::array<int, 3>> pasteColor(const std::string& text);

// A number from a record value: its value when it is a number, else the
// fallback.
double numberOr(const Dynamic& v, double fallback);
std::string textOr(const Dynamic& v, const std::string& fallback = "");

}  // namespace editorrules
