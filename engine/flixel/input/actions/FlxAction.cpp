/*
 * Answers whether any input of an action fires, polling at most once per tick unless the input
 * list is changed through the methods here. A pre-update hook advances the shared tick, and
 * check() compares it with the tick of its last poll.
 */
#include "flixel/input/actions/FlxAction.h"

#include "core/Reflect.h"
#include "host/FrameHooks.h"

uint64_t FlxAction::tick = 0;

bool FlxAction::check() {
    if (checkedTick_ == tick) return triggered;
    checkedTick_ = tick;
    triggered = false;
    if (!inputs) return false;
    // Polling stops at the first input that fires; later ones are not asked.
    for (const auto& in : inputs->items)
        if (in && in->check()) {
            triggered = true;
            break;
        }
    return triggered;
}

bool FlxAction::add(const Ref<FlxActionInput>& input) {
    if (!input || inputs->contains(input)) return false;
    inputs->push(input);
    // Forgets the cached answer: after a check() in tick 5, the next one in tick 5 polls again,
    // new input included.
    checkedTick_ = UINT64_MAX;
    return true;
}

void FlxAction::remove(const Ref<FlxActionInput>& input, bool destroy) {
    if (!input) return;
    if (inputs->remove(input) && destroy) input->destroy();
    checkedTick_ = UINT64_MAX;
}

void FlxAction::removeAll(bool destroy) {
    if (destroy)
        for (const auto& in : inputs->items)
            if (in) in->destroy();
    inputs->clear();
    checkedTick_ = UINT64_MAX;
}

void FlxAction::destroy() {
    // The inputs are dropped but not destroyed.
    removeAll(false);
    triggered = false;
}

namespace {
// Initialising this constant at program start registers the hook.
const bool hooksInstalled = [] {
    FrameHooks::addPreUpdate(FrameHooks::Order::ActionTick, [](double) { ++FlxAction::tick; });
    return true;
}();
}  // namespace

REFLECT_CLASS(FlxAction, Object, "flixel.input.actions.FlxAction") {
    c.ctor<std::string>({""});
    c.field("name", &FlxAction::name);
    c.field("inputs", &FlxAction::inputs);
    c.readOnly("triggered", &FlxAction::triggered);
    c.method("check", &FlxAction::check);
    c.method("update", &FlxAction::update);
    c.method("add", &FlxAction::add);
    c.method("remove", &FlxAction::remove, {false});
    c.method("removeAll", &FlxAction::removeAll, {true});
    c.method("destroy", &FlxAction::destroy);
}
