#pragma once
// The chart record and its loader. Charts are read as untyped records (Anon)
// whose members are looked up by name; Song and Section are typed mirrors for
// code and scripts that want them.
//
// Loading never ends the process: a missing file, malformed JSON, a text with
// no closing brace, a root without a "song" object, a chart without a "notes"
// list, or (in a chart without "events") a section without a "sectionNotes"
// list raises RuntimeError, which the caller catches and reports.
#include "core/Array.h"
#include "core/Reflect.h"

#include <string>
#include <string_view>

class Song : public Object {
    REFLECT_CLASS_DECL(Song)
public:
    Song(const std::string& song, const DynArray& notes, double bpm);

    std::string song;
    DynArray notes;
    DynArray events;
    double bpm = 0;
    bool needsVoices = true;
    std::string arrowSkin;
    std::string splashSkin;
    double speed = 1;
    std::string stage;
    std::string player1 = "bf";
    std::string player2 = "dad";
    std::string gfVersion = "gf";

    // The song record of data/<folder>/<jsonInput>.json (both names formatted).
    static Dynamic loadFromJson(std::string_view jsonInput, std::string_view folder);
    // Converts an older chart in place: "player3" to "gfVersion", and
    // negative-lane rows of sections to "events" when the chart has none.
    static void onLoadJson(const Dynamic& songJson);
    // The "song" member of a chart text, with "validScore" set to true.
    static Dynamic parseJSONshit(std::string_view rawJson);
};
