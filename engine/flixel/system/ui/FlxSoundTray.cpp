#include "flixel/system/ui/FlxSoundTray.h"

#include "core/Reflect.h"

#include <cmath>

void FlxSoundTray::show(bool up, double volume, bool muted) {
    if (!active) return;
    visible = true;
    timeLeft = 1;
    lastUp = up;
    bars = muted ? 0 : static_cast<int>(std::lround(volume * 10));
}

void FlxSoundTray::update(double elapsed) {
    if (!visible) return;
    timeLeft -= elapsed;
    if (timeLeft <= 0) {
        timeLeft = 0;
        visible = false;
    }
}

REFLECT_CLASS(FlxSoundTray, Object, "flixel.system.ui.FlxSoundTray") {
    c.field("visible", &FlxSoundTray::visible);
    c.field("active", &FlxSoundTray::active);
    c.readOnly("bars", &FlxSoundTray::bars);
    c.readOnly("timeLeft", &FlxSoundTray::timeLeft);
    c.method("show", &FlxSoundTray::show);
}
