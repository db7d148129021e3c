#pragma once
// The "school" stage: the pixel school under falling petals, and the girls
// who dance on the beat.
#include "stages/StageBase.h"

class SchoolStage : public StageBase {
public:
    using StageBase::StageBase;
    void build() override;
    std::string girlfriend() const override { return "gf-pixel"; }
    void beatHit() override;

    // The death screen's pixel sounds and character (both pixel stages).
    static void pixelDeathScreen();
};
