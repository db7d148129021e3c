/*
 * Builds animation atlases from short JSON texts and checks how symbols are read, pooled, composed
 * and stepped. The text builders nest: pieces or instances go into keyframes, keyframes into
 * layers, layers into a symbol's timeline, and the finished text is parsed together with a plain
 * 64x64 bitmap into a library. The tests then take symbols or movie clips from that library, write
 * a frame or pass elapsed time, and read back the children this composed. Later checks in a test
 * often depend on the frame or pool state left by earlier ones, so their order matters.
 */
#include "animateatlas/AtlasFrameMaker.h"
#include "animateatlas/_HelperEnums/LoopMode.h"
#include "animateatlas/_HelperEnums/SymbolType.h"
#include "animateatlas/displayobject/SpriteAnimationLibrary.h"
#include "animateatlas/displayobject/SpriteMovieClip.h"
#include "animateatlas/displayobject/SpriteSymbol.h"
#include "core/ClassInfo.h"
#include "haxe/Json.h"

#include <gtest/gtest.h>

namespace {

using namespace animateatlas;

// An "Animation.json" text: the main symbol "Main" with the given layers
// (JSON text of the "LAYERS" list) and a dictionary of extra symbols.
std::string animationText(const std::string& mainLayers, const std::string& symbols = "",
                          const std::string& extra = "") {
    // mainLayers is a whole list with its brackets, while symbols is only the comma-separated
    // inside of one. extra lands after the dictionary, so a non-empty value has to begin with a
    // comma, as in `, "metadata": {}`.
    return R"({"ANIMATION": {"SYMBOL_name": "Main", "TIMELINE": {"LAYERS": )" + mainLayers +
           R"(}}, "SYMBOL_DICTIONARY": {"Symbols": [)" + symbols + "]}" + extra + "}";
}
// layers needs its own brackets here too. timelineExtra goes inside TIMELINE, right after LAYERS,
// and must start with a comma.
std::string symbol(const std::string& name, const std::string& layers, const std::string& timelineExtra = "") {
    return R"({"SYMBOL_name": ")" + name + R"(", "TIMELINE": {"LAYERS": )" + layers + timelineExtra + "}}";
}
// One layer of keyframes {index, duration, elements[, name]}.
std::string layer(const std::string& name, const std::string& frames) {
    return R"({"Layer_name": ")" + name + R"(", "Frames": [)" + frames + "]}";
}
// Covers frames index to index + duration - 1, so key(10, 10) fills 10 to 19. An empty label
// leaves the "name" field out altogether instead of writing an empty one.
std::string key(int index, int duration, const std::string& elements = "", const std::string& label = "") {
    return R"({"index": )" + std::to_string(index) + R"(, "duration": )" + std::to_string(duration) +
           (label.empty() ? "" : R"(, "name": ")" + label + "\"") + R"(, "elements": [)" + elements + "]}";
}
// Only the diagonal of the matrix is written, so instances made here are read with the other
// entries absent. extra joins the instance's own fields after the matrix and must start with a
// comma.
std::string inst(const std::string& name, const std::string& extra = "") {
    return R"({"SYMBOL_Instance": {"SYMBOL_name": ")" + name +
           R"(", "Matrix3D": {"m00": 1, "m11": 1, "m22": 1, "m33": 1})" + extra + "}}";
}
std::string piece(const std::string& name, int x, int y) {
    return R"({"ATLAS_SPRITE_instance": {"name": ")" + name + R"(", "Position": {"x": )" + std::to_string(x) +
           R"(, "y": )" + std::to_string(y) + "}}}";
}
// "long" is stored turned: w and h describe its rectangle in the sheet, 40 wide and 10 high, while
// on stage it stands 40 high.
const char* kSprites = R"({"ATLAS": {"SPRITES": [
    {"SPRITE": {"name": "0003", "x": 0, "y": 0, "w": 4, "h": 2}},
    {"SPRITE": {"name": "long", "x": 0, "y": 0, "w": 40, "h": 10, "rotated": true}}]}})";

// One opaque colour fills the bitmap, so a correct cut shows it at whichever pixel is sampled.
// Both rectangles of kSprites fit inside the 64x64 area.
Ref<SpriteAnimationLibrary> library(const std::string& animation, const std::string& sprites = kSprites) {
    return make<SpriteAnimationLibrary>(Json::parse(animation), Json::parse(sprites),
                                        make<openfl::BitmapData>(64, 64, true, 0xFF102030u));
}

// An empty result means that nothing was thrown, so comparing with a full message also proves the
// throw. Exceptions not derived from std::exception pass through and fail the test.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

TEST(AnimateLibrary, ReadsFrameRateSymbolsAndPieces) {
    struct Case {
        const char* meta;
        double rate;
    };
    // A missing, zero or negative rate reads as 24; only the positive 30 is taken over.
    for (auto k :
         {Case{"", 24}, Case{R"(, "metadata": {"framerate": 0})", 24}, Case{R"(, "metadata": {"framerate": -5})", 24},
          Case{R"(, "metadata": {"framerate": 30})", 30}, Case{R"(, "metadata": {})", 24}})
        EXPECT_DOUBLE_EQ(library(animationText("[]", "", k.meta))->frameRate, k.rate) << k.meta;

    // The main symbol replaces a dictionary symbol of its name; layers are
    // reversed into drawing order once, pieces wrapped as piece holders.
    auto lib = library(animationText(
        "[" + layer("top", key(0, 1, piece("0003", 4, 9))) + "," + layer("bottom", "") + "]",
        symbol("Main", "[]") + "," + symbol("b", "[]") + "," + symbol("A", "[]") + "," +
            symbol("c", "[" + layer("1", "") + "," + layer("2", "") + "]", R"(, "sortedForRender": true)")));
    Dynamic main = lib->getSymbolData("Main");
    Dynamic layers = main.get("TIMELINE").get("LAYERS");
    // Two layers prove that the main timeline won, because the dictionary's own "Main" has none.
    // The check is fatal since the lines below index into the list.
    ASSERT_EQ(layers.length(), 2);
    EXPECT_EQ(layers.at(0).get("Layer_name").asString(), "bottom");
    // The flag marks a timeline as already reversed. Without it, a second pass would turn the
    // layers back into file order.
    EXPECT_TRUE(main.get("TIMELINE").get("sortedForRender").asBool());
    Dynamic wrapped = layers.at(1).get("Frames").at(0).get("elements").at(0).get("SYMBOL_Instance");
    EXPECT_EQ(wrapped.get("SYMBOL_name").asString(), SpriteAnimationLibrary::BITMAP_SYMBOL_NAME);
    // The original piece data is kept whole under "bitmap"; the fields checked next are defaults
    // the wrapper adds, as the piece's text has none of them.
    EXPECT_EQ(wrapped.get("bitmap").get("Position").get("y").asInt(), 9);
    EXPECT_EQ(wrapped.get("firstFrame").asInt(), 0);
    EXPECT_EQ(wrapped.get("loop").asString(), "loop");
    EXPECT_EQ(wrapped.get("symbolType").asString(), "graphic");
    EXPECT_DOUBLE_EQ(wrapped.get("Matrix3D").get("m33").asFloat(), 1);
    EXPECT_DOUBLE_EQ(wrapped.get("Matrix3D").get("m30").asFloat(), 0);
    // "c" arrives with sortedForRender already true, so its layers stay as written and "1" remains
    // first.
    EXPECT_EQ(lib->getSymbolData("c").get("TIMELINE").get("LAYERS").at(0).get("Layer_name").asString(), "1");
    // The order ignores case: plain byte order would put "Main" before "b". "Main" is listed once
    // although the text defines it twice, and the bitmap holder symbol is not listed even though
    // hasSymbol knows it.
    EXPECT_EQ(lib->getAnimationNames()->items, (std::vector<std::string>{"A", "b", "c", "Main"}));
    EXPECT_EQ(lib->getAnimationNames("c")->items, (std::vector<std::string>{"c"}));
    EXPECT_TRUE(lib->hasSymbol(SpriteAnimationLibrary::BITMAP_SYMBOL_NAME));
    EXPECT_DOUBLE_EQ(lib->getSpriteData("0003").get("w").asFloat(), 4);
    // An unknown piece gives null instead of an error, unlike an unknown symbol below.
    EXPECT_TRUE(lib->getSpriteData("none").isNull());
    EXPECT_TRUE(library(animationText("[]"), "{}")->_atlas->size() == 0);

    EXPECT_EQ(errorOf([&] { lib->createAnimation(false, "ghost"); }), "Symbol not found: ghost");
    EXPECT_NE(errorOf([] { library(R"({"SYMBOL_DICTIONARY": {"Symbols": []}})"); }).find("Unreadable"),
              std::string::npos);
    // 1 << 20 is 1048576 frames, past the timeline bound, and the load itself is what fails.
    EXPECT_NE(errorOf([] { library(animationText("[" + layer("x", key(0, 1 << 20)) + "]")); }).find("longer"),
              std::string::npos);
}

TEST(AnimateLibrary, PoolsInstancesLastInFirstOut) {
    auto lib = library(animationText("[]", symbol("x", "[]")));
    auto a = lib->getSymbol("x"), b = lib->getSymbol("x");
    EXPECT_NE(a.get(), b.get());
    a->set_alpha(0.3);
    lib->putSymbol(a);
    // Returning an instance to the pool resets it, so the 0.3 set above can't leak into its next
    // use.
    EXPECT_DOUBLE_EQ(a->get_alpha(), 1);
    lib->putSymbol(b);
    // a went in first and b second, so b comes out first.
    EXPECT_EQ(lib->getSymbol("x").get(), b.get());
    EXPECT_EQ(lib->getSymbol("x").get(), a.get());
    lib->smoothing = false;
    // Both pooled instances are out again, so this one is made new and takes the library's current
    // smoothing.
    EXPECT_FALSE(lib->getSymbol("x")->smoothing);
    EXPECT_FALSE(lib->createAnimation(true)->symbol->smoothing);
}

TEST(AnimateSymbol, KeyframesLabelsAndFrameWrapping) {
    auto lib = library(animationText("[" + layer("a", key(0, 10, inst("A"), "a") + "," + key(10, 10, inst("B"))) + "," +
                                         layer("late", key(5, 3, inst("A"), "b")) + "]",
                                     symbol("A", "[]") + "," + symbol("B", "[]")));
    auto clip = lib->createAnimation();
    auto& s = *clip->symbol;
    // The longest layer decides: "a" ends at 20, "late" already at 8.
    EXPECT_EQ(s.get_numFrames(), 20);
    EXPECT_EQ(s.get_numLayers(), 2);
    // Moves the symbol itself and leaves it on the asked frame; "-" stands for a layer with no
    // child there.
    auto nameAt = [&](int layerIndex, int frame) {
        s.set_currentFrame(frame);
        auto c = s.getLayer(layerIndex);
        if (c->numChildren() == 0) return std::string("-");
        return dynamic_cast<SpriteSymbol*>(c->getChildAt(0).get())->_symbolName;
    };
    // Drawing order: "late" is layer 0.
    for (int f : {0, 4, 8, 19}) EXPECT_EQ(nameAt(0, f), "-") << f;
    for (int f : {5, 7}) EXPECT_EQ(nameAt(0, f), "A") << f;
    for (int f : {0, 9}) EXPECT_EQ(nameAt(1, f), "A") << f;
    // X -> Y at the same position: one child, the old one pooled once.
    int pooled = lib->getSymbolPool("A")->length();
    // The loop above left the symbol on frame 9 with A in layer 1. "late" is empty on both 9 and
    // 10, so exactly one A goes back to the pool.
    EXPECT_EQ(nameAt(1, 10), "B");
    EXPECT_EQ(s.getLayer(1)->numChildren(), 1);
    EXPECT_EQ(lib->getSymbolPool("A")->length(), pooled + 1);

    // Layer 0 is "late", which carries "b" at frame 5, yet "a" at frame 0 comes first: the list
    // doesn't follow layer order.
    EXPECT_EQ(s.getFrameLabels()->items, (std::vector<std::string>{"a", "b"}));
    struct LabelCase {
        int frame;
        const char* label;
    };
    // A label holds until the next one begins, not until its keyframe ends: "b" sits on a key
    // covering 5 to 7 but still applies at 19.
    for (auto k : {LabelCase{0, "a"}, LabelCase{4, "a"}, LabelCase{5, "b"}, LabelCase{19, "b"}}) {
        s.set_currentFrame(k.frame);
        EXPECT_EQ(s.get_currentLabel(), k.label) << k.frame;
    }
    s.set_currentFrame(6);
    // Frame 6 is under "b", the last label, so the next one wraps round to "a".
    EXPECT_EQ(s.getNextLabel(), "a");
    EXPECT_EQ(s.getNextLabel(Dynamic("a")), "b");
    EXPECT_EQ(s.getFrame("c"), -1);

    // Writing frames: wrap in "loop", clamp in "playonce" after negatives wrap.
    auto fiveClip = library(animationText("[" + layer("x", key(0, 5)) + "]"))->createAnimation();
    auto five = fiveClip->symbol;
    struct FrameCase {
        const char* mode;
        int write, read;
    };
    // With five frames, 7 wraps to 7 - 5 = 2 and -6 to -6 + 10 = 4. In "playonce" 7 is held at the
    // last frame, 4, while "singleframe" wraps 12 to 2. The mode is set before the frame because
    // it decides how the write is bounded.
    for (auto k :
         {FrameCase{"loop", 7, 2}, FrameCase{"loop", -1, 4}, FrameCase{"loop", -6, 4}, FrameCase{"playonce", 7, 4},
          FrameCase{"playonce", -1, 4}, FrameCase{"playonce", -6, 4}, FrameCase{"singleframe", 12, 2}}) {
        five->set_loopMode(k.mode);
        five->set_currentFrame(k.write);
        EXPECT_EQ(five->get_currentFrame(), k.read) << k.mode << " " << k.write;
    }
    // A symbol without layers: one frame, nothing to compose.
    auto empty = lib->getSymbol("A");
    EXPECT_EQ(empty->get_numFrames(), 1);
    EXPECT_EQ(empty->get_numLayers(), 0);
    empty->set_currentFrame(3);
    EXPECT_EQ(empty->numChildren(), 0);
    // The layers were already created when the instance was made, and that counts even for a
    // symbol that has none.
    EXPECT_EQ(errorOf([&] { empty->createLayers(); }), "You must not call this twice");
}

TEST(AnimateSymbol, GraphicChildrenFollowTheParentByLoopMode) {
    struct Case {
        const char* loop;
        std::vector<int> frames;
    };
    // The child has 4 frames and starts at 2, and its age counts from the start of the parent's
    // key at 10. At parent frame 12 the age is 2: "loop" gives (2 + 2) % 4 = 0, "playonce" stops
    // at 3, "singleframe" stays at 2.
    for (auto k :
         {Case{"loop", {2, 3, 0, 1, 2}}, Case{"playonce", {2, 3, 3, 3, 3}}, Case{"singleframe", {2, 2, 2, 2, 2}}}) {
        auto lib = library(animationText(
            "[" +
                layer("x",
                      key(0, 10) + "," +
                          key(10, 5, inst("Child", std::string(R"(, "firstFrame": 2, "loop": ")") + k.loop + "\""))) +
                "]",
            symbol("Child", "[" + layer("c", key(0, 4)) + "]")));
        auto owner = lib->createAnimation();
        auto& s = *owner->symbol;
        std::vector<int> seen;
        for (int f = 10; f < 15; ++f) {
            s.set_currentFrame(f);
            // With a single layer the element is a direct child of the symbol, so no getLayer call
            // is needed.
            seen.push_back(dynamic_cast<SpriteSymbol*>(s.getChildAt(0).get())->get_currentFrame());
        }
        EXPECT_EQ(seen, k.frames) << k.loop;
    }
    // A movie clip child steps on its own when the top symbol steps.
    auto lib = library(animationText("[" + layer("x", key(0, 3, inst("Clip", R"(, "symbolType": "movieclip")"))) + "]",
                                     symbol("Clip", "[" + layer("c", key(0, 4)) + "]")));
    auto clip = lib->createAnimation();
    clip->set_currentFrame(0);
    auto* child = dynamic_cast<SpriteSymbol*>(clip->symbol->getChildAt(0).get());
    ASSERT_TRUE(child);
    EXPECT_EQ(child->get_type(), "movieclip");
    // Frames 0 to 2 belong to one keyframe, so both steps keep the same child and the raw pointer
    // remains valid.
    clip->symbol->nextFrame();
    clip->symbol->nextFrame();
    EXPECT_EQ(clip->get_currentFrame(), 2);
    EXPECT_EQ(child->get_currentFrame(), 2);
    // Element data sets any type unchecked; checked writes refuse and keep the value.
    EXPECT_EQ(errorOf([&] { child->set_type("sprite"); }), "Invalid symbol type: sprite");
    EXPECT_EQ(child->get_type(), "movieclip");
    child->setType(Dynamic("sprite"));
    EXPECT_EQ(child->get_type(), "sprite");
}

TEST(AnimateSymbol, FirstFrameNearTheIntLimitIsBounded) {
    // firstFrame is clamped to the timeline bound before the loop arithmetic.
    for (const char* loop : {"loop", "playonce", "singleframe"}) {
        auto lib = library(animationText(
            "[" +
                layer("x",
                      key(0, 4, inst("Child", std::string(R"(, "firstFrame": 2147483647, "loop": ")") + loop + "\""))) +
                "]",
            symbol("Child", "[" + layer("c", key(0, 4)) + "]")));
        auto owner = lib->createAnimation();
        for (int f = 0; f < 4; ++f) {
            owner->symbol->set_currentFrame(f);
            int child = dynamic_cast<SpriteSymbol*>(owner->symbol->getChildAt(0).get())->get_currentFrame();
            // Adding even one frame of age to 2147483647 would overflow an int, and a negative sum
            // would give a negative remainder. The test asks only for a frame within the child's
            // four, not for a particular one.
            EXPECT_GE(child, 0) << loop;
            EXPECT_LT(child, 4) << loop;
        }
    }
}

TEST(AnimateSymbol, PiecesAreCutOnceAndRotatedBack) {
    // Two keyframes hold the same piece, so going from frame 0 to 1 crosses a key without changing
    // what is shown.
    auto lib = library(
        animationText("[" + layer("x", key(0, 1, piece("long", 5, 6)) + "," + key(1, 1, piece("long", 5, 6))) + "]"));
    auto owner = lib->createAnimation();
    auto& s = *owner->symbol;
    s.set_currentFrame(0);
    auto* holder = dynamic_cast<SpriteSymbol*>(s.getChildAt(0).get());
    ASSERT_TRUE(holder && holder->_bitmap);
    auto cut = holder->_bitmap->bitmapData;
    // The cut keeps the sheet's 40x10 shape; the turn is made by the display object's rotation,
    // not by moving pixels.
    EXPECT_EQ(cut->width, 40);
    EXPECT_EQ(cut->height, 10);
    EXPECT_EQ(cut->getPixel32(3, 3), 0xFF102030u);
    EXPECT_DOUBLE_EQ(holder->_bitmap->get_rotation(), -90);
    EXPECT_DOUBLE_EQ(holder->_bitmap->get_x(), 5);
    // Turned by -90 about its corner, the 40-pixel width runs upward from y. The bitmap is
    // therefore moved down to 6 + 40 = 46, which puts its top back at 6.
    EXPECT_DOUBLE_EQ(holder->_bitmap->get_y(), 46);
    s.set_currentFrame(1);
    EXPECT_EQ(dynamic_cast<SpriteSymbol*>(s.getChildAt(0).get()), holder);
    EXPECT_EQ(holder->_bitmap->bitmapData.get(), cut.get());  // same rectangle: not cut again
    auto b = s.getBounds(&s);
    EXPECT_DOUBLE_EQ(b->x, 5);
    EXPECT_DOUBLE_EQ(b->height, 40);
}

// "Loop" contains an instance of itself, so composing it without a depth limit would recurse until
// the stack ran out. Returning from set_currentFrame is the real check here.
TEST(AnimateSymbol, SelfNestingStopsInsteadOfOverflowing) {
    auto lib = library(animationText("[" + layer("x", key(0, 1, inst("Loop"))) + "]",
                                     symbol("Loop", "[" + layer("l", key(0, 2, inst("Loop"))) + "]")));
    auto clip = lib->createAnimation();
    clip->set_currentFrame(0);
    EXPECT_EQ(clip->get_numFrames(), 1);
}

// The members of each class in declaration order (the first names of its own
// by-name listing) and the operations scripts can reach.
TEST(AnimateClasses, MembersInDeclarationOrderAndReachableByName) {
    auto lib = library(animationText("[" + layer("x", key(0, 2, "", "one")) + "]"));
    // Compares only as many leading names as are expected, so fields further down the list don't
    // matter. A class with too few fields gives a shorter list and compares unequal.
    auto starts = [](const ClassInfo& cls, const std::vector<std::string>& names) {
        std::vector<std::string> all = cls.instanceFieldNames();
        all.resize(std::min(all.size(), names.size()));
        return all == names;
    };
    EXPECT_TRUE(starts(SpriteAnimationLibrary::staticClass(), {"frameRate", "_atlas", "_symbolData", "_symbolPool",
                                                               "_defaultSymbolName", "_texture", "smoothing"}));
    EXPECT_TRUE(starts(SpriteSymbol::staticClass(),
                       {"currentLabel", "currentFrame", "type",          "loopMode",        "symbolName",
                        "numLayers",    "numFrames",    "_data",         "_library",        "_symbolName",
                        "_type",        "_loopMode",    "_currentFrame", "_composedFrame",  "_bitmap",
                        "_numFrames",   "_numLayers",   "_frameLabels",  "_colorTransform", "_layers",
                        "_texture",     "_tempRect",    "_zeroPoint",    "filterHelper",    "smoothing"}));

    auto clip = lib->createAnimation();
    // From here on this variable hides the builder function of the same name.
    Dynamic symbol(clip->symbol);
    EXPECT_EQ(symbol.get("_library").asObject(), lib.get());
    EXPECT_TRUE(symbol.get("_colorTransform").isNull());
    EXPECT_TRUE(symbol.get("filterHelper").isNull());
    for (const char* name : {"createLayers", "getNumFrames", "_getFrameLabels", "sortLabels"})
        EXPECT_TRUE(symbol.get(name).isFunction()) << name;
    // Scripts pass arguments as a list, here an empty one. The single result is the label "one".
    EXPECT_EQ(symbol.get("_getFrameLabels")({}).length(), 1);
    EXPECT_EQ(errorOf([&] { symbol.get("createLayers")({}); }), "You must not call this twice");
    EXPECT_TRUE(SpriteSymbol::staticClass().hasStatic("sMatrix"));

    Dynamic byName(clip);
    // The clip's own rate stays null until it is set; until then the clip reports the library's
    // rate.
    EXPECT_TRUE(byName.get("_framerate").isNull());
    clip->set_framerate(12);
    EXPECT_DOUBLE_EQ(byName.get("_framerate").asFloat(), 12);

    const ClassInfo* maker = Classes::find("animateatlas.AtlasFrameMaker");
    ASSERT_TRUE(maker);
    // Each picture is named by its label plus the offset from the label's start, so two frames
    // under "one" give "one0" and "one1".
    Dynamic frames = maker->getStatic("getFramesArray")({byName, "one"});
    ASSERT_EQ(frames.length(), 2);
    EXPECT_EQ(frames.at(1).get("name").asString(), "one1");
}

TEST(AnimateEnums, ValidValues) {
    for (const char* v : {"graphic", "movieclip", "button"}) EXPECT_TRUE(SymbolType::isValid(v)) << v;
    // Matching is exact in case, and a null value is simply invalid rather than an error.
    for (Dynamic v : {Dynamic("Graphic"), Dynamic(""), Dynamic()}) EXPECT_FALSE(SymbolType::isValid(v));
    for (const char* v : {"loop", "playonce", "singleframe"}) EXPECT_TRUE(LoopMode::isValid(v)) << v;
    for (Dynamic v : {Dynamic("play once"), Dynamic("graphic"), Dynamic()}) EXPECT_FALSE(LoopMode::isValid(v));
    EXPECT_EQ(SymbolType::staticClass().getStatic("MOVIE_CLIP").asString(), "movieclip");
    EXPECT_EQ(LoopMode::staticClass().getStatic("PLAY_ONCE").asString(), "playonce");
}

TEST(AnimateMovieClip, StepsByElapsedMillisecondsAtItsRate) {
    auto lib = library(animationText("[" + layer("x", key(0, 7) + "," + key(7, 5, "", "seven")) + "]"));
    auto clip = lib->createAnimation();
    struct Step {
        int elapsed, frame;
        double left;
    };
    // 24 fps: a step after more than 41.67 ms; the rest carries over.
    for (auto k : {Step{40, 0, 40}, Step{40, 1, 80 - 1000.0 / 24}}) {
        clip->update(k.elapsed);
        EXPECT_EQ(clip->get_currentFrame(), k.frame) << k.elapsed;
        EXPECT_NEAR(clip->frameElapsed, k.left, 1e-9) << k.elapsed;
    }
    // Clearing the remainder makes the next count exact: 100 ms hold two steps of 41.67, so frame
    // 1 becomes 3.
    clip->frameElapsed = 0;
    clip->update(100);
    EXPECT_EQ(clip->get_currentFrame(), 3);
    clip->frameElapsed = 0;
    // Negative time steps backwards: -50 pays for one step from 3 to 2 and leaves -8.33, so the
    // remainder keeps its sign.
    clip->update(-50);
    EXPECT_EQ(clip->get_currentFrame(), 2);
    EXPECT_NEAR(clip->frameElapsed, -50 + 1000.0 / 24, 1e-9);

    EXPECT_DOUBLE_EQ(clip->get_framerate(), 24);
    clip->set_framerate(12);
    EXPECT_DOUBLE_EQ(Dynamic(clip).get("framerate").asFloat(), 12);
    clip->set_framerate(0);  // no frame length: nothing steps
    clip->update(1000);
    EXPECT_EQ(clip->get_currentFrame(), 2);

    // Writing a label jumps to the frame where it starts, the first of the second key.
    clip->set_currentLabel("seven");
    EXPECT_EQ(clip->get_currentFrame(), 7);
    EXPECT_EQ(errorOf([&] { clip->set_loopMode("bounce"); }), "Invalid loop mode: bounce");
    // The refused mode leaves the earlier one in place.
    EXPECT_EQ(clip->get_loopMode(), "loop");
    EXPECT_EQ(clip->get_symbolName(), "Main");
    EXPECT_EQ(clip->get_layers()->length(), 1);
}

}  // namespace
