/*
 * Works out which stage a chart uses and leaves that stage's asset directory in
 * forceNextDirectory. loadDirectory() takes the chart's own "stage" or asks stageForSong(), then
 * reads the "directory" member of the record getStageFile() returns. forceNextDirectory is static
 * and is overwritten by each loadDirectory() call, so it reflects the last chart passed in.
 */
#include "StageData.h"

#include "Paths.h"
#include "StringTools.h"
#include "core/Trace.h"
#include "haxe/Json.h"

Dynamic StageData::forceNextDirectory;

std::string StageData::stageForSong(std::string_view song) {
    // Names are matched whole, in lower case with hyphens, so a caller must normalise the song
    // name first. A name not in the table gets "stage".
    static const std::pair<const char*, const char*> table[] = {
        {"cocoa", "mall"},
        {"eggnog", "mall"},
        {"monster", "spooky"},
        {"south", "spooky"},
        {"spookeez", "spooky"},
        {"blammed", "philly"},
        {"philly", "philly"},
        {"philly-nice", "philly"},
        {"pico", "philly"},
        {"high", "limo"},
        {"milf", "limo"},
        {"satin-panties", "limo"},
        {"roses", "school"},
        {"senpai", "school"},
        {"thorns", "schoolEvil"},
        {"guns", "tank"},
        {"stress", "tank"},
        {"ugh", "tank"},
        {"winter-horrorland", "mallEvil"},
    };
    for (const auto& [name, stage] : table)
        if (song == name) return stage;
    return "stage";
}

void StageData::loadDirectory(const Dynamic& song) {
    std::string stage;
    Dynamic named = song.get("stage");
    // A named stage wins. Otherwise the song name is normalised for the table: "Satin Panties"
    // becomes "satin-panties" and gives "limo". A chart with neither member gets "stage".
    if (!named.isNull()) stage = named.asString();
    else if (Dynamic name = song.get("song"); !name.isNull())
        stage = stageForSong(StringTools::replace(StringTools::toLowerCase(name.asString()), " ", "-"));
    else stage = "stage";
    Dynamic file = getStageFile(stage);
    // The file's directory as written (null when it names none); "" when
    // there is no stage file.
    forceNextDirectory = file.isNull() ? Dynamic("") : file.get("directory");
}

Dynamic StageData::getStageFile(std::string_view stage) {
    std::string key = "stages/" + std::string(stage) + ".json";
    if (!Paths::isSafeKey(key)) return Dynamic();
    // A mod's stage file takes precedence over the one under assets/.
    std::string path = Paths::modFolders(key);
    if (!Paths::isContentFile(path)) {
        path = "assets/" + key;
        if (!Paths::isContentFile(path)) return Dynamic();
    }
    // Read and parse failures are traced and turned into null, so a broken stage file doesn't stop
    // the chart from loading.
    try {
        auto text = Paths::readContent(path);
        if (!text) throw RuntimeError("Could not read file " + path);
        Dynamic record = Json::parse(*text, path);
        if (!record.isAnon()) {
            TRACE("Stage file ", path, " is not an object; using the built-in stage");
            return Dynamic();
        }
        return record;
    } catch (const std::exception& e) {
        TRACE("Could not load stage file ", path, ": ", e.what());
        return Dynamic();
    }
}

REFLECT_CLASS(StageData, Object, "StageData") {
    c.staticField("forceNextDirectory", &StageData::forceNextDirectory);
    c.staticMethod("loadDirectory", &StageData::loadDirectory);
    c.staticMethod("getStageFile", [](const std::string& s) { return StageData::getStageFile(s); });
}
