#pragma once
// The parsed Animate atlas: every symbol's timeline record by name (normalised
// once, in place: layers reversed into drawing order and marked
// "sortedForRender", spritemap pieces wrapped as instances of the piece-holder
// symbol), the spritemap piece table, and a last-in first-out pool of symbol
// instances per symbol name.
//
// A record without the structure the reader needs ("ANIMATION",
// "SYMBOL_DICTIONARY"."Symbols", "TIMELINE"."LAYERS", "Frames", "elements", or
// a timeline longer than MAX_FRAMES) raises RuntimeError "Unreadable Animate
// atlas: ..."; misuse raises "Symbol not found: <name>".
//
// Compositions of one library place at most `maxElements` symbol instances in
// all (symbols that hold a few instances of the next level grow the tree
// exponentially with depth); past that no more are placed, `elementsCut` is
// set and one trace line says so.
#include "core/Array.h"
#include "core/Map.h"
#include "openfl/display/BitmapData.h"

#include <string>

namespace animateatlas {

class SpriteSymbol;
class SpriteMovieClip;

class SpriteAnimationLibrary : public Object {
    REFLECT_CLASS_DECL(SpriteAnimationLibrary)
public:
    static const std::string BITMAP_SYMBOL_NAME;
    static Dynamic STD_MATRIX3D_DATA;
    static constexpr int MAX_FRAMES = 1 << 16;

    SpriteAnimationLibrary(const Dynamic& animationData, const Dynamic& atlasData,
                           const Ref<openfl::BitmapData>& texture);

    double frameRate = 24;
    Map<std::string, Dynamic> _atlas = newMap<std::string, Dynamic>();
    Map<std::string, Dynamic> _symbolData = newMap<std::string, Dynamic>();
    Map<std::string, Array<Ref<SpriteSymbol>>> _symbolPool = newMap<std::string, Array<Ref<SpriteSymbol>>>();
    std::string _defaultSymbolName;
    Ref<openfl::BitmapData> _texture;
    bool smoothing = true;

    static constexpr int64_t MAX_ELEMENTS = int64_t(1) << 18;
    static int64_t maxElements;  // MAX_ELEMENTS; tests lower it
    int64_t elementsLeft = maxElements;
    bool elementsCut = false;
    // Takes one instance from the budget; false once it is spent.
    bool placeElement();

    // symbol "" (or null by name): the main symbol.
    Ref<SpriteMovieClip> createAnimation(bool noAntialiasing = false, const std::string& symbol = "");
    Array<std::string> getAnimationNames(const std::string& prefix = "") const;
    bool hasAnimation(const std::string& name) const { return _symbolData->exists(name); }
    bool hasSymbol(const std::string& name) const { return _symbolData->exists(name); }
    Dynamic getSymbolData(const std::string& name) const { return _symbolData->get(name); }
    Dynamic getSpriteData(const std::string& name) const { return _atlas->get(name); }
    Array<Ref<SpriteSymbol>> getSymbolPool(const std::string& name);
    Ref<SpriteSymbol> getSymbol(const std::string& name);
    void putSymbol(const Ref<SpriteSymbol>& symbol);

    void parseAnimationData(const Dynamic& data);
    void parseAtlasData(const Dynamic& data);
    Dynamic preprocessSymbolData(const Dynamic& symbolData);
};

}  // namespace animateatlas
