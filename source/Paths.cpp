/*
 * Turns asset keys into disk paths or library ids, loads images and sounds through them, and keeps
 * what it loaded in two maps so that repeated requests share one object. A key is checked first,
 * then sought in the mod folders, and after that in the current level, "shared" and the base
 * assets folder. Image and sound requests that succeed also append to localTrackedAssets, the
 * record of what the screen used. clearUnusedMemory drops graphics missing from that record;
 * clearStoredMemory drops sounds missing from it and then starts a new one.
 */
#include "Paths.h"

#include "CoolUtil.h"
#include "StringTools.h"
#include "core/Heap.h"
#include "core/ScriptReach.h"
#include "play/SongPreload.h"
#include "core/Trace.h"
#include "haxe/Json.h"
#include "sys/FileSystem.h"
#include "sys/io/File.h"
#include "flixel/FlxG.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/system/frontEnds/BitmapFrontEnd.h"
#include "openfl/display/BitmapData.h"
#include "openfl/media/Sound.h"
#include "openfl/utils/AssetCache.h"
#include "openfl/utils/Assets.h"

#include <unordered_set>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <unordered_map>

const std::string Paths::SOUND_EXT = "ogg";
const std::string Paths::VIDEO_EXT = "mp4";
// Content folders that may lie directly under mods/. getModDirectories leaves them out so that
// "mods/images" is not taken for a mod called "images".
Array<std::string> Paths::ignoreModFolders = newArray<std::string>(
    {"characters", "custom_events", "custom_notetypes", "data", "songs", "music", "sounds", "shaders", "videos",
     "images", "stages", "weeks", "fonts", "scripts", "achievements"});
// Keys that survive the clears even when no screen used them: clearUnusedMemory checks graphics
// against this list, clearStoredMemory checks sounds. The comparison is exact, so an entry must be
// spelled like the key in the tracked map.
Array<std::string> Paths::dumpExclusions = newArray<std::string>(
    {"assets/music/freakyMenu.ogg", "assets/shared/music/breakfast.ogg", "assets/shared/music/tea-time.ogg"});
Array<SharedString> Paths::localTrackedAssets = newArray<SharedString>();
Map<std::string, Ref<FlxGraphic>> Paths::currentTrackedAssets = newMap<std::string, Ref<FlxGraphic>>();
Map<std::string, Ref<Sound>> Paths::currentTrackedSounds = newMap<std::string, Ref<Sound>>();
std::string Paths::currentModDirectory;
// Null until a level is set; getPath then goes straight to the base folder and does not search
// "shared" either.
Dynamic Paths::currentLevel;
Array<std::string> Paths::globalMods = newArray<std::string>();

namespace {
std::string cat(std::string_view a, std::string_view b) {
    std::string s;
    s.reserve(a.size() + b.size());
    s += a;
    s += b;
    return s;
}
std::string cat(std::string_view a, std::string_view b, std::string_view c) { return cat(cat(a, b), c); }

// getPath answers a refused key with an empty path, so an empty id counts as missing without
// asking the library.
bool assetExists(const std::string& id, Paths::TypeArg type) { return !id.empty() && openfl::Assets::exists(id, type); }
// Null stands for a missing text, which keeps it apart from a text that exists but is empty.
Dynamic assetText(const std::string& id) {
    auto text = id.empty() ? std::nullopt : openfl::Assets::getText(id);
    return text ? Dynamic(std::move(*text)) : Dynamic();
}

// Level names are checked where they are set; lookups skip a bad one quietly.
bool safeLibrary(std::string_view lib) { return Paths::isSafeName(lib, false); }

// The library name of an optional argument: null for none.
bool libraryGiven(const Dynamic& library) { return !library.isNull(); }
}  // namespace

namespace {
// A count rather than a flag, so that nested QuietLookups scopes stay silent until the outermost
// one ends. It mutes the refusal messages only; the results of the checks do not change.
int quietLookups = 0;
}  // namespace

Paths::QuietLookups::QuietLookups() { ++quietLookups; }
Paths::QuietLookups::~QuietLookups() { --quietLookups; }

bool Paths::isSafeKey(std::string_view key, bool report) {
    const char* why = FileSystem::unsafePathReason(key);
    if (!why) return true;
    if (report && !quietLookups) TRACE("Refusing asset key \"", std::string(key), "\" (", why, ")");
    return false;
}

namespace {
namespace fs = std::filesystem;

// "./x" and "x" are the same file.
std::string_view relative(std::string_view path) {
    while (path.starts_with("./")) path.remove_prefix(2);
    return path;
}

// Lexically inside one of the content roots.
bool inContentRoot(std::string_view path) {
    // Compares text only and resolves nothing: "./mods/a.png" passes, "mods2/a.png" does not
    // because of the slash, and "mods/../x" would pass. That is why onDisk also resolves the path
    // through confined.
    path = relative(path);
    return path.starts_with("mods/") || path.starts_with("assets/") || path == "mods" || path == "assets";
}

// Tells whether a resolved path lies in the root or is the root itself. The comparison goes by
// path component, not by character, so with the root "/game/mods" the path "/game/mods/a" matches
// while "/game/mods2/a" stops at the differing second part. A root that does not exist contains
// nothing.
bool under(const fs::path& resolved, const char* rootName) {
    std::error_code ec;
    fs::path root = fs::canonical(rootName, ec);
    if (ec) return false;
    auto [r, p] = std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end());
    return r == root.end();
}

// The resolved location of an existing path lies under "mods/" or "assets/".
bool confined(std::string_view path) {
    std::error_code ec;
    // canonical follows links and removes "..", so the test is made on where the file really is.
    // It fails for a path that does not exist, and such a path is refused without a message.
    fs::path resolved = fs::canonical(fs::path(std::string(path)), ec);
    if (ec) return false;
    // The root the path names comes first: most paths stay in it.
    bool assetsFirst = relative(path).starts_with("assets");
    const char* first = assetsFirst ? "assets" : "mods";
    const char* second = assetsFirst ? "mods" : "assets";
    // Either root will do, so a link in mods/ that points into assets/ is accepted.
    if (under(resolved, first) || under(resolved, second)) return true;
    static std::set<std::string> reported;
    // Lookups repeat often, so each path is reported once per run. The quiet test comes first, so
    // a muted lookup does not use up that one report.
    if (!quietLookups && reported.insert(std::string(path)).second)
        TRACE("Refusing \"", std::string(path), "\": it leads outside mods/ and assets/ (", resolved.string(), ")");
    return false;
}
}  // namespace

// The cheap text test runs first and the resolving one last. Folders pass as well, which
// getModDirectories relies on; callers that want to read a file use isContentFile. A library id
// such as "shared:assets/x" fails at the first test.
bool Paths::onDisk(std::string_view path) { return inContentRoot(path) && FileSystem::exists(path) && confined(path); }

bool Paths::isContentFile(std::string_view path) {
    if (!onDisk(path)) return false;
    fs::path p{std::string(path)};
    std::error_code ec;
    // status follows links, so a link to a regular file counts as one. Folders and pipes are
    // turned away here, before anything tries to read them.
    fs::file_status st = fs::status(p, ec);
    if (fs::is_regular_file(st)) return true;
    // Whoever asked falls back to another copy: say which file was passed over.
    static std::set<std::string> reported;
    if (!quietLookups && reported.insert(fs::absolute(p, ec).string()).second)
        TRACE("Refusing \"", std::string(path), "\": it is not a regular file (",
              fs::is_directory(st) ? "a folder"
              : fs::is_fifo(st)    ? "a FIFO"
                                   : "a special file",
              ")");
    return false;
}

// Scripts' file reads by path follow the same rule, with the read size bound
// (core/ScriptReach.h).
static const bool kScriptContentRule = [] {
    // Runs while the constant is being initialised; the returned true serves only to give it a
    // value.
    ScriptReach::setContentRule([](std::string_view path) {
        std::error_code ec;
        if (!Paths::isContentFile(path)) return false;
        // On failure file_size sets `ec`, so both the error and the size are tested. A file of
        // exactly MAX_READ_BYTES is still allowed.
        auto size = fs::file_size(fs::path(std::string(path)), ec);
        return !ec && size <= File::MAX_READ_BYTES;
    });
    return true;
}();

std::optional<std::string> Paths::readContent(std::string_view path) {
    // Paths under mods/ or assets/ must name a confined regular file. Other paths, such as
    // "./modsList.txt", only have to be a safe key once the leading "./" is removed. A refusal and
    // a failed read both give nullopt.
    if (inContentRoot(path) ? !isContentFile(path) : !isSafeKey(relative(path))) return std::nullopt;
    return File::tryGetContent(path);  // regular files only, size-bounded
}

// Stricter than isSafeKey, because the name must be one single folder: "a/b" is refused for its
// slash, and ":" is refused because it separates a library from its path. Empty and "." would name
// the parent folder itself.
bool Paths::isSafeName(std::string_view name, bool report) {
    if (!isSafeKey(name, report)) return false;
    if (name.empty() || name == "." || name.find_first_of("/:") != std::string_view::npos) {
        if (report && !quietLookups) TRACE("Refusing folder name \"", std::string(name), "\"");
        return false;
    }
    return true;
}

// Only the level and "shared" candidates are tested for existence. A path in a given library, or
// the base path at the end, is returned untested, so a result does not prove that the file is
// there. With level "week2", "images/a.png" is tried in week2, then in shared, and otherwise
// becomes "assets/images/a.png".
std::string Paths::getPath(std::string_view file, TypeArg type, const Dynamic& library) {
    if (!isSafeKey(file)) return "";
    if (libraryGiven(library)) return getLibraryPath(file, library);
    // A refused level name gives no level; "shared" is still searched.
    if (currentLevel.isString()) {
        const std::string& level = currentLevel.str();
        std::string levelPath;
        if (level != "shared" && safeLibrary(level)) {
            levelPath = getLibraryPathForce(file, level);
            if (assetExists(levelPath, type)) return levelPath;
        }
        levelPath = getLibraryPathForce(file, "shared");
        if (assetExists(levelPath, type)) return levelPath;
    }
    return getPreloadPath(file);
}

std::string Paths::getLibraryPath(std::string_view file, const Dynamic& library) {
    std::string lib = library.isNull() ? "preload" : library.asString();
    // Both names mean the base folder, whose paths carry no library prefix.
    if (lib == "preload" || lib == "default") return getPreloadPath(file);
    if (!isSafeName(lib)) return "";
    return getLibraryPathForce(file, lib);
}

// Builds the id without any check; getPath and getLibraryPath test the library name before they
// call it. The name appears twice: "images/a.png" in "shared" gives
// "shared:assets/shared/images/a.png".
std::string Paths::getLibraryPathForce(std::string_view file, std::string_view library) {
    std::string s(library);
    s += ":assets/";
    s += library;
    s += "/";
    s += file;
    return s;
}

std::string Paths::getPreloadPath(std::string_view file) { return cat("assets/", file); }

void Paths::setCurrentLevel(std::string_view name) {
    isSafeName(name);  // reported once here; lookups then skip the level
    // The name is stored even when refused, because each lookup tests it again through
    // safeLibrary. It is kept in lower case, so "Week2" searches "week2".
    currentLevel = StringTools::toLowerCase(name);
}

std::string Paths::file(std::string_view file, TypeArg type, const Dynamic& library) {
    return getPath(file, type, library);
}
std::string Paths::txt(std::string_view key, const Dynamic& library) {
    return getPath(cat("data/", key, ".txt"), AssetType::TEXT, library);
}
std::string Paths::xml(std::string_view key, const Dynamic& library) {
    return getPath(cat("data/", key, ".xml"), AssetType::TEXT, library);
}
std::string Paths::json(std::string_view key, const Dynamic& library) {
    return getPath(cat("data/", key, ".json"), AssetType::TEXT, library);
}
// Adds no folder, unlike txt, xml and json, which prefix "data/": the key has to carry its own.
std::string Paths::lua(std::string_view key, const Dynamic& library) {
    return getPath(cat(key, ".lua"), AssetType::TEXT, library);
}
std::string Paths::shaderFragment(std::string_view key, const Dynamic& library) {
    return getPath(cat("shaders/", key, ".frag"), AssetType::TEXT, library);
}
std::string Paths::shaderVertex(std::string_view key, const Dynamic& library) {
    return getPath(cat("shaders/", key, ".vert"), AssetType::TEXT, library);
}
std::string Paths::font(std::string_view key) {
    // modsFont returns a path even when no mod has the font, so onDisk decides whether to use it.
    // The base path that follows is not checked for existence. video works the same way.
    std::string mod = modsFont(key);
    if (onDisk(mod)) return mod;
    if (!isSafeKey(key)) return "";
    return cat("assets/fonts/", key);
}
std::string Paths::video(std::string_view key) {
    std::string mod = modsVideo(key);
    if (onDisk(mod)) return mod;
    if (!isSafeKey(key)) return "";
    return cat("assets/videos/", key, "." + VIDEO_EXT);
}
std::string Paths::mods(std::string_view key) { return cat("mods/", key); }
std::string Paths::modsFont(std::string_view key) { return modFolders(cat("fonts/", key)); }
std::string Paths::modsJson(std::string_view key) { return modFolders(cat("data/", key, ".json")); }
std::string Paths::modsVideo(std::string_view key) { return modFolders(cat("videos/", key, "." + VIDEO_EXT)); }
std::string Paths::modsSounds(std::string_view folder, std::string_view key) {
    return modFolders(cat(folder, "/", cat(key, ".", SOUND_EXT)));
}
std::string Paths::modsImages(std::string_view key) { return modFolders(cat("images/", key, ".png")); }
// Looks beside the picture in images/, since this file describes an atlas; xml() looks in data/
// instead.
std::string Paths::modsXml(std::string_view key) { return modFolders(cat("images/", key, ".xml")); }
std::string Paths::modsTxt(std::string_view key) { return modFolders(cat("images/", key, ".txt")); }

// Searches the current mod, then the global mods, then mods/ itself. The last candidate is
// returned without a test, so callers check the result with onDisk or isContentFile.
std::string Paths::modFolders(std::string_view key) {
    // A refused key gives a path that never exists.
    if (!isSafeKey(key)) return "";
    // An unusable directory name is skipped without a message, as this runs on every mod lookup.
    if (!currentModDirectory.empty() && isSafeName(currentModDirectory, false)) {
        std::string candidate = cat("mods/", currentModDirectory, cat("/", key));
        if (onDisk(candidate)) return candidate;
    }
    // List order is priority: the first global mod that holds the file wins. pushGlobalMods
    // checked these names before adding them.
    for (const auto& mod : globalMods->items) {
        std::string candidate = cat("mods/", mod, cat("/", key));
        if (onDisk(candidate)) return candidate;
    }
    return cat("mods/", key);
}

bool Paths::fileExists(std::string_view key, TypeArg type, bool, const Dynamic&) {
    if (!isSafeKey(key)) return false;
    // With no current mod the path becomes "mods//key", the same file as "mods/key". The empty
    // name needs its own test because isSafeName refuses it.
    if ((currentModDirectory.empty() || isSafeName(currentModDirectory, false)) &&
        onDisk(cat("mods/", currentModDirectory, cat("/", key))))
        return true;
    if (onDisk(cat("mods/", key))) return true;
    // The type only steers the search in getPath; the final test accepts an asset of any type.
    return assetExists(getPath(key, type), std::nullopt);
}

Dynamic Paths::getTextFromFile(std::string_view key, bool ignoreMods) {
    if (!isSafeKey(key)) return Dynamic();
    // The first place that holds a usable file gives the text.
    auto read = [](const std::string& path) -> std::optional<Dynamic> {
        if (!isContentFile(path)) return std::nullopt;
        auto text = File::tryGetContent(path);
        return text ? Dynamic(std::move(*text)) : Dynamic();
    };
    if (!ignoreMods)
        if (auto text = read(modFolders(key))) return *text;
    // The base folder is read before the level's folder and "shared", the reverse of the order in
    // getPath.
    if (auto text = read(getPreloadPath(key))) return *text;
    if (currentLevel.isString()) {
        const std::string& level = currentLevel.str();
        if (level != "shared" && safeLibrary(level))
            if (auto text = read(cat("assets/", level, cat("/", key)))) return *text;
        if (auto text = read(cat("assets/shared/", key))) return *text;
    }
    // The asset library is asked last, after all the direct disk reads; the result is null if it
    // has no such text either.
    return assetText(getPath(key, AssetType::TEXT));
}

// Makes the folder name of a song: separators become "-", punctuation is dropped, and A to Z turn
// to lower case while other bytes pass unchanged. Runs are not merged, so "Don't Stop: Remix?"
// becomes "dont-stop--remix", with one dash for the colon and one for the space.
std::string Paths::formatToSongPath(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (char ch : name) {
        switch (ch) {
        case ' ':
        case '~':
        case '&':
        case '\\':
        case ';':
        case ':':
        case '<':
        case '>':
        case '#': out += '-'; break;
        case '.':
        case ',':
        case '\'':
        case '"':
        case '%':
        case '?':
        case '!': break;
        default: out += (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
        }
    }
    return out;
}

Array<std::string> Paths::getModDirectories() {
    auto list = newArray<std::string>();
    if (!FileSystem::exists("mods/")) return list;
    for (auto entries = FileSystem::readDirectory("mods/"); const auto& name : entries->items) {
        std::string folder = cat("mods/", name);
        // onDisk resolves the folder, so one that is a link leading outside the content roots is
        // not listed.
        if (FileSystem::isDirectory(folder) && onDisk(folder) && !ignoreModFolders->contains(name) &&
            !list->contains(name))
            list->push(name);
    }
    return list;
}

Array<std::string> Paths::pushGlobalMods() {
    // A new array replaces the old one, so whoever still holds the earlier list does not see it
    // change. The array returned is the live list, not a copy.
    globalMods = newArray<std::string>();
    if (!FileSystem::exists("modsList.txt")) return globalMods;
    for (auto entries = CoolUtil::coolTextFile("modsList.txt"); const auto& line : entries->items) {
        auto parts = StringTools::split(line, "|");
        // A line has the form "folder|1". "folder|0" and a line without a bar are both skipped.
        if (parts->length() < 2 || parts->at(1) != "1") continue;
        const std::string& folder = parts->items[0];
        std::string pack = cat("mods/", folder, "/pack.json");
        if (!isSafeName(folder) || !onDisk(pack)) continue;
        // The try lies inside the loop, so a broken pack.json is traced and costs only its own
        // mod; the remaining lines are still read.
        try {
            auto read = readContent(pack);
            if (!read) throw RuntimeError("Could not read file " + pack);
            const std::string& text = *read;
            if (text.empty()) continue;
            Dynamic json = Json::parse(text, pack);
            // Only a real boolean counts: "runsGlobally" given as the string "true" or the number
            // 1 leaves the mod out.
            if (json.get("runsGlobally").isBool() && json.get("runsGlobally").asBool()) globalMods->push(folder);
        } catch (const std::exception& e) {
            TRACE(e.what());
        }
    }
    return globalMods;
}

Array<std::string> Paths::getGlobalMods() { return globalMods; }

namespace {
// The innermost living recorder, or null. Only this one receives notes; those around it get
// nothing until it ends.
Paths::ImageRecorder* imageRecorder = nullptr;

// Keeps the first entry for a key and ignores repeats, so a picture used many times is listed
// once.
void note(std::vector<Paths::ImageFile>& list, const std::string& key, const std::string& file) {
    if (std::none_of(list.begin(), list.end(), [&key](const Paths::ImageFile& i) { return i.key == key; }))
        list.push_back({key, file});
}
void noteImage(const std::string& key, const std::string& file) {
    if (imageRecorder) note(imageRecorder->images, key, file);
}
void noteSound(const std::string& key, const std::string& file) {
    if (imageRecorder) note(imageRecorder->sounds, key, file);
}
}  // namespace

Paths::ImageRecorder::ImageRecorder() : outer_(imageRecorder) { imageRecorder = this; }
// One that ends while an inner one lives (a song's preload ends in the middle
// of a screen's build) leaves the chain without breaking it.
Paths::ImageRecorder::~ImageRecorder() {
    if (imageRecorder == this) {
        imageRecorder = outer_;
        return;
    }
    // Finds the recorder whose outer is this one and links it past this one, so the inner recorder
    // will not restore a pointer to a destroyed object when it ends.
    for (ImageRecorder* r = imageRecorder; r; r = r->outer_)
        if (r->outer_ == this) {
            r->outer_ = outer_;
            return;
        }
}

void Paths::decodeAhead(const std::vector<ImageFile>& images) {
    std::vector<std::string> files;
    // Graphics already tracked are left out, because returnGraphic would answer from the map and
    // never take the decoded copy.
    for (const ImageFile& i : images)
        if (!currentTrackedAssets->exists(i.key)) files.push_back(i.file);
    openfl::BitmapData::decodeAhead(files);
}

const SharedString& Paths::trackedText(const std::string& path) {
    // Never cleared, so a text handed out stays the one for its path.
    static auto* shared = new std::unordered_map<std::string, SharedString>();
    // The returned reference stays valid as the map grows, since unordered_map does not move its
    // elements. Having one text per path is also what lets clearUnusedMemory recognise repeats by
    // pointer.
    auto it = shared->find(path);
    if (it == shared->end()) it = shared->emplace(path, SharedString(path)).first;
    return it->second;
}

void Paths::trackAsset(const std::string& path) { localTrackedAssets->push(trackedText(path)); }

// Finds a picture without loading it. For a mod file the key and the file are the same path; for a
// base asset the key is the library id and the file is where the library keeps it. Unlike getPath,
// it gives a result only if the picture exists.
std::optional<Paths::ImageFile> Paths::imageFile(std::string_view key, const Dynamic& library) {
    std::string modKey = modsImages(key);
    if (isContentFile(modKey)) return ImageFile{modKey, modKey};
    std::string path = getPath(cat("images/", key, ".png"), AssetType::IMAGE, library);
    if (!path.empty() && assetExists(path, AssetType::IMAGE)) {
        // Asked for before the next line, which moves `path` away.
        std::string file = openfl::Assets::getPath(path);
        return ImageFile{std::move(path), std::move(file)};
    }
    return std::nullopt;
}

Ref<FlxGraphic> Paths::returnGraphic(std::string_view key, const Dynamic& library) {
    std::optional<ImageFile> found = imageFile(key, library);
    if (!found) {
        TRACE("oh no its returning null NOOOO");
        return nullptr;
    }
    const std::string& path = found->key;
    // The key's prefix chooses the loader: mod files are read directly from disk, base ones go
    // through the asset library.
    bool mod = path.starts_with("mods/");  // base keys name their library or "assets/"
    noteImage(path, found->file);
    if (!currentTrackedAssets->exists(path)) {
        auto bitmap = mod ? openfl::BitmapData::fromFile(path) : openfl::Assets::getBitmapData(path);
        auto graphic = FlxG::bitmap->fromBitmapData(bitmap, false, path);
        if (!graphic) {
            TRACE("oh no its returning null NOOOO");
            return nullptr;
        }
        // Keeps flixel's own cache clearing from destroying a graphic that the map still holds.
        graphic->persist = true;
        currentTrackedAssets->set(path, graphic);
    }
    // Needed on a cache hit too. clearStoredMemory empties the record, so a graphic that the next
    // screen reuses must be recorded again, or clearUnusedMemory would destroy it while in use.
    trackAsset(path);
    return currentTrackedAssets->get(path);
}

Ref<FlxGraphic> Paths::image(std::string_view key, const Dynamic& library) { return returnGraphic(key, library); }

namespace {
// Bumped whenever the caches drop graphics or forget what was used.
unsigned imageGeneration = 1;

// Lookups treat a level that is not a string as no level, so text is compared only between two
// strings.
bool sameLevel(const Dynamic& a, const Dynamic& b) {
    if (a.isString() || b.isString()) return a.isString() && b.isString() && a.str() == b.str();
    return a.isNull() == b.isNull();
}
}  // namespace

Ref<FlxGraphic> Paths::image(std::string_view key, ImageMemo& memo) {
    // The memo holds only while everything that steers the lookup is unchanged: key, current mod,
    // global mods, level and cache generation. A file added to a mod folder in the meantime is not
    // noticed until one of these changes.
    if (memo.graphic && memo.generation == imageGeneration && memo.key == key &&
        memo.modDirectory == currentModDirectory && globalMods &&
        std::ranges::equal(memo.globalMods, globalMods->items) && sameLevel(memo.level, currentLevel) &&
        !memo.graphic->destroyed) {
        const Ref<FlxGraphic>* tracked = currentTrackedAssets->find(memo.tracked);
        if (tracked && *tracked == memo.graphic) {
            // Repeats what returnGraphic does besides loading. Without these two calls a recorder
            // would miss the picture and clearUnusedMemory would take it for unused.
            noteImage(memo.tracked, memo.file);
            localTrackedAssets->push(memo.trackedText);
            return memo.graphic;
        }
    }
    // Cleared before the slow path, so a failed load cannot leave an old graphic that looks valid.
    memo.graphic = nullptr;
    std::optional<ImageFile> found = imageFile(key);
    Ref<FlxGraphic> graphic = returnGraphic(key);
    if (!found || !graphic || currentTrackedAssets->get(found->key) != graphic) return graphic;
    memo.key = std::string(key);
    memo.modDirectory = currentModDirectory;
    memo.globalMods.clear();
    if (globalMods) memo.globalMods.assign(globalMods->items.begin(), globalMods->items.end());
    memo.level = currentLevel;
    memo.generation = imageGeneration;
    memo.tracked = found->key;
    memo.file = found->file;
    memo.trackedText = trackedText(memo.tracked);
    memo.graphic = graphic;
    return graphic;
}

// Only the mod file is tested for existence; a base sound is returned untested, and a missing one
// shows when returnSound loads it. nullopt therefore means that the key or library was refused.
std::optional<Paths::ImageFile> Paths::soundFile(std::string_view folder, std::string_view key,
                                                 const Dynamic& library) {
    std::string modPath = modsSounds(folder, key);
    if (isContentFile(modPath)) return ImageFile{modPath, modPath};
    std::string path = getPath(cat(folder, "/", cat(key, ".", SOUND_EXT)), AssetType::SOUND, library);
    if (path.empty()) return std::nullopt;
    // The sound is read from disk, where a library prefix means nothing. The key without it also
    // has the form used in dumpExclusions, such as "assets/shared/music/breakfast.ogg".
    path = std::string(FileSystem::withoutLibrary(path));
    return ImageFile{path, "./" + path};
}

Ref<Sound> Paths::returnSound(std::string_view folder, std::string_view key, const Dynamic& library) {
    std::optional<ImageFile> found = soundFile(folder, key, library);
    if (!found) return nullptr;
    const std::string& path = found->key;
    if (!currentTrackedSounds->exists(path)) {
        Ref<Sound> sound = Sound::fromFile(found->file);
        // A failed load is not stored, so the next request tries the file again.
        if (!sound || !sound->buffer) return nullptr;  // the loader traced it
        currentTrackedSounds->set(path, sound);
    }
    noteSound(path, found->file);
    trackAsset(path);
    return currentTrackedSounds->get(path);
}

Ref<Sound> Paths::sound(std::string_view key, const Dynamic& library) { return returnSound("sounds", key, library); }
Ref<Sound> Paths::music(std::string_view key, const Dynamic& library) { return returnSound("music", key, library); }
// The song's name is turned into its folder name first: "My Song" is sought as
// "songs/my-song/Inst.ogg", in the mods and then in the base assets.
Ref<Sound> Paths::inst(std::string_view song) { return returnSound("songs", formatToSongPath(song) + "/Inst"); }
Ref<Sound> Paths::voices(std::string_view song) { return returnSound("songs", formatToSongPath(song) + "/Voices"); }
Ref<Sound> Paths::soundRandom(std::string_view key, int min, int max, const Dynamic& library) {
    // Both bounds can be drawn: "hit" with 1 and 3 plays hit1, hit2 or hit3, so each of these
    // files has to exist.
    return sound(std::string(key) + std::to_string(FlxG::random->int_(min, max)), library);
}

namespace {
// Shared by both atlas formats, which differ only in extension and reader. The picture and its
// description are looked up separately, so a mod may replace one and keep the base version of the
// other. A mod description that cannot be read is passed on as empty text.
template <class Reader>
Ref<FlxAtlasFrames> atlas(std::string_view key, const Dynamic& library, const std::string& modDescription,
                          const char* ext, Reader reader) {
    // The search without a library covers the mods, the current level and the base folder; the
    // named library is asked only when that finds nothing.
    Ref<FlxGraphic> graphic = Paths::returnGraphic(key, nullptr);
    if (!graphic) graphic = Paths::returnGraphic(key, library);
    // A mod's description is its text (whatever it holds); a base one is a
    // packed asset named by its path.
    if (Paths::isContentFile(modDescription))
        return reader(Dynamic(graphic), Paths::readContent(modDescription).value_or(""),
                      FlxAtlasFrames::Description::Text);
    std::string path = Paths::getPath(cat("images/", key, ext), Paths::AssetType::TEXT, library);
    return reader(Dynamic(graphic), path, FlxAtlasFrames::Description::Path);
}
}  // namespace

Ref<FlxAtlasFrames> Paths::getSparrowAtlas(std::string_view key, const Dynamic& library) {
    return atlas(key, library, modsXml(key), ".xml", &FlxAtlasFrames::fromSparrow);
}

Ref<FlxAtlasFrames> Paths::getPackerAtlas(std::string_view key, const Dynamic& library) {
    return atlas(key, library, modsTxt(key), ".txt", &FlxAtlasFrames::fromSpriteSheetPacker);
}

// The key must match the one in the tracked map exactly, library prefix included for a picture
// from a library.
void Paths::excludeAsset(const std::string& key) {
    if (!dumpExclusions->contains(key)) dumpExclusions->push(key);
}

void Paths::clearUnusedMemory() {
    ++imageGeneration;
    // The end of a screen's build: a song's preload is over.
    SongPreload::finish();
    // The keys the screen used, once each: the list has an entry per use, and
    // a chart's notes add thousands of entries of one key in a row.
    std::unordered_set<std::string_view> used;
    // Comparing text pointers skips a run of one key without hashing it again. The set holds views
    // into the record's strings, so the record must not change while the set is in use.
    const char* last = nullptr;
    for (const SharedString& k : localTrackedAssets->items) {
        if (k.c_str() == last) continue;
        last = k.c_str();
        used.insert(std::string_view(k));
    }
    for (const auto& key : currentTrackedAssets->keys()) {
        // Right after clearStoredMemory, as in OpenState::create, the record is empty, so every
        // tracked graphic that is not excluded goes.
        if (used.count(key) || dumpExclusions->contains(key)) continue;
        if (Ref<FlxGraphic> graphic = currentTrackedAssets->get(key)) {
            // The graphic leaves both library caches and the map along with its destruction; an
            // entry left behind would hand out a destroyed graphic.
            openfl::Assets::cache->removeBitmapData(key);
            FlxG::bitmap->_cache->remove(key);
            graphic->destroy();
            currentTrackedAssets->remove(key);
        }
    }
    heap::releaseFree();
}

void Paths::clearStoredMemory(bool) {
    ++imageGeneration;
    for (const auto& key : FlxG::bitmap->_cache->keys()) {
        Ref<FlxGraphic> graphic = FlxG::bitmap->get(key);
        // Drops only graphics that were not loaded through returnGraphic. Those in the map wait
        // for clearUnusedMemory, once the next screen has shown which of them it uses.
        if (graphic && !currentTrackedAssets->exists(key)) {
            openfl::Assets::cache->removeBitmapData(key);
            FlxG::bitmap->removeByKey(key);
        }
    }
    for (const auto& key : currentTrackedSounds->keys()) {
        // Judged by the outgoing screen's record, so this loop has to run before the record is
        // replaced below.
        if (key.empty() || localTrackedAssets->contains(key) || dumpExclusions->contains(key)) continue;
        openfl::Assets::cache->clear(key);
        currentTrackedSounds->remove(key);
    }
    localTrackedAssets = newArray<SharedString>();
    openfl::Assets::cache->clear("songs");
    openfl::BitmapData::dropDecodedAhead();
}

namespace {
Paths::TypeArg typeArg(const Dynamic& d) { return openfl::assetTypeArg(d); }
}  // namespace

// Makes the static members reachable by name. A trailing list in braces holds the values for
// omitted last arguments, so getTextFromFile with only a key runs with ignoreMods false.
REFLECT_CLASS(Paths, Object, "Paths") {
    using S = const std::string&;
    using D = const Dynamic&;
    c.staticField("ignoreModFolders", &Paths::ignoreModFolders);
    c.staticField("dumpExclusions", &Paths::dumpExclusions);
    c.staticField("localTrackedAssets", &Paths::localTrackedAssets);
    c.staticField("currentModDirectory", &Paths::currentModDirectory);
    c.staticField("currentLevel", &Paths::currentLevel);
    c.staticField("globalMods", &Paths::globalMods);
    c.staticField("currentTrackedAssets", &Paths::currentTrackedAssets);
    c.staticField("currentTrackedSounds", &Paths::currentTrackedSounds);
    c.staticMethod("getPath", [](S f, D t, D l) { return Paths::getPath(f, typeArg(t), l); });
    c.staticMethod("getLibraryPath", [](S f, D l) { return Paths::getLibraryPath(f, l); }, {"preload"});
    c.staticMethod("getLibraryPathForce", [](S f, S l) { return Paths::getLibraryPathForce(f, l); });
    c.staticMethod("getPreloadPath", [](S f) { return Paths::getPreloadPath(f); }, {""});
    c.staticMethod("setCurrentLevel", [](S n) { Paths::setCurrentLevel(n); });
    c.staticMethod("file", [](S f, D t, D l) {
        // A missing type means TEXT here, while getPath above hands a null type on to typeArg.
        return Paths::file(f, t.isNull() ? Paths::TypeArg(Paths::AssetType::TEXT) : typeArg(t), l);
    });
    c.staticMethod("txt", [](S k, D l) { return Paths::txt(k, l); });
    c.staticMethod("xml", [](S k, D l) { return Paths::xml(k, l); });
    c.staticMethod("json", [](S k, D l) { return Paths::json(k, l); });
    c.staticMethod("lua", [](S k, D l) { return Paths::lua(k, l); });
    c.staticMethod("shaderFragment", [](S k, D l) { return Paths::shaderFragment(k, l); });
    c.staticMethod("shaderVertex", [](S k, D l) { return Paths::shaderVertex(k, l); });
    c.staticMethod("font", [](S k) { return Paths::font(k); });
    c.staticMethod("video", [](S k) { return Paths::video(k); });
    c.staticMethod("mods", [](S k) { return Paths::mods(k); }, {""});
    c.staticMethod("modsFont", [](S k) { return Paths::modsFont(k); });
    c.staticMethod("modsJson", [](S k) { return Paths::modsJson(k); });
    c.staticMethod("modsVideo", [](S k) { return Paths::modsVideo(k); });
    c.staticMethod("modsSounds", [](S f, S k) { return Paths::modsSounds(f, k); });
    c.staticMethod("modsImages", [](S k) { return Paths::modsImages(k); });
    c.staticMethod("modsXml", [](S k) { return Paths::modsXml(k); });
    c.staticMethod("modsTxt", [](S k) { return Paths::modsTxt(k); });
    c.staticMethod("modFolders", [](S k) { return Paths::modFolders(k); });
    c.staticMethod("fileExists", [](S k, D t, bool i, D l) { return Paths::fileExists(k, typeArg(t), i, l); },
                   {false, nullptr});
    c.staticMethod("getTextFromFile", [](S k, bool i) { return Paths::getTextFromFile(k, i); }, {false});
    c.staticMethod("formatToSongPath", [](S n) { return Paths::formatToSongPath(n); });
    c.staticMethod("getModDirectories", &Paths::getModDirectories);
    c.staticMethod("pushGlobalMods", &Paths::pushGlobalMods);
    c.staticMethod("getGlobalMods", &Paths::getGlobalMods);
    c.staticMethod("returnGraphic", [](S k, D l) { return Paths::returnGraphic(k, l); });
    // Binds the overload that takes a library; the one with a memo is for C++ callers, who keep
    // the memo themselves.
    c.staticMethod("image", [](S k, D l) { return Paths::image(k, l); });
    c.staticMethod("returnSound", [](S f, S k, D l) { return Paths::returnSound(f, k, l); });
    c.staticMethod("sound", [](S k, D l) { return Paths::sound(k, l); });
    c.staticMethod("music", [](S k, D l) { return Paths::music(k, l); });
    c.staticMethod("inst", [](S s) { return Paths::inst(s); });
    c.staticMethod("voices", [](S s) { return Paths::voices(s); });
    c.staticMethod("soundRandom", [](S k, int a, int b, D l) { return Paths::soundRandom(k, a, b, l); });
    c.staticMethod("getSparrowAtlas", [](S k, D l) { return Paths::getSparrowAtlas(k, l); });
    c.staticMethod("getPackerAtlas", [](S k, D l) { return Paths::getPackerAtlas(k, l); });
    c.staticMethod("excludeAsset", &Paths::excludeAsset);
    c.staticMethod("clearUnusedMemory", &Paths::clearUnusedMemory);
    c.staticMethod("clearStoredMemory", &Paths::clearStoredMemory, {false});
}
