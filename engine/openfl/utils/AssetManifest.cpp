/*
 * Works in two directions. For the build side, scan decides which folders under assets/ are
 * libraries, walks the tree once, assigns each file to a library with an identifier and a type,
 * and writeAll saves the results as JSON. For the reading side, loadFromFile reads such a file and
 * hands it to parse, which checks the entries. The type names written by toJson are the ones parse
 * accepts, so the two must change together.
 */
#include "openfl/utils/AssetManifest.h"

#include "StringTools.h"
#include "core/Reflect.h"
#include "core/Trace.h"
#include "haxe/Json.h"
#include "sys/FileSystem.h"
#include "sys/io/File.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

namespace openfl {

REFLECT_CLASS(AssetManifest, Object, "openfl.utils.AssetManifest") {
    c.readOnly("name", &AssetManifest::name);
    c.readOnly("rootPath", &AssetManifest::rootPath);
    c.staticMethod("loadFromFile",
                   [](const std::string& p, const std::string& root) { return AssetManifest::loadFromFile(p, root); },
                   {""});
    c.contentPaths("loadFromFile", {0});
}

namespace {
const char* const kFixedLibraries[] = {"shared", "songs", "videos"};

std::string extensionOf(std::string_view path) {
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder name: in "v1.2/readme" the dot is at 2 and
    // the slash at 4, so there is no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return "";
    return StringTools::toLowerCase(path.substr(dot + 1));
}

// Collects files depth first into out, as paths relative to the starting folder and joined with
// '/' on every platform, because identifiers and the library split in scan rely on that separator.
void walk(const std::filesystem::path& dir, const std::string& rel, std::vector<std::string>& out) {
    auto names = FileSystem::readDirectory(dir.string());
    for (const auto& n : names->items) {
        if (n.starts_with('.')) continue;
        std::filesystem::path p = dir / n;
        std::string r = rel.empty() ? n : rel + "/" + n;
        std::error_code ec;
        // The error_code overload does not throw; if the entry can't be examined it returns false
        // and the entry is listed as a file.
        if (std::filesystem::is_directory(p, ec)) walk(p, r, out);
        else out.push_back(r);
    }
}
}  // namespace

AssetType AssetManifest::typeForFile(std::string_view relPath, std::string_view library) {
    static const std::set<std::string, std::less<>> image{"png", "jpg", "jpeg", "bmp", "gif"};
    static const std::set<std::string, std::less<>> audio{"ogg", "wav", "mp3", "flac"};
    static const std::set<std::string, std::less<>> font{"ttf", "otf"};
    static const std::set<std::string, std::less<>> text{"txt",  "json", "xml", "lua", "hx", "hscript", "frag", "vert",
                                                         "glsl", "csv",  "ini", "cfg", "md", "yaml",    "yml"};
    std::string ext = extensionOf(relPath);
    if (image.count(ext)) return AssetType::IMAGE;
    if (audio.count(ext)) {
        // relPath is relative to the library folder, so "music/x.ogg" needs the starts_with test
        // and "stage/music/x.ogg" the search. The slashes make it match whole folder names:
        // "mymusic/x.ogg" is a SOUND.
        bool music = library == "songs" || relPath.starts_with("music/") ||
                     relPath.find("/music/") != std::string_view::npos;
        return music ? AssetType::MUSIC : AssetType::SOUND;
    }
    if (font.count(ext)) return AssetType::FONT;
    if (text.count(ext)) return AssetType::TEXT;
    return AssetType::BINARY;
}

Ref<AssetManifest> AssetManifest::parse(std::string_view text, std::string_view sourceName) {
    Dynamic doc = Json::parse(text, sourceName);
    auto m = make<AssetManifest>();
    m->name = doc.get("name").asString();
    // The root is optional; without a string here the member keeps its default "./".
    if (doc.get("rootPath").isString()) m->rootPath = doc.get("rootPath").str();
    if (m->name.empty()) throw RuntimeError(std::string(sourceName) + ": the manifest has no name");
    Dynamic list = doc.get("assets");
    for (int i = 0; i < list.length(); ++i) {
        Dynamic e = list.at(i);
        auto type = assetTypeFromName(e.get("type").asString());
        // One bad entry rejects the whole manifest, and its zero-based index goes into the
        // message. An unknown type name counts as bad, which is what makes the dereference of type
        // below valid.
        if (!e.get("id").isString() || !e.get("path").isString() || !type)
            throw RuntimeError(std::string(sourceName) + ": bad entry " + std::to_string(i));
        m->assets.push_back({e.get("id").str(), e.get("path").str(), *type});
    }
    return m;
}

Ref<AssetManifest> AssetManifest::loadFromFile(const std::string& path, const std::string& rootPath) {
    auto text = File::tryGetContent(path);
    if (!text) {
        TRACE("Could not read asset manifest ", path);
        return nullptr;
    }
    // parse reports bad content by throwing RuntimeError; here that becomes a trace line and null,
    // so callers need only a null test. Other exception types pass through.
    try {
        auto m = parse(*text, path);
        if (!rootPath.empty()) m->rootPath = rootPath;
        return m;
    } catch (const RuntimeError& e) {
        TRACE("Bad asset manifest: ", e.what());
        return nullptr;
    }
}

std::string AssetManifest::toJson() const {
    std::string out = "{\n\t\"name\": " + Json::stringify(Dynamic(name)) +
                      ",\n\t\"rootPath\": " + Json::stringify(Dynamic(rootPath)) + ",\n\t\"assets\": [";
    for (size_t i = 0; i < assets.size(); ++i) {
        // The separator goes before each entry, with a comma from the second on, so no trailing
        // comma can appear in the JSON.
        out += i ? ",\n\t\t" : "\n\t\t";
        out += "{\"id\": " + Json::stringify(Dynamic(assets[i].id)) +
               ", \"path\": " + Json::stringify(Dynamic(assets[i].path)) + ", \"type\": \"" +
               assetTypeName(assets[i].type) + "\"}";
    }
    out += assets.empty() ? "]\n}\n" : "\n\t]\n}\n";
    return out;
}

// Library names are gathered first, because a file can be assigned only once it is known whether
// its top folder is a library. The fixed libraries and "default" get a manifest even when they
// hold no files.
std::vector<Ref<AssetManifest>> AssetManifest::scan(const std::string& projectRoot) {
    std::filesystem::path assetsDir = std::filesystem::path(projectRoot) / "assets";
    std::set<std::string> libraries(std::begin(kFixedLibraries), std::end(kFixedLibraries));
    std::filesystem::path stages = assetsDir / "stages";
    auto stageFiles = FileSystem::readDirectory(stages.string());
    for (const auto& f : stageFiles->items) {
        if (!f.ends_with(".json")) continue;
        auto text = File::tryGetContent((stages / f).string());
        if (!text) continue;
        try {
            std::string dir = Json::parse(*text, f).get("directory").asString();
            // The name must be a single folder directly under assets/, since files are matched
            // below by their first path component only. A colon would also clash with the one that
            // separates library and path in identifiers.
            if (!dir.empty() && dir.find_first_of("/\\:") == std::string::npos && !dir.starts_with('.') &&
                FileSystem::isDirectory((assetsDir / dir).string()))
                libraries.insert(dir);
        } catch (const RuntimeError& e) {
            TRACE("Skipping stage file ", f, ": ", e.what());
        }
    }
    // Both names mean the default library when identifiers are resolved, so a stage that uses one
    // must not create a separate library. Files in such a folder stay in "default" as, for
    // example, "assets/preload/a.png".
    libraries.erase("default");
    libraries.erase("preload");

    std::map<std::string, Ref<AssetManifest>> byName;
    // Returns the manifest for a library, creating it on first use; operator[] leaves a null Ref
    // for a new name, which is what the test detects.
    auto get = [&](const std::string& lib) -> AssetManifest& {
        auto& m = byName[lib];
        if (!m) {
            m = make<AssetManifest>();
            m->name = lib;
        }
        return *m;
    };
    get("default");
    for (const auto& lib : libraries) get(lib);

    std::vector<std::string> files;
    walk(assetsDir, "", files);
    for (const auto& rel : files) {
        std::string top = rel.substr(0, rel.find('/'));
        // The slash test keeps a plain file in assets/ that merely shares a library's name in
        // "default".
        bool inLib = rel.find('/') != std::string::npos && libraries.count(top);
        std::string lib = inLib ? top : "default";
        std::string path = "assets/" + rel;
        // For "shared/music/x.ogg", top is "shared", inner is "music/x.ogg" and the identifier
        // becomes "shared:assets/shared/music/x.ogg". A default file keeps its whole relative path
        // and gets no prefix.
        std::string inner = inLib ? rel.substr(top.size() + 1) : rel;
        get(lib).assets.push_back({inLib ? lib + ":" + path : path, path, typeForFile(inner, lib)});
    }
    std::vector<Ref<AssetManifest>> out;
    for (auto& [name, m] : byName) {
        // Sorting makes the output independent of the order in which the file system lists
        // folders, so an unchanged tree yields the same text and writeAll can skip the file.
        std::sort(m->assets.begin(), m->assets.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; });
        out.push_back(m);
    }
    return out;
}

bool AssetManifest::writeAll(const std::string& projectRoot, const std::string& manifestDir) {
    std::string dir = manifestDir.empty() ? projectRoot + "/manifest" : manifestDir;
    if (!FileSystem::isDirectory(dir) && !FileSystem::createDirectory(dir)) {
        TRACE("Could not create ", dir);
        return false;
    }
    bool ok = true;
    for (const auto& m : scan(projectRoot)) {
        std::string file = dir + "/" + m->name + ".json";
        std::string text = m->toJson();
        // A missing or unreadable file gives no value, which never equals the text, so it gets
        // written.
        if (File::tryGetContent(file) == text) continue;
        try {
            File::saveContent(file, text);
        } catch (const RuntimeError& e) {
            TRACE(e.what());
            // One failed write does not stop the remaining manifests; it only turns the final
            // result to false.
            ok = false;
        }
    }
    return ok;
}

}  // namespace openfl
