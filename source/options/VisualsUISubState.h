#pragma once
// The "Visuals and UI" list: splashes, HUD, time bar, flashing lights, camera
// zooms, score zoom, health bar transparency, the frame counter and the pause
// song. Choosing a pause song plays it in place of the menu music ("None"
// silences the music without stopping it); leaving after that starts the menu
// music again.
#include "options/BaseOptionsMenu.h"

class VisualsUISubState : public BaseOptionsMenu {
    REFLECT_CLASS_DECL(VisualsUISubState)
public:
    VisualsUISubState();

    bool changedMusic = false;

    void onChangeFPSCounter();
    void onChangePauseMusic();
    void destroy() override;
};
