#include "MainMenuState.h"

#include "core/Reflect.h"

int MainMenuState::curSelected = 0;
std::string MainMenuState::kinetEngineVersion = "0.6.2";
std::string MainMenuState::grumbfaceJivvinVersion = "1.0";

REFLECT_CLASS(MainMenuState, MusicBeatState, "MainMenuState") {
    c.staticField("curSelected", &MainMenuState::curSelected);
    c.staticField("kinetEngineVersion", &MainMenuState::kinetEngineVersion);
    c.staticField("grumbfaceJivvinVersion", &MainMenuState::grumbfaceJivvinVersion);
}
