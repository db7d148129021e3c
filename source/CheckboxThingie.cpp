/*
 * Runs the checkbox as a loop between set_daValue, which starts a turning animation, and
 * animationFinished, which the finish callback calls to swap that turn for its resting pose. Both
 * decide by the name of an animation, not by daValue, so daValue only records the value last asked
 * for.
 */
#include "CheckboxThingie.h"

#include "ClientPrefs.h"
#include "Paths.h"

#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"

#include <cmath>

CheckboxThingie::CheckboxThingie(double nx, double ny, bool checked) : FlxSprite(nx, ny) {
    set_frames(Paths::getSparrowAtlas("checkboxanim"));
    // The trailing 0 in "checkbox0" and "checkbox anim0" is part of the prefix: without it
    // "checkbox anim" would also match the frames of "checkbox anim reverse".
    animation->addByPrefix("unchecked", "checkbox0", 24, false);
    animation->addByPrefix("unchecking", "checkbox anim reverse", 24, false);
    animation->addByPrefix("checking", "checkbox anim0", 24, false);
    animation->addByPrefix("checked", "checkbox finish", 24, false);
    antialiasing = ClientPrefs::globalAntialiasing;
    setGraphicSize(std::trunc(0.9 * width));
    // updateHitbox recomputes the draw offset, so it has to run before animationFinished sets the
    // offset of the resting pose.
    updateHitbox();
    // Passing the name of a turn puts the box straight to rest, so set_daValue below finds it
    // already there and starts no turn.
    animationFinished(checked ? "checking" : "unchecking");
    CheckboxThingie* self = this;  // the controller belongs to this sprite
    animation->finishCallback = [self](std::string name) { self->animationFinished(name); };
    set_daValue(checked);
}

bool CheckboxThingie::set_daValue(bool value) {
    std::string current = animation->get_name();
    if (value) {
        if (current != "checked" && current != "checking") {
            animation->play("checking", true);
            offset->set(34, 25);
        }
    } else if (current != "unchecked" && current != "unchecking") {
        animation->play("unchecking", true);
        offset->set(25, 28);
    }
    daValue = value;
    return value;
}

// Names of resting animations fall through, so the end of "checked" or "unchecked" starts nothing
// new.
void CheckboxThingie::animationFinished(const std::string& name) {
    if (name == "checking") {
        animation->play("checked", true);
        offset->set(3, 12);
    } else if (name == "unchecking") {
        animation->play("unchecked", true);
        offset->set(0, 2);
    }
}

void CheckboxThingie::update(double elapsed) {
    if (sprTracker) {
        set_x(sprTracker->x - 130 + offsetX);
        set_y(sprTracker->y + 30 + offsetY);
        if (copyAlpha) set_alpha(sprTracker->alpha);
    }
    FlxSprite::update(elapsed);
}

void CheckboxThingie::destroy() {
    sprTracker = nullptr;
    // The callback holds a plain pointer to this sprite, so it is dropped before the base class
    // tears down.
    if (animation) animation->finishCallback = nullptr;
    FlxSprite::destroy();
}

REFLECT_CLASS(CheckboxThingie, FlxSprite, "CheckboxThingie") {
    c.field("sprTracker", &CheckboxThingie::sprTracker);
    c.prop("daValue", &CheckboxThingie::daValue, &CheckboxThingie::set_daValue);
    c.field("copyAlpha", &CheckboxThingie::copyAlpha);
    c.field("offsetX", &CheckboxThingie::offsetX);
    c.field("offsetY", &CheckboxThingie::offsetY);
    c.method("set_daValue", &CheckboxThingie::set_daValue);
    c.method("animationFinished", &CheckboxThingie::animationFinished);
    c.method("update", &CheckboxThingie::update);
    c.ctor<double, double, bool>({0, 0, false});
}
