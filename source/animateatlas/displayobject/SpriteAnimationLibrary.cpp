/*
 * Turns a parsed Animate atlas into symbol records and hands out playable clips built from them.
 * The constructor normalises the symbols read from the data through preprocessSymbolData and
 * indexes the spritemap pieces by name, so later lookups are plain map reads. createAnimation
 * takes a symbol from getSymbol, which prefers a pooled one to building a new one, and wraps it in
 * a clip. While symbols compose their frames they come back here for child symbols, for pieces and
 * for the placeElement budget shared by the whole library, and they give dropped children back
 * through putSymbol.
 */
#include "animateatlas/displayobject/SpriteAnimationLibrary.h"

#include "animateatlas/displayobject/SpriteMovieClip.h"
#include "animateatlas/displayobject/SpriteSymbol.h"
#include "core/Reflect.h"
#include "core/Trace.h"

#include <algorithm>
#include <cctype>

namespace animateatlas {

const std::string SpriteAnimationLibrary::BITMAP_SYMBOL_NAME = "___atlas_sprite___";

namespace {

Dynamic identityMatrix3D() {
    auto m = newAnon();
    for (int r = 0; r < 4; ++r)
        for (int col = 0; col < 4; ++col) m->set("m" + std::to_string(r) + std::to_string(col), r == col ? 1 : 0);
    return Dynamic(m);
}

[[noreturn]] void unreadable(const std::string& what) { throw RuntimeError("Unreadable Animate atlas: " + what); }

// A copy, not a reference: writing a field can move the record's storage.
Dynamic require(const Dynamic& record, const char* key, bool list, const std::string& where) {
    // `list` picks the expected shape, an array or an anonymous object. A missing key and a value
    // of the wrong shape end in the same error, so callers can use the result without checking it
    // again.
    Dynamic v = record.get(key);
    if (!record.isAnon() || (list ? !v.isArray() : !v.isAnon())) unreadable(where + " has no \"" + key + "\"");
    return v;
}

std::string lower(std::string s) {
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which
    // plain char can hold for non-ASCII bytes.
    for (auto& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

}  // namespace

Dynamic SpriteAnimationLibrary::STD_MATRIX3D_DATA = identityMatrix3D();
// Read when a library is constructed, to fill its elementsLeft; changing it later does not alter
// the budget of a library that already exists.
int64_t SpriteAnimationLibrary::maxElements = SpriteAnimationLibrary::MAX_ELEMENTS;

REFLECT_CLASS(SpriteAnimationLibrary, Object, "animateatlas.displayobject.SpriteAnimationLibrary") {
    c.field("frameRate", &SpriteAnimationLibrary::frameRate);
    c.field("_atlas", &SpriteAnimationLibrary::_atlas);
    c.field("_symbolData", &SpriteAnimationLibrary::_symbolData);
    c.field("_symbolPool", &SpriteAnimationLibrary::_symbolPool);
    c.field("_defaultSymbolName", &SpriteAnimationLibrary::_defaultSymbolName);
    c.field("_texture", &SpriteAnimationLibrary::_texture);
    c.field("smoothing", &SpriteAnimationLibrary::smoothing);
    c.method("createAnimation", [](SpriteAnimationLibrary& l, bool noAa, const Dynamic& symbol) {
        // Reflection may pass null for the symbol; it becomes "", which createAnimation resolves
        // to the main symbol.
        return l.createAnimation(noAa, symbol.isNull() ? std::string() : symbol.asString());
    });
    c.method("getAnimationNames", &SpriteAnimationLibrary::getAnimationNames, {""});
    c.method("hasAnimation", &SpriteAnimationLibrary::hasAnimation);
    c.method("hasSymbol", &SpriteAnimationLibrary::hasSymbol);
    c.method("getSymbolData", &SpriteAnimationLibrary::getSymbolData);
    c.method("getSpriteData", &SpriteAnimationLibrary::getSpriteData);
    c.method("getSymbolPool", &SpriteAnimationLibrary::getSymbolPool);
    c.method("getSymbol", &SpriteAnimationLibrary::getSymbol);
    c.method("putSymbol", &SpriteAnimationLibrary::putSymbol);
    c.staticGetter("BITMAP_SYMBOL_NAME", [] { return SpriteAnimationLibrary::BITMAP_SYMBOL_NAME; });
    c.staticField("STD_MATRIX3D_DATA", &SpriteAnimationLibrary::STD_MATRIX3D_DATA);
}

SpriteAnimationLibrary::SpriteAnimationLibrary(const Dynamic& animationData, const Dynamic& atlasData,
                                               const Ref<openfl::BitmapData>& texture) {
    smoothing = true;
    parseAnimationData(animationData);
    parseAtlasData(atlasData);
    _texture = texture;
    _symbolPool = newMap<std::string, Array<Ref<SpriteSymbol>>>();
}

void SpriteAnimationLibrary::parseAnimationData(const Dynamic& data) {
    Dynamic meta = data.get("metadata");
    Dynamic rate = meta.get("framerate");
    // A missing, non-numeric, zero or negative rate falls back to 24, so the stored rate is above
    // zero after parsing.
    frameRate = rate.isNumber() && rate.asFloat() > 0 ? rate.asFloat() : 24;
    _symbolData = newMap<std::string, Dynamic>();
    Dynamic dict = require(data, "SYMBOL_DICTIONARY", false, "Animation.json");
    Dynamic symbols = require(dict, "Symbols", true, "SYMBOL_DICTIONARY");
    for (int i = 0; i < symbols.length(); ++i) {
        Dynamic s = symbols.at(i);
        std::string name = s.get("SYMBOL_name").asString();
        _symbolData->set(name, preprocessSymbolData(s));
    }
    // Stored after the dictionary, so if a dictionary symbol has the same name as the main one,
    // the main one wins.
    Dynamic main = preprocessSymbolData(require(data, "ANIMATION", false, "Animation.json"));
    _defaultSymbolName = main.get("SYMBOL_name").asString();
    _symbolData->set(_defaultSymbolName, main);
    // The piece holder has an empty layer list, so its symbols compose no layers and count as one
    // frame long. Their picture comes from setBitmap instead. It is built already normalised and
    // skips preprocessSymbolData.
    auto holder = newAnon();
    holder->set("SYMBOL_name", BITMAP_SYMBOL_NAME);
    auto timeline = newAnon();
    timeline->set("LAYERS", newDynArray());
    holder->set("TIMELINE", timeline);
    _symbolData->set(BITMAP_SYMBOL_NAME, Dynamic(holder));
}

Dynamic SpriteAnimationLibrary::preprocessSymbolData(const Dynamic& symbolData) {
    std::string where = "symbol \"" + symbolData.get("SYMBOL_name").asString() + "\"";
    Dynamic timeline = require(symbolData, "TIMELINE", false, where);
    Dynamic layers = require(timeline, "LAYERS", true, where);
    auto* layerList = layers.as<ArrayOf<Dynamic>>();
    // The records are changed in place, so the flag keeps a second pass over the same data from
    // reversing the layers back. The wrapping below is repeatable too: a wrapped element no longer
    // has "ATLAS_SPRITE_instance" and is skipped.
    if (!timeline.get("sortedForRender").asBool()) {
        timeline.asAnon()->set("sortedForRender", true);
        if (layerList) layerList->reverse();
    }
    for (int l = 0; l < layers.length(); ++l) {
        Dynamic frames = require(layers.at(l), "Frames", true, where);
        double covered = 0;
        for (int f = 0; f < frames.length(); ++f) {
            Dynamic frame = frames.at(f);
            Dynamic elements = require(frame, "elements", true, where);
            double index = frame.get("index").asFloat(), duration = frame.get("duration").asFloat();
            // Summing the durations also limits key frames that overlap: two keys at index 0
            // lasting 40000 frames each pass the end check one by one, but together cover 80000,
            // more than 65536. Negative durations count as 0, so they cannot offset long ones.
            // This bounds the work buildFrameMaps does per layer.
            covered += std::max(0.0, duration);
            if (index < 0 || index + duration > MAX_FRAMES || covered > MAX_FRAMES)
                unreadable(where + " is longer than " + std::to_string(MAX_FRAMES) + " frames");
            auto* list = elements.as<ArrayOf<Dynamic>>();
            if (!list) continue;
            // Taken by reference, since the assignment at the end of the loop must replace the
            // element inside the list. After it, updateLayer has one kind of element to handle,
            // the symbol instance.
            for (auto& element : list->items) {
                Dynamic piece = element.get("ATLAS_SPRITE_instance");
                if (piece.isNull()) continue;
                auto inst = newAnon();
                inst->set("SYMBOL_name", BITMAP_SYMBOL_NAME);
                inst->set("Instance_Name", "InstName");
                inst->set("bitmap", piece);
                inst->set("symbolType", "graphic");
                inst->set("firstFrame", 0);
                inst->set("loop", "loop");
                inst->set(
                    "transformationPoint",
                    Dynamic(make<Anon>(std::initializer_list<std::pair<std::string, Dynamic>>{{"x", 0}, {"y", 0}})));
                inst->set("Matrix3D", STD_MATRIX3D_DATA);
                auto wrapped = newAnon();
                wrapped->set("SYMBOL_Instance", inst);
                element = Dynamic(wrapped);
            }
        }
    }
    return symbolData;
}

void SpriteAnimationLibrary::parseAtlasData(const Dynamic& data) {
    _atlas = newMap<std::string, Dynamic>();
    Dynamic sprites = data.get("ATLAS").get("SPRITES");
    for (int i = 0; i < sprites.length(); ++i) {
        Dynamic s = sprites.at(i).get("SPRITE");
        // Entries without a "SPRITE" record are skipped, and of two pieces with the same name the
        // later one is kept.
        if (s.isAnon()) _atlas->set(s.get("name").asString(), s);
    }
}

bool SpriteAnimationLibrary::placeElement() {
    if (elementsLeft > 0) {
        --elementsLeft;
        return true;
    }
    // elementsCut is set right after the trace, so the message appears once per library however
    // many further placements are refused.
    if (!elementsCut)
        TRACE("Animate atlas " + _defaultSymbolName + " places more than " + std::to_string(maxElements) +
              " symbol instances; the rest is not drawn");
    elementsCut = true;
    return false;
}

Ref<SpriteMovieClip> SpriteAnimationLibrary::createAnimation(bool noAntialiasing, const std::string& symbol) {
    // Must come before getSymbol, which copies the library's smoothing into a symbol it builds.
    smoothing = !noAntialiasing;
    std::string name = symbol.empty() ? _defaultSymbolName : symbol;
    if (!hasSymbol(name)) throw RuntimeError("Symbol not found: " + name);
    auto clip = make<SpriteMovieClip>(getSymbol(name));
    clip->library = Ref<Object>(this);
    return clip;
}

Array<std::string> SpriteAnimationLibrary::getAnimationNames(const std::string& prefix) const {
    auto out = newArray<std::string>();
    for (const auto& [name, data] : *_symbolData)
        if (name != BITMAP_SYMBOL_NAME && name.starts_with(prefix)) out->push(name);
    std::stable_sort(out->items.begin(), out->items.end(),
                     [](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
    return out;
}

Array<Ref<SpriteSymbol>> SpriteAnimationLibrary::getSymbolPool(const std::string& name) {
    auto pool = _symbolPool->get(name);
    // The new pool is stored before it is returned, so what putSymbol pushes into it is found by
    // the next getSymbol for that name.
    if (!pool) {
        pool = newArray<Ref<SpriteSymbol>>();
        _symbolPool->set(name, pool);
    }
    return pool;
}

Ref<SpriteSymbol> SpriteAnimationLibrary::getSymbol(const std::string& name) {
    auto pool = getSymbolPool(name);
    if (pool->length() > 0) {
        Ref<SpriteSymbol> s = pool->items.back();
        pool->items.pop_back();
        return s;
    }
    auto s = make<SpriteSymbol>(getSymbolData(name), this, _texture);
    // Set before the symbol is given its first bitmap, because setBitmap reads it when it creates
    // one.
    s->smoothing = smoothing;
    return s;
}

void SpriteAnimationLibrary::putSymbol(const Ref<SpriteSymbol>& symbol) {
    if (!symbol) return;
    // reset marks the symbol as not composed, so the set_currentFrame(0) below composes frame 0
    // again even if that frame was showing. A symbol is pooled under its own name, which is how
    // getSymbol can return it without checking what it is.
    symbol->reset();
    getSymbolPool(symbol->_symbolName)->push(symbol);
    symbol->set_currentFrame(0);
}

}  // namespace animateatlas
