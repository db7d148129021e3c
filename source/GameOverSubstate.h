#pragma once
// The overlay shown when the player dies. For now it only records where the
// player and the camera were; the death screen itself comes later.
#include "MusicBeatSubstate.h"
#include "core/Reflect.h"

class GameOverSubstate : public MusicBeatSubstate {
    REFLECT_CLASS_DECL(GameOverSubstate)
public:
    GameOverSubstate(double x = 0, double y = 0, double camX = 0, double camY = 0);
    double playerX = 0;
    double playerY = 0;
    double camX = 0;
    double camY = 0;
};
