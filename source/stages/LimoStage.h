#pragma once
// The "limo" stage: dancers on a second limousine, the passing car, and the
// kill of the dancers that its "Kill Henchmen" event starts.
#include "stages/StageBase.h"

class LimoStage : public StageBase {
public:
    using StageBase::StageBase;
    void build() override;
    static void files(StageFiles& out, const StageFiles::For& song);
    void addBehindOpponent() override;
    static constexpr const char* kGirlfriend = "gf-car";
    std::string girlfriend() const override { return kGirlfriend; }
    void update(double elapsed) override;
    void beatHit() override;
    void triggerEvent(const std::string& name, int mode) override;

    // By name on any stage: the passing car starts (back after 2 seconds)
    // and is reset; the kill starts and its sprites are parked. The kill
    // routines check the stage themselves.
    static void fastCarDrive(PlayState& game);
    static void resetFastCar(PlayState& game);
    static void killHenchmen(PlayState& game);
    static void resetLimoKill(PlayState& game);

private:
    void killStep(double elapsed);
    Ref<BGSprite> spawnGore(const char* image, double x, double y, const std::string& anim);
};
