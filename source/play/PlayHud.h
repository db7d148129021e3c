#pragma once
// The play screen's HUD parts: the health and time bars, the singers' icons,
// the score, time and bot-play texts and the song card. The play state holds
// one; by name they are its own fields.
#include "AttachedSprite.h"
#include "HealthIcon.h"

#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/ui/FlxBar.h"

struct PlayHud {
    Ref<AttachedSprite> healthBarBG;
    Ref<FlxBar> healthBar;
    Ref<AttachedSprite> timeBarBG;
    Ref<FlxBar> timeBar;

    double botplaySine = 0;
    Ref<FlxText> botplayTxt;
    Ref<HealthIcon> iconP1;
    Ref<HealthIcon> iconP2;

    Ref<FlxText> scoreTxt;
    Ref<FlxText> timeTxt;
    Ref<FlxTween> scoreTxtTween;
    Ref<AttachedSprite> songInfo;
};
