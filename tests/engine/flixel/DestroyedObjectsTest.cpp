// Destroyed objects stay reachable through stale references (script tags,
// members, links): reads, writes and calls by name must be safe, do nothing
// harmful and never crash (the sanitizer run checks the memory side).
#include "core/Reflect.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/BitmapFrontEnd.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/FlxTweenManager.h"
#include "flixel/tweens/misc/VarTween.h"
#include "flixel/ui/FlxBar.h"
#include "flixel/util/FlxTimer.h"
#include "host/FrameHooks.h"

#include <gtest/gtest.h>

namespace {

// Names and values for one kind of object, looked up at run time, so a misspelt name shows up only
// when the test runs.
struct Use {
    std::vector<const char*> reads;
    std::vector<std::pair<const char*, Dynamic>> writes;
    std::vector<std::pair<const char*, std::vector<Dynamic>>> calls;
};

// Goes through reads, then writes, then calls, so the calls meet an object that has already been
// written to after its destruction. A throw is reported with the object and member and the loop
// goes on.
void useByName(const Dynamic& o, const Use& use, const std::string& what) {
    for (const char* r : use.reads) EXPECT_NO_THROW(o.get(r)) << what << " read " << r;
    for (auto& [k, v] : use.writes) EXPECT_NO_THROW(o.set(k, v)) << what << " write " << k;
    for (auto& [k, a] : use.calls) {
        Dynamic f = o.get(k);
        // The assertion leaves only this helper; the calling test continues with its next object.
        ASSERT_TRUE(f.isFunction()) << what << " has no method " << k;
        EXPECT_NO_THROW(f.call(Args(a))) << what << " call " << k;
    }
}

// Builds a sprite with an animation in progress, so that destroying it has frames, a graphic and a
// running animation to let go of.
Ref<FlxSprite> animatedSprite() {
    auto g = FlxG::bitmap->add(Dynamic(make<openfl::BitmapData>(16, 4)));
    auto frames = make<FlxFramesCollection>(g, FlxFrameCollectionType::ATLAS);
    // Three 4x4 frames at x = 0, 4 and 8 of the 16-pixel-wide bitmap, named idle0000 to idle0002,
    // so the prefix "idle" picks up all of them.
    for (int i = 0; i < 3; ++i) frames->addAtlasFrame(i * 4, 0, 4, 4, 4, 4, 0, 0, "idle000" + std::to_string(i));
    auto s = make<FlxSprite>(10, 20);
    s->set_frames(frames);
    s->animation->addByPrefix("idle", "idle", 24);
    s->animation->play("idle");
    return s;
}

}  // namespace

TEST(DestroyedObjects, StaleReferencesReadWriteAndCallSafely) {
    // destroy stands last in the calls. The sprite has been destroyed twice by then, so this is a
    // third time, after the other members were used.
    const Use spriteUse = {
        {"x", "width", "frameWidth", "alpha", "animation", "frames", "graphic", "scale", "offset", "origin", "pixels"},
        {{"alpha", 0.5}, {"x", 3}, {"color", 0xff0000}, {"angle", 30}, {"flipX", true}, {"antialiasing", false}},
        {{"updateHitbox", {}},
         {"setGraphicSize", {10, 10}},
         {"screenCenter", {}},
         {"centerOffsets", {}},
         {"centerOrigin", {}},
         {"getGraphicMidpoint", {}},
         {"update", {0.1}},
         {"draw", {}},
         {"kill", {}},
         {"destroy", {}}}};
    auto s = animatedSprite();
    s->destroy();
    // The repeat is deliberate: destroying an object again must be harmless.
    s->destroy();
    EXPECT_FALSE(s->exists);
    useByName(Dynamic(s), spriteUse, "sprite");
    // The controller is fetched from the sprite after its destruction. The helper asserts that
    // play, finish and the others are functions, so a controller that can still be called must be
    // there.
    useByName(Dynamic(s->animation),
              {{"curAnim", "name", "finished", "frameIndex"},
               {{"frameIndex", 1}},
               {{"play", {"idle", true}}, {"finish", {}}, {"pause", {}}, {"getByName", {"idle"}}}},
              "animation");

    // A destroyed sprite drawn directly adds nothing to its camera.
    auto cam = make<FlxCamera>(0, 0, 100, 100);
    // The camera is assigned after the destruction, so the sprite does have somewhere to draw.
    // Zero quads then comes from the sprite's state and not from a missing camera.
    s->cameras = newArray<Ref<FlxCamera>>({cam});
    // Emptied first, so that quadCount() measures this one draw.
    cam->drawList.clear();
    s->draw();
    EXPECT_EQ(cam->drawList.quadCount(), 0u);

    auto text = make<FlxText>(0, 0, 100, "hi", 16);
    auto bar = make<FlxBar>(0, 0, FlxBarFillDirection::LEFT_TO_RIGHT, 100, 10, nullptr, "", 0, 2);
    auto group = make<FlxSpriteGroup>();
    // A member gives the group's destroy, and the later clear, something to work on.
    group->add(make<FlxSprite>());
    auto camera = make<FlxCamera>(0, 0, 100, 100);
    auto sound = make<FlxSound>();
    auto timer = make<FlxTimer>();
    // Tween and timer started on objects that are destroyed while running.
    auto moving = make<FlxSprite>();
    // Runs for 1 second, so it is still under way after the two 0.1-second steps at the end of the
    // test, when its target is already destroyed.
    FlxTween::tween(Dynamic(moving),
                    Dynamic(make<Anon>(std::initializer_list<std::pair<std::string, Dynamic>>{{"x", 50}})), 1);
    int fired = 0;
    // The test keeps no reference to this timer. It must stay alive through whatever runs it, or
    // fired would remain 0.
    make<FlxTimer>()->start(0.05, [&](Ref<FlxTimer>) { ++fired; });

    // The objects are held as Ref<Object> and used by name only, so one loop serves all the types.
    // These references also keep the objects in memory after destroy.
    const std::vector<std::tuple<std::string, Ref<Object>, Use>> cases = {
        {"text",
         text,
         {{"text", "width", "size"},
          {{"text", "bye"}, {"size", 20}, {"color", 0xff00ff}, {"alignment", "center"}, {"fieldWidth", 50}},
          {{"setFormat", {nullptr, 12}}, {"updateHitbox", {}}, {"draw", {}}, {"update", {0.1}}}}},
        {"bar",
         bar,
         {{"percent", "value"},
          {{"value", 1}, {"percent", 50}},
          {{"createFilledBar", {0xff000000, 0xffffffff}}, {"update", {0.1}}, {"draw", {}}, {"setRange", {0, 5}}}}},
        {"sprite group",
         group,
         {{"length", "members", "x", "alpha"},
          {{"x", 5}, {"alpha", 0.3}, {"visible", false}},
          {{"add", {Dynamic(make<FlxSprite>())}},
           {"update", {0.1}},
           {"draw", {}},
           {"clear", {}},
           {"remove", {nullptr}}}}},
        {"camera",
         camera,
         {{"zoom", "scroll"},
          {{"zoom", 2}, {"alpha", 0.5}},
          {{"shake", {0.1, 0.1}}, {"flash", {}}, {"fade", {}}, {"update", {0.1}}, {"setFilters", {nullptr}}}}},
        {"sound",
         sound,
         {{"time", "length", "playing", "volume"},
          {{"time", 100}, {"volume", 0.5}},
          {{"play", {}},
           {"pause", {}},
           {"resume", {}},
           {"stop", {}},
           {"fadeIn", {1}},
           {"fadeOut", {1}},
           {"update", {0.1}}}}},
        {"timer", timer, {{"timeLeft", "finished", "active"}, {}, {{"cancel", {}}, {"reset", {}}}}},
    };
    for (auto& [what, obj, use] : cases) {
        Dynamic d(obj);
        // Checked first so that a type without a by-name destroy stops the test here, before the
        // two calls below.
        ASSERT_TRUE(d.get("destroy").isFunction()) << what;
        d.get("destroy")({});
        d.get("destroy")({});
        useByName(d, use, what);
    }
    moving->destroy();
    // The first step of 0.1 passes the timer's 0.05 and fires it. The second must not fire it
    // again, hence the count of 1.
    EXPECT_NO_THROW(FrameHooks::runPostUpdate(0.1));
    EXPECT_NO_THROW(FrameHooks::runPostUpdate(0.1));
    EXPECT_EQ(fired, 1);
    // The tween still has 0.8 seconds to go on a destroyed sprite. Clearing the global manager
    // keeps it out of later tests.
    FlxTween::globalManager()->clear();
}
