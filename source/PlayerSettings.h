#pragma once
// The player slots. player1 is the game's one input source (menus, play state,
// overlays and editors poll player1.controls); player2 exists only when two
// gamepads are connected when init runs, and nothing reads it.
#include "Controls.h"
#include "flixel/util/FlxTypedSignal.h"

class PlayerSettings : public Object {
    REFLECT_CLASS_DECL(PlayerSettings)
public:
    PlayerSettings(int id, KeyboardScheme scheme);

    int id = 0;
    Ref<Controls> controls;

    static int numPlayers;
    static int numAvatars;
    static Ref<PlayerSettings> player1;
    static Ref<PlayerSettings> player2;
    // Empty signals from program start, reachable by name only; nothing
    // listens or dispatches.
    static Ref<FlxTypedSignal> onAvatarAdd;
    static Ref<FlxTypedSignal> onAvatarRemove;

    // Creates the missing slots and binds the default buttons of gamepads 0 and
    // 1. A gamepad that is counted but cannot be reached is skipped with a
    // trace line; the slot keeps its keyboard.
    static void init();
    static void reset();
    void setKeyboardScheme(KeyboardScheme scheme);
};
