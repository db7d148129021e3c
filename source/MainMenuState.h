#pragma once
// The main menu. For now an empty screen with the statics other parts read.
#include "MusicBeatState.h"

class MainMenuState : public MusicBeatState {
    REFLECT_CLASS_DECL(MainMenuState)
public:
    MainMenuState() = default;

    static int curSelected;
    static std::string kinetEngineVersion;
    static std::string grumbfaceJivvinVersion;
};
