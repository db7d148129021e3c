/*
 * Keeps three independent tables, for bitmaps, sounds and fonts, keyed by asset identifier, and
 * exposes them to reflected callers. A setter given null removes the entry, so null is never
 * stored and a null from a getter means the identifier is absent. Nothing here consults the
 * enabled flag; a caller that honours it must test it before reading or storing.
 */
#include "openfl/utils/AssetCache.h"

#include "core/Reflect.h"

namespace openfl {

REFLECT_CLASS(AssetCache, Object, "openfl.utils.AssetCache") {
    using S = const std::string&;
    c.field("enabled", &AssetCache::enabled);
    c.method("hasBitmapData", [](AssetCache& a, S id) { return a.hasBitmapData(id); });
    c.method("getBitmapData", [](AssetCache& a, S id) { return a.getBitmapData(id); });
    c.method("setBitmapData", [](AssetCache& a, S id, Ref<BitmapData> b) { a.setBitmapData(id, std::move(b)); });
    c.method("removeBitmapData", [](AssetCache& a, S id) { return a.removeBitmapData(id); });
    c.method("hasSound", [](AssetCache& a, S id) { return a.hasSound(id); });
    c.method("getSound", [](AssetCache& a, S id) { return a.getSound(id); });
    c.method("setSound", [](AssetCache& a, S id, Ref<Object> s) { a.setSound(id, std::move(s)); });
    c.method("removeSound", [](AssetCache& a, S id) { return a.removeSound(id); });
    c.method("hasFont", [](AssetCache& a, S id) { return a.hasFont(id); });
    c.method("removeFont", [](AssetCache& a, S id) { return a.removeFont(id); });
    c.rawMethod("clear", [](AssetCache& a, const Args& args) {
        a.clear(args[0].asString());
        return Dynamic();
    });
}

Ref<BitmapData> AssetCache::getBitmapData(const std::string& id) const {
    auto it = bitmaps_.find(id);
    return it == bitmaps_.end() ? nullptr : it->second;
}

void AssetCache::setBitmapData(const std::string& id, Ref<BitmapData> bitmap) {
    // Storing null would make hasBitmapData true while getBitmapData returns null, so null erases
    // instead; for an unknown identifier that does nothing.
    if (bitmap) bitmaps_[id] = std::move(bitmap);
    else bitmaps_.erase(id);
}

Ref<Object> AssetCache::getSound(const std::string& id) const {
    auto it = sounds_.find(id);
    return it == sounds_.end() ? nullptr : it->second;
}

void AssetCache::setSound(const std::string& id, Ref<Object> sound) {
    if (sound) sounds_[id] = std::move(sound);
    else sounds_.erase(id);
}

Ref<Object> AssetCache::getFont(const std::string& id) const {
    auto it = fonts_.find(id);
    return it == fonts_.end() ? nullptr : it->second;
}

void AssetCache::setFont(const std::string& id, Ref<Object> font) {
    if (font) fonts_[id] = std::move(font);
    else fonts_.erase(id);
}

void AssetCache::clear(std::string_view prefix) {
    auto sweep = [&](auto& map) {
        // erase returns the iterator after the removed entry, so only kept entries are stepped
        // over with next. With the prefix "shared:", the key "shared:assets/shared/a.png" goes and
        // "assets/b.png" stays.
        for (auto it = map.begin(); it != map.end();)
            it = std::string_view(it->first).starts_with(prefix) ? map.erase(it) : std::next(it);
    };
    sweep(bitmaps_);
    sweep(sounds_);
    sweep(fonts_);
    // Runs whatever the prefix was, even when no entry matched.
    BitmapData::forgetFailedLoads();
}

}  // namespace openfl
