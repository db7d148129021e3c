// The "stageWho" stage.
#include "stages/WhoStage.h"

#include "PlayState.h"
#include "stages/StageKit.h"

// The same path is drawn in build(), so the two must be changed together.
void WhoStage::files(StageFiles& out, const StageFiles::For&) { out.images = {"stages/stageWho/who"}; }

void WhoStage::build() { game.add(stagekit::piece("stages/stageWho/who", -600, -200)); }
