#pragma once
// Stage files (stages/<stage>.json, a StageLayout record read by key) and the
// choice of a chart's stage. A stage file that cannot be read or parsed, or
// whose name is refused by Paths, writes a trace line naming it and reads as
// no file, so the built-in stage values apply.
#include "core/Reflect.h"

#include <string>
#include <string_view>

class StageData : public Object {
    REFLECT_CLASS_DECL(StageData)
public:
    // The asset library of the next play state; null or empty for none
    // ("shared").
    static Dynamic forceNextDirectory;

    static void loadDirectory(const Dynamic& song);
    // The parsed stage file, or null.
    static Dynamic getStageFile(std::string_view stage);
    // The stage of a song that names none, by its song name.
    static std::string stageForSong(std::string_view songPath);
};
