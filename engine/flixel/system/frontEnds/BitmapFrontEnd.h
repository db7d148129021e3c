#pragma once
// The graphic cache (`FlxG.bitmap`): graphics by key, shared by every sprite
// that loads the same key. A key is a file path, or a made-up key for
// generated graphics. `persist` graphics survive clearCache(); clearUnused()
// drops the graphics that only the cache still holds. Keys of the framework's
// own images ("flixel/flixel-ui/img/box.png", ...) load from assets/ when no
// file of that path exists.
#include "core/Map.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/util/FlxColor.h"

#include <string>

class BitmapFrontEnd : public Object {
    REFLECT_CLASS_DECL(BitmapFrontEnd)
public:
    Map<std::string, Ref<FlxGraphic>> _cache = newMap<std::string, Ref<FlxGraphic>>();

    // An FlxGraphic is returned as is; a BitmapData is wrapped (cached under
    // `key` unless unique); a String is a key or PNG path, loaded on first use.
    // Null (with a trace line) for a file that cannot be read.
    Ref<FlxGraphic> add(const Dynamic& graphic, bool unique = false, const std::string& key = "");
    Ref<FlxGraphic> fromBitmapData(const Ref<openfl::BitmapData>& bitmap, bool unique = false,
                                   const std::string& key = "");
    // A solid w x h graphic. Large sizes keep a 1 x 1 bitmap (see FlxSprite).
    Ref<FlxGraphic> create(int width, int height, FlxColor color, bool unique = false, const std::string& key = "");
    Ref<FlxGraphic> get(const std::string& key) const { return _cache->get(key); }
    bool checkCache(const std::string& key) const { return _cache->exists(key); }
    void addGraphic(const Ref<FlxGraphic>& g);
    // Removes and destroys (persistent graphics too).
    void removeByKey(const std::string& key);
    void remove(const Ref<FlxGraphic>& g);
    // Removes and destroys every non-persistent graphic; failed image files
    // are tried again afterwards.
    void clearCache();
    // Removes and destroys non-persistent graphics that nothing else holds.
    void clearUnused();
    // Keys that are not in use yet: base, base1, base2, ...
    std::string getUniqueKey(const std::string& base = "pixels") const;

    // The file a String graphic loads from.
    static std::string fileOf(const std::string& path);
    // Scripts' rule for graphics given by name (core/ScriptReach.h): a String
    // (or each String of a list) must name a content file, the one add would
    // read; other values pass.
    static void checkScriptGraphic(const std::string& what, const Dynamic& graphic);
};
