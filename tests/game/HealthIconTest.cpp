/*
 * Builds character icons from real picture files and checks what a name leads to: the picture that
 * is loaded, its two faces, the offsets that follow from the face size, and whether it is
 * smoothed. The picture loads during construction, so checks can follow make directly. One test
 * writes its own PNGs into a scratch folder to control names and sizes. The last two reach fields
 * and methods by name through Dynamic and ClassInfo, as callers without the C++ type do.
 */
#include "HealthIcon.h"
#include "PlayFieldFixture.h"
#include "flixel/animation/FlxAnimationController.h"
#include "render/PngWriter.h"

namespace {

class HealthIconTest : public PlayFieldTest {
protected:
    // The colour is arbitrary, since the tests look only at the size and the path. ASSERT_TRUE
    // needs a void function and leaves just this helper, so a failed write does not end the
    // calling test by itself.
    void writeIcon(const std::string& path, int w, int h) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(render::writePng(*make<openfl::BitmapData>(w, h, true, 0xFF336699u), path));
    }
};

TEST_F(HealthIconTest, DefaultIconIsThePlayerFace) {
    auto icon = make<HealthIcon>();
    EXPECT_EQ(icon->getCharacter(), "bf");
    EXPECT_NE(icon->graphic->key.find("icons/icon-bf.png"), std::string::npos);
    EXPECT_FALSE(icon->isPlayer);
    EXPECT_FALSE(icon->isOldIcon);
    EXPECT_DOUBLE_EQ(icon->width, 150);
    EXPECT_DOUBLE_EQ(icon->offset->x, 0);
    EXPECT_DOUBLE_EQ(icon->scrollFactor->x, 0);
    ASSERT_TRUE(icon->animation->curAnim);
    EXPECT_EQ(icon->animation->curAnim->name, "bf");
    // The two faces are frames 0 and 1 of one animation, which carries the character's name.
    // Setting curFrame below therefore changes the face without loading anything.
    EXPECT_EQ(icon->animation->curAnim->frames->items, std::vector<int>({0, 1}));
    EXPECT_FALSE(icon->animation->curAnim->flipX);
    icon->animation->curAnim->set_curFrame(1);
    EXPECT_EQ(icon->animation->get_frameIndex(), 1);

    auto player = make<HealthIcon>("dad", true);
    // The second argument mirrors the animation; the picture is still chosen by the name alone.
    EXPECT_TRUE(player->animation->curAnim->flipX);
    EXPECT_NE(player->graphic->key.find("icons/icon-dad.png"), std::string::npos);
}

TEST_F(HealthIconTest, OldFaceSwapsBackAndForth) {
    auto icon = make<HealthIcon>("bf-old");
    EXPECT_TRUE(icon->isOldIcon);
    // The swap works from either side: the old face goes to the plain one first here, and the
    // second call has to load the old picture again.
    icon->swapOldIcon();
    EXPECT_FALSE(icon->isOldIcon);
    EXPECT_EQ(icon->getCharacter(), "bf");
    icon->swapOldIcon();
    EXPECT_EQ(icon->getCharacter(), "bf-old");
    EXPECT_NE(icon->graphic->key.find("icons/icon-bf-old.png"), std::string::npos);
}

TEST_F(HealthIconTest, SameNameChangesNothingAndEmptyLoadsNothing) {
    auto empty = make<HealthIcon>("");
    EXPECT_FALSE(empty->graphic);
    auto icon = make<HealthIcon>("gf");
    auto anim = icon->animation->curAnim;
    // An offset no icon would get by itself, used as a marker. If changeIcon loaded the same name
    // again, the animation object or this offset would be replaced.
    icon->offset->set(3, 4);
    icon->changeIcon("gf");
    EXPECT_EQ(icon->animation->curAnim, anim);
    EXPECT_DOUBLE_EQ(icon->offset->x, 3);
}

TEST_F(HealthIconTest, FileLookupAndFaceSizes) {
    enterScratch();
    // A picture named exactly like the character is found without the "icon-" prefix. The next
    // file needs the prefix to match "odd", and icon-face.png is the fallback for a name with no
    // picture.
    writeIcon("mods/images/icons/wide.png", 360, 180);
    writeIcon("mods/images/icons/icon-odd.png", 301, 150);
    writeIcon("mods/images/icons/icon-face.png", 300, 150);
    writeIcon("mods/images/icons/icon-tiny-pixel.png", 64, 32);
    // With smoothing on globally, the false expected for "tiny-pixel" can come only from the icon
    // itself.
    ClientPrefs::globalAntialiasing = true;
    struct Case {
        std::string name, file;
        double frame, offset;
        bool smooth;
    };
    // A face is half the picture's width, and the offset is (face - 150) / 2. So 360 wide gives
    // 180 and 15, and 64 wide gives 32 and -59. An odd width rounds down: 301 gives 150 and offset
    // 0.
    const Case cases[] = {
        {"wide", "mods/images/icons/wide.png", 180, 15, true},
        {"odd", "mods/images/icons/icon-odd.png", 150, 0, true},
        {"nobody", "mods/images/icons/icon-face.png", 150, 0, true},
        {"tiny-pixel", "mods/images/icons/icon-tiny-pixel.png", 32, -59, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto icon = make<HealthIcon>(c.name);
        ASSERT_TRUE(icon->graphic);
        EXPECT_EQ(icon->graphic->key, c.file);
        EXPECT_EQ(icon->frameWidth, c.frame);
        EXPECT_EQ(icon->frameHeight, c.name == "odd" || c.name == "nobody" ? 150 : c.frame);
        EXPECT_DOUBLE_EQ(icon->iconOffsets->at(0), c.offset);
        EXPECT_DOUBLE_EQ(icon->iconOffsets->at(1), c.offset);
        EXPECT_DOUBLE_EQ(icon->offset->x, c.offset);
        EXPECT_DOUBLE_EQ(icon->offset->y, c.offset);
        EXPECT_EQ(icon->antialiasing, c.smooth);
        EXPECT_EQ(icon->getCharacter(), c.name);
        EXPECT_EQ(icon->get_numFrames(), 2);
    }
    // No face either: the loader reports it and nothing is shown.
    std::filesystem::remove("mods/images/icons/icon-face.png");
    auto none = make<HealthIcon>("missing");
    EXPECT_TRUE(traced("oh no its returning null NOOOO"));
    EXPECT_FALSE(none->graphic);
}

TEST_F(HealthIconTest, FollowsItsTracker) {
    auto row = make<FlxSprite>(100, 200);
    row->makeGraphic(300, 40);
    auto icon = make<HealthIcon>();
    // The icon sits 12 past the tracked sprite's right edge and 30 above its top: 100 + 300 + 12 =
    // 412 and 200 - 30 = 170. An update with zero elapsed time is enough to place it.
    Dynamic(icon).set("sprTracker", row);
    icon->update(0);
    EXPECT_DOUBLE_EQ(icon->x, 412);
    EXPECT_DOUBLE_EQ(icon->y, 170);
    // A value that is not a sprite leaves the reference null, and update then keeps the position
    // it finds, here the 5 set by hand.
    Dynamic(icon).set("sprTracker", "not a sprite");
    EXPECT_FALSE(icon->sprTracker);
    icon->x = 5;
    icon->update(0);
    EXPECT_DOUBLE_EQ(icon->x, 5);
}

TEST_F(HealthIconTest, CreatedByNameWithDefaults) {
    const ClassInfo* cls = Classes::find("HealthIcon");
    Dynamic plain = cls->create({});
    EXPECT_EQ(plain.get("char").asString(), "bf");
    // Explicit nulls take the same defaults as arguments left out. The field is read by name as
    // "char", a word C++ reserves and so cannot use for a member.
    Dynamic nulls = cls->create({Dynamic(), Dynamic()});
    EXPECT_EQ(nulls.get("char").asString(), "bf");
    Dynamic player = cls->create({Dynamic("pico"), Dynamic(true)});
    EXPECT_TRUE(player.get("isPlayer").asBool());
    EXPECT_EQ(player.get("getCharacter")({}).asString(), "pico");
    // Two different values show that each axis gets its own entry when updateHitbox copies
    // iconOffsets into offset.
    player.set("iconOffsets", newDynArray({Dynamic(4), Dynamic(6)}));
    player.get("updateHitbox")({});
    EXPECT_DOUBLE_EQ(player.get("offset").get("x").asFloat(), 4);
    EXPECT_DOUBLE_EQ(player.get("offset").get("y").asFloat(), 6);
}

}  // namespace
