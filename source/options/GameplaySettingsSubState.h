#pragma once
// The "Gameplay Settings" list: camera movement, controller mode, scroll
// directions, opponent notes, ghost tapping, the reset key, the hitsound
// volume (played on every change), the rating offset, the three hit windows
// and the safe frames.
#include "options/BaseOptionsMenu.h"

class GameplaySettingsSubState : public BaseOptionsMenu {
    REFLECT_CLASS_DECL(GameplaySettingsSubState)
public:
    GameplaySettingsSubState();

    void onChangeHitsoundVolume();
};
