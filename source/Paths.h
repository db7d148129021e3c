#pragma once
// Asset keys to paths, the mod lookup order, and the image and sound caches.
//
// Two lookup worlds: mod files are tested and read on disk under "mods/"
// (current mod folder, then the global mods in list order, then the mods
// root); base assets are packed-asset identifiers ("assets/<key>" or
// "<lib>:assets/<lib>/<key>") tested through the packed asset system.
//
// Keys built from content names (stage, skin, icon, character names taken
// from charts and data files) are checked: a key with a ".." or empty inner
// component, an absolute path, a drive name, a backslash or a control
// character is refused with a trace line and treated as a missing file, so
// every lookup stays under "mods/" and "assets/".
#include "core/Array.h"
#include "core/Map.h"
#include "core/Reflect.h"

#include <string>
#include <string_view>

class FlxGraphic;

// The packed asset system's type names for existence tests.
enum class PathsAssetType { ANY, TEXT, IMAGE, SOUND, MUSIC, BINARY, FONT };

class Paths : public Object {
    REFLECT_CLASS_DECL(Paths)
public:
    using AssetType = PathsAssetType;

    static const std::string SOUND_EXT;
    static const std::string VIDEO_EXT;
    static Array<std::string> ignoreModFolders;
    static Array<std::string> dumpExclusions;
    static Array<std::string> localTrackedAssets;
    static std::string currentModDirectory;
    static Dynamic currentLevel;  // null until the first setCurrentLevel
    static Array<std::string> globalMods;

    // True when the key may be looked up; otherwise traces and gives false.
    static bool isSafeKey(std::string_view key);

    static std::string getPath(std::string_view file, AssetType type = AssetType::ANY, const Dynamic& library = {});
    static std::string getLibraryPath(std::string_view file, const Dynamic& library = "preload");
    static std::string getLibraryPathForce(std::string_view file, std::string_view library);
    static std::string getPreloadPath(std::string_view file = "");
    static void setCurrentLevel(std::string_view name);

    static std::string file(std::string_view file, AssetType type = AssetType::TEXT, const Dynamic& library = {});
    static std::string txt(std::string_view key, const Dynamic& library = {});
    static std::string xml(std::string_view key, const Dynamic& library = {});
    static std::string json(std::string_view key, const Dynamic& library = {});
    static std::string lua(std::string_view key, const Dynamic& library = {});
    static std::string shaderFragment(std::string_view key, const Dynamic& library = {});
    static std::string shaderVertex(std::string_view key, const Dynamic& library = {});
    static std::string font(std::string_view key);
    static std::string video(std::string_view key);
    static std::string mods(std::string_view key = "");
    static std::string modsFont(std::string_view key);
    static std::string modsJson(std::string_view key);
    static std::string modsVideo(std::string_view key);
    static std::string modsSounds(std::string_view folder, std::string_view key);
    static std::string modsImages(std::string_view key);
    static std::string modsXml(std::string_view key);
    static std::string modsTxt(std::string_view key);

    static std::string modFolders(std::string_view key);
    static bool fileExists(std::string_view key, AssetType type, bool ignoreMods = false, const Dynamic& library = {});
    // The file's text; null when it is found nowhere.
    static Dynamic getTextFromFile(std::string_view key, bool ignoreMods = false);
    static std::string formatToSongPath(std::string_view name);
    static Array<std::string> getModDirectories();
    static Array<std::string> pushGlobalMods();
    static Array<std::string> getGlobalMods();
};
