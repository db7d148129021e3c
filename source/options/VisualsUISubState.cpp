/*
 * Fills a settings list with the rows for visuals and interface, and applies two of them at once
 * when they change. The constructor declares the rows and then builds the menu from them. The
 * frame counter and pause song rows carry callbacks that read the new value back from ClientPrefs.
 * The pause song callback also sets a flag that destroy() uses to decide whether the menu music
 * has to be started again.
 */
#include "options/VisualsUISubState.h"

#include "ClientPrefs.h"
#include "Main.h"
#include "Paths.h"

#include "flixel/FlxG.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "openfl/display/FPS.h"

VisualsUISubState::VisualsUISubState() {
    title = "Visuals and UI";
    rpcTitle = "Visuals & UI Settings Menu";
    changedMusic = false;

    // Adds the row and also returns it, so that bounds or a callback can be set on it afterwards.
    auto row = [this](const char* name, const char* description, const char* variable, const char* type,
                      const Dynamic& def, const Array<std::string>& choices = nullptr) {
        auto option = make<Option>(name, description, variable, type, def, choices);
        addOption(option);
        return option;
    };
    row("Note Splashes", "If unchecked, hitting \"Sick!\" notes won't show particles.", "noteSplashes", "bool", true);
    row("Hide HUD", "If checked, hides most HUD elements.", "hideHud", "bool", false);
    row("Time Bar:", "What should the Time Bar display?", "timeBarType", "string", "Time Left",
        newArray<std::string>({"Time Left", "Time Elapsed", "Song Name", "Disabled"}));
    row("Flashing Lights", "Uncheck this if you're sensitive to flashing lights!", "flashing", "bool", true);
    row("Camera Zooms", "If unchecked, the camera won't zoom in on a beat hit.", "camZooms", "bool", true);
    row("Score Text Zoom on Hit", "If unchecked, disables the Score text zooming\neverytime you hit a note.",
        "scoreZoom", "bool", true);
    auto alpha = row("Health Bar Transparency", "How much transparent should the health bar and icons be.",
                     "healthBarAlpha", "percent", 1);
    // Sets a coarser step than the 0.01 of OptionRow::setUpKind: 0.1 at a time, so one decimal is
    // enough to hold each step from 0 to 1.
    alpha->scrollSpeed = 1.6;
    alpha->minValue = 0.0;
    alpha->maxValue = 1;
    alpha->changeValue = 0.1;
    alpha->decimals = 1;
    auto fps = row("FPS Counter", "If unchecked, hides FPS Counter.", "showFPS", "bool", true);
    // The callback captures a plain `this`, so it may run only while this menu exists.
    fps->onChange = [this] { onChangeFPSCounter(); };
    auto pause = row("Pause Screen Song:", "What song do you prefer for the Pause Screen?", "pauseMusic", "string",
                     "Tea Time", newArray<std::string>({"None", "Breakfast", "Tea Time"}));
    pause->onChange = [this] { onChangePauseMusic(); };

    // Comes last, once all rows have been added and adjusted.
    buildMenu();
}

void VisualsUISubState::onChangeFPSCounter() {
    // Relies on the new value being in ClientPrefs before the callback runs.
    if (Main::fpsVar) Main::fpsVar->visible = ClientPrefs::showFPS;
}

void VisualsUISubState::onChangePauseMusic() {
    if (FlxG::sound) {
        if (ClientPrefs::pauseMusic == "None") {
            if (Ref<FlxSound> m = SoundFrontEnd::currentMusic()) m->set_volume(0);
        } else {
            FlxG::sound->playMusic(Dynamic(Paths::music(Paths::formatToSongPath(ClientPrefs::pauseMusic))));
        }
    }
    // Set for "None" too, because the silenced music must also be replaced on leaving.
    changedMusic = true;
}

void VisualsUISubState::destroy() {
    if (changedMusic && FlxG::sound) FlxG::sound->playMusic(Dynamic(Paths::music("freakyMenu")));
    // Cleared so that a second destroy() does not restart the music.
    changedMusic = false;
    BaseOptionsMenu::destroy();
}

REFLECT_CLASS(VisualsUISubState, BaseOptionsMenu, "options.VisualsUISubState") {
    c.field("changedMusic", &VisualsUISubState::changedMusic);
    c.method("onChangeFPSCounter", &VisualsUISubState::onChangeFPSCounter);
    c.method("onChangePauseMusic", &VisualsUISubState::onChangePauseMusic);
    c.method("destroy", &VisualsUISubState::destroy);
}
