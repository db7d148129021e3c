#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/system/frontEnds/BitmapFrontEnd.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"

#include <gtest/gtest.h>

namespace {

Ref<FlxSprite> spriteOf(int w, int h) {
    auto s = make<FlxSprite>();
    s->loadGraphic(Dynamic(make<openfl::BitmapData>(w, h, true, 0xFF336699u)));
    return s;
}

TEST(SpriteGeometry, LoadGraphicWholeAndGridCellRules) {
    struct Case {
        int imgW, imgH;
        bool animated;
        int fw, fh;
        int expectFw, expectFh, expectFrames;
    } cases[] = {
        {300, 150, false, 0, 0, 300, 150, 1},    {300, 150, true, 150, 150, 150, 150, 2},
        {301, 150, true, 150, 150, 150, 150, 2},  // odd width: the partial cell is dropped
        {400, 100, true, 0, 0, 100, 100, 4},      // width 0: square cells of the strip height
        {120, 200, true, 30, 0, 30, 30, 24},      // height 0: the frame width
        {64, 64, true, 100, 100, 64, 64, 1},      // capped at the image size
    };
    for (const auto& c : cases) {
        auto s = make<FlxSprite>();
        s->loadGraphic(Dynamic(make<openfl::BitmapData>(c.imgW, c.imgH)), c.animated, c.fw, c.fh);
        SCOPED_TRACE(std::to_string(c.imgW) + "x" + std::to_string(c.imgH));
        EXPECT_EQ(s->frameWidth, c.expectFw);
        EXPECT_EQ(s->frameHeight, c.expectFh);
        EXPECT_EQ(s->get_numFrames(), c.expectFrames);
        EXPECT_EQ(s->width, c.expectFw);
        EXPECT_EQ(s->height, c.expectFh);
    }
}

TEST(SpriteGeometry, GridCellsAreNumberedRowByRow) {
    auto s = make<FlxSprite>();
    s->loadGraphic(Dynamic(make<openfl::BitmapData>(40, 20)), true, 10, 10);
    ASSERT_EQ(s->get_numFrames(), 8);
    auto f5 = s->frames->getByIndex(5);
    EXPECT_EQ(f5->frame->x, 10);
    EXPECT_EQ(f5->frame->y, 10);
}

TEST(SpriteGeometry, SetGraphicSizeAndUpdateHitbox) {
    struct Case {
        double w, h;
        double scaleX, scaleY;
    } cases[] = {
        {200, 0, 2, 2},                     // height 0 keeps the aspect ratio
        {0, 25, 0.5, 0.5},                  // width 0 likewise
        {50, 100, 0.5, 2}, {0.5, 0, 1, 1},  // width below 1 with height 0 changes nothing
        {0, 0, 1, 1},      {-5, -5, 1, 1},
    };
    for (const auto& c : cases) {
        auto s = spriteOf(100, 50);
        s->setGraphicSize(c.w, c.h);
        SCOPED_TRACE(std::to_string(c.w) + "," + std::to_string(c.h));
        EXPECT_DOUBLE_EQ(s->scale->x, c.scaleX);
        EXPECT_DOUBLE_EQ(s->scale->y, c.scaleY);
        s->updateHitbox();
        EXPECT_DOUBLE_EQ(s->width, 100 * c.scaleX);
        EXPECT_DOUBLE_EQ(s->height, 50 * c.scaleY);
        EXPECT_DOUBLE_EQ(s->offset->x, -0.5 * (s->width - 100));
        EXPECT_DOUBLE_EQ(s->offset->y, -0.5 * (s->height - 50));
        EXPECT_DOUBLE_EQ(s->origin->x, 50);
        EXPECT_DOUBLE_EQ(s->origin->y, 25);
    }
    // Without an image nothing changes (and nothing divides by zero).
    auto empty = make<FlxSprite>();
    empty->setGraphicSize(100, 0);
    EXPECT_DOUBLE_EQ(empty->scale->x, 1);
}

TEST(SpriteGeometry, CenterOffsetsScreenCenterAndMidpoints) {
    auto s = spriteOf(100, 60);
    s->scale->set(0.5, 0.5);
    s->updateHitbox();  // 50 x 30
    s->offset->set(0, 0);
    s->centerOffsets();
    EXPECT_DOUBLE_EQ(s->offset->x, 25);
    EXPECT_DOUBLE_EQ(s->offset->y, 15);
    s->screenCenter();
    EXPECT_DOUBLE_EQ(s->x, (1280 - 50) / 2.0);
    EXPECT_DOUBLE_EQ(s->y, (720 - 30) / 2.0);
    s->setPosition(10, 20);
    s->screenCenter(FlxAxes::X);
    EXPECT_DOUBLE_EQ(s->y, 20);
    auto mid = s->getMidpoint();
    auto gmid = s->getGraphicMidpoint();
    EXPECT_DOUBLE_EQ(mid->x, s->x + 25);
    EXPECT_DOUBLE_EQ(gmid->x, s->x + 50);
    EXPECT_DOUBLE_EQ(gmid->y, 20 + 30);
}

TEST(SpriteGeometry, MakeGraphicKeepsLogicalSizeWithoutGiantBitmaps) {
    auto s = make<FlxSprite>();
    s->makeGraphic(25600, 14800, 0xFF000000u);
    EXPECT_EQ(s->width, 25600);
    EXPECT_EQ(s->height, 14800);
    EXPECT_EQ(s->frameWidth, 25600);
    EXPECT_LE(s->get_pixels()->width * s->get_pixels()->height, 1);
    auto small = make<FlxSprite>();
    small->makeGraphic(8, 4, 0x80FF0000u, true);
    EXPECT_EQ(small->get_pixels()->width, 8);
    EXPECT_EQ(small->get_pixels()->getPixel32(3, 2) >> 24, 0x80u);
}

TEST(SpriteGeometry, AlphaClampsColorDropsAlphaAndByNameWritesRunSetters) {
    auto s = spriteOf(4, 4);
    Dynamic d(s);
    d.set("alpha", 3.5);
    EXPECT_DOUBLE_EQ(s->alpha, 1);
    d.set("alpha", -1);
    EXPECT_DOUBLE_EQ(s->alpha, 0);
    d.set("color", static_cast<int32_t>(0x00112233));
    EXPECT_EQ(s->color.value, 0xFF112233u);
    d.get("scale").set("x", 2);
    EXPECT_DOUBLE_EQ(s->scale->x, 2);
    EXPECT_TRUE(s->isOf(*Classes::find("flixel.FlxObject")));
}

TEST(SpriteGeometry, MissingImageLeavesAnEmptySprite) {
    auto s = make<FlxSprite>(0, 0, Dynamic("no/such/image.png"));
    EXPECT_FALSE(s->graphic);
    EXPECT_EQ(s->get_numFrames(), 0);
    s->update(0.1);
    s->draw();  // nothing to draw, no crash
}

TEST(SpriteGeometry, GraphicCacheSharesByKeyAndRemoves) {
    auto& cache = *FlxG::bitmap;
    auto a = cache.create(4, 4, 0xFF00FF00u, false, "test-green");
    auto b = cache.create(4, 4, 0xFF00FF00u, false, "test-green");
    EXPECT_EQ(a, b);
    a->persist = true;
    cache.clearCache();
    EXPECT_TRUE(cache.checkCache("test-green"));
    cache.removeByKey("test-green");
    EXPECT_FALSE(cache.checkCache("test-green"));
    EXPECT_TRUE(a->destroyed);
    auto c = cache.create(2, 2, 0xFF0000FFu, false, "test-unused");
    c = nullptr;
    cache.clearUnused();
    EXPECT_FALSE(cache.checkCache("test-unused"));
}

// Plain loads of one graphic share its whole-image frame; the share neither
// ties sprites together nor keeps the picture alive.
TEST(SpriteGeometry, SpritesOfOneGraphicShareItsImageFrame) {
    FlxG::cameras->reset();
    auto cam = FlxG::camera;
    auto& cache = *FlxG::bitmap;
    auto g = cache.create(40, 20, 0xFF336699u, false, "test-shared-frame");
    auto a = make<FlxSprite>(), b = make<FlxSprite>();
    a->loadGraphic(Dynamic(g));
    b->loadGraphic(Dynamic(g));
    ASSERT_TRUE(a->frames && a->frame);
    EXPECT_EQ(a->frames, b->frames);
    EXPECT_EQ(a->frames->parent, g);
    EXPECT_EQ(a->frameWidth, 40);
    EXPECT_EQ(a->frameHeight, 20);

    // A clip on one sprite cuts only its own quad.
    a->clipRect = newRect(0, 0, 10, 20);
    a->draw();
    b->draw();
    ASSERT_EQ(cam->drawList.quadCount(), 2u);
    auto v = cam->drawList.allVertices();
    EXPECT_FLOAT_EQ(v[2].x - v[0].x, 10);
    EXPECT_FLOAT_EQ(v[6].x - v[4].x, 40);
    EXPECT_FLOAT_EQ(v[6].u, 1);
    cam->drawList.clear();

    // Destroying one leaves the other drawing the whole image.
    a->destroy();
    b->draw();
    ASSERT_EQ(cam->drawList.quadCount(), 1u);
    EXPECT_FLOAT_EQ(cam->drawList.allVertices()[2].x - cam->drawList.allVertices()[0].x, 40);
    cam->drawList.clear();

    // A changed shared frame is not handed to the next sprite.
    b->frame->offset->set(3, 0);
    auto c = make<FlxSprite>();
    c->loadGraphic(Dynamic(g));
    EXPECT_NE(c->frames, b->frames);
    EXPECT_DOUBLE_EQ(c->frame->offset->x, 0);
    EXPECT_EQ(c->frameWidth, 40);
    // So is one of another size after the graphic's bitmap changed.
    auto keep = g->bitmap;
    g->bitmap = make<openfl::BitmapData>(12, 6);
    auto wide = make<FlxSprite>();
    wide->loadGraphic(Dynamic(g));
    EXPECT_NE(wide->frames, c->frames);
    EXPECT_EQ(wide->frameWidth, 12);
    wide = nullptr;
    g->bitmap = keep;

    // Nothing but the cache holds the graphic once its sprites are gone, so
    // the unused sweep drops it and the picture goes.
    a = nullptr;
    b = nullptr;
    c = nullptr;
    EXPECT_EQ(g->refCount(), 2);  // the cache and this test
    g = nullptr;
    cache.clearUnused();
    EXPECT_FALSE(cache.checkCache("test-shared-frame"));

    // Clearing the cache under a live sprite frees the picture; a new graphic
    // of the key gets a frame of its own size.
    auto g1 = cache.create(8, 8, 0xFF00FF00u, false, "test-shared-clear");
    auto d = make<FlxSprite>();
    d->loadGraphic(Dynamic(g1));
    cache.clearCache();
    EXPECT_TRUE(g1->destroyed);
    EXPECT_FALSE(g1->bitmap);
    d->draw();
    EXPECT_EQ(cam->drawList.quadCount(), 0u);
    auto g2 = cache.create(16, 4, 0xFF00FF00u, false, "test-shared-clear");
    auto e = make<FlxSprite>();
    e->loadGraphic(Dynamic(g2));
    EXPECT_NE(e->frames, d->frames);
    EXPECT_EQ(e->frameWidth, 16);
    EXPECT_EQ(e->frameHeight, 4);
    EXPECT_EQ(e->frames->parent, g2);
}

// The draw rule, checked on the quad a sprite hands its camera.
TEST(SpriteGeometry, DrawnQuadFollowsOffsetScaleScrollAndTrim) {
    FlxG::cameras->reset();
    auto cam = FlxG::camera;
    cam->scroll->set(100, 50);
    auto s = spriteOf(40, 20);
    s->setPosition(200, 100);
    s->offset->set(5, 5);
    s->scrollFactor->set(0.5, 1);
    s->scale->set(2, 2);  // about the centre origin (20, 10)
    s->draw();
    ASSERT_EQ(cam->drawList.quadCount(), 1u);
    const auto v = cam->drawList.allVertices();
    // Top-left of the box: 200 - 5 - 100 * 0.5 = 145, 100 - 5 - 50 = 45; scaled
    // about the origin: 145 + 20 - 2 * 20 = 125, 45 + 10 - 2 * 10 = 35.
    EXPECT_FLOAT_EQ(v[0].x, 125);
    EXPECT_FLOAT_EQ(v[0].y, 35);
    EXPECT_FLOAT_EQ(v[2].x, 125 + 80);
    EXPECT_FLOAT_EQ(v[2].y, 35 + 40);
    cam->drawList.clear();

    // A trimmed frame sits at its offset inside the source box; flipX mirrors
    // within the box.
    auto g = FlxG::bitmap->add(Dynamic(make<openfl::BitmapData>(64, 64)));
    auto frames = make<FlxFramesCollection>(g);
    frames->addAtlasFrame(10, 20, 30, 40, 50, 60, 4, 6, "trim");
    auto t = make<FlxSprite>();
    t->set_frames(frames);
    t->scrollFactor->set(0, 0);
    t->draw();
    EXPECT_FLOAT_EQ(cam->drawList.allVertices()[0].x, 4);
    EXPECT_FLOAT_EQ(cam->drawList.allVertices()[0].y, 6);
    EXPECT_FLOAT_EQ(cam->drawList.allVertices()[0].u, 10.f / 64);
    EXPECT_FLOAT_EQ(cam->drawList.allVertices()[0].v, 20.f / 64);
    cam->drawList.clear();
    t->flipX = true;
    t->draw();
    EXPECT_FLOAT_EQ(cam->drawList.allVertices()[0].x, 50 - 4);
    cam->drawList.clear();
    cam->scroll->set(0, 0);
}

TEST(SpriteGeometry, RotatedFrameShowsTheTurnedArea) {
    FlxG::cameras->reset();
    auto cam = FlxG::camera;
    auto g = FlxG::bitmap->add(Dynamic(make<openfl::BitmapData>(100, 100)));
    auto frames = make<FlxFramesCollection>(g);
    // Stored 20 wide, 30 tall: shown 30 wide and 20 tall.
    frames->addAtlasFrame(10, 0, 20, 30, 30, 20, 0, 0, "rot", FlxFrameAngle::ANGLE_NEG_90);
    auto s = make<FlxSprite>();
    s->set_frames(frames);
    s->draw();
    const auto v = cam->drawList.allVertices();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_FLOAT_EQ(v[2].x, 30);
    EXPECT_FLOAT_EQ(v[2].y, 20);
    // Displayed top-left comes from the stored area's top-right corner.
    EXPECT_FLOAT_EQ(v[0].u, 30.f / 100);
    EXPECT_FLOAT_EQ(v[0].v, 0);
    // Displayed bottom-right from its bottom-left.
    EXPECT_FLOAT_EQ(v[2].u, 10.f / 100);
    EXPECT_FLOAT_EQ(v[2].v, 30.f / 100);
    cam->drawList.clear();
}

// Frames of one collection may come from different graphics: each frame is
// drawn from its own.
TEST(SpriteGeometry, FrameIsDrawnFromItsOwnGraphic) {
    FlxG::cameras->reset();
    auto cam = FlxG::camera;
    auto a = make<FlxGraphic>("own-a", make<openfl::BitmapData>(8, 8));
    auto b = make<FlxGraphic>("own-b", make<openfl::BitmapData>(16, 4));
    auto frames = make<FlxFramesCollection>(a);
    frames->addAtlasFrame(0, 0, 8, 8, 8, 8, 0, 0, "a");
    auto fb = make<FlxFrame>(b.get());
    fb->name = "b";
    fb->frame->set(0, 0, 16, 4);
    fb->sourceSize->set(16, 4);
    frames->pushFrame(fb);
    fb->parent = b.get();
    auto s = make<FlxSprite>();
    s->set_frames(frames);
    s->draw();
    ASSERT_EQ(cam->drawList.batches.size(), 1u);
    EXPECT_EQ(cam->drawList.batches[0].texture.get(), a->bitmap.get());
    cam->drawList.clear();
    s->set_frame(fb);
    s->draw();
    ASSERT_EQ(cam->drawList.batches.size(), 1u);
    EXPECT_EQ(cam->drawList.batches[0].texture.get(), b->bitmap.get());
    EXPECT_FLOAT_EQ(cam->drawList.allVertices()[2].u, 1);
    cam->drawList.clear();
}

}  // namespace
