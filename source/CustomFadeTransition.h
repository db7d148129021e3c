#pragma once
// The wipe between screens: a black block with a graded edge sliding down.
//
// Sizes: zoom = main camera zoom clamped to 0.05..1; the wipe is
// (game width / zoom) by (game height / zoom), centred horizontally. Entering
// (isTransIn): the edge fades from transparent (top) to black and moves from
// -(height + 400) to height + 50 with the block below it, then the overlay
// closes. Leaving: the edge fades from black to transparent, moves from
// -height to height + 50 with the block above it, then finishCallback runs.
//
// The graphics are one-pixel-wide bitmaps stretched to the logical sizes, so
// a tiny camera zoom never allocates a giant bitmap; width and height read the
// logical sizes.
//
// A leaving wipe reports completion exactly once: at the end of its tween, or
// from destroy when it is destroyed before that. nextCamera, when set, puts
// the next wipe on that camera and is cleared by every wipe.
#include "MusicBeatSubstate.h"

#include <functional>

class FlxCamera;
class FlxSprite;
class FlxTween;

class CustomFadeTransition : public MusicBeatSubstate {
    REFLECT_CLASS_DECL(CustomFadeTransition)
public:
    CustomFadeTransition(double duration, bool isTransIn);
    // A wipe dropped without being opened (its request replaced by another)
    // takes its tween with it: the tween's callbacks point at this wipe.
    ~CustomFadeTransition() override;

    Ref<FlxTween> leTween;
    bool isTransIn = false;
    Ref<FlxSprite> transBlack;
    Ref<FlxSprite> transGradient;

    static std::function<void()> finishCallback;
    static Ref<FlxCamera> nextCamera;

    void destroy() override;
    void update(double elapsed) override;
    // Places the block again, so it is glued to the edge also after the
    // tweens of the frame have moved it.
    void draw() override;

private:
    void placeBlock();
    void finish();
    bool finished_ = false;
    Ref<FlxTween> inTween_;
};
