#pragma once
// Sparrow atlases of note, receptor and splash skins, parsed once per skin.
// The image still goes through Paths.image (so the screen's cache sweep sees
// it as used); the parsed frames are reused while Paths serves the same
// graphic, and read again when the graphic changed (a cache sweep, another
// mod folder). A missing image gives null (Paths reports it).
#include "core/Object.h"

#include <string>

class FlxAtlasFrames;

namespace NoteSkins {
Ref<FlxAtlasFrames> sparrow(const std::string& key);

// While one is alive, asking again for a skin already served in it skips the
// file look-ups: the same frames come back and the image is marked used in
// Paths as the first time, as long as Paths still holds that graphic and the
// mod folder is the same. For building many notes at once.
class Reuse {
public:
    Reuse();
    ~Reuse();
    Reuse(const Reuse&) = delete;
    Reuse& operator=(const Reuse&) = delete;
};
// Forgets every parsed skin.
void clear();
}  // namespace NoteSkins
