#pragma once
// Asset library manifests ("openfl.utils.AssetManifest"): which identifiers a
// library has, their types and files. The build writes one file per library,
// "manifest/<library>.json", from the folders under "assets/":
//
//   {"name": "shared", "rootPath": "./", "assets": [
//       {"id": "shared:assets/shared/music/x.ogg",
//        "path": "assets/shared/music/x.ogg", "type": "MUSIC"}, ...]}
//
// Libraries: "shared", "songs" and "videos" are the folders of those names;
// a stage file (assets/stages/*.json) whose "directory" names an existing
// folder under assets/ makes that folder a library too; every other file
// belongs to "default". Identifiers: "assets/<path>" in "default",
// "<library>:assets/<library>/<path>" elsewhere. Paths are relative to the
// root the manifest is loaded with. Files and folders starting with '.' are
// left out; entries are sorted by identifier.
//
// Types come from the extension: png, jpg, jpeg, bmp, gif IMAGE; ogg, wav,
// mp3, flac MUSIC inside a "music" folder or the "songs" library, else SOUND;
// ttf, otf FONT; txt, json, xml, lua, hx, hscript, frag, vert, glsl, csv, ini,
// cfg, md, yaml, yml TEXT; anything else BINARY.
#include "core/Object.h"
#include "openfl/utils/AssetType.h"

#include <string>
#include <string_view>
#include <vector>

namespace openfl {

class AssetManifest : public Object {
    REFLECT_CLASS_DECL(AssetManifest)
public:
    struct Entry {
        std::string id, path;
        AssetType type;
    };
    std::string name;
    std::string rootPath = "./";
    std::vector<Entry> assets;

    // Null (with a trace line) when the file is missing or malformed; a root
    // given here replaces the file's own.
    static Ref<AssetManifest> loadFromFile(const std::string& path, const std::string& rootPath = "");
    // Raises RuntimeError on malformed text.
    static Ref<AssetManifest> parse(std::string_view text, std::string_view sourceName = "manifest");
    std::string toJson() const;

    static AssetType typeForFile(std::string_view relPath, std::string_view library);
    // The manifests of every library found under <projectRoot>/assets.
    static std::vector<Ref<AssetManifest>> scan(const std::string& projectRoot = ".");
    // Writes <manifestDir>/<library>.json (default <projectRoot>/manifest) for
    // each scanned library, rewriting only files whose text changed. False
    // (with a trace) on failure.
    static bool writeAll(const std::string& projectRoot = ".", const std::string& manifestDir = "");
};

}  // namespace openfl
