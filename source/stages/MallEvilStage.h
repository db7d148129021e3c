#pragma once
// The "mallEvil" stage: the dark mall, and the lights intro of the story's
// "winter-horrorland".
#include "stages/StageBase.h"

class MallEvilStage : public StageBase {
public:
    using StageBase::StageBase;
    void build() override;
    static void files(StageFiles& out, const StageFiles::For& song);
    static constexpr const char* kGirlfriend = "gf-christmas";
    std::string girlfriend() const override { return kGirlfriend; }

    // Lights: a black cover lifts, the camera starts close on the tree and
    // zooms out, then the countdown.
    static void lightsIntro(PlayState& game);
};
