#pragma once
// The "school" stage: the pixel school under falling petals, and the girls
// who dance on the beat.
#include "stages/StageBase.h"

class SchoolStage : public StageBase {
public:
    using StageBase::StageBase;
    void build() override;
    static void files(StageFiles& out, const StageFiles::For& song);
    static constexpr const char* kGirlfriend = "gf-pixel";
    std::string girlfriend() const override { return kGirlfriend; }
    void beatHit() override;

    // The death screen's pixel sounds and character (both pixel stages).
    static void pixelDeathScreen();
};
