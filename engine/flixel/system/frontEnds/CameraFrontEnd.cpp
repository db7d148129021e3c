/*
 * Keeps two arrays in step: the camera list and the shared FlxCamera::defaultCameras. Removing or
 * resetting cameras takes them out of both. add and reset end in setDefaultDrawTarget, which
 * refuses a camera that is not in the list, so the push into the list has to come first.
 * FlxG::camera is a separate reference that remove and reset repoint.
 */
#include "flixel/system/frontEnds/CameraFrontEnd.h"

#include "core/Reflect.h"
#include "flixel/FlxG.h"

Ref<CameraFrontEnd> FlxG::cameras = make<CameraFrontEnd>();
Ref<FlxCamera> FlxG::camera;

REFLECT_EXTEND(FlxG) {
    c.staticField("cameras", &FlxG::cameras);
    c.staticField("camera", &FlxG::camera);
}

REFLECT_CLASS(CameraFrontEnd, Object, "flixel.system.frontEnds.CameraFrontEnd") {
    c.readOnly("list", &CameraFrontEnd::list);
    c.getter("defaults", &CameraFrontEnd::get_defaults);
    c.computed("bgColor", &CameraFrontEnd::get_bgColor, &CameraFrontEnd::set_bgColor);
    c.method("add", &CameraFrontEnd::add, {true});
    c.method("remove", &CameraFrontEnd::remove, {true});
    c.method("reset", &CameraFrontEnd::reset, {nullptr});
    c.method("setDefaultDrawTarget", &CameraFrontEnd::setDefaultDrawTarget);
}

Ref<FlxCamera> CameraFrontEnd::add(const Ref<FlxCamera>& cam, bool defaultDrawTarget) {
    if (!cam) return cam;
    if (!list->contains(cam)) list->push(cam);
    setDefaultDrawTarget(cam, defaultDrawTarget);
    return cam;
}

void CameraFrontEnd::remove(const Ref<FlxCamera>& cam, bool destroy) {
    if (!cam) return;
    list->remove(cam);
    FlxCamera::defaultCameras->remove(cam);
    if (destroy) cam->destroy();
    if (FlxG::camera == cam) FlxG::camera = list->at(0);
}

void CameraFrontEnd::reset(Ref<FlxCamera> cam) {
    auto old = list->items;
    list->clear();
    FlxCamera::defaultCameras->clear();
    // The passed camera is spared, so a caller can keep one that was already in the list while the
    // rest are destroyed.
    for (auto& c : old)
        if (c && c != cam) c->destroy();
    if (!cam) cam = make<FlxCamera>();
    FlxG::camera = cam;
    add(cam, true);
}

void CameraFrontEnd::setDefaultDrawTarget(const Ref<FlxCamera>& cam, bool value) {
    if (!cam || !list->contains(cam)) return;
    auto& d = FlxCamera::defaultCameras;
    bool has = d->contains(cam);
    if (value && !has) {
        // Keep the defaults in list order.
        d->push(cam);
        // With list A, B, C and defaults A, C, making B a default gives A, C, B, which the sort
        // turns into A, B, C.
        d->sort([this](const Ref<FlxCamera>& a, const Ref<FlxCamera>& b) {
            int ia = list->indexOf(a), ib = list->indexOf(b);
            return ia < ib ? -1 : ia > ib ? 1 : 0;
        });
    } else if (!value && has) {
        d->remove(cam);
    }
}

FlxColor CameraFrontEnd::get_bgColor() const {
    return FlxG::camera ? FlxG::camera->bgColor : FlxColor(FlxColor::BLACK);
}

void CameraFrontEnd::set_bgColor(FlxColor c) {
    for (auto& cam : list->items)
        if (cam) cam->bgColor = c;
}

void CameraFrontEnd::update(double elapsed) {
    // Walks a copy, so a camera's update can add or remove cameras without upsetting the loop.
    auto cams = list->items;
    for (auto& c : cams)
        if (c && c->exists && c->active) c->update(elapsed);
}
