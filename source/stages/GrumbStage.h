#pragma once
// The "stageGrumb" stage: a park before the city in layers of depth, with a
// shrubbery in front of everything.
#include "stages/StageBase.h"

class GrumbStage : public StageBase {
public:
    using StageBase::StageBase;
    void build() override;
    static void files(StageFiles& out, const StageFiles::For& song);
    void addOnTop() override;
};
