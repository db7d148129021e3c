#pragma once
// Key rebinding: the 17 actions of ClientPrefs.keyBinds under "NOTES", "UI",
// "VOLUME" and "DEBUG", each with its primary and alternate key, and a last
// row that restores the defaults.
//
// Browsing: up and down move between binding rows and the reset row (headers
// and blanks are skipped, wrapping); left or right switches the column. After
// the first 5 updates ACCEPT on a binding row waits for a key: the first key
// pressed (any key, BACK's and ACCEPT's included) becomes that column's code,
// and the other column drops it if it held the same code; more than 5 s
// without a key leaves the binding as it was. ACCEPT on the reset row gives
// every action a fresh copy of its default list, so later rebinds never reach
// the defaults. BACK re-applies the map to the controls and the volume keys
// and closes. Changes are made in place; the hub saves them when this closes.
// The row and column are kept between visits.
#include "Alphabet.h"
#include "AttachedText.h"
#include "MusicBeatSubstate.h"

#include "core/Reflect.h"
#include "flixel/group/FlxTypedGroup.h"


class ControlsSubState : public MusicBeatSubstate {
    REFLECT_CLASS_DECL(ControlsSubState)
public:
    ControlsSubState();

    static int curSelected;
    static bool curAlt;
    static std::string defaultKey;

    int bindLength = 0;
    // Rows of one entry (a label) or two (a label and its action key).
    Array<Array<std::string>> optionShit;
    Ref<FlxTypedGroup<Alphabet>> grpOptions;
    Array<Ref<AttachedText>> grpInputs = newArray<Ref<AttachedText>>();
    Array<Ref<AttachedText>> grpInputsAlt = newArray<Ref<AttachedText>>();
    bool rebindingKey = false;
    int nextAccept = 5;
    bool leaving = false;
    double bindingTime = 0;

    void update(double elapsed) override;
    void addBindTexts(const Ref<Alphabet>& optionText, int num);
    void changeAlt();
    void changeSelection(int change = 0);
    int getInputTextNum() const;
    void reloadKeys();
    bool unselectableCheck(int num, bool checkDefaultKey = false) const;

private:
    // The key list of the selected binding row (null on other rows).
    Array<int> selectedKeys() const;
    // Alphas of rows and key texts for the current row and column.
    void refreshHighlights();
    void waitForKey(double elapsed);
};
