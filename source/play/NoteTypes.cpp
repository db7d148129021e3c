// The built-in note types and the reading of a chart row's type.
#include "play/NoteTypes.h"

#include "PlayStateRules.h"

Array<std::string> NoteTypes::list = newArray<std::string>(
    {"", "Alt Animation", "Hey!", "Hurt Note", "GF Sing", "No Animation"});

Dynamic NoteTypes::ofRow(const Dynamic& entry, const Array<std::string>& types) {
    if (entry.isString()) return entry;
    auto index = types ? playrules::chartIndex(entry.isNumber() ? entry.asFloat() : 0, 0, types->length() - 1)
                       : std::nullopt;
    return index ? Dynamic(types->at(*index)) : Dynamic();
}
