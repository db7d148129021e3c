/*
 * Checks how a sprite's animation controller picks frames by name, advances them over time and
 * answers access by name. Each test builds its own sprites with atlasSprite, whose tiny frames
 * differ only in name and place, so a chosen frame is recognised by its name. The selection tests
 * read the resulting list back through frameNames, while the timing tests pass chosen seconds to
 * `update` and look at `curFrame`, `finished` and the finish callback. State carries on within a
 * test, so the order of the play, update and pause calls matters.
 */
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/system/frontEnds/BitmapFrontEnd.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A sprite whose frames are named like an atlas (in this shuffled order).
Ref<FlxSprite> atlasSprite(std::initializer_list<const char*> names) {
    auto g = FlxG::bitmap->add(Dynamic(make<openfl::BitmapData>(64, 64)));
    auto frames = make<FlxFramesCollection>(g, FlxFrameCollectionType::ATLAS);
    int i = 0;
    for (const char* n : names) {
        // Each name gets a pixel of its own in the top row, the third one at x 2 for example, so
        // the 64 px picture has room for 64 names.
        frames->addAtlasFrame(i, 0, 1, 1, 1, 1, 0, 0, n);
        ++i;
    }
    auto s = make<FlxSprite>();
    s->set_frames(frames);
    return s;
}

// Turns the animation's frame indices into atlas names, in play order. An unknown animation gives
// an empty list, the same as one without frames, so tests that need the difference also ask
// `exists`.
std::vector<std::string> frameNames(FlxSprite& s, const std::string& anim) {
    std::vector<std::string> out;
    auto a = s.animation->getByName(anim);
    if (!a) return out;
    for (int f : a->frames->items) out.push_back(s.frames->getByIndex(f)->name);
    return out;
}

TEST(Animation, AddByPrefixOrdersByTheNumberAfterThePrefix) {
    auto s = atlasSprite({"idle0010", "idle0002", "sing0000", "idle0001", "idle extra0000"});
    // The prefix ends in a 0, which keeps "idle extra0000" out. The remaining digits are compared
    // as numbers: 010, 002 and 001 count as 10, 2 and 1.
    s->animation->addByPrefix("idle", "idle0", 24, false);
    EXPECT_EQ(frameNames(*s, "idle"), (std::vector<std::string>{"idle0001", "idle0002", "idle0010"}));
    s->animation->addByPrefix("none", "purple hold end", 24);
    // A prefix without a match stores nothing at all, not even an empty animation.
    EXPECT_FALSE(s->animation->getByName("none"));
    EXPECT_FALSE(s->animation->exists("none"));
    // Re-adding a name replaces it.
    s->animation->addByPrefix("idle", "sing", 24);
    EXPECT_EQ(frameNames(*s, "idle"), (std::vector<std::string>{"sing0000"}));
}

// The prefix scan: names shorter than the prefix, sharing only its first
// letter, or equal to it; an empty prefix takes every frame; numbers in order
// or not (none first), equal numbers in atlas order.
TEST(Animation, AddByPrefixMatchesWholePrefixesInNumberOrder) {
    auto s = atlasSprite({"p", "pu", "purple0003", "pruple end hold0000", "purple0001", "purple", "blue0000",
                          "purple hold0002", "purple hold0001", "purple x0001"});
    struct Case {
        const char* prefix;
        std::vector<std::string> names;
    };
    // With the prefix "purple" the number is found even behind other text: "purple hold0001" and
    // "purple x0001" count as 1, tie with "purple0001" and keep their atlas order. In the last row
    // "purple" comes ahead of "pruple end hold0000" although it stands later in the atlas, so a
    // missing number sorts before 0.
    const Case cases[] = {
        {"purple0", {"purple0001", "purple0003"}},
        {"purple", {"purple", "purple0001", "purple hold0001", "purple x0001", "purple hold0002", "purple0003"}},
        {"purple hold", {"purple hold0001", "purple hold0002"}},
        {"pu", {"pu", "purple", "purple0001", "purple hold0001", "purple x0001", "purple hold0002", "purple0003"}},
        {"purple00000", {}},
        {"q", {}},
        {"",
         {"p", "pu", "purple", "pruple end hold0000", "blue0000", "purple0001", "purple hold0001", "purple x0001",
          "purple hold0002", "purple0003"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        // Each case gets its own animation name, since under a shared one a prefix without a match
        // could find the animation of the case before.
        std::string name = std::string("anim ") + c.prefix;
        s->animation->addByPrefix(name, c.prefix, 24);
        EXPECT_EQ(frameNames(*s, name), c.names);
    }
}

// Animations of equal frames may share one list; a script reaching `frames`
// by name (to read it or to replace it) changes that animation alone.
TEST(Animation, AFrameListChangedByNameChangesOneAnimation) {
    struct Case {
        const char* what;
        std::function<void(Dynamic)> change;
        std::vector<std::string> changed;
    };
    // Each row starts from the indices 0, 1. Writing 2 into the first element gives 2, 1; pushing
    // 0 gives 0, 1, 0; the new list holds just 1. That list is a dynamic array, not an int array,
    // so the setter has to accept both kinds.
    const Case cases[] = {
        {"element write", [](Dynamic a) { a.get("frames").asArray()->setDyn(0, 2); }, {"run0002", "run0001"}},
        {"push", [](Dynamic a) { a.get("frames").asArray()->pushDyn(0); }, {"run0000", "run0001", "run0000"}},
        {"new list", [](Dynamic a) { a.set("frames", Dynamic(newDynArray({1}))); }, {"run0001"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Two sprites with equal lists are where one list may be shared. Only `a` is changed, and
        // `b` must not notice.
        auto a = atlasSprite({"run0000", "run0001", "run0002"}), b = atlasSprite({"run0000", "run0001", "run0002"});
        a->animation->add("run", newArray<int>({0, 1}));
        b->animation->add("run", newArray<int>({0, 1}));
        c.change(Dynamic(a->animation->getByName("run").get()));
        EXPECT_EQ(frameNames(*a, "run"), c.changed);
        EXPECT_EQ(frameNames(*b, "run"), (std::vector<std::string>{"run0000", "run0001"}));
        // Had the change reached a shared list itself, a sprite set up afterwards would receive
        // the altered frames.
        auto later = atlasSprite({"run0000", "run0001", "run0002"});
        later->animation->add("run", newArray<int>({0, 1}));
        EXPECT_EQ(frameNames(*later, "run"), (std::vector<std::string>{"run0000", "run0001"}));
    }
}

TEST(Animation, AddByIndicesMatchesPaddedNumbersAndSkipsMissing) {
    auto s = atlasSprite({"dance0000", "dance0001", "dance0002", "dance0003", "other0001"});
    // The index 3 finds "dance0003" despite the zero padding, and 7 has no frame and is left out.
    // The given order 3, 1, 0 is kept, whereas addByPrefix sorts.
    s->animation->addByIndices("left", "dance", newArray<int>({3, 1, 7, 0}), "", 24, false);
    EXPECT_EQ(frameNames(*s, "left"), (std::vector<std::string>{"dance0003", "dance0001", "dance0000"}));
    s->animation->addByIndices("gone", "dance", newArray<int>({9}), "", 24, false);
    EXPECT_FALSE(s->animation->exists("gone"));
}

TEST(Animation, SteppingSeveralFramesInOneUpdateAndFinishing) {
    auto s = atlasSprite({"a0", "a1", "a2", "a3"});
    auto& anim = *s->animation;
    // At 10 frames per second one frame lasts 0.1 s, which the update times below build on.
    anim.add("run", newArray<int>({0, 1, 2, 3}), 10, false);
    std::vector<std::string> finished;
    anim.finishCallback = [&](std::string n) { finished.push_back(n); };
    anim.play("run");
    EXPECT_EQ(anim.curAnim->curFrame, 0);
    s->update(0.25);  // two and a half frame periods
    EXPECT_EQ(anim.curAnim->curFrame, 2);
    EXPECT_EQ(s->frame->name, "a2");
    EXPECT_FALSE(anim.curAnim->finished);
    // The half period left from the last update adds to this one: 0.05 + 0.1 s makes one step, to
    // index 3, and leaves 0.05 s again. Reaching the last frame does not finish the animation; its
    // own period has to pass first.
    s->update(0.1);
    EXPECT_EQ(anim.curAnim->curFrame, 3);
    EXPECT_FALSE(anim.curAnim->finished);
    s->update(0.1);  // would step past the end
    EXPECT_TRUE(anim.curAnim->finished);
    EXPECT_EQ(anim.curAnim->curFrame, 3);
    EXPECT_EQ(finished, std::vector<std::string>{"run"});
    s->update(1);
    // Further updates after the end must not run the callback again.
    EXPECT_EQ(finished.size(), 1u);

    // Looping wraps and never finishes.
    anim.add("loop", newArray<int>({0, 1, 2}), 10, true);
    anim.play("loop");
    s->update(0.75);
    EXPECT_EQ(anim.curAnim->curFrame, 1);  // 7 steps over 3 frames
    EXPECT_FALSE(anim.curAnim->finished);
}

TEST(Animation, PlayRules) {
    auto s = atlasSprite({"a0", "a1", "a2", "a3"});
    auto& anim = *s->animation;
    anim.add("walk", newArray<int>({0, 1, 2, 3}), 10, false);
    anim.add("still", newArray<int>({1}), 0, false);
    anim.play("walk");
    s->update(0.15);
    EXPECT_EQ(anim.curAnim->curFrame, 1);
    anim.play("walk");  // unforced: continues
    EXPECT_EQ(anim.curAnim->curFrame, 1);
    anim.play("walk", true, false, 2);
    EXPECT_EQ(anim.curAnim->curFrame, 2);
    anim.play("walk", true, false, 99);  // clamps to the last frame
    EXPECT_EQ(anim.curAnim->curFrame, 3);
    anim.play("walk", true, true);  // reversed starts at the end
    EXPECT_EQ(anim.curAnim->curFrame, 3);
    // One period moves a reversed animation down, from 3 to 2.
    s->update(0.1);
    EXPECT_EQ(anim.curAnim->curFrame, 2);
    anim.play("missing");  // unknown: the current one keeps playing
    EXPECT_EQ(anim.curAnim->name, "walk");
    anim.play("walk", true, false, -1);  // random frame
    // The frame is random, so only its range can be checked.
    EXPECT_GE(anim.curAnim->curFrame, 0);
    EXPECT_LT(anim.curAnim->curFrame, 4);
    int replays = 0;
    // Replays whatever has finished. An animation that is finished as soon as it is played could
    // call this over and over, so the limit of 100 keeps the test from hanging in that case.
    anim.finishCallback = [&](std::string n) {
        if (++replays < 100) anim.play(n, true);
    };
    anim.play("still");  // 0 fps: finished at once, never advances, no callback loop
    EXPECT_TRUE(anim.curAnim->finished);
    EXPECT_EQ(replays, 0);
    // Cleared so that the finish() call further down cannot replay "walk" and move it off its last
    // frame.
    anim.finishCallback = nullptr;
    s->update(5);
    EXPECT_EQ(s->frame->name, "a1");
    anim.play("walk", true);
    anim.pause();
    // One second would be ten frame periods, yet the paused animation stays on its first frame.
    s->update(1);
    EXPECT_EQ(anim.curAnim->curFrame, 0);
    anim.resume();
    anim.finish();
    EXPECT_EQ(anim.curAnim->curFrame, 3);
    EXPECT_TRUE(anim.curAnim->finished);
}

TEST(Animation, ByNameAccessAndRemoval) {
    auto s = atlasSprite({"x0", "x1"});
    Dynamic ctl(s->animation);
    // The looped argument is left out and turns out true below; 12 is the frame rate.
    ctl.get("add")({"both", Dynamic(newArray<int>({0, 1})), 12});
    ctl.get("play")({"both"});
    Dynamic cur = ctl.get("curAnim");
    EXPECT_EQ(cur.get("numFrames").asInt(), 2);
    EXPECT_EQ(cur.get("frameRate").asFloat(), 12);
    EXPECT_TRUE(cur.get("looped").asBool());
    // Writing `curFrame` by name changes the frame the sprite shows at once, without an update.
    cur.set("curFrame", 1);
    EXPECT_EQ(s->frame->name, "x1");
    s->animation->remove("both");
    EXPECT_TRUE(ctl.get("curAnim").isNull());
    // Setting new frames drops the animations.
    s->animation->add("again", newArray<int>({0}), 12);
    // The same collection is set again, so the animations are dropped even when the frames do not
    // differ.
    s->set_frames(s->frames);
    EXPECT_FALSE(s->animation->exists("again"));
}

}  // namespace
