#include "NoteSkins.h"

#include "Paths.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"

#include <unordered_map>

namespace {
struct Entry {
    Ref<FlxGraphic> graphic;
    Ref<FlxAtlasFrames> frames;
};
std::unordered_map<std::string, Entry>& cache() {
    static auto* c = new std::unordered_map<std::string, Entry>();
    return *c;
}
}  // namespace

namespace NoteSkins {

Ref<FlxAtlasFrames> sparrow(const std::string& key) {
    Ref<FlxGraphic> graphic = Paths::image(key);
    if (!graphic) return nullptr;
    auto& c = cache();
    if (auto it = c.find(key); it != c.end() && it->second.graphic == graphic && !graphic->destroyed)
        return it->second.frames;
    Ref<FlxAtlasFrames> frames = Paths::getSparrowAtlas(key);
    if (frames && frames->parent == graphic)
        c[key] = Entry{graphic, frames};
    else
        c.erase(key);
    return frames;
}

void clear() { cache().clear(); }

}  // namespace NoteSkins
