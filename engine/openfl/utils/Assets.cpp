/*
 * Resolves asset identifiers to files and loads them. The first query makes loaded() read the
 * manifests under the current root into one shared State; find then picks the library from the
 * identifier's prefix and keyOf gives the key to look up in it. Images and sounds go through the
 * cache first and are stored there after a successful load. Changing the root discards the
 * libraries, and the next query reads them again. The shared state has no locking, so calls must
 * not overlap on different threads.
 */
#include "openfl/utils/Assets.h"

#include "openfl/media/Sound.h"

#include "core/Reflect.h"
#include "core/Trace.h"
#include "lime/app/Future.h"
#include "openfl/utils/AssetManifest.h"
#include "sys/FileSystem.h"
#include "sys/io/File.h"

#include <filesystem>
#include <map>

namespace openfl {

Ref<AssetCache> Assets::cache = make<AssetCache>();
Map<std::string, std::string> Assets::libraryPaths = newMap<std::string, std::string>();
std::function<Ref<Object>(const std::string& path)> Assets::soundLoader;

REFLECT_CLASS(Assets, Object, "openfl.utils.Assets") {
    using S = const std::string&;
    c.staticField("cache", &Assets::cache);
    c.staticField("libraryPaths", &Assets::libraryPaths);
    c.rawStaticMethod("exists",
                      [](const Args& a) { return Dynamic(Assets::exists(a[0].asString(), assetTypeArg(a[1]))); });
    c.staticMethod("getPath", [](S id) {
        std::string p = Assets::getPath(id);
        return p.empty() ? Dynamic() : Dynamic(p);
    });
    c.staticMethod("getText", [](S id) {
        auto t = Assets::getText(id);
        return t ? Dynamic(*t) : Dynamic();
    });
    c.staticMethod("getBitmapData", [](S id, bool useCache) { return Assets::getBitmapData(id, useCache); }, {true});
    c.staticMethod("getSound", [](S id, bool useCache) { return Assets::getSound(id, useCache); }, {true});
    // Music shares getSound because a SOUND request also accepts MUSIC assets.
    c.staticMethod("getMusic", [](S id, bool useCache) { return Assets::getSound(id, useCache); }, {true});
    c.rawStaticMethod("list", [](const Args& a) { return Dynamic(newArray(Assets::list(assetTypeArg(a[0])))); });
    c.staticMethod("hasLibrary", [](S n) { return Assets::hasLibrary(n); });
    c.staticMethod("getLibrary", [](S n) { return Assets::getLibrary(n); });
    c.staticMethod("loadLibrary", [](S n) { return Assets::loadLibrary(n); });
    c.staticMethod("loadSound", [](S id, bool useCache) { return Assets::loadSound(id, useCache); }, {true});
    c.staticMethod("isLocal", [](S id) { return Assets::exists(id); });
}

namespace {
// libraries finds a library by name, while order remembers the sequence in which the manifests
// were read. Both are filled and cleared together, so each name in order has a library.
struct State {
    std::string root = "./";
    bool loaded = false;
    std::map<std::string, Ref<AssetLibrary>, std::less<>> libraries;
    std::vector<std::string> order;
};
State& state() {
    static State s;
    return s;
}

std::string joinRoot(const std::string& root, const std::string& path) {
    // These spellings of the current folder add nothing, so paths stay exactly as the manifest has
    // them.
    if (root.empty() || root == "./" || root == ".") return path;
    return root.ends_with('/') ? root + path : root + "/" + path;
}

// The manifests of the project this program was built from are in the
// build's folder; any other root carries its own "manifest" folder.
std::string manifestDirOf(const std::string& root) {
#if defined(JIVVIN_PROJECT_ROOT) && defined(JIVVIN_MANIFEST_DIR)
    std::error_code ec1, ec2;
    // Canonical forms make different spellings of the same folder compare equal, such as "." and
    // its absolute path. If either can't be resolved, the ordinary manifest folder is used.
    auto here = std::filesystem::weakly_canonical(root.empty() ? "." : root, ec1);
    auto project = std::filesystem::weakly_canonical(JIVVIN_PROJECT_ROOT, ec2);
    if (!ec1 && !ec2 && here == project) return JIVVIN_MANIFEST_DIR;
#endif
    return joinRoot(root, "manifest");
}

State& loaded() {
    State& s = state();
    if (s.loaded) return s;
    // Set before reading, so a folder with no usable manifests is not read again on each query;
    // setRoot resets it.
    s.loaded = true;
    std::string dir = manifestDirOf(s.root);
    auto files = FileSystem::readDirectory(dir);
    for (const auto& f : files->items) {
        if (!f.ends_with(".json")) continue;
        std::string path = dir + "/" + f;
        auto m = AssetManifest::loadFromFile(path);
        if (!m) continue;
        // A manifest's root is itself relative to the asset root. With root "mods/a", a manifest
        // root of "./" becomes "mods/a/" and "sub" becomes "mods/a/sub". Passing "./" on unchanged
        // would give "mods/a/./".
        m->rootPath = joinRoot(s.root, m->rootPath == "./" ? std::string() : m->rootPath);
        auto lib = AssetLibrary::fromManifest(*m);
        // When two manifests carry the same name, the one read later replaces the library, but the
        // name keeps its first place and is listed once.
        if (!s.libraries.count(m->name)) s.order.push_back(m->name);
        s.libraries[m->name] = lib;
        Assets::libraryPaths->set(m->name, path);
    }
    if (s.libraries.empty()) TRACE("No asset manifests in ", dir);
    return s;
}

// The library of an identifier and the key it is listed under.
const AssetLibrary* find(std::string_view id) {
    // The returned pointer does not own the library; the shared state does, so it must not be kept
    // across setRoot.
    State& s = loaded();
    std::string lib = Assets::libraryOf(id);
    auto it = s.libraries.find(lib);
    if (it == s.libraries.end()) return nullptr;
    return it->second.get();
}
std::string_view keyOf(std::string_view id) {
    // The default library lists its files without a prefix, so "preload:assets/a.png" must be
    // looked up as "assets/a.png". Other libraries list identifiers with their prefix, so those
    // pass through unchanged.
    if (id.starts_with("preload:") || id.starts_with("default:")) return FileSystem::withoutLibrary(id);
    return id;
}
}  // namespace

void Assets::setRoot(const std::string& root) {
    State& s = state();
    s.root = root.empty() ? "./" : root;
    // Only marks the libraries as unread; the new folder is not touched until a query calls
    // loaded(), so a wrong root shows up there and not here.
    s.loaded = false;
    s.libraries.clear();
    s.order.clear();
    libraryPaths->clear();
}

const std::string& Assets::root() { return state().root; }

std::string Assets::libraryOf(std::string_view id) {
    // Only the first colon separates the library: "shared:assets/shared/a.png" gives "shared", and
    // "assets/a.png" gives "default".
    size_t colon = id.find(':');
    if (colon == std::string_view::npos) return "default";
    std::string lib(id.substr(0, colon));
    return lib == "preload" ? "default" : lib;
}

bool Assets::exists(std::string_view id, std::optional<AssetType> type) {
    const AssetLibrary* lib = find(id);
    return lib && lib->exists(keyOf(id), type);
}

std::string Assets::getPath(std::string_view id) {
    const AssetLibrary* lib = find(id);
    return lib ? lib->getPath(keyOf(id)) : std::string();
}

std::optional<std::string> Assets::getText(std::string_view id) {
    // Accepts TEXT and BINARY assets. The test also ensures that the identifier is listed before
    // its path is read.
    if (!exists(id, AssetType::TEXT)) return std::nullopt;
    return File::tryGetContent(getPath(id));
}

// Unlike getText this has no type test, so images and sounds can be read as raw bytes too.
std::optional<std::vector<uint8_t>> Assets::getBytes(std::string_view id) {
    std::string path = getPath(id);
    if (path.empty()) return std::nullopt;
    auto text = File::tryGetContent(path);
    if (!text) return std::nullopt;
    return std::vector<uint8_t>(text->begin(), text->end());
}

Ref<BitmapData> Assets::getBitmapData(std::string_view id, bool useCache) {
    // The cache key is the identifier exactly as given, so "assets/a.png" and
    // "preload:assets/a.png" are cached separately though they name the same file.
    std::string key(id);
    bool cached = useCache && cache && cache->enabled;
    // A hit returns before the manifests are consulted, so a bitmap put into the cache by hand is
    // served even if no library lists it.
    if (cached && cache->hasBitmapData(key)) return cache->getBitmapData(key);
    if (!exists(id, AssetType::IMAGE)) return nullptr;
    Ref<BitmapData> bmp = BitmapData::fromFile(getPath(id));
    // A failed load is not cached, so null never hides a later success in this table.
    if (bmp && cached) cache->setBitmapData(key, bmp);
    return bmp;
}

Ref<Object> Assets::getSound(std::string_view id, bool useCache) {
    std::string key(id);
    bool cached = useCache && cache && cache->enabled;
    if (cached && cache->hasSound(key)) return cache->getSound(key);
    if (!exists(id, AssetType::SOUND)) return nullptr;
    // A loader that is set replaces Sound::fromFile entirely; a null from it is returned to the
    // caller and not cached.
    Ref<Object> snd = soundLoader ? soundLoader(getPath(id)) : Ref<Object>(Sound::fromFile(getPath(id)));
    if (snd && cached) cache->setSound(key, snd);
    return snd;
}

std::vector<std::string> Assets::list(std::optional<AssetType> type) {
    State& s = loaded();
    std::vector<std::string> out;
    for (const auto& name : s.order) {
        auto ids = s.libraries[name]->list(type);
        out.insert(out.end(), ids.begin(), ids.end());
    }
    return out;
}

bool Assets::hasLibrary(std::string_view name) { return getLibrary(name) != nullptr; }

Ref<AssetLibrary> Assets::getLibrary(std::string_view name) {
    State& s = loaded();
    // An empty name and "preload" both select the default library, the latter as in libraryOf.
    std::string n(name.empty() || name == "preload" ? std::string_view("default") : name);
    auto it = s.libraries.find(n);
    return it == s.libraries.end() ? nullptr : it->second;
}

Ref<Future> Assets::loadLibrary(std::string_view name) {
    if (auto lib = getLibrary(name)) return Future::withValue(Dynamic(lib));
    return Future::withError(Dynamic("There is no asset library named \"" + std::string(name) + "\""));
}

Ref<Future> Assets::loadSound(std::string_view id, bool useCache) {
    // The work is done before the Future exists, so the caller waits for the whole load here.
    if (auto snd = getSound(id, useCache)) return Future::withValue(Dynamic(snd));
    return Future::withError(Dynamic("There is no SOUND asset with an ID of \"" + std::string(id) + "\""));
}

}  // namespace openfl
