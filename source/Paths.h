#pragma once
// Asset keys to paths, the mod lookup order, and the image and sound caches.
//
// Two lookup worlds: mod files are tested and read on disk under "mods/"
// (current mod folder, then the global mods in list order, then the mods
// root); base assets are packed-asset identifiers ("assets/<key>" or
// "<lib>:assets/<lib>/<key>") tested through the packed asset system.
//
// Path safety, in one place (every screen, editor and script callback that
// builds a path from content uses these):
//  - isSafeKey(key): the key check. A key with a ".." or empty inner
//    component, an absolute path, a drive name, a backslash or a control
//    character, or such a part after a "library:" prefix, is refused with a
//    trace line and treated as a missing file. isSafeName(name): one plain
//    path part (a mod folder, library or note-type name): no "/", ":" or
//    "..", not empty.
//  - onDisk(path): the disk existence test for content: the path starts with
//    "mods/" or "assets/", exists, and its resolved location (every symbolic
//    link followed) lies under "mods/" or "assets/" of the working folder; a
//    path that leads outside is refused like a missing file (traced once per
//    path).
//  - isContentFile(path) / readContent(path): a regular file (no folder, FIFO
//    or device) that onDisk accepts, read whole up to File::MAX_READ_BYTES;
//    anything else that is there is traced, naming it, once per file.
//    Other relative files of the working folder ("modsList.txt") are read as
//    regular files with the same bound; anything the key check refuses is
//    never read.
// Description texts are texts: a mod atlas description is handed to the
// atlas reader as text, never as a path.
#include "core/Array.h"
#include "core/Map.h"
#include "core/SharedString.h"
#include "core/Reflect.h"
#include "openfl/utils/AssetType.h"

#include <optional>

#include <string>
#include <string_view>
#include <vector>

class FlxGraphic;
class FlxAtlasFrames;
class Sound;


class Paths : public Object {
    REFLECT_CLASS_DECL(Paths)
public:
    using AssetType = openfl::AssetType;
    // No type: any asset answers.
    using TypeArg = std::optional<AssetType>;

    static const std::string SOUND_EXT;
    static const std::string VIDEO_EXT;
    static Array<std::string> ignoreModFolders;
    static Array<std::string> dumpExclusions;
    static Array<SharedString> localTrackedAssets;
    static Map<std::string, Ref<FlxGraphic>> currentTrackedAssets;
    static Map<std::string, Ref<Sound>> currentTrackedSounds;
    static std::string currentModDirectory;
    static Dynamic currentLevel;  // null until the first setCurrentLevel
    static Array<std::string> globalMods;
    // Appends a path to localTrackedAssets; repeats of a path share one text.
    static void trackAsset(const std::string& path);
    // The one shared text trackAsset appends for a path.
    static const SharedString& trackedText(const std::string& path);

    // True when the key may be looked up; otherwise traces and gives false.
    static bool isSafeKey(std::string_view key, bool report = true);
    // True for one plain path part (a mod folder or library name).
    static bool isSafeName(std::string_view name, bool report = true);
    // Content on disk (see above).
    static bool onDisk(std::string_view path);
    static bool isContentFile(std::string_view path);
    static std::optional<std::string> readContent(std::string_view path);

    static std::string getPath(std::string_view file, TypeArg type = std::nullopt, const Dynamic& library = {});
    static std::string getLibraryPath(std::string_view file, const Dynamic& library = "preload");
    static std::string getLibraryPathForce(std::string_view file, std::string_view library);
    static std::string getPreloadPath(std::string_view file = "");
    static void setCurrentLevel(std::string_view name);

    static std::string file(std::string_view file, TypeArg type = AssetType::TEXT, const Dynamic& library = {});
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
    static bool fileExists(std::string_view key, TypeArg type, bool ignoreMods = false, const Dynamic& library = {});
    // The file's text; null when it is found nowhere.
    static Dynamic getTextFromFile(std::string_view key, bool ignoreMods = false);
    static std::string formatToSongPath(std::string_view name);
    static Array<std::string> getModDirectories();
    static Array<std::string> pushGlobalMods();
    static Array<std::string> getGlobalMods();

    // Loading. Every graphic and sound is decoded once per path and served
    // from the caches until a release operation drops it.
    static Ref<FlxGraphic> returnGraphic(std::string_view key, const Dynamic& library = {});
    static Ref<FlxGraphic> image(std::string_view key, const Dynamic& library = {});
    // What image(key) answered, to answer it again without the lookups while
    // nothing they read has changed (the mod folders, the level, the caches).
    struct ImageMemo {
        std::string key;
        std::string modDirectory;
        std::vector<std::string> globalMods;
        Dynamic level;
        unsigned generation = 0;
        std::string tracked;  // the path image(key) marked as used
        std::string file;
        Ref<FlxGraphic> graphic;
        SharedString trackedText;  // the text trackAsset(tracked) appends
    };
    // The same as image(key), served from `memo` when it still holds.
    static Ref<FlxGraphic> image(std::string_view key, ImageMemo& memo);
    // Null (never cached) for a sound that is missing or cannot be decoded.
    static Ref<Sound> returnSound(std::string_view folder, std::string_view key, const Dynamic& library = {});
    static Ref<Sound> sound(std::string_view key, const Dynamic& library = {});
    static Ref<Sound> music(std::string_view key, const Dynamic& library = {});
    static Ref<Sound> inst(std::string_view song);
    static Ref<Sound> voices(std::string_view song);
    static Ref<Sound> soundRandom(std::string_view key, int min, int max, const Dynamic& library = {});
    static Ref<FlxAtlasFrames> getSparrowAtlas(std::string_view key, const Dynamic& library = {});
    static Ref<FlxAtlasFrames> getPackerAtlas(std::string_view key, const Dynamic& library = {});
    static void excludeAsset(const std::string& key);
    // Destroys tracked graphics the current screen did not use.
    static void clearUnusedMemory();
    // Drops untracked graphics and unused sounds, and forgets which paths
    // were used.
    static void clearStoredMemory(bool cleanUnused = false);

    // An image or a sound as the caches know it and the file it is decoded from.
    struct ImageFile {
        std::string key;
        std::string file;
    };
    // The image and the sound a key loads (null when there is none), by the
    // lookups returnGraphic and returnSound use.
    static std::optional<ImageFile> imageFile(std::string_view key, const Dynamic& library = {});
    static std::optional<ImageFile> soundFile(std::string_view folder, std::string_view key,
                                              const Dynamic& library = {});
    // While one is alive, each image that returnGraphic hands out and each
    // sound that returnSound hands out is noted, once, in the order of the
    // first load.
    class ImageRecorder {
    public:
        ImageRecorder();
        ~ImageRecorder();
        ImageRecorder(const ImageRecorder&) = delete;
        ImageRecorder& operator=(const ImageRecorder&) = delete;
        std::vector<ImageFile> images;
        std::vector<ImageFile> sounds;

    private:
        ImageRecorder* outer_;
    };
    // While one is alive, lookups trace nothing and note nothing as reported
    // (for lookups made ahead of the loads: the loads report as ever).
    class QuietLookups {
    public:
        QuietLookups();
        ~QuietLookups();
        QuietLookups(const QuietLookups&) = delete;
        QuietLookups& operator=(const QuietLookups&) = delete;
    };
    // Images a screen will load soon: those not in the cache are decoded on a
    // background thread now, so that their loading only takes the pixels.
    // The next clearStoredMemory forgets what was not taken.
    static void decodeAhead(const std::vector<ImageFile>& images);
};
