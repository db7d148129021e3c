#pragma once
// The "philly" stage: window lights that change colour on the beat, the
// passing train that blows the girlfriend's hair, and the glow of its "Philly
// Glow" event.
#include "stages/StageBase.h"

class PhillyStage : public StageBase {
public:
    using StageBase::StageBase;
    void build() override;
    static void files(StageFiles& out, const StageFiles::For& song);
    void update(double elapsed) override;
    void beatHit() override;
    void prepareEvent(const std::string& name) override;
    void triggerEvent(const std::string& name, int mode) override;

    // The train, by name on any stage: start, one step (24 per second while
    // it moves), back to idle.
    static void trainStart(PlayState& game);
    static void updateTrainPos(PlayState& game);
    static void trainReset(PlayState& game);

private:
    void prepareGlow();
    void glow(int mode);
    static void flash();
};
