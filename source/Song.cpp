/*
 * Turns a chart file into a ready-to-use record. loadFromJson() finds the file, reads it, lets
 * parseJSONshit() unwrap the "song" object, has StageData::loadDirectory() choose the asset
 * directory, then lets onLoadJson() bring the record to the current layout. The three functions
 * pass one untyped record along and change it in place, so what the caller receives already holds
 * the conversions.
 */
#include "Song.h"

#include "Paths.h"
#include "StageData.h"
#include "StringTools.h"
#include "haxe/Json.h"
#include "sys/FileSystem.h"

Song::Song(const std::string& song, const DynArray& notes, double bpm) : song(song), notes(notes), bpm(bpm) {}

Dynamic Song::loadFromJson(std::string_view jsonInput, std::string_view folder) {
    // The folder and the file name are formatted separately. The mod folder is tried first, so a
    // mod's chart wins over the one getPath() would find.
    std::string key = "data/" + Paths::formatToSongPath(folder) + "/" + Paths::formatToSongPath(jsonInput) + ".json";
    std::string path = Paths::modFolders(key);
    if (!Paths::isContentFile(path)) {
        path = Paths::getPath(key, Paths::AssetType::TEXT);
        if (path.empty())
            throw RuntimeError("Could not read file data/" + std::string(folder) + "/" + std::string(jsonInput));
        // A library identifier names the file after its prefix.
        path = std::string(FileSystem::withoutLibrary(path));
    }
    auto text = Paths::readContent(path);
    if (!text) throw RuntimeError("Could not read file " + path);
    std::string rawJson = StringTools::trim(*text);
    // Anything after the last closing brace is dropped before parsing: `{"song":{}}xyz` has its
    // last brace at index 10, so it is cut to 11 characters.
    size_t end = rawJson.rfind('}');
    if (end == std::string::npos) throw RuntimeError(path + ": no closing brace; the chart is empty or cut short");
    rawJson.resize(end + 1);

    Dynamic songJson;
    // Parse errors don't know which file they came from, so they are rethrown with the path in
    // front.
    try {
        songJson = parseJSONshit(rawJson);
    } catch (const RuntimeError& e) {
        throw RuntimeError(path + ": " + e.what());
    }
    // An "events" file may lack "notes", and it leaves StageData::forceNextDirectory as it was.
    // For other charts the list is checked here, before onLoadJson() walks it.
    bool isEvents = jsonInput == "events";
    if (!isEvents && !songJson.get("notes").isArray()) throw RuntimeError(path + ": the chart has no \"notes\" list");
    if (!isEvents) StageData::loadDirectory(songJson);
    try {
        onLoadJson(songJson);
    } catch (const RuntimeError& e) {
        throw RuntimeError(path + ": " + e.what());
    }
    return songJson;
}

void Song::onLoadJson(const Dynamic& songJson) {
    if (songJson.get("gfVersion").isNull()) {
        songJson.set("gfVersion", songJson.get("player3"));
        songJson.set("player3", Dynamic());
    }
    // An existing list, even an empty one, means the sections are not scanned and their rows stay
    // as they are.
    if (!songJson.get("events").isNull()) return;

    auto events = newDynArray();
    songJson.set("events", events);
    Dynamic notes = songJson.get("notes");
    int sections = notes.length();
    for (int s = 0; s < sections; ++s) {
        Dynamic section = notes.at(s);
        // Null sections are skipped, while a section that is present must have its row list.
        if (section.isNull()) continue;
        ArrayBase* rows = section.get("sectionNotes").asArray();
        if (!rows) throw RuntimeError("section " + std::to_string(s) + " has no \"sectionNotes\" list");
        int i = 0;
        int len = rows->length();
        while (i < len) {
            Dynamic row = rows->getDyn(i);
            Dynamic lane = row.at(1);
            if (lane.isNumber() && lane.asFloat() < 0) {
                // A row [1200, -1, "a", "b", "c"] becomes the event [1200, [["a", "b", "c"]]]: the
                // time, then a list holding one event.
                events->push(newDynArray({row.at(0), newDynArray({newDynArray({row.at(2), row.at(3), row.at(4)})})}));
                // Removal moves the next row into index i, so i stays put and only the length is
                // read again; advancing here would skip that row.
                rows->removeAtDyn(i);
                len = rows->length();
            } else {
                ++i;
            }
        }
    }
}

Dynamic Song::parseJSONshit(std::string_view rawJson) {
    Dynamic root = Json::parse(rawJson, "chart");
    Dynamic songRecord = root.get("song");
    // The chart sits one level down, as in {"song": {"notes": []}}; the outer object is dropped
    // once the inner one is taken.
    if (!songRecord.isAnon()) throw RuntimeError("the chart has no \"song\" object");
    songRecord.set("validScore", true);
    return songRecord;
}

REFLECT_CLASS(Song, Object, "Song") {
    c.field("song", &Song::song);
    c.field("notes", &Song::notes);
    c.field("events", &Song::events);
    c.field("bpm", &Song::bpm);
    c.field("needsVoices", &Song::needsVoices);
    c.field("arrowSkin", &Song::arrowSkin);
    c.field("splashSkin", &Song::splashSkin);
    c.field("speed", &Song::speed);
    c.field("stage", &Song::stage);
    c.field("player1", &Song::player1);
    c.field("player2", &Song::player2);
    c.field("gfVersion", &Song::gfVersion);
    // The lambdas take std::string, which converts to the string_view parameters of the loader.
    c.staticMethod("loadFromJson", [](const std::string& j, const std::string& f) { return Song::loadFromJson(j, f); });
    c.staticMethod("onLoadJson", &Song::onLoadJson);
    c.staticMethod("parseJSONshit", [](const std::string& t) { return Song::parseJSONshit(t); });
    c.ctor<std::string, DynArray, double>();
}
