#pragma once
// The one-time flashing-lights warning. ACCEPT turns flashing off and saves the
// settings; BACK (also together with ACCEPT) leaves them alone. Either answer
// returns to a new OpenState without wipes, once per run (leftState).
#include "MusicBeatState.h"

#include "flixel/text/FlxText.h"

class FlashingState : public MusicBeatState {
    REFLECT_CLASS_DECL(FlashingState)
public:
    FlashingState() = default;

    Ref<FlxText> warnText;
    static bool leftState;

    void create() override;
    void update(double elapsed) override;
};
