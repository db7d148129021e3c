#pragma once
// Kinds of packed assets ("openfl.utils.AssetType").
#include "core/Reflect.h"

#include <optional>
#include <string_view>

namespace openfl {
enum class AssetType { BINARY, FONT, IMAGE, MOVIE_CLIP, MUSIC, SOUND, TEMPLATE, TEXT };
}  // namespace openfl
REFLECT_ENUM_DECL(openfl::AssetType)

namespace openfl {

const char* assetTypeName(AssetType t) noexcept;
std::optional<AssetType> assetTypeFromName(std::string_view name) noexcept;
// True when an asset stored as `stored` answers a request for `wanted`: any
// asset answers no type (nullopt) and BINARY; SOUND and MUSIC answer each
// other; TEXT is answered by TEXT and BINARY assets; otherwise the same type.
bool assetTypeMatches(AssetType stored, std::optional<AssetType> wanted) noexcept;
// A requested type from a by-name argument (null: any type).
std::optional<AssetType> assetTypeArg(const Dynamic& d);

}  // namespace openfl
