// A save file, bound like the game's own save, then written back.
#include "FuzzSupport.h"

#include "flixel/util/FlxSave.h"

#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::init();
    std::string root = std::getenv("JIVVIN_SAVE_DIR");
    std::filesystem::remove_all(root + "/fuzz");  // what the last run moved aside
    fuzz::write(root + "/fuzz/s.sav", fuzz::bytes(data, size));
    auto save = make<FlxSave>();
    save->bind("s", "fuzz");
    for (const char* key : {"songScores", "weekCompleted", "controls", "arrowHSV", "gameplaySettings"}) {
        Dynamic v = save->data.get(key);
        v.toString();
    }
    save->flush();
    std::string again = FlxSave::encode(save->data);
    FlxSave::decode(again);
    save->erase();
    return 0;
}
