#pragma once
// The "stageWho" stage: one picture.
#include "stages/StageBase.h"

class WhoStage : public StageBase {
public:
    using StageBase::StageBase;
    void build() override;
    static void files(StageFiles& out, const StageFiles::For& song);
};
