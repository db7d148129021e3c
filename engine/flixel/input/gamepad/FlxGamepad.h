#pragma once
// One game controller ("flixel.input.gamepad.FlxGamepad"). Its buttons are
// polled once per tick by the manager, so each edge lasts one tick.
// Analog axes read -1..1, 0 inside deadZone (0.15). The digital stick
// directions and the triggers count as pressed from digitalThreshold (0.5) of
// full travel. A pad that is unplugged keeps its object: connected turns
// false and every button reads released.
#include "flixel/input/gamepad/FlxGamepadButtonList.h"
#include "flixel/input/gamepad/FlxGamepadInputID.h"
#include "core/Array.h"
#include "flixel/input/InputButton.h"

#include <array>
#include <string>

struct _SDL_GameController;

class FlxGamepad : public Object {
    REFLECT_CLASS_DECL(FlxGamepad)
public:
    FlxGamepad(int id = 0);
    ~FlxGamepad() override;

    int id = 0;
    std::string name;
    bool connected = false;
    double deadZone = 0.15;
    double digitalThreshold = 0.5;
    Ref<FlxGamepadButtonList> pressed;
    Ref<FlxGamepadButtonList> justPressed;
    Ref<FlxGamepadButtonList> justReleased;
    Ref<FlxGamepadButtonList> released;

    // A button id (or ANY / NONE) in a state. ANY: some button is; NONE: no
    // button is. Unknown ids give false.
    bool checkStatus(int button, int status) const;
    bool anyPressed(const Array<int>& ids) const { return anyInState(ids, FlxInputState::PRESSED); }
    bool anyJustPressed(const Array<int>& ids) const { return anyInState(ids, FlxInputState::JUST_PRESSED); }
    bool anyJustReleased(const Array<int>& ids) const { return anyInState(ids, FlxInputState::JUST_RELEASED); }
    bool anyInState(const Array<int>& ids, int status) const;
    bool anyButton(int status) const { return checkStatus(FlxGamepadInputID::ANY, status); }
    int firstPressedID() const { return firstInState(FlxInputState::PRESSED); }
    int firstJustPressedID() const { return firstInState(FlxInputState::JUST_PRESSED); }
    int firstJustReleasedID() const { return firstInState(FlxInputState::JUST_RELEASED); }
    int firstInState(int status) const;
    // Stick axes: stick is LEFT_ANALOG_STICK or RIGHT_ANALOG_STICK.
    double getXAxis(int stick) const;
    double getYAxis(int stick) const;
    double getAxis(int axis) const;  // SDL axis index, dead zone applied
    void reset();

    // Manager side.
    void attach(_SDL_GameController* controller);
    void detach();
    _SDL_GameController* controller() const { return controller_; }
    // Reads the controller; true when a button went down this tick.
    bool poll();

private:
    double rawAxis(int axis) const;
    _SDL_GameController* controller_ = nullptr;
    std::array<InputButton, FlxGamepadInputID::MAX_ID + 1> buttons_{};
    std::array<double, 6> axes_{};
};
