#pragma once
// What an editor test's teardown gives back to the engine and the shared
// settings, whichever editor it drove.
#include "ClientPrefs.h"
#include "Conductor.h"
#include "CustomFadeTransition.h"
#include "PlayerSettings.h"

#include "flixel/FlxG.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/util/FlxSave.h"
#include "host/FileDialogs.h"
#include "engine/flixel/addons/ui/InputRelease.h"

#include <memory>

namespace editortest {

// Stops the music and sounds, puts the dialogs back, empties the save and
// lets go of the focus, the mouse, the keys, the typing and the clipboard.
inline void releaseEngine(const std::shared_ptr<host::FileDialogBackend>& previousDialogs) {
    if (FlxG::sound && FlxG::sound->music) {
        FlxG::sound->music->stop();
        FlxG::sound->music = nullptr;
    }
    FlxG::sound->destroy(true);
    host::FileDialogs::setBackend(previousDialogs);
    FlxG::save->erase();
    uitest::releaseInput();
}

// Controls, settings, wipes and the song clock as a fresh start has them.
inline void resetSharedSettings() {
    PlayerSettings::reset();
    ClientPrefs::resetToDefaults();
    CustomFadeTransition::nextCamera = nullptr;
    FlxTransitionableState::skipNextTransIn = false;
    FlxTransitionableState::skipNextTransOut = false;
    Conductor::songPosition = 0;
}

}  // namespace editortest
