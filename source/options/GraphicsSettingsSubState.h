#pragma once
// The "Graphics" list: low quality, anti-aliasing (with the preview
// character), shaders and the frame rate (60..240).
#include "options/BaseOptionsMenu.h"

class GraphicsSettingsSubState : public BaseOptionsMenu {
    REFLECT_CLASS_DECL(GraphicsSettingsSubState)
public:
    GraphicsSettingsSubState();

    // Sprites among the overlay's direct members (not texts) take the setting.
    void onChangeAntiAliasing();
    // The rates change in the order that keeps the draw rate at or below the
    // update rate.
    void onChangeFramerate();
};
