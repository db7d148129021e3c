/*
 * Loads the saved state in create, builds three stacked sprites and starts a timer that sets
 * `initialized` once the black cover begins to fade. update watches that flag and then starts the
 * two timers that bring the cover back and leave for the main menu. The order in create matters:
 * detourOrStart reads the save that was bound just before it, and may leave before any sprite
 * exists.
 */
#include "OpenState.h"

#include "Achievements.h"
#include "ClientPrefs.h"
#include "Discord.h"
#include "FlashingState.h"
#include "Highscore.h"
#include "MainMenuState.h"
#include "Paths.h"
#include "PlayerSettings.h"
#include "StoryMenuState.h"
#include "WeekData.h"

#include "core/Anon.h"
#include "core/Reflect.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxSprite.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/misc/VarTween.h"
#include "flixel/util/FlxSave.h"
#include "flixel/util/FlxTimer.h"
#include "lime/app/Application.h"

namespace {
// The tween's target is an object whose field names the property to move, so alphaTo(0) fades a
// sprite out from whatever alpha it has.
Ref<Anon> alphaTo(double a) {
    auto r = make<Anon>();
    r->set("alpha", a);
    return r;
}
}  // namespace

OpenState::OpenState() = default;

void OpenState::create() {
    Paths::clearStoredMemory();
    Paths::clearUnusedMemory();

    Paths::pushGlobalMods();
    WeekData::loadTheFirstEnabledMod();

    if (FlxG::game) FlxG::game->focusLostFramerate = 60;
    if (FlxG::keys) FlxG::keys->preventDefaultKeys = newArray<int>({9});

    PlayerSettings::init();

    MusicBeatState::create();

    // The bind has to come before detourOrStart, which reads the full screen, week and "flashing"
    // keys from FlxG::save->data.
    FlxG::save->bind("jivvin", "marblefox77");
    ClientPrefs::loadPrefs();
    Highscore::load();
    // Before anything saves the settings (the warning's answer does), or the
    // stored unlocks would be written over.
    Achievements::loadAchievements();

    // True means the switch to the warning is already requested. No timer is started then, so
    // `initialized` stays false and update starts none either.
    if (detourOrStart(*this, !initialized)) return;

    whiteScreen = make<FlxSprite>(0, 0);
    whiteScreen->makeGraphic(FlxG::width, FlxG::height, FlxColor(0xFFFFFFFF));
    add(whiteScreen);

    logoStudios = make<FlxSprite>(0, 0);
    logoStudios->loadGraphic(Dynamic(Paths::image("logoStudios")));
    logoStudios->x = (FlxG::width - logoStudios->width) * 0.5;
    logoStudios->antialiasing = ClientPrefs::globalAntialiasing;
    add(logoStudios);

    // Added last because later members draw over earlier ones: this hides the logo until the first
    // fade.
    blackScreen = make<FlxSprite>(0, 0);
    blackScreen->makeGraphic(FlxG::width, FlxG::height, FlxColor(0xFF000000));
    add(blackScreen);

    OpenState* self = this;
    make<FlxTimer>()->start(5.0, [self](Ref<FlxTimer>) {
        FlxTween::tween(Dynamic(self->blackScreen), Dynamic(alphaTo(0)), 1.0);
        self->initialized = true;
    });
}

bool OpenState::detourOrStart(FlxState& screen, bool firstOpening) {
    const Dynamic& data = FlxG::save->data;
    if (firstOpening) {
        if (data.isObject() && data.get("fullscreen").asBool()) FlxG::set_fullscreen(true);
        screen.persistentUpdate = true;
        screen.persistentDraw = true;
    }

    if (data.isObject()) {
        Dynamic completed = data.get("weekCompleted");
        if (!completed.isNull()) StoryMenuState::setWeekCompleted(completed);
    }

    if (FlxG::mouse) FlxG::mouse->visible = false;

    // `leftState` stops a second detour in the same run even if the key is still missing.
    if (data.isObject() && data.get("flashing").isNull() && !FlashingState::leftState) {
        FlxTransitionableState::skipNextTransIn = true;
        FlxTransitionableState::skipNextTransOut = true;
        MusicBeatState::switchState(make<FlashingState>());
        return true;
    }

    if (!DiscordClient::isInitialized) {
        DiscordClient::initialize();
        lime::Application::current()->onExit.add([](int) { DiscordClient::shutdown(); });
    }
    return false;
}

void OpenState::update(double elapsed) {
    // `initialized` stays true from here on, so without this latch every frame would start another
    // pair of timers.
    if (initialized && !leaveTimersStarted_) {
        leaveTimersStarted_ = true;
        OpenState* self = this;
        make<FlxTimer>()->start(
            5.0, [self](Ref<FlxTimer>) { FlxTween::tween(Dynamic(self->blackScreen), Dynamic(alphaTo(1)), 1.0); });
        make<FlxTimer>()->start(7.0, [](Ref<FlxTimer>) { MusicBeatState::switchState(make<MainMenuState>()); });
    }
    MusicBeatState::update(elapsed);
}

REFLECT_CLASS(OpenState, MusicBeatState, "OpenState") {
    c.field("initialized", &OpenState::initialized);
    c.field("logoStudios", &OpenState::logoStudios);
    c.field("whiteScreen", &OpenState::whiteScreen);
    c.field("blackScreen", &OpenState::blackScreen);
}
