#pragma once
// `FlxG.cameras`: the camera list, drawn in list order (the last is on top),
// and the default draw targets used by objects without their own cameras.
#include "flixel/FlxCamera.h"

class CameraFrontEnd : public Object {
    REFLECT_CLASS_DECL(CameraFrontEnd)
public:
    Array<Ref<FlxCamera>> list = newArray<Ref<FlxCamera>>();
    Array<Ref<FlxCamera>> get_defaults() const { return FlxCamera::defaultCameras; }

    Ref<FlxCamera> add(const Ref<FlxCamera>& cam, bool defaultDrawTarget = true);
    void remove(const Ref<FlxCamera>& cam, bool destroy = true);
    // Drops every camera and makes `cam` (a new full-size camera when null) the
    // only one and FlxG.camera.
    void reset(Ref<FlxCamera> cam = nullptr);
    void setDefaultDrawTarget(const Ref<FlxCamera>& cam, bool value);
    FlxColor get_bgColor() const;
    void set_bgColor(FlxColor c);
    void update(double elapsed);
};
