#pragma once
// The built-in note types, in the order a chart's numeric note type counts
// them: "", "Alt Animation", "Hey!", "Hurt Note", "GF Sing", "No Animation".
// By name the list is the chart editor's static "noteTypeList" (its type menu
// starts with it); whoever turns chart rows into notes is handed the list.
#include "core/Array.h"
#include "core/Dynamic.h"

#include <string>

struct NoteTypes {
    static Array<std::string> list;

    // The note type of a chart row's fourth entry: a text stays as it is; a
    // number (nothing counts as 0) names the entry of `types` at its integer
    // part, and null when that is outside the list.
    static Dynamic ofRow(const Dynamic& entry, const Array<std::string>& types);
};
