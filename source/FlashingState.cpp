/*
 * Shows a warning over a black screen, waits for one answer and moves on to a new OpenState when a
 * short effect has ended. create builds the picture, and update polls the controls until leftState
 * is set. From then on the switch depends on the completion callback of the flicker or the tween,
 * not on further input.
 */
#include "FlashingState.h"

#include "ClientPrefs.h"
#include "Controls.h"
#include "OpenState.h"
#include "Paths.h"

#include "core/Anon.h"
#include "core/Reflect.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/effects/FlxFlicker.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/misc/VarTween.h"
#include "flixel/util/FlxTimer.h"

bool FlashingState::leftState = false;

void FlashingState::create() {
    MusicBeatState::create();

    auto bg = make<FlxSprite>(0, 0);
    bg->makeGraphic(FlxG::width, FlxG::height, FlxColor(0xFF000000));
    add(bg);

    warnText = make<FlxText>(0, 0, FlxG::width,
                             "Hey, watch out!\n\n"
                             "\t\t\tThis Mod contains some flashing lights!\n\n"
                             "\t\t\tPress ENTER to disable them now or go to Options Menu.\n\n"
                             "\t\t\tPress ESCAPE to ignore this message.\n\n"
                             "\t\t\tYou've been warned!",
                             32);
    warnText->setFormat(Paths::font("grumb.ttf"), 32, FlxColor(0xFFFFFFFF), "center");
    // The height is read after setFormat because font and size change it. On a 720 high screen,
    // text 400 high lands at y 160.
    warnText->y = (FlxG::height - warnText->height) * 0.5;
    add(warnText);
}

void FlashingState::update(double elapsed) {
    if (!leftState) {
        Ref<Controls> ctl = get_controls();
        bool back = ctl && ctl->get_BACK();
        bool accept = ctl && ctl->get_ACCEPT();
        if (back || accept) {
            // Set before the effect starts, so a key pressed during it cannot start a second
            // switch. Being static, it makes later instances ignore the keys as well.
            leftState = true;
            FlxTransitionableState::skipNextTransIn = true;
            FlxTransitionableState::skipNextTransOut = true;
            if (!back) {
                ClientPrefs::flashing = false;
                ClientPrefs::saveSettings();
                FlxG::sound->play(Paths::sound("confirmMenu"));
                // The text blinks every 0.1 s for one second and ends hidden; with the 0.5 s timer
                // after it, the switch comes about 1.5 s after the key, against about 1 s for the
                // fade below.
                FlxFlicker::flicker(warnText, 1.0, 0.1, false, true, [](Ref<FlxFlicker>) {
                    make<FlxTimer>()->start(0.5, [](Ref<FlxTimer>) { MusicBeatState::switchState(make<OpenState>()); });
                });
            } else {
                FlxG::sound->play(Paths::sound("cancelMenu"));
                auto to = make<Anon>();
                to->set("alpha", 0);
                TweenOptions options;
                options.onComplete = [](Ref<FlxTween>) { MusicBeatState::switchState(make<OpenState>()); };
                FlxTween::tween(Dynamic(warnText), Dynamic(to), 1.0, options);
            }
        }
    }
    MusicBeatState::update(elapsed);
}

REFLECT_CLASS(FlashingState, MusicBeatState, "FlashingState") {
    c.field("warnText", &FlashingState::warnText);
    c.staticField("leftState", &FlashingState::leftState);
}
