#pragma once
// The volume tray ("flixel.system.ui.FlxSoundTray"): shown for a second when
// the volume keys change the volume: a dark strip at the top centre of the
// game with ten bars of rising height, the lit ones (volume in tenths, none
// when muted) opaque. The game draws it on its overlay, above every camera.
#include "core/Array.h"

class FlxCamera;
class FlxSprite;

class FlxSoundTray : public Object {
    REFLECT_CLASS_DECL(FlxSoundTray)
public:
    FlxSoundTray();
    ~FlxSoundTray() override;

    bool visible = false;
    bool active = true;
    // Bars lit: volume in tenths, 0 when muted.
    int bars = 10;
    double timeLeft = 0;
    // True for the last change when it raised the volume.
    bool lastUp = false;

    void show(bool up, double volume, bool muted);
    void update(double elapsed);
    // Adds the tray's quads to `overlay` while visible.
    void drawOn(FlxCamera& overlay);

private:
    Ref<FlxSprite> back_;
    std::vector<Ref<FlxSprite>> bars_;
};
