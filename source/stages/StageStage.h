#pragma once
// The "stage" stage: the back wall, the floor, the lights and curtains, and
// the spotlight of its "Dadbattle Spotlight" event.
#include "stages/StageBase.h"

class StageStage : public StageBase {
public:
    using StageBase::StageBase;
    void build() override;
    static void files(StageFiles& out, const StageFiles::For& song);
    void prepareEvent(const std::string& name) override;
    void triggerEvent(const std::string& name, int mode) override;

private:
    void prepareSpotlight();
    void spotlight(int mode);
};
