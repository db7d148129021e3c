/*
 * Builds a sprite from an atlas or a single image, then copies the tracked sprite's state onto it
 * in update(). The copying is one-way and is skipped while sprTracker is null.
 */
#include "AttachedSprite.h"

#include "ClientPrefs.h"
#include "Paths.h"

#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"

AttachedSprite::AttachedSprite(const Dynamic& file, const Dynamic& anim, const Dynamic& library, bool loop) {
    // A prefix selects the atlas branch, so it needs a file as well; the prefix wins over the
    // plain image.
    if (!anim.isNull()) {
        set_frames(Paths::getSparrowAtlas(file.asString(), library));
        animation->addByPrefix("idle", anim.asString(), 24, loop);
        animation->play("idle");
    } else if (!file.isNull()) {
        loadGraphic(Dynamic(Paths::image(file.asString())));
    }
    antialiasing = ClientPrefs::globalAntialiasing;
    scrollFactor->set(0, 0);
}

void AttachedSprite::update(double elapsed) {
    // The base update comes first, so any movement it makes is overwritten by the tracked position
    // below.
    FlxSprite::update(elapsed);
    if (!sprTracker) return;
    set_x(sprTracker->x + xAdd);
    set_y(sprTracker->y + yAdd);
    scrollFactor->set(sprTracker->scrollFactor->x, sprTracker->scrollFactor->y);
    if (copyAngle) set_angle(sprTracker->angle + angleAdd);
    // Multiplied, not added: a tracked alpha of 0.5 with alphaMult 0.6 gives 0.3.
    if (copyAlpha) set_alpha(sprTracker->alpha * alphaMult);
    if (copyVisible) set_visible(sprTracker->visible);
}

void AttachedSprite::destroy() {
    sprTracker = nullptr;
    FlxSprite::destroy();
}

REFLECT_CLASS(AttachedSprite, FlxSprite, "AttachedSprite") {
    c.field("sprTracker", &AttachedSprite::sprTracker);
    c.field("xAdd", &AttachedSprite::xAdd);
    c.field("yAdd", &AttachedSprite::yAdd);
    c.field("angleAdd", &AttachedSprite::angleAdd);
    c.field("alphaMult", &AttachedSprite::alphaMult);
    c.field("copyAngle", &AttachedSprite::copyAngle);
    c.field("copyAlpha", &AttachedSprite::copyAlpha);
    c.field("copyVisible", &AttachedSprite::copyVisible);
    c.method("update", &AttachedSprite::update);
    c.ctor<Dynamic, Dynamic, Dynamic, bool>({Dynamic(), Dynamic(), Dynamic(), false});
}
