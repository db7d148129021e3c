/*
 * Plays an Animate timeline offscreen and turns it into a collection of still frames. construct
 * reads the two JSON files and the sheet, builds a movie clip, and has getFramesArray draw each
 * label; pushOwn then gathers the results under their names. The labels of one atlas share the
 * pixel budget in picturePixelsLeft, which construct refills, so calling getFramesArray directly
 * spends what the last construct left. Errors thrown on the way are caught in construct and become
 * a trace line and null.
 */
#include "animateatlas/AtlasFrameMaker.h"

#include "Paths.h"
#include "PlaySession.h"
#include "animateatlas/displayobject/SpriteAnimationLibrary.h"
#include "animateatlas/displayobject/SpriteMovieClip.h"
#include "core/Reflect.h"
#include "core/Trace.h"
#include "flixel/graphics/FlxGraphic.h"
#include "haxe/Json.h"
#include "openfl/display/SoftwareCompositor.h"
#include "openfl/geom/Rectangle.h"

namespace animateatlas {

namespace {

// A picture at this limit on both sides has 67,108,864 pixels, so the default budget of 16384 x
// 16384 holds four of them.
constexpr int kMaxSide = 8192;  // larger frame pictures are cut to this size

// What is left of the picture budget of the atlas being built.
int64_t picturePixelsLeft = AtlasFrameMaker::MAX_PICTURE_PIXELS;

// A frame drawn from its own picture, which it owns (outside the shared
// graphic cache, so cache sweeps never empty the frames of a live sprite).
class PictureFrame : public FlxFrame {
public:
    // The base is initialised before `picture`, so g.get() is read before the move empties g. The
    // base gets a plain pointer; the Ref in `picture` keeps the graphic alive.
    explicit PictureFrame(Ref<FlxGraphic> g) : FlxFrame(g.get()), picture(std::move(g)) {}
    Ref<FlxGraphic> picture;
};

class AnimateFrames : public FlxFramesCollection {
public:
    using FlxFramesCollection::FlxFramesCollection;

    // Keeps the first frame of a name; the frame stays on its own picture.
    void pushOwn(const Ref<FlxFrame>& frame) {
        if (exists(frame->name)) return;
        // The parent is saved and put back around pushFrame because the collection is built on the
        // sprite sheet, while the frame has to draw from its own picture.
        FlxGraphic* own = frame->parent;
        pushFrame(frame);
        frame->parent = own;
    }
};

std::string withoutByteOrderMarks(std::string text) {
    static const std::string bom = "\xEF\xBB\xBF";
    // Removes the mark wherever it occurs, not just at the start. The search resumes at the erased
    // position, so two marks in a row are both found.
    for (size_t at = text.find(bom); at != std::string::npos; at = text.find(bom, at)) text.erase(at, bom.size());
    return text;
}

std::string listText(const Array<std::string>& labels) {
    std::string out = "[";
    for (int i = 0; i < labels->length(); ++i) out += (i ? "," : "") + labels->at(i);
    return out + "]";
}

Dynamic readJson(const std::string& key) {
    Dynamic text = Paths::getTextFromFile(key);
    if (text.isNull()) throw RuntimeError(key + " not found");
    return Json::parse(withoutByteOrderMarks(text.asString()), key);
}

}  // namespace

REFLECT_CLASS(AtlasFrameMaker, FlxFramesCollection, "animateatlas.AtlasFrameMaker") {
    c.staticMethod("construct",
                   [](const std::string& key, const Array<std::string>& labels, bool noAa) {
                       return AtlasFrameMaker::construct(key, labels, noAa);
                   },
                   {nullptr, false});
    c.staticMethod("getFramesArray", [](const Ref<SpriteMovieClip>& t, const std::string& label) {
        // The method takes a reference, so a null clip has to be stopped before it is
        // dereferenced.
        if (!t) throw RuntimeError("getFramesArray: no clip");
        return AtlasFrameMaker::getFramesArray(*t, label);
    });
}

int64_t AtlasFrameMaker::maxPicturePixels = AtlasFrameMaker::MAX_PICTURE_PIXELS;
int64_t AtlasFrameMaker::maxOverdraw = AtlasFrameMaker::MAX_OVERDRAW;

Ref<FlxFramesCollection> AtlasFrameMaker::construct(const std::string& key, const Array<std::string>& wanted,
                                                    bool noAntialiasing) {
    const std::string folder = "images/" + key;
    if (!Paths::isSafeKey(folder)) return nullptr;
    if (Paths::fileExists(folder + "/spritemap1.json", openfl::AssetType::TEXT)) {
        const std::string message = "Only Spritemaps made with Adobe Animate 2018 are supported";
        PlaySession::debugText(message, FlxColor(0xFFFF0000u));
        TRACE(message);
        return nullptr;
    }
    // Refilled per atlas, so one large atlas does not use up the budget of the next.
    picturePixelsLeft = maxPicturePixels;
    try {
        Dynamic animation = readJson(folder + "/Animation.json");
        Dynamic atlas = readJson(folder + "/spritemap.json");
        Ref<FlxGraphic> graphic = Paths::image(key + "/spritemap");
        if (!graphic || !graphic->bitmap) throw RuntimeError(folder + "/spritemap.png not found");
        auto library = make<SpriteAnimationLibrary>(animation, atlas, graphic->bitmap);
        Ref<SpriteMovieClip> t = library->createAnimation(noAntialiasing);
        // Null asks for the clip's own labels; an empty list is kept as it is and gives an empty
        // collection.
        Array<std::string> labels = wanted ? wanted : t->getFrameLabels();
        TRACE("Creating: " + listText(labels));
        auto collection = make<AnimateFrames>(graphic, FlxFrameCollectionType::IMAGE);
        std::vector<Array<Ref<FlxFrame>>> perLabel;
        for (const auto& label : labels->items) perLabel.push_back(getFramesArray(*t, label));
        // Names can meet across labels: frame 10 of "idle" and frame 0 of "idle1" are both
        // "idle10". The label that comes first in the list keeps the name.
        for (const auto& frames : perLabel)
            for (const auto& f : frames->items) collection->pushOwn(f);
        return collection;
    } catch (const std::exception& e) {
        TRACE("Animate atlas " + key + " could not be read: " + e.what());
        return nullptr;
    }
}

Array<Ref<FlxFrame>> AtlasFrameMaker::getFramesArray(SpriteMovieClip& t, const std::string& label) {
    t.set_currentLabel(label);
    // A plain pointer; during construct the library is kept alive by the Ref held there.
    auto* library = t.symbol->_library;
    const int start = t.getFrame(label), end = t.get_numFrames();
    std::vector<Ref<openfl::BitmapData>> pictures;
    int sourceW = 0, sourceH = 0;
    for (int i = start; i < end; ++i) {
        t.set_currentFrame(i);
        // A label runs until another one takes over. With "idle" at frame 0, "run" at 4 and 10
        // frames in all, "idle" gives frames 0 to 3 and "run" 4 to 9.
        if (t.get_currentLabel() != label) break;
        if (library->elementsCut) {
            TRACE("Animate frames from " + label + std::to_string(pictures.size()) +
                  " on are left out: the atlas "
                  "places more than " +
                  std::to_string(SpriteAnimationLibrary::maxElements) + " symbol instances");
            break;
        }
        Ref<openfl::Rectangle> bounds = t.getBounds(&t);
        // The size is the right and bottom edge, not the width and height, because the clip is
        // drawn with its origin at the picture's corner. Bounds from x 10 with width 50 need 60
        // pixels; from x -20 they need 30, and the part left of the origin is not drawn.
        int w = toInt(bounds->x + bounds->width), h = toInt(bounds->y + bounds->height);
        if (w > kMaxSide || h > kMaxSide) {
            TRACE("Animate frame " + label + std::to_string(pictures.size()) + " is cut to " +
                  std::to_string(kMaxSide) + " pixels");
            w = std::min(w, kMaxSide), h = std::min(h, kMaxSide);
        }
        // Negative sides count as 0; otherwise two of them would multiply into a positive size.
        int64_t pixels = int64_t(std::max(w, 0)) * std::max(h, 0);
        if (pixels > picturePixelsLeft) {
            TRACE("Animate frames from " + label + std::to_string(pictures.size()) +
                  " on are left out: the atlas's "
                  "pictures would pass " +
                  std::to_string(maxPicturePixels) + " pixels");
            // Emptying the budget also stops the labels that follow, so a later, smaller frame
            // does not slip in after the cut.
            picturePixelsLeft = 0;
            break;
        }
        // Nested, scaled-up or stacked pieces can draw over one picture many
        // times; the label ends at a frame that would draw too long.
        const int64_t drawn = openfl::compositor::visitedPixels(t, w, h, openfl::Matrix(), openfl::ColorTransform(),
                                                                {0, 0, w, h});
        // A 100 x 100 picture has 10,000 pixels, so at the default factor of 8 up to 80,000 visits
        // are accepted. The product is taken in double, where it cannot overflow as an int64_t
        // could. The budget is left alone here, so the next label still gets its turn.
        if (static_cast<double>(drawn) > static_cast<double>(pixels) * static_cast<double>(maxOverdraw)) {
            TRACE("Animate frames from " + label + std::to_string(pictures.size()) +
                  " on are left out: drawing it "
                  "would visit " +
                  std::to_string(drawn) + " pixels, more than " + std::to_string(maxOverdraw) + " times its picture");
            break;
        }
        // Charged only after both checks, so a refused frame costs nothing.
        picturePixelsLeft -= pixels;
        auto picture = make<openfl::BitmapData>(w, h, true, 0u);
        picture->draw(&t, nullptr, nullptr, "", nullptr, true);
        // The first picture sets the source size for the whole label. If it is 100 x 80 and the
        // second is 120 x 90, both frames report 100 x 80 as sourceSize, while `frame` keeps each
        // picture's own size.
        if (pictures.empty()) sourceW = w, sourceH = h;
        pictures.push_back(picture);
    }
    auto out = newArray<Ref<FlxFrame>>();
    for (size_t n = 0; n < pictures.size(); ++n) {
        const auto& picture = pictures[n];
        auto graphic = make<FlxGraphic>("animate:" + label + std::to_string(n), picture);
        graphic->unique = true;
        auto frame = make<PictureFrame>(graphic);
        // The loop above stops at a refused frame rather than skipping it, so the numbers run from
        // 0 without gaps.
        frame->name = label + std::to_string(n);
        frame->sourceSize->set(sourceW, sourceH);
        frame->frame->set(0, 0, picture->width, picture->height);
        out->push(frame);
    }
    return out;
}

}  // namespace animateatlas
