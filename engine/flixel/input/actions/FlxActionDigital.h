#pragma once
// A digital action ("flixel.input.actions.FlxActionDigital") with key and
// gamepad inputs. The callback, when set, runs with the action whenever an
// update finds it triggered.
#include "core/Function.h"
#include "flixel/input/actions/FlxAction.h"

#include <functional>

class FlxActionDigital : public FlxAction {
    REFLECT_CLASS_DECL(FlxActionDigital)
public:
    explicit FlxActionDigital(std::string name = "", Dynamic callback = nullptr)
        : FlxAction(std::move(name)), callback(std::move(callback)) {}

    Dynamic callback;

    Ref<FlxActionDigital> addKey(int key, int trigger);
    Ref<FlxActionDigital> addGamepad(int inputID, int trigger, int gamepadID = FlxInputDeviceID::FIRST_ACTIVE);
    Ref<FlxActionDigital> addInput(const Ref<FlxActionInput>& input);
    void update() override;
    void destroy() override;
};
