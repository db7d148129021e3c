#pragma once
// The "mall" stage: two bopping crowds and a santa; the lower crowd cheers
// through a "Hey!" event and the crowds keep time with the countdown.
#include "stages/StageBase.h"

class MallStage : public StageBase {
public:
    using StageBase::StageBase;
    void build() override;
    std::string girlfriend() const override { return "gf-christmas"; }
    void update(double elapsed) override;
    void beatHit() override;
    void countdownTick() override;
    void cheer(double seconds) override;
};
