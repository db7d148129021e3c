#pragma once
// Note colours: for each lane a sample note drawn through its own ColorSwap
// and three numbers, the lane's [hue, saturation, brightness] of
// ClientPrefs.arrowHSV (hue -180..180 degrees, the others -100..100 percent).
//
// Browsing: up and down pick the lane, left and right the value (both wrap),
// RESET zeroes the lane, ACCEPT (after the first 5 updates) edits the value,
// BACK closes. Editing: left and right change the value by 1 per press, and
// after 0.5 s of holding by 90 (hue) or 50 per second; RESET zeroes it; BACK
// or ACCEPT goes back to browsing. Values are stored, clamped and rounded, as
// they change; the lane and value are kept between visits.
#include "Alphabet.h"
#include "ColorSwap.h"
#include "MusicBeatSubstate.h"

#include "core/Reflect.h"
#include "flixel/group/FlxTypedGroup.h"


class NotesSubState : public MusicBeatSubstate {
    REFLECT_CLASS_DECL(NotesSubState)
public:
    NotesSubState();

    static int curSelected;
    static int typeSelected;

    Ref<FlxTypedGroup<Alphabet>> grpNumbers;
    Ref<FlxTypedGroup<FlxSprite>> grpNotes;
    Array<Ref<ColorSwap>> shaderArray = newArray<Ref<ColorSwap>>();
    double curValue = 0;
    double holdTime = 0;
    int nextAccept = 5;
    Ref<FlxSprite> blackBG;
    Ref<Alphabet> hsbText;
    int posX = 230;
    bool changingNote = false;

    void update(double elapsed) override;
    void changeSelection(int change = 0);
    void changeType(int change = 0);
    void resetValue(int selected, int type);
    void updateValue(double change = 0);

private:
    // The lane's stored value (0 when the setting lacks it).
    int storedValue(int lane, int type) const;
    void store(int lane, int type, int value);
    void highlightNumbers();
    void edit(double elapsed);
    void browse();
};
