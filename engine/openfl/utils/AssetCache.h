#pragma once
// The packed assets' cache ("openfl.utils.AssetCache"): decoded bitmaps,
// sounds and fonts by identifier. Entries stay until removed one by one or
// cleared by prefix; with `enabled` false, Assets neither reads nor fills it.
#include "core/Object.h"
#include "openfl/display/BitmapData.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace openfl {

class AssetCache : public Object {
    REFLECT_CLASS_DECL(AssetCache)
public:
    bool enabled = true;

    bool hasBitmapData(const std::string& id) const { return bitmaps_.count(id) != 0; }
    Ref<BitmapData> getBitmapData(const std::string& id) const;
    void setBitmapData(const std::string& id, Ref<BitmapData> bitmap);
    bool removeBitmapData(const std::string& id) { return bitmaps_.erase(id) != 0; }

    // Sounds and fonts are held as plain objects (their classes live in the
    // audio and text layers).
    bool hasSound(const std::string& id) const { return sounds_.count(id) != 0; }
    Ref<Object> getSound(const std::string& id) const;
    void setSound(const std::string& id, Ref<Object> sound);
    bool removeSound(const std::string& id) { return sounds_.erase(id) != 0; }
    bool hasFont(const std::string& id) const { return fonts_.count(id) != 0; }
    Ref<Object> getFont(const std::string& id) const;
    void setFont(const std::string& id, Ref<Object> font);
    bool removeFont(const std::string& id) { return fonts_.erase(id) != 0; }

    // Drops every entry whose identifier begins with prefix (all entries for
    // an empty prefix), and forgets every image file that failed to load.
    void clear(std::string_view prefix = {});

private:
    std::unordered_map<std::string, Ref<BitmapData>> bitmaps_;
    std::unordered_map<std::string, Ref<Object>> sounds_, fonts_;
};

}  // namespace openfl
