/*
 * Builds the shared menu backdrop and plays menu sounds, doing nothing when there is no sound
 * front end.
 */
#include "options/OptionsLook.h"

#include "ClientPrefs.h"
#include "Paths.h"

#include "flixel/FlxG.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"

namespace optionslook {

Ref<FlxSprite> background() {
    auto bg = make<FlxSprite>();
    bg->loadGraphic(Dynamic(Paths::image("menuDesat")));
    bg->set_color(FlxColor(0xFFEA71FD));
    // Centring reads the hitbox size, so the hitbox is updated first.
    bg->updateHitbox();
    bg->screenCenter();
    bg->set_antialiasing(ClientPrefs::globalAntialiasing);
    return bg;
}

void playSound(const char* name) {
    if (FlxG::sound) FlxG::sound->play(Paths::sound(name));
}

}  // namespace optionslook
