/*
 * Converts asset types to and from their names and decides which stored type satisfies a requested
 * one. Manifests use the name functions, while library lookups and listings go through
 * assetTypeMatches.
 */
#include "openfl/utils/AssetType.h"

#include <iterator>

namespace {
// Indexed by the enum's numeric value, so the order must stay that of AssetType; a new type needs
// its name at the same position.
const char* const kNames[] = {"BINARY", "FONT", "IMAGE", "MOVIE_CLIP", "MUSIC", "SOUND", "TEMPLATE", "TEXT"};
}

REFLECT_ENUM(openfl::AssetType, "openfl.utils.AssetType") {
    for (const char* n : kNames) c.value(n);
}

namespace openfl {

const char* assetTypeName(AssetType t) noexcept {
    auto i = static_cast<size_t>(t);
    return i < std::size(kNames) ? kNames[i] : "BINARY";
}

std::optional<AssetType> assetTypeFromName(std::string_view name) noexcept {
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (name == kNames[i]) return static_cast<AssetType>(i);
    return std::nullopt;
}

bool assetTypeMatches(AssetType stored, std::optional<AssetType> wanted) noexcept {
    if (!wanted || *wanted == AssetType::BINARY || *wanted == stored) return true;
    auto audio = [](AssetType t) { return t == AssetType::SOUND || t == AssetType::MUSIC; };
    // Matching is not symmetric for text: a TEXT request accepts a BINARY asset, but an IMAGE
    // request does not.
    if (audio(*wanted)) return audio(stored);
    if (*wanted == AssetType::TEXT) return stored == AssetType::BINARY;
    return false;
}

std::optional<AssetType> assetTypeArg(const Dynamic& d) {
    if (d.isNull()) return std::nullopt;
    if (d.isString()) return assetTypeFromName(d.str());
    return fromDynamic<AssetType>(d);
}

}  // namespace openfl
