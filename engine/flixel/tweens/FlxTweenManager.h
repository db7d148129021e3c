#pragma once
// Steps a list of tweens once per frame. The global one (FlxTween::globalManager)
// is stepped by the frame loop after the state's update, whatever the state's
// persistentUpdate says, and cleared at a state switch. Tweens started, ended
// or cancelled from callbacks during a step are handled safely: a tween added
// during a step first moves on the next one. Adding and removing take
// constant time: a removed tween leaves an empty slot that a later
// compaction closes (never during a step), so the order tweens move in stays
// the order they were added.
#include "core/Object.h"

#include <cstdint>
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
    int count() const { return live_; }
    // The tweens in the order they move.
    std::vector<Ref<FlxTween>> list() const;

private:
    std::vector<Ref<FlxTween>> tweens_;  // null: a removed tween's slot
    int live_ = 0;
    int stepping_ = 0;         // updates under way (no compaction meanwhile)
    uint64_t generation_ = 0;  // bumped by clear(), which ends a step under way
    void compact();
};
