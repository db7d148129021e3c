/*
 * Builds either an animated or a still background sprite, depending on whether a list of
 * animations was passed. The choice also decides whether dance() has anything to replay.
 */
#include "BGSprite.h"

#include "ClientPrefs.h"
#include "Paths.h"
#include "core/Reflect.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"

REFLECT_CLASS(BGSprite, FlxSprite, "BGSprite") {
    c.field("idleAnim", &BGSprite::idleAnim);
    c.method("dance", &BGSprite::dance, {false});
    c.ctor<Dynamic, double, double, double, double, Array<std::string>, bool>({0, 0, 1, 1, nullptr, false});
}

BGSprite::BGSprite(const Dynamic& image, double x, double y, double scrollX, double scrollY,
                   const Array<std::string>& animArray, bool loop)
    : FlxSprite(x, y) {
    std::string key = image.isNull() ? std::string() : image.asString();
    // An empty list still takes the atlas branch; idleAnim then stays null and dance() does
    // nothing.
    if (animArray) {
        if (auto f = Paths::getSparrowAtlas(key)) set_frames(f);
        for (const auto& name : animArray->items) {
            animation->addByPrefix(name, name, 24, loop);
            // Only the first name passes this test; later names are registered but do not replace
            // the idle.
            if (idleAnim.isNull()) {
                idleAnim = name;
                animation->play(name);
            }
        }
    } else {
        if (!image.isNull()) {
            if (auto g = Paths::image(key)) loadGraphic(Dynamic(g));
        }
        active = false;
    }
    scrollFactor->set(scrollX, scrollY);
    antialiasing = ClientPrefs::globalAntialiasing;
}

void BGSprite::dance(bool forceplay) {
    // Without forceplay, an idle that is still running carries on instead of restarting.
    if (!idleAnim.isNull()) animation->play(idleAnim.asString(), forceplay);
}
