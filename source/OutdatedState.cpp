/*
 * Shows the update notice and waits for a single answer. update polls the controls each frame,
 * records the first accept or back in the static `leftState` and starts the fade. The switch to
 * the main menu happens in the tween's completion callback, so this screen keeps updating until
 * the text is gone.
 */
#include "OutdatedState.h"

#include "Controls.h"
#include "CoolUtil.h"
#include "MainMenuState.h"
#include "Paths.h"
#include "TitleState.h"

#include "core/Anon.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/misc/VarTween.h"

#ifndef JIVVIN_RELEASES_URL
#define JIVVIN_RELEASES_URL ""
#endif

bool OutdatedState::leftState = false;
std::string OutdatedState::releasesUrl = JIVVIN_RELEASES_URL;

OutdatedState::OutdatedState() = default;

void OutdatedState::create() {
    MusicBeatState::create();

    auto bg = make<FlxSprite>(0, 0);
    bg->makeGraphic(FlxG::width, FlxG::height, FlxColor(0xFF000000));
    add(bg);

    // The field is as wide as the screen and its text is centred, so only the vertical position
    // needs screenCenter.
    warnText = make<FlxText>(0, 0, FlxG::width,
                             "Sup bro, looks like you're running an   \n\n\t\t\toutdated version of Kinet Engine (" +
                                 MainMenuState::kinetEngineVersion + "),\n\n\t\t\tplease update to " +
                                 TitleState::updateVersion +
                                 "!\n\n\t\t\tPress ESCAPE to proceed anyway.\n\n\t\t\t\n\n\t\t\tThank you for using "
                                 "the Engine!",
                             32);
    warnText->setFormat(Paths::font("grumb.ttf"), 32, FlxColor::WHITE, "center");
    warnText->screenCenter(FlxAxes::Y);
    add(warnText);
}

void OutdatedState::update(double elapsed) {
    Ref<Controls> controls = get_controls();
    // Without controls the frame goes straight to the base update. If both keys are pressed in one
    // frame, accept wins.
    if (!leftState && controls) {
        if (controls->get_ACCEPT()) {
            leftState = true;
            if (releasesUrl.empty()) TRACE("No release page is set");
            else CoolUtil::browserLoad(releasesUrl);
        } else if (controls->get_BACK()) {
            leftState = true;
        }
        // True only in the frame of the answer, since the outer test fails from the next frame on;
        // the sound and the tween therefore start once.
        if (leftState) {
            if (FlxG::sound) FlxG::sound->play(Paths::sound("cancelMenu"));
            auto to = make<Anon>();
            to->set("alpha", 0);
            TweenOptions options;
            options.onComplete = [](Ref<FlxTween>) { MusicBeatState::switchState(make<MainMenuState>()); };
            FlxTween::tween(Dynamic(warnText), Dynamic(to), 1, options);
        }
    }
    MusicBeatState::update(elapsed);
}

REFLECT_CLASS(OutdatedState, MusicBeatState, "OutdatedState") {
    c.field("warnText", &OutdatedState::warnText);
    c.staticField("leftState", &OutdatedState::leftState);
}
