/*
 * Gives an action its key and gamepad inputs and runs its callback. Each add method passes the
 * input to the base class and returns the action, so calls can be chained.
 */
#include "flixel/input/actions/FlxActionDigital.h"

#include "core/Reflect.h"

Ref<FlxActionDigital> FlxActionDigital::addKey(int key, int trigger) {
    // Key -1 stands for no key: nothing is added, yet the chain goes on.
    if (key != -1) add(FlxActionInput::keyboard(key, trigger));
    return Ref<FlxActionDigital>(this);
}

Ref<FlxActionDigital> FlxActionDigital::addGamepad(int inputID, int trigger, int gamepadID) {
    add(FlxActionInput::gamepad(inputID, trigger, gamepadID));
    return Ref<FlxActionDigital>(this);
}

Ref<FlxActionDigital> FlxActionDigital::addInput(const Ref<FlxActionInput>& input) {
    add(input);
    return Ref<FlxActionDigital>(this);
}

void FlxActionDigital::update() {
    // Caching check() for the tick does not hold the callback back: two updates in a triggered
    // tick call it twice.
    if (check() && callback.isFunction()) callback({Dynamic(this)});
}

void FlxActionDigital::destroy() {
    FlxAction::destroy();
    callback = nullptr;
}

REFLECT_CLASS(FlxActionDigital, FlxAction, "flixel.input.actions.FlxActionDigital") {
    c.ctor<std::string, Dynamic>({"", nullptr});
    c.field("callback", &FlxActionDigital::callback);
    c.method("addKey", &FlxActionDigital::addKey);
    c.method("addGamepad", &FlxActionDigital::addGamepad, {static_cast<int>(FlxInputDeviceID::FIRST_ACTIVE)});
    c.method("addInput", &FlxActionDigital::addInput);
}
