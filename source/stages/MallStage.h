#pragma once
// The "mall" stage: two bopping crowds and a santa; the lower crowd cheers
// through a "Hey!" event and the crowds keep time with the countdown.
#include "stages/StageBase.h"

class MallStage : public StageBase {
public:
    using StageBase::StageBase;
    void build() override;
    static void files(StageFiles& out, const StageFiles::For& song);
    static constexpr const char* kGirlfriend = "gf-christmas";
    std::string girlfriend() const override { return kGirlfriend; }
    void update(double elapsed) override;
    void beatHit() override;
    void countdownTick() override;
    void cheer(double seconds) override;
};
