#pragma once
// The "schoolEvil" stage: the glitching school, and the ghouls its "Trigger
// BG Ghouls" event shows for one run of their animation.
#include "stages/StageBase.h"

class SchoolEvilStage : public StageBase {
public:
    using StageBase::StageBase;
    void build() override;
    std::string girlfriend() const override { return "gf-pixel"; }
    void update(double elapsed) override;
    void triggerEvent(const std::string& name, int mode) override;
};
