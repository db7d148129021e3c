#pragma once
// The gameplay modifiers overlay: seven rows over ClientPrefs.gameplaySettings
// (scroll type and speed, health gain and loss, instakill, practice, bot
// play), changed with the arrow keys and saved when BACK closes it.
//
// GameplayOption is one row: label, settings key, value type, bounds, steps
// and the pattern of its value text ("%v" the value, "%d" the default), the
// members every option row has (options/OptionRow.h). It reads and writes its
// value straight in the settings map.
//
// Input: up and down move the selection at once; value changes, toggles and
// RESET wait for the first 5 frames. A press on a numeric row steps it by
// changeValue; holding past 0.5 s moves it by scrollSpeed per second; values
// are clamped to their bounds and rounded to `decimals` places (int rows to
// whole numbers). A value that is not a number counts as the row's default.
#include "Alphabet.h"
#include "AttachedText.h"
#include "CheckboxThingie.h"
#include "MusicBeatSubstate.h"
#include "options/OptionRow.h"
#include "core/Reflect.h"
#include "flixel/group/FlxTypedGroup.h"

#include <functional>
#include <string>

class GameplayOption : public OptionRow<GameplayOption, Alphabet> {
    REFLECT_CLASS_DECL(GameplayOption)
public:
    GameplayOption(const std::string& name = "Unknown", const std::string& variable = "",
                   const std::string& type = "bool", const Dynamic& defaultValue = NO_DEFAULT,
                   const Array<std::string>& options = nullptr);

    Dynamic getValue() const;
    void setValue(const Dynamic& value);
    void setChild(const Dynamic& child);
};

class GameplayChangersSubstate : public MusicBeatSubstate {
    REFLECT_CLASS_DECL(GameplayChangersSubstate)
public:
    GameplayChangersSubstate();

    Ref<GameplayOption> curOption;
    int curSelected = 0;
    Array<Ref<GameplayOption>> optionsArray = newArray<Ref<GameplayOption>>();
    Ref<FlxTypedGroup<Alphabet>> grpOptions;
    Ref<FlxTypedGroup<CheckboxThingie>> checkboxGroup;
    Ref<FlxTypedGroup<AttachedText>> grpTexts;
    int nextAccept = 5;
    double holdTime = 0;
    double holdValue = 0;

    void update(double elapsed) override;
    void changeSelection(int change = 0);
    void clearHold();
    Ref<GameplayOption> getOptionByName(const std::string& name);
    void getOptions();
    void reloadCheckboxes();
    void updateTextFrom(const Ref<GameplayOption>& option);

private:
    // Clamps to the row's bounds and stores the rounded value.
    void storeNumber(const Ref<GameplayOption>& option, double value);
    void scrollTypeChanged(const Ref<GameplayOption>& scrollType);
};
