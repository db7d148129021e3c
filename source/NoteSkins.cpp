/*
 * Serves skin atlases from two stores. The lasting cache pairs parsed frames with the graphic they
 * were cut from and is valid only while Paths returns that same graphic. The second store lives as
 * long as a Reuse scope and answers before Paths is asked for the image at all.
 */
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

// What a skin served inside a Reuse scope resolved to.
struct Served {
    Ref<FlxGraphic> graphic;
    Ref<FlxAtlasFrames> frames;
    std::string tracked;  // the key Paths marked as used
    std::string modDirectory;
};
int reuseDepth = 0;
std::unordered_map<std::string, Served>& served() {
    static auto* s = new std::unordered_map<std::string, Served>();
    return *s;
}

// Keeps what `key` resolved to while a Reuse scope is alive, when Paths
// marked exactly one image as used for it.
void remember(const std::string& key, const Ref<FlxGraphic>& graphic, const Ref<FlxAtlasFrames>& frames,
              int trackedBefore) {
    if (reuseDepth == 0 || !frames || frames->parent != graphic) return;
    const auto& tracked = Paths::localTrackedAssets;
    // With any other number of new marks, the key to repeat later would be unclear, so nothing is
    // kept.
    if (tracked->length() != trackedBefore + 1) return;
    served()[key] = Served{graphic, frames, tracked->items.back(), Paths::currentModDirectory};
}

Ref<FlxAtlasFrames> servedAgain(const std::string& key) {
    auto it = served().find(key);
    if (it == served().end()) return nullptr;
    const Served& s = it->second;
    // Each test covers a way the answer can go stale: graphic destroyed, mod folder switched, or
    // image dropped or replaced in Paths. A stale entry is erased and the full path runs again.
    if (s.graphic->destroyed || s.modDirectory != Paths::currentModDirectory ||
        !Paths::currentTrackedAssets->exists(s.tracked) || Paths::currentTrackedAssets->get(s.tracked) != s.graphic) {
        served().erase(it);
        return nullptr;
    }
    Paths::trackAsset(s.tracked);
    return s.frames;
}
}  // namespace

namespace NoteSkins {

Reuse::Reuse() { ++reuseDepth; }
Reuse::~Reuse() {
    // Scopes nest; only the end of the outermost one empties the store.
    if (--reuseDepth == 0) served().clear();
}

Ref<FlxAtlasFrames> sparrow(const std::string& key) {
    if (reuseDepth > 0)
        if (auto frames = servedAgain(key)) return frames;
    // Must be read before Paths::image, which may add the mark that remember counts.
    int trackedBefore = Paths::localTrackedAssets->length();
    Ref<FlxGraphic> graphic = Paths::image(key);
    if (!graphic) return nullptr;
    auto& c = cache();
    if (auto it = c.find(key); it != c.end() && it->second.graphic == graphic && !graphic->destroyed) {
        remember(key, graphic, it->second.frames, trackedBefore);
        return it->second.frames;
    }
    Ref<FlxAtlasFrames> frames = Paths::getSparrowAtlas(key);
    // Frames cut from another graphic are returned but not cached, since the check above could not
    // vouch for them.
    if (frames && frames->parent == graphic) c[key] = Entry{graphic, frames};
    else c.erase(key);
    remember(key, graphic, frames, trackedBefore);
    return frames;
}

void clear() { cache().clear(); }

}  // namespace NoteSkins
