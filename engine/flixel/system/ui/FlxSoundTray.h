#pragma once
// The volume tray ("flixel.system.ui.FlxSoundTray"): shown for a second when
// the volume keys change the volume. It keeps what a drawing needs: whether it
// is visible, the volume step shown (0..10, 0 when muted) and the time left.
#include "core/Object.h"

class FlxSoundTray : public Object {
    REFLECT_CLASS_DECL(FlxSoundTray)
public:
    bool visible = false;
    bool active = true;
    // Bars lit: volume in tenths, 0 when muted.
    int bars = 10;
    double timeLeft = 0;
    // True for the last change when it raised the volume.
    bool lastUp = false;

    void show(bool up, double volume, bool muted);
    void update(double elapsed);
};
