#pragma once
// Delay and combo calibration on the default stage with "gf" and "bf".
//
// Combo mode: the grade sprite and the combo digits are moved with the arrow
// keys (grade) and A, D, W, S (digits), 10 px at a time with SHIFT, or
// dragged with the mouse (the digits win where both overlap); RESET puts all
// four ClientPrefs.comboOffset values back to 0. A positive y offset moves up.
// Delay mode: a bar sets ClientPrefs.noteOffset (0..500 ms) while the
// calibration track loops at 128 BPM (the last chart's tempo changes are
// cleared) and the stage bumps on every fourth beat: left and right step by 1
// from the stored value, holding past 0.5 s moves 100 ms per second, RESET
// gives 0. ACCEPT switches the mode; BACK leaves for a new options hub with
// the menu music. Settings change in place; the hub saves them.
#include "Alphabet.h"
#include "Character.h"
#include "flixel/FlxCamera.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/ui/FlxBar.h"
#include "MusicBeatState.h"

#include "core/Reflect.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "flixel/group/FlxTypedGroup.h"


class NoteOffsetState : public MusicBeatState {
    REFLECT_CLASS_DECL(NoteOffsetState)
public:
    NoteOffsetState();

    Ref<Character> boyfriend;
    Ref<Character> gf;
    Ref<FlxCamera> camHUD;
    Ref<FlxCamera> camGame;
    Ref<FlxCamera> camOther;
    Ref<FlxText> coolText;
    Ref<FlxSprite> rating;
    Ref<FlxTypedSpriteGroup<FlxSprite>> comboNums;
    Ref<FlxTypedGroup<FlxText>> dumbTexts;
    double barPercent = 0;
    int delayMin = 0;
    int delayMax = 500;
    Ref<FlxSprite> timeBarBG;
    Ref<FlxBar> timeBar;
    Ref<FlxText> timeTxt;
    Ref<Alphabet> beatText;
    Ref<FlxTween> beatTween;
    Ref<FlxText> changeModeText;
    double holdTime = 0;
    bool onComboMenu = true;
    // null: nothing dragged; true: the digits; false: the grade sprite.
    Dynamic holdingObjectType;
    Ref<FlxPoint> startMousePos = newPoint();
    Ref<FlxPoint> startComboOffset = newPoint();
    Ref<FlxTween> zoomTween;
    int lastBeatHit = -1;

    void create() override;
    void update(double elapsed) override;
    void beatHit() override;
    void destroy() override;
    void createTexts();
    void reloadTexts();
    void repositionCombo();
    void updateMode();
    void updateNoteDelay();

private:
    void comboKeys(double elapsed);
    void delayKeys(double elapsed);
    // The i-th value of ClientPrefs.comboOffset (0 when missing).
    static int offset(int i);
    static void setOffset(int i, int value);
    bool leaving_ = false;
};
