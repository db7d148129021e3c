#include "../StageSpriteFixture.h"
#include "Character.h"
#include "DebugLuaText.h"
#include "play/ScriptHub.h"
#include "animateatlas/AtlasFrameMaker.h"
#include "animateatlas/displayobject/SpriteAnimationLibrary.h"
#include "animateatlas/displayobject/SpriteSymbol.h"
#include "flixel/FlxCamera.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"

#include <filesystem>

namespace {

class AtlasFrameMakerTest : public StageSpriteFixture {
protected:
    void SetUp() override {
        StageSpriteFixture::SetUp();
        std::filesystem::create_directories("mods/images/anim");
        for (const char* name : {"basic", "newer"})
            std::filesystem::copy(oldCwd / "tests/data/animate" / name, std::string("mods/images/anim/") + name,
                                  std::filesystem::copy_options::recursive);
    }
    static uint32_t pixel(const Ref<FlxFrame>& f, int x, int y) { return f->parent->bitmap->getPixel32(x, y); }
    // Compares a frame's picture with rows of expected colours, one letter per
    // pixel: . transparent, R red, G green, B blue, W white, P the tinted gray.
    static void expectPicture(const Ref<FlxFrame>& f, const std::vector<std::string>& rows) {
        auto& bmp = *f->parent->bitmap;
        ASSERT_EQ(bmp.height, static_cast<int>(rows.size())) << f->name;
        ASSERT_EQ(bmp.width, static_cast<int>(rows[0].size())) << f->name;
        for (int y = 0; y < bmp.height; ++y)
            for (int x = 0; x < bmp.width; ++x) {
                uint32_t want = 0;
                switch (rows[y][x]) {
                case 'R': want = 0xFFFF0000u; break;
                case 'G': want = 0xFF00FF00u; break;
                case 'B': want = 0xFF0000FFu; break;
                case 'W': want = 0xFFFFFFFFu; break;
                case 'P': want = 0x80FF8080u; break;
                }
                uint32_t got = bmp.getPixel32(x, y);
                for (int shift : {0, 8, 16, 24}) {
                    int a = (got >> shift) & 0xFF, b = (want >> shift) & 0xFF;
                    if ((want >> 24) == 0 && shift != 24) continue;
                    EXPECT_NEAR(a, b, 2) << f->name << " at " << x << "," << y << " got " << std::hex << got;
                }
            }
    }
};

TEST_F(AtlasFrameMakerTest, EveryLabelFrameBecomesAPicture) {
    auto frames = AtlasFrameMaker::construct("anim/basic");
    ASSERT_TRUE(frames);
    std::vector<std::string> names;
    for (auto& f : frames->frames->items) names.push_back(f->name);
    EXPECT_EQ(names, (std::vector<std::string>{"idle0", "idle1", "idle2", "sing0", "sing1"}));
    EXPECT_TRUE(traced("Creating: [idle,sing]"));
    // Bottom layer red piece, the blinking green child at (6, 1) on even frames.
    expectPicture(frames->getByName("idle0"), {"RRRR....", "RRRR..GG", "RRRR..GG"});
    expectPicture(frames->getByName("idle1"), {"RRRR", "RRRR", "RRRR"});
    expectPicture(frames->getByName("idle2"), {"RRRR....", "RRRR..GG", "RRRR..GG"});
    // The rotated piece turned back (its stored left column at the bottom),
    // and the gray piece through its colour transform.
    expectPicture(frames->getByName("sing0"), {"RRRR....PP", "RWWR....PP", "RWWR......", ".BB.......", ".BB......."});
    // Every frame of a label reports the first one's size; offsets stay 0.
    auto idle1 = frames->getByName("idle1");
    EXPECT_DOUBLE_EQ(idle1->sourceSize->x, 8);
    EXPECT_DOUBLE_EQ(idle1->sourceSize->y, 3);
    EXPECT_DOUBLE_EQ(idle1->frame->width, 4);
    EXPECT_DOUBLE_EQ(idle1->offset->x, 0);
    EXPECT_NE(frames->getByName("idle0")->parent, idle1->parent);

    // A sprite plays them like any atlas, each frame from its own picture.
    auto s = make<FlxSprite>();
    s->set_frames(frames);
    s->animation->addByPrefix("sing", "sing", 24, false);
    s->animation->play("sing");
    EXPECT_EQ(s->frame->name, "sing0");
    EXPECT_EQ(s->frameWidth, 10);
}

TEST_F(AtlasFrameMakerTest, PicturesStopAtTheBudget) {
    // 8x3, 4x3, then 8x3 again: a budget of 40 pixels keeps the first two.
    AtlasFrameMaker::maxPicturePixels = 40;
    auto frames = AtlasFrameMaker::construct("anim/basic");
    AtlasFrameMaker::maxPicturePixels = AtlasFrameMaker::MAX_PICTURE_PIXELS;
    ASSERT_TRUE(frames);
    std::vector<std::string> names;
    for (auto& f : frames->frames->items) names.push_back(f->name);
    EXPECT_EQ(names, (std::vector<std::string>{"idle0", "idle1"}));
    EXPECT_TRUE(traced("Animate frames from idle2 on are left out: the atlas's pictures would pass 40 pixels"));
    // The budget is the atlas's own: the next one starts afresh.
    ASSERT_TRUE(AtlasFrameMaker::construct("anim/basic"));
    EXPECT_EQ(AtlasFrameMaker::construct("anim/basic")->numFrames(), 5);
}

TEST_F(AtlasFrameMakerTest, OverdrawAndNestedInstancesStopAtTheirBudgets) {
    // "idle0" is one red piece (4x3); "idle1" stacks it five times on one
    // small picture; "idle2" holds a symbol with the piece and two instances
    // of itself, a tree that doubles with every level.
    auto pieces = [](int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += std::string(i ? "," : "") +
                   R"({"ATLAS_SPRITE_instance": {"name": "red", "Position": {"x": 0, "y": 0}}})";
        return out;
    };
    const std::string twice = R"({"SYMBOL_Instance": {"SYMBOL_name": "Two", "symbolType": "graphic", "firstFrame": 0,
        "loop": "loop", "Matrix3D": {"m00": 1, "m01": 0, "m10": 0, "m11": 1, "m30": 0, "m31": 0}}})";
    write("mods/images/anim/heavy/Animation.json",
          R"({"ANIMATION": {"SYMBOL_name": "M", "TIMELINE": {"LAYERS": [{"Layer_name": "x", "Frames": [
              {"index": 0, "duration": 1, "name": "idle", "elements": [)" +
              pieces(1) + R"(]},
              {"index": 1, "duration": 1, "elements": [)" +
              pieces(5) + R"(]},
              {"index": 2, "duration": 1, "elements": [)" +
              twice + R"(]}]}]}},
            "SYMBOL_DICTIONARY": {"Symbols": [{"SYMBOL_name": "Two", "TIMELINE": {"LAYERS": [{"Layer_name": "t",
              "Frames": [{"index": 0, "duration": 1, "elements": [)" +
              pieces(1) + "," + twice + "," + twice + R"(]}]}]}}]}})");
    std::filesystem::copy_file("mods/images/anim/basic/spritemap.json", "mods/images/anim/heavy/spritemap.json");
    std::filesystem::copy_file("mods/images/anim/basic/spritemap.png", "mods/images/anim/heavy/spritemap.png");
    struct Case {
        int64_t overdraw, elements;
        std::vector<std::string> names;
        const char* trace;
    };
    const Case cases[] = {
        {4,
         1000,
         {"idle0"},
         "Animate frames from idle1 on are left out: drawing it would visit 60 pixels, more than 4 times its picture"},
        {AtlasFrameMaker::MAX_OVERDRAW,
         1000,
         {"idle0", "idle1"},
         "Animate frames from idle2 on are left out: the atlas places more than 1000 symbol instances"},
    };
    for (const auto& c : cases) {
        traces.clear();
        AtlasFrameMaker::maxOverdraw = c.overdraw;
        animateatlas::SpriteAnimationLibrary::maxElements = c.elements;
        auto frames = AtlasFrameMaker::construct("anim/heavy");
        AtlasFrameMaker::maxOverdraw = AtlasFrameMaker::MAX_OVERDRAW;
        animateatlas::SpriteAnimationLibrary::maxElements = animateatlas::SpriteAnimationLibrary::MAX_ELEMENTS;
        ASSERT_TRUE(frames) << c.trace;
        std::vector<std::string> names;
        for (auto& f : frames->frames->items) names.push_back(f->name);
        EXPECT_EQ(names, c.names) << c.trace;
        EXPECT_TRUE(traced(c.trace)) << c.trace;
        // The stacked frame draws the same picture as the single piece.
        expectPicture(frames->getByName("idle0"), {"RRRR", "RRRR", "RRRR"});
        if (c.names.size() > 1) expectPicture(frames->getByName("idle1"), {"RRRR", "RRRR", "RRRR"});
    }
    EXPECT_TRUE(traced("Animate atlas M places more than 1000 symbol instances; the rest is not drawn"));
    // Real atlases stay far inside both budgets.
    traces.clear();
    auto basic = AtlasFrameMaker::construct("anim/basic");
    ASSERT_TRUE(basic);
    EXPECT_EQ(basic->numFrames(), 5);
    EXPECT_FALSE(traced("left out"));
}

// The drawing bound is each frame's own: an atlas whose pictures fit its
// budget loads whole, however often its frames draw over their pictures in
// all, and a label cut short by a heavy frame leaves the next labels whole.
TEST_F(AtlasFrameMakerTest, AnAtlasWhosePicturesFitLoadsWholeWhateverItsTotalOverdraw) {
    auto frame = [](int index, const char* name, int pieces) {
        std::string out = R"({"index": )" + std::to_string(index) + R"(, "duration": 1)" +
                          (name ? std::string(R"(, "name": ")") + name + "\"" : std::string()) + R"(, "elements": [)";
        for (int i = 0; i < pieces; ++i)
            out += std::string(i ? "," : "") +
                   R"({"ATLAS_SPRITE_instance": {"name": "red", "Position": {"x": 0, "y": 0}}})";
        return out + "]}";
    };
    // Every frame stacks the 4x3 red piece: four times, or ten in "heavy1".
    write("mods/images/anim/stacked/Animation.json",
          R"({"ANIMATION": {"SYMBOL_name": "M", "TIMELINE": {"LAYERS": [{"Layer_name": "x", "Frames": [)" +
              frame(0, "walk", 4) + "," + frame(1, nullptr, 4) + "," + frame(2, nullptr, 4) + "," +
              frame(3, "heavy", 4) + "," + frame(4, nullptr, 10) + "," + frame(5, nullptr, 4) + "," +
              frame(6, "last", 4) + "," + frame(7, nullptr, 4) + R"(]}]}}, "SYMBOL_DICTIONARY": {"Symbols": []}})");
    std::filesystem::copy_file("mods/images/anim/basic/spritemap.json", "mods/images/anim/stacked/spritemap.json");
    std::filesystem::copy_file("mods/images/anim/basic/spritemap.png", "mods/images/anim/stacked/spritemap.png");
    auto names = [](const Ref<FlxFramesCollection>& frames) {
        std::vector<std::string> out;
        for (auto& f : frames->frames->items) out.push_back(f->name);
        return out;
    };
    // Six pictures of 12 pixels are kept; drawing them visits 288 pixels.
    AtlasFrameMaker::maxPicturePixels = 6 * 12;
    auto frames = AtlasFrameMaker::construct("anim/stacked");
    AtlasFrameMaker::maxPicturePixels = AtlasFrameMaker::MAX_PICTURE_PIXELS;
    ASSERT_TRUE(frames);
    EXPECT_EQ(names(frames), (std::vector<std::string>{"walk0", "walk1", "walk2", "heavy0", "last0", "last1"}));
    EXPECT_TRUE(
        traced("Animate frames from heavy1 on are left out: drawing it would visit 120 pixels, more than 8 "
               "times its picture"));
    EXPECT_FALSE(traced("pictures would pass"));
    expectPicture(frames->getByName("last1"), {"RRRR", "RRRR", "RRRR"});
    // One picture fewer: the last frame is left out, and only it.
    traces.clear();
    AtlasFrameMaker::maxPicturePixels = 5 * 12;
    frames = AtlasFrameMaker::construct("anim/stacked");
    AtlasFrameMaker::maxPicturePixels = AtlasFrameMaker::MAX_PICTURE_PIXELS;
    ASSERT_TRUE(frames);
    EXPECT_EQ(names(frames), (std::vector<std::string>{"walk0", "walk1", "walk2", "heavy0", "last0"}));
    EXPECT_TRUE(traced("Animate frames from last1 on are left out: the atlas's pictures would pass 60 pixels"));
    // The content set's atlas stays inside the game's bounds.
    traces.clear();
    for (const char* file : {"Animation.json", "spritemap.json", "spritemap.png"})
        copyFromProject(std::string("assets/images/cutscenes/stressPico/") + file,
                        std::string("mods/images/anim/pico/") + file);
    auto pico = AtlasFrameMaker::construct("anim/pico");
    ASSERT_TRUE(pico);
    EXPECT_EQ(pico->numFrames(), 18);
    EXPECT_FALSE(traced("left out"));
}

TEST_F(AtlasFrameMakerTest, LabelListSelectsAndUnknownLabelsGiveNothing) {
    auto sing = AtlasFrameMaker::construct("anim/basic", newArray<std::string>({"sing"}));
    ASSERT_TRUE(sing);
    EXPECT_EQ(sing->numFrames(), 2);
    EXPECT_EQ(sing->getByIndex(0)->name, "sing0");
    auto none = AtlasFrameMaker::construct("anim/basic", newArray<std::string>({"nope"}));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->numFrames(), 0);
    // Unsmoothed pieces draw the same hard-edged squares here.
    auto noAa = AtlasFrameMaker::construct("anim/basic", nullptr, true);
    ASSERT_TRUE(noAa);
    expectPicture(noAa->getByName("idle0"), {"RRRR....", "RRRR..GG", "RRRR..GG"});
}

TEST_F(AtlasFrameMakerTest, EmptyPicturesAndDuplicateNames) {
    // "idle" covers 11 frames of content left of and above the origin; the
    // first frame of "idle1" is also named idle10 and is dropped.
    auto pieceAt = [](int x, int y) {
        return R"({"ATLAS_SPRITE_instance": {"name": "red", "Position": {"x": )" + std::to_string(x) + R"(, "y": )" +
               std::to_string(y) + "}}}";
    };
    write("mods/images/anim/dup/Animation.json",
          R"({"ANIMATION": {"SYMBOL_name": "M", "TIMELINE": {"LAYERS": [{"Layer_name": "x", "Frames": [
              {"index": 0, "duration": 11, "name": "idle", "elements": [)" +
              pieceAt(-10, -10) + R"(]},
              {"index": 11, "duration": 2, "name": "idle1", "elements": [)" +
              pieceAt(1, 0) + R"(]}]}]}},
              "SYMBOL_DICTIONARY": {"Symbols": []}})");
    std::filesystem::copy_file("mods/images/anim/basic/spritemap.json", "mods/images/anim/dup/spritemap.json");
    std::filesystem::copy_file("mods/images/anim/basic/spritemap.png", "mods/images/anim/dup/spritemap.png");
    auto frames = AtlasFrameMaker::construct("anim/dup");
    ASSERT_TRUE(frames);
    EXPECT_EQ(frames->numFrames(), 12);  // idle0..idle10, idle11 (idle1's second frame)
    auto idle10 = frames->getByName("idle10");
    ASSERT_TRUE(idle10);
    EXPECT_EQ(idle10->parent->bitmap->width, 0);
    expectPicture(frames->getByName("idle11"), {".RRRR", ".RRRR", ".RRRR"});
    // An empty frame draws nothing and breaks nothing.
    FlxG::cameras->reset();
    auto s = make<FlxSprite>();
    s->set_frames(frames);
    s->set_frame(idle10);
    s->draw();
    EXPECT_TRUE(FlxG::camera->drawList.empty());
}

TEST_F(AtlasFrameMakerTest, NewerExportsAndBrokenFoldersAreRefused) {
    PlayState::instance = make<PlayState>();
    PlayState::instance->hub().luaDebugGroup = make<FlxTypedGroup<DebugLuaText>>();
    traces.clear();
    EXPECT_FALSE(AtlasFrameMaker::construct("anim/newer"));
    EXPECT_TRUE(traced("Only Spritemaps made with Adobe Animate 2018 are supported"));
    ASSERT_EQ(PlayState::instance->hub().luaDebugGroup->get_length(), 1);
    gametest::resetPlaySession();

    write("mods/images/anim/bad/Animation.json", "{\"ANIMATION\": ");
    std::filesystem::copy_file("mods/images/anim/basic/spritemap.json", "mods/images/anim/bad/spritemap.json");
    std::filesystem::copy_file("mods/images/anim/basic/spritemap.png", "mods/images/anim/bad/spritemap.png");
    write("mods/images/anim/nolayers/Animation.json", R"({"ANIMATION": {"SYMBOL_name": "M", "TIMELINE": {}},
        "SYMBOL_DICTIONARY": {"Symbols": []}})");
    std::filesystem::copy_file("mods/images/anim/basic/spritemap.json", "mods/images/anim/nolayers/spritemap.json");
    std::filesystem::copy_file("mods/images/anim/basic/spritemap.png", "mods/images/anim/nolayers/spritemap.png");
    for (const char* key : {"anim/bad", "anim/nolayers", "anim/missing", "../anim/basic"}) {
        traces.clear();
        EXPECT_FALSE(AtlasFrameMaker::construct(key)) << key;
        EXPECT_FALSE(traces.empty()) << key;
    }
}

TEST_F(AtlasFrameMakerTest, CharacterWithAnAnimateFolderUsesItOverPacker) {
    packer("anim/basic", {{"idle", 2}});  // mods/images/anim/basic.txt beside the folder
    write("mods/characters/animated.json", R"({"image": "anim/basic", "animations": [
        {"anim": "idle", "name": "idle", "fps": 24, "offsets": [1, 2]},
        {"anim": "singUP", "name": "sing", "fps": 24}]})");
    auto c = make<Character>(0, 0, "animated");
    ASSERT_TRUE(c->frames);
    EXPECT_EQ(c->frames->numFrames(), 5);
    EXPECT_EQ(c->animation->get_name(), "idle");
    EXPECT_EQ(c->animation->curAnim->get_numFrames(), 3);
    EXPECT_DOUBLE_EQ(c->offset->y, 2);
    c->playAnim("singUP");
    EXPECT_EQ(c->frame->name, "sing0");
}

}  // namespace
