#include "GameOverSubstate.h"

GameOverSubstate::GameOverSubstate(double x, double y, double camX, double camY)
    : playerX(x), playerY(y), camX(camX), camY(camY) {}

REFLECT_CLASS(GameOverSubstate, MusicBeatSubstate, "GameOverSubstate") {
    c.field("playerX", &GameOverSubstate::playerX);
    c.field("playerY", &GameOverSubstate::playerY);
    c.field("camX", &GameOverSubstate::camX);
    c.field("camY", &GameOverSubstate::camY);
}
