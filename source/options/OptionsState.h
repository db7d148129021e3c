#pragma once
// The options hub: six bold entries (note colours, controls, the delay and
// combo calibration, graphics, visuals and UI, gameplay). Five open their
// overlay over the hub; the calibration screen is switched to. The settings
// are saved when the hub is built and whenever one of its overlays closes.
// The selection is kept between visits. Each frame takes at most one of BACK
// and ACCEPT, and nothing after a leave was asked for.
#include "Alphabet.h"
#include "MusicBeatState.h"

#include "core/Reflect.h"
#include "flixel/group/FlxTypedGroup.h"


class OptionsState : public MusicBeatState {
    REFLECT_CLASS_DECL(OptionsState)
public:
    OptionsState();

    Array<std::string> options;
    Ref<FlxTypedGroup<Alphabet>> grpOptions;
    Ref<Alphabet> selectorLeft;
    Ref<Alphabet> selectorRight;

    static int curSelected;

    void create() override;
    void update(double elapsed) override;
    void closeSubState() override;
    void changeSelection(int change = 0);
    void openSelectedSubstate(const std::string& label);

private:
    bool leaving_ = false;
};
