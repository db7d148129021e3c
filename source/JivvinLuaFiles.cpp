// Save slots, files and the small utilities (random numbers, strings, the
// always-shown debug print, rich presence).
//
// Files: mods come from downloads, so scripts reach files only through
// relative paths without ".." that resolve (symbolic links followed, through
// Paths' content checks) under the game's "mods/" folder; reads and listings
// also under "assets/". The
// `absolute` flag is refused. Nothing under "assets/" is ever deleted. A
// refused path gives a red debug line and the failure result.
//
// Save slots: name and folder are cut down to one plain path part (no
// separators, "..", or ~ % & \ ; : " ' , < > ? #), and the game's own save
// folder cannot be bound; such a slot reads every field as nil and never
// writes.
#include "JivvinLuaCommon.h"

#include "Discord.h"
#include "Paths.h"

#include "StringTools.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/util/FlxSave.h"
#include "openfl/utils/AssetType.h"
#include "sys/FileSystem.h"
#include "sys/io/File.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>

using namespace luacb;

namespace {

namespace fs = std::filesystem;

// Where the game keeps its own saves (settings, scores, key bindings).
constexpr const char* kGameSaveFolder = "marblefox77";

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// A path that exists must resolve (links followed) under "mods/" or
// "assets/" (Paths::onDisk); one that does not exist yet is fine.
bool stays(const std::string& path) { return !FileSystem::exists(path) || Paths::onDisk(path); }

void refuse(JivvinLua& lua, const std::string& path, bool reading) {
    lua.luaTrace("File path \"" + path + "\" refused: scripts " +
                     (reading ? "read files only under mods/ and assets/" : "write files only under mods/"),
                 false, false, FlxColor(kRed));
}

// A relative path without "..", empty parts, drive names or backslashes.
bool plainRelative(const std::string& path) { return !path.empty() && Paths::isSafeKey(path, false); }

// ---- save slots

// One plain path part: separators and the characters shells and file systems
// treat specially go, and so does every "..".
std::string savePart(const std::string& text) {
    static const std::string kDropped = "/\\~%&;:\"',<>?#";
    std::string out;
    for (char ch : text)
        if (kDropped.find(ch) == std::string::npos && static_cast<unsigned char>(ch) >= 0x20) out += ch;
    for (size_t at; (at = out.find("..")) != std::string::npos;) out.erase(at, 2);
    return out;
}

bool isGameSaveFolder(const std::string& folder) {
    return StringTools::toLowerCase(StringTools::trim(folder)) == kGameSaveFolder;
}

Ref<FlxSave> slot(const std::string& name) {
    ScriptHub* h = hub();
    if (!h || !h->modchartSaves) return nullptr;
    const Ref<FlxSave>* s = h->modchartSaves->find(name);
    return s ? *s : nullptr;
}

// ---- random numbers

// A piece of an exclusion list as an integer: leading blanks, a sign and
// digits (or "0x" and hex digits); nothing when it has no digits.
std::optional<int> intPiece(const std::string& piece) {
    std::string t = StringTools::trim(piece);
    const char* s = t.c_str();
    char* end = nullptr;
    int base = t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X') ? 16 : 10;
    long v = std::strtol(s, &end, base);
    if (end == s) return std::nullopt;
    if (v > INT_MAX || v < INT_MIN) return std::nullopt;
    return static_cast<int>(v);
}

std::optional<double> floatPiece(const std::string& piece) {
    std::string t = StringTools::trim(piece);
    const char* s = t.c_str();
    char* end = nullptr;
    double v = std::strtod(s, &end);
    if (end == s || !std::isfinite(v)) return std::nullopt;
    return v;
}

template <class T, class Parse>
Array<T> exclusions(const std::string& list, Parse parse) {
    auto out = newArray<T>();
    Array<std::string> pieces = StringTools::split(list, ",");
    for (const std::string& piece : pieces->items)
        if (auto v = parse(piece)) out->push(*v);
    return out;
}

// Whether the exclusions leave no whole number of [lo, hi] to draw.
bool coversRange(const Array<int>& excluded, int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    std::set<int> inside;
    for (int v : excluded->items)
        if (v >= lo && v <= hi) inside.insert(v);
    return static_cast<long long>(inside.size()) >= static_cast<long long>(hi) - lo + 1;
}

std::optional<std::string> optText(const LuaArgs& a, size_t i) {
    if (!a.has(i)) return std::nullopt;
    return a.str(i);
}

const LuaCallbackTable fileCallbacks(
    112,
    {
        {"initSaveData",
         [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
             ScriptHub* h = hub();
             if (!h) return Dynamic();
             std::string name = a.str(0);
             if (h->modchartSaves->exists(name)) {
                 lua.luaTrace("Save file already initialized: " + name);
                 return Dynamic();
             }
             std::string folder = savePart(a.str(1, "kinetenginemods"));
             auto save = make<FlxSave>();
             if (isGameSaveFolder(folder)) {
                 lua.luaTrace("Save file " + name + " refused: scripts cannot open the game's own saves", false, false,
                              FlxColor(kRed));
                 save->bind("");
             } else {
                 save->bind(savePart(name), folder);
             }
             h->modchartSaves->set(name, save);
             return Dynamic();
         }},
        {"flushSaveData",
         [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
             std::string name = a.str(0);
             if (Ref<FlxSave> s = slot(name)) {
                 if (s->isBound()) s->flush();
             } else {
                 lua.luaTrace("Save file not initialized: " + name, false, false, FlxColor(kRed));
             }
             return Dynamic();
         }},
        {"getDataFromSave",
         [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
             std::string name = a.str(0);
             if (Ref<FlxSave> s = slot(name)) return s->data.get(a.str(1));
             lua.luaTrace("Save file not initialized: " + name, false, false, FlxColor(kRed));
             return a[2];
         }},
        {"setDataFromSave",
         [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
             std::string name = a.str(0);
             if (Ref<FlxSave> s = slot(name)) s->data.set(a.str(1), a[2], Access::Field);
             else lua.luaTrace("Save file not initialized: " + name, false, false, FlxColor(kRed));
             return Dynamic();
         }},
        {"checkFileExists",
         [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
             std::string filename = a.str(0);
             if (a.boolean(1) || !plainRelative(filename)) {
                 refuse(lua, filename, true);
                 return false;
             }
             // A link that leads out of the content folders answers false, whether or not its target exists.
             if (Paths::onDisk(Paths::modFolders(filename))) return true;
             return Paths::onDisk(Paths::getPath(filename, Paths::AssetType::TEXT));
         }},
        {"saveFile",
         [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
             std::string path = a.str(0);
             std::string target = "mods/" + path;
             std::string folder = fs::path(target).parent_path().string();
             if (a.boolean(2) || !plainRelative(path) || !stays(folder) || !stays(target)) {
                 refuse(lua, path, false);
                 return false;
             }
             try {
                 File::saveContent(target, a.str(1));
                 return true;
             } catch (const std::exception& e) {
                 lua.luaTrace("Error trying to save " + path + ": " + e.what(), false, false, FlxColor(kRed));
                 return false;
             }
         }},
        {"deleteFile",
         [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
             std::string path = a.str(0);
             if (!plainRelative(path)) {
                 refuse(lua, path, false);
                 return false;
             }
             if (a.boolean(1)) return false;  // only mod files may go, and this asks for the base one
             std::string mod = Paths::modFolders(path);
             if (mod.empty() || !FileSystem::exists(mod) || FileSystem::isDirectory(mod)) return false;
             if (!Paths::isContentFile(mod)) {
                 refuse(lua, path, false);
                 return false;
             }
             std::error_code ec;
             if (fs::remove(mod, ec) && !ec) return true;
             lua.luaTrace("Error trying to delete " + path + ": " + (ec ? ec.message() : std::string("not deleted")),
                          false, false, FlxColor(kRed));
             return false;
         }},
        {"getTextFromFile",
         [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
             std::string path = a.str(0);
             bool ignoreMods = a.boolean(1);
             std::string mod = ignoreMods ? std::string() : Paths::modFolders(path);
             if (!plainRelative(path) || (!mod.empty() && !stays(mod))) {
                 refuse(lua, path, true);
                 return Dynamic();
             }
             return Paths::getTextFromFile(path, ignoreMods);
         }},
        {"directoryFileList",
         [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
             std::string folder = a.str(0);
             auto list = newArray<std::string>();
             bool content = folder == "mods" || folder == "assets" || startsWith(folder, "mods/") ||
                            startsWith(folder, "assets/");
             if (!content || !Paths::isSafeKey(folder, false) || !stays(folder)) {
                 refuse(lua, folder, true);
                 return list;
             }
             if (!FileSystem::isDirectory(folder)) return list;
             Array<std::string> names = FileSystem::readDirectory(folder);
             for (const std::string& name : names->items)
                 if (!list->contains(name)) list->push(name);
             return list;
         }},
        {"getRandomInt",
         [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
             int lo = a.integer(0, 0), hi = a.integer(1, INT_MAX);
             Array<int> excluded = exclusions<int>(a.str(2), intPiece);
             if (coversRange(excluded, lo, hi)) {
                 lua.luaTrace("getRandomInt: every number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                                  " is excluded",
                              false, false, FlxColor(kRed));
                 return lo;
             }
             return FlxG::random ? FlxG::random->int_(lo, hi, excluded) : lo;
         }},
        {"getRandomFloat",
         [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
             double lo = a.num(0, 0), hi = a.num(1, 1);
             Array<double> excluded = exclusions<double>(a.str(2), floatPiece);
             if (lo == hi && excluded->contains(lo)) {
                 lua.luaTrace("getRandomFloat: every number from " + Dynamic(lo).toString() + " to " +
                                  Dynamic(hi).toString() + " is excluded",
                              false, false, FlxColor(kRed));
                 return lo;
             }
             return FlxG::random ? FlxG::random->float_(lo, hi, excluded) : lo;
         }},
        {"getRandomBool",
         [](JivvinLua&, const LuaArgs& a) -> Dynamic {
             double chance = a.num(0, 50);
             return FlxG::random ? chance > FlxG::random->float_(0, 100) : chance >= 50;
         }},
        {"debugPrint",
         [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
             std::string text;
             for (size_t i = 0; i < LuaArgs::kMax; ++i)
                 if (a.has(i)) text += a[i].isString() ? a[i].str() : a[i].toString();
             lua.luaTrace(text, true, false);
             return Dynamic();
         }},
        {"changePresence",
         [](JivvinLua&, const LuaArgs& a) -> Dynamic {
             DiscordClient::changePresence(a.str(0), optText(a, 1), optText(a, 2), a.boolean(3), a.num(4));
             return Dynamic();
         }},
        {"stringStartsWith",
         [](JivvinLua&, const LuaArgs& a) -> Dynamic { return StringTools::startsWith(a.str(0), a.str(1)); }},
        {"stringEndsWith",
         [](JivvinLua&, const LuaArgs& a) -> Dynamic { return StringTools::endsWith(a.str(0), a.str(1)); }},
        {"stringSplit", [](JivvinLua&, const LuaArgs& a) -> Dynamic { return StringTools::split(a.str(0), a.str(1)); }},
        {"stringTrim", [](JivvinLua&, const LuaArgs& a) -> Dynamic { return StringTools::trim(a.str(0)); }},
    });

}  // namespace
