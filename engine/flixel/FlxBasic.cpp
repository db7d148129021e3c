/*
 * Keeps the life-cycle flags and decides which cameras an object draws on. The choice falls from
 * the object's own list to the one set by the innermost CameraScope that was given a list, then to
 * FlxCamera::defaultCameras. CameraScope swaps a file-wide pointer and puts the old one back when
 * destroyed, so scopes must end in the reverse order of their start.
 */
#include "flixel/FlxBasic.h"

#include "core/Reflect.h"
#include "flixel/FlxCamera.h"

namespace {
const Array<Ref<FlxCamera>>* inheritedCameras = nullptr;
}

REFLECT_CLASS(FlxBasic, Object, "flixel.FlxBasic") {
    c.field("ID", &FlxBasic::ID);
    c.prop("active", &FlxBasic::active, &FlxBasic::set_active);
    c.prop("visible", &FlxBasic::visible, &FlxBasic::set_visible);
    c.field("alive", &FlxBasic::alive);
    c.field("exists", &FlxBasic::exists);
    c.prop("cameras", &FlxBasic::cameras, &FlxBasic::set_cameras);
    c.computed("camera", &FlxBasic::get_camera, &FlxBasic::set_camera);
    c.method("update", &FlxBasic::update);
    c.method("draw", &FlxBasic::draw);
    c.method("kill", &FlxBasic::kill);
    c.method("revive", &FlxBasic::revive);
    c.method("destroy", &FlxBasic::destroy);
}

FlxBasic::FlxBasic() = default;
FlxBasic::~FlxBasic() = default;

void FlxBasic::set_cameras(Array<Ref<FlxCamera>> list) { cameras = std::move(list); }

void FlxBasic::update(double) {}
void FlxBasic::draw() {}

void FlxBasic::kill() {
    alive = false;
    exists = false;
}

void FlxBasic::revive() {
    alive = true;
    exists = true;
}

void FlxBasic::destroy() {
    destroyed = true;
    exists = false;
    cameras = nullptr;
}

const Array<Ref<FlxCamera>>& FlxBasic::drawCameras() const {
    if (cameras) return cameras;
    if (inheritedCameras && *inheritedCameras) return *inheritedCameras;
    return FlxCamera::defaultCameras;
}

Ref<FlxCamera> FlxBasic::get_camera() const {
    const auto& list = drawCameras();
    return list ? list->at(0) : nullptr;
}

// Goes through the virtual set_cameras, so a group's override also passes the one-camera list
// down.
void FlxBasic::set_camera(const Ref<FlxCamera>& cam) { set_cameras(newArray<Ref<FlxCamera>>({cam})); }

// Keeps a pointer to the list, not a copy, so the list must outlive the scope. A null list leaves
// the enclosing scope's choice in force.
FlxBasic::CameraScope::CameraScope(const Array<Ref<FlxCamera>>& list) : prev_(inheritedCameras) {
    if (list) inheritedCameras = &list;
}
FlxBasic::CameraScope::~CameraScope() { inheritedCameras = prev_; }
