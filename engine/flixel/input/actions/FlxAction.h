#pragma once
// An action fed by inputs ("flixel.input.actions.FlxAction"). check() is true
// when at least one input is in its trigger state. The first check in a tick
// reads the inputs; later checks in the same tick return that result, whatever
// happened to the inputs since. An action without inputs reads false.
#include "core/Array.h"
#include "flixel/input/actions/FlxActionInput.h"

#include <cstdint>
#include <string>

class FlxAction : public Object {
    REFLECT_CLASS_DECL(FlxAction)
public:
    explicit FlxAction(std::string name = "") : name(std::move(name)) {}

    std::string name;
    Array<Ref<FlxActionInput>> inputs = newArray<Ref<FlxActionInput>>();
    // The result of the tick's check.
    bool triggered = false;

    virtual bool check();
    virtual void update() { check(); }
    // Adds an input unless this action already holds that same object.
    bool add(const Ref<FlxActionInput>& input);
    // Takes an input out; destroys it when asked.
    void remove(const Ref<FlxActionInput>& input, bool destroy = false);
    void removeAll(bool destroy = true);
    virtual void destroy();

    // The tick counter checks are cached against (advanced by a pre-update
    // hook after the devices are read).
    static uint64_t tick;

private:
    uint64_t checkedTick_ = UINT64_MAX;
};
