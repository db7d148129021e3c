#pragma once
// The animations of one sprite (`sprite.animation`).
//
// add / addByPrefix / addByIndices / addByNames replace an animation of the
// same name. addByPrefix takes every frame whose name begins with the prefix,
// ordered by the integer that follows the prefix (frames without one keep
// their order, first); it adds nothing when no frame matches. Playing an
// unknown name leaves the current animation as it is. finishCallback(name)
// runs when an animation finishes; callback(name, frameNumber, frameIndex) on
// every frame change.
#include "core/Array.h"
#include "core/Map.h"
#include "flixel/animation/FlxAnimation.h"

#include <functional>
#include <string>

class FlxSprite;

class FlxAnimationController : public Object {
    REFLECT_CLASS_DECL(FlxAnimationController)
public:
    explicit FlxAnimationController(FlxSprite* sprite = nullptr) : sprite(sprite) {}

    FlxSprite* sprite = nullptr;
    Ref<FlxAnimation> curAnim;
    std::function<void(std::string)> finishCallback;
    std::function<void(std::string, int, int)> callback;
    Map<std::string, Ref<FlxAnimation>> _animations = newMap<std::string, Ref<FlxAnimation>>();

    void add(const std::string& name, Array<int> frames, double frameRate = 30, bool looped = true, bool flipX = false,
             bool flipY = false);
    void addByPrefix(const std::string& name, const std::string& prefix, double frameRate = 30, bool looped = true,
                     bool flipX = false, bool flipY = false);
    void addByIndices(const std::string& name, const std::string& prefix, Array<int> indices,
                      const std::string& postfix = "", double frameRate = 30, bool looped = true, bool flipX = false,
                      bool flipY = false);
    void addByStringIndices(const std::string& name, const std::string& prefix, Array<std::string> indices,
                            const std::string& postfix = "", double frameRate = 30, bool looped = true,
                            bool flipX = false, bool flipY = false);
    void addByNames(const std::string& name, Array<std::string> frameNames, double frameRate = 30, bool looped = true,
                    bool flipX = false, bool flipY = false);

    void play(const std::string& name, bool force = false, bool reversed = false, int frame = 0);
    void pause();
    void resume();
    void stop();
    void finish();
    void reset();
    Ref<FlxAnimation> getByName(const std::string& name) const { return _animations->get(name); }
    bool exists(const std::string& name) const { return _animations->exists(name); }
    void remove(const std::string& name);
    Array<std::string> getNameList() const;
    int getNumAnimations() const { return _animations->size(); }
    void destroyAnimations();

    // Current animation's name ("" when none); writing plays it.
    std::string get_name() const { return curAnim ? curAnim->name : ""; }
    void set_name(const std::string& n) { play(n); }
    bool get_finished() const { return curAnim ? curAnim->finished : true; }
    void set_finished(bool v);
    bool get_paused() const { return curAnim ? curAnim->paused : true; }
    void set_paused(bool v);
    // Index into the sprite's frames shown now; writing shows that frame (and
    // moves the current animation to it when it holds that frame).
    int get_frameIndex() const;
    void set_frameIndex(int i);
    std::string get_frameName() const;
    void set_frameName(const std::string& n);
    int get_numFrames() const;

    void update(double elapsed);
    void destroy();

    // Called by FlxAnimation when it shows a new frame or finishes.
    void frameChanged(FlxAnimation& anim);
    void animationFinished(FlxAnimation& anim);

private:
    int frameIndex_ = -1;
    // Collects frame indices whose names start with prefix, ordered by the
    // number after it.
    Array<int> framesByPrefix(const std::string& prefix, const std::string& postfix = "") const;
};
