#pragma once
// The gamepads ("flixel.input.gamepad.FlxGamepadManager", FlxG.gamepads).
//
// SDL game controllers are found by polling in a pre-update frame hook (no
// event routing needed). A new controller takes the lowest free id; an
// unplugged one frees its slot without moving the others, so ids stay stable
// across hot-plugging. getByID gives null for a free slot or an id out of
// range. firstActive is the connected pad with the lowest id, lastActive the
// one that most recently had a button go down (else firstActive). With no
// controller subsystem (SDL fails to start it) there are simply no pads.
#include "core/Array.h"
#include "flixel/input/gamepad/FlxGamepad.h"

#include <vector>

class FlxGamepadManager : public Object {
    REFLECT_CLASS_DECL(FlxGamepadManager)
public:
    double globalDeadZone = 0.15;

    int get_numActiveGamepads() const;
    Ref<FlxGamepad> getByID(int id) const;
    Array<Ref<FlxGamepad>> getActiveGamepads() const;
    int getFirstActiveGamepadID() const;
    Ref<FlxGamepad> get_firstActive() const;
    Ref<FlxGamepad> get_lastActive() const;

    // Some connected pad has the input in the state (ANY: some button; NONE or
    // an unknown id: some pad with no button in it). No pad: false.
    bool anyPressed(int id) const { return anyInState(id, FlxInputState::PRESSED); }
    bool anyJustPressed(int id) const { return anyInState(id, FlxInputState::JUST_PRESSED); }
    bool anyJustReleased(int id) const { return anyInState(id, FlxInputState::JUST_RELEASED); }
    bool anyInState(int id, int status) const;
    bool anyButton(int status) const { return anyInState(FlxGamepadInputID::ANY, status); }
    void reset();

    // One tick: picks up new and removed controllers and polls every pad.
    void update();

private:
    bool ensureInit();
    std::vector<Ref<FlxGamepad>> slots_;
    std::vector<int> instanceIds_;
    Ref<FlxGamepad> lastActive_;
    int initState_ = 0;  // 0 untried, 1 running, -1 unavailable
};
