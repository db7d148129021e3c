/*
 * Turns image paths, pixel data and plain colours into graphics held in one cache by key. Requests
 * that are not unique try the cache first, and new graphics enter it through addGraphic under
 * their own key. Taking an entry out by key also destroys the graphic, and the two clearing calls
 * spare persistent ones.
 */
#include "flixel/system/frontEnds/BitmapFrontEnd.h"

#include "core/Reflect.h"
#include "flixel/FlxG.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"
#include "sys/FileSystem.h"

Ref<BitmapFrontEnd> FlxG::bitmap = make<BitmapFrontEnd>();

REFLECT_EXTEND(FlxG) { c.staticField("bitmap", &FlxG::bitmap); }

REFLECT_CLASS(BitmapFrontEnd, Object, "flixel.system.frontEnds.BitmapFrontEnd") {
    c.method("add", &BitmapFrontEnd::add, {false, ""});
    c.scriptCheck(
        "add", [](const std::string& what, Object*, const Args& a) { BitmapFrontEnd::checkScriptGraphic(what, a[0]); });
    c.method("create", &BitmapFrontEnd::create, {false, ""});
    c.method("get", &BitmapFrontEnd::get);
    c.method("checkCache", &BitmapFrontEnd::checkCache);
    c.method("addGraphic", &BitmapFrontEnd::addGraphic);
    c.method("removeByKey", &BitmapFrontEnd::removeByKey);
    c.method("remove", &BitmapFrontEnd::remove);
    c.method("clearCache", &BitmapFrontEnd::clearCache);
    c.method("clearUnused", &BitmapFrontEnd::clearUnused);
}

// A ready graphic is returned as it is, without being cached here. For a path, the path itself
// serves as the key and the key argument is not used. Empty strings, other types and failed loads
// give null.
Ref<FlxGraphic> BitmapFrontEnd::add(const Dynamic& graphic, bool unique, const std::string& key) {
    if (auto* g = graphic.as<FlxGraphic>()) return Ref<FlxGraphic>(g);
    if (auto* b = graphic.as<openfl::BitmapData>()) return fromBitmapData(Ref<openfl::BitmapData>(b), unique, key);
    if (!graphic.isString() || graphic.str().empty()) return nullptr;
    const std::string& path = graphic.str();
    if (!unique)
        if (auto g = get(path); g && !g->destroyed) return g;
    auto bmp = openfl::BitmapData::fromFile(fileOf(path));
    if (!bmp) return nullptr;
    std::string k = unique ? getUniqueKey(path) : path;
    auto g = make<FlxGraphic>(k, bmp);
    g->unique = unique;
    addGraphic(g);
    return g;
}

// The framework's own images ("flixel/...") ship under assets/.
std::string BitmapFrontEnd::fileOf(const std::string& path) {
    if (path.starts_with("flixel/") && !FileSystem::exists(path)) return "assets/" + path;
    return path;
}

// Resolves names with fileOf as add() does, so the file checked is the one that would be loaded.
// Lists are checked element by element; empty strings are skipped, since add() reads no file for
// them.
void BitmapFrontEnd::checkScriptGraphic(const std::string& what, const Dynamic& graphic) {
    if (graphic.isString()) {
        if (!graphic.str().empty()) ScriptReach::requireContentFile(what, fileOf(graphic.str()));
    } else if (auto* list = graphic.asArray()) {
        for (int i = 0; i < list->length(); ++i) checkScriptGraphic(what, list->getDyn(i));
    }
}

// With a key, an entry is reused if it holds this very bitmap; without one, the cache is searched
// for the bitmap.
Ref<FlxGraphic> BitmapFrontEnd::fromBitmapData(const Ref<openfl::BitmapData>& bitmap, bool unique,
                                               const std::string& key) {
    if (!bitmap) return nullptr;
    if (!unique && !key.empty())
        if (auto g = get(key); g && !g->destroyed && g->bitmap == bitmap) return g;
    if (!unique && key.empty())
        for (auto& [k, g] : *_cache)
            if (g && g->bitmap == bitmap) return g;
    // A key already taken gets a number, so the existing entry is not overwritten: a second bitmap
    // under "hero" is stored as "hero1".
    std::string k = key.empty() || unique || checkCache(key) ? getUniqueKey(key.empty() ? "bitmap" : key) : key;
    auto g = make<FlxGraphic>(k, bitmap);
    g->unique = unique;
    addGraphic(g);
    return g;
}

Ref<FlxGraphic> BitmapFrontEnd::create(int w, int h, FlxColor color, bool unique, const std::string& key) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    // Without a key, size and colour form one, so equal requests share a graphic.
    std::string k = key.empty() ? std::to_string(w) + "x" + std::to_string(h) + ":" + std::to_string(color.value) : key;
    if (!unique)
        if (auto g = get(k); g && !g->destroyed) return g;
    if (unique) k = getUniqueKey(k);
    // A side above 4096 or more than 2^22 = 4194304 pixels gives a 1 x 1 bitmap instead, still
    // under the key for the requested size. 2048 x 2048 just fits; 4096 x 1025 does not.
    bool small = w <= 4096 && h <= 4096 && static_cast<long long>(w) * h <= (1LL << 22);
    auto bmp = make<openfl::BitmapData>(small ? w : 1, small ? h : 1, true, color.value);
    auto g = make<FlxGraphic>(k, bmp);
    g->unique = unique;
    addGraphic(g);
    return g;
}

void BitmapFrontEnd::addGraphic(const Ref<FlxGraphic>& g) {
    if (g) _cache->set(g->key, g);
}

void BitmapFrontEnd::removeByKey(const std::string& key) {
    auto g = get(key);
    if (!g) return;
    // The entry leaves the cache before destroy() runs, so the key no longer leads to the graphic;
    // g keeps it alive until then.
    _cache->remove(key);
    g->destroy();
}

void BitmapFrontEnd::remove(const Ref<FlxGraphic>& g) {
    // Compares the graphic as well as the key, so a different graphic stored under the same key
    // stays.
    if (g && get(g->key) == g) removeByKey(g->key);
}

void BitmapFrontEnd::clearCache() {
    openfl::BitmapData::forgetFailedLoads();
    for (const auto& k : _cache->keys()) {
        auto g = get(k);
        if (g && g->persist) continue;
        removeByKey(k);
    }
}

void BitmapFrontEnd::clearUnused() {
    for (const auto& k : _cache->keys()) {
        // Looks at the entry through a pointer. A Ref copy, as get() returns, would raise the
        // count to 2 and make every graphic look used.
        auto* g = _cache->find(k);
        // One count for the cache entry: nothing else uses it.
        if (!g || !*g || (*g)->persist || (*g)->refCount() > 1) continue;
        removeByKey(k);
    }
}

// Returns base itself while it is free, then tries base1, base2 and so on.
std::string BitmapFrontEnd::getUniqueKey(const std::string& base) const {
    if (!checkCache(base)) return base;
    for (int i = 1;; ++i) {
        std::string k = base + std::to_string(i);
        if (!checkCache(k)) return k;
    }
}
