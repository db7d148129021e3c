/*
 * Exercises the display tree without drawing: child order and reparenting, placement and its
 * matrix, bounds, stage events and creation by class name. Trees are built from sprites and
 * bitmaps, changed through one interface and read back through another, so that views of the same
 * state are shown to agree. Stage events are recorded in the order in which they arrive, which
 * fixes parent before child.
 */
#include "core/Reflect.h"
#include "core/Trace.h"
#include "openfl/display/Bitmap.h"
#include "openfl/display/Sprite.h"
#include "openfl/events/Event.h"
#include "openfl/geom/Rectangle.h"
#include "openfl/geom/Transform.h"

#include <gtest/gtest.h>

using namespace openfl;

namespace {
Ref<Sprite> named(const std::string& n) {
    auto s = make<Sprite>();
    s->name = n;
    return s;
}
// Joins the children's names from index 0, the bottom, to the top, so one string shows the whole
// order.
std::string order(const Sprite& s) {
    std::string out;
    for (const auto& c : s.children()) out += c->name;
    return out;
}
}  // namespace

TEST(DisplayList, ChildListOperations) {
    auto root = named("R");
    auto a = named("a"), b = named("b"), c = named("c");
    root->addChild(a);
    root->addChild(b);
    root->addChildAt(c, 0);
    EXPECT_EQ(order(*root), "cab");
    root->addChildAt(named("d"), 99);  // clamps to the end
    EXPECT_EQ(order(*root), "cabd");
    // The index counts after c has been taken out: "cabd" becomes "abd", and c goes in at 2.
    root->setChildIndex(c, 2);
    EXPECT_EQ(order(*root), "abcd");
    root->addChild(a);  // already a child: moves to the top
    EXPECT_EQ(order(*root), "bcda");
    EXPECT_EQ(root->getChildIndex(c), 1);
    EXPECT_EQ(root->getChildAt(7), nullptr);
    EXPECT_EQ(root->getChildByName("d")->name, "d");

    // Reparenting takes the child out of its old container.
    b->addChild(c);
    EXPECT_EQ(order(*root), "bda");
    EXPECT_EQ(c->parent, b.get());
    // contains() searches the whole subtree, so c is found through b, and a container also
    // contains itself.
    EXPECT_TRUE(root->contains(c));
    EXPECT_TRUE(root->contains(root));
    EXPECT_FALSE(c->contains(b));

    // Cycles are refused.
    std::vector<std::string> lines;
    // The sink writes into a local vector by reference, so the old sink must be back before the
    // test ends.
    auto old = setTraceSink([&](const std::string& l) { lines.push_back(l); });
    // root holds b, which holds c, so putting root under c would close a loop. Each refusal
    // returns null and traces one line.
    EXPECT_EQ(c->addChild(root), nullptr);
    EXPECT_EQ(c->addChild(c), nullptr);
    setTraceSink(old);
    EXPECT_EQ(lines.size(), 2u);

    EXPECT_EQ(root->removeChild(c), nullptr);  // not a direct child
    EXPECT_EQ(root->removeChild(b), b);
    EXPECT_EQ(b->parent, nullptr);
    EXPECT_EQ(root->numChildren(), 2);
    root->removeChildren();
    EXPECT_EQ(root->numChildren(), 0);
}

TEST(DisplayList, PlacementViewsAndTransformCopies) {
    auto s = make<Sprite>();
    s->set_x(10);
    s->set_y(20);
    s->set_rotation(-90);
    s->set_scaleX(2);
    // Scale applies before rotation: the x axis (2, 0) turned by -90 becomes (0, -2), which is a
    // and b, and the y axis (0, 1) becomes (1, 0), which is c and d. The zeros are compared
    // exactly, so a quarter turn may not leave a tiny cosine remainder.
    const Matrix& m = s->matrix();
    EXPECT_EQ(m.a, 0);
    EXPECT_EQ(m.b, -2);
    EXPECT_EQ(m.c, 1);
    EXPECT_EQ(m.d, 0);
    EXPECT_EQ(m.tx, 10);
    EXPECT_EQ(m.ty, 20);

    Dynamic d(s);
    Dynamic copy = d.get("transform").get("matrix");
    copy.set("tx", 99);
    EXPECT_EQ(s->get_x(), 10) << "reading the matrix gives a copy";
    // Only assigning the matrix back moves the sprite. Rotation and scale must then still read as
    // -90 and 2.
    d.get("transform").set("matrix", copy);
    EXPECT_EQ(s->get_x(), 99);
    EXPECT_NEAR(s->get_rotation(), -90, 1e-9);
    EXPECT_NEAR(s->get_scaleX(), 2, 1e-9);

    // alpha and the colour transform's alphaMultiplier are one value seen from two sides, checked
    // here in both directions.
    d.set("alpha", 0.25);
    EXPECT_EQ(d.get("transform").get("colorTransform").get("alphaMultiplier").asFloat(), 0.25);
    auto ct = make<ColorTransform>(1, 1, 1, 0.5, 10);
    d.get("transform").set("colorTransform", Dynamic(ct));
    EXPECT_EQ(s->get_alpha(), 0.5);
    EXPECT_EQ(s->colorTransform().redOffset, 10);
}

TEST(DisplayList, BoundsUniteTransformedBitmaps) {
    auto root = make<Sprite>();
    auto layer = make<Sprite>();
    root->addChild(layer);
    EXPECT_TRUE(root->getBounds(root.get())->isEmpty());

    // A 40 x 10 piece stored turned, shown at (5, 6): rotation -90, y + 40.
    auto piece = make<Bitmap>(make<BitmapData>(40, 10));
    // Turned about its origin, the piece spans x 0 to 10 and y -40 to 0; the move by (5, 46) makes
    // that 5 to 15 and 6 to 46.
    piece->set_rotation(-90);
    piece->set_x(5);
    piece->set_y(46);
    layer->addChild(piece);
    auto b = root->getBounds(root.get());
    EXPECT_NEAR(b->x, 5, 1e-9);
    EXPECT_NEAR(b->y, 6, 1e-9);
    EXPECT_NEAR(b->width, 10, 1e-9);
    EXPECT_NEAR(b->height, 40, 1e-9);

    auto other = make<Bitmap>(make<BitmapData>(4, 4));
    other->set_x(-2);
    // This piece spans x -2 to 2 and y 0 to 12. United with the first that is x -2 to 15 and y 0
    // to 46, and the layer's move shifts the left edge to 98.
    other->set_scaleY(3);
    layer->addChild(other);
    layer->set_x(100);
    b = root->getBounds(root.get());
    EXPECT_NEAR(b->x, 98, 1e-9);
    EXPECT_NEAR(b->y, 0, 1e-9);
    EXPECT_NEAR(b->width, 17, 1e-9);
    EXPECT_NEAR(b->height, 46, 1e-9);
    // In the layer's own space the layer's move does not count.
    b = layer->getBounds(layer.get());
    EXPECT_NEAR(b->x, -2, 1e-9);
    layer->addChild(make<Bitmap>());  // no picture: no bounds
    EXPECT_NEAR(layer->getBounds(layer.get())->width, 17, 1e-9);
}

TEST(DisplayList, StageEventsReachWholeSubtrees) {
    auto stage = make<Sprite>();
    stage->markAsStage();
    auto box = make<Sprite>();
    auto inner = make<Sprite>();
    box->addChild(inner);
    std::vector<std::string> seen;
    // who and type are captured by value because they are gone by the time an event fires; seen
    // outlives the listeners' use of it.
    auto listen = [&](const Ref<Sprite>& s, const std::string& who) {
        for (const std::string& type : {Event::ADDED_TO_STAGE, Event::REMOVED_FROM_STAGE})
            s->addEventListener(type, makeFunction([&seen, who, type](const Args&) {
                                    seen.push_back(who + ":" + type);
                                    return Dynamic();
                                }));
    };
    listen(box, "box");
    listen(inner, "inner");
    // One addChild notifies the whole subtree, the container before its children.
    stage->addChild(box);
    EXPECT_EQ(seen, std::vector<std::string>({"box:addedToStage", "inner:addedToStage"}));
    EXPECT_TRUE(inner->onStage());
    seen.clear();
    stage->removeChild(box);
    EXPECT_EQ(seen, std::vector<std::string>({"box:removedFromStage", "inner:removedFromStage"}));
    seen.clear();
    // This parent is not on a stage, so joining it must stay silent.
    auto offStage = make<Sprite>();
    offStage->addChild(box);
    EXPECT_TRUE(seen.empty());
}

TEST(DisplayList, ReachableByName) {
    for (const char* path :
         {"openfl.display.Sprite", "openfl.display.Bitmap", "openfl.geom.Matrix", "openfl.geom.Rectangle",
          "openfl.geom.Point", "openfl.geom.ColorTransform", "openfl.display.FrameLabel", "openfl.filters.BlurFilter"})
        EXPECT_TRUE(Classes::find(path) && Classes::find(path)->canCreate()) << path;
    Dynamic sprite = Classes::find("openfl.display.Sprite")->create({});
    Dynamic bmp = Classes::find("openfl.display.Bitmap")
                      ->create({Dynamic(make<BitmapData>(2, 3)),
                                Classes::find("openfl.display.PixelSnapping")->getStatic("AUTO"), true});
    EXPECT_TRUE(bmp.get("smoothing").asBool());
    sprite.get("addChild")({bmp});
    // x is set after attaching, so the bounds must follow the current placement and not the one at
    // addChild time.
    bmp.set("x", 4);
    EXPECT_EQ(sprite.get("numChildren").asInt(), 1);
    Dynamic bounds = sprite.get("getBounds")({sprite});
    EXPECT_EQ(bounds.get("x").asFloat(), 4);
    EXPECT_EQ(bounds.get("height").asFloat(), 3);
    Dynamic label = Classes::find("openfl.display.FrameLabel")->create({"intro", 5});
    EXPECT_EQ(label.get("frame").asInt(), 5);
}
