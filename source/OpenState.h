#pragma once
// The first screen of every run: prepares the caches, mods, input, the main
// save, settings, scores and completed weeks; detours once through the
// flashing-lights warning when the save has no "flashing" key; then shows the
// studio logo on white under a black cover (fading out at 5 s, back in 5 s
// after that) and opens the main menu about 12 s after create.
#include "MusicBeatState.h"

#include "flixel/FlxSprite.h"

class OpenState : public MusicBeatState {
    REFLECT_CLASS_DECL(OpenState)
public:
    OpenState();

    bool initialized = false;
    Ref<FlxSprite> logoStudios;
    Ref<FlxSprite> whiteScreen;
    Ref<FlxSprite> blackScreen;

    void create() override;
    void update(double elapsed) override;

    // The steps of a run's start that the title screen repeats, after the
    // settings are loaded: the saved full screen (first opening only, with
    // persistent update and draw), the completed weeks, the hidden mouse; then
    // the flashing-lights warning when the save lacks "flashing" (true: the
    // caller stops), else rich presence.
    static bool detourOrStart(FlxState& screen, bool firstOpening);

private:
    bool leaveTimersStarted_ = false;
};
