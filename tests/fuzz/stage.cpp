// A stage file (stages/<stage>.json) and the choice of a chart's stage.
#include "FuzzSupport.h"

#include "StageData.h"
#include "core/Anon.h"

// Writes the input as a stage file, reads it back, converts a fixed list of fields several ways,
// then loads the directory for a song naming that stage.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::init();
    fuzz::write("mods/stages/fuzz.json", fuzz::bytes(data, size));
    Dynamic file = StageData::getStageFile("fuzz");
    for (const char* key :
         {"directory", "defaultZoom", "isPixelStage", "boyfriend", "girlfriend", "opponent", "hide_girlfriend",
          "camera_boyfriend", "camera_opponent", "camera_girlfriend", "camera_speed"}) {
        Dynamic v = file.get(key);
        v.toString();
        v.asFloat();
        // Indexing is tried on whatever type the field holds, not just on arrays.
        v.at(0).asFloat();
        v.at(1).asFloat();
    }
    auto song = newAnon();
    song->set("stage", "fuzz");
    StageData::loadDirectory(Dynamic(song));
    return 0;
}
