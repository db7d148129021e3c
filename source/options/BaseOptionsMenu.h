#pragma once
// The generic settings list: an overlay showing Option rows as bitmap-font
// labels, a checkbox beside every "bool" row and a value text beside the
// others, the selected row's description in a box at the bottom, and an
// optional preview character while a row with showBoyfriend is selected.
//
// A list derives from it, sets `title` and `rpcTitle`, adds its rows with
// addOption and then calls buildMenu (the screen is built from the rows).
//
// Keys, each frame: up and down move the selection (wrapping) at once; BACK
// closes. After the first 5 updates: ACCEPT toggles a "bool" row; a press of
// Left or Right steps any other row once (a "string" row moves through its
// choices, wrapping; numbers go by changeValue, clamped to the bounds, "int"
// rounded half up, the others to `decimals` places), and holding past 0.5 s
// moves a number continuously by scrollSpeed per second from the last value
// the press left (holdValue keeps the unrounded sum); RESET puts every row
// back to its default. Every change runs the row's onChange. Moving the
// selection ends a hold and starts the held value from the new row's value.
#include "Character.h"
#include "flixel/text/FlxText.h"
#include "Alphabet.h"
#include "AttachedText.h"
#include "CheckboxThingie.h"
#include "MusicBeatSubstate.h"
#include "options/Option.h"

#include "core/Reflect.h"
#include "flixel/group/FlxTypedGroup.h"


class BaseOptionsMenu : public MusicBeatSubstate {
    REFLECT_CLASS_DECL(BaseOptionsMenu)
public:
    BaseOptionsMenu();

    Ref<Option> curOption;
    int curSelected = 0;
    Array<Ref<Option>> optionsArray;
    Ref<FlxTypedGroup<Alphabet>> grpOptions;
    Ref<FlxTypedGroup<CheckboxThingie>> checkboxGroup;
    Ref<FlxTypedGroup<AttachedText>> grpTexts;
    Ref<Character> boyfriend;
    Ref<FlxSprite> descBox;
    Ref<FlxText> descText;
    // Null until the list sets them ("Options" and "Options Menu" then).
    Dynamic title;
    Dynamic rpcTitle;
    int nextAccept = 5;
    double holdTime = 0;
    double holdValue = 0;

    void addOption(const Ref<Option>& option);
    void changeSelection(int change = 0);
    void updateTextFrom(const Ref<Option>& option);
    void clearHold();
    void reloadCheckboxes();
    void reloadBoyfriend();
    void update(double elapsed) override;

protected:
    // Builds the screen from the rows; the list's constructor calls it last.
    void buildMenu();

private:
    void stepValue(const Ref<Option>& row, bool left, bool pressed, double elapsed);
    void resetAll();
};
