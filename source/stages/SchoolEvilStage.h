#pragma once
// The "schoolEvil" stage: the glitching school, and the ghouls its "Trigger
// BG Ghouls" event shows for one run of their animation.
#include "stages/StageBase.h"

class SchoolEvilStage : public StageBase {
public:
    using StageBase::StageBase;
    void build() override;
    static void files(StageFiles& out, const StageFiles::For& song);
    static constexpr const char* kGirlfriend = "gf-pixel";
    std::string girlfriend() const override { return kGirlfriend; }
    void update(double elapsed) override;
    void triggerEvent(const std::string& name, int mode) override;
};
