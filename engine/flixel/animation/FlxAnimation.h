#pragma once
// One named animation: a list of frame indices into the sprite's frames.
//
// Stepping: update adds the elapsed time and steps one frame each time the
// total reaches 1 / frameRate, so a long update may step several frames. A
// non-looping animation becomes finished when it would step past its last
// frame (in play direction); a looping one wraps to loopPoint and never
// finishes. A frame rate of 0 never advances, and such an animation counts as
// finished as soon as it plays (without a finish callback).
//
// Animations with equal frame lists may share one list (see shareFrames):
// reaching `frames` by name first gives the animation its own copy, so a
// script that changes it changes this animation alone.
#include "core/Array.h"

#include <string>
#include <vector>

class FlxAnimationController;

class FlxAnimation : public Object {
    REFLECT_CLASS_DECL(FlxAnimation)
public:
    FlxAnimation(FlxAnimationController* parent, std::string name, Array<int> frames, double frameRate = 30,
                 bool looped = true, bool flipX = false, bool flipY = false);

    std::string name;
    Array<int> frames;
    double frameRate = 30;
    double delay = 0;
    int curFrame = 0;
    bool looped = true;
    bool reversed = false;
    bool paused = true;
    bool finished = true;
    bool flipX = false, flipY = false;
    int loopPoint = 0;
    double _frameTimer = 0;
    FlxAnimationController* parent = nullptr;

    int get_numFrames() const { return frames ? frames->length() : 0; }
    // Index into the sprite's frames of the current frame.
    int get_frameIndex() const { return frames ? frames->at(curFrame) : 0; }
    void set_frameRate(double fps);
    void set_curFrame(int frame);

    // Starts playing. An unforced play of an unfinished animation in the same
    // direction only unpauses it. `frame` counts in play direction; past the
    // end it clamps to the last frame; negative picks a random frame.
    void play(bool force = false, bool reversed = false, int frame = 0);
    void restart() { play(true, reversed); }
    void stop();
    void reset();
    // Jumps to the last frame (in play direction) and finishes.
    void finish();
    void pause() { paused = true; }
    void resume() { paused = false; }
    void update(double elapsed);
    void destroy();

    // The list every animation of these frames shares; C++ code never changes
    // such a list in place.
    static Array<int> sharedFrames(const std::vector<int>& frames);
    // Uses a list from sharedFrames.
    void shareFrames(Array<int> shared);
    Dynamic getField(std::string_view name) override;
    void setField(std::string_view name, const Dynamic& value, Access access = Access::Property) override;

private:
    bool framesShared_ = false;
};
