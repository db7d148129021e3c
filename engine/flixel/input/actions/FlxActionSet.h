#pragma once
// A named set of actions ("flixel.input.actions.FlxActionSet"). update() runs
// every action's update while the set is active.
#include "flixel/input/actions/FlxActionDigital.h"

class FlxActionSet : public Object {
    REFLECT_CLASS_DECL(FlxActionSet)
public:
    explicit FlxActionSet(std::string name = "", Array<Ref<FlxActionDigital>> digitalActions = nullptr,
                          Array<Ref<FlxAction>> analogActions = nullptr);

    std::string name;
    Array<Ref<FlxActionDigital>> digitalActions;
    Array<Ref<FlxAction>> analogActions;
    bool active = true;

    // False when the action is already in the set.
    bool add(const Ref<FlxActionDigital>& action);
    bool remove(const Ref<FlxActionDigital>& action, bool destroy = true);
    virtual void update();
    virtual void destroy();
};
