#pragma once
// The packed asset system ("openfl.utils.Assets").
//
// Libraries come from the manifests "<root>/manifest/*.json" (see
// AssetManifest.h), read on first use; the root is "./" unless setRoot
// changes it. The project this program was built from is the exception: its
// manifests are build output, read from "<build>/manifest". Identifiers: "assets/<key>" (library "default", also
// reached as "preload:assets/<key>") and "<library>:assets/<library>/<key>". An identifier is not a file path: use
// getPath for the file.
//
//  exists(id, type)     the library lists id with a type answering `type`
//                       (see assetTypeMatches; no type: any asset).
//  getText / getBytes   the file's contents; no value for a missing id or an
//                       unreadable file (images and sounds give no text).
//  getBitmapData(id, useCache)  the decoded PNG (premultiplied), from and
//                       into `cache` when useCache and cache.enabled; null
//                       for a missing or undecodable image.
//  getSound / getMusic  a decoded Sound (Sound::fromFile: an empty sound
//                       with a trace line for a bad file), or what
//                       soundLoader gives when set; cached like bitmaps.
//  list(type)           identifiers of every library, library by library.
//  hasLibrary, getLibrary, loadLibrary, loadSound (Futures that are already
//                       complete, with the result or with an error text).
//  libraryPaths         library name -> its manifest file.
#include "core/Map.h"
#include "core/Object.h"
#include "openfl/utils/AssetCache.h"
#include "openfl/utils/AssetLibrary.h"
#include "openfl/utils/AssetType.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Future;

namespace openfl {

class Assets : public Object {
    REFLECT_CLASS_DECL(Assets)
public:
    Assets() = delete;

    static Ref<AssetCache> cache;
    static Map<std::string, std::string> libraryPaths;
    static std::function<Ref<Object>(const std::string& path)> soundLoader;

    // Drops the loaded libraries and reads manifests from root next time.
    static void setRoot(const std::string& root);
    static const std::string& root();

    static bool exists(std::string_view id, std::optional<AssetType> type = std::nullopt);
    static std::string getPath(std::string_view id);
    static std::optional<std::string> getText(std::string_view id);
    static std::optional<std::vector<uint8_t>> getBytes(std::string_view id);
    static Ref<BitmapData> getBitmapData(std::string_view id, bool useCache = true);
    static Ref<Object> getSound(std::string_view id, bool useCache = true);
    static std::vector<std::string> list(std::optional<AssetType> type = std::nullopt);

    static bool hasLibrary(std::string_view name);
    static Ref<AssetLibrary> getLibrary(std::string_view name);
    static Ref<Future> loadLibrary(std::string_view name);
    // getSound as a Future (complete at once: the sound, or an error text).
    static Ref<Future> loadSound(std::string_view id, bool useCache = true);

    // The library an identifier names ("default" without a prefix).
    static std::string libraryOf(std::string_view id);
};

}  // namespace openfl
