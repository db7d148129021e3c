/*
 * Composes one symbol's timeline into display objects, one frame at a time. set_currentFrame
 * settles the frame number and calls update when it differs from the composed one; update runs
 * updateLayer per layer, which matches the frame's elements to child symbols, configures them and
 * sets the frame of graphic children, so composition recurses down the tree. Movie clip children
 * are stepped separately by moveMovieclip_MovieClips after nextFrame or prevFrame. Children come
 * from the library's pool and return to it, and the nesting counter and the scratch matrix are
 * shared by all symbols.
 */
#include "animateatlas/displayobject/SpriteSymbol.h"

#include "animateatlas/_HelperEnums/LoopMode.h"
#include "animateatlas/_HelperEnums/SymbolType.h"
#include "animateatlas/displayobject/SpriteAnimationLibrary.h"
#include "core/Reflect.h"
#include "core/Trace.h"
#include "openfl/filters/BlurFilter.h"

#include <algorithm>

namespace animateatlas {

// Scratch storage shared by all symbols: reset and setTransformationMatrix fill it just before
// use. Do not expect its contents to survive a call into another symbol.
Ref<openfl::Matrix> SpriteSymbol::sMatrix = make<openfl::Matrix>();

namespace {

int depth = 0;  // nesting of compositions in progress
// One flag for all symbols, so excessive nesting is traced once and not once per symbol or frame.
bool depthTraced = false;

using FrameMap = MapOf<int, Dynamic>;

Dynamic layersOf(const Dynamic& data) { return data.get("TIMELINE").get("LAYERS"); }

// Returns a child to the library's pool when it is a symbol.
void recycle(SpriteAnimationLibrary* library, const Ref<openfl::DisplayObject>& child) {
    if (auto* s = dynamic_cast<SpriteSymbol*>(child.get())) library->putSymbol(Ref<SpriteSymbol>(s));
}

}  // namespace

REFLECT_CLASS(SpriteSymbol, openfl::Sprite, "animateatlas.displayobject.SpriteSymbol") {
    c.getter("currentLabel", [](SpriteSymbol& s) {
        std::string l = s.get_currentLabel();
        // Reflection reports null for a symbol without labels, where get_currentLabel itself
        // returns "".
        return s._frameLabels->length() == 0 ? Dynamic() : Dynamic(l);
    });
    c.computed("currentFrame", &SpriteSymbol::get_currentFrame, &SpriteSymbol::set_currentFrame);
    c.computed("type", &SpriteSymbol::get_type, &SpriteSymbol::set_type);
    c.computed("loopMode", &SpriteSymbol::get_loopMode, &SpriteSymbol::set_loopMode);
    c.getter("symbolName", &SpriteSymbol::get_symbolName);
    c.getter("numLayers", &SpriteSymbol::get_numLayers);
    c.getter("numFrames", &SpriteSymbol::get_numFrames);
    c.field("_data", &SpriteSymbol::_data);
    c.getter("_library", [](SpriteSymbol& s) { return Ref<SpriteAnimationLibrary>(s._library); });
    c.field("_symbolName", &SpriteSymbol::_symbolName);
    c.field("_type", &SpriteSymbol::_type);
    c.field("_loopMode", &SpriteSymbol::_loopMode);
    c.field("_currentFrame", &SpriteSymbol::_currentFrame);
    c.field("_composedFrame", &SpriteSymbol::_composedFrame);
    c.field("_bitmap", &SpriteSymbol::_bitmap);
    c.field("_numFrames", &SpriteSymbol::_numFrames);
    c.field("_numLayers", &SpriteSymbol::_numLayers);
    c.field("_frameLabels", &SpriteSymbol::_frameLabels);
    c.field("_colorTransform", &SpriteSymbol::_colorTransform);
    c.field("_layers", &SpriteSymbol::_layers);
    c.field("_texture", &SpriteSymbol::_texture);
    c.field("_tempRect", &SpriteSymbol::_tempRect);
    c.field("_zeroPoint", &SpriteSymbol::_zeroPoint);
    c.field("filterHelper", &SpriteSymbol::filterHelper);
    c.field("smoothing", &SpriteSymbol::smoothing);
    c.method("reset", &SpriteSymbol::reset);
    c.method("update", &SpriteSymbol::update);
    c.method("updateLayer", &SpriteSymbol::updateLayer);
    c.method("nextFrame", &SpriteSymbol::nextFrame);
    c.method("prevFrame", &SpriteSymbol::prevFrame);
    c.method("moveMovieclip_MovieClips", &SpriteSymbol::moveMovieclip_MovieClips, {1});
    c.method("getFrame", &SpriteSymbol::getFrame);
    c.method("getFrameLabels", &SpriteSymbol::getFrameLabels);
    c.method("getNextLabel", &SpriteSymbol::getNextLabel, {nullptr});
    c.method("getLayer", &SpriteSymbol::getLayer);
    c.method("getLayerData", &SpriteSymbol::getLayerData);
    c.method("getFrameData", &SpriteSymbol::getFrameData);
    c.method("getTexture", &SpriteSymbol::getTexture);
    c.method("setTransformationMatrix", &SpriteSymbol::setTransformationMatrix);
    c.method("setColor", &SpriteSymbol::setColor);
    c.method("setFilterData", &SpriteSymbol::setFilterData);
    c.method("setBitmap", &SpriteSymbol::setBitmap);
    c.method("setLoop", &SpriteSymbol::setLoop);
    c.method("setType", &SpriteSymbol::setType);
    c.method("createLayers", &SpriteSymbol::createLayers);
    c.method("getNumFrames", &SpriteSymbol::getNumFrames);
    c.method("_getFrameLabels", &SpriteSymbol::_getFrameLabels);
    c.method("sortLabels", [](SpriteSymbol&, const Ref<openfl::FrameLabel>& a, const Ref<openfl::FrameLabel>& b) {
        return SpriteSymbol::sortLabels(a, b);
    });
    c.staticField("sMatrix", &SpriteSymbol::sMatrix);
    // The C++ setter returns nothing; the wrapper returns the value so that callers by name get it
    // back, as with the movie clip's setters.
    c.method("set_type", [](SpriteSymbol& s, const std::string& v) {
        s.set_type(v);
        return v;
    });
    c.method("set_loopMode", [](SpriteSymbol& s, const std::string& v) {
        s.set_loopMode(v);
        return v;
    });
}

SpriteSymbol::SpriteSymbol(const Dynamic& data, SpriteAnimationLibrary* library, const Ref<openfl::BitmapData>& texture)
    : _data(data), _library(library) {
    smoothing = true;
    // No real frame is -1, so the first set_currentFrame composes whatever frame it lands on.
    _composedFrame = -1;
    // Set before createLayers, which uses the count to decide between separate layer sprites and
    // the symbol itself.
    _numLayers = layersOf(data).length();
    _numFrames = getNumFrames();
    _frameLabels = _getFrameLabels();
    _symbolName = data.get("SYMBOL_name").asString();
    _type = SymbolType::GRAPHIC;
    _loopMode = LoopMode::LOOP;
    _texture = texture;
    createLayers();
    buildFrameMaps();
}

void SpriteSymbol::createLayers() {
    if (_layers) throw RuntimeError("You must not call this twice");
    _layers = newArray<Ref<openfl::Sprite>>();
    // With zero or one layer the symbol is its own container, which container() works out from the
    // null entry. With three layers, three sprites are added in record order, so the first record
    // lies at the bottom.
    if (_numLayers < 2) {
        _layers->push(nullptr);  // the symbol itself (not held, to avoid a cycle)
        return;
    }
    Dynamic layers = layersOf(_data);
    for (int i = 0; i < _numLayers; ++i) {
        auto layer = make<openfl::Sprite>();
        layer->name = layers.at(i).get("Layer_name").asString();
        addChild(layer);
        _layers->push(layer);
    }
}

void SpriteSymbol::buildFrameMaps() {
    Dynamic layers = layersOf(_data);
    for (int l = 0; l < layers.length(); ++l) {
        Anon* layer = layers.at(l).asAnon();
        // The maps live in the layer records, which the library keeps per symbol name, so the
        // first instance builds them and later instances of that symbol stop here.
        if (!layer || layer->get("FrameMap").as<FrameMap>()) return;
        auto map = make<FrameMap>();
        Dynamic frames = layer->get("Frames");
        for (int k = 0; k < frames.length(); ++k) {
            Dynamic key = frames.at(k);
            int index = key.get("index").asInt(), duration = key.get("duration").asInt();
            // A key with index 5 and duration 3 is entered under frames 5, 6 and 7. Where keys
            // overlap, the later one in the list replaces the earlier.
            for (int j = 0; j < duration; ++j) map->set(index + j, key);
        }
        layer->set("FrameMap", Dynamic(map));
    }
}

// The length is that of the longest layer: the first key's index plus all durations. A layer
// starting at 2 with durations 5 and 10 gives 17. A symbol with no frames still counts as one,
// which keeps the modulo in set_currentFrame valid.
int SpriteSymbol::getNumFrames() const {
    int most = 0;
    Dynamic layers = layersOf(_data);
    for (int l = 0; l < layers.length(); ++l) {
        Dynamic frames = layers.at(l).get("Frames");
        if (frames.length() == 0) continue;
        long total = frames.at(0).get("index").asInt();
        for (int k = 0; k < frames.length(); ++k) total += frames.at(k).get("duration").asInt();
        most = std::max(most, static_cast<int>(std::clamp<long>(total, 0, SpriteAnimationLibrary::MAX_FRAMES)));
    }
    return most == 0 ? 1 : most;
}

Array<Ref<openfl::FrameLabel>> SpriteSymbol::_getFrameLabels() const {
    auto out = newArray<Ref<openfl::FrameLabel>>();
    Dynamic layers = layersOf(_data);
    for (int l = 0; l < layers.length(); ++l) {
        Dynamic frames = layers.at(l).get("Frames");
        for (int k = 0; k < frames.length(); ++k) {
            Dynamic key = frames.at(k);
            Dynamic name = key.get("name");
            if (!name.isNull()) out->push(make<openfl::FrameLabel>(name.asString(), key.get("index").asInt()));
        }
    }
    // get_currentLabel and getNextLabel stop at the first match and so depend on this ascending
    // frame order across all layers.
    out->sort(sortLabels);
    return out;
}

int SpriteSymbol::sortLabels(const Ref<openfl::FrameLabel>& a, const Ref<openfl::FrameLabel>& b) {
    if (a->frame < b->frame) return -1;
    if (a->frame > b->frame) return 1;
    return 0;
}

// Finds the last label at or before the current frame. With "idle" at 0 and "run" at 10, frame 5
// gives "idle" and frame 12 gives "run". Before the first label's frame, the first label is still
// reported.
std::string SpriteSymbol::get_currentLabel() const {
    const auto& labels = _frameLabels->items;
    if (labels.empty()) return "";
    std::string result = labels[0]->name;
    for (size_t i = 1; i < labels.size(); ++i) {
        if (labels[i]->frame > _currentFrame) break;
        result = labels[i]->name;
    }
    return result;
}

// Returns -1 for an unknown label. If a name occurs more than once, the first in the sorted list
// is used.
int SpriteSymbol::getFrame(const std::string& label) const {
    for (const auto& l : _frameLabels->items)
        if (l->name == label) return l->frame;
    return -1;
}

Array<std::string> SpriteSymbol::getFrameLabels() const {
    auto out = newArray<std::string>();
    for (const auto& l : _frameLabels->items) out->push(l->name);
    return out;
}

std::string SpriteSymbol::getNextLabel(const Dynamic& fromLabel) const {
    const auto& labels = _frameLabels->items;
    if (labels.empty()) return "";
    // Null starts from the current label. An unknown label starts from -1, so the search gives the
    // first label.
    int start = getFrame(fromLabel.isNull() ? get_currentLabel() : fromLabel.asString());
    for (const auto& l : labels)
        if (l->frame > start) return l->name;
    // Nothing lies after the starting label, so the search wraps round to the first.
    return labels[0]->name;
}

Ref<openfl::Sprite> SpriteSymbol::getLayer(int index) const { return container(index); }

Ref<openfl::Sprite> SpriteSymbol::container(int index) const {
    // An index out of range gives null, which differs from a null entry in `_layers`: that one
    // stands for the symbol itself.
    if (index < 0 || index >= _layers->length()) return nullptr;
    Ref<openfl::Sprite> c = _layers->at(index);
    return c ? c : Ref<openfl::Sprite>(const_cast<SpriteSymbol*>(this));
}

Dynamic SpriteSymbol::getLayerData(int index) const { return layersOf(_data).at(index); }

// Looks the frame up in the map made by buildFrameMaps, so a frame inside a long key is found
// without scanning the keys. The result is null where no key covers the frame.
Dynamic SpriteSymbol::getFrameData(int layerIndex, int frameIndex) const {
    Dynamic layer = getLayerData(layerIndex);
    auto* map = layer.get("FrameMap").as<FrameMap>();
    if (!map) return Dynamic();
    const Dynamic* found = map->find(frameIndex);
    return found ? *found : Dynamic();
}

void SpriteSymbol::set_currentFrame(int value) {
    int n = std::max(1, _numFrames);
    // Negative frames count back from the end: with 10 frames, -1 becomes 9, -2 becomes 8 and -11
    // becomes 9 again.
    if (value < 0) value = n - 1 - ((-(static_cast<long>(value) + 1)) % n);
    // Looping wraps, so 23 of 10 frames becomes 3, while play-once holds the last frame, 9.
    int frame = _loopMode == LoopMode::PLAY_ONCE ? std::clamp(value, 0, n - 1) : value % n;
    _currentFrame = frame;
    // Setting the frame already composed does nothing, which spares the whole subtree; reset
    // clears _composedFrame to force the work.
    if (_currentFrame != _composedFrame) update();
}

void SpriteSymbol::set_type(const std::string& value) {
    // Checked before the assignment, so a rejected value leaves the type unchanged.
    if (!SymbolType::isValid(value)) throw RuntimeError("Invalid symbol type: " + value);
    _type = value;
}

void SpriteSymbol::set_loopMode(const std::string& value) {
    if (!LoopMode::isValid(value)) throw RuntimeError("Invalid loop mode: " + value);
    // Changing the mode does not recompose; it takes effect at the next frame change.
    _loopMode = value;
}

void SpriteSymbol::reset() {
    sMatrix->identity();
    setMatrix(*sMatrix);
    set_alpha(1);
    _currentFrame = 0;
    // Children are left in place. The -1 makes the next set_currentFrame go through updateLayer,
    // which reuses the ones that still fit.
    _composedFrame = -1;
}

void SpriteSymbol::update() {
    // Children compose inside their parent's update, so a symbol that contains itself would
    // recurse without end but for this limit. _composedFrame is left alone here, so a later call
    // can try again.
    if (depth >= MAX_DEPTH) {
        if (!depthTraced) TRACE("Animate symbol " + _symbolName + " nests too deep; the rest is not drawn");
        depthTraced = true;
        return;
    }
    ++depth;
    try {
        for (int i = 0; i < _numLayers; ++i) updateLayer(i);
    } catch (...) {
        // The counter is shared, so it must be restored on an exception too; otherwise later
        // compositions would start partway to the limit.
        --depth;
        throw;
    }
    --depth;
    // Recorded after all layers are done, so a composition that throws is not taken for a finished
    // one.
    _composedFrame = _currentFrame;
}

// Brings the layer's container in line with the key frame that covers the current frame. The
// element at position i is matched with the child at position i, and a child with the right symbol
// name is reused, which lets a movie clip keep its own frame while the parent moves on.
void SpriteSymbol::updateLayer(int layerIndex) {
    Ref<openfl::Sprite> container = this->container(layerIndex);
    if (!container) return;
    const int frame = _currentFrame;
    Dynamic key = getFrameData(layerIndex, frame);
    Dynamic elements = key.get("elements");
    int n = elements.length();
    for (int i = 0; i < n; ++i) {
        Dynamic inst = elements.at(i).get("SYMBOL_Instance");
        if (inst.isNull()) continue;
        if (!_library->placeElement()) {
            // With the budget spent, the element count is cut to i, so the loop at the end removes
            // the children from here on.
            n = i;
            break;
        }
        std::string name = inst.get("SYMBOL_name").asString();
        // An instance of an unknown symbol falls back to the piece holder. Its record normally has
        // no "bitmap", so setBitmap detaches any picture and nothing is drawn, but the slot stays
        // filled and later elements keep their positions.
        if (!_library->hasSymbol(name)) name = SpriteAnimationLibrary::BITMAP_SYMBOL_NAME;
        Ref<openfl::DisplayObject> old = container->numChildren() > i ? container->getChildAt(i) : nullptr;
        Ref<SpriteSymbol> child(dynamic_cast<SpriteSymbol*>(old.get()));
        if (!child || child->_symbolName != name) {
            if (old) {
                // Taken out of the container before it is pooled, because a pooled symbol may be
                // handed to another parent by the next getSymbol.
                container->removeChild(old);
                recycle(_library, old);
            }
            child = _library->getSymbol(name);
            container->addChildAt(child, i);
        }
        child->setTransformationMatrix(inst.get("Matrix3D"));
        child->setBitmap(inst.get("bitmap"));
        child->setFilterData(inst.get("filters"));
        child->setColor(inst.get("color"));
        // Loop mode and type must be set before the branch below, which reads both to choose the
        // frame.
        child->setLoop(inst.get("loop"));
        child->setType(inst.get("symbolType"));
        // A graphic's frame follows from its parent's frame. A movie clip is left at its own
        // frame, which moveMovieclip_MovieClips advances.
        if (child->_type == SymbolType::GRAPHIC) {
            // Both stay within the timeline bound, so the sums below cannot overflow.
            int first = std::clamp(inst.get("firstFrame").asInt(), 0, SpriteAnimationLibrary::MAX_FRAMES);
            int age = std::clamp(frame - key.get("index").asInt(), -SpriteAnimationLibrary::MAX_FRAMES,
                                 SpriteAnimationLibrary::MAX_FRAMES);
            int target;
            // Say firstFrame is 3, the key starts at 10 and the parent is at 14, so the age is 4.
            // A child of 5 frames then shows 3 as a single frame and (3 + 4) % 5 = 2 when looping;
            // playing once asks for 7, which set_currentFrame clamps to 4.
            if (child->_loopMode == LoopMode::SINGLE_FRAME) target = first;
            else if (child->_loopMode == LoopMode::LOOP) target = (first + age) % std::max(1, child->_numFrames);
            else target = first + age;
            child->set_currentFrame(target);
        }
    }
    // Removes children left over from a frame with more elements. The index stays at n because the
    // remaining ones shift down after each removal.
    while (container->numChildren() > n) {
        Ref<openfl::DisplayObject> extra = container->getChildAt(n);
        container->removeChildAt(n);
        recycle(_library, extra);
    }
}

void SpriteSymbol::setTransformationMatrix(const Dynamic& data) {
    openfl::Matrix& s = *sMatrix;
    // Takes the two-dimensional part of the 4 by 4 matrix: the upper left 2 by 2 block, and the
    // translation from the fourth row, m30 and m31.
    s.a = data.get("m00").asFloat();
    s.b = data.get("m01").asFloat();
    s.c = data.get("m10").asFloat();
    s.d = data.get("m11").asFloat();
    s.tx = data.get("m30").asFloat();
    s.ty = data.get("m31").asFloat();
    const openfl::Matrix& m = matrix();
    // The matrix is set when one of the six values differs, so an instance that did not move is
    // left untouched.
    if (m.a != s.a || m.b != s.b || m.c != s.c || m.d != s.d || m.tx != s.tx || m.ty != s.ty) setMatrix(s);
}

void SpriteSymbol::setColor(const Dynamic& data) {
    // Starts as the neutral transform and is applied even for null data, so a reused child loses
    // the tint of its previous element.
    openfl::ColorTransform ct;
    if (!data.isNull()) {
        auto num = [&](const char* k, double def) {
            Dynamic v = data.get(k);
            // A missing or non-numeric entry falls back to its neutral value, 1 for multipliers
            // and 0 for offsets.
            return v.isNumber() ? v.asFloat() : def;
        };
        ct.redMultiplier = num("RedMultiplier", 1);
        ct.greenMultiplier = num("greenMultiplier", 1);
        ct.blueMultiplier = num("blueMultiplier", 1);
        ct.alphaMultiplier = num("alphaMultiplier", 1);
        ct.redOffset = num("redOffset", 0);
        ct.greenOffset = num("greenOffset", 0);
        ct.blueOffset = num("blueOffset", 0);
        ct.alphaOffset = num("AlphaOffset", 0);
    }
    setColorTransform(ct);
}

void SpriteSymbol::setFilterData(const Dynamic& data) {
    Dynamic blur = data.get("BlurFilter");
    if (!blur.isNull())
        (void)make<openfl::BlurFilter>(blur.get("blurX").asFloat(), blur.get("blurY").asFloat(),
                                       blur.get("quality").asInt());
}

void SpriteSymbol::setBitmap(const Dynamic& data) {
    auto detach = [&] {
        // Detaching keeps `_bitmap` itself, so it can be filled and attached again when the symbol
        // is reused for another piece.
        if (_bitmap && _bitmap->parent) _bitmap->parent->removeChild(_bitmap);
    };
    if (data.isNull()) {
        detach();
        return;
    }
    Dynamic piece = _library->getSpriteData(data.get("name").asString());
    if (!_bitmap) {
        // Starts with a one-pixel placeholder; the real picture is assigned below once the piece's
        // region is known.
        _bitmap = make<openfl::Bitmap>(make<openfl::BitmapData>(1, 1, true, 0xFFFFFFFFu), openfl::PixelSnapping::AUTO,
                                       smoothing);
        addChild(_bitmap);
    }
    if (piece.isNull()) {
        // A piece the spritemap lacks shows nothing.
        detach();
        return;
    }
    double px = piece.get("x").asFloat(), py = piece.get("y").asFloat();
    double pw = piece.get("w").asFloat(), ph = piece.get("h").asFloat();
    // _tempRect remembers the region last copied, so a piece that stays the same from frame to
    // frame skips the allocation and the pixel copy and is just positioned again.
    if (px != _tempRect->x || py != _tempRect->y || pw != _tempRect->width || ph != _tempRect->height) {
        auto picture = make<openfl::BitmapData>(toInt(pw), toInt(ph), true, 0xFFFFFFFFu);
        _tempRect->x = px, _tempRect->y = py, _tempRect->width = pw, _tempRect->height = ph;
        // Without a texture the picture keeps its opaque white fill at the size of the piece.
        if (_texture)
            picture->copyPixels(*_texture, toInt(px), toInt(py), toInt(pw), toInt(ph), toInt(_zeroPoint->x),
                                toInt(_zeroPoint->y), false);
        _bitmap->bitmapData = picture;
        _bitmap->smoothing = smoothing;
    }
    Dynamic pos = data.get("Position");
    double x = pos.get("x").asFloat(), y = pos.get("y").asFloat();
    if (piece.get("rotated").asBool()) {
        // The turn by -90 degrees swings the picture's width upwards from its origin, so y is
        // moved down by that width. A piece with w 40 and h 20 at (10, 5) is put at (10, 45) and
        // covers x 10 to 30 and y 5 to 45.
        _bitmap->set_rotation(-90);
        _bitmap->set_x(x);
        _bitmap->set_y(y + pw);
    } else {
        // Set explicitly because the bitmap is reused and may still be turned from a rotated
        // piece.
        _bitmap->set_rotation(0);
        _bitmap->set_x(x);
        _bitmap->set_y(y);
    }
    // Also attaches the bitmap again after an earlier detach. The piece holder has no layers, so
    // no composed children compete for index 0.
    addChildAt(_bitmap, 0);
}

// A missing loop mode resets to looping, whereas setType below keeps the current type when it gets
// null.
void SpriteSymbol::setLoop(const Dynamic& data) { _loopMode = data.isNull() ? LoopMode::LOOP : data.asString(); }

void SpriteSymbol::setType(const Dynamic& data) {
    if (!data.isNull()) _type = data.asString();
}

void SpriteSymbol::nextFrame() {
    // A single-frame symbol holds its own frame, but the call below still runs, so movie clips
    // nested in it go on playing.
    if (_loopMode != LoopMode::SINGLE_FRAME) set_currentFrame(_currentFrame + 1);
    // Runs after the frame change, so the walk covers the children of the new frame.
    moveMovieclip_MovieClips(1);
}

void SpriteSymbol::prevFrame() {
    // In a looping symbol, stepping back from frame 0 gives -1, which set_currentFrame turns into
    // the last frame.
    if (_loopMode != LoopMode::SINGLE_FRAME) set_currentFrame(_currentFrame - 1);
    moveMovieclip_MovieClips(-1);
}

// Steps the movie clips in this subtree by `direction`. Graphics are not stepped here, since
// updateLayer derives their frame from the parent, but they are still walked because a movie clip
// can sit below them.
void SpriteSymbol::moveMovieclip_MovieClips(int direction) {
    if (_type == SymbolType::MOVIE_CLIP) set_currentFrame(_currentFrame + direction);
    for (int l = 0; l < _numLayers; ++l) {
        Ref<openfl::Sprite> container = this->container(l);
        if (!container) continue;
        // Iterates over a copy that holds references, so the list being walked stays fixed and its
        // children stay alive if a step changes the display tree.
        std::vector<Ref<openfl::DisplayObject>> children = container->children();
        for (auto& child : children)
            if (auto* s = dynamic_cast<SpriteSymbol*>(child.get())) s->moveMovieclip_MovieClips(direction);
    }
}

}  // namespace animateatlas
