/*
 * Keeps digital and analog actions together and updates them as one while active. Digital actions
 * come and go through add() and remove(); analog ones enter through the constructor or the array
 * itself.
 */
#include "flixel/input/actions/FlxActionSet.h"

#include "core/Reflect.h"

// A null array becomes a new empty one, because the other methods use both arrays without a null
// check.
FlxActionSet::FlxActionSet(std::string name, Array<Ref<FlxActionDigital>> digital, Array<Ref<FlxAction>> analog)
    : name(std::move(name)),
      digitalActions(digital ? digital : newArray<Ref<FlxActionDigital>>()),
      analogActions(analog ? analog : newArray<Ref<FlxAction>>()) {}

bool FlxActionSet::add(const Ref<FlxActionDigital>& action) {
    // Refusing duplicates keeps an action from being updated, and its callback run, twice per set
    // update.
    if (!action || digitalActions->contains(action)) return false;
    digitalActions->push(action);
    return true;
}

bool FlxActionSet::remove(const Ref<FlxActionDigital>& action, bool destroy) {
    // An action this set does not hold is left alone, even with destroy set.
    if (!action || !digitalActions->remove(action)) return false;
    if (destroy) action->destroy();
    return true;
}

void FlxActionSet::update() {
    if (!active) return;
    auto digital = digitalActions;
    for (const auto& a : digital->items)
        if (a) a->update();
    auto analog = analogActions;
    for (const auto& a : analog->items)
        if (a) a->update();
}

void FlxActionSet::destroy() {
    for (const auto& a : digitalActions->items)
        if (a) a->destroy();
    digitalActions->clear();
    analogActions->clear();
}

REFLECT_CLASS(FlxActionSet, Object, "flixel.input.actions.FlxActionSet") {
    c.ctor<std::string, Array<Ref<FlxActionDigital>>, Array<Ref<FlxAction>>>({"", nullptr, nullptr});
    c.field("name", &FlxActionSet::name);
    c.field("digitalActions", &FlxActionSet::digitalActions);
    c.field("analogActions", &FlxActionSet::analogActions);
    c.field("active", &FlxActionSet::active);
    c.method("add", &FlxActionSet::add);
    c.method("remove", &FlxActionSet::remove, {true});
    c.method("update", &FlxActionSet::update);
    c.method("destroy", &FlxActionSet::destroy);
}
