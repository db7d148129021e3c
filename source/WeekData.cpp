/*
 * Builds the registry of weeks from JSON files and answers which week the session is on.
 * reloadWeekFiles gathers the folders to search, loads the weeks of the base list and then
 * whatever else the folders hold, with getWeekFile parsing and registerWeek storing. weeksList
 * keeps the order that PlaySession::storyWeek indexes, and weeksLoaded maps the same names to the
 * objects, so both are empty until a reload. The folder noted on a week reaches
 * Paths::currentModDirectory through setDirectoryFromWeek.
 */
#include "WeekData.h"

#include "CoolUtil.h"
#include "Paths.h"
#include "PlaySession.h"
#include "StringTools.h"
#include "core/Trace.h"
#include "haxe/Json.h"
#include "sys/FileSystem.h"
#include "sys/io/File.h"

Map<std::string, Ref<WeekData>> WeekData::weeksLoaded = newMap<std::string, Ref<WeekData>>();
Array<std::string> WeekData::weeksList = newArray<std::string>();

namespace {
// Hidden in the mode the registry is built for.
bool hiddenIn(const WeekData& w, bool storyMode) { return storyMode ? w.hideStoryMode : w.hideFreeplay; }

// Both containers must change together: getCurrentWeek takes a name from the list and looks it up
// in the map. Callers check weeksLoaded first, because a second push of a name would give it two
// places in the list.
void registerWeek(const std::string& name, const Ref<WeekData>& week) {
    WeekData::weeksLoaded->set(name, week);
    WeekData::weeksList->push(name);
}

// "mods/<folder>/" to "<folder>".
std::string modFolderName(const std::string& entry) {
    std::string s = entry;
    if (s.starts_with("mods/")) s = s.substr(5);
    if (s.ends_with('/')) s.pop_back();
    return s;
}
}  // namespace

// Copies the keys that createWeekFile writes into typed fields. `folder` stays empty here; the
// loaders fill it for weeks that come from a mod folder. fileName is the bare name, "week1" for
// week1.json.
WeekData::WeekData(const Dynamic& weekFile, std::string_view fileName) : fileName(fileName) {
    songs = Conv<DynArray>::from(weekFile.get("songs"));
    weekCharacters = Conv<Array<std::string>>::from(weekFile.get("weekCharacters"));
    weekBackground = weekFile.get("weekBackground").asString();
    weekBefore = weekFile.get("weekBefore").asString();
    storyName = weekFile.get("storyName").asString();
    weekName = weekFile.get("weekName").asString();
    freeplayColor = Conv<Array<int>>::from(weekFile.get("freeplayColor"));
    startUnlocked = weekFile.get("startUnlocked").asBool();
    hiddenUntilUnlocked = weekFile.get("hiddenUntilUnlocked").asBool();
    hideStoryMode = weekFile.get("hideStoryMode").asBool();
    hideFreeplay = weekFile.get("hideFreeplay").asBool();
    difficulties = weekFile.get("difficulties").asString();
}

// Builds a new object on each call, so a caller may edit the result without changing later
// templates. A song entry is itself a list: a name, a string and a list of three numbers.
Dynamic WeekData::createWeekFile() {
    auto song = [](const char* name) { return Dynamic(newDynArray({name, "dad", newDynArray({146, 113, 253})})); };
    return make<Anon>(std::initializer_list<std::pair<std::string, Dynamic>>{
        {"songs", newDynArray({song("Bopeebo"), song("Fresh"), song("Dad Battle")})},
        {"weekCharacters", newDynArray({"dad", "bf", "gf"})},
        {"weekBackground", "stage"},
        {"weekBefore", "tutorial"},
        {"storyName", "Your New Week"},
        {"weekName", "Custom Week"},
        {"freeplayColor", newDynArray({146, 113, 253})},
        {"startUnlocked", true},
        {"hiddenUntilUnlocked", false},
        {"hideStoryMode", false},
        {"hideFreeplay", false},
        {"difficulties", ""},
    });
}

// Failures end as null, so the loaders need a single test. A refused path and an empty file are
// silent; a failed read, a parse error and a top-level value that is not an object, such as a
// list, are traced.
Dynamic WeekData::getWeekFile(std::string_view path) {
    if (!Paths::isContentFile(path)) return Dynamic();
    try {
        auto text = Paths::readContent(path);
        if (!text) throw RuntimeError("Could not read file " + std::string(path));
        if (text->empty()) return Dynamic();
        Dynamic week = Json::parse(*text, path);
        if (!week.isAnon()) {
            TRACE("Skipping week file ", std::string(path), ": not an object");
            return Dynamic();
        }
        return week;
    } catch (const std::exception& e) {
        TRACE("Skipping week file ", std::string(path), ": ", e.what());
        return Dynamic();
    }
}

void WeekData::reloadWeekFiles(const Dynamic& isStoryModeArg) {
    bool storyMode = isStoryModeArg.asBool();
    // New containers replace the old ones, so whoever still holds the previous list or map keeps
    // its contents.
    weeksList = newArray<std::string>();
    weeksLoaded = newMap<std::string, Ref<WeekData>>();

    auto directories = newArray<std::string>({"mods/", "assets/"});
    // Taken before mod folders are added: indexes 0 and 1 are the shared roots, and 2 or more
    // marks a mod folder, whose name goes into week->folder.
    const int originalLength = directories->length();
    auto disabledMods = newArray<std::string>();

    if (FileSystem::exists("modsList.txt")) {
        for (auto entries = CoolUtil::coolTextFile("modsList.txt"); const auto& raw : entries->items) {
            // A line is a name with an optional flag. "MyMod|0" disables the folder, while
            // "MyMod|1" or a bare "MyMod" adds "mods/MyMod/". The order of the lines becomes the
            // search order, which decides whose copy of a week wins.
            auto parts = StringTools::split(StringTools::trim(raw), "|");
            const std::string& name = parts->items[0];
            if (parts->length() >= 2 && parts->items[1] == "0") {
                disabledMods->push(name);
                continue;
            }
            std::string candidate = "mods/" + name;
            if (!name.empty() && Paths::isSafeName(name) && FileSystem::isDirectory(candidate) &&
                Paths::onDisk(candidate) && !Paths::ignoreModFolders->contains(name) && !disabledMods->contains(name) &&
                !directories->contains(candidate + "/"))
                directories->push(candidate + "/");
        }
    }
    // Mod folders that the list does not name come after the listed ones; a name switched off
    // above stays out.
    for (auto entries = Paths::getModDirectories(); const auto& name : entries->items) {
        std::string entry = "mods/" + name + "/";
        if (!disabledMods->contains(name) && !directories->contains(entry)) directories->push(entry);
    }

    // Base order: the base list's weeks, each from the first folder that has a
    // visible copy.
    for (auto entries = CoolUtil::coolTextFile("assets/weeks/weekList.txt"); const auto& name : entries->items) {
        for (int j = 0; j < directories->length(); ++j) {
            // Stops at the first registered copy and also skips a name the list repeats. A hidden
            // week is not registered, so the search goes on: with week1 hidden in mods/ and
            // visible in assets/, the assets copy is used.
            if (weeksLoaded->exists(name)) break;
            const std::string& dir = directories->items[static_cast<size_t>(j)];
            // A name that fails the key check becomes null and is passed over like a missing file.
            Dynamic file = Paths::isSafeKey(name) ? getWeekFile(dir + "weeks/" + name + ".json") : Dynamic();
            if (file.isNull()) continue;
            auto week = make<WeekData>(file, name);
            if (j >= originalLength) week->folder = modFolderName(dir);
            if (!hiddenIn(*week, storyMode)) registerWeek(name, week);
        }
    }

    // Second pass, for weeks the base list did not bring in. A folder's own weekList.txt goes
    // before its directory listing, so listed weeks keep their written order and the rest follow;
    // addWeek ignores names already registered.
    for (int i = 0; i < directories->length(); ++i) {
        const std::string dir = directories->items[static_cast<size_t>(i)];
        std::string weeksDir = dir + "weeks/";
        if (!Paths::onDisk(weeksDir)) continue;
        for (auto entries = CoolUtil::coolTextFile(weeksDir + "weekList.txt"); const auto& name : entries->items) {
            std::string path = weeksDir + name + ".json";
            if (Paths::isSafeKey(name) && Paths::onDisk(path)) addWeek(name, path, dir, i, originalLength);
        }
        for (auto entries = FileSystem::readDirectory(weeksDir); const auto& entry : entries->items) {
            std::string path = weeksDir + entry;
            if (!FileSystem::isDirectory(path) && entry.ends_with(".json"))
                addWeek(entry.substr(0, entry.size() - 5), path, dir, i, originalLength);
        }
    }
}

// Registers one week unless its name is taken, so earlier folders win. `i` is the folder's index
// and serves only to tell a mod folder from the shared roots.
void WeekData::addWeek(const std::string& weekToCheck, const std::string& path, const std::string& directory, int i,
                       int originalLength) {
    if (weeksLoaded->exists(weekToCheck)) return;
    Dynamic file = getWeekFile(path);
    if (file.isNull()) return;
    auto week = make<WeekData>(file, weekToCheck);
    if (i >= originalLength) week->folder = modFolderName(directory);
    // Visibility follows the session's mode here, not the argument of reloadWeekFiles, so
    // PlaySession::isStoryMode has to be set before a reload.
    if (!hiddenIn(*week, PlaySession::isStoryMode)) registerWeek(weekToCheck, week);
}

Dynamic WeekData::getWeekFileName() {
    int i = PlaySession::storyWeek;
    // storyWeek lives outside this class and a reload can shorten the list, so the index is
    // checked before use.
    if (i < 0 || i >= weeksList->length()) return Dynamic();
    return Dynamic(weeksList->items[static_cast<size_t>(i)]);
}

Ref<WeekData> WeekData::getCurrentWeek() {
    int i = PlaySession::storyWeek;
    if (i < 0 || i >= weeksList->length()) return nullptr;
    return weeksLoaded->get(weeksList->items[static_cast<size_t>(i)]);
}

void WeekData::setDirectoryFromWeek(const Ref<WeekData>& data) {
    // Cleared first, so that null or a week from the shared roots drops the previous mod's folder.
    Paths::currentModDirectory = "";
    if (data && !data->folder.empty()) Paths::currentModDirectory = data->folder;
}

void WeekData::loadTheFirstEnabledMod() {
    Paths::currentModDirectory = "";
    if (!FileSystem::exists("modsList.txt")) return;
    for (auto entries = CoolUtil::coolTextFile("modsList.txt"); const auto& line : entries->items) {
        auto parts = StringTools::split(line, "|");
        // Unlike in reloadWeekFiles, a line without a flag does not count as enabled. For "A|0",
        // "B|1", "C|1" the result is "B".
        if (parts->length() >= 2 && parts->items[1] == "1") {
            if (Paths::isSafeName(parts->items[0])) Paths::currentModDirectory = parts->items[0];
            // The first enabled line ends the search even when its name is refused, which leaves
            // the directory empty.
            return;
        }
    }
}

REFLECT_CLASS(WeekData, Object, "WeekData") {
    c.field("folder", &WeekData::folder);
    c.field("songs", &WeekData::songs);
    c.field("weekCharacters", &WeekData::weekCharacters);
    c.field("weekBackground", &WeekData::weekBackground);
    c.field("weekBefore", &WeekData::weekBefore);
    c.field("storyName", &WeekData::storyName);
    c.field("weekName", &WeekData::weekName);
    c.field("freeplayColor", &WeekData::freeplayColor);
    c.field("startUnlocked", &WeekData::startUnlocked);
    c.field("hiddenUntilUnlocked", &WeekData::hiddenUntilUnlocked);
    c.field("hideStoryMode", &WeekData::hideStoryMode);
    c.field("hideFreeplay", &WeekData::hideFreeplay);
    c.field("difficulties", &WeekData::difficulties);
    c.field("fileName", &WeekData::fileName);
    c.staticField("weeksLoaded", &WeekData::weeksLoaded);
    c.staticField("weeksList", &WeekData::weeksList);
    c.staticMethod("createWeekFile", &WeekData::createWeekFile);
    c.staticMethod("reloadWeekFiles", &WeekData::reloadWeekFiles, {false});
    c.staticMethod("addWeek", &WeekData::addWeek);
    c.staticMethod("getWeekFile", [](const std::string& p) { return WeekData::getWeekFile(p); });
    c.staticMethod("getWeekFileName", &WeekData::getWeekFileName);
    c.staticMethod("getCurrentWeek", &WeekData::getCurrentWeek);
    c.staticMethod("setDirectoryFromWeek", &WeekData::setDirectoryFromWeek, {nullptr});
    c.staticMethod("loadTheFirstEnabledMod", &WeekData::loadTheFirstEnabledMod);
    c.ctor<Dynamic, std::string>();
}
