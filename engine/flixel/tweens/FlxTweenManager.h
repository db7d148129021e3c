#pragma once
// Steps a list of tweens once per frame. The global one (FlxTween::globalManager)
// is stepped by the frame loop after the state's update, whatever the state's
// persistentUpdate says, and cleared at a state switch. Tweens started, ended
// or cancelled from callbacks during a step are handled safely: a tween added
// during a step first moves on the next one.
#include "core/Object.h"

#include <string>
#include <vector>

class FlxTween;

class FlxTweenManager : public Object {
    REFLECT_CLASS_DECL(FlxTweenManager)
public:
    void add(const Ref<FlxTween>& tween);
    // Takes the tween out (no callbacks); destroys it when asked.
    void remove(FlxTween* tween, bool destroy = false);
    void update(double elapsed);
    // Drops every tween without callbacks (each is made inactive and destroyed).
    void clear();
    void cancelTweensOf(const Object* object, const std::vector<std::string>& fieldPaths = {});
    int count() const { return static_cast<int>(tweens_.size()); }
    const std::vector<Ref<FlxTween>>& list() const { return tweens_; }

private:
    std::vector<Ref<FlxTween>> tweens_;
};
