/*
 * Turns the state of one SDL controller into per-button states and axis values. poll() samples the
 * controller into a level per id and feeds each level to its InputButton; the queries only read
 * what the last poll left, so they agree with each other within a tick. attach() hands over an
 * open controller, and detach() closes it and clears the stored state.
 */
#include "flixel/input/gamepad/FlxGamepad.h"

#include "core/Reflect.h"

#include <SDL.h>

#include <cmath>

namespace {
// Ids 19 to 33 lie in range but have no name, so the range test alone would let them through.
bool validId(int id) { return id >= 0 && id <= FlxGamepadInputID::MAX_ID && FlxGamepadInputID::cname(id); }
// Ids that are never pressed.
bool isStickId(int id) {
    return id == FlxGamepadInputID::LEFT_ANALOG_STICK || id == FlxGamepadInputID::RIGHT_ANALOG_STICK;
}
}  // namespace

// The lists take a plain pointer to this pad and only store it here: buttons_ is declared after
// them and does not exist yet, so nothing may query the lists while they are being made.
FlxGamepad::FlxGamepad(int id)
    : id(id),
      pressed(make<FlxGamepadButtonList>(this, FlxInputState::PRESSED)),
      justPressed(make<FlxGamepadButtonList>(this, FlxInputState::JUST_PRESSED)),
      justReleased(make<FlxGamepadButtonList>(this, FlxInputState::JUST_RELEASED)),
      released(make<FlxGamepadButtonList>(this, FlxInputState::RELEASED)) {}

FlxGamepad::~FlxGamepad() { detach(); }

bool FlxGamepad::checkStatus(int button, int status) const {
    if (button == FlxGamepadInputID::ANY || button == FlxGamepadInputID::NONE) {
        // Stick ids are skipped because poll() never raises their level; counting them would let
        // ANY match RELEASED at all times.
        bool some = false;
        for (int i = 0; i <= FlxGamepadInputID::MAX_ID && !some; ++i)
            some = validId(i) && !isStickId(i) && buttons_[static_cast<size_t>(i)].check(status);
        // With A held, PRESSED gives true for ANY and false for NONE; with all buttons up it is
        // the other way round.
        return button == FlxGamepadInputID::ANY ? some : !some;
    }
    if (!validId(button)) return false;
    return buttons_[static_cast<size_t>(button)].check(status);
}

bool FlxGamepad::anyInState(const Array<int>& ids, int status) const {
    if (!ids) return false;
    for (int i : ids->items)
        if (checkStatus(i, status)) return true;
    return false;
}

// Ids are tried in ascending order, so with B (1) and START (7) both held the answer is 1.
int FlxGamepad::firstInState(int status) const {
    for (int i = 0; i <= FlxGamepadInputID::MAX_ID; ++i)
        if (validId(i) && !isStickId(i) && buttons_[static_cast<size_t>(i)].check(status)) return i;
    return FlxGamepadInputID::NONE;
}

double FlxGamepad::rawAxis(int axis) const {
    if (axis < 0 || axis >= static_cast<int>(axes_.size())) return 0;
    return axes_[static_cast<size_t>(axis)];
}

double FlxGamepad::getAxis(int axis) const {
    double v = rawAxis(axis);
    // The value is cut, not rescaled: with a dead zone of 0.15, 0.1 reads 0 while 0.15 and 0.2
    // come back unchanged.
    return std::fabs(v) < deadZone ? 0.0 : v;
}
double FlxGamepad::getXAxis(int stick) const {
    return getAxis(stick == FlxGamepadInputID::RIGHT_ANALOG_STICK ? SDL_CONTROLLER_AXIS_RIGHTX
                                                                  : SDL_CONTROLLER_AXIS_LEFTX);
}
double FlxGamepad::getYAxis(int stick) const {
    return getAxis(stick == FlxGamepadInputID::RIGHT_ANALOG_STICK ? SDL_CONTROLLER_AXIS_RIGHTY
                                                                  : SDL_CONTROLLER_AXIS_LEFTY);
}

void FlxGamepad::reset() {
    for (auto& b : buttons_) b.reset();
    axes_.fill(0);
}

void FlxGamepad::attach(_SDL_GameController* c) {
    // The pad owns the handle from here on; detach() or the destructor closes it.
    controller_ = c;
    connected = c != nullptr;
    // SDL may have no name for a controller and return null, which a std::string must not be
    // given.
    const char* n = c ? SDL_GameControllerName(c) : nullptr;
    name = n ? n : "";
}

void FlxGamepad::detach() {
    // After an unplug the destructor calls this again; the null handle then keeps the controller
    // from being closed twice.
    if (controller_) SDL_GameControllerClose(controller_);
    controller_ = nullptr;
    connected = false;
    reset();
}

bool FlxGamepad::poll() {
    // Starts all false, so a pad without a controller polls every button as up.
    std::array<bool, FlxGamepadInputID::MAX_ID + 1> level{};
    if (controller_) {
        static const std::pair<SDL_GameControllerButton, int> map[] = {
            {SDL_CONTROLLER_BUTTON_A, FlxGamepadInputID::A},
            {SDL_CONTROLLER_BUTTON_B, FlxGamepadInputID::B},
            {SDL_CONTROLLER_BUTTON_X, FlxGamepadInputID::X},
            {SDL_CONTROLLER_BUTTON_Y, FlxGamepadInputID::Y},
            {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, FlxGamepadInputID::LEFT_SHOULDER},
            {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, FlxGamepadInputID::RIGHT_SHOULDER},
            {SDL_CONTROLLER_BUTTON_BACK, FlxGamepadInputID::BACK},
            {SDL_CONTROLLER_BUTTON_START, FlxGamepadInputID::START},
            {SDL_CONTROLLER_BUTTON_LEFTSTICK, FlxGamepadInputID::LEFT_STICK_CLICK},
            {SDL_CONTROLLER_BUTTON_RIGHTSTICK, FlxGamepadInputID::RIGHT_STICK_CLICK},
            {SDL_CONTROLLER_BUTTON_GUIDE, FlxGamepadInputID::GUIDE},
            {SDL_CONTROLLER_BUTTON_DPAD_UP, FlxGamepadInputID::DPAD_UP},
            {SDL_CONTROLLER_BUTTON_DPAD_DOWN, FlxGamepadInputID::DPAD_DOWN},
            {SDL_CONTROLLER_BUTTON_DPAD_LEFT, FlxGamepadInputID::DPAD_LEFT},
            {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, FlxGamepadInputID::DPAD_RIGHT},
        };
        for (auto [b, id] : map) level[static_cast<size_t>(id)] = SDL_GameControllerGetButton(controller_, b) != 0;
        for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX && a < static_cast<int>(axes_.size()); ++a) {
            // SDL axes run from -32768 to 32767, so full negative travel lands just below -1 and
            // is clamped.
            double v = SDL_GameControllerGetAxis(controller_, static_cast<SDL_GameControllerAxis>(a)) / 32767.0;
            axes_[static_cast<size_t>(a)] = v < -1 ? -1 : (v > 1 ? 1 : v);
        }
        // These levels use the axes before the dead zone. At 0.5 a raw 16384 (0.50002) counts as
        // pressed and 16383 (0.49998) does not. SDL's Y axis grows downwards, so up is the
        // negative side.
        const double t = digitalThreshold;
        auto ax = [&](SDL_GameControllerAxis a) { return axes_[static_cast<size_t>(a)]; };
        level[FlxGamepadInputID::LEFT_TRIGGER] = ax(SDL_CONTROLLER_AXIS_TRIGGERLEFT) >= t;
        level[FlxGamepadInputID::RIGHT_TRIGGER] = ax(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) >= t;
        level[FlxGamepadInputID::LEFT_STICK_DIGITAL_UP] = ax(SDL_CONTROLLER_AXIS_LEFTY) <= -t;
        level[FlxGamepadInputID::LEFT_STICK_DIGITAL_RIGHT] = ax(SDL_CONTROLLER_AXIS_LEFTX) >= t;
        level[FlxGamepadInputID::LEFT_STICK_DIGITAL_DOWN] = ax(SDL_CONTROLLER_AXIS_LEFTY) >= t;
        level[FlxGamepadInputID::LEFT_STICK_DIGITAL_LEFT] = ax(SDL_CONTROLLER_AXIS_LEFTX) <= -t;
        level[FlxGamepadInputID::RIGHT_STICK_DIGITAL_UP] = ax(SDL_CONTROLLER_AXIS_RIGHTY) <= -t;
        level[FlxGamepadInputID::RIGHT_STICK_DIGITAL_RIGHT] = ax(SDL_CONTROLLER_AXIS_RIGHTX) >= t;
        level[FlxGamepadInputID::RIGHT_STICK_DIGITAL_DOWN] = ax(SDL_CONTROLLER_AXIS_RIGHTY) >= t;
        level[FlxGamepadInputID::RIGHT_STICK_DIGITAL_LEFT] = ax(SDL_CONTROLLER_AXIS_RIGHTX) <= -t;
    }
    bool anyDown = false;
    for (size_t i = 0; i < buttons_.size(); ++i) {
        // Buttons are polled even when nothing is down, since a release and the end of its edge
        // come from these calls.
        buttons_[i].poll(level[i]);
        // Only a fresh press counts; holding a button does not make this the manager's last active
        // pad again.
        anyDown |= buttons_[i].current == FlxInputState::JUST_PRESSED;
    }
    return anyDown;
}

REFLECT_CLASS(FlxGamepad, Object, "flixel.input.gamepad.FlxGamepad") {
    c.ctor<int>({0});
    c.readOnly("id", &FlxGamepad::id);
    c.readOnly("name", &FlxGamepad::name);
    c.readOnly("connected", &FlxGamepad::connected);
    c.field("deadZone", &FlxGamepad::deadZone);
    c.field("digitalThreshold", &FlxGamepad::digitalThreshold);
    c.readOnly("pressed", &FlxGamepad::pressed);
    c.readOnly("justPressed", &FlxGamepad::justPressed);
    c.readOnly("justReleased", &FlxGamepad::justReleased);
    c.readOnly("released", &FlxGamepad::released);
    c.method("checkStatus", &FlxGamepad::checkStatus);
    c.method("anyPressed", &FlxGamepad::anyPressed);
    c.method("anyJustPressed", &FlxGamepad::anyJustPressed);
    c.method("anyJustReleased", &FlxGamepad::anyJustReleased);
    c.method("anyButton", &FlxGamepad::anyButton, {static_cast<int>(FlxInputState::PRESSED)});
    c.method("firstPressedID", &FlxGamepad::firstPressedID);
    c.method("firstJustPressedID", &FlxGamepad::firstJustPressedID);
    c.method("firstJustReleasedID", &FlxGamepad::firstJustReleasedID);
    c.method("getXAxis", &FlxGamepad::getXAxis);
    c.method("getYAxis", &FlxGamepad::getYAxis);
    c.method("reset", &FlxGamepad::reset);
}
