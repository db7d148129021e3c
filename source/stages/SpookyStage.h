#pragma once
// The "spooky" stage: the haunted house, its random lightning with a white
// flash over the singers, and the thunder intro of the story's "monster".
#include "stages/StageBase.h"

class SpookyStage : public StageBase {
public:
    using StageBase::StageBase;
    void build() override;
    static void files(StageFiles& out, const StageFiles::For& song);
    void addInFront() override;
    void beatHit() override;

    // One strike: thunder, the flash, the scared singers, a zoom bump. By
    // name on any stage.
    static void lightningStrikeShit(PlayState& game);
    // Thunder: a white flash fades over the scared singers, then the countdown.
    static void thunderIntro(PlayState& game);
};
