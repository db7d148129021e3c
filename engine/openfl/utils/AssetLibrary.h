#pragma once
// One packed asset library ("openfl.utils.AssetLibrary"): the identifiers a
// manifest lists, with their types and the files that hold them.
#include "core/Array.h"
#include "core/Object.h"
#include "openfl/utils/AssetType.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace openfl {

class AssetManifest;

class AssetLibrary : public Object {
    REFLECT_CLASS_DECL(AssetLibrary)
public:
    AssetLibrary() = default;
    explicit AssetLibrary(std::string name) : name(std::move(name)) {}

    std::string name;

    // The library a manifest describes; files are joined to its rootPath
    // ("./" or "" leaves them as they are).
    static Ref<AssetLibrary> fromManifest(const AssetManifest& manifest);

    void add(const std::string& id, const std::string& path, AssetType type);
    bool exists(std::string_view id, std::optional<AssetType> type = std::nullopt) const;
    // The file of an identifier ("" when absent).
    std::string getPath(std::string_view id) const;
    std::optional<AssetType> typeOf(std::string_view id) const;
    // Identifiers answering the type, in manifest order.
    std::vector<std::string> list(std::optional<AssetType> type = std::nullopt) const;
    size_t size() const noexcept { return order_.size(); }

private:
    struct Entry {
        std::string path;
        AssetType type;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
    };
    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> entries_;
    std::vector<std::string> order_;
};

}  // namespace openfl
