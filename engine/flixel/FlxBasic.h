#pragma once
// Root of everything a state holds: the four flags and the camera list.
//
// An object updates only while it exists and is active, and draws only while it
// exists and is visible. kill() clears alive and exists; revive() sets both;
// destroy() releases what the object owns and leaves it readable (repeat calls
// do nothing).
//
// Cameras: `cameras` null means "the defaults". While a group draws, its own
// camera list becomes the default for members without one, so a group placed on
// a HUD camera draws members added to it later there too.
#include "core/Array.h"

class FlxCamera;

class FlxBasic : public Object {
    REFLECT_CLASS_DECL(FlxBasic)
public:
    // Out of line: the camera list's type is complete only there.
    FlxBasic();
    ~FlxBasic() override;

    int ID = -1;
    bool active = true;
    bool visible = true;
    bool alive = true;
    bool exists = true;
    bool destroyed = false;

protected:
    // Set by sprites, whose animation state a group walk loads ahead.
    bool spriteParts_ = false;

public:
    // Own camera list; null = the defaults.
    Array<Ref<FlxCamera>> cameras;

    virtual void update(double elapsed);
    virtual void draw();
    virtual void kill();
    virtual void revive();
    virtual void destroy();

    // Setters that groups override to pass the value down.
    virtual void set_visible(bool v) { visible = v; }
    virtual void set_active(bool v) { active = v; }
    virtual void set_cameras(Array<Ref<FlxCamera>> list);
    bool hasSpriteParts() const { return spriteParts_; }
    // Starts loading an object's first cache lines: a sprite's members and the
    // first fields of a subclass (a note's per-frame ones). Walks over many
    // objects call it for the one a few places ahead.
    static void loadAhead(const FlxBasic* object) {
        auto at = reinterpret_cast<const char*>(object);
        for (int line = 0; line < 6; ++line) __builtin_prefetch(at + 64 * line);
    }
    // The first camera this object draws on; setting it sets a one-camera list.
    Ref<FlxCamera> get_camera() const;
    void set_camera(const Ref<FlxCamera>& cam);

    // The cameras this object draws on now: its own, else the enclosing group's
    // while the group draws, else the default draw targets.
    const Array<Ref<FlxCamera>>& drawCameras() const;

    // Scope that makes a camera list the default for the draws inside it.
    class CameraScope {
    public:
        explicit CameraScope(const Array<Ref<FlxCamera>>& list);
        ~CameraScope();
        CameraScope(const CameraScope&) = delete;
        CameraScope& operator=(const CameraScope&) = delete;

    private:
        const Array<Ref<FlxCamera>>* prev_;
    };
};
