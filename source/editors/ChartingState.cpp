#include "editors/ChartingState.h"

Array<std::string> ChartingState::noteTypeList =
    newArray<std::string>({"", "Alt Animation", "Hey!", "Hurt Note", "GF Sing", "No Animation"});
int ChartingState::GRID_SIZE = 40;

REFLECT_CLASS(ChartingState, Object, "editors.ChartingState") {
    c.staticField("noteTypeList", &ChartingState::noteTypeList);
    c.staticField("GRID_SIZE", &ChartingState::GRID_SIZE);
}
