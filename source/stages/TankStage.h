#pragma once
// The "tank" stage: the battlefield with a tank rolling on an arc, bopping
// props in front of the singers, and the soldiers the speaker shoots.
#include "stages/StageBase.h"

class TankStage : public StageBase {
public:
    using StageBase::StageBase;
    void build() override;
    static void files(StageFiles& out, const StageFiles::For& song);
    void addInFront() override;
    static constexpr const char* kGirlfriend = "gf-tankmen";
    std::string girlfriend() const override { return kGirlfriend; }
    void update(double elapsed) override;
    void beatHit() override;
    void songStart() override;

    // The tank's step along its arc (nothing during a cutscene). By name on
    // any stage.
    static void moveTank(PlayState& game, double elapsed = 0);
    // The speaker's soldiers join the stage's crowd (tankmanRun must exist).
    static void addSoldiers(PlayState& game);

private:
    void propsDance();
};
