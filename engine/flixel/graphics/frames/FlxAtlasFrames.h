#pragma once
// Frame sets read from atlas descriptions.
//
// Sources: the graphic may be a FlxGraphic, a BitmapData or an image path;
// the description may be the text itself or a path to it (a Sparrow text
// begins with "<"; a packer text holds a "=" or a line break). Paths go
// through the replaceable `textLoader` (a packed asset id, else the file on
// disk without its "library:" prefix; the part after such a prefix must pass
// FileSystem::unsafePathReason, and only regular files are read) and
// `graphicLoader` (FlxG.bitmap).
//
// Sparrow XML: <TextureAtlas><SubTexture name x y width height [frameX frameY
// frameWidth frameHeight] [rotated="true"] [flipX flipY]/>. The trim offset is
// (-frameX, -frameY); the source size is frameWidth x frameHeight, or the
// area's size when untrimmed. A rotated area is stored turned 90 degrees
// clockwise: x, y, width and height give the stored (turned) area, so an
// untrimmed rotated frame's source size is height x width.
// Packer text: one "name = x y w h" per line; blank lines are skipped.
// Positions and sizes are clamped to 0..BitmapData::MAX_SIZE and trim offsets
// to +-MAX_SIZE (a missing or non-finite number reads as 0), so no frame
// carries a number that cannot become an Int.
//
// Failures never throw: a missing graphic or description, or unreadable XML,
// gives null with a trace line; malformed entries are skipped with one.
#include "flixel/graphics/frames/FlxFramesCollection.h"

#include <functional>
#include <optional>
#include <string>

class FlxAtlasFrames : public FlxFramesCollection {
    REFLECT_CLASS_DECL(FlxAtlasFrames)
public:
    explicit FlxAtlasFrames(Ref<FlxGraphic> parent)
        : FlxFramesCollection(std::move(parent), FlxFrameCollectionType::ATLAS) {}

    // What a description string is: guessed from its text (see above), or
    // said by the caller (a mod's description text is never taken as a path).
    enum class Description { Guess, Text, Path };
    static Ref<FlxAtlasFrames> fromSparrow(const Dynamic& source, const std::string& description,
                                           Description kind = Description::Guess);
    static Ref<FlxAtlasFrames> fromSpriteSheetPacker(const Dynamic& source, const std::string& description,
                                                     Description kind = Description::Guess);

    // Frames whose names begin with `prefix`, in list order.
    Array<Ref<FlxFrame>> framesWithPrefix(const std::string& prefix) const;

    // Reads a description by path; nullopt when it cannot.
    static std::function<std::optional<std::string>(const std::string& path)> textLoader;
    // Loads an image by path; null when it cannot.
    static std::function<Ref<FlxGraphic>(const std::string& path)> graphicLoader;
    // The graphic a source names (FlxGraphic, BitmapData or path); null when none.
    static Ref<FlxGraphic> resolveGraphic(const Dynamic& source);
};
