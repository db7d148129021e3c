#pragma once
// Turns an Animate atlas folder images/<key>/ ("Animation.json",
// "spritemap.json", "spritemap.png") into ordinary frames: every timeline frame
// of each requested label is drawn once into its own picture, and the frames
// are named label + position ("idle0", "idle1", ...). Nothing of the atlas
// library is kept afterwards.
//
// A folder that also holds "spritemap1.json" (a newer export) is refused. A
// missing or unreadable file, or a timeline the reader cannot use, is traced
// and also gives null. The pictures of one atlas hold at most
// `maxPicturePixels` pixels (one largest texture's worth), and drawing one
// frame visits at most `maxOverdraw` times its picture's pixels (nested or
// stacked pieces draw over one picture many times; the cost of a frame is
// known before it is drawn), so drawing a whole atlas stays within
// `maxOverdraw` times its picture budget. Past the picture budget the
// remaining frames are left out; a frame over its drawing bound ends its
// label there. Each leaves a trace line.
#include "core/Array.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"

#include <cstdint>
#include <string>

namespace animateatlas {

class SpriteMovieClip;

class AtlasFrameMaker : public FlxFramesCollection {
    REFLECT_CLASS_DECL(AtlasFrameMaker)
public:
    AtlasFrameMaker() = delete;

    // labels null: every label of the main symbol, in frame order.
    static Ref<FlxFramesCollection> construct(const std::string& key, const Array<std::string>& labels = nullptr,
                                              bool noAntialiasing = false);
    static Array<Ref<FlxFrame>> getFramesArray(SpriteMovieClip& t, const std::string& label);

    static constexpr int64_t MAX_PICTURE_PIXELS = int64_t(16384) * 16384;
    static int64_t maxPicturePixels;  // MAX_PICTURE_PIXELS; tests lower it
    // Pixels one frame's blits may visit, as a multiple of its picture's.
    static constexpr int64_t MAX_OVERDRAW = 8;
    static int64_t maxOverdraw;  // MAX_OVERDRAW; tests lower it
};

}  // namespace animateatlas

using animateatlas::AtlasFrameMaker;
