/*
 * Keeps up to two player slots, each owning its own Controls, and ties connected gamepads to them.
 * init fills the slots from the gamepads active at that moment, and reset drops them so that a
 * later init builds new ones. The slots and counters are static and shared by the whole program,
 * so code that polls player1 needs init to have run first.
 */
#include "PlayerSettings.h"

#include "core/Reflect.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/input/gamepad/FlxGamepad.h"
#include "flixel/input/gamepad/FlxGamepadManager.h"

int PlayerSettings::numPlayers = 0;
int PlayerSettings::numAvatars = 0;
Ref<PlayerSettings> PlayerSettings::player1;
Ref<PlayerSettings> PlayerSettings::player2;
Ref<FlxTypedSignal> PlayerSettings::onAvatarAdd = make<FlxTypedSignal>();
Ref<FlxTypedSignal> PlayerSettings::onAvatarRemove = make<FlxTypedSignal>();

PlayerSettings::PlayerSettings(int id, KeyboardScheme scheme) : id(id) {
    // The name uses the id, which starts at 0: the slot player1 holds controls named "player0".
    controls = make<Controls>("player" + std::to_string(id), scheme);
}

namespace {

// Binds the default layout of gamepad `pad` to the slot; false (with a trace
// line) when the engine has no gamepad at that index.
bool bindDefaultGamepad(const Ref<PlayerSettings>& slot, int pad) {
    // A gamepad can be included in the active count and still not be found by its index, so the
    // lookup is checked for itself.
    Ref<FlxGamepad> gamepad = FlxG::gamepads ? FlxG::gamepads->getByID(pad) : nullptr;
    if (!gamepad) {
        TRACE("Unexpected null gamepad. id:", pad, "; skipped");
        return false;
    }
    if (slot && slot->controls) slot->controls->addDefaultGamepad(pad);
    return true;
}

}  // namespace

void PlayerSettings::init() {
    // An existing slot is kept and not counted twice, so init can be called again; the gamepad
    // binding below is repeated on each call.
    if (!player1) {
        player1 = make<PlayerSettings>(0, KeyboardScheme::solo());
        ++numPlayers;
    }
    int pads = FlxG::gamepads ? FlxG::gamepads->get_numActiveGamepads() : 0;
    if (pads >= 1) bindDefaultGamepad(player1, 0);
    if (pads >= 2) {
        if (!player2) {
            player2 = make<PlayerSettings>(1, KeyboardScheme::none());
            ++numPlayers;
        }
        bindDefaultGamepad(player2, 1);
    }
}

// Clears the slots and their count; numAvatars and the two signals keep their values.
void PlayerSettings::reset() {
    player1 = nullptr;
    player2 = nullptr;
    numPlayers = 0;
}

void PlayerSettings::setKeyboardScheme(KeyboardScheme scheme) {
    if (controls) controls->setKeyboardScheme(scheme);
}

REFLECT_CLASS(PlayerSettings, Object, "PlayerSettings") {
    // Only the scheme has a default for callers by name; the id must be given.
    c.ctor<int, KeyboardScheme>({Conv<KeyboardScheme>::to(KeyboardScheme::none())});
    c.field("id", &PlayerSettings::id);
    c.field("controls", &PlayerSettings::controls);
    c.method("setKeyboardScheme", &PlayerSettings::setKeyboardScheme);
    c.staticField("numPlayers", &PlayerSettings::numPlayers);
    c.staticField("numAvatars", &PlayerSettings::numAvatars);
    c.staticField("player1", &PlayerSettings::player1);
    c.staticField("player2", &PlayerSettings::player2);
    c.staticField("onAvatarAdd", &PlayerSettings::onAvatarAdd);
    c.staticField("onAvatarRemove", &PlayerSettings::onAvatarRemove);
    c.staticMethod("init", &PlayerSettings::init);
    c.staticMethod("reset", &PlayerSettings::reset);
}
