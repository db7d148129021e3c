/*
 * Turns a parsed manifest into a lookup table from identifier to file path and type, with a
 * separate list that preserves manifest order. fromManifest feeds add, which fills both together,
 * and the queries only read them. A missing identifier gives false, an empty path or no type, not
 * an error.
 */
#include "openfl/utils/AssetLibrary.h"

#include "openfl/utils/AssetManifest.h"

namespace openfl {

REFLECT_CLASS(AssetLibrary, Object, "openfl.utils.AssetLibrary") {
    c.readOnly("name", &AssetLibrary::name);
    c.rawMethod("exists",
                [](AssetLibrary& l, const Args& a) { return Dynamic(l.exists(a[0].asString(), assetTypeArg(a[1]))); });
    c.method("getPath", [](AssetLibrary& l, const std::string& id) {
        std::string p = l.getPath(id);
        return p.empty() ? Dynamic() : Dynamic(p);
    });
    c.staticMethod("fromManifest", [](Ref<AssetManifest> m) { return m ? AssetLibrary::fromManifest(*m) : nullptr; });
    c.rawMethod("list", [](AssetLibrary& l, const Args& a) { return Dynamic(newArray(l.list(assetTypeArg(a[0])))); });
}

Ref<AssetLibrary> AssetLibrary::fromManifest(const AssetManifest& m) {
    auto lib = make<AssetLibrary>(m.name);
    const std::string& root = m.rootPath;
    bool plain = root.empty() || root == "./" || root == ".";
    // Root "mods/a" and path "assets/x.png" give "mods/a/assets/x.png"; a slash is inserted only
    // when the root lacks one.
    for (const auto& e : m.assets)
        lib->add(e.id, plain ? e.path : (root.ends_with('/') ? root + e.path : root + "/" + e.path), e.type);
    return lib;
}

void AssetLibrary::add(const std::string& id, const std::string& path, AssetType type) {
    // Adding an identifier again replaces its path and type but keeps its first place in order_,
    // so list returns it once.
    auto [it, fresh] = entries_.insert_or_assign(id, Entry{path, type});
    if (fresh) order_.push_back(id);
}

bool AssetLibrary::exists(std::string_view id, std::optional<AssetType> type) const {
    auto it = entries_.find(id);
    return it != entries_.end() && assetTypeMatches(it->second.type, type);
}

std::string AssetLibrary::getPath(std::string_view id) const {
    auto it = entries_.find(id);
    return it == entries_.end() ? std::string() : it->second.path;
}

std::optional<AssetType> AssetLibrary::typeOf(std::string_view id) const {
    auto it = entries_.find(id);
    if (it == entries_.end()) return std::nullopt;
    return it->second.type;
}

std::vector<std::string> AssetLibrary::list(std::optional<AssetType> type) const {
    std::vector<std::string> out;
    // The lookup needs no check: add puts each identifier of order_ into entries_ as well, and
    // nothing removes one.
    for (const auto& id : order_)
        if (assetTypeMatches(entries_.find(id)->second.type, type)) out.push_back(id);
    return out;
}

}  // namespace openfl
